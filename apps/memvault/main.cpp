// memvault: the translation-memory manager; its one argument is the
// hand-off file the editor wrote for the memory to open.
#include <QApplication>

#include <filesystem>
#include <string>

#include "foundation/debug_log.h"
#include "foundation/program_folders.h"
#include "memvault/main_form.h"
#include "uikit/qt_services.h"

int main(int argc, char** argv) {
  using namespace gs;
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  InitProgramFolders(self);
  TDebugLogSettings log;
  log.fileName = DefaultDebugLogFileName(self);
  StartDebugLog(log);
  int code = 0;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Memvault"));
    // Typing into a tree searches its nodes while keys follow within 500 ms.
    QApplication::setKeyboardInputInterval(500);
    TQtServices services;
    InitMemvault();
    TTmEditorDialog form(argc > 1 ? argv[1] : std::string());
    form.show();
    code = QApplication::exec();
  }
  StopDebugLog();
  return code;
}
