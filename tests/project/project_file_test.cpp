#include "project/document/project_file.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>

#include "document_test_support.h"
#include "project/model/typed_links.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

struct TBox : IInformationDialog {
  static inline std::vector<WideString> texts;
  static inline bool answer = true;
  bool Execute(const WideString& caption, const WideString& text, const std::string& topic, bool cancel,
               const WideString& ok) override {
    EXPECT_EQ(caption, u"Upgrade Information");
    EXPECT_EQ(topic, "GprUpgrade");
    EXPECT_TRUE(cancel);
    EXPECT_EQ(ok, u"Continue");
    texts.push_back(text);
    return answer;
  }
};

class ProjectFileTest : public DocumentTest {
 protected:
  std::unique_ptr<TDocument> NewProject() {
    auto doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de");
    doc->AddLanguageCode("fr");
    doc->SetState(dsScan);
    TDocTestTarget* target = AddTestTarget(*doc, u"App");
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en"));
    TRow* row = target->AddStringLink(u"Hello", u"Hello")->GetRow();
    target->AddStringLink(u"Bye", u"Bye");
    doc->SetState(dsIdle);
    row->GetTranslation(0)->CreateValue();
    row->GetTranslation(0)->GetValue()->SetAsText(u"Hallo");
    row->GetTranslation(0)->SetStatus(tsTranslated);
    doc->AddExcludedContext(u"App.Bye");
    doc->SetExchangeFiles({Path("files/a.txt")});
    return doc;
  }
  static std::string WithoutDate(std::string xml) {
    return std::regex_replace(xml, std::regex("date=\"[0-9]{14}\""), "date=\"\"");
  }
  std::unique_ptr<TDocument> Load(const std::string& path) {
    auto doc = std::make_unique<TDocument>();
    doc->LoadFromFile(path);
    return doc;
  }
  std::string LoadError(const std::string& path) {
    try {
      Load(path);
    } catch (const Exception& e) {
      return WideToUtf8(e.Message());
    }
    return "(loaded)";
  }
};

TEST_F(ProjectFileTest, SaveLoadSaveGivesTheSameFileExceptTheDate) {
  auto doc = NewProject();
  ASSERT_TRUE(doc->SaveToFile(Path("p.gpr")));
  EXPECT_FALSE(doc->IsModified());
  std::string first = ReadFile(Path("p.gpr"));
  EXPECT_NE(first.find("<lang id=\"de\""), std::string::npos) << first;
  EXPECT_NE(first.find("<item>files/a.txt</item>"), std::string::npos) << first;

  auto loaded = Load(Path("p.gpr"));
  EXPECT_FALSE(loaded->IsModified());
  ASSERT_EQ(loaded->GetLanguageCount(), 2);
  EXPECT_EQ(loaded->GetCurrentLanguageIndex(), 0);
  ASSERT_EQ(loaded->GetTargetCount(), 1);
  EXPECT_STREQ(loaded->GetTarget(0)->ClassName(), "TDocTestTarget");
  EXPECT_EQ(loaded->GetTarget(0)->TotalRowCount(), 2);
  EXPECT_TRUE(loaded->IsContextExcluded(u"App.Bye"));
  EXPECT_EQ(loaded->GetExchangeFiles(), (std::vector<std::string>{Path("files/a.txt")}));
  EXPECT_EQ(loaded->GetFileVersion(), TOptions::GetVersion());

  ASSERT_TRUE(loaded->SaveToFile(Path("q.gpr")));
  EXPECT_EQ(WithoutDate(ReadFile(Path("q.gpr"))), WithoutDate(first));
}

TEST_F(ProjectFileTest, ADefaultDocumentWritesOnlyNodeAttributesVersionAndDate) {
  TDocument doc;
  ASSERT_TRUE(doc.SaveToFile(Path("empty.gpr")));
  std::string xml = ReadFile(Path("empty.gpr"));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<document([^>]*)/?>")));
  std::string attrs = std::regex_replace(std::string(m[1]), std::regex("date=\"[0-9]{14}\""), "date=\"D\"");
  EXPECT_EQ(attrs, " name=\"All\" class=\"TDocument\" version=\"" + WideToUtf8(TOptions::GetVersion()) +
                       "\" date=\"D\"");
  EXPECT_EQ(xml.find("<lang"), std::string::npos);
  EXPECT_EQ(xml.find("validator"), std::string::npos);

  doc.UseExcludeChars = false;
  doc.SymbolChars = u"\u2122";
  ASSERT_TRUE(doc.SaveToFile(Path("changed.gpr")));
  xml = ReadFile(Path("changed.gpr"));
  EXPECT_NE(xml.find("useexcludechars=\"0\""), std::string::npos);
  EXPECT_NE(xml.find("symbolchars=\"\xE2\x84\xA2\""), std::string::npos);
  auto loaded = Load(Path("changed.gpr"));
  EXPECT_FALSE(loaded->UseExcludeChars);
  EXPECT_EQ(loaded->GetCurrentLanguageIndex(), -1);
}

