// The scan and build driver of the document: one run over one target or
// all, in scan or build mode, with its progress count (five steps per
// target, times the languages when all are built), the language and output
// loops, the per-target error policy and the summary of row statuses.
// The operations are TDocument's (Process, ScanTarget, BuildTarget, Scan,
// Build, BuildAll, BuildLanguage, ProcessTarget).
#pragma once

#include "project/document/document.h"

namespace gs {

// The number of main progress steps a run counts.
int ProcessStepCount(int targets, int languages, TProcessMode mode, int languageIndex);

// What the form model reports after every run: the components that no
// mapping knows. The form model installs it; nothing runs without one.
using TUnknownComponentReport = void (*)(TDocument& document);
void SetUnknownComponentReport(TUnknownComponentReport report);

}  // namespace gs
