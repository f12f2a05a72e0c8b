// User-visible texts of the options dialog and its pages.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Declares the user-visible texts of the options dialog, its pages, the pseudo-translation
// settings and the language and locale dialogs as shared constants. It holds no wording: each name
// is a ResourceString object that needs exactly one definition elsewhere in the program, and code
// that includes this header refers to that single object. The keyword extern matters because a
// const object at namespace scope otherwise has internal linkage. The namespace blocks all reopen
// the same gs namespace, so they group the names for the reader but do not separate them.
extern const ResourceString SOptionsCaption;
// A name declared here but never defined still compiles and fails only at link time, and only once
// some code uses it. When adding or renaming a text, change the declaration, its definition and
// its users together.
extern const ResourceString SOptionsDefaultButton;
extern const ResourceString SOptionsAddMenu;
extern const ResourceString SOptionsDeleteMenu;
extern const ResourceString SOptionsRenameMenu;
extern const ResourceString SOptionsSetDefaultMenu;
extern const ResourceString SOptionsExportMenu;
extern const ResourceString SOptionsImportMenu;
// Since all names here share one type, the compiler cannot notice when a question is passed where
// a menu text was meant. Check such mix-ups by reading the call.
extern const ResourceString SOptionsDeleteSdkQuestion;
extern const ResourceString SOptionsSdkExists;
extern const ResourceString SOptionsUnknownSdk;

// Groups and pages of the tree.
extern const ResourceString SOptionsGroupEnvironment;
// In this block the word Group or Page directly after SOptions tells a tree group from a tree
// page. Further down, names that end in Group, such as SOptionsOptionsGroup, are listed under a
// page instead, so SOptionsGroupX and SOptionsXGroup are not interchangeable.
extern const ResourceString SOptionsGroupNet;
extern const ResourceString SOptionsGroupDatabase;
extern const ResourceString SOptionsGroupVcl;
extern const ResourceString SOptionsGroupJava;
extern const ResourceString SOptionsGroupPalm;
extern const ResourceString SOptionsGroupSymbian;
extern const ResourceString SOptionsGroupSdks;
extern const ResourceString SOptionsGroupVb;
extern const ResourceString SOptionsGroupWindows;
extern const ResourceString SOptionsGroupXliff;
// The page names do not say which group they belong to, and nothing in the declarations ties them
// to one. A changed page text therefore changes wherever that object is used, so look up its users
// before making the wording specific to one platform.
extern const ResourceString SOptionsPageSettings;
extern const ResourceString SOptionsPageStyleSheets;
extern const ResourceString SOptionsPageDefaultLanguages;
extern const ResourceString SOptionsPageTranslation;
extern const ResourceString SOptionsPageGraph;
extern const ResourceString SOptionsPageTree;
extern const ResourceString SOptionsPageGrid;
extern const ResourceString SOptionsPageLog;
extern const ResourceString SOptionsPageValidate;
extern const ResourceString SOptionsPageStatistics;
extern const ResourceString SOptionsPageNodeInfo;
extern const ResourceString SOptionsPageOptions;
extern const ResourceString SOptionsPageComponents;
extern const ResourceString SOptionsPageKeywords;
extern const ResourceString SOptionsPageFonts;
extern const ResourceString SOptionsPageTools;
// A separate object from SOptionsPageFonts, so a new wording for one leaves the other as it was.
extern const ResourceString SOptionsPageNetFonts;
extern const ResourceString SOptionsPageJ2me;
extern const ResourceString SOptionsPageJ2se;
extern const ResourceString SOptionsPageEmulator;
extern const ResourceString SOptionsPageSimulator;

