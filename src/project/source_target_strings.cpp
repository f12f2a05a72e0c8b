/*
 * Defines the display name of the source file kind.
 */
#include "project/source_target_strings.h"

namespace gs {

const ResourceString SSourceCodeFileKind{"SSourceCodeFileKind", u"Source code file"};

}  // namespace gs
