/*
 * Defines the texts of the options dialog and its pages, of the file associations, of the pseudo
 * translation dialog and of the language and locale dialogs. Every entry pairs a key, which
 * repeats the name of the constant, with an English UTF-16 text. Code elsewhere picks a constant
 * by name and, where the text holds % placeholders, fills them in. The placeholders are thus an
 * agreement with that code: their number, types and order must match the arguments it passes. An &
 * in a caption makes the letter after it the access key.
 */
#include "editor/options/options_dialog_strings.h"

namespace gs {

// A const object at namespace scope is local to its source file unless an earlier declaration made
// it extern. Each constant here therefore needs its extern declaration in the included header;
// without it the definition still compiles, but other files cannot link to it.
const ResourceString SOptionsCaption{"SOptionsCaption", u"Options"};
// Not to be mixed up with SOptionsSetDefaultMenu: this button goes with the dialog's SetDefaults,
// which is about option values, while the menu command marks one SDK page as the default SDK.
const ResourceString SOptionsDefaultButton{"SOptionsDefaultButton", u"&Default"};
// The six captions from here to SOptionsImportMenu pair with the six public QAction members of
// TOptionsDialog, AddMenu to ImportMenu. They carry no access keys.
const ResourceString SOptionsAddMenu{"SOptionsAddMenu", u"Add"};
const ResourceString SOptionsDeleteMenu{"SOptionsDeleteMenu", u"Delete"};
const ResourceString SOptionsRenameMenu{"SOptionsRenameMenu", u"Rename"};
const ResourceString SOptionsSetDefaultMenu{"SOptionsSetDefaultMenu", u"Set Default"};
const ResourceString SOptionsExportMenu{"SOptionsExportMenu", u"Export..."};
const ResourceString SOptionsImportMenu{"SOptionsImportMenu", u"Import..."};
// DeleteSdkPage asks only when its argument is true, as for the Delete key. The menu command
// deletes without this question, so the text must not be relied on as a step that every deletion
// passes.
const ResourceString SOptionsDeleteSdkQuestion{"SOptionsDeleteSdkQuestion",
                                               u"Are you sure that you want to delete the SDK?"};
// The message that goes with a false result of RenameSdkPage. The escaped quotes belong to the
// text: for the name UIQ it reads SDK "UIQ" already exists!
const ResourceString SOptionsSdkExists{"SOptionsSdkExists", u"SDK \"%s\" already exists!"};
const ResourceString SOptionsUnknownSdk{"SOptionsUnknownSdk", u"Unknown"};

// The group and page captions from here to SOptionsPageSimulator are more than decoration:
// FindNode finds a node by its captions from the top, such as "Environment" then "Translation". A
// changed text changes that path, and two nodes with one caption under the same parent could not
// be told apart by it.
const ResourceString SOptionsGroupEnvironment{"SOptionsGroupEnvironment", u"Environment"};
const ResourceString SOptionsGroupNet{"SOptionsGroupNet", u".NET"};
const ResourceString SOptionsGroupDatabase{"SOptionsGroupDatabase", u"Database"};
const ResourceString SOptionsGroupVcl{"SOptionsGroupVcl", u"Delphi and C++Builder"};
const ResourceString SOptionsGroupJava{"SOptionsGroupJava", u"Java"};
const ResourceString SOptionsGroupPalm{"SOptionsGroupPalm", u"Palm"};
const ResourceString SOptionsGroupSymbian{"SOptionsGroupSymbian", u"Symbian"};
// The SDK pages below this group are added and renamed by the user, so their captions come from
// the options and not from this list. The dialog keeps this node in a field of its own, which
// SdksNode returns without a search by caption.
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
// Has the same text as SOptionsCaption but a key of its own, so the leaf of the tree and the title
// of the dialog can be worded or translated apart from each other.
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

// The blanks at both ends of this and the other group titles are part of the text. They keep the
// title off the frame line that a group box draws on either side of it, so they should survive an
// edit or a translation.
const ResourceString SOptionsDefaultStatusesGroup{"SOptionsDefaultStatusesGroup", u" Default statuses "};
const ResourceString SOptionsOptionsGroup{"SOptionsOptionsGroup", u" Options "};
const ResourceString SOptionsOnModify{"SOptionsOnModify", u"On &modify:"};
const ResourceString SOptionsOnSelect{"SOptionsOnSelect", u"On &select:"};
const ResourceString SOptionsOnLoad{"SOptionsOnLoad", u"On &load:"};
const ResourceString SOptionsOnImport{"SOptionsOnImport", u"On &import:"};
// A choice rather than a label, hence no colon and no access key. It fits the four "On ..." labels
// above, where an event may also leave the status as it is.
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
// The three buttons use E, X and I. Export gives up its first letter because Edit has it, and none
// of them takes D, the access key of SOptionsDefaultButton.
const ResourceString SOptionsFontsEdit{"SOptionsFontsEdit", u"&Edit..."};
const ResourceString SOptionsFontsExport{"SOptionsFontsExport", u"E&xport..."};
const ResourceString SOptionsFontsImport{"SOptionsFontsImport", u"&Import..."};
// The line break is the character pair \r\n inside the one string, so the message and the question
// stay together in translation. Code that splits or compares the text has to reckon with both
// characters.
const ResourceString SOptionsFontsDefaultQuestion{"SOptionsFontsDefaultQuestion",
                                                  u"This will set the default value for all items.\r\nDo you want to continue?"};
const ResourceString SOptionsGlossantItem{"SOptionsGlossantItem", u"Glossant item"};

// The captions of the SDK page use ten different access keys: N, S, T, C, P, I, R, F, E and A. D
// stays free for the Default button of the dialog. That is why "Detect" is reached by its T and
// "Device identifier" by its F; a new caption here needs a letter outside this set.
const ResourceString SOptionsSdkName{"SOptionsSdkName", u"&Name:"};
const ResourceString SOptionsSdkVersion{"SOptionsSdkVersion", u"&SDK version:"};
// The digits in the three names are the Symbian OS version without its point: 60 for 6.0, 61 for
// 6.1 and 70 for 7.0. They do not mean the "Series 60" in the texts, which appears under 6.1 and
// 7.0 but not under 6.0.
const ResourceString SOptionsSdkVersion60{"SOptionsSdkVersion60", u"Symbian OS 6.0 (Communicator)"};
const ResourceString SOptionsSdkVersion61{"SOptionsSdkVersion61", u"Symbian OS 6.1 (Series 60)"};
const ResourceString SOptionsSdkVersion70{"SOptionsSdkVersion70",
                                          u"Symbian OS 7.0 (Series 60, Series 80, Series 90, UIQ)"};
const ResourceString SOptionsSdkDetect{"SOptionsSdkDetect", u"De&tect"};
const ResourceString SOptionsSdkClear{"SOptionsSdkClear", u"&Clear"};
const ResourceString SOptionsSdkPreprocessor{"SOptionsSdkPreprocessor", u"C++ &preprocessor:"};
const ResourceString SOptionsSdkIncludeDir{"SOptionsSdkIncludeDir", u"&Include directory:"};
const ResourceString SOptionsSdkResourceCompiler{"SOptionsSdkResourceCompiler", u"&Resource compiler:"};
const ResourceString SOptionsSdkDevice{"SOptionsSdkDevice", u"Device identi&fier:"};
const ResourceString SOptionsSdkEmulator{"SOptionsSdkEmulator", u"&Emulator:"};
const ResourceString SOptionsSdkApplicationDir{"SOptionsSdkApplicationDir", u"&Application directory:"};
// A filter is a list of pairs split by |, a description and then its pattern; this one holds two
// pairs. QFileDialog takes another form, with ;; between the entries and the pattern in
// parentheses, so the text cannot go to it unconverted.
const ResourceString SOptionsSdkExecutableFilter{"SOptionsSdkExecutableFilter",
                                                 u"Executable files (*.exe)|*.exe|All files (*.*)|*.*"};
// The titles from here to SOptionsSdkApplicationDirTitle name the same five things as the labels
// above, but without & and colon. A label reused as a window title would show or lose these marks,
// so the two sets stay separate.
const ResourceString SOptionsSdkPreprocessorTitle{"SOptionsSdkPreprocessorTitle", u"C++ Preprocessor"};
const ResourceString SOptionsSdkResourceCompilerTitle{"SOptionsSdkResourceCompilerTitle", u"Resource Compiler"};
const ResourceString SOptionsSdkEmulatorTitle{"SOptionsSdkEmulatorTitle", u"Emulator Application"};
const ResourceString SOptionsSdkIncludeDirTitle{"SOptionsSdkIncludeDirTitle", u"Include Directory"};
const ResourceString SOptionsSdkApplicationDirTitle{"SOptionsSdkApplicationDirTitle", u"Application Directory"};
// Only the preprocessor and the include directory have a message for a missing value. The other
// paths of an SDK page have none in this list.
const ResourceString SOptionsSdkNeedsPreprocessor{"SOptionsSdkNeedsPreprocessor",
                                                  u"You must give the full pathname of the preprocessor application"};
const ResourceString SOptionsSdkNeedsIncludeDir{"SOptionsSdkNeedsIncludeDir",
                                                u"You must give the full path of the include directory"};

}  // namespace gs

