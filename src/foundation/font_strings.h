// User-visible texts of the fonts, text renderers and bitmap-font files.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SStandardRendererName;
extern const ResourceString SAppForgeRendererName;
extern const ResourceString SInvalidTagCharacter;
extern const ResourceString SDefaultNameNotImplemented;
extern const ResourceString SDefaultSizeNotImplemented;
extern const ResourceString SFontFileOpenError;
extern const ResourceString SFontInvalidFloat;
extern const ResourceString SFontFileTooLarge;
extern const ResourceString SFontFileTooManyPixels;

}  // namespace gs
