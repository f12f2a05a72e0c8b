// Doubles for the document tests: a target kind that scans a list of
// strings and records its builds, a view that keeps a selection and a grid
// position, a scripted languages dialog, and a fixture that installs a task,
// scripted user-interface services and fresh program options.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "project/document/document.h"
#include "project/document/document_dialogs.h"
#include "project/document/document_strings.h"
#include "project/model/links.h"
#include "project/options/options.h"
#include "project/targets/targets.h"
#include "project/document/task.h"
#include "project/document/undo.h"
#include "project/document/validation_settings.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs::testing {

// What the test targets built: "<target> <language index> <output item>".
inline std::vector<std::string>& BuildJournal() {
  static std::vector<std::string> journal;
  return journal;
}

inline int& LiveTestTargets() {
  static int count = 0;
  return count;
}

class TDocTestTarget : public TTarget {
  GS_OBJECT(TDocTestTarget)
 public:
  TDocTestTarget() { ++LiveTestTargets(); }
  ~TDocTestTarget() override { --LiveTestTargets(); }

  std::vector<std::pair<WideString, WideString>> Strings;  // name, native
  bool Fail = false;
  bool Cancel = false;  // Process raises a cancel
  bool PrepareOk = true;
  bool OnePass = false;
  TOutputItems Items{oiLocalizedFile};

  WideString GetKindName() const override { return u"Test file"; }
  std::uint16_t GetFileCategories() const override { return 4; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int) const override {
    static const TFileData data{&SDocumentAll, "tst;tsx"};
    return data;
  }
  WideString GetOriginalName() const override { return GetName() + u".tst"; }
  TOutputItems GetOutputItems() const override { return Items; }
  void SetOutputItems(TOutputItems items) override { Items = items; }
  bool MultilingualInOnePass() const override { return OnePass; }
  bool IsLocalizedFileName(const std::string& path) const override {
    return path.find("_de.") != std::string::npos;
  }
  bool Prepare(bool, int& subSteps) override {
    subSteps = 1;
    return PrepareOk;
  }
  void Process(bool build) override {
    if (Fail) throw Exception(WideString(u"broken target"));
    if (Cancel) throw ECancelException();
    if (!build) {
      for (auto& [name, native] : Strings) AddStringLink(name, native);
      return;
    }
    TDocument* doc = GetDocument();
    BuildJournal().push_back(WideToUtf8(GetName()) + " " + std::to_string(doc->GetCurrentLanguageIndex()) + " " +
                             std::to_string(doc->GetOutputItem()));
  }
};

// A second kind that takes the files with the extension "two".
class TDocOtherTarget : public TDocTestTarget {
  GS_OBJECT(TDocOtherTarget)
 public:
  const TFileData& GetFileType(int) const override {
    static const TFileData data{&SDocumentAll, "two"};
    return data;
  }
};

inline void RegisterDocTestTargets() {
  TTargetFactory* factory = TTargetFactory::Instance();
  if (!factory || !factory->FindClass(TDocTestTarget::StaticClassName())) RegisterTarget<TDocTestTarget>();
  if (!TTargetFactory::Instance()->FindClass(TDocOtherTarget::StaticClassName())) RegisterTarget<TDocOtherTarget>();
  RegisterLinkClasses();
}

inline TDocTestTarget* AddTestTarget(TDocument& doc, const WideString& name,
                                     std::vector<std::pair<WideString, WideString>> strings = {}) {
  auto target = std::make_unique<TDocTestTarget>();
  target->SetName(name);
  target->Strings = std::move(strings);
  TDocTestTarget* raw = target.get();
  raw->SetParent(&doc, std::move(target));
  return raw;
}

// A view with a selection and a grid of a fixed number of rows.
class TFakeView : public IDocumentView {
 public:
  TNode* Selected = nullptr;
  int Columns = 3;
  int CurrentColumn = 0;
  int Rows = 0;
  int CurrentRow = 0;
  std::vector<WideString> Contexts;  // of the rows, when set
  int Reloads = 0;

