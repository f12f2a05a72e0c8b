// The outside similarity component of the memories, registered on the
// machine as a component object is: its program id "simkit.TmCorrelator"
// names a class id, whose in-process server is a component this program
// carries (the edit-distance correlator). The set-up of a new user
// registers it once; removing the program id's key brings the memory's own
// correlator back, and it stays so.
#pragma once

#include <memory>

#include "tm/engine/correlator.h"

namespace gs {

class TRegistryStore;

inline constexpr const char* kCorrelatorProgId = "simkit.TmCorrelator";

// The correlator a memory is opened with: the registered component when the
// program id is registered, else the memory's own correlator. TmException
// when the program id is registered but its class cannot be made (no class
// id, or a server this program does not carry).
std::shared_ptr<TTmCorrelator> CreateTranslationCorrelator(TRegistryStore& store);

// Writes the program id, the class id and its server.
void RegisterCorrelatorComponent(TRegistryStore& store);
// Removes what RegisterCorrelatorComponent wrote.
void UnregisterCorrelatorComponent(TRegistryStore& store);
// The registration the set-up makes: once per user, so a removal is kept.
// True when it registered now.
bool InstallCorrelatorComponent(TRegistryStore& store);

}  // namespace gs