namespace gs {

// Takes the file name first and the error number second. With unindexed placeholders the arguments
// are used in the order they are passed, so a translation cannot swap them without index prefixes
// such as %1:d.
const ResourceString SAssociationWriteFailed{"SAssociationWriteFailed", u"The file \"%s\" could not be written (error %d)"};
// Both placeholders are strings, so arguments in the wrong order would raise no type error and
// only read wrongly: first what the program should open, then the reason of the failure.
const ResourceString SAssociationDefaultFailed{"SAssociationDefaultFailed",
                                               u"Glossant could not become the program for %s: %s"};
// Prints the bare number of the association, since a kind that is not known has no caption to
// show.
const ResourceString SAssociationUnknownKind{"SAssociationUnknownKind", u"Unknown file type association %d"};

}  // namespace gs

namespace gs {

const ResourceString STestDialogCaption{"STestDialogCaption", u"Pseudo Translation"};
// The next four texts are the choices for this label. They are plain names without access keys;
// the captions further down belong to the settings of the single test types.
const ResourceString STestTypeLabel{"STestTypeLabel", u"Select the test type:"};
const ResourceString STestTypeNone{"STestTypeNone", u"None"};
const ResourceString STestTypeCover{"STestTypeCover", u"Cover"};
const ResourceString STestTypeMinimum{"STestTypeMinimum", u"Minimum"};
const ResourceString STestTypePseudo{"STestTypePseudo", u"Pseudo language"};
// Ends with a colon because the character is typed next to it. STestReduceToCustom below ends the
// same way, while STestReduceToFirst needs no further input and has none.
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
// Shares its word with STestExpand but is the label of a character, not an option to switch on.
// The access key moves to X because E belongs to the option.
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

// The case of a count of zero, worded without a number. The two texts below are for counts above
// zero; their wording is plural for any number, so a count of 1 gives "1 new languages or locales
// added."
const ResourceString SLanguagesNoneAdded{"SLanguagesNoneAdded", u"No new language or locale added."};
const ResourceString SLanguagesAddedCount{"SLanguagesAddedCount", u"%d new languages or locales added."};
// Takes the count first and then the names as one finished string. The full stop after %s is in
// the text, so the list itself must not end with one.
const ResourceString SLanguagesAddedList{"SLanguagesAddedList", u"%d new languages or locales added: %s."};

}  // namespace gs

