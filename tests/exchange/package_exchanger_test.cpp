// Translator packages end to end: plain packages listed and opened by
// Info-ZIP's unzip, self-installing packages built on a mingw-w64 stub and
// read back with llvm-readobj, the expander's safety checks, and builds that
// fail halfway.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <regex>

#include "exchange/export_test_support.h"
#include "exchange/package/package_exchanger.h"
#include "exchange/package/package_expander.h"
#include "exchange/package/package_zip.h"
#include "platform/atomic_file.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "targets/windows/resources/pe_resources.h"
#include "tools/pe_fixture_builder.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"
#include "tools/zip_fixture_builder.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Drives the exporter and the expander against each other in a folder of the test's own. The
// fixture builds a two-row document with German and French translations, Pack writes it with extra
// files into a package, and the tests read the result with unzip, TZipArchiveReader, TExpander or
// a reloaded TDocument. Other tests feed the expander archives made by zip or by fixture builders,
// to check entry names, links and declared sizes. A derived fixture adds a compiled Windows
// program that receives the package as resources. The write fault and the scripted dialog's
// answers outlive a test, so they are set before use, and teardown clears the fault.
class PackageTest : public ExportProjectTest {
 protected:
  void SetUp() override {
    ExportProjectTest::SetUp();
    hello = AddRow(u"Hello", u"Hello");
    // Index 0 is German and index 1 French. Hello's German text is tsTranslated while Bye's is
    // tsQAed, and the filter test depends on that difference to keep one and hide the other.
    Translate(hello, 0, u"Hallo", tsTranslated, u"de note");
    Translate(hello, 1, u"Bonjour", tsQAed);
    bye = AddRow(u"Bye", u"Bye");
    Translate(bye, 0, u"Tschüss", tsQAed);
    fs::create_directories(folder / "files");
    extraA = Path("files/a.txt");
    extraB = Path("files/b.dat");
    WriteFile(extraA, "first extra\n");
    // The explicit length keeps the null byte at the front: 3 control bytes plus the 6 letters of
    // "binary" make 9. Without it the string would end at the first byte and the file would be
    // empty.
    WriteFile(extraB, std::string("\0\1\2binary", 9));
  }
  void TearDown() override {
    // Clears the fault even when a test was left early by an exception, so that later tests in the
    // process can write files again.
    SetSafeWriteFault(nullptr);
    ExportProjectTest::TearDown();
  }

  // Makes a plain package, not a self-installing one. An empty extras list stands for the two
  // default files, not for no files, so a test that wants none has to call Exchange itself, as the
  // delivery test does.
  void Pack(const std::string& file, const std::string& password = {}, const WideString& name = u"MyPack",
            std::vector<std::string> extras = {}) {
    TExchanger exchanger(&doc);
    TFilter filter;
    exchanger.Exchange(file, false, TGsProjectLanguages(), filter, name, u"", u"", password,
                       extras.empty() ? std::vector<std::string>{extraA, extraB} : extras, {});
  }
  // A listing row counts when it starts with a number followed by two more fields and a name. The
  // heading and the dashes have no leading number, and a total such as "24 3 files" has one field
  // too few, so they drop out.
  static std::vector<std::string> ListedNames(const std::string& listing) {
    std::vector<std::string> names;
    static const std::regex line(R"(^\s*\d+\s+\S+\s+\S+\s+(\S.*)$)");
    std::istringstream in(listing);
    for (std::string l; std::getline(in, l);) {
      std::smatch m;
      if (std::regex_match(l, m, line)) names.push_back(m[1]);
    }
    return names;
  }
  std::vector<std::string> FolderEntries(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // The directory iterator gives no fixed order, so sorting is what makes two snapshots
    // comparable. The listing does not go into subfolders; a file left there would go unseen.
    std::sort(names.begin(), names.end());
    return names;
  }

  TRow* hello = nullptr;
  TRow* bye = nullptr;
  std::string extraA, extraB;
};

