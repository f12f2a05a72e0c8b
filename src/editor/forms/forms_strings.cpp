/*
 * Holds the wording of the form editor's windows, each text as a constant whose first argument
 * repeats the constant's own name and whose second is the default wording. The dialogs fetch the
 * texts in their Retranslate methods, so a language change reaches the captions by running those
 * again. In the wording, "&" stands before the access key of a control, "%s" is a place the caller
 * fills in, and "\n" parts the entries of a radio group. The blocks all reopen one namespace, so a
 * name must be unique across the whole list.
 */
#include "editor/forms/forms_strings.h"

namespace gs {

const ResourceString SPropertiesCaption{"SPropertiesCaption", u"Properties"};
const ResourceString SPropertyColumn{"SPropertyColumn", u"Property"};
const ResourceString SNativeColumn{"SNativeColumn", u"Native"};
const ResourceString STranslationColumn{"STranslationColumn", u"Translation"};
// With "Properties" and the class TButton this reads "Properties - TButton"; a translation has to
// keep both places.
const ResourceString SPropertiesTypedCaption{"SPropertiesTypedCaption", u"%s - %s"};
// The leading space belongs to the text: Button1 of type TButton gives " Button1: TButton".
const ResourceString SPropertiesObject{"SPropertiesObject", u" %s: %s"};
const ResourceString SFormEditorProperties{"SFormEditorProperties", u"Properties..."};

}  // namespace gs

