// User-visible texts of the INI and key-file targets.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The kinds' names in the target lists.
extern const ResourceString SIniFileKind;
extern const ResourceString SKeyFileKind;
// The file type of desktop entries in file choosers.
extern const ResourceString SDesktopEntryFileType;
// A section line without its closing bracket: line number.
extern const ResourceString SIniMissingBracket;
// A translation that holds the delimiter of an unquoted key file: file,
// line, key, language.
extern const ResourceString SKeyDelimiterInText;
// A translation the output's encoding cannot hold: file, line, language,
// native text, encoding, translation.
extern const ResourceString STextUnencodableTranslation;

}  // namespace gs
