// User-visible texts of the platform layer.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SFormatInvalid;
extern const ResourceString SOperationCancelled;

}  // namespace gs

namespace gs {

extern const ResourceString SSecretStoreFailed;
extern const ResourceString SSecretKeyNotPrivate;

}  // namespace gs
