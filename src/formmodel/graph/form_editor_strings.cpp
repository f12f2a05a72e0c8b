/*
 * Defines the texts declared in the header, each pairing a key that repeats the constant's name
 * with its English wording. Users load them with LoadResString or pass them to Format with
 * arguments.
 */
#include "formmodel/graph/form_editor_strings.h"

namespace gs {

// The %d takes the handle as an integer argument.
const ResourceString SInvalidTrackerHandle{"SInvalidTrackerHandle", u"Invalid tracker handle %d"};
const ResourceString SGraphViewBringToFront{"SGraphViewBringToFront", u"Bring to Front"};
const ResourceString SGraphViewSendToBack{"SGraphViewSendToBack", u"Send to Back"};
const ResourceString SGraphViewPosition{"SGraphViewPosition", u"Position"};
const ResourceString SGraphViewAlignToGrid{"SGraphViewAlignToGrid", u"Align To Grid"};
const ResourceString SGraphViewAlign{"SGraphViewAlign", u"Align..."};
const ResourceString SGraphViewSize{"SGraphViewSize", u"Size..."};
const ResourceString SUndoMove{"SUndoMove", u"Move"};
const ResourceString SUndoSize{"SUndoSize", u"Size"};
const ResourceString SUndoAlign{"SUndoAlign", u"Align"};

const ResourceString SFormDisplayName{"SFormDisplayName", u"Form"};
const ResourceString SFormEditorOptions{"SFormEditorOptions", u"Options..."};
// The placeholders are numbered, so a translation may put the form before the component: argument
// 0 is the component's type, argument 1 the form's name.
const ResourceString SUnknownComponentInForm{"SUnknownComponentInForm", u"Unknown component %0:s in form %1:s"};
// One text of several lines: the compiler joins the adjacent literals, and the \r\n pairs separate
// the steps.
const ResourceString SHowToMapComponent{
    "SHowToMapComponent",
    u"To map a component:\r\n- Right click it and choose Mapping... or\r\n- Choose Project | Validate and include "
    u"Unknown component. Right click a validation item and choose Mapping..."};
// Added as a message after the hints for the single components have been written, hence the
// pointer to the log.
const ResourceString SUnknownComponentsFound{
    "SUnknownComponentsFound", u"Unknown components have been found.\r\nRead the log to get more information."};

const ResourceString SMenuItemDisplayName{"SMenuItemDisplayName", u"Menu item"};
const ResourceString SMainMenuDisplayName{"SMainMenuDisplayName", u"Main menu"};
const ResourceString SPopupMenuDisplayName{"SPopupMenuDisplayName", u"Popup menu"};
const ResourceString SImageListDisplayName{"SImageListDisplayName", u"Image list"};
const ResourceString SImageListStreamDamaged{"SImageListStreamDamaged", u"damaged image list"};

}  // namespace gs
