// User-visible texts of the setup and uninstall programs: the uninstall
// log's messages, the installer's, and the captions of both wizards.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// Undoing the uninstall log.
extern const ResourceString SUninstallDeleteDir;
// The extern keyword makes this a reference to the single definition in setup_strings.cpp. A
// constant declared here but not defined there still compiles, and fails only at link time once
// something uses it.
extern const ResourceString SUninstallFileChanged;
extern const ResourceString SUninstallDeleteFile;
extern const ResourceString SUninstallFileMissing;
extern const ResourceString SUninstallRemoveKey;
// Takes three arguments in a fixed order: registry root, key path, value name. SUninstallRemoveKey
// takes the first two.
extern const ResourceString SUninstallRemoveValue;
extern const ResourceString SUninstallOutside;
extern const ResourceString SUninstallOpenLog;

// The installer.
extern const ResourceString SSetupUnsafeEntry;
// Takes two strings, the part's name and the reason, in the same order as SSetupUnsafeEntry and
// SSetupWriteFile. Both being strings, a swapped pair is not caught by the compiler.
extern const ResourceString SSetupDamagedPayload;
extern const ResourceString SSetupNoPayload;
extern const ResourceString SSetupWriteFile;
extern const ResourceString SSetupHelpLink;
extern const ResourceString SSetupManualLink;
extern const ResourceString SSetupReadMeLink;
extern const ResourceString SSetupUninstallLink;
// A new component kind needs two constants, its caption and the same name ending in Description,
// each declared here and defined in the .cpp.
extern const ResourceString SComponentVcl;
extern const ResourceString SComponentVclDescription;
extern const ResourceString SComponentVclDb;
extern const ResourceString SComponentVclDbDescription;
extern const ResourceString SComponentNet;
extern const ResourceString SComponentNetDescription;
extern const ResourceString SComponentNetDelphi;
extern const ResourceString SComponentNetDelphiDescription;
extern const ResourceString SComponentVcpp;
extern const ResourceString SComponentVcppDescription;
extern const ResourceString SComponentVb;
extern const ResourceString SComponentVbDescription;
extern const ResourceString SComponentEvb;
extern const ResourceString SComponentEvbDescription;
extern const ResourceString SComponentEvc;
extern const ResourceString SComponentEvcDescription;
extern const ResourceString SComponentPalm;
extern const ResourceString SComponentPalmDescription;
extern const ResourceString SComponentSymbian;
extern const ResourceString SComponentSymbianDescription;
extern const ResourceString SComponentMobileVb;
extern const ResourceString SComponentMobileVbDescription;
extern const ResourceString SComponentJava;
extern const ResourceString SComponentJavaDescription;
extern const ResourceString SComponentJ2me;
extern const ResourceString SComponentJ2meDescription;
extern const ResourceString SComponentXml;
extern const ResourceString SComponentXmlDescription;
extern const ResourceString SComponentXliff;
extern const ResourceString SComponentXliffDescription;
extern const ResourceString SComponentData;
extern const ResourceString SComponentDataDescription;
extern const ResourceString SComponentDb;
extern const ResourceString SComponentDbDescription;
extern const ResourceString SPasswordCaption;
extern const ResourceString SPasswordText;
extern const ResourceString SPasswordLabel;

