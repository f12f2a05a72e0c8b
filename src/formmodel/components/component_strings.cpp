/*
 * Defines the texts of the component model: errors about registration, stored properties and
 * platform values, menu captions, and the names and descriptions of the component classes. Each
 * constant joins a lookup key, equal to the variable name, to its default text. The component code
 * loads captions and display names with LoadResString, and passes the registration text to an
 * exception together with its argument.
 */
#include "formmodel/components/component_strings.h"

namespace gs {

const ResourceString SComponentAllreadyRegistered{"SComponentAllreadyRegistered",
                                                  u"Component %s has allready been registered"};

const ResourceString SNotAnEnumerationType{"SNotAnEnumerationType", u"Type %s is not an enumeration type"};
const ResourceString SNotASetType{"SNotASetType", u"Type %s is not an set type"};
const ResourceString STypeInfoUnassigned{"STypeInfoUnassigned", u"TypeInfo property of %s is unassigned"};
const ResourceString SSizeUnassigned{"SSizeUnassigned", u"Size property of %s is unassigned"};
const ResourceString SNullField{"SNullField", u"Null field"};

const ResourceString SUnknownColorName{"SUnknownColorName", u"'%s' is not a valid colour value"};
const ResourceString SUnknownShortcutName{"SUnknownShortcutName", u"'%s' is not a valid shortcut"};
// Two unindexed placeholders are filled in order: first the rejected value, then the type. A
// translation that needs the other order has to use the indexed form.
const ResourceString SUnknownNetEnumName{"SUnknownNetEnumName", u"'%s' is not a value of %s"};
// The limit is 255 because a short string keeps its length in a single byte; %d receives the
// actual length, for example 300.
const ResourceString SShortStringTooLong{"SShortStringTooLong", u"A short string holds at most 255 characters, not %d"};
// The two arguments are joined by a dot, so 'Image1' and 'Picture' read as Image1.Picture.
const ResourceString SUnknownImageFormat{"SUnknownImageFormat", u"Unknown image format in %0:s.%1:s"};

const ResourceString SFontsMustBeAssigned{"SFontsMustBeAssigned", u"Fonts must be assigned for %s"};
const ResourceString SDefaultControlName{"SDefaultControlName", u"Default control"};
const ResourceString SBorderControlName{"SBorderControlName", u"Border control"};
const ResourceString SBasicControlName{"SBasicControlName", u"Basic control"};
// Has its own key although other captions may read the same, so each can be translated for its
// place in the menus.
const ResourceString SRevertMenu{"SRevertMenu", u"Revert"};
const ResourceString SMapComponentMenu{"SMapComponentMenu", u"Map component..."};
const ResourceString SComponentPropertiesMenu{"SComponentPropertiesMenu", u"Properties..."};
const ResourceString SClearNewStatusMenu{"SClearNewStatusMenu", u"Clear New Status"};
const ResourceString SComponentStatusMenu{"SComponentStatusMenu", u"Status"};
const ResourceString SRevertBoundsMenu{"SRevertBoundsMenu", u"Bounds"};
const ResourceString SRevertTextMenu{"SRevertTextMenu", u"Text"};
const ResourceString SRevertColorMenu{"SRevertColorMenu", u"Color"};
const ResourceString SRevertAllMenu{"SRevertAllMenu", u"All"};
// The argument is the control whose whole subtree the question is about.
const ResourceString SRevertAllQuestion{"SRevertAllQuestion", u"Revert control %s and all children of it?"};
// The compiler joins the two adjacent literals into one text. The blank at the end of the first is
// needed, or the words "can" and "move" would run together.
const ResourceString SBasicControlDescription{
    "SBasicControlDescription",
    u"This is a basic control. Use it if you are unsure what component to map. It draws only white box but you can "
    u"move and resize the control even it is not rendered as in your application."};

const ResourceString SHiddenComponentName{"SHiddenComponentName", u"Hidden component"};
const ResourceString SHiddenComponentDescription{"SHiddenComponentDescription", u"This is a invisible component."};
const ResourceString SVisibleComponentName{"SVisibleComponentName", u"Visible component"};
const ResourceString SVisibleComponentDescription{"SVisibleComponentDescription", u"This is a visible component."};
const ResourceString SActionName{"SActionName", u"Action"};
const ResourceString SActionListName{"SActionListName", u"Action list"};
const ResourceString SFieldName{"SFieldName", u"Field"};
const ResourceString STemporaryComponentName{"STemporaryComponentName", u"Temporary component"};

}  // namespace gs
