#include "editor/options/options_dialog_strings.h"

namespace gs {

const ResourceString SOptionsCaption{"SOptionsCaption", u"Options"};
const ResourceString SOptionsDefaultButton{"SOptionsDefaultButton", u"&Default"};
const ResourceString SOptionsAddMenu{"SOptionsAddMenu", u"Add"};
const ResourceString SOptionsDeleteMenu{"SOptionsDeleteMenu", u"Delete"};
const ResourceString SOptionsRenameMenu{"SOptionsRenameMenu", u"Rename"};
const ResourceString SOptionsSetDefaultMenu{"SOptionsSetDefaultMenu", u"Set Default"};
const ResourceString SOptionsExportMenu{"SOptionsExportMenu", u"Export..."};
const ResourceString SOptionsImportMenu{"SOptionsImportMenu", u"Import..."};
const ResourceString SOptionsDeleteSdkQuestion{"SOptionsDeleteSdkQuestion",
                                               u"Are you sure that you want to delete the SDK?"};
const ResourceString SOptionsSdkExists{"SOptionsSdkExists", u"SDK \"%s\" already exists!"};
const ResourceString SOptionsUnknownSdk{"SOptionsUnknownSdk", u"Unknown"};

const ResourceString SOptionsGroupEnvironment{"SOptionsGroupEnvironment", u"Environment"};
const ResourceString SOptionsGroupNet{"SOptionsGroupNet", u".NET"};
const ResourceString SOptionsGroupDatabase{"SOptionsGroupDatabase", u"Database"};
const ResourceString SOptionsGroupVcl{"SOptionsGroupVcl", u"Delphi and C++Builder"};
const ResourceString SOptionsGroupJava{"SOptionsGroupJava", u"Java"};
const ResourceString SOptionsGroupPalm{"SOptionsGroupPalm", u"Palm"};
const ResourceString SOptionsGroupSymbian{"SOptionsGroupSymbian", u"Symbian"};
const ResourceString SOptionsGroupSdks{"SOptionsGroupSdks", u"SDKs"};
const ResourceString SOptionsGroupVb{"SOptionsGroupVb", u"Visual Basic"};
const ResourceString SOptionsGroupWindows{"SOptionsGroupWindows", u"Windows"};
const ResourceString SOptionsGroupXliff{"SOptionsGroupXliff", u"XLIFF"};
const ResourceString SOptionsPageSettings{"SOptionsPageSettings", u"Settings"};
const ResourceString SOptionsPageStyleSheets{"SOptionsPageStyleSheets", u"Style sheets"};
const ResourceString SOptionsPageDefaultLanguages{"SOptionsPageDefaultLanguages", u"Default languages"};
const ResourceString SOptionsPageTranslation{"SOptionsPageTranslation", u"Translation"};
const ResourceString SOptionsPageGraph{"SOptionsPageGraph", u"Graph"};
const ResourceString SOptionsPageTree{"SOptionsPageTree", u"Tree"};
const ResourceString SOptionsPageGrid{"SOptionsPageGrid", u"Grid"};
const ResourceString SOptionsPageLog{"SOptionsPageLog", u"Log page"};
const ResourceString SOptionsPageValidate{"SOptionsPageValidate", u"Validate page"};
const ResourceString SOptionsPageStatistics{"SOptionsPageStatistics", u"Statistics page"};
const ResourceString SOptionsPageNodeInfo{"SOptionsPageNodeInfo", u"Node info page"};
const ResourceString SOptionsPageOptions{"SOptionsPageOptions", u"Options"};
const ResourceString SOptionsPageComponents{"SOptionsPageComponents", u"Components"};
const ResourceString SOptionsPageKeywords{"SOptionsPageKeywords", u"Keywords"};
const ResourceString SOptionsPageFonts{"SOptionsPageFonts", u"Fonts"};
const ResourceString SOptionsPageTools{"SOptionsPageTools", u"Tools"};
const ResourceString SOptionsPageNetFonts{"SOptionsPageNetFonts", u".NET fonts"};
const ResourceString SOptionsPageJ2me{"SOptionsPageJ2me", u"J2ME"};
const ResourceString SOptionsPageJ2se{"SOptionsPageJ2se", u"J2SE/J2EE"};
const ResourceString SOptionsPageEmulator{"SOptionsPageEmulator", u"Emulator"};
const ResourceString SOptionsPageSimulator{"SOptionsPageSimulator", u"Simulator"};

const ResourceString SOptionsDefaultStatusesGroup{"SOptionsDefaultStatusesGroup", u" Default statuses "};
const ResourceString SOptionsOptionsGroup{"SOptionsOptionsGroup", u" Options "};
const ResourceString SOptionsOnModify{"SOptionsOnModify", u"On &modify:"};
const ResourceString SOptionsOnSelect{"SOptionsOnSelect", u"On &select:"};
const ResourceString SOptionsOnLoad{"SOptionsOnLoad", u"On &load:"};
const ResourceString SOptionsOnImport{"SOptionsOnImport", u"On &import:"};
const ResourceString SOptionsNoChange{"SOptionsNoChange", u"No change"};
const ResourceString SOptionsAutoClearComment{"SOptionsAutoClearComment", u"Clear &comments automatically"};
const ResourceString SOptionsAutoClearNewStatus{"SOptionsAutoClearNewStatus",
                                                u"Clear &new statuses automatically before scanning"};
const ResourceString SOptionsAutoClearChangedStatus{"SOptionsAutoClearChangedStatus",
                                                    u"Clear c&hanged statuses automatically before scanning"};
const ResourceString SOptionsAutoTranslateDuplicates{"SOptionsAutoTranslateDuplicates",
                                                     u"Translate &duplicate strings automatically"};

const ResourceString SOptionsFontsScriptColumn{"SOptionsFontsScriptColumn", u"Script"};
const ResourceString SOptionsFontsNameColumn{"SOptionsFontsNameColumn", u"Font name"};
const ResourceString SOptionsFontsSizeColumn{"SOptionsFontsSizeColumn", u"Size"};
const ResourceString SOptionsFontsFactorColumn{"SOptionsFontsFactorColumn", u"Factor"};
const ResourceString SOptionsFontsEdit{"SOptionsFontsEdit", u"&Edit..."};
const ResourceString SOptionsFontsExport{"SOptionsFontsExport", u"E&xport..."};
const ResourceString SOptionsFontsImport{"SOptionsFontsImport", u"&Import..."};
const ResourceString SOptionsFontsDefaultQuestion{"SOptionsFontsDefaultQuestion",
                                                  u"This will set the default value for all items.\r\nDo you want to continue?"};
const ResourceString SOptionsGlossantItem{"SOptionsGlossantItem", u"Glossant item"};

const ResourceString SOptionsSdkName{"SOptionsSdkName", u"&Name:"};

}  // namespace gs

