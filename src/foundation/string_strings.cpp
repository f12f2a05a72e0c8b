/*
 * Pairs each message's identifier with its English text; only the integer message carries a
 * placeholder to fill.
 */
#include "foundation/string_strings.h"

namespace gs {

const ResourceString SInvalidInteger{"SInvalidInteger", u"'%s' is not a valid integer value"};
const ResourceString SDateEncodeError{"SDateEncodeError", u"Invalid argument to date encode"};
const ResourceString STimeEncodeError{"STimeEncodeError", u"Invalid argument to time encode"};

}  // namespace gs
