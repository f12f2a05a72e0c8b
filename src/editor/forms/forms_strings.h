// User-visible texts of the form editor's windows.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SPropertiesCaption;
extern const ResourceString SPropertyColumn;
extern const ResourceString SNativeColumn;
extern const ResourceString STranslationColumn;
// "%s - %s": the caption and the component's class name.
extern const ResourceString SPropertiesTypedCaption;
// " %s: %s": the component's name and its type (or class) name.
extern const ResourceString SPropertiesObject;
extern const ResourceString SFormEditorProperties;

}  // namespace gs

namespace gs {

// The mapping frames.
extern const ResourceString SMapAddButton;
extern const ResourceString SMapEditButton;
extern const ResourceString SMapRemoveButton;
extern const ResourceString SMapExportButton;
extern const ResourceString SMapImportButton;
extern const ResourceString SMapConfirmButton;
extern const ResourceString SMapConfirmAllButton;
extern const ResourceString SMapPublishButton;
extern const ResourceString SMapPublishAllButton;
extern const ResourceString SMapPurgeButton;
extern const ResourceString SMapClassNameColumn;
extern const ResourceString SMapComponentColumn;
extern const ResourceString SMapPropertiesColumn;
extern const ResourceString SMapRemoveQuestion;
extern const ResourceString SMapDefaultsQuestion;
extern const ResourceString SMapConfirmAllQuestion;
extern const ResourceString SMapPublishAllQuestion;

}  // namespace gs

namespace gs {

// The alignment and size dialogs of the form editor.
extern const ResourceString SAlignCaption;
extern const ResourceString SAlignHorizontal;
extern const ResourceString SAlignVertical;
extern const ResourceString SAlignHorizontalItems;
extern const ResourceString SAlignVerticalItems;
extern const ResourceString SSizeCaption;
extern const ResourceString SSizeWidthGroup;
extern const ResourceString SSizeHeightGroup;
extern const ResourceString SSizeWidthItems;
extern const ResourceString SSizeHeightItems;

}  // namespace gs

namespace gs {

extern const ResourceString SMapComponentsCaption;

}  // namespace gs

namespace gs {

extern const ResourceString SVclComponentsCaption;
extern const ResourceString SVclSelectNodeCaption;

}  // namespace gs