// The Translation page.
extern const ResourceString SOptionsDefaultStatusesGroup;
// Easily confused with SOptionsPageOptions, which is in the tree block, and STestOptionsGroup,
// which is in the pseudo-translation block. All three have the same type, so using the wrong one
// compiles.
extern const ResourceString SOptionsOptionsGroup;
extern const ResourceString SOptionsOnModify;
extern const ResourceString SOptionsOnSelect;
extern const ResourceString SOptionsOnLoad;
extern const ResourceString SOptionsOnImport;
extern const ResourceString SOptionsNoChange;
extern const ResourceString SOptionsAutoClearComment;
extern const ResourceString SOptionsAutoClearNewStatus;
extern const ResourceString SOptionsAutoClearChangedStatus;
extern const ResourceString SOptionsAutoTranslateDuplicates;

// The fonts pages.
extern const ResourceString SOptionsFontsScriptColumn;
extern const ResourceString SOptionsFontsNameColumn;
extern const ResourceString SOptionsFontsSizeColumn;
extern const ResourceString SOptionsFontsFactorColumn;
extern const ResourceString SOptionsFontsEdit;
extern const ResourceString SOptionsFontsExport;
extern const ResourceString SOptionsFontsImport;
extern const ResourceString SOptionsFontsDefaultQuestion;
// Unlike the other names in this block it has no Fonts after SOptions, so a search for
// SOptionsFonts does not find it.
extern const ResourceString SOptionsGlossantItem;

// The SDK page.
extern const ResourceString SOptionsSdkName;
extern const ResourceString SOptionsSdkVersion;
// Each version has its own object. The digits are only part of the identifier, so supporting
// another version takes a new declaration and definition as well as a change in the code that
// picks between them.
extern const ResourceString SOptionsSdkVersion60;
extern const ResourceString SOptionsSdkVersion61;
extern const ResourceString SOptionsSdkVersion70;
extern const ResourceString SOptionsSdkDetect;
extern const ResourceString SOptionsSdkClear;
extern const ResourceString SOptionsSdkPreprocessor;
extern const ResourceString SOptionsSdkIncludeDir;
extern const ResourceString SOptionsSdkResourceCompiler;
extern const ResourceString SOptionsSdkDevice;
extern const ResourceString SOptionsSdkEmulator;
extern const ResourceString SOptionsSdkApplicationDir;
// One filter text is declared for executables, while the preprocessor, resource compiler and
// emulator each have their own title below. Wording that fits only one of these tools does not
// belong in the shared filter.
extern const ResourceString SOptionsSdkExecutableFilter;
extern const ResourceString SOptionsSdkPreprocessorTitle;
extern const ResourceString SOptionsSdkResourceCompilerTitle;
extern const ResourceString SOptionsSdkEmulatorTitle;
extern const ResourceString SOptionsSdkIncludeDirTitle;
extern const ResourceString SOptionsSdkApplicationDirTitle;
extern const ResourceString SOptionsSdkNeedsPreprocessor;
extern const ResourceString SOptionsSdkNeedsIncludeDir;

}  // namespace gs

namespace gs {

// File type associations.
extern const ResourceString SAssociationWriteFailed;
// Kept apart from SAssociationWriteFailed, so calling code can report the two failures with
// different messages.
extern const ResourceString SAssociationDefaultFailed;
extern const ResourceString SAssociationUnknownKind;

}  // namespace gs

namespace gs {

// The pseudo-translation settings.
extern const ResourceString STestDialogCaption;
extern const ResourceString STestTypeLabel;
// The four STestType texts are independent objects with no numeric value attached. Code that
// matches them to a setting has to make that link itself, and the order of the lines here has no
// effect on it.
extern const ResourceString STestTypeNone;
extern const ResourceString STestTypeCover;
extern const ResourceString STestTypeMinimum;
extern const ResourceString STestTypePseudo;
extern const ResourceString STestCoverLabel;
extern const ResourceString STestReductionGroup;
extern const ResourceString STestReduceToFirst;
extern const ResourceString STestReduceToCustom;
extern const ResourceString STestOptionsGroup;
extern const ResourceString STestExpand;
extern const ResourceString STestEnclose;
extern const ResourceString STestAlternateCase;
extern const ResourceString STestUpperCase;
extern const ResourceString STestDiacritics;
extern const ResourceString STestExpandCharsGroup;
extern const ResourceString STestExpandChar;
extern const ResourceString STestLastChar;
extern const ResourceString STestExpandPercentGroup;
extern const ResourceString STestMethodGroup;
// Differs from STestTypePseudo above, which is one of the type texts, while this one is one of the
// two method texts.
extern const ResourceString STestMethodPseudo;
extern const ResourceString STestMethodDoubleByte;
extern const ResourceString STestNativeSampleGroup;
extern const ResourceString STestTranslatedSampleGroup;
extern const ResourceString STestSampleText;

}  // namespace gs

