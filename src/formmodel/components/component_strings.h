// User-visible texts of the component model, its stored properties and the
// platform property values.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Registry.
extern const ResourceString SComponentAllreadyRegistered;

// Misconfigured stored properties.
extern const ResourceString SNotAnEnumerationType;
// Like the text above, takes the name of the type that was found unsuitable.
extern const ResourceString SNotASetType;
// This and the size text take one argument, which tells whose property is unassigned.
extern const ResourceString STypeInfoUnassigned;
extern const ResourceString SSizeUnassigned;
// Has no placeholder, so it takes no arguments.
extern const ResourceString SNullField;

// Platform value names.
extern const ResourceString SUnknownColorName;
extern const ResourceString SUnknownShortcutName;
// Takes two strings, the value before the type it was looked up in.
extern const ResourceString SUnknownNetEnumName;
// Takes an integer, the length that was too long, not the string itself.
extern const ResourceString SShortStringTooLong;
// Takes two strings, which the text joins with a dot.
extern const ResourceString SUnknownImageFormat;

// Control model.
extern const ResourceString SFontsMustBeAssigned;
// The names and the description below have no placeholders and can be shown as loaded.
extern const ResourceString SDefaultControlName;
extern const ResourceString SBorderControlName;
extern const ResourceString SBasicControlName;
extern const ResourceString SBasicControlDescription;
extern const ResourceString SRevertMenu;
extern const ResourceString SMapComponentMenu;
extern const ResourceString SComponentPropertiesMenu;
extern const ResourceString SClearNewStatusMenu;
extern const ResourceString SComponentStatusMenu;
extern const ResourceString SRevertBoundsMenu;
extern const ResourceString SRevertTextMenu;
extern const ResourceString SRevertColorMenu;
extern const ResourceString SRevertAllMenu;
// Needs the control as its one argument, unlike the menu captions above it.
extern const ResourceString SRevertAllQuestion;

// Display names and descriptions of the small component classes.
extern const ResourceString SHiddenComponentName;
// Descriptions exist for the hidden and the visible component; the classes below have a display
// name only.
extern const ResourceString SHiddenComponentDescription;
extern const ResourceString SVisibleComponentName;
extern const ResourceString SVisibleComponentDescription;
extern const ResourceString SActionName;
extern const ResourceString SActionListName;
extern const ResourceString SFieldName;
extern const ResourceString STemporaryComponentName;

}  // namespace gs
