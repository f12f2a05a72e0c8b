// User-visible texts of the options dialog and its pages.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SOptionsCaption;
extern const ResourceString SOptionsDefaultButton;
extern const ResourceString SOptionsAddMenu;
extern const ResourceString SOptionsDeleteMenu;
extern const ResourceString SOptionsRenameMenu;
extern const ResourceString SOptionsSetDefaultMenu;
extern const ResourceString SOptionsExportMenu;
extern const ResourceString SOptionsImportMenu;
extern const ResourceString SOptionsDeleteSdkQuestion;
extern const ResourceString SOptionsSdkExists;
extern const ResourceString SOptionsUnknownSdk;

// Groups and pages of the tree.
extern const ResourceString SOptionsGroupEnvironment;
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
extern const ResourceString SOptionsPageNetFonts;
extern const ResourceString SOptionsPageJ2me;
extern const ResourceString SOptionsPageJ2se;
extern const ResourceString SOptionsPageEmulator;
extern const ResourceString SOptionsPageSimulator;

// The Translation page.
extern const ResourceString SOptionsDefaultStatusesGroup;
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
extern const ResourceString SOptionsGlossantItem;

// The SDK page.
extern const ResourceString SOptionsSdkName;

}  // namespace gs

namespace gs {

// File type associations.
extern const ResourceString SAssociationWriteFailed;
extern const ResourceString SAssociationDefaultFailed;
extern const ResourceString SAssociationUnknownKind;

}  // namespace gs

namespace gs {

// The pseudo-translation settings.
extern const ResourceString STestDialogCaption;
extern const ResourceString STestTypeLabel;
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
extern const ResourceString STestMethodPseudo;
extern const ResourceString STestMethodDoubleByte;
extern const ResourceString STestNativeSampleGroup;
extern const ResourceString STestTranslatedSampleGroup;
extern const ResourceString STestSampleText;

}  // namespace gs

namespace gs {

// The languages and locales list.
extern const ResourceString SLanguagesNoneAdded;
extern const ResourceString SLanguagesAddedCount;
extern const ResourceString SLanguagesAddedList;

}  // namespace gs