TEST_F(ProjectFileTest, LoadErrorsCarryTheirMessages) {
  const std::string notValid = " is not a valid Glossant project file or it is corrupted!";
  WriteFile(Path("other.gpr"), "<?xml version=\"1.0\"?><options/>");
  EXPECT_EQ(LoadError(Path("other.gpr")), Path("other.gpr") + notValid);

  WriteFile(Path("dup.gpr"), "<document><lang id=\"de\"/><lang id=\"de\"/></document>");
  EXPECT_EQ(LoadError(Path("dup.gpr")), Path("dup.gpr") + notValid);

  WriteFile(Path("broken.gpr"), "<document><item>&nosuch;</item></document>");
  std::string broken = LoadError(Path("broken.gpr"));
  EXPECT_EQ(broken.rfind(Path("broken.gpr") + notValid + "\r", 0), 0u) << broken;
  EXPECT_GT(broken.size(), (Path("broken.gpr") + notValid + "\r").size());

  WriteFile(Path("unknown.gpr"), "<document><target class=\"TNoSuchTarget\" name=\"x\"/></document>");
  EXPECT_EQ(LoadError(Path("unknown.gpr")), "Class TNoSuchTarget not found");
  // Only target classes are taken for target elements.
  WriteFile(Path("notarget.gpr"), "<document><target class=\"TStringLink\" name=\"x\"/></document>");
  EXPECT_EQ(LoadError(Path("notarget.gpr")), "Class TStringLink not found");

  WriteFile(Path("nolang.gpr"), "<document><lang/><lang id=\"fr\"/></document>");
  EXPECT_EQ(Load(Path("nolang.gpr"))->GetLanguageCount(), 1);
}

TEST_F(ProjectFileTest, OldFormatProjectsGoToTheUpgrade) {
  WriteFile(Path("old.gpr"), "<PROJECT><TARGETS/></PROJECT>");
  EXPECT_EQ(LoadError(Path("old.gpr")),
            Path("old.gpr") +
                " is a project of an older Glossant format, and old-format projects cannot be upgraded yet.");

  struct TUpgrader : IProjectUpgrader {
    int calls = 0;
    void Upgrade(TDocument& document, TGsXmlTag& root) override {
      ++calls;
      EXPECT_EQ(root.Name, u"PROJECT");
      document.AddLanguageCode("sv");
    }
  } upgrader;
  SetProjectUpgrader(&upgrader);
  TScopedDialog<IInformationDialog> box([] { return std::make_unique<TBox>(); });
  auto doc = Load(Path("old.gpr"));
  EXPECT_EQ(upgrader.calls, 1);
  EXPECT_EQ(doc->GetLanguageCount(), 1);
  ASSERT_EQ(TBox::texts.size(), 1u);
  EXPECT_EQ(TBox::texts[0].rfind(u"This project was created with Glossant 5.\r\n", 0), 0u);
  bool logged = false;
  for (const std::string& line : LogLines())
    logged = logged || line == "This project was created with Glossant 5. It will be upgraded to current "
                               "Glossant project format.";
  EXPECT_TRUE(logged);

  TBox::answer = false;
  EXPECT_THROW(Load(Path("old.gpr")), ECancelException);
  EXPECT_EQ(upgrader.calls, 1);
  SetProjectUpgrader(nullptr);
}

TEST_F(ProjectFileTest, NewerVersionsShowTheNotice) {
  struct Case {
    const char* version;
    bool notice;
  };
  const Case cases[] = {{"6.2.5", false}, {"6.3", true}, {"7", true}, {"x.y", false}, {"5.1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    WriteFile(Path("v.gpr"), std::string("<document version=\"") + c.version + "\"/>");
    ui.shown.clear();
    auto doc = Load(Path("v.gpr"));
    ASSERT_EQ(ui.shown.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      EXPECT_EQ(ui.shown[0].message, u"The document was made with a newer version (" + Utf8ToWide(c.version) +
                                         u") of Glossant.\r\nIt may be readed incorrectly. Please upgrade your "
                                         u"software.");
    }
  }
}

