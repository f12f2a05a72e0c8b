/*
 * Defines the wording of the task log, one ResourceString for each text, pairing a string name
 * with its English wording. Placeholders are filled by the code that formats the text, so the
 * number, type and order of arguments there must agree with the wording here.
 */
#include "project/document/task_strings.h"

namespace gs {

const ResourceString STaskDate{"STaskDate", u"Date"};
const ResourceString STaskOk{"STaskOk", u"OK"};
const ResourceString STaskFailed{"STaskFailed", u"FAILED"};
const ResourceString STaskCanceledLine{"STaskCanceledLine", u"CANCELED"};
const ResourceString STaskErrorPrefix{"STaskErrorPrefix", u"Error: %s"};
const ResourceString STaskWarningPrefix{"STaskWarningPrefix", u"Warning: %s"};
const ResourceString STaskHintPrefix{"STaskHintPrefix", u"Hint: %s"};
const ResourceString STaskNotePrefix{"STaskNotePrefix", u"Note: %s"};
const ResourceString STaskElapsedMs{"STaskElapsedMs", u"Elapsed time: %d ms"};
const ResourceString STaskElapsedS{"STaskElapsedS", u"Elapsed time: %d s"};
// The numbers in the placeholders select arguments by position: minutes first, then seconds, so
// {2, 5} reads "Elapsed time: 2 min 5 s".
const ResourceString STaskElapsedMin{"STaskElapsedMin", u"Elapsed time: %0:d min %1:d s"};
const ResourceString STaskSteps{"STaskSteps", u"Steps: %d"};
const ResourceString STaskErrors{"STaskErrors", u"Errors: %d"};
const ResourceString STaskWarnings{"STaskWarnings", u"Warnings: %d"};
const ResourceString STaskHints{"STaskHints", u"Hints: %d"};
const ResourceString STaskNotes{"STaskNotes", u"Notes: %d"};
const ResourceString STaskCancelQuestion{"STaskCancelQuestion", u"Do you want to cancel the process?"};
const ResourceString STaskScanning{"STaskScanning", u"Scanning \"%s\" ... "};
// Argument 0 is the created file, 1 the language and 2 the source file.
const ResourceString STaskCreatingVersion{"STaskCreatingVersion",
                                          u"Creating \"%0:s\", the %1:s version of \"%2:s\" ... "};
const ResourceString STaskCreatingResourceFile{"STaskCreatingResourceFile",
                                               u"Creating \"%0:s\", the %1:s resource file of \"%2:s\" ... "};
const ResourceString STaskFileStep{"STaskFileStep", u"-> %s ... "};
const ResourceString STaskStepArrow{"STaskStepArrow", u"-> "};
// Here the language is argument 0 and the file argument 1, unlike the creating texts above.
const ResourceString STaskCreatingLanguageVersion{"STaskCreatingLanguageVersion",
                                                  u"Creating the %0:s version of \"%1:s\" ... "};

}  // namespace gs
