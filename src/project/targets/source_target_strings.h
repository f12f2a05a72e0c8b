// User-visible texts of the source-code target and its editor.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The kind's name in the target lists.
extern const ResourceString SSourceCodeFileKind;
// A translation the output's encoding cannot hold: file, line, language,
// native text, encoding, translation.
extern const ResourceString SUnencodableTranslation;

}  // namespace gs