namespace gs {

// The languages and locales list.
extern const ResourceString SLanguagesNoneAdded;
// The type does not show whether a text contains placeholders for arguments such as a count. Look
// at the definition before changing how the text is formatted, because the compiler sees only a
// ResourceString.
extern const ResourceString SLanguagesAddedCount;
extern const ResourceString SLanguagesAddedList;

}  // namespace gs

namespace gs {

// The Environment and Database pages.
extern const ResourceString SOptionsSettingsGroup;
extern const ResourceString SOptionsRestoreGroup;
extern const ResourceString SOptionsOtherGroup;
extern const ResourceString SOptionsAssociationsGroup;
extern const ResourceString SOptionsDefaultDirectory;
extern const ResourceString SOptionsDefaultNativeLanguage;
extern const ResourceString SOptionsDetectNativeLanguage;
extern const ResourceString SOptionsUserInterfaceLanguage;
extern const ResourceString SOptionsRestoreDesktop;
extern const ResourceString SOptionsRestoreProject;
extern const ResourceString SOptionsEnableHint;
// The doubled Hint is intended as part of the name: SOptionsEnableHint and SOptionsEnableHintHint
// are two objects, and swapping them compiles without complaint.
extern const ResourceString SOptionsEnableHintHint;
extern const ResourceString SOptionsShowLog;
extern const ResourceString SOptionsUseBackup;
extern const ResourceString SOptionsShowTips;
extern const ResourceString SOptionsLiveLog;
extern const ResourceString SOptionsPopupLogMessages;
extern const ResourceString SOptionsAutoBuild;
extern const ResourceString SOptionsAutoSave;
// The association texts come one per file type, four in all, and are separate from the
// SAssociation messages above. A further file type needs its own text next to these.
extern const ResourceString SOptionsAssociateGpr;
extern const ResourceString SOptionsAssociateGpk;
extern const ResourceString SOptionsAssociateTmx;
extern const ResourceString SOptionsAssociateXliff;
extern const ResourceString SOptionsCurrentlyAssociated;
extern const ResourceString SOptionsSelectEachTime;
extern const ResourceString SOptionsUiDefault;
extern const ResourceString SOptionsUiEnglish;
extern const ResourceString SOptionsUiLanguageNextStart;
extern const ResourceString SOptionsDirectoryMissing;
extern const ResourceString SOptionsStyleSheetsGroup;
extern const ResourceString SOptionsDocumentStyleSheet;
extern const ResourceString SOptionsReportStyleSheet;
extern const ResourceString SOptionsStyleSheetFilter;
extern const ResourceString SOptionsGraphGridGroup;
extern const ResourceString SOptionsGraphDisplayGrid;
extern const ResourceString SOptionsGraphSnap;
extern const ResourceString SOptionsGraphXSize;
extern const ResourceString SOptionsGraphYSize;
extern const ResourceString SOptionsGraphDialogCaption;
extern const ResourceString SOptionsNotAnInteger;
extern const ResourceString SOptionsDefaultDatabaseType;
// These nine database texts are separate objects, not an array. Their adjacent lines promise
// nothing about memory layout, so code that needs a list must name each one, and a new entry has
// to be added to that list too.
extern const ResourceString SOptionsDbDbisam;
extern const ResourceString SOptionsDbDb2;
extern const ResourceString SOptionsDbInterbase;
extern const ResourceString SOptionsDbOracle;
extern const ResourceString SOptionsDbMySql;
extern const ResourceString SOptionsDbParadox;
extern const ResourceString SOptionsDbDbase;
extern const ResourceString SOptionsDbBde;
extern const ResourceString SOptionsDbAdo;

}  // namespace gs

