/*
 * Defines the message texts of both targets, each constant pairing its own name with the wording
 * shown.
 */
#include "targets/other/text/ini_target_strings.h"

namespace gs {

const ResourceString SIniFileKind{"SIniFileKind", u"Ini file"};
const ResourceString SKeyFileKind{"SKeyFileKind", u"Key file"};
const ResourceString SDesktopEntryFileType{"SDesktopEntryFileType", u"Desktop entries"};
const ResourceString SIniMissingBracket{"SIniMissingBracket", u"Invalid ini file: Missing ] character at line %d"};
// Placeholders pick arguments by index, so the language (%3) can precede the key (%2).
const ResourceString SKeyDelimiterInText{
    "SKeyDelimiterInText",
    u"\"%0:s\" line %1:d: the %3:s translation of \"%2:s\" holds the delimiter; the line reads back with more fields"};
// Here the language is argument 2, not 3 as above.
const ResourceString STextUnencodableTranslation{
    "STextUnencodableTranslation",
    u"\"%0:s\" line %1:d: the %2:s translation of \"%3:s\" holds characters that %4:s cannot encode: \"%5:s\""};

}  // namespace gs