TEST_F(PackageTest, PasswordPackageListsInOrderRefusesAWrongPasswordAndExpandsToTheSameProject) {
  // The expander writes next to the package, so a package in out/ keeps the expanded copies apart
  // from the originals in files/ that they are compared with.
  const std::string package = Path("out/MyPack.gpk");
  Pack(package, "s3cret");
  const std::string listing = Run("unzip", {"-l", package});
  EXPECT_EQ(ListedNames(listing), (std::vector<std::string>{"MyPack.gpr", "a.txt", "b.dat"})) << listing;

  TProcessResult wrong = ExecuteProcess("unzip", {"-P", "wrong", "-o", "-d", Path("wrong"), package}, Path(""),
                                        rpWait, true);
  // Tells a refused password from an unzip that could not be run at all; the exit code alone would
  // not show the difference.
  EXPECT_TRUE(wrong.started);
  EXPECT_NE(wrong.exitCode, 0) << wrong.standardOutput;

  TZipArchiveReader reader(ReadFile(package), package);
  ASSERT_EQ(reader.Entries().size(), 3u);
  std::string bytes;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(reader.Entries()[static_cast<std::size_t>(i)].Encrypted);
    EXPECT_EQ(reader.Read(i, "wrong", bytes), TZipArchiveReader::rrWrongPassword);
  }
  // Entry 1 is a.txt because the project comes first and the extra files follow in the order they
  // were given.
  EXPECT_EQ(reader.Read(1, "s3cret", bytes), TZipArchiveReader::rrOk);
  EXPECT_EQ(bytes, "first extra\n");

  // The translator's side: one password question, then every entry.
  TExpander expander;
  int asked = 0;
  // The handler answers through the reference: returning true has the expander try the password,
  // returning false gives the entry up. The count of 1 for three encrypted entries shows that an
  // accepted password is kept for the rest.
  expander.OnBadPassword = [&](std::string& password) {
    ++asked;
    password = "s3cret";
    return true;
  };
  const std::string project = expander.Expand(package);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(project, Path("out/MyPack.gpr"));
  EXPECT_EQ(ReadFile(Path("out/b.dat")), ReadFile(extraB));
  TDocument opened;
  opened.LoadFromFile(project);
  EXPECT_TRUE(opened.IsExchanged());
  ASSERT_EQ(opened.GetLanguageCount(), 2);
  ASSERT_EQ(opened.GetTargetCount(), 1);
  TNode* target = opened.GetTarget(0);
  ASSERT_EQ(target->GetRowCount(), 2);
  // Finds a row by its native text, so the test does not depend on the row order after loading. It
  // gives null for a missing row, which the assertion below catches before the pointers are used.
  auto rowOf = [&](const WideString& native) -> TRow* {
    for (int i = 0; i < target->GetRowCount(); ++i)
      if (target->GetRow(i)->GetNative()->GetAsText() == native) return target->GetRow(i);
    return nullptr;
  };
  TRow* h = rowOf(u"Hello");
  TRow* b = rowOf(u"Bye");
  ASSERT_TRUE(h && b);
  EXPECT_EQ(h->GetTranslation(0)->GetValue()->GetAsText(), u"Hallo");
  EXPECT_EQ(h->GetTranslation(0)->GetComment(), u"de note");
  EXPECT_EQ(h->GetTranslation(0)->GetStatus(), tsTranslated);
  EXPECT_EQ(h->GetTranslation(1)->GetValue()->GetAsText(), u"Bonjour");
  EXPECT_EQ(h->GetTranslation(1)->GetStatus(), tsQAed);
  EXPECT_EQ(b->GetTranslation(0)->GetValue()->GetAsText(), u"Tschüss");
}

TEST_F(PackageTest, PlainPackageWithoutANameHoldsOnlyTheExtraFiles) {
  const std::string package = Path("NoProject.gpk");
  Pack(package, "", u"");
  EXPECT_EQ(ListedNames(Run("unzip", {"-l", package})), (std::vector<std::string>{"a.txt", "b.dat"}));
  // With neither a package name nor a saved document there is no project entry, and the expander
  // reports that with an empty path instead of an exception.
  EXPECT_EQ(ExpandPackage(package), "");
  EXPECT_EQ(ReadFile(Path("a.txt")), "first extra\n");
}

TEST_F(PackageTest, TheCopyIsFilteredAndTheDevelopersDocumentShowsNoTrace) {
  TDocTestTarget* left = AddTestTarget(doc, u"LeftOut");
  AddRow(u"Skip", u"Skip", left);
  left->SetIncluded(false);
  // Clears the mark left by the set-up, so that the later IsModified check reacts to the export
  // alone.
  doc.SetModified(false);
  // The comma expression saves first, drops that result and hands the path to ReadFile, so the
  // bytes read are those just written.
  const std::string before = ReadFile((doc.SaveToFile(Path("dev.gpr")), Path("dev.gpr")));

  TGsProjectLanguages german;
  german.AddCode("de");
  TFilter filter;
  // Accepts tsTranslated alone: Hello's German text passes, Bye's, being tsQAed, does not.
  filter.Statuses = TTranslationStatuses{tsTranslated};
  TExchanger exchanger(&doc);
  const std::string copy = exchanger.ExchangedProject(german, filter);
  EXPECT_NE(copy.find("exchanged=\"1\""), std::string::npos) << copy;
  EXPECT_EQ(copy.find("id=\"fr\""), std::string::npos);
  EXPECT_EQ(copy.find("LeftOut"), std::string::npos);
  // Bye's German translation has a status the filter rejects: it is packed
  // hidden; Hello's is not.
  EXPECT_TRUE(std::regex_search(copy, std::regex("<lang id=\"de\" hidden=\"1\"[^>]*>Tsch"))) << copy;
  EXPECT_TRUE(std::regex_search(copy, std::regex("<lang id=\"de\"[^>]*>Hallo<")));
  // The match above allows any attributes and would also accept a hidden Hallo; this negative
  // check is what shows it is not hidden.
  EXPECT_FALSE(std::regex_search(copy, std::regex("<lang id=\"de\"[^>]*hidden=\"1\"[^>]*>Hallo<")));
  // Rows the row filter rejects are packed hidden.
  TFilter noNew;
  // This filter limits the row statuses, so the hidden mark is expected on the row element, not on
  // a single translation.
  noNew.RowStatuses = TRowStatuses{rsInUse};
  const std::string rows = exchanger.ExchangedProject(german, noNew);
  EXPECT_TRUE(std::regex_search(rows, std::regex("<row name=\"Bye\" hidden=\"1\""))) << rows;

  // The copy left out French and the LeftOut target, and was marked as exchanged and filtered.
  // These checks fail if any of that stays behind on the developer's document, in memory or in its
  // saved file.
  EXPECT_FALSE(doc.IsExchanged());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetPackageFilter(), nullptr);
  EXPECT_TRUE(left->IsIncluded());
  EXPECT_TRUE(doc.GetLanguage(1)->Included);
  EXPECT_EQ(ReadFile(Path("dev.gpr")), before);
}

