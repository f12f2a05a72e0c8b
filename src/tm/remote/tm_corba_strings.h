// User-visible texts of the remote translation-memory client and its broker.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString STmNoNameService;
extern const ResourceString STmNoServants;
extern const ResourceString STmNameServiceUnresolved;
extern const ResourceString STmImplementationNotFound;
extern const ResourceString STmRemoteException;

}  // namespace gs