namespace gs {

// The pages of the form platforms.
extern const ResourceString SOptionsSectionMissing;
extern const ResourceString SOptionsComponentMappingsGroup;
extern const ResourceString SOptionsAutoMap;
extern const ResourceString SOptionsUseAutomaticMappings;
extern const ResourceString SOptionsFixedCharsetFontsGroup;
extern const ResourceString SOptionsFixedFontAdd;
extern const ResourceString SOptionsFixedFontEdit;
extern const ResourceString SOptionsFixedFontRemove;
extern const ResourceString SOptionsAddFontCaption;
extern const ResourceString SOptionsEditFontCaption;
extern const ResourceString SOptionsKeywordTailColumn;
extern const ResourceString SOptionsKeywordExists;
extern const ResourceString SOptionsKeywordsFilter;
// Five tools have a label and a title each. The first three labels are followed by their three
// titles in the same order, then the last two pairs follow the same pattern; a sixth tool needs
// both names.
extern const ResourceString SOptionsAlLabel;
extern const ResourceString SOptionsResgenLabel;
extern const ResourceString SOptionsCfResgenLabel;
extern const ResourceString SOptionsAlTitle;
extern const ResourceString SOptionsResgenTitle;
extern const ResourceString SOptionsCfResgenTitle;
extern const ResourceString SOptionsVbLabel;
extern const ResourceString SOptionsEvbLabel;
extern const ResourceString SOptionsVbTitle;
extern const ResourceString SOptionsEvbTitle;

}  // namespace gs

