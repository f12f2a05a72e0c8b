/*
 * Pairs each column role's resource identifier with its English text.
 */
#include "targets/other/text/delimited_strings.h"

namespace gs {

const ResourceString SColumnNative{"SColumnNative", u"Native"};
const ResourceString SColumnContext{"SColumnContext", u"Context"};
const ResourceString SColumnComment{"SColumnComment", u"Comment"};
const ResourceString SColumnIgnore{"SColumnIgnore", u"Ignore"};
// The language's name replaces %s, so German gives "German-string".
const ResourceString SColumnLanguage{"SColumnLanguage", u"%s-string"};

}  // namespace gs
