// User-visible texts of the new-project wizard and its option frames.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// The extern keyword makes these declarations without definitions. A const object at namespace
// scope is otherwise private to the source file that includes it and would need a value here, so
// dropping extern breaks the sharing. A new text needs its declaration here and one definition in
// a single source file; a used name without a definition fails at link time.
extern const ResourceString SWizardProjectCaption;
extern const ResourceString SWizardTargetCaption;
// The names up to SWizardFinishTarget come in Project and Target forms, so a change to one may
// have to be made in its counterpart too.
extern const ResourceString SWizardWelcomeProject1;
extern const ResourceString SWizardWelcomeTarget1;
extern const ResourceString SWizardWelcomeProject2;
extern const ResourceString SWizardWelcomeTarget2;
extern const ResourceString SWizardFinishProject;
extern const ResourceString SWizardFinishTarget;
extern const ResourceString SWizardFileButton;
extern const ResourceString SWizardDatabaseButton;
extern const ResourceString SWizardFileTargetText;
extern const ResourceString SWizardFileTypeLabel;
extern const ResourceString SWizardFileTypeOfLabel;
extern const ResourceString SWizardDatabaseText;
extern const ResourceString SWizardIniText;
extern const ResourceString SWizardInformationText;
extern const ResourceString SWizardAuthorLabel;
extern const ResourceString SWizardOrganizationLabel;
extern const ResourceString SWizardDescriptionLabel;
extern const ResourceString SWizardServiceLabel;
extern const ResourceString SWizardLanguagesText;
extern const ResourceString SWizardNativeLanguageLabel;
extern const ResourceString SWizardImportEmpty;
extern const ResourceString SWizardImportFilled;
extern const ResourceString SWizardTargetExists;
extern const ResourceString SWizardNoIniKeys;
extern const ResourceString SWizardXmlText;
extern const ResourceString SWizardNoXmlTags;
extern const ResourceString SWizardNoNativeLanguage;
// This name lacks the SWizard prefix that the other names here carry, so a search by prefix misses
// it.
extern const ResourceString SIniFrameLabel;
extern const ResourceString SWizardDatabaseGroup;
extern const ResourceString SWizardTablesText;
extern const ResourceString SWizardTablesGroup;
extern const ResourceString SWizardArchitectureGroup;
extern const ResourceString SWizardArchitectureField;
extern const ResourceString SWizardArchitectureCloning;
extern const ResourceString SWizardVclText;
extern const ResourceString SWizardWindowsResourcesText;
extern const ResourceString SWizardNetText;
extern const ResourceString SWizardSourceText;
extern const ResourceString SWizardSymbianText;
extern const ResourceString SWizardSymbianSdkLabel;
extern const ResourceString SWizardSymbianDefineLabel;
extern const ResourceString SWizardSymbianNoDefine;
extern const ResourceString SWizardNoSymbianSdk;
extern const ResourceString SWizardXmlTagsGroup;
extern const ResourceString SWizardSegmentationGroup;
extern const ResourceString SWizardSegmentationCheck;
extern const ResourceString SWizardKeyText;
extern const ResourceString SWizardStreamServeText;
// The order of these lines has no effect on when the objects are initialized; within one source
// file that follows the order of the definitions.
extern const ResourceString SWizardImportAdd;
extern const ResourceString SWizardImportRemove;
extern const ResourceString SWizardImportRemoveAll;
extern const ResourceString SWizardImportBrowseTitle;
extern const ResourceString SWizardImportDuplicate;
extern const ResourceString SWizardNoDrcFile;
extern const ResourceString SWizardNoNetProject;
extern const ResourceString SWizardPreviousTranslations;

}  // namespace gs