TEST_F(ProjectFileTest, AFileThatCannotBePutInPlaceKeepsTheProjectModified) {
  // A folder where no file can be created, and a target name that is a
  // folder with content, so the final rename fails.
  std::filesystem::create_directories(folder / "busy.gpr" / "inside");
  for (const std::string& path : {std::string("/proc/glossant_project.gpr"), Path("busy.gpr")}) {
    SCOPED_TRACE(path);
    auto doc = NewProject();
    ui.shown.clear();
    EXPECT_FALSE(doc->SaveToFile(path));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetState(), dsIdle);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, "error");
    // The message names the system's reason.
    const WideString prefix = u"Saving the file \"" + Utf8ToWide(path) + u"\" failed: ";
    EXPECT_EQ(ui.shown[0].message.substr(0, prefix.size()), prefix) << WideToUtf8(ui.shown[0].message);
    EXPECT_GT(ui.shown[0].message.size(), prefix.size() + 2);
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "busy.gpr" / "inside"));
  // Nothing is left behind in the folder.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(folder)) entries += e.path().filename() != "busy.gpr";
  EXPECT_EQ(entries, 0);
}

TEST_F(ProjectFileTest, AReadOnlyProjectIsRefusedUnderItsOwnNameOnly) {
  auto doc = NewProject();
  ASSERT_TRUE(doc->SaveToFile(Path("ro.gpr")));
  std::filesystem::permissions(Path("ro.gpr"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  auto loaded = Load(Path("ro.gpr"));
  ASSERT_TRUE(loaded->IsReadOnly());
  std::string before = ReadFile(Path("ro.gpr"));
  loaded->Modified();
  ui.shown.clear();
  EXPECT_FALSE(loaded->Save());
  EXPECT_TRUE(loaded->IsModified());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message,
            u"The project file \"" + Utf8ToWide(Path("ro.gpr")) + u"\" is read-only. Save the project under another name.");
  EXPECT_EQ(ReadFile(Path("ro.gpr")), before);

  EXPECT_TRUE(loaded->SaveToFile(Path("copy.gpr")));
  EXPECT_FALSE(loaded->IsModified());
  EXPECT_FALSE(loaded->IsReadOnly());
  EXPECT_EQ(loaded->GetFileNameValue(), Path("copy.gpr"));
}

TEST_F(ProjectFileTest, BackupAndStyleSheet) {
  options->Settings.UseBackup = true;
  options->Settings.DocumentStyleSheet = u"gpr.xsl";
  TDocument doc;
  ASSERT_TRUE(doc.SaveToFile(Path("b.gpr")));
  std::string first = ReadFile(Path("b.gpr"));
  EXPECT_NE(first.find("<?xml-stylesheet version=\"1.0\" type=\"text/xsl\" href=\"gpr.xsl\"?>"), std::string::npos)
      << first;
  EXPECT_FALSE(std::filesystem::exists(Path("b.~gpr")));
  doc.AddLanguageCode("de");
  ASSERT_TRUE(doc.SaveToFile(Path("b.gpr")));
  EXPECT_EQ(ReadFile(Path("b.~gpr")), first);
}

TEST_F(ProjectFileTest, StatusReplacementAfterLoading) {
  auto doc = NewProject();
  ForEachRow(*doc, [](TRow& r) {
    r.GetTranslation(1)->CreateValue();
    r.GetTranslation(1)->GetValue()->SetAsText(u"x");
    r.GetTranslation(1)->SetStatusDirect(tsNotReady);
  });
  EXPECT_EQ(doc->CountStatus(tsNotReady), 2);
  ASSERT_TRUE(doc->SaveToFile(Path("s.gpr")));
  options->Settings.AutoLoadStatus = true;
  options->Settings.LoadStatus = tsBestGuess;
  ui.answers = {true};
  auto loaded = Load(Path("s.gpr"));
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown[0].kind, "question");
  EXPECT_EQ(loaded->CountStatus(tsNotReady), 0);
  EXPECT_EQ(loaded->CountStatus(tsBestGuess), 2);
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

// Every typed value travels through a real project file: save, load, and
// the natives and translations compare equal.
TEST_F(ProjectFileTest, EveryTypedValueRoundTripsThroughAProjectFile) {
  RegisterTypedLinks();
  struct Case {
    TLinkClass linkClass;
    const char16_t* native;
    const char16_t* translation;
  };
  const Case cases[] = {
      {LinkClassOf<TBooleanLink>(), u"1", u"0"},
      {LinkClassOf<TColorLink>(), u"clBtnFace", u"$00123456"},
      {LinkClassOf<TCurrencyLink>(), u"12.5", u"-0.0001"},
      {LinkClassOf<TFloatLink>(), u"1.5", u"1E-7"},
      {LinkClassOf<TIntegerLink>(), u"-12", u"40"},
      {LinkClassOf<TShortCutLink>(), u"Ctrl+S", u"Shift+Alt+F5"},
      {LinkClassOf<TPointLink>(), u"10; 20", u"-5; 7"},
      {LinkClassOf<TSizeLink>(), u"640; 480", u"800; 600"},
      {LinkClassOf<TFontLink>(), u"Tahoma, 8.25pt, style=Bold", u"MS UI Gothic, 9pt"},
      {LinkClassOf<TFontNameLink>(), u"Tahoma", u"SimSun"},
      {LinkClassOf<TFontStyleLink>(), u"[fsBold]", u"[]"},
      {LinkClassOf<TBinaryLink>(), u"", u"\u00e9t\u00e9"},
  };
  auto doc = std::make_unique<TDocument>();
  doc->AddLanguageCode("de");
  doc->SetState(dsScan);
  TDocTestTarget* target = AddTestTarget(*doc, u"App");
  for (const Case& c : cases) {
    TLink* link = target->FindOrCreateLink(Utf8ToWide(c.linkClass->Name), c.linkClass);
    link->UpdateExclusion(c.native);
    link->GetRow()->GetNative()->SetAsText(c.native);
  }
  doc->SetState(dsIdle);
  for (const Case& c : cases) {
    TLink* link = target->FindLink(Utf8ToWide(c.linkClass->Name));
    TTranslation* t = link->GetRow()->GetTranslation(0);
    t->CreateValue();
    t->GetValue()->SetAsText(c.translation);
  }
  ASSERT_TRUE(doc->SaveToFile(Path("typed.gpr")));
  auto loaded = Load(Path("typed.gpr"));
  ASSERT_EQ(loaded->GetTargetCount(), 1);
  TTarget* copy = loaded->GetTarget(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkClass->Name);
    TLink* link = copy->FindLink(Utf8ToWide(c.linkClass->Name));
    ASSERT_NE(link, nullptr);
    EXPECT_STREQ(link->ClassName(), c.linkClass->Name);
    TLink* original = target->FindLink(Utf8ToWide(c.linkClass->Name));
    EXPECT_TRUE(link->GetRow()->GetNative()->IsEqual(*original->GetRow()->GetNative()));
    ASSERT_NE(link->GetRow()->GetTranslation(0)->GetValue(), nullptr);
    EXPECT_EQ(link->GetRow()->GetTranslation(0)->GetValue()->GetAsText(),
              original->GetRow()->GetTranslation(0)->GetValue()->GetAsText());
  }
  ASSERT_TRUE(loaded->SaveToFile(Path("typed2.gpr")));
  EXPECT_EQ(WithoutDate(ReadFile(Path("typed2.gpr"))), WithoutDate(ReadFile(Path("typed.gpr"))));
}

