/*
 * Runs the program from process start to exit code. RunGlossant sets up the folders and class
 * families first, then makes the application object and the Qt services, registers the dialogs,
 * loads the options, picks the language, opens the translation memories and at last shows the main
 * window and enters the event loop. Tables that keep translated texts go stale when the language
 * changes, so each path through the two language functions ends in rebuilding them. The options
 * object owns the memories, and the globals merely point at both while it lives.
 */
#include "editor/main/startup.h"

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/dialogs/editor_dialogs.h"
#include "editor/exchange/exchange_windows.h"
#include "editor/forms/form_dialogs.h"
#include "editor/forms/mapping_frames.h"
#include "editor/forms/vcl_tree_dialogs.h"
#include "editor/main/main_form.h"
#include "editor/main/preview_form.h"
#include "editor/main/splash_form.h"
#include "editor/options/languages_dialogs.h"
#include "editor/options/options_dialog.h"
#include "editor/options/other_pages.h"
#include "editor/properties/property_dialogs.h"
#include "editor/target_dialogs/net_language_dialog.h"
#include "editor/target_dialogs/target_dialogs_registration.h"
#include "editor/views/environment.h"
#include "editor/wizard/project_wizard.h"
#include "exchange/program_classes.h"
#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "foundation/locales.h"
#include "foundation/program_folders.h"
#include "foundation/statuses.h"
#include "foundation/xml_document.h"
#include "gs_version.h"
#include "platform/exception.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/options/options.h"
#include "project/options/translation_memory.h"
#include "tm/bridge/default_memory.h"
#include "uikit/qt_services.h"
#include "uikit/ui_language.h"

namespace gs {

namespace {

constexpr std::uint32_t kEnglishLocale = 9;

std::string ExecutablePath(const char* argv0) {
  std::error_code ec;
  // The link names the running binary even when argv[0] is a bare name found through PATH. If it
  // cannot be read, argv[0] is made absolute against the current directory instead.
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.string();
  return std::filesystem::absolute(argv0 ? argv0 : "glossant", ec).string();
}

// Any error that reaches the event loop is shown in an error box; a cancel
// is never shown.
class TGlossantApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const ECancelException&) {
    } catch (const Exception& e) {
      UserInterface().ShowError(e.Message());
    } catch (const std::exception& e) {
      UserInterface().ShowError(Utf8ToWide(e.what()));
    }
    // After an exception the event counts as not handled, and the loop goes on.
    return false;
  }
};

void RebuildResourceTables() {
  InitLocaleNames();
  InitCodePageDescriptions();
  ReloadViewOptionLabels();
  LoadDataTypeNames();
}

}  // namespace

void ReloadResourceTables(std::uint32_t locale) {
  SetUiLanguage(locale, true);
  RebuildResourceTables();
}

void SelectUiLanguage(const TOptions& options) {
  const std::uint32_t lcid = LocaleCodeToLcid(WideToUtf8(options.Languages.Ui));
  if (lcid == 0) {
    // The language the start-up picked stays, when its file is of this version.
    if (!LoadedResourceVersionMatches()) SetUiLanguageChecked(UiLocale());
    RebuildResourceTables();
  } else if (lcid == kEnglishLocale) {
    // English is built in, so locale 9 is turned into 0, which stands for the built-in texts.
    ReloadResourceTables(0);
  } else {
    // Refused files leave the built-in texts and say so in English.
    SetUiLanguageChecked(lcid);
    RebuildResourceTables();
  }
}

int RunGlossant(int argc, char** argv) {
  const std::string exePath = ExecutablePath(argc > 0 ? argv[0] : nullptr);
  InitProgramFolders(exePath);
  SetProgramResourceVersion(TModuleVersion{kProgramVersionMajor, kProgramVersionMinor, kProgramVersionBuild, 0});
  OmitDefaultAttributes = true;
  RegisterProgramClasses();

  TGlossantApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("glossant"));
  TQtServices services;
  InitUiLanguage();
  RegisterEditorDialogs();
  RegisterPagePrinter();
  RegisterOptionsDialogs(Dialogs());
  RegisterFormEditorDialogs();
  RegisterMappingDialogs();
  RegisterVclTreeDialogs();
  RegisterLanguagesDialogs(Dialogs());
  RegisterPropertyDialogs();
  RegisterProjectWizard();
  RegisterTargetDialogs();
  RegisterExchangeWindows();
  RegisterNetLanguageParameterDialog();
  RegisterOtherOptionsPages();

  std::unique_ptr<TOptions> options = CreateProgramOptions(omEditor, OptionsFileName("glossant", ProgramDir()));
  options->OnError = [](const WideString& message) { UserInterface().ShowError(message); };
  // A plain pointer is handed over; options keeps the ownership until this function returns.
  SetGlobalOptions(options.get());
  SelectUiLanguage(*options);
  ShowSplashForm();

  TTranslationMemories& memories = options->TranslationMemories.List;
  EnsureDefaultTranslationMemory(memories);
  SetGlobalTranslationMemories(&memories);
  memories.OpenCurrent(true, true);
  SystemLanguages().Load();

  int code = 0;
  {
    // The inner block destroys the window while the global options and memories are still set,
    // because the window saves its state into the options on the way out.
    TMainForm form(*options);
    form.show();
    // argv[0] is skipped: "glossant a.gpr" gives a list with a.gpr alone, and an argc of 0 gives
    // an empty one.
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    form.OpenStartupProject(arguments);
    code = QApplication::exec();
  }
  // Both globals are cleared before options is destroyed, so neither is left pointing at freed
  // memory.
  SetGlobalTranslationMemories(nullptr);
  SetGlobalOptions(nullptr);
  return code;
}

}  // namespace gs