TEST_F(PackageTest, ProgressEndsAtOneHundred) {
  TExchanger exchanger(&doc);
  std::vector<int> reports;
  exchanger.Stepper.OnProgress = [&](void*, int percent, bool&) { reports.push_back(percent); };
  TFilter filter;
  exchanger.Exchange(Path("p.gpk"), false, TGsProjectLanguages(), filter, u"P", u"", u"", "", {extraA}, {});
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), 0);
  EXPECT_EQ(reports.back(), 100);
  // Equal neighbours count as sorted, so a percentage may be reported twice, but progress must not
  // go back.
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  // Total is the raw step count, a scale of its own: 200 steps here, while the reports run from 0
  // to 100.
  EXPECT_EQ(exchanger.Stepper.Total, 200);
}

TEST_F(PackageTest, ExtraFilesWithTheSameBareNameAreRefusedAndTheOldPackageStays) {
  const std::string package = Path("Same.gpk");
  WriteFile(package, "old package");
  fs::create_directories(folder / "other");
  // The document is unsaved, so extra files are packed under their bare names, and files/a.txt and
  // other/a.txt both become a.txt.
  const std::string twin = Path("other/a.txt");
  WriteFile(twin, "second a");
  // The exception is caught by hand because its message matters as well: it has to name the
  // clashing file.
  try {
    Pack(package, "", u"Same", {extraA, twin});
    FAIL() << "two files named a.txt were packed";
  } catch (const Exception& e) {
    EXPECT_NE(WideToUtf8(e.Message()).find("a.txt"), std::string::npos);
  }
  EXPECT_EQ(ReadFile(package), "old package");
}

TEST_F(PackageTest, AnExtraFileNamedLikeTheProjectIsRefused) {
  const std::string package = Path("MyPack.gpk");
  // The package MyPack.gpk gets a project entry MyPack.gpr, which is also the bare name of this
  // extra file. Since no package existed before, the refusal must leave none.
  const std::string clash = Path("files/MyPack.gpr");
  WriteFile(clash, "<document/>");
  EXPECT_THROW(Pack(package, "", u"MyPack", {clash}), Exception);
  EXPECT_FALSE(fs::exists(package));
}

// A saved project names the package that has no name of its own, and the
// extra files below its folder keep their folders in the package, so the
// expanded project finds its files where it names them; one outside goes
// under its bare name.
TEST_F(PackageTest, ASavedProjectNamesTheNamelessPackageAndItsFilesKeepTheirFolders) {
  ASSERT_TRUE(doc.SaveToFile(Path("Dev.gpr")));
  // Lies outside the fixture's folder, so that c.txt has no path below the saved project. The test
  // removes it itself at the end.
  const fs::path outside = testing_tools::MakeUniqueTestDir("package-outside");
  WriteFile((outside / "c.txt").string(), "outside");
  const std::string package = Path("Translate.gpk");
  Pack(package, "", u"", {extraA, extraB, (outside / "c.txt").string()});
  TZipArchiveReader reader(ReadFile(package), package);
  std::vector<std::string> names;
  for (const auto& entry : reader.Entries()) names.push_back(entry.Name);
  // The project entry takes its name from the package file: Translate.gpk holds Translate.gpr
  // although the document was saved as Dev.gpr.
  EXPECT_EQ(names, (std::vector<std::string>{"Translate.gpr", "files/a.txt", "files/b.dat", "c.txt"}));
  // Expanding a copy in a folder of its own avoids meeting the original files/a.txt, which would
  // raise the overwrite question and blur where the content came from.
  fs::create_directories(folder / "expanded");
  fs::copy_file(package, folder / "expanded" / "Translate.gpk");
  EXPECT_EQ(ExpandPackage(Path("expanded/Translate.gpk")), Path("expanded/Translate.gpr"));
  EXPECT_EQ(ReadFile(Path("expanded/files/a.txt")), "first extra\n");
  EXPECT_EQ(ReadFile(Path("expanded/c.txt")), "outside");
  // What an import takes of it: the project file's bytes.
  const std::string project = PackageProjectBytes(package);
  EXPECT_NE(project.find("exchanged=\"1\""), std::string::npos) << project;
  EXPECT_THROW(PackageProjectBytes(Path("files/a.txt")), Exception);
  fs::remove_all(outside);
}

