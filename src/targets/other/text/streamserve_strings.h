// User-visible texts of the StreamServe target.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SStreamServeFileKind;

}  // namespace gs
