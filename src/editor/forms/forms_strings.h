// User-visible texts of the form editor's windows.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The extern matters: a const object at namespace scope is otherwise private to its source file.
// The definitions get their external linkage by including this header, so a new text needs a
// declaration here and a definition under the same name there; a missing definition shows up as a
// link error where the text is used.
extern const ResourceString SPropertiesCaption;
extern const ResourceString SPropertyColumn;
extern const ResourceString SNativeColumn;
extern const ResourceString STranslationColumn;
// "%s - %s": the caption and the component's class name.
extern const ResourceString SPropertiesTypedCaption;
// " %s: %s": the component's name and its type (or class) name.
extern const ResourceString SPropertiesObject;
// The wording ends in three dots, the usual sign of a command that opens a window.
extern const ResourceString SFormEditorProperties;

}  // namespace gs

namespace gs {

// The mapping frames.
extern const ResourceString SMapAddButton;
// The button texts carry an access key mark, so they suit controls that interpret "&" and would
// show the mark elsewhere.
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
// Must be formatted with the item's name before it is shown; the three questions after it are
// shown as they are.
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
// Not a caption in itself: SetItems splits it at the line breaks and gives one line to each radio
// button. The same goes for the vertical, width and height items.
extern const ResourceString SAlignHorizontalItems;
extern const ResourceString SAlignVerticalItems;
extern const ResourceString SSizeCaption;
extern const ResourceString SSizeWidthGroup;
extern const ResourceString SSizeHeightGroup;
// The number of lines has to match the four buttons TGraphSizeDialogForm creates for each group.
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

namespace gs {

// The field editor dialogs.
extern const ResourceString SStringDialogCaption;
// The window title of TFontStyleDialog; the group text below it captions the box around the four
// check boxes.
extern const ResourceString SFontStyleCaption;
extern const ResourceString SFontStyleGroup;
extern const ResourceString SFontStyleBold;
extern const ResourceString SFontStyleItalic;
extern const ResourceString SFontStyleUnderline;
extern const ResourceString SFontStyleStrikeout;

}  // namespace gs

namespace gs {

// The accelerator item dialog.
extern const ResourceString SAccelDialogCaption;
extern const ResourceString SAccelGeneralGroup;
extern const ResourceString SAccelIdLabel;
extern const ResourceString SAccelKeyLabel;
extern const ResourceString SAccelTypeGroup;
// One of two exclusive choices, so it is paired with SAccelVirtualRadio under the type group.
extern const ResourceString SAccelAsciiRadio;
extern const ResourceString SAccelVirtualRadio;
extern const ResourceString SAccelModifiersGroup;
extern const ResourceString SAccelAltCheck;
extern const ResourceString SAccelCtrlCheck;
extern const ResourceString SAccelShiftCheck;
// For the button that brings back the key and modifiers the entry had when it was loaded.
extern const ResourceString SAccelRevertButton;

}  // namespace gs

namespace gs {

// The dialogs of one mapping entry and the properties frame.
extern const ResourceString SMapItemsFilter;
extern const ResourceString SMapPropertyCaption;
extern const ResourceString SMapComponentCaption;
extern const ResourceString SMapKeywordCaption;
extern const ResourceString SMapNameGroup;
extern const ResourceString SMapComponentGroup;
extern const ResourceString SMapPropertiesGroup;
extern const ResourceString SMapModeGroup;
// Caption of a choice with an access key; for the bare word use SMapModeExcludedText, and likewise
// for the included mode.
extern const ResourceString SMapModeExcluded;
extern const ResourceString SMapModeIncluded;
extern const ResourceString SMapExcludedCheck;
extern const ResourceString SMapPropertyNameColumn;
extern const ResourceString SMapModeColumn;
extern const ResourceString SMapModeExcludedText;
extern const ResourceString SMapModeIncludedText;
extern const ResourceString SMapPropertiesItemsName;
extern const ResourceString SMapComponentsItemsName;
// From here on come Add and Edit pairs, one for properties and one for components; the pair for
// keywords stands with the keywords frame.
extern const ResourceString SMapAddPropertyCaption;
extern const ResourceString SMapEditPropertyCaption;
extern const ResourceString SMapAddComponentCaption;
extern const ResourceString SMapEditComponentCaption;
// This and the next are complete messages without places to fill in.
extern const ResourceString SMapGiveName;
extern const ResourceString SMapSelectComponent;

}  // namespace gs

namespace gs {

// The row menu of a target's component list.
extern const ResourceString SMapConfirmMenu;
// Use the menu texts for menu entries and the button texts for buttons: the wording matches, but
// only the latter hold access keys.
extern const ResourceString SMapPublishMenu;
extern const ResourceString SMapPublishAllMenu;
extern const ResourceString SMapPurgeMenu;

}  // namespace gs

namespace gs {

// The keywords frame.
extern const ResourceString SMapClassNameTailColumn;
// Differs from SMapClassNameColumn in wording, "Class name tail" against "Class name", so the two
// columns are not interchangeable.
extern const ResourceString SMapKeywordsItemsName;
extern const ResourceString SMapAddKeywordCaption;
extern const ResourceString SMapEditKeywordCaption;

}  // namespace gs
