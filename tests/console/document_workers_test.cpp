#include "console/document_workers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/builder.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/document_strings.h"
#include "project/document/task.h"
#include "project/model/items.h"
#include "project/model/links.h"
#include "project/options/options.h"
#include "project/targets/targets.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// What the test targets built: "<language code> <name>=<translation>".
std::vector<std::string>& BuildJournal() {
  static std::vector<std::string> journal;
  return journal;
}

std::string TranslationText(const TRow& row, int language) {
  TTranslation* translation = row.GetTranslation(language);
  TField* value = translation ? translation->GetValue() : nullptr;
  return value ? WideToUtf8(value->GetAsText()) : std::string("<none>");
}

// A target of ".tst" files: every line "name=native" of the file a.tst in
// the project folder becomes a string row (the target keeps no file name);
// a build records the rows' translations in the language being built.
class TLinesTarget : public TTarget {
  GS_OBJECT(TLinesTarget)
 public:
  void FileNameChanged() override {
    if (GetName().empty()) SetName(u"a.tst");
  }
  WideString GetKindName() const override { return u"Lines file"; }
  std::uint16_t GetFileCategories() const override { return 4; }
  int GetFileTypeCount() const override { return 1; }
  const TFileData& GetFileType(int) const override {
    static const TFileData data{&SDocumentAll, "tst"};
    return data;
  }
  WideString GetOriginalName() const override { return GetName(); }
  TOutputItems GetOutputItems() const override { return TOutputItems{oiLocalizedFile}; }
  void SetOutputItems(TOutputItems) override {}
  bool Prepare(bool, int& subSteps) override {
    subSteps = 1;
    return true;
  }
  void Process(bool build) override {
    TDocument* doc = GetDocument();
    if (!build) {
      std::ifstream in(doc->MakeAbsolutePath("a.tst"));
      std::string line;
      while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) AddStringLink(Utf8ToWide(line.substr(0, eq)), Utf8ToWide(line.substr(eq + 1)));
      }
      return;
    }
    const int lang = doc->GetCurrentLanguageIndex();
    ForEachRow(*this, [&](TRow& row) {
      BuildJournal().push_back(WideToUtf8(doc->GetLanguageCode(lang)) + " " + WideToUtf8(row.GetName()) + "=" +
                               TranslationText(row, lang));
    });
  }
};

// The project file without its save time.
std::string WithoutDate(std::string xml) {
  const auto at = xml.find(" date=\"");
  if (at != std::string::npos) xml.erase(at, xml.find('"', at + 7) + 1 - at);
  return xml;
}

class DocumentWorkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TTargetFactory::Instance() || !TTargetFactory::Instance()->FindClass(TLinesTarget::StaticClassName()))
      RegisterTarget<TLinesTarget>();
    RegisterLinkClasses();
    options_ = std::make_unique<TOptions>(omConsole);
    options_->Settings.UseBackup = false;
    SetGlobalOptions(options_.get());
    SetUserInterface(&ui_);
    SetGlobalTask(&task_);
    BuildJournal().clear();
    dir_ = testing_tools::MakeUniqueTestDir("workers-");
    Write("p.gpr", "<document><lang id=\"de\"/><lang id=\"fr\"/></document>");
    Write("a.tst", "hello=Hello\nbye=Good bye\n");
  }
  void TearDown() override {
    workers_.Release();
    SetGlobalTask(nullptr);
    SetUserInterface(nullptr);
    SetGlobalOptions(nullptr);
    std::error_code ec;
    fs::permissions(dir_ / "p.gpr", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  int Run(const std::vector<std::string>& params) {
    out_.str("");
    return RunGsbuild(params, workers_, task_, out_, dir_.string());
  }
  TGsbuildSettings Settings() const {
    TGsbuildSettings s;
    s.ProjectFile = Path("p.gpr");
    return s;
  }

  TConsoleTaskHost host_;
  TTask task_{host_};
  TScriptedUserInterface ui_;
  std::unique_ptr<TOptions> options_;
  TDocumentWorkers workers_;
  std::ostringstream out_;
  fs::path dir_;
};

TEST_F(DocumentWorkersTest, AddScanTranslateBuildAndSaveAProject) {
  ASSERT_EQ(kGsbuildSuccess, Run({"add", Path("a.tst"), "t", "-native", "b", Path("p.gpr")})) << out_.str();
  EXPECT_EQ((std::vector<std::string>{"de hello=Hello", "de bye=Good bye", "fr hello=Hello", "fr bye=Good bye"}),
            BuildJournal());
  EXPECT_EQ(nullptr, workers_.Document()) << "the run releases the document";

  // The saved project holds the target and its rows: a second run loads
  // them, and a scan of the unchanged file leaves the rows as they were.
  const std::string saved = Read("p.gpr");
  EXPECT_NE(std::string::npos, saved.find("TLinesTarget")) << saved;
  EXPECT_NE(std::string::npos, saved.find("Good bye")) << saved;
  BuildJournal().clear();
  ASSERT_EQ(kGsbuildSuccess, Run({"s", "b", "-lang:fr", Path("p.gpr")})) << out_.str();
  std::vector<std::string> built = BuildJournal();
  std::sort(built.begin(), built.end());
  EXPECT_EQ((std::vector<std::string>{"fr bye=Good bye", "fr hello=Hello"}), built);
  EXPECT_EQ(WithoutDate(saved), WithoutDate(Read("p.gpr")));
}

TEST_F(DocumentWorkersTest, StepsOnTheDocument) {
  workers_.Load(Settings());
  ASSERT_NE(nullptr, workers_.Document());
  EXPECT_EQ(0, workers_.FindLanguage(u"de"));
  EXPECT_EQ(1, workers_.FindLanguage(u"fr"));
  EXPECT_EQ(-1, workers_.FindLanguage(u"it"));
  EXPECT_FALSE(workers_.IsModified());

  TGsbuildSettings s = Settings();
  s.AddFile = Path("a.tst");
  workers_.Add(s);
  EXPECT_TRUE(workers_.IsModified());
  ASSERT_EQ(1, workers_.Document()->GetTargetCount());
  workers_.Scan(s);
  int rows = 0;
  ForEachRow(*workers_.Document(), [&](TRow&) { ++rows; });
  EXPECT_EQ(2, rows);

  // A row whose text is gone from the file is removed without asking.
  Write("a.tst", "hello=Hello\n");
  workers_.Scan(s);
  workers_.RemoveUnused(s);
  rows = 0;
  ForEachRow(*workers_.Document(), [&](TRow&) { ++rows; });
  EXPECT_EQ(1, rows);

  workers_.TranslateWithNative(s, {});
  workers_.BuildLanguage(s, 1);
  EXPECT_EQ((std::vector<std::string>{"fr hello=Hello"}), BuildJournal());
  workers_.Release();
  EXPECT_EQ(nullptr, workers_.Document());
}

TEST_F(DocumentWorkersTest, Errors) {
  // No target kind takes the file.
  Write("a.xyz", "x");
  EXPECT_EQ(kGsbuildFailure, Run({"add", Path("a.xyz"), Path("p.gpr")}));
  EXPECT_NE(std::string::npos, out_.str().find("Could not detect the target type of " + Path("a.xyz") + " file"))
      << out_.str();

  // A file that is no project.
  Write("bad.gpr", "<other/>");
  EXPECT_EQ(kGsbuildFailure, Run({"s", Path("bad.gpr")}));
  EXPECT_NE(std::string::npos, out_.str().find("is not a valid Glossant project file")) << out_.str();
  EXPECT_EQ(nullptr, workers_.Document());

  // Without configured translators there is no machine translator to run.
  workers_.Load(Settings());
  EXPECT_EQ(0, workers_.MachineTranslatorCount());
}

TEST_F(DocumentWorkersTest, ASaveFailureFailsTheRun) {
  fs::permissions(dir_ / "p.gpr", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(kGsbuildFailure, Run({"add", Path("a.tst"), Path("p.gpr")}));
  EXPECT_NE(std::string::npos, out_.str().find("could not be saved")) << out_.str();
  EXPECT_EQ(nullptr, workers_.Document());
}

}  // namespace
}  // namespace gs
