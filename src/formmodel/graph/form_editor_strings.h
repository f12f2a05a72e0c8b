// User-visible texts of the form editor, the form model, the menus and the
// image list.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Graph view.
extern const ResourceString SInvalidTrackerHandle;
extern const ResourceString SGraphViewBringToFront;
extern const ResourceString SGraphViewSendToBack;
extern const ResourceString SGraphViewPosition;
extern const ResourceString SGraphViewAlignToGrid;
extern const ResourceString SGraphViewAlign;
extern const ResourceString SGraphViewSize;
extern const ResourceString SUndoMove;
extern const ResourceString SUndoSize;
extern const ResourceString SUndoAlign;

// Form model and form editor.
extern const ResourceString SFormDisplayName;
extern const ResourceString SFormEditorOptions;
extern const ResourceString SUnknownComponentInForm;
extern const ResourceString SHowToMapComponent;
extern const ResourceString SUnknownComponentsFound;

// Menus and image lists.
extern const ResourceString SMenuItemDisplayName;
extern const ResourceString SMainMenuDisplayName;
extern const ResourceString SPopupMenuDisplayName;
extern const ResourceString SImageListDisplayName;
extern const ResourceString SImageListStreamDamaged;

}  // namespace gs
