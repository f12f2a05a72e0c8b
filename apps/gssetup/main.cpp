// gssetup: installs Glossant, or a translator package, from the payload
// appended to this program's own file.
#include <QApplication>

#include <filesystem>
#include <string>

#include "foundation/appended_resources.h"
#include "foundation/byte_reader.h"
#include "foundation/program_folders.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "setup/installer.h"
#include "setup/setup_strings.h"
#include "setup/setup_wizard.h"
#include "uikit/qt_services.h"

int main(int argc, char** argv) {
  using namespace gs;
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  InitProgramFolders(self);
  QApplication app(argc, argv);
  TQtServices services;
  // A damaged or cut payload is refused before anything is shown or written.
  TAppendedResources resources;
  try {
    resources = TAppendedResources::ReadFromFile(self);
  } catch (const EFormatError& e) {
    UserInterface().ShowError(Format(SSetupFailed, {e.Message()}));
    return 1;
  }
  if (resources.Names(kSetupResourceType).empty()) {
    UserInterface().ShowError(Format(SSetupNoPayload, {self}));
    return 1;
  }
  ExtractLanguageLibraries(resources, "gssetup");
  TMainWizard wizard(self);
  if (!wizard.CheckRunningPrograms()) return 1;
  return wizard.ShowModal() == mrOk ? 0 : 1;
}