TEST_F(PackageTest, ADeliveryNamesTheProjectAfterThePackage) {
  TExchanger exchanger(&doc);
  // The file written is gse4711.tmp, but the project entry has to carry the name of the package as
  // delivered. DeliveryName supplies it, giving Translations.gpr and not a name made from the
  // temporary file.
  exchanger.DeliveryName = "/service/Translations.gpk";
  TFilter filter;
  const std::string temporary = Path("gse4711.tmp");
  exchanger.Exchange(temporary, false, TGsProjectLanguages(), filter, u"Translations", u"", u"", "", {}, {});
  TZipArchiveReader reader(ReadFile(temporary), temporary);
  ASSERT_EQ(reader.Entries().size(), 1u);
  EXPECT_EQ(reader.Entries()[0].Name, "Translations.gpr");
}

TEST_F(PackageTest, AFailedBuildLeavesTheOldPackageAndNoTemporaryFile) {
  const std::string package = Path("Old.gpk");
  WriteFile(package, "old package bytes");
  // Taken after the old package is in place, so any additional name later on, such as a leftover
  // temporary file, breaks the comparison.
  const auto before = FolderEntries(folder);
  // An extra file that cannot be read.
  EXPECT_THROW(Pack(package, "", u"Old", {extraA, Path("files/missing.txt")}), Exception);
  EXPECT_EQ(ReadFile(package), "old package bytes");
  EXPECT_EQ(FolderEntries(folder), before);
  // A disk that fills up while the package is written.
  SetSafeWriteFault([](TSafeWriteStep step, const std::string&) { return step == swsWrite ? ENOSPC : 0; });
  // The default extra files can be read, so this failure comes from the injected fault, which
  // returns ENOSPC for the write step and 0, no error, for the others.
  EXPECT_THROW(Pack(package), Exception);
  SetSafeWriteFault(nullptr);
  EXPECT_EQ(ReadFile(package), "old package bytes");
  EXPECT_EQ(FolderEntries(folder), before);
}

TEST_F(PackageTest, OlderPackagesWithTheTraditionalCipherAreRead) {
  const fs::path made = folder / "trad";
  fs::create_directories(made);
  WriteFile((made / "Trad.gpr").string(), "<document/>");
  WriteFile((made / "notes.txt").string(), "notes");
  // The -P option of zip encrypts with the traditional cipher, and -j drops the folders so that
  // the entries have bare names.
  Run("zip", {"-q", "-j", "-P", "old", (made / "Trad.gpk").string(), (made / "Trad.gpr").string(),
              (made / "notes.txt").string()});
  // With the originals gone there is nothing to ask about overwriting, and what is read back must
  // have come from the archive.
  fs::remove(made / "Trad.gpr");
  fs::remove(made / "notes.txt");
  TExpander expander;
  std::vector<std::string> tried;
  expander.OnBadPassword = [&](std::string& password) {
    // The first answer is wrong and the second right. Exactly two questions for two entries means
    // that the wrong one was asked again and the right one was reused.
    password = tried.empty() ? "nope" : "old";
    tried.push_back(password);
    return true;
  };
  EXPECT_EQ(expander.Expand((made / "Trad.gpk").string()), (made / "Trad.gpr").string());
  EXPECT_EQ(tried, (std::vector<std::string>{"nope", "old"}));
  EXPECT_EQ(ReadFile((made / "notes.txt").string()), "notes");
}

TEST_F(PackageTest, CancellingThePasswordSkipsEachEntry) {
  const std::string package = Path("Locked.gpk");
  Pack(package, "pw");
  fs::remove(Path("MyPack.gpr"));
  TExpander expander;
  int asked = 0;
  expander.OnBadPassword = [&](std::string&) {
    ++asked;
    return false;
  };
  const auto before = FolderEntries(folder);
  EXPECT_EQ(expander.Expand(package), "");
  // A cancelled question is not remembered as a right password is: the project and the two extra
  // files each ask again, which makes three.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(FolderEntries(folder), before);
}