// Saves made to fail at each file call, killed, and run two at a time.
class ProjectSaveFailureTest : public ProjectFileTest {
 protected:
  void TearDown() override {
    SetSafeWriteFault(nullptr);
    SetProjectLockTimeout(10000);
    ProjectFileTest::TearDown();
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static WideString Cause(int error) { return Utf8ToWide(std::strerror(error)); }
};

TEST_F(ProjectSaveFailureTest, AFailureAtEachStepKeepsProjectAndBackupWholeAndSaysWhy) {
  struct Case {
    const char* file;  // the file whose call fails
    TSafeWriteStep step;
    int error;
    bool projectIsNew;  // else the older project
    bool backupIsNew;   // the backup of this save (else the older backup)
  };
  const Case cases[] = {
      {"p.gpr", swsCreate, EACCES, false, false}, {"p.gpr", swsWrite, ENOSPC, false, false},
      {"p.gpr", swsSync, EIO, false, true},       {"p.gpr", swsRename, EXDEV, false, true},
      {"p.gpr", swsClose, EIO, true, true},       {"p.~gpr", swsCreate, EDQUOT, false, false},
      {"p.~gpr", swsWrite, ENOSPC, false, false}, {"p.~gpr", swsSync, EIO, false, false},
      {"p.~gpr", swsRename, EPERM, false, false}, {"p.~gpr", swsClose, EIO, false, true},
  };
  options->Settings.UseBackup = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " step " + std::to_string(c.step));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto doc = NewProject();
    ASSERT_TRUE(doc->SaveToFile(Path("p.gpr")));
    const std::string oldest = ReadFile(Path("p.gpr"));
    doc->AddLanguageCode("it");
    ASSERT_TRUE(doc->SaveToFile(Path("p.gpr")));
    const std::string older = ReadFile(Path("p.gpr"));
    ASSERT_EQ(ReadFile(Path("p.~gpr")), oldest);
    doc->AddLanguageCode("es");
    doc->Modified();
    SetSafeWriteFault([&c](TSafeWriteStep step, const std::string& target) {
      return step == c.step && PathName(target) == c.file ? c.error : 0;
    });
    ui.shown.clear();
    EXPECT_FALSE(doc->SaveToFile(Path("p.gpr")));
    SetSafeWriteFault(nullptr);
    // Not saved as far as the user is told, so the changes are not dropped.
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].message.find(Utf8ToWide(Path(c.file))), WideString::npos)
        << WideToUtf8(ui.shown[0].message);
    EXPECT_NE(ui.shown[0].message.find(Cause(c.error)), WideString::npos) << WideToUtf8(ui.shown[0].message);
    const std::string project = ReadFile(Path("p.gpr"));
    if (c.projectIsNew) {
      EXPECT_NE(project.find("\"es\""), std::string::npos);
    } else {
      EXPECT_EQ(project, older);
    }
    EXPECT_EQ(ReadFile(Path("p.~gpr")), c.backupIsNew ? older : oldest);
    // No temporary file stays behind; the lock file only while the document has the project.
    EXPECT_EQ(Entries(), (std::vector<std::string>{".p.gpr.lock", "p.gpr", "p.~gpr"}));
    doc.reset();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"p.gpr", "p.~gpr"}));
  }
}

