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
