// User-visible texts of the project tree: items, nodes, rows, links, fields
// and their menus.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Names and duplicates.
extern const ResourceString SNameCanNotBeNull;
// Needs extern because a const at namespace scope is otherwise local to each including file. Every
// declaration here needs its one definition in the .cpp file, or its users fail to link.
extern const ResourceString SNameIsEmpty;
extern const ResourceString SPropertyAlreadyExists;
extern const ResourceString SLinkAlreadyExists;
// Takes two arguments, shown as one dotted name.
extern const ResourceString SNodeAlreadyExists;
extern const ResourceString SNameMustBeGiven;

// Links and rows.
extern const ResourceString SParentIsNil;
extern const ResourceString SParentNodeIsNil;
extern const ResourceString SNativeNotAssigned;
extern const ResourceString SNullValueOfData;
// Takes two arguments, unlike SNativeNotAssigned, which takes one.
extern const ResourceString SNativeFieldNotAssigned;
extern const ResourceString SClassOfWrongKind;

// Fields.
extern const ResourceString SFileDoesNotContainFields;
extern const ResourceString SFieldAlreadyRegistered;
// A plain word without a placeholder.
extern const ResourceString SStringTypeName;

// Exclusion captions of rows.
extern const ResourceString SExcludeContexts;
extern const ResourceString SExcludeContext;
extern const ResourceString SExcludeNatives;
extern const ResourceString SExcludeNative;
extern const ResourceString SExcludeComponent;
// Takes two arguments, the part before the dot and the part after it.
extern const ResourceString SExcludeProperty;
extern const ResourceString SExcludeComponentTitle;
extern const ResourceString SExcludePropertyTitle;
// Has no words of its own, only spacing around the argument.
extern const ResourceString SExcludeItemGroup;

// Node menu and commands.
extern const ResourceString SNodeProperties;
extern const ResourceString SNodeClearNewStatus;
extern const ResourceString SNodeStatus;
extern const ResourceString SNodePriority;
extern const ResourceString SNodeDoNotTranslate;
extern const ResourceString SNodeExpandAll;
extern const ResourceString SNodeCollapseAll;
extern const ResourceString SNodeTrimTranslations;
extern const ResourceString SNodeRevertBounds;
// This question and the next are complete sentences and take no argument.
extern const ResourceString SAskTrimTranslations;
extern const ResourceString SAskRevertBounds;
extern const ResourceString STargetPropertiesChanged;

}  // namespace gs