// The setup wizard.
extern const ResourceString SSetupPackageCaption;
// Not ready to show after one formatting call: the product name goes in first, and the result is a
// template that still expects one more string. SSetupPackageCaption works the same way.
extern const ResourceString SSetupCaption;
extern const ResourceString SSetupBackButton;
extern const ResourceString SSetupNextButton;
extern const ResourceString SSetupFinishButton;
extern const ResourceString SSetupCancelButton;
extern const ResourceString SExitCaption;
// The three exit texts are consecutive paragraphs of one message: the consequence, the option of
// returning later, then the buttons to choose from. They only make sense in that order.
extern const ResourceString SExitText1;
extern const ResourceString SExitText2;
extern const ResourceString SExitText3;
extern const ResourceString SExitResume;
extern const ResourceString SExitSetup;
extern const ResourceString SSetupBrowseDirectoryCaption;
extern const ResourceString SWelcomePage;
extern const ResourceString SWelcomeLabel1;
extern const ResourceString SWelcomePackageLabel1;
extern const ResourceString SWelcomeLabel2;
extern const ResourceString SWelcomeLabel3;
// Expects three strings: description, author and creation time. It belongs with
// SWelcomePackageLabel1, which points to it.
extern const ResourceString SWelcomePackageInfo;
extern const ResourceString SWelcomeNotice;
extern const ResourceString SLanguageGroup;
extern const ResourceString SComponentPage;
extern const ResourceString SComponentLabel1;
extern const ResourceString SComponentDescriptionGroup;
extern const ResourceString SSpaceRequired;
extern const ResourceString SSpaceAvailable;
extern const ResourceString SLanguagesPage;
extern const ResourceString SLanguagesLabel;
extern const ResourceString SDefaultLanguageLabel;
// Differs from SDefaultLanguageLabel in having no access key mark.
extern const ResourceString SDefaultLanguageItem;
extern const ResourceString SEnglishAlways;
extern const ResourceString SDestinationPage;
extern const ResourceString SDestinationLabel1;
extern const ResourceString SDestinationLabel2;
extern const ResourceString SDestinationLabel3;
extern const ResourceString SDestinationLabel4;
extern const ResourceString SDestinationGroup;
extern const ResourceString SFolderPage;
extern const ResourceString SFolderLabel;
extern const ResourceString SProgramFolderLabel;
extern const ResourceString SExistingFoldersLabel;
extern const ResourceString SCreateIconCheck;
extern const ResourceString SInstallPage;
extern const ResourceString SInstallLabel1;
extern const ResourceString SCompletePage;
extern const ResourceString SCompleteLabel;
extern const ResourceString SCompleteLabel2;
extern const ResourceString SCompletePackageLabel2;
extern const ResourceString SCompleteLabel3;
extern const ResourceString SReadmeCheck;
extern const ResourceString SApplicationCheck;
extern const ResourceString SInstallingFiles;
extern const ResourceString SNoWriteAccess;
extern const ResourceString SSetupFailed;
// Complete as it stands, with no argument, like SSetupRunning. Both contain a line break, so
// whatever shows them must allow more than one line.
extern const ResourceString SEditorRunning;
extern const ResourceString SSetupRunning;
extern const ResourceString SEnglishName;

// The uninstall wizard.
extern const ResourceString SUninstallCaption;
extern const ResourceString SOptionsPage;
extern const ResourceString SOptionsLabel1;
// Tells the user to press Next to begin, so the removal has to start from that button on the page
// showing this text.
extern const ResourceString SOptionsLabel2;
extern const ResourceString SMethodGroup;
// The alternative to SInstalledRadio: this one covers the whole directory, the other only what the
// installation created. Mixing them up would have the user agree to a wider deletion than
// intended.
extern const ResourceString SAllRadio;
extern const ResourceString SInstalledRadio;
extern const ResourceString SRemoveTmCheck;
extern const ResourceString SUninstallLanguageGroup;
extern const ResourceString SUninstallPage;
extern const ResourceString SUninstallProgress;
// Same English word as SCompletePage, yet a constant of its own, so the two wizards can be
// translated or reworded independently.
extern const ResourceString SUninstallCompletePage;
extern const ResourceString SUninstallComplete1;
extern const ResourceString SUninstallComplete3;
extern const ResourceString SUninstallErrors;
// Use this where removing the whole directory is still on offer, and SNotAnInstallation where the
// folder is refused altogether. The first takes the path of the data file, the second that of the
// folder.
extern const ResourceString SNoUninstallData;
extern const ResourceString SNotAnInstallation;

}  // namespace gs
