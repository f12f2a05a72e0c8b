/*
 * Defines the texts users see; the numbered placeholders tie arguments to positions, so a
 * translation can reorder them.
 */
#include "project/targets/source_target_strings.h"

namespace gs {

const ResourceString SSourceCodeFileKind{"SSourceCodeFileKind", u"Source code file"};
const ResourceString SUnencodableTranslation{
    "SUnencodableTranslation",
    u"\"%0:s\" line %1:d: the %2:s translation of \"%3:s\" holds characters that %4:s cannot encode: \"%5:s\""};

}  // namespace gs