namespace gs {

const ResourceString SOptionsSettingsGroup{"SOptionsSettingsGroup", u" Settings "};
const ResourceString SOptionsRestoreGroup{"SOptionsRestoreGroup", u" Restore "};
const ResourceString SOptionsOtherGroup{"SOptionsOtherGroup", u" Other "};
const ResourceString SOptionsAssociationsGroup{"SOptionsAssociationsGroup", u" File associations "};
const ResourceString SOptionsDefaultDirectory{"SOptionsDefaultDirectory", u"Default &directory:"};
const ResourceString SOptionsDefaultNativeLanguage{"SOptionsDefaultNativeLanguage", u"Default &native language:"};
const ResourceString SOptionsDetectNativeLanguage{"SOptionsDetectNativeLanguage", u"D&etect native language"};
const ResourceString SOptionsUserInterfaceLanguage{"SOptionsUserInterfaceLanguage", u"&User interface language:"};
// Reads as a sentence only together with the group title " Restore "; the same holds for
// SOptionsRestoreProject. Moved out of that group, the two captions would no longer say what they
// do.
const ResourceString SOptionsRestoreDesktop{"SOptionsRestoreDesktop", u"&Desktop"};
const ResourceString SOptionsRestoreProject{"SOptionsRestoreProject", u"&Project"};
const ResourceString SOptionsEnableHint{"SOptionsEnableHint", u"Enable screen &tips"};
// The longer hint that belongs to the caption SOptionsEnableHint above; the name ends in Hint
// twice for that reason.
const ResourceString SOptionsEnableHintHint{"SOptionsEnableHintHint", u"If checked the application shows hint messages"};
const ResourceString SOptionsShowLog{"SOptionsShowLog", u"Show lo&g after scan/build"};
const ResourceString SOptionsUseBackup{"SOptionsUseBackup", u"Create &backup project file"};
const ResourceString SOptionsShowTips{"SOptionsShowTips", u"Show &Tip of the Day dialog"};
const ResourceString SOptionsLiveLog{"SOptionsLiveLog", u"&Realtime log"};
const ResourceString SOptionsPopupLogMessages{"SOptionsPopupLogMessages", u"Popup log &messages"};
const ResourceString SOptionsAutoBuild{"SOptionsAutoBuild", u"&Build items before run if needed"};
const ResourceString SOptionsAutoSave{"SOptionsAutoSave", u"&Save before run"};
const ResourceString SOptionsAssociateGpr{"SOptionsAssociateGpr", u"Glossant Pr&oject file, .gpr"};
const ResourceString SOptionsAssociateGpk{"SOptionsAssociateGpk", u"Glossant P&ackage file, .gpk"};
const ResourceString SOptionsAssociateTmx{"SOptionsAssociateTmx", u"&TMX, Translation Memory eXchange, .tmx"};
const ResourceString SOptionsAssociateXliff{"SOptionsAssociateXliff", u"&XLIFF, XML Localization Interchange File Format, .xlf"};
// Uses indexed placeholders: argument 0 is the text before the comma and argument 1 the program in
// quotes. With "TMX" and "Other" it gives: TMX, currently associated to "Other". The index lets a
// translation name the program first without a change to the calling code.
const ResourceString SOptionsCurrentlyAssociated{"SOptionsCurrentlyAssociated", u"%0:s, currently associated to \"%1:s\""};
const ResourceString SOptionsSelectEachTime{"SOptionsSelectEachTime", u"Select each time"};
const ResourceString SOptionsUiDefault{"SOptionsUiDefault", u"Default"};
const ResourceString SOptionsUiEnglish{"SOptionsUiEnglish", u"English"};
// The choice of language does not reach the running program, and this message tells the user so.
// It would be untrue if the texts were switched over at once.
const ResourceString SOptionsUiLanguageNextStart{"SOptionsUiLanguageNextStart", u"The new user interface language will be active the next time you start Glossant."};
const ResourceString SOptionsDirectoryMissing{"SOptionsDirectoryMissing", u"\"%s\" directory does not exists"};
const ResourceString SOptionsStyleSheetsGroup{"SOptionsStyleSheetsGroup", u" Style sheets "};
const ResourceString SOptionsDocumentStyleSheet{"SOptionsDocumentStyleSheet", u"&Document:"};
const ResourceString SOptionsReportStyleSheet{"SOptionsReportStyleSheet", u"&Report:"};
// Holds a single pair of description and pattern, unlike the other filters in this file, which end
// with an entry for all files.
const ResourceString SOptionsStyleSheetFilter{"SOptionsStyleSheetFilter", u"Style sheet files (*.xsl)|*.XSL"};
const ResourceString SOptionsGraphGridGroup{"SOptionsGraphGridGroup", u" Grid "};
const ResourceString SOptionsGraphDisplayGrid{"SOptionsGraphDisplayGrid", u"&Display grid"};
const ResourceString SOptionsGraphSnap{"SOptionsGraphSnap", u"&Snap to"};
const ResourceString SOptionsGraphXSize{"SOptionsGraphXSize", u"&X size:"};
const ResourceString SOptionsGraphYSize{"SOptionsGraphYSize", u"&Y size:"};
// The title of a dialog about the graph, while SOptionsPageGraph is the caption of the leaf in the
// options tree. FindNode goes by the leaf, so this text may change freely.
const ResourceString SOptionsGraphDialogCaption{"SOptionsGraphDialogCaption", u"Graph Options"};
// The placeholder is %s and not %d because it shows the typed text, which by definition is no
// number: for 12a it gives '12a' is not a valid integer value.
const ResourceString SOptionsNotAnInteger{"SOptionsNotAnInteger", u"'%s' is not a valid integer value"};
const ResourceString SOptionsDefaultDatabaseType{"SOptionsDefaultDatabaseType", u"Default data&base type:"};
const ResourceString SOptionsDbDbisam{"SOptionsDbDbisam", u"DBISAM"};
const ResourceString SOptionsDbDb2{"SOptionsDbDb2", u"DB2"};
const ResourceString SOptionsDbInterbase{"SOptionsDbInterbase", u"Interbase"};
const ResourceString SOptionsDbOracle{"SOptionsDbOracle", u"Oracle"};
const ResourceString SOptionsDbMySql{"SOptionsDbMySql", u"MySQL"};
const ResourceString SOptionsDbParadox{"SOptionsDbParadox", u"Paradox"};
const ResourceString SOptionsDbDbase{"SOptionsDbDbase", u"dBASE"};
const ResourceString SOptionsDbBde{"SOptionsDbBde", u"Any BDE compatible"};
const ResourceString SOptionsDbAdo{"SOptionsDbAdo", u"Any ADO/ODBC compatible"};

}  // namespace gs

