// The small pictures some controls draw on their buttons (the media
// player's and the data navigator's glyphs) and the placeholder of an icon
// picture, drawn by the program itself and looked up by their resource
// names ("CL_MPPLAY", "DBN_FIRST", "IconPicture").
#pragma once

#include <string_view>

#include "platform/canvas.h"

namespace gs {

// An empty bitmap for a name the program has no picture of. The navigator's
// glyphs hold two cells side by side (enabled and disabled).
TBitmap ControlGlyph(std::string_view name);

}  // namespace gs
