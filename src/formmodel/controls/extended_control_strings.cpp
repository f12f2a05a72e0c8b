#include "formmodel/controls/extended_control_strings.h"

namespace gs {

const ResourceString SSampleColumn{"SSampleColumn", u"Column%d"};
const ResourceString SSampleItem{"SSampleItem", u"Item%d"};
const ResourceString SSampleSubItem{"SSampleSubItem", u"Sub%d"};
const ResourceString SSampleChildItem{"SSampleChildItem", u"Item%d.%d"};
const ResourceString SSamplePanel{"SSamplePanel", u"Panel%d"};
const ResourceString SSampleSection{"SSampleSection", u"Section%d"};
const ResourceString SSampleTab{"SSampleTab", u"Tab%d"};

}  // namespace gs
