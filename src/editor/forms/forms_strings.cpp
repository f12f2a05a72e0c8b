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

namespace gs {

const ResourceString SAlignCaption{"SAlignCaption", u"Alignment"};
const ResourceString SAlignHorizontal{"SAlignHorizontal", u" Horizontal "};
const ResourceString SAlignVertical{"SAlignVertical", u" Vertical "};
// The items of a group, one a line.
const ResourceString SAlignHorizontalItems{
    "SAlignHorizontalItems", u"&No change\n&Left sides\n&Centers\n&Right sides\n&Space equally\nCenter in &window"};
const ResourceString SAlignVerticalItems{
    "SAlignVerticalItems", u"N&o change\n&Tops\nC&enters\n&Bottoms\nS&pace equally\nCenter in w&indow"};
const ResourceString SSizeCaption{"SSizeCaption", u"Size"};
const ResourceString SSizeWidthGroup{"SSizeWidthGroup", u" Width "};
const ResourceString SSizeHeightGroup{"SSizeHeightGroup", u" Height "};
const ResourceString SSizeWidthItems{"SSizeWidthItems", u"&No Change\n&Shrink to Smallest\n&Grow to Largest\n&Width:"};
const ResourceString SSizeHeightItems{"SSizeHeightItems",
                                      u"N&o Change\nS&hrink to Smallest\nG&row to Largest\n&Height:"};

}  // namespace gs

namespace gs {

const ResourceString SMapComponentsCaption{"SMapComponentsCaption", u"Components"};

}  // namespace gs

namespace gs {

const ResourceString SVclComponentsCaption{"SVclComponentsCaption", u"VCL Components"};
const ResourceString SVclSelectNodeCaption{"SVclSelectNodeCaption", u"Select Node"};

}  // namespace gs
