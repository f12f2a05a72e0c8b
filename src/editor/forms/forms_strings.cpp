#include "editor/forms/forms_strings.h"

namespace gs {

const ResourceString SPropertiesCaption{"SPropertiesCaption", u"Properties"};
const ResourceString SPropertyColumn{"SPropertyColumn", u"Property"};
const ResourceString SNativeColumn{"SNativeColumn", u"Native"};
const ResourceString STranslationColumn{"STranslationColumn", u"Translation"};
const ResourceString SPropertiesTypedCaption{"SPropertiesTypedCaption", u"%s - %s"};
const ResourceString SPropertiesObject{"SPropertiesObject", u" %s: %s"};
const ResourceString SFormEditorProperties{"SFormEditorProperties", u"Properties..."};

}  // namespace gs
