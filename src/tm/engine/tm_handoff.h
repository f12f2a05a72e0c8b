// The file that hands an open memory to the memory manager program: the
// memory's connection and user, never a password, in a file only this user
// can read, in the user's runtime folder; the program that reads it deletes
// it.
#pragma once

#include <string>

#include "platform/text_types.h"

namespace gs {

class IGsTranslationMemory;

// Writes the hand-off file of an open memory (its engine, the user it logs
// in as and its display name) and returns its path. TmException when the
// memory is not open; nothing is left behind when writing fails.
std::string WriteManagerHandOff(IGsTranslationMemory* tm, const WideString& userName, const WideString& displayName);
// The hand-off file's text; the file is deleted. Only files of the
// program's runtime folder are taken (anything else raises and stays).
std::string TakeManagerHandOff(const std::string& fileName);

}  // namespace gs
