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

namespace gs {

const ResourceString SMapAddButton{"SMapAddButton", u"&Add..."};
const ResourceString SMapEditButton{"SMapEditButton", u"&Edit..."};
const ResourceString SMapRemoveButton{"SMapRemoveButton", u"&Remove"};
const ResourceString SMapExportButton{"SMapExportButton", u"E&xport..."};
const ResourceString SMapImportButton{"SMapImportButton", u"&Import..."};
const ResourceString SMapConfirmButton{"SMapConfirmButton", u"&Confirm"};
const ResourceString SMapConfirmAllButton{"SMapConfirmAllButton", u"Con&firm All"};
const ResourceString SMapPublishButton{"SMapPublishButton", u"&Publish"};
const ResourceString SMapPublishAllButton{"SMapPublishAllButton", u"Pu&blish All"};
const ResourceString SMapPurgeButton{"SMapPurgeButton", u"P&urge"};
const ResourceString SMapClassNameColumn{"SMapClassNameColumn", u"Class name"};
const ResourceString SMapComponentColumn{"SMapComponentColumn", u"Component"};
const ResourceString SMapPropertiesColumn{"SMapPropertiesColumn", u"Properties"};
const ResourceString SMapRemoveQuestion{"SMapRemoveQuestion", u"Are you sure that you want to remove the item \"%s\"?"};
const ResourceString SMapDefaultsQuestion{"SMapDefaultsQuestion",
                                          u"This will replace all the current items with default values.\r\n"
                                          u"Do you want to continue?"};
const ResourceString SMapConfirmAllQuestion{"SMapConfirmAllQuestion",
                                            u"This will confirm all the automapped items.\r\nDo you want to continue?"};
const ResourceString SMapPublishAllQuestion{"SMapPublishAllQuestion",
                                            u"This will publish all the items to the global options.\r\n"
                                            u"Do you want to continue?"};

}  // namespace gs