  TNode* GetSelectedNode() const override { return Selected; }
  void SelectNode(TNode* node) override { Selected = node; }
  void ReloadGrid() override { ++Reloads; }
  int GetVisibleColumnCount() const override { return Columns; }
  int GetCurrentColumn() const override { return CurrentColumn; }
  void SetCurrentColumn(int column) override { CurrentColumn = column; }
  int GetRowCount() const override { return Rows; }
  int GetCurrentRowIndex() const override { return CurrentRow; }
  WideString GetCurrentRowContext() const override {
    return CurrentRow < static_cast<int>(Contexts.size()) ? Contexts[static_cast<std::size_t>(CurrentRow)]
                                                          : WideString();
  }
  void SetCurrentRow(int row) override { CurrentRow = row; }
  int FindRowByContext(const WideString& context) override {
    for (std::size_t i = 0; i < Contexts.size(); ++i)
      if (Contexts[i] == context) return CurrentRow = static_cast<int>(i);
    return -1;
  }
};

// The languages dialog: shows what it was given, then the script edits the
// list (codes in their new order) and answers OK, or Cancel for no script.
class TScriptedLanguagesDialog : public ILanguagesDialog {
 public:
  static inline std::vector<AnsiString> Script;
  static inline bool Ok = true;
  static inline std::vector<AnsiString> Shown;

  void AddLanguage(const TLanguage& language) override {
    Shown.push_back(language.GetFullLocaleCode());
    auto copy = std::make_unique<TLanguage>();
    copy->Assign(language);
    languages_.push_back(std::move(copy));
  }
  bool Execute() override {
    if (!Ok) return false;
    std::vector<std::unique_ptr<TLanguage>> edited;
    for (const AnsiString& code : Script) {
      auto language = std::make_unique<TLanguage>();
      language->SetCode(code);
      edited.push_back(std::move(language));
    }
    languages_ = std::move(edited);
    return true;
  }
  int Count() const override { return static_cast<int>(languages_.size()); }
  const TLanguage& Get(int index) const override { return *languages_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<std::unique_ptr<TLanguage>> languages_;
};

// Installs a task, scripted user-interface services and fresh options for
// one test, and a temporary folder.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterDocTestTargets();
    SetGlobalTask(&task);
    SetUserInterface(&ui);
    options = std::make_unique<TOptions>(omEditor);
    options->Settings.UseBackup = false;
    SetGlobalOptions(options.get());
    BuildJournal().clear();
    folder = testing_tools::TestTempRoot() / FolderName();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    previousFolder = std::filesystem::current_path();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::current_path(previousFolder, ec);
    std::filesystem::remove_all(folder, ec);
    SetGlobalOptions(nullptr);
    SetUserInterface(nullptr);
    SetGlobalTask(nullptr);
  }
  std::string Path(const std::string& name) const { return (folder / name).string(); }
  // One folder level per test: parameterised names ("Case/0") and suite
  // names ("Files/Suite") are flattened, so removing the folder removes all.
  static std::string FolderName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "gs_doc_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
    return name;
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < task.GetLineCount(); ++i) lines.push_back(WideToUtf8(task.GetLine(i)));
    return lines;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  TTask task;
  TScriptedUserInterface ui;
  std::unique_ptr<TOptions> options;
  std::filesystem::path folder;
  std::filesystem::path previousFolder;
};

// A document test over one project ("project.gpr" in the test's folder) with
// one translation language, the current one. A test registers the classes
// it needs, then opens the project with the language code it wants.
class OneLanguageProjectTest : public DocumentTest {
 protected:
  void OpenProject(const std::string& languageCode) {
    doc = std::make_unique<TDocument>();
    doc->SetFileName(Path("project.gpr"));
    doc->AddLanguageCode(languageCode);
    doc->SetCurrentLanguageIndex(0);
  }
  void TearDown() override {
    if (doc) TDocument::Release(std::move(doc));
    DocumentTest::TearDown();
  }
  void Scan() {
    task.ClearLog();
    doc->Scan();
  }
  // Builds the language (all when -1).
  void Build(int language = 0) {
    task.ClearLog();
    doc->BuildTarget(nullptr, language);
  }
  bool LogHas(const std::string& text) const {
    for (const std::string& line : LogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<TDocument> doc;
};

}  // namespace gs::testing
