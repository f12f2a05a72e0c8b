// gsbuild: runs the project operations of Glossant from the command line.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "console/builder.h"
#include "console/document_workers.h"
#include "exchange/program_classes.h"
#include "foundation/debug_log.h"
#include "foundation/program_folders.h"
#include "gs_version.h"
#include "project/document/task.h"
#include "project/options/options.h"
#include "project/options/translation_memory.h"
#include "tm/bridge/default_memory.h"

namespace {

std::string ExecutablePath(const char* argv0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.string();
  return std::filesystem::absolute(argv0 ? argv0 : "gsbuild", ec).string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gs;
  const std::string exePath = ExecutablePath(argc > 0 ? argv[0] : nullptr);
  InitProgramFolders(exePath);
  RegisterProgramClasses();

  TDebugLogSettings log;
  log.fileName = DefaultDebugLogFileName(exePath);
  log.version = kProgramVersionText;
  StartDebugLog(log);

  // The editor's options, read and never written.
  std::unique_ptr<TOptions> options = CreateProgramOptions(omConsole, OptionsFileName("glossant", ProgramDir()));
  SetGlobalOptions(options.get());
  // Without configured memories the user's default memory serves.
  TTranslationMemories& memories = options->TranslationMemories.List;
  memories.ShowMessages = false;
  EnsureDefaultTranslationMemory(memories);
  SetGlobalTranslationMemories(&memories);

  TConsoleTaskHost host;
  TTask task(host);
  SetGlobalTask(&task);

  std::vector<std::string> params(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::error_code ec;
  const std::string currentDir = std::filesystem::current_path(ec).string();

  TDocumentWorkers workers;
  const int code = RunGsbuild(params, workers, task, std::cout, std::cerr, currentDir);

  memories.CloseCurrent();
  SetGlobalTranslationMemories(nullptr);
  SetGlobalTask(nullptr);
  SetGlobalOptions(nullptr);
  options.reset();
  StopDebugLog();
  DoneProgramFolders();
  return code;
}
