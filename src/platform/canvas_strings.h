// User-visible texts of the canvas layer.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SCanvasInvalidInteger;

}  // namespace gs
