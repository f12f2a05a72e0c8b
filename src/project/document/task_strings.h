// User-visible texts of the task log.
#pragma once

#include "platform/resource_string.h"

namespace gs {

// A const object at namespace scope has internal linkage unless an earlier declaration says
// extern, so the defining file has to include this header.
extern const ResourceString STaskDate;
extern const ResourceString STaskOk;
extern const ResourceString STaskFailed;
extern const ResourceString STaskCanceledLine;
extern const ResourceString STaskErrorPrefix;
extern const ResourceString STaskWarningPrefix;
extern const ResourceString STaskHintPrefix;
extern const ResourceString STaskNotePrefix;
extern const ResourceString STaskElapsedMs;
extern const ResourceString STaskElapsedS;
// Takes two numbers, minutes and seconds, where the ms and s texts take one.
extern const ResourceString STaskElapsedMin;
extern const ResourceString STaskSteps;
extern const ResourceString STaskErrors;
extern const ResourceString STaskWarnings;
extern const ResourceString STaskHints;
extern const ResourceString STaskNotes;
extern const ResourceString STaskCancelQuestion;
extern const ResourceString STaskScanning;
extern const ResourceString STaskCreatingVersion;
// Takes the same three arguments in the same order as STaskCreatingVersion.
extern const ResourceString STaskCreatingResourceFile;
extern const ResourceString STaskFileStep;
extern const ResourceString STaskStepArrow;
extern const ResourceString STaskCreatingLanguageVersion;

}  // namespace gs
