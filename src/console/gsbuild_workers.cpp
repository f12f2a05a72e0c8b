/*
 * Gives the steps a default that stops the run: each method here ignores its arguments and throws
 * EStepNotAvailable with the resource name of its step. A derived class overrides what it can do,
 * and a step it leaves alone fails with a message instead of seeming to have run.
 */
#include "console/gsbuild_workers.h"

#include "console/console_strings.h"

namespace gs {

// The step name is loaded here and fills the %s of SStepNotAvailable, so callers pass the resource
// and not its text.
EStepNotAvailable::EStepNotAvailable(const ResourceString& stepName)
    : Exception(SStepNotAvailable, {LoadResString(stepName)}) {}

void TUnavailableWorkers::Load(const TGsbuildSettings&) { throw EStepNotAvailable(SStepOpen); }
int TUnavailableWorkers::FindLanguage(const WideString&) { throw EStepNotAvailable(SStepLanguages); }
void TUnavailableWorkers::Add(const TGsbuildSettings&) { throw EStepNotAvailable(SStepAdd); }
void TUnavailableWorkers::Scan(const TGsbuildSettings&) { throw EStepNotAvailable(SStepScan); }
void TUnavailableWorkers::RemoveUnused(const TGsbuildSettings&) { throw EStepNotAvailable(SStepRemove); }
void TUnavailableWorkers::TranslateDuplicates(const TGsbuildSettings&, const TChosenLanguages&) {
  throw EStepNotAvailable(SStepTranslateDuplicates);
}
int TUnavailableWorkers::TranslationMemoryCount() { throw EStepNotAvailable(SStepTranslateMemory); }
void TUnavailableWorkers::TranslateWithMemory(const TGsbuildSettings&, const TChosenLanguages&) {
  throw EStepNotAvailable(SStepTranslateMemory);
}
// Throws instead of returning 0, since the runner takes 0 to mean that no machine translator is
// defined and would report that.
int TUnavailableWorkers::MachineTranslatorCount() { throw EStepNotAvailable(SStepTranslateMachine); }
void TUnavailableWorkers::TranslateWithMachine(const TGsbuildSettings&, const TChosenLanguages&) {
  throw EStepNotAvailable(SStepTranslateMachine);
}
void TUnavailableWorkers::TranslateWithNative(const TGsbuildSettings&, const TChosenLanguages&) {
  throw EStepNotAvailable(SStepTranslateNative);
}
void TUnavailableWorkers::Import(const TGsbuildSettings&, const TChosenLanguages&) {
  throw EStepNotAvailable(SStepImport);
}
void TUnavailableWorkers::ExportText(const TGsbuildSettings&, const TChosenLanguages&) {
  throw EStepNotAvailable(SStepExport);
}
// Shares SStepExport with the text export, so the message does not tell the two formats apart.
void TUnavailableWorkers::ExportTmx(const TGsbuildSettings&, const TChosenLanguages&) {
  throw EStepNotAvailable(SStepExport);
}
// Names the exchange step because the list is gathered for the package that Exchange writes.
std::vector<std::string> TUnavailableWorkers::StorageTargetFiles() { throw EStepNotAvailable(SStepExchange); }
void TUnavailableWorkers::Exchange(const TGsbuildSettings&, const TChosenLanguages&, const TExchangeFiles&) {
  throw EStepNotAvailable(SStepExchange);
}
void TUnavailableWorkers::BuildAll(const TGsbuildSettings&) { throw EStepNotAvailable(SStepBuild); }
void TUnavailableWorkers::BuildLanguage(const TGsbuildSettings&, int) { throw EStepNotAvailable(SStepBuild); }
void TUnavailableWorkers::Save() { throw EStepNotAvailable(SStepSave); }

}  // namespace gs