namespace gs {

// Takes the platform as a number, so callers must pass an integer and not the name of the
// platform.
const ResourceString SOptionsSectionMissing{"SOptionsSectionMissing", u"The options of form platform %d are not available"};
const ResourceString SOptionsComponentMappingsGroup{"SOptionsComponentMappingsGroup", u" Component Mappings "};
const ResourceString SOptionsAutoMap{"SOptionsAutoMap", u"&Auto Map"};
const ResourceString SOptionsUseAutomaticMappings{"SOptionsUseAutomaticMappings", u"Use &automatic mappings"};
const ResourceString SOptionsFixedCharsetFontsGroup{"SOptionsFixedCharsetFontsGroup", u" Fixed charset fonts "};
const ResourceString SOptionsFixedFontAdd{"SOptionsFixedFontAdd", u"&Add..."};
const ResourceString SOptionsFixedFontEdit{"SOptionsFixedFontEdit", u"&Edit..."};
const ResourceString SOptionsFixedFontRemove{"SOptionsFixedFontRemove", u"&Remove"};
const ResourceString SOptionsAddFontCaption{"SOptionsAddFontCaption", u"Add font"};
const ResourceString SOptionsEditFontCaption{"SOptionsEditFontCaption", u"Edit font"};
const ResourceString SOptionsKeywordTailColumn{"SOptionsKeywordTailColumn", u"Class name tail"};
const ResourceString SOptionsKeywordExists{"SOptionsKeywordExists", u"Keyword %s allready exists"};
// Two pairs of description and pattern; the second lets the user pick a file with another
// extension, so the extension of a chosen file is no proof of its format.
const ResourceString SOptionsKeywordsFilter{"SOptionsKeywordsFilter", u"XML files (*.xml)|*.xml|All files (*.*)|*.*"};
// The three tool labels use A, R and F. Both of the last two speak of resource generation, so the
// Compact Framework one takes its F to stay apart from R.
const ResourceString SOptionsAlLabel{"SOptionsAlLabel", u"&Assembly generation tool:"};
const ResourceString SOptionsResgenLabel{"SOptionsResgenLabel", u"&Resource generation tool:"};
const ResourceString SOptionsCfResgenLabel{"SOptionsCfResgenLabel", u"Compact &Framework resource generation tool:"};
const ResourceString SOptionsAlTitle{"SOptionsAlTitle", u"Assembly Generation Tool"};
const ResourceString SOptionsResgenTitle{"SOptionsResgenTitle", u"Resource Generator"};
const ResourceString SOptionsCfResgenTitle{"SOptionsCfResgenTitle", u"Compact Framework Resource Generator"};
const ResourceString SOptionsVbLabel{"SOptionsVbLabel", u"&Visual Basic executable:"};
// The & stands before the small e of the product name, so the access key is E, while the label
// above has V.
const ResourceString SOptionsEvbLabel{"SOptionsEvbLabel", u"&eMbedded Visual Basic executable:"};
const ResourceString SOptionsVbTitle{"SOptionsVbTitle", u"Visual Basic Application Executable"};
const ResourceString SOptionsEvbTitle{"SOptionsEvbTitle", u"eMbedded Visual Basic Application Executable"};

}  // namespace gs

