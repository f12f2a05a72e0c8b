// gsuninstall: removes an installation made by gssetup, from the folder
// this program lies in.
#include <QApplication>

#include <filesystem>
#include <string>

#include "foundation/debug_log.h"
#include "foundation/program_folders.h"
#include "setup/uninstall_wizard.h"
#include "uikit/qt_services.h"

int main(int argc, char** argv) {
  using namespace gs;
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  InitProgramFolders(self);
  TDebugLogSettings log;
  log.fileName = DefaultDebugLogFileName(self);
  StartDebugLog(log);
  LogDebug("Uninstalling " + std::filesystem::path(self).parent_path().string(), 1);
  int code = 1;
  {
    QApplication app(argc, argv);
    TQtServices services;
    TMainForm form(self);
    code = form.ShowModal() == mrOk ? 0 : 1;
  }
  StopDebugLog();
  return code;
}
