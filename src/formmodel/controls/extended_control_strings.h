// Texts of the list, tree, bar, header, data, report and tab-set controls:
// the names of the items of their samples.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SSampleColumn;
extern const ResourceString SSampleItem;
extern const ResourceString SSampleSubItem;
extern const ResourceString SSampleChildItem;
extern const ResourceString SSamplePanel;
extern const ResourceString SSampleSection;
extern const ResourceString SSampleTab;
extern const ResourceString SNetListViewItemsFailed;
extern const ResourceString SNetTreeViewNodesFailed;

}  // namespace gs
