// Which scroll bars a control shows; one type for the model's editors and
// the toolkit's scrolling controls.
#pragma once

#include <cstdint>

namespace gs {

enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

}  // namespace gs