namespace gs {

// The ten button texts from here to SMapPurgeButton use ten different access keys: A, E, R, X, I,
// C, F, P, B and U. A new or reworded button should keep them apart, or one key would stand for
// two buttons.
const ResourceString SMapAddButton{"SMapAddButton", u"&Add..."};
const ResourceString SMapEditButton{"SMapEditButton", u"&Edit..."};
const ResourceString SMapRemoveButton{"SMapRemoveButton", u"&Remove"};
const ResourceString SMapExportButton{"SMapExportButton", u"E&xport..."};
const ResourceString SMapImportButton{"SMapImportButton", u"&Import..."};
const ResourceString SMapConfirmButton{"SMapConfirmButton", u"&Confirm"};
// "C" already belongs to SMapConfirmButton, so the key here is "F"; SMapPublishAllButton takes "B"
// beside the "P" of SMapPublishButton for the same reason.
const ResourceString SMapConfirmAllButton{"SMapConfirmAllButton", u"Con&firm All"};
const ResourceString SMapPublishButton{"SMapPublishButton", u"&Publish"};
const ResourceString SMapPublishAllButton{"SMapPublishAllButton", u"Pu&blish All"};
const ResourceString SMapPurgeButton{"SMapPurgeButton", u"P&urge"};
const ResourceString SMapClassNameColumn{"SMapClassNameColumn", u"Class name"};
const ResourceString SMapComponentColumn{"SMapComponentColumn", u"Component"};
const ResourceString SMapPropertiesColumn{"SMapPropertiesColumn", u"Properties"};
// Has one place, inside the quotation marks, for the name of the item.
const ResourceString SMapRemoveQuestion{"SMapRemoveQuestion", u"Are you sure that you want to remove the item \"%s\"?"};
// The adjacent literals join into one text, so the only line break is the "\r\n" written out. The
// two questions below are built the same way, and none of the three has a place to fill in.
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
// The spaces at both ends are part of the group box caption, as in the other group texts.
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
// Four lines for the four buttons of a size group. The last one ends in a colon because the edit
// field stands to its right.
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

namespace gs {

// The window title of TStringTranslationDialog.
const ResourceString SStringDialogCaption{"SStringDialogCaption", u"String"};
const ResourceString SFontStyleCaption{"SFontStyleCaption", u"Font Style"};
const ResourceString SFontStyleGroup{"SFontStyleGroup", u" Style "};
// The four style captions use the access keys B, I, U and S, and each is assigned by its style
// value, so their order here does not matter.
const ResourceString SFontStyleBold{"SFontStyleBold", u"&Bold"};
const ResourceString SFontStyleItalic{"SFontStyleItalic", u"&Italic"};
const ResourceString SFontStyleUnderline{"SFontStyleUnderline", u"&Underline"};
const ResourceString SFontStyleStrikeout{"SFontStyleStrikeout", u"&Strikeout"};

}  // namespace gs

namespace gs {

const ResourceString SAccelDialogCaption{"SAccelDialogCaption", u"Acceletaror Properties"};
const ResourceString SAccelGeneralGroup{"SAccelGeneralGroup", u" General "};
const ResourceString SAccelIdLabel{"SAccelIdLabel", u"&Id:"};
const ResourceString SAccelKeyLabel{"SAccelKeyLabel", u"&Key:"};
const ResourceString SAccelTypeGroup{"SAccelTypeGroup", u" Type "};
// The two radio captions for the kind of key, where kind 0 is ASCII and 1 is a virtual key.
const ResourceString SAccelAsciiRadio{"SAccelAsciiRadio", u"&ASCII"};
const ResourceString SAccelVirtualRadio{"SAccelVirtualRadio", u"&Virtual"};
const ResourceString SAccelModifiersGroup{"SAccelModifiersGroup", u" Modifiers "};
// The modifiers belong to check boxes, so Alt, Ctrl and Shift can be combined, unlike the two
// types above.
const ResourceString SAccelAltCheck{"SAccelAltCheck", u"&Alt"};
const ResourceString SAccelCtrlCheck{"SAccelCtrlCheck", u"&Ctrl"};
const ResourceString SAccelShiftCheck{"SAccelShiftCheck", u"&Shift"};
const ResourceString SAccelRevertButton{"SAccelRevertButton", u"&Revert"};

}  // namespace gs

namespace gs {

const ResourceString SMapItemsFilter{"SMapItemsFilter", u"Glossant items"};
const ResourceString SMapPropertyCaption{"SMapPropertyCaption", u"Property"};
const ResourceString SMapComponentCaption{"SMapComponentCaption", u"Component"};
const ResourceString SMapKeywordCaption{"SMapKeywordCaption", u"Keyword"};
const ResourceString SMapNameGroup{"SMapNameGroup", u" Name "};
const ResourceString SMapComponentGroup{"SMapComponentGroup", u" Component "};
const ResourceString SMapPropertiesGroup{"SMapPropertiesGroup", u" Properties "};
const ResourceString SMapModeGroup{"SMapModeGroup", u" Mode "};
const ResourceString SMapModeExcluded{"SMapModeExcluded", u"&Excluded"};
const ResourceString SMapModeIncluded{"SMapModeIncluded", u"&Included"};
// Same wording as SMapModeExcluded but a separate entry, so a check box and a radio button can be
// translated differently.
const ResourceString SMapExcludedCheck{"SMapExcludedCheck", u"&Excluded"};
const ResourceString SMapPropertyNameColumn{"SMapPropertyNameColumn", u"Property name"};
const ResourceString SMapModeColumn{"SMapModeColumn", u"Mode"};
// This and the next text repeat the mode captions without the access key mark, which would be out
// of place in plain text.
const ResourceString SMapModeExcludedText{"SMapModeExcludedText", u"Excluded"};
const ResourceString SMapModeIncludedText{"SMapModeIncludedText", u"Included"};
// Shares its wording with SMapPropertiesColumn, yet has its own name, so changing one leaves the
// other as it is.
const ResourceString SMapPropertiesItemsName{"SMapPropertiesItemsName", u"Properties"};
const ResourceString SMapComponentsItemsName{"SMapComponentsItemsName", u"Components"};
const ResourceString SMapAddPropertyCaption{"SMapAddPropertyCaption", u"Add Property"};
const ResourceString SMapEditPropertyCaption{"SMapEditPropertyCaption", u"Edit Property"};
const ResourceString SMapAddComponentCaption{"SMapAddComponentCaption", u"Add Component"};
const ResourceString SMapEditComponentCaption{"SMapEditComponentCaption", u"Edit Component"};
const ResourceString SMapGiveName{"SMapGiveName", u"You must give a name."};
const ResourceString SMapSelectComponent{"SMapSelectComponent", u"You must select the component."};

}  // namespace gs

namespace gs {

// The menu texts have no "&", unlike the buttons of the same wording, so a change to a command's
// name has to be made in both places.
const ResourceString SMapConfirmMenu{"SMapConfirmMenu", u"Confirm"};
const ResourceString SMapPublishMenu{"SMapPublishMenu", u"Publish"};
const ResourceString SMapPublishAllMenu{"SMapPublishAllMenu", u"Publish All"};
const ResourceString SMapPurgeMenu{"SMapPurgeMenu", u"Purge"};

}  // namespace gs

namespace gs {

const ResourceString SMapClassNameTailColumn{"SMapClassNameTailColumn", u"Class name tail"};
const ResourceString SMapKeywordsItemsName{"SMapKeywordsItemsName", u"Keywords"};
// Add and Edit captions are whole phrases for each kind of item, not put together from parts,
// which leaves a translation free in its word order.
const ResourceString SMapAddKeywordCaption{"SMapAddKeywordCaption", u"Add Keyword"};
const ResourceString SMapEditKeywordCaption{"SMapEditKeywordCaption", u"Edit Keyword"};

}  // namespace gs
