// User-visible texts of the project document: targets and their registry,
// the document commands, scan and build, the project file, validation
// settings and component mappings.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// A const object at namespace scope has internal linkage by default; extern here gives these
// constants one shared definition. The defining file has to include this header, or its
// definitions would stay private to it.
extern const ResourceString STargetAllreadyRegistered;
extern const ResourceString SAbstractTargetOperation;
extern const ResourceString SScanningTarget;
extern const ResourceString SBuildingTarget;
extern const ResourceString SFilesLabel;
extern const ResourceString SScanMenu;
extern const ResourceString SBuildLocalizedItemMenu;
extern const ResourceString STargetOfWrongClass;
extern const ResourceString SDocumentAll;
extern const ResourceString SUntitled;
extern const ResourceString SDuplicateLanguage;
// Takes no arguments, and asks a question, so it belongs in a yes or no prompt.
extern const ResourceString SAskRescan;
extern const ResourceString SAskClearStatuses;
extern const ResourceString SAskRemoveUnused;
extern const ResourceString SAskRemoveTarget;
extern const ResourceString SSaveBeforeRun;
extern const ResourceString SNewTargetMenu;
extern const ResourceString SAddTargetMenu;
extern const ResourceString SRemoveTargetMenu;
extern const ResourceString SValidateTask;
// Task titles such as this one are passed to RunTask as the constant itself, which loads the text.
extern const ResourceString SUpdatePseudoTask;
extern const ResourceString SScanTask;
extern const ResourceString SBuildTask;
extern const ResourceString SNotInScanMode;
extern const ResourceString SScanningCancelled;
extern const ResourceString SNewItems;
extern const ResourceString SUnusedItems;
extern const ResourceString SChangedItems;
extern const ResourceString SSaveTask;
extern const ResourceString SLoadTask;
extern const ResourceString SAskSaveToMemory;
extern const ResourceString SSavingFailed;
extern const ResourceString SProjectIsReadOnly;
// Takes the project path as its one argument.
extern const ResourceString SNotValidProject;
extern const ResourceString SUpgradeCaption;
// Takes the old project's version, not its path; SUpgradeLog expects the same, whereas
// SUpgradeNotAvailable expects the path.
extern const ResourceString SUpgradeQuestion;
extern const ResourceString SUpgradeContinue;
extern const ResourceString SUpgradeLog;
extern const ResourceString SUpgradeNotAvailable;
extern const ResourceString STargetNameMustBeGiven;
// Takes the version text read from the project file.
extern const ResourceString SNewerVersion;
// Takes the old status name first and the new one second.
extern const ResourceString SAskReplaceStatus;
extern const ResourceString SValidationAllreadyRegistered;
extern const ResourceString SAskFixAll;
extern const ResourceString SValidationReportMissing;
extern const ResourceString SFixMenu;
extern const ResourceString SFixAllMenu;
extern const ResourceString SExcludeMenu;
// This text and the next two each take the name of the entry that already exists.
extern const ResourceString SMapComponentExists;
extern const ResourceString SMapKeywordExists;
extern const ResourceString SMapPropertyExists;
// The three texts for files without entries take no arguments, so the file name cannot be passed
// in.
extern const ResourceString SNoPropertiesInFile;
extern const ResourceString SNoKeywordsInFile;
extern const ResourceString SNoComponentsInFile;
extern const ResourceString SComponentsMenu;

}  // namespace gs
