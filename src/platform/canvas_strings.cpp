/*
 * Holds the canvas layer's error text for input that is no integer.
 */
#include "platform/canvas_strings.h"

namespace gs {

const ResourceString SCanvasInvalidInteger{"SCanvasInvalidInteger", u"'%s' is not a valid integer value"};

}  // namespace gs
