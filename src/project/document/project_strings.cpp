/*
 * Defines the message patterns, captions and questions used by the project tree. Each constant
 * pairs an identifier, spelled the same as the constant, with its default text. The %s places are
 * filled by position, so a changed text must keep their number and order. Including the header
 * first matters: its extern declarations give these const objects external linkage, and without
 * them the constants would be private to this file and other users would fail to link.
 */
#include "project/document/project_strings.h"

namespace gs {

const ResourceString SNameCanNotBeNull{"SNameCanNotBeNull", u"%s.Name can not be null"};
const ResourceString SNameIsEmpty{"SNameIsEmpty", u"%s: Name is empty"};
const ResourceString SPropertyAlreadyExists{"SPropertyAlreadyExists", u"Property \"%s\" allready exists"};
const ResourceString SLinkAlreadyExists{"SLinkAlreadyExists", u"Link \"%s\" allready exists"};
// Two arguments joined by a dot inside one pair of quotes: "Main" and "Title" give Node
// "Main.Title".
const ResourceString SNodeAlreadyExists{"SNodeAlreadyExists", u"Node \"%s.%s\" allready exists"};
const ResourceString SNameMustBeGiven{"SNameMustBeGiven", u"%s.Name must be given in ReadXml-procedure"};

const ResourceString SParentIsNil{"SParentIsNil", u"%s Parent is nil"};
const ResourceString SParentNodeIsNil{"SParentNodeIsNil", u"Parent.Node is nil"};
const ResourceString SNativeNotAssigned{"SNativeNotAssigned", u"Native \"%s\" has not been assigned"};
const ResourceString SNullValueOfData{"SNullValueOfData", u"Null value of Data in %s"};
// The first argument stands unquoted and the second in quotes, so swapping them still formats but
// reads wrongly.
const ResourceString SNativeFieldNotAssigned{"SNativeFieldNotAssigned",
                                             u"Native field of %s \"%s\" has not been assigned"};
// The class found comes first, the kind that was required second.
const ResourceString SClassOfWrongKind{"SClassOfWrongKind", u"Class %s is not a %s class"};

const ResourceString SFileDoesNotContainFields{"SFileDoesNotContainFields", u"The file does not contain fields"};
const ResourceString SFieldAlreadyRegistered{"SFieldAlreadyRegistered", u"Field %s has allready been registered"};
const ResourceString SStringTypeName{"SStringTypeName", u"String"};

const ResourceString SExcludeContexts{"SExcludeContexts", u"Exclude Contexts"};
// The singular captions name one excluded thing and need an argument, while the plural ones above
// and below are complete as they stand.
const ResourceString SExcludeContext{"SExcludeContext", u"Exclude Context \"%s\""};
const ResourceString SExcludeNatives{"SExcludeNatives", u"Exclude Natives"};
const ResourceString SExcludeNative{"SExcludeNative", u"Exclude Native \"%s\""};
const ResourceString SExcludeComponent{"SExcludeComponent", u"Exclude Component \"%s\""};
const ResourceString SExcludeProperty{"SExcludeProperty", u"Exclude Property \"%s.%s\""};
// This title and the next have no %s, unlike SExcludeComponent and SExcludeProperty, so they can
// be shown without formatting.
const ResourceString SExcludeComponentTitle{"SExcludeComponentTitle", u"Exclude Component"};
const ResourceString SExcludePropertyTitle{"SExcludePropertyTitle", u"Exclude Property"};
// Only adds a space on each side of its argument: "Fonts" becomes " Fonts ". The spaces are the
// whole effect, so trimming the text would lose it.
const ResourceString SExcludeItemGroup{"SExcludeItemGroup", u" %s "};

const ResourceString SNodeProperties{"SNodeProperties", u"Properties..."};
const ResourceString SNodeClearNewStatus{"SNodeClearNewStatus", u"Clear New Status"};
const ResourceString SNodeStatus{"SNodeStatus", u"Status"};
const ResourceString SNodePriority{"SNodePriority", u"Priority"};
const ResourceString SNodeDoNotTranslate{"SNodeDoNotTranslate", u"Do Not Translate"};
const ResourceString SNodeExpandAll{"SNodeExpandAll", u"Expand All"};
const ResourceString SNodeCollapseAll{"SNodeCollapseAll", u"Collapse All"};
const ResourceString SNodeTrimTranslations{"SNodeTrimTranslations", u"Trim Translations"};
const ResourceString SNodeRevertBounds{"SNodeRevertBounds", u"Revert Bounds"};
const ResourceString SAskTrimTranslations{"SAskTrimTranslations",
                                          u"Are you sure that you want to trim the translations?"};
const ResourceString SAskRevertBounds{"SAskRevertBounds",
                                      u"Are you sure that you want to revert the native bounds of all controls?"};
// Takes no argument and refers the user to the log, so the details have to be written there.
const ResourceString STargetPropertiesChanged{
    "STargetPropertiesChanged",
    u"The target properties have been changed. Read the log to get more information."};

}  // namespace gs