TEST_F(PackageTest, ExpandingOverExistingFilesAsksWithTheProjectWording) {
  const std::string package = Path("Ask.gpk");
  Pack(package);
  WriteFile(Path("Ask.gpr"), "mine");
  WriteFile(Path("a.txt"), "my a");
  // The answers are used in order: no for the project file, yes for a.txt. There is no b.dat in
  // this folder yet, so it raises no third question.
  ui.answers = {false, true};
  // The project's path is returned even though overwriting it was declined, so a caller gets the
  // file that was already there.
  EXPECT_EQ(ExpandPackage(package), Path("Ask.gpr"));
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(WideToUtf8(ui.shown[0].message),
            "The project file '" + Path("Ask.gpr") + "' already exists!\r\nDo you want to overwrite it?");
  EXPECT_EQ(WideToUtf8(ui.shown[1].message),
            "The file '" + Path("a.txt") + "' already exists!\r\nDo you want to overwrite it?");
  EXPECT_EQ(ReadFile(Path("Ask.gpr")), "mine");
  EXPECT_EQ(ReadFile(Path("a.txt")), "first extra\n");
}

TEST_F(PackageTest, TheLaterOfTwoProjectEntriesIsReturned) {
  const std::string archive = BuildZipArchive({{"one.gpr", "1", 0}, {"two.GPR", "2", 0}}, "");
  WriteFile(Path("Two.gpk"), archive);
  // The extension is recognised whatever its case, so two.GPR counts as a project and replaces
  // one.gpr as the result.
  EXPECT_EQ(ExpandPackage(Path("Two.gpk")), Path("two.GPR"));
}

// A password dialog that answers from a list (an empty answer is Cancel).
class TScriptedPasswordDialog : public IPackagePasswordDialog {
 public:
  // Static because the factory creates the dialog objects and the test has no instance to fill.
  // The values survive from one test to the next, so they must be set before each use.
  static inline std::vector<std::string> Answers;
  static inline int Shown = 0;
  bool Execute() override {
    ++Shown;
    // A list that has run out also means Cancel, which keeps front() from being called on an empty
    // vector. An empty answer is removed before returning, so the next question gets the following
    // one.
    if (Answers.empty() || Answers.front().empty()) {
      if (!Answers.empty()) Answers.erase(Answers.begin());
      return false;
    }
    answer_ = Answers.front();
    Answers.erase(Answers.begin());
    return true;
  }
  std::string GetPassword() const override { return answer_; }

 private:
  std::string answer_;
};

TEST_F(PackageTest, ThePasswordDialogAsksUntilAPasswordIsRightAndThenNoMore) {
  const std::string package = Path("Dialog.gpk");
  Pack(package, "right");
  fs::remove(Path("Dialog.gpr"));
  TScopedDialog<IPackagePasswordDialog> dialog([] { return std::make_unique<TScriptedPasswordDialog>(); });
  // Cancel skips the project entry; a wrong answer asks again; the right
  // one opens the rest without a question.
  TScriptedPasswordDialog::Answers = {"", "wrong", "right"};
  TScriptedPasswordDialog::Shown = 0;
  // The project entry was the one cancelled, so there is no project path to return, although both
  // extra files are expanded.
  EXPECT_EQ(ExpandPackage(package), "");
  EXPECT_EQ(TScriptedPasswordDialog::Shown, 3);
  EXPECT_FALSE(fs::exists(Path("Dialog.gpr")));
  EXPECT_EQ(ReadFile(Path("a.txt")), "first extra\n");
  EXPECT_EQ(ReadFile(Path("b.dat")), ReadFile(extraB));
}

class TRecordingWizard : public IExchangeWizard {
 public:
  static inline int Runs = 0;
  void Execute(TExchanger& exchanger) override {
    ++Runs;
    EXPECT_NE(exchanger.Document, nullptr);
  }
};

TEST_F(PackageTest, RunShowsTheWizardOrForAnExchangedProjectOnlyTheAdvice) {
  TScopedDialog<IExchangeWizard> wizard([] { return std::make_unique<TRecordingWizard>(); });
  TRecordingWizard::Runs = 0;
  EXPECT_TRUE(ExchangeDocument(doc));
  EXPECT_EQ(TRecordingWizard::Runs, 1);
  EXPECT_TRUE(ui.shown.empty());

  // Saved first because the advice quotes the path of the document's file.
  ASSERT_TRUE(doc.SaveToFile(Path("Back.gpr")));
  doc.SetExchanged(true);
  EXPECT_TRUE(ExchangeDocument(doc));
  // The count stays at 1 from the first call, so the exchanged document did not start the wizard,
  // yet ExchangeDocument still returned true.
  EXPECT_EQ(TRecordingWizard::Runs, 1);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(WideToUtf8(ui.shown[0].message), "Send " + Path("Back.gpr") + " file to the developer.");
}

