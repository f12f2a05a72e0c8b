// User-visible texts of the project targets, the node editors with their
// hotspots and the data formats.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Project targets.
extern const ResourceString SProjectTargetFilesLabel;

// Node editors and the item tree they show.
extern const ResourceString SNodeEditorParentIsNil;
extern const ResourceString SNodeEditorNodeIsNil;
extern const ResourceString SParentItemLoop;
extern const ResourceString SParentItemNotOwned;

// Display names of the data format kinds, in the order of TDataFormatKind.
extern const ResourceString SDataFormatBinary;
extern const ResourceString SDataFormatImage;
extern const ResourceString SDataFormatText;
extern const ResourceString SDataFormatSource;

}  // namespace gs
