/*
 * Defines the text that TStreamServeTarget::GetKindName loads as its result.
 */
#include "targets/other/text/streamserve_strings.h"

namespace gs {

const ResourceString SStreamServeFileKind{"SStreamServeFileKind", u"StreamServe file"};

}  // namespace gs