TEST(PackageEntryNames, UnsafeNamesAreNamed) {
  // Two dots are refused as a whole path part, not as part of a name: "..a" and "a..b" pass,
  // "a/../../b" does not. Slash and backslash both separate parts, and a drive prefix, a leading
  // separator or an empty name is refused too.
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {{"a.txt", true},       {"sub/a.txt", true},  {"..a", true},        {"a..b", true},
               {"../evil", false},    {"..\\evil", false},  {"/abs", false},      {"\\abs", false},
               {"C:evil", false},     {"c:/x", false},      {"a/../../b", false}, {"a\\..\\b", false},
               {"..", false},         {"", false}};
  for (const Case& c : cases) EXPECT_EQ(UnsafeEntryReason(c.name).empty(), c.safe) << c.name;
}

TEST_F(PackageTest, CraftedEntriesAreRefusedAndNothingIsWritten) {
  // One level below the test folder, so that "../evil" would land in the test folder itself, where
  // the checks below look for it.
  const fs::path inner = folder / "inner";
  fs::create_directories(inner);
  // Each archive starts with an acceptable entry. If names were checked one at a time while
  // writing, ok.txt would already be there when the second is refused. In the third case "sub" and
  // two steps up again lead to the parent folder.
  const std::vector<std::vector<TZipInput>> crafted = {
      {{"ok.txt", "fine", 0}, {"../evil", "evil", 0}},
      {{"ok.txt", "fine", 0}, {"/abs", "abs", 0}},
      {{"ok.txt", "fine", 0}, {"sub\\..\\..\\evil", "evil", 0}},
  };
  for (const auto& entries : crafted) {
    const std::string package = (inner / "bad.gpk").string();
    WriteFile(package, BuildZipArchive(entries, ""));
    EXPECT_THROW(ExpandPackage(package), EPackageError) << entries[1].Name;
    EXPECT_EQ(FolderEntries(inner), std::vector<std::string>{"bad.gpk"});
    EXPECT_FALSE(fs::exists(folder / "evil"));
  }
  EXPECT_FALSE(fs::exists("/abs"));

  // A link stored by Info-ZIP (zip -y), and a folder link that leads out.
  fs::create_symlink("/etc/passwd", folder / "link");
  // With -y zip stores the link itself instead of the file it points to, and running in the test
  // folder gives the entry the bare name "link".
  TProcessResult zipped = ExecuteProcess("zip", {"-q", "-y", (inner / "link.gpk").string(), "link"},
                                         folder.string(), rpWait, true);
  ASSERT_EQ(zipped.exitCode, 0) << zipped.standardOutput;
  EXPECT_THROW(ExpandPackage((inner / "link.gpk").string()), EPackageError);
  EXPECT_FALSE(fs::exists(inner / "link"));

  // The entry name out/x.txt is acceptable on its own; it is the link already on disk that leads
  // to files/. The name check cannot see this, so the expander must look at the target folders as
  // well.
  fs::create_directory_symlink(folder / "files", inner / "out");
  WriteFile((inner / "via.gpk").string(), BuildZipArchive({{"out/x.txt", "x", 0}}, ""));
  EXPECT_THROW(ExpandPackage((inner / "via.gpk").string()), EPackageError);
  EXPECT_FALSE(fs::exists(folder / "files" / "x.txt"));
}

