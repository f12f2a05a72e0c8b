/*
 * Defines the stem map's error texts, each stored beside its own name as key.
 */
#include "tm/engine/stem_map_strings.h"

namespace gs {

const ResourceString SMapNoDuplicates = {"SMapNoDuplicates", u"This list doesn't accept duplicates"};
const ResourceString SMapDataTruncated = {"SMapDataTruncated", u"The stem map data of %s ends inside a record"};

}  // namespace gs
