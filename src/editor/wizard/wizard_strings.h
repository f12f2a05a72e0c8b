// User-visible texts of the new-project wizard and its option frames.
#pragma once

#include "platform/resource_string.h"

namespace gs {

extern const ResourceString SWizardProjectCaption;
extern const ResourceString SWizardTargetCaption;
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
extern const ResourceString SWizardLanguagesText;
extern const ResourceString SWizardNativeLanguageLabel;
extern const ResourceString SWizardImportEmpty;
extern const ResourceString SWizardImportFilled;
extern const ResourceString SWizardTargetExists;
extern const ResourceString SWizardNoIniKeys;
extern const ResourceString SWizardXmlText;
extern const ResourceString SWizardNoXmlTags;
extern const ResourceString SWizardNoNativeLanguage;
extern const ResourceString SIniFrameLabel;

}  // namespace gs