// The resident memory of this process now, in KB.
long ResidentKb() {
  // Linux lists the value as "VmRSS:", blanks, a number and a unit. Cutting the 6 characters of
  // the label is enough, since stol skips the blanks and stops after the digits. The result is 0
  // when the label is missing.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A 2 MB package of a 2 GiB entry is refused from what it declares: nothing
// is written, and the expansion (run in a child process, so that its peak
// memory can be measured) stays far below the entry's size.
TEST_F(PackageTest, BombsAreRefusedBeforeAnythingIsWritten) {
  const fs::path inner = folder / "bomb";
  fs::create_directories(inner);
  const std::string package = (inner / "bomb.gpk").string();
  // The size is shifted as a 64-bit value, as 2 shifted by 30 gives 2147483648, one more than a
  // 32-bit int can hold. The small project entry comes first, so an expansion that started writing
  // would leave a trace.
  WriteFile(package, testing_tools::BuildZipFixture({testing_tools::StoredEntry("Demo.gpr", "<project/>"),
                                                     testing_tools::ZeroEntry("big.bin", std::uint64_t{2} << 30)}));
  EXPECT_LT(fs::file_size(package), std::uintmax_t{3} << 20);

  // Measured before the fork, because the child starts out with the parent's memory and only the
  // growth beyond it counts.
  const long before = ResidentKb();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit code, where 1 stands if nothing is thrown. It leaves by
  // _exit, so it neither continues with the remaining tests nor flushes output buffers inherited
  // from the parent.
  if (child == 0) {
    int code = 1;
    try {
      ExpandPackage(package);
    } catch (const EPackageError& e) {
      code = std::string(e.what()).find("is refused: its entry 'big.bin' expands to 2147483648 bytes") !=
                     std::string::npos
                 ? 0
                 : 2;
    } catch (...) {
      code = 3;
    }
    ::_exit(code);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 returns the resource usage of this one child along with its status.
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: accepted, 2: another message, 3: another error";
  // Linux gives ru_maxrss in KB, the same unit as VmRSS. The limit of 102400 KB is 100 MB, about a
  // twentieth of what the entry would expand to.
  EXPECT_LT(usage.ru_maxrss - before, 100 * 1024) << "KB above the parent's " << before;
  EXPECT_EQ(FolderEntries(inner), std::vector<std::string>{"bomb.gpk"});

  // Importing its project reads nothing of it either.
  if (auto e = testing_tools::ExpectThrows<EPackageError>([&] { PackageProjectBytes(package); })) {
    EXPECT_NE(std::string(e->what()).find("is refused"), std::string::npos) << e->what();
  }
}

// The setup program stand-in: a Windows program with resources of its own,
// and a stand-in uninstaller.
class SelfInstallingTest : public PackageTest {
 protected:
  // Runs once for the suite, so the stub is compiled a single time. A missing tool or failed build
  // is recorded in stubError instead of failing here, and SetUp turns it into a skip.
  static void SetUpTestSuite() {
    using namespace testing_tools;
    stubError = Missing(PeArch::kX86);
    if (!stubError.empty()) return;
    stubDir = MakeUniqueTestDir("gs-setup-stub");
    WriteText(stubDir / "setup.c", "int main(void) { return 0; }\n");
    // Gives the stub a string table of its own, which a later test looks for to show that adding
    // resources keeps the existing ones.
    WriteText(stubDir / "setup.rc", "STRINGTABLE\nBEGIN\n  1 \"Setup\"\nEND\n");
    const std::string prefix = MingwPrefix(PeArch::kX86);
    // The order matters: gcc links the setup.res that windres produces, and the short circuit
    // keeps it from running when windres has failed.
    if (!RunTool(prefix + "windres", {"setup.rc", "-O", "coff", "-o", "setup.res"}, stubDir.string(), stubError) ||
        !RunTool(prefix + "gcc", {"-o", "GsSetup.exe", "setup.c", "setup.res"}, stubDir.string(), stubError))
      return;
    WriteText(stubDir / "GsUninstall.exe", "uninstaller");
  }
  static void TearDownTestSuite() {
    // The error code overload keeps a failed clean-up from throwing. The folder's name is empty
    // when the tools were missing, and then there is nothing to remove.
    std::error_code ec;
    if (!stubDir.empty()) fs::remove_all(stubDir, ec);
  }
  void SetUp() override {
    // The base set-up comes first because GoogleTest calls TearDown for a skipped test too.
    PackageTest::SetUp();
    if (!stubError.empty()) GTEST_SKIP() << stubError;
  }
  // The two files go to different places: extraA into the project's package, extraB into the
  // application archive. When Exchange throws, the progress checks after it are not reached.
  void Build(const std::string& file, const WideString& name, const std::string& password = {}) {
    TExchanger exchanger(&doc);
    exchanger.SetupProgramFile = (stubDir / "GsSetup.exe").string();
    exchanger.UninstallerFile = (stubDir / "GsUninstall.exe").string();
    std::vector<int> reports;
    exchanger.Stepper.OnProgress = [&](void*, int percent, bool&) { reports.push_back(percent); };
    TFilter filter;
    exchanger.Exchange(file, true, TGsProjectLanguages(), filter, name, u"For the translator", u"", password,
                       {extraA}, {extraB});
    // A package name adds 100 steps, from 309 to 409, in line with the INFO and PACKAGE resources
    // that are present only with a name.
    EXPECT_EQ(exchanger.Stepper.Total, name.empty() ? 309 : 409);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 100);
  }
  static std::string Resources(const std::string& file) {
    return Run("llvm-readobj", {"--coff-resources", file});
  }

  static inline std::string stubError;
  static inline fs::path stubDir;
};

TEST_F(SelfInstallingTest, HoldsTheFourResourcesBesideItsOwnAndTheExpanderReadsThePackage) {
  ASSERT_TRUE(doc.SaveToFile(Path("dev.gpr")));
  const std::string project = ReadFile(Path("dev.gpr"));
  const std::string package = Path("Setup/MyPack.exe");
  Build(package, u"MyPack", "pw");
  EXPECT_EQ(ReadFile(Path("dev.gpr")), project);

  const std::string resources = Resources(package);
  // The word boundary keeps a longer resource name from passing for one of these.
  for (const char* name : {"INFO", "PACKAGE", "APPLICATION", "UNINSTALL"})
    EXPECT_TRUE(std::regex_search(resources, std::regex(std::string("Name: ") + name + "\\b"))) << name << resources;
  EXPECT_NE(resources.find("GLOSSANT"), std::string::npos);
  EXPECT_NE(resources.find("Type: STRINGTABLE (ID 6)"), std::string::npos) << "the stub's own resources stay";

  TExpander expander;
  expander.OnBadPassword = [](std::string& password) {
    password = "pw";
    return true;
  };
  // The expander takes the program file itself, finds the package in its resources and writes
  // beside it, just as it does for a .gpk.
  EXPECT_EQ(expander.Expand(package), Path("Setup/MyPack.gpr"));
  // The extra file lies below the saved project: it keeps its folder.
  EXPECT_EQ(ReadFile(Path("Setup/files/a.txt")), "first extra\n");
  TDocument opened;
  opened.LoadFromFile(Path("Setup/MyPack.gpr"));
  EXPECT_TRUE(opened.IsExchanged());
  EXPECT_EQ(opened.GetTarget(0)->GetRowCount(), 2);

  // The application and uninstaller archives are plain ZIP archives.
  auto module = PeModule::LoadFromFile(package);
  const auto* app = module->Find(TWinResourcePointer::FromName(kPackageResourceType),
                                 TWinResourcePointer::FromName(kPackageApplicationResource), 0);
  ASSERT_NE(app, nullptr);
  // The size is passed along because the archive bytes may contain nulls, at which a plain C
  // string would end.
  TZipArchiveReader apps(std::string(reinterpret_cast<const char*>(app->data.data()), app->data.size()));
  ASSERT_EQ(apps.Entries().size(), 1u);
  EXPECT_EQ(apps.Entries()[0].Name, "b.dat");
  // The password covers the project's package, not the application archive, whose entry stays
  // unencrypted.
  EXPECT_FALSE(apps.Entries()[0].Encrypted);
  const auto* info = module->Find(TWinResourcePointer::FromName(kPackageResourceType),
                                  TWinResourcePointer::FromName(kPackageInfoResource), 0);
  ASSERT_NE(info, nullptr);
  // Build passes an empty author, so the created attribute must follow the description directly.
  const std::string infoXml(reinterpret_cast<const char*>(info->data.data()), info->data.size());
  EXPECT_TRUE(std::regex_search(
      infoXml, std::regex("<info packagename=\"MyPack\" description=\"For the translator\" created=\"[0-9]{17}\"")))
      << infoXml;
}

TEST_F(SelfInstallingTest, WithoutANameOnlyTheProgramAndTheUninstaller) {
  const std::string package = Path("Plain.exe");
  Build(package, u"");
  const std::string resources = Resources(package);
  EXPECT_EQ(resources.find("Name: INFO"), std::string::npos);
  EXPECT_EQ(resources.find("Name: PACKAGE"), std::string::npos);
  EXPECT_NE(resources.find("Name: APPLICATION"), std::string::npos);
  EXPECT_NE(resources.find("Name: UNINSTALL"), std::string::npos);
  // A program without a package is no error for the expander; it returns an empty path.
  EXPECT_EQ(ExpandPackage(package), "");
}

TEST_F(SelfInstallingTest, AFailedWriteKeepsTheOldProgram) {
  const std::string package = Path("Keep.exe");
  Build(package, u"Keep");
  const std::string before = ReadFile(package);
  const auto entries = FolderEntries(folder);
  SetSafeWriteFault([](TSafeWriteStep step, const std::string&) { return step == swsWrite ? ENOSPC : 0; });
  // The same path is used again, so the failing write would replace a working program. The file's
  // bytes and the folder's listing were both recorded after the first build.
  EXPECT_THROW(Build(package, u"Keep"), Exception);
  SetSafeWriteFault(nullptr);
  EXPECT_EQ(ReadFile(package), before);
  EXPECT_EQ(FolderEntries(folder), entries);
}

TEST(PackageInfo, DescriptionAndAuthorOnlyWhenGiven) {
  // Empty texts must leave their attributes out altogether, not write them empty. The full case
  // below also fixes the attribute order and the escaping of the ampersand.
  const std::string bare = PackageInfoXml(u"P", u"", u"", "20260101120000123");
  EXPECT_NE(bare.find("<info packagename=\"P\" created=\"20260101120000123\"/>"), std::string::npos) << bare;
  const std::string full = PackageInfoXml(u"P", u"D", u"A & B", "20260101120000123");
  EXPECT_NE(full.find("<info packagename=\"P\" description=\"D\" author=\"A &amp; B\" created=\"20260101120000123\"/>"),
            std::string::npos)
      << full;
  EXPECT_EQ(PackageTimeStamp().size(), 17u);
}

}  // namespace
}  // namespace gs::testing