namespace gs {

const ResourceString SLangDialogCaption{"SLangDialogCaption", u"Languages and Locales"};
const ResourceString SLangLanguageCaption{"SLangLanguageCaption", u"Language"};
const ResourceString SLangCodesPage{"SLangCodesPage", u"Codes and Names"};
const ResourceString SLangOtherPage{"SLangOtherPage", u"Other"};
const ResourceString SLangIsoGroup{"SLangIsoGroup", u" ISO codes "};
const ResourceString SLangWindowsGroup{"SLangWindowsGroup", u" Windows codes "};
const ResourceString SLangLocalizedNamesGroup{"SLangLocalizedNamesGroup", u" Localized names "};
const ResourceString SLangNativeNamesGroup{"SLangNativeNamesGroup", u" Native names "};
// Here and in SLangOracleGroup the group title itself carries the access key. In a Qt group box
// such a key moves the focus to a control inside the group, which serves where the field has no
// label of its own.
const ResourceString SLangPalmGroup{"SLangPalmGroup", u" &Palm language id "};
const ResourceString SLangSymbianGroup{"SLangSymbianGroup", u" Symbian "};
const ResourceString SLangOracleGroup{"SLangOracleGroup", u" &Oracle language code "};
// The ten captions from here to SLangNativeVariant have ten different access keys: L, V, S, P, C,
// W, A, R, N and I. "Language" and "Variant" each occur three times and take another letter each
// time, so the localized and native fields can be reached separately.
const ResourceString SLangLanguage{"SLangLanguage", u"&Language:"};
const ResourceString SLangVariant{"SLangVariant", u"&Variant:"};
const ResourceString SLangScript{"SLangScript", u"&Script:"};
const ResourceString SLangPrimary{"SLangPrimary", u"&Primary language id:"};
const ResourceString SLangCodePage{"SLangCodePage", u"&Code page:"};
const ResourceString SLangWindowsCode{"SLangWindowsCode", u"&Windows code:"};
const ResourceString SLangLocalizedLanguage{"SLangLocalizedLanguage", u"L&anguage:"};
const ResourceString SLangLocalizedVariant{"SLangLocalizedVariant", u"Va&riant:"};
const ResourceString SLangNativeLanguage{"SLangNativeLanguage", u"La&nguage:"};
const ResourceString SLangNativeVariant{"SLangNativeVariant", u"Var&iant:"};
const ResourceString SLangSymbianId{"SLangSymbianId", u"&Language id:"};
const ResourceString SLangSymbianInstall{"SLangSymbianInstall", u"&Installation language code:"};
const ResourceString SLangEnabled{"SLangEnabled", u"&Enabled"};
const ResourceString SLangScriptOther{"SLangScriptOther", u"Other"};
const ResourceString SLangNoCodePage{"SLangNoCodePage", u"No code page support"};
// In the seven default questions argument 0 is the language and argument 1 the proposed value. Its
// type varies: %1:d for the Windows primary id, the Symbian id and the Palm id, %1:s for the
// script, the code page, the Symbian installation code and the Oracle code. A yes means that the
// default replaces the entry.
const ResourceString SLangDefaultScript{"SLangDefaultScript", u"The default script for %0:s is %1:s.\r\nDo you want to use it instead?"};
const ResourceString SLangDefaultPrimary{"SLangDefaultPrimary", u"The default Windows NLS primary id for %0:s is %1:d.\r\nDo you want to use it instead?"};
// Wants the code page as a string, whereas SLocaleCodePageLabel wants a number. The same value
// needs a conversion for one of the two.
const ResourceString SLangDefaultCodePage{"SLangDefaultCodePage", u"The default Windows code page for %0:s is %1:s.\r\nDo you want to use it instead?"};
const ResourceString SLangDefaultSymbian{"SLangDefaultSymbian", u"The default Symbian language id for %0:s is %1:d.\r\nDo you want to use it instead?"};
const ResourceString SLangDefaultSymbianInstall{"SLangDefaultSymbianInstall", u"The default Symbian installation language code for %0:s is %1:s.\r\nDo you want to use it instead?"};
const ResourceString SLangDefaultPalm{"SLangDefaultPalm", u"The default Palm language id for %0:s is %1:d.\r\nDo you want to use it instead?"};
const ResourceString SLangDefaultOracle{"SLangDefaultOracle", u"The default Oracle language code for %0:s is %1:s.\r\nDo you want to use it instead?"};
const ResourceString SLangSelectLanguage{"SLangSelectLanguage", u"You must select the language!"};
// Speaks of a code that was not entered, while the next text speaks of one with the wrong length.
// Both ask for two characters; a locale has three, see SLocaleWindowsCodeLength.
const ResourceString SLangEnterWindowsCode{"SLangEnterWindowsCode", u"You must enter a two character Windows code!"};
const ResourceString SLangWindowsCodeLength{"SLangWindowsCodeLength", u"The Windows code must be two characters long!"};
const ResourceString SLangEnterLocalizedName{"SLangEnterLocalizedName", u"You must enter the localized language name!"};
const ResourceString SLangEnterNativeName{"SLangEnterNativeName", u"You must enter the language name in its own language!"};
const ResourceString SLangAlreadyInList{"SLangAlreadyInList", u"The language list already contains %s!"};
// The question runs opposite to the "instead" questions above: here a yes keeps what the user
// entered, there it takes the default. Shared handling of the answers must turn one of them round.
// Argument 0 is the entered name and argument 1 the default.
const ResourceString SLangLocalizedNameDiffers{"SLangLocalizedNameDiffers", u"The localized name, \"%0:s\", is not the same as the default localized name, \"%1:s\".\r\nDo you want to use it anyway?"};
// Has no placeholders, unlike its two neighbours, so neither of the native names is shown.
const ResourceString SLangNativeNameDiffers{"SLangNativeNameDiffers", u"The native name is not the same as the default native name.\r\nDo you want to use it anyway?"};
const ResourceString SLangWindowsCodeDiffers{"SLangWindowsCodeDiffers", u"The Windows code, \"%0:s\", is not the same as the default Windows code, \"%1:s\".\r\nDo you want to use it anyway?"};
const ResourceString SLocaleCountry{"SLocaleCountry", u"&Country:"};
const ResourceString SLocaleSub{"SLocaleSub", u"&Sub language id:"};
const ResourceString SLocaleLocalizedCountry{"SLocaleLocalizedCountry", u"&Country:"};
const ResourceString SLocaleNativeCountry{"SLocaleNativeCountry", u"C&ountry:"};
const ResourceString SLocaleLocalizedCountryHint{"SLocaleLocalizedCountryHint", u"The localized name of the country"};
const ResourceString SLocaleNativeCountryHint{"SLocaleNativeCountryHint", u"The name of the country in its own language"};
const ResourceString SLocaleLanguageLabel{"SLocaleLanguageLabel", u"Language: %s"};
const ResourceString SLocaleScriptLabel{"SLocaleScriptLabel", u"Script: %s"};
const ResourceString SLocaleVariantLabel{"SLocaleVariantLabel", u"Variant: %s"};
const ResourceString SLocalePrimaryLabel{"SLocalePrimaryLabel", u"Primary: %d"};
const ResourceString SLocaleCodePageLabel{"SLocaleCodePageLabel", u"Code page: %d"};
// The blanks of a group title stand around the placeholder, so they remain after the name is
// filled in: French gives " French names ".
const ResourceString SLocaleNamesGroup{"SLocaleNamesGroup", u" %s names "};
const ResourceString SLocaleNewCaption{"SLocaleNewCaption", u"New Locale"};
// Uses argument 0 twice, as decimal and as hexadecimal with at least four digits, so the caller
// passes one integer. For 1033 it reads 1033 (0x0409).
const ResourceString SLocaleUnknown{"SLocaleUnknown", u"%0:d (0x%0:.4x) locale is unknown to the system.\r\nCan not set the default values."};
const ResourceString SLocaleSetCountry{"SLocaleSetCountry", u"Set the country code"};
const ResourceString SLocaleCountryLength{"SLocaleCountryLength", u"The country code must be two characters"};
const ResourceString SLocaleSetSub{"SLocaleSetSub", u"Set the sub language id"};
const ResourceString SLocaleSetWindowsCode{"SLocaleSetWindowsCode", u"Set the Windows code"};
// Three characters here against two for a language: Windows abbreviates a locale by the language
// letters and one more, as ENU for EN. The country code in SLocaleCountryLength has two characters
// again, as US.
const ResourceString SLocaleWindowsCodeLength{"SLocaleWindowsCodeLength", u"The Windows code must be three characters"};
const ResourceString SLocaleAlreadyInList{"SLocaleAlreadyInList", u"The language and locale list already contains the %s locale!"};
// The eleven buttons from here to SLangClear use eleven different access keys: E, N, W, O, C, P,
// R, U, I, X and A. Copy keeps C, so Clone takes O and Clear takes A.
const ResourceString SLangEdit{"SLangEdit", u"&Edit..."};
const ResourceString SLangNewLanguage{"SLangNewLanguage", u"&New Language..."};
const ResourceString SLangNewLocale{"SLangNewLocale", u"Ne&w Locale..."};
const ResourceString SLangClone{"SLangClone", u"Cl&one"};
const ResourceString SLangCopy{"SLangCopy", u"&Copy"};
const ResourceString SLangPaste{"SLangPaste", u"&Paste"};
const ResourceString SLangRemove{"SLangRemove", u"&Remove"};
const ResourceString SLangUpdate{"SLangUpdate", u"&Update"};
const ResourceString SLangImport{"SLangImport", u"&Import..."};
const ResourceString SLangExport{"SLangExport", u"E&xport..."};
const ResourceString SLangClear{"SLangClear", u"Cle&ar"};
const ResourceString SLangAlreadyHasLocale{"SLangAlreadyHasLocale", u"The language already contains %s locale"};
const ResourceString SLangClearQuestion{"SLangClearQuestion", u"This will remove all languages from the list.\r\nAre you sure that you want to do that?"};
const ResourceString SLangImportTitle{"SLangImportTitle", u"Import Language List"};
// Holds three pairs, the first two with the same pattern *.gsl under different descriptions. Code
// that goes by the number of the chosen filter must count "All files" as the third here but as the
// second in SLangExportFilter.
const ResourceString SLangImportFilter{"SLangImportFilter", u"Language List files (*.gsl)|*.gsl|Glossant Language and Locale (*.gsl)|*.gsl|All files (*.*)|*.*"};
const ResourceString SLangExportTitle{"SLangExportTitle", u"Export Language List"};
const ResourceString SLangExportFilter{"SLangExportFilter", u"Glossant Language and Locale (*.gsl)|*.gsl|All files (*.*)|*.*"};
const ResourceString SLangCannotRead{"SLangCannotRead", u"The file \"%s\" could not be read"};
// The variant for a failure whose reason is known. Both placeholders are strings, the file name
// first and the reason second.
const ResourceString SLangCannotReadBecause{"SLangCannotReadBecause", u"The file \"%s\" could not be read: %s"};
// The limits follow from the layout of a Windows language id, 16 bits with the primary id in the
// lower 10 and the sub id in the upper 6: 2^10 - 1 is 1023 and 2^6 - 1 is 63. Primary 9 and sub 1
// make 1 * 1024 + 9 = 1033. Zero counts as missing for both.
const ResourceString SLangLocaleWithoutIds{"SLangLocaleWithoutIds", u"The file \"%s\" could not be read: LOCALE element %d has no Windows language ids (\"primary\" from 1 to 1023 and \"sub\" from 1 to 63)"};
// For ids that are present but match no language. It takes the file name, the number of the
// element and then the two ids, three integers in a row that the compiler cannot tell apart.
const ResourceString SLangLocaleUnknownIds{"SLangLocaleUnknownIds", u"The file \"%s\" could not be read: LOCALE element %d has the Windows language ids %d and %d, which belong to no known language"};
// The quoted "id" names the attribute in the file, so it has to stay as it is in a translation,
// like "primary" and "sub" above.
const ResourceString SLangLocaleWithoutCountry{"SLangLocaleWithoutCountry", u"The file \"%s\" could not be read: LOCALE element %d names no country (\"id\")"};

}  // namespace gs

namespace gs {

const ResourceString SOptionsAvailableLanguages{"SOptionsAvailableLanguages", u"&Available languages:"};
const ResourceString SOptionsSelectedLanguages{"SOptionsSelectedLanguages", u"&Selected languages:"};
const ResourceString SOptionsAddLanguageHint{"SOptionsAddLanguageHint", u"Adds selected language to project"};
const ResourceString SOptionsRemoveLanguage{"SOptionsRemoveLanguage", u"&Remove"};
const ResourceString SOptionsRemoveLanguageHint{"SOptionsRemoveLanguageHint", u"Removes selected language from the project"};
const ResourceString SOptionsUpLanguage{"SOptionsUpLanguage", u"&Up"};
const ResourceString SOptionsUpLanguageHint{"SOptionsUpLanguageHint", u"Moves the selected language one step up"};
const ResourceString SOptionsDownLanguage{"SOptionsDownLanguage", u"&Down"};
const ResourceString SOptionsDownLanguageHint{"SOptionsDownLanguageHint", u"Moves the selected language one step down"};
const ResourceString SOptionsRemoveLanguageQuestion{"SOptionsRemoveLanguageQuestion", u"Are you sure that you want to remove the language?"};

}  // namespace gs
