/*
 * Defines the texts that the header declares extern; the include has to stay, as a const object at
 * namespace scope would otherwise get internal linkage and stay hidden from other sources.
 */
#include "formmodel/controls/extended_control_strings.h"

namespace gs {

const ResourceString SSampleColumn{"SSampleColumn", u"Column%d"};
const ResourceString SSampleItem{"SSampleItem", u"Item%d"};
const ResourceString SSampleSubItem{"SSampleSubItem", u"Sub%d"};
// Takes two numbers where the other sample texts take one: 2 and 3 give "Item2.3".
const ResourceString SSampleChildItem{"SSampleChildItem", u"Item%d.%d"};
const ResourceString SSamplePanel{"SSamplePanel", u"Panel%d"};
const ResourceString SSampleSection{"SSampleSection", u"Section%d"};
const ResourceString SSampleTab{"SSampleTab", u"Tab%d"};
const ResourceString SNetListViewItemsFailed{"SNetListViewItemsFailed",
                                             u"Could not scan the System.Windows.Forms.ListView items: %s"};
const ResourceString SNetTreeViewNodesFailed{"SNetTreeViewNodesFailed",
                                             u"Could not scan the System.Windows.Forms.TreeView nodes"};

}  // namespace gs