namespace gs {

// The languages and locales dialogs.
extern const ResourceString SLangDialogCaption;
extern const ResourceString SLangLanguageCaption;
extern const ResourceString SLangCodesPage;
extern const ResourceString SLangOtherPage;
extern const ResourceString SLangIsoGroup;
extern const ResourceString SLangWindowsGroup;
extern const ResourceString SLangLocalizedNamesGroup;
extern const ResourceString SLangNativeNamesGroup;
extern const ResourceString SLangPalmGroup;
extern const ResourceString SLangSymbianGroup;
extern const ResourceString SLangOracleGroup;
extern const ResourceString SLangLanguage;
extern const ResourceString SLangVariant;
extern const ResourceString SLangScript;
extern const ResourceString SLangPrimary;
extern const ResourceString SLangCodePage;
extern const ResourceString SLangWindowsCode;
extern const ResourceString SLangLocalizedLanguage;
extern const ResourceString SLangLocalizedVariant;
extern const ResourceString SLangNativeLanguage;
extern const ResourceString SLangNativeVariant;
extern const ResourceString SLangSymbianId;
extern const ResourceString SLangSymbianInstall;
extern const ResourceString SLangEnabled;
extern const ResourceString SLangScriptOther;
extern const ResourceString SLangNoCodePage;
// The SLangDefault names run in parallel for several settings, so a new setting with a default
// needs its own text here rather than reusing a neighbour's.
extern const ResourceString SLangDefaultScript;
extern const ResourceString SLangDefaultPrimary;
extern const ResourceString SLangDefaultCodePage;
extern const ResourceString SLangDefaultSymbian;
extern const ResourceString SLangDefaultSymbianInstall;
extern const ResourceString SLangDefaultPalm;
extern const ResourceString SLangDefaultOracle;
extern const ResourceString SLangSelectLanguage;
extern const ResourceString SLangEnterWindowsCode;
extern const ResourceString SLangWindowsCodeLength;
extern const ResourceString SLangEnterLocalizedName;
extern const ResourceString SLangEnterNativeName;
extern const ResourceString SLangAlreadyInList;
extern const ResourceString SLangLocalizedNameDiffers;
extern const ResourceString SLangNativeNameDiffers;
extern const ResourceString SLangWindowsCodeDiffers;
// The prefix changes to SLocale here and returns to SLang at SLangEdit, all within one block.
// Several endings occur under both prefixes, for example SLangAlreadyInList and
// SLocaleAlreadyInList, so an edit to one message must be repeated in the other if they are to
// stay alike.
extern const ResourceString SLocaleCountry;
extern const ResourceString SLocaleSub;
extern const ResourceString SLocaleLocalizedCountry;
extern const ResourceString SLocaleNativeCountry;
extern const ResourceString SLocaleLocalizedCountryHint;
extern const ResourceString SLocaleNativeCountryHint;
extern const ResourceString SLocaleLanguageLabel;
extern const ResourceString SLocaleScriptLabel;
extern const ResourceString SLocaleVariantLabel;
extern const ResourceString SLocalePrimaryLabel;
extern const ResourceString SLocaleCodePageLabel;
extern const ResourceString SLocaleNamesGroup;
extern const ResourceString SLocaleNewCaption;
extern const ResourceString SLocaleUnknown;
extern const ResourceString SLocaleSetCountry;
extern const ResourceString SLocaleCountryLength;
extern const ResourceString SLocaleSetSub;
extern const ResourceString SLocaleSetWindowsCode;
extern const ResourceString SLocaleWindowsCodeLength;
extern const ResourceString SLocaleAlreadyInList;
extern const ResourceString SLangEdit;
extern const ResourceString SLangNewLanguage;
extern const ResourceString SLangNewLocale;
extern const ResourceString SLangClone;
extern const ResourceString SLangCopy;
extern const ResourceString SLangPaste;
extern const ResourceString SLangRemove;
extern const ResourceString SLangUpdate;
extern const ResourceString SLangImport;
extern const ResourceString SLangExport;
extern const ResourceString SLangClear;
extern const ResourceString SLangAlreadyHasLocale;
extern const ResourceString SLangClearQuestion;
extern const ResourceString SLangImportTitle;
// Import and export have separate filter texts. A file type added to one is not offered by the
// other until both are changed.
extern const ResourceString SLangImportFilter;
extern const ResourceString SLangExportTitle;
extern const ResourceString SLangExportFilter;
extern const ResourceString SLangCannotRead;
extern const ResourceString SLangCannotReadBecause;
// A top-level LOCALE element of an imported list that cannot be filed.
extern const ResourceString SLangLocaleWithoutIds;
// Identifiers that are present but unknown have a different message from identifiers that are
// absent, which use SLangLocaleWithoutIds. Keeping the cases apart lets the user see what to
// correct in the imported list.
extern const ResourceString SLangLocaleUnknownIds;
extern const ResourceString SLangLocaleWithoutCountry;

}  // namespace gs

namespace gs {

// The default languages page.
extern const ResourceString SOptionsAvailableLanguages;
extern const ResourceString SOptionsSelectedLanguages;
// Adding has only a hint among these names, whereas remove, up and down each have a text and a
// hint. Code that handles the four actions alike cannot expect an SOptionsAddLanguage here.
extern const ResourceString SOptionsAddLanguageHint;
extern const ResourceString SOptionsRemoveLanguage;
extern const ResourceString SOptionsRemoveLanguageHint;
extern const ResourceString SOptionsUpLanguage;
extern const ResourceString SOptionsUpLanguageHint;
extern const ResourceString SOptionsDownLanguage;
extern const ResourceString SOptionsDownLanguageHint;
extern const ResourceString SOptionsRemoveLanguageQuestion;

}  // namespace gs