TEST_F(ProjectSaveFailureTest, AKilledSaveLeavesTheProjectAndTheNextRunRemovesItsTemporaryFile) {
  options->Settings.UseBackup = true;
  {
    auto doc = NewProject();
    ASSERT_TRUE(doc->SaveToFile(Path("p.gpr")));
    ASSERT_TRUE(doc->SaveToFile(Path("p.gpr")));
  }
  const std::string saved = ReadFile(Path("p.gpr"));
  for (TSafeWriteStep step : {swsWrite, swsSync}) {
    SCOPED_TRACE(step);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetSafeWriteFault([step](TSafeWriteStep at, const std::string& target) {
        if (at == step && PathName(target) == "p.gpr") ::raise(SIGKILL);
        return 0;
      });
      auto doc = Load(Path("p.gpr"));
      doc->AddLanguageCode("it");
      doc->SaveToFile(Path("p.gpr"));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFile(Path("p.gpr")), saved);
    int temporary = 0;
    for (const std::string& name : Entries()) temporary += IsSafeWriteTempName(name);
    EXPECT_EQ(temporary, 1);
    // The next run cleans up what the killed one left.
    auto next = Load(Path("p.gpr"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{".p.gpr.lock", "p.gpr", "p.~gpr"}));
  }
}

TEST_F(ProjectSaveFailureTest, ASecondRunWaitsForTheFirstAndFailsNamingItThenSeesItsChanges) {
  {
    auto doc = NewProject();
    ASSERT_TRUE(doc->SaveToFile(Path("p.gpr")));
  }
  int loaded[2], go[2];
  ASSERT_EQ(::pipe(loaded), 0);
  ASSERT_EQ(::pipe(go), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto doc = Load(Path("p.gpr"));
    char c = 'y';
    [[maybe_unused]] ssize_t n = ::write(loaded[1], &c, 1);
    n = ::read(go[0], &c, 1);
    doc->AddLanguageCode("it");
    ::_exit(doc->SaveToFile(Path("p.gpr")) ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(loaded[0], &c, 1), 1);
  SetProjectLockTimeout(200);
  const std::string busy = LoadError(Path("p.gpr"));
  EXPECT_NE(busy.find("The project \"" + Path("p.gpr") + "\" is in use by process " + std::to_string(child)),
            std::string::npos)
      << busy;
  // A save under that name is refused the same way.
  auto other = NewProject();
  ui.shown.clear();
  EXPECT_FALSE(other->SaveToFile(Path("p.gpr")));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_NE(WideToUtf8(ui.shown[0].message).find("is in use by process"), std::string::npos);
  // Once the first run has saved and ended, the second gets the project with its change.
  SetProjectLockTimeout(20000);
  ASSERT_EQ(::write(go[1], "x", 1), 1);
  auto doc = Load(Path("p.gpr"));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(doc->LanguageCount(), 3);
  for (int fd : {loaded[0], loaded[1], go[0], go[1]}) ::close(fd);
}

}  // namespace
}  // namespace gs::testing