namespace gs {

const ResourceString SAssociationWriteFailed{"SAssociationWriteFailed", u"The file \"%s\" could not be written (error %d)"};
const ResourceString SAssociationDefaultFailed{"SAssociationDefaultFailed",
                                               u"Glossant could not become the program for %s: %s"};
const ResourceString SAssociationUnknownKind{"SAssociationUnknownKind", u"Unknown file type association %d"};

}  // namespace gs

namespace gs {

const ResourceString STestDialogCaption{"STestDialogCaption", u"Pseudo Translation"};
const ResourceString STestTypeLabel{"STestTypeLabel", u"Select the test type:"};
const ResourceString STestTypeNone{"STestTypeNone", u"None"};
const ResourceString STestTypeCover{"STestTypeCover", u"Cover"};
const ResourceString STestTypeMinimum{"STestTypeMinimum", u"Minimum"};
const ResourceString STestTypePseudo{"STestTypePseudo", u"Pseudo language"};
const ResourceString STestCoverLabel{"STestCoverLabel", u"&Replace every character with the following character:"};
const ResourceString STestReductionGroup{"STestReductionGroup", u" Reduction "};
const ResourceString STestReduceToFirst{"STestReduceToFirst", u"Reduce strings to the &first character in the string"};
const ResourceString STestReduceToCustom{"STestReduceToCustom", u"Reduce strings to the &custom string:"};
const ResourceString STestOptionsGroup{"STestOptionsGroup", u" Options "};
const ResourceString STestExpand{"STestExpand", u"&Expand"};
const ResourceString STestEnclose{"STestEnclose", u"E&nclose in braces"};
const ResourceString STestAlternateCase{"STestAlternateCase", u"&Alternate case"};
const ResourceString STestUpperCase{"STestUpperCase", u"&Upper case"};
const ResourceString STestDiacritics{"STestDiacritics", u"&Diacritics"};
const ResourceString STestExpandCharsGroup{"STestExpandCharsGroup", u" Expand characters "};
const ResourceString STestExpandChar{"STestExpandChar", u"E&xpand:"};
const ResourceString STestLastChar{"STestLastChar", u"&Last:"};
const ResourceString STestExpandPercentGroup{"STestExpandPercentGroup", u" Expand percentage "};
const ResourceString STestMethodGroup{"STestMethodGroup", u" Test method "};
const ResourceString STestMethodPseudo{"STestMethodPseudo", u"&Pseudo"};
const ResourceString STestMethodDoubleByte{"STestMethodDoubleByte", u"&Double byte ASCII"};
const ResourceString STestNativeSampleGroup{"STestNativeSampleGroup", u" Native sample "};
const ResourceString STestTranslatedSampleGroup{"STestTranslatedSampleGroup", u" Translated sample "};
const ResourceString STestSampleText{"STestSampleText", u"This is a sample text"};

}  // namespace gs

namespace gs {

const ResourceString SLanguagesNoneAdded{"SLanguagesNoneAdded", u"No new language or locale added."};
const ResourceString SLanguagesAddedCount{"SLanguagesAddedCount", u"%d new languages or locales added."};
const ResourceString SLanguagesAddedList{"SLanguagesAddedList", u"%d new languages or locales added: %s."};

}  // namespace gs
