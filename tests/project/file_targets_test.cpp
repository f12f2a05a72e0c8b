// File targets over real folders: the folder walk with exclusion masks and
// sub-folders (and a link loop), the naming of every preset for a pattern
// target, the project-file round trip, the file-date check, copying and
// the task captions.
#include "project/targets/file_targets.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "document_test_support.h"
#include "platform/unicode.h"
#include "foundation/language_tables.h"
#include "project/document/document.h"
#include "project/targets/source_target.h"

namespace gs {
namespace {

using testing::DocumentTest;
namespace fs = std::filesystem;

// A pattern target that records what the walk hands it; files whose name
// holds ".out." count as its own outputs.
class TWalkTestTarget : public TFilesTarget {
  // GS_OBJECT supplies the class information that TargetClassOf hands to the factory. SetUp
  // registers the class by it and a loaded project can then create one.
  GS_OBJECT(TWalkTestTarget)
 public:
  // Both lists only grow, so a test that runs the same kind of walk twice on one target has to
  // clear the list in between.
  std::vector<std::string> Counted, Processed;
  WideString GetKindName() const override { return u"Walk test"; }
  std::uint16_t GetFileCategories() const override { return 4; }
  int GetFileTypeCount() const override { return 1; }
  // The static local lives on after the call, which the returned reference needs. The index is
  // ignored because GetFileTypeCount offers a single type.
  const TFileData& GetFileType(int) const override {
    static const TFileData data{&SDocumentAll, "c"};
    return data;
  }
  // The search covers the whole path, not just the last part, so a folder with ".out." in its name
  // would count as well. Keep such names out of the test tree.
  bool IsLocalizedFileName(const std::string& path) const override {
    return path.find(".out.") != std::string::npos;
  }
  // The name is recorded and then passed on, because the base class does the counting that
  // CountWork reports.
  void CountFile(const std::string& fileName, bool build) override {
    Counted.push_back(fileName);
    TFilesTarget::CountFile(fileName, build);
  }
  // The base runs first here, unlike in CountFile, because the current file is expected to be set
  // once it has returned.
  void ProcessFile(const std::string& fileName, bool build) override {
    TFilesTarget::ProcessFile(fileName, build);
    EXPECT_EQ(GetCurrentFile(), fileName);
    Processed.push_back(fileName);
  }
};

// A kind whose own preset is the .NET bundle.
class TNetPresetTarget : public TWalkTestTarget {
  GS_OBJECT(TNetPresetTarget)
 public:
  // A virtual call made from a base class constructor cannot reach this class's override of
  // GetLocalizedFilePreset. SetDefaults therefore has to run here for a new object to start at
  // preset 3.
  TNetPresetTarget() { SetDefaults(); }
  int GetLocalizedFilePreset() const override { return 3; }
};

// GoogleTest builds a new fixture object for each test, so doc starts empty each time and no
// targets carry over. The classes registered with the factory do carry over.
class FileTargetTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The factory outlives a single test, so from the second test on the classes are already known
    // and must not be registered again.
    for (TTargetClass c : {TargetClassOf<TWalkTestTarget>(), TargetClassOf<TNetPresetTarget>()})
      if (!TTargetFactory::Instance()->FindClass(c->Name)) RegisterTarget(c);
    // A realistic tree: sources in sub-folders, a backup, a non-matching
    // file and one of the target's own outputs.
    for (const char* name : {"src/main.c", "src/b.c", "src/notes.txt", "src/old.c.bak", "src/x.out.c",
                             "src/util/u.c", "src/util/deep/d.c", "src/tests/t.c"}) {
      // Several names share a folder. create_directories accepts one that already exists, so the
      // repeats do no harm.
      fs::create_directories(fs::path(Path(name)).parent_path());
      WriteFile(Path(name), "int x;\n");
    }
    // The document needs its file name before targets are added, since their names are worked out
    // relative to the project's folder, as in "src/main.c".
    doc.SetFileName(Path("p.gpr"));
  }
  void TearDown() override {
    // doc is a member and is destroyed after TearDown, so the closing state is set here while the
    // fixture is still up. Documents loaded inside a test get the same state by hand before they
    // go out of scope.
    doc.SetState(dsClosing);
    DocumentTest::TearDown();
  }
  // The document owns the new target, and the returned pointer is valid only while the document
  // keeps it.
  TWalkTestTarget* AddWalkTarget(const std::string& pattern, bool subdirs) {
    // Attached first, so that the name is the path relative to the project.
    auto owned = std::make_unique<TWalkTestTarget>();
    // The plain pointer is taken before the move, which leaves owned empty. The later calls
    // therefore go through raw.
    TWalkTestTarget* raw = owned.get();
    raw->SetParent(&doc, std::move(owned));
    raw->SetFileName(Path(pattern));
    raw->SetSubdirs(subdirs);
    return raw;
  }
  // Takes a copy and strips the test folder from each path, so <folder>/src/b.c becomes src/b.c.
  // lexically_relative works on the text alone and does not resolve links, so a path reached
  // through a link would still show the link's name.
  std::vector<std::string> Relative(std::vector<std::string> files) const {
    for (std::string& f : files) f = fs::path(f).lexically_relative(folder).string();
    return files;
  }
  // Sorting makes the comparisons independent of the order in which the disk lists a folder's
  // files.
  static std::vector<std::string> Sorted(std::vector<std::string> files) {
    std::sort(files.begin(), files.end());
    return files;
  }

  TDocument doc;
};

TEST_F(FileTargetTest, WalkTakesMatchingFilesAndSubfoldersAfterTheirFolder) {
  TWalkTestTarget* target = AddWalkTarget("src/*.c", false);
  // The odd start value shows that CountWork sets the count instead of adding to it, since adding
  // two files to -1 would give 199.
  int count = -1;
  EXPECT_TRUE(target->CountWork(false, count));
  // The folder also holds notes.txt and old.c.bak, which the pattern does not match, and x.out.c,
  // which the target takes for its own output. Two files remain.
  EXPECT_EQ(Sorted(Relative(target->Counted)), (std::vector<std::string>{"src/b.c", "src/main.c"}));
  // Each file counts as 100 units of work, so two files give 200 and the five files of the later
  // walk give 500.
  EXPECT_EQ(count, 200);
  EXPECT_EQ(target->GetWorkCount(), 200);
  EXPECT_TRUE(target->GetCurrentFile().empty());

  target->SetSubdirs(true);
  // Counted still holds the two names of the first walk. Processed needs no clearing because
  // Process has not run yet.
  target->Counted.clear();
  target->CountWork(false, count);
  target->Process(false);
  const std::vector<std::string> all{"src/b.c", "src/main.c", "src/tests/t.c", "src/util/deep/d.c", "src/util/u.c"};
  EXPECT_EQ(Sorted(Relative(target->Counted)), all);
  EXPECT_EQ(Sorted(Relative(target->Processed)), all);
  EXPECT_EQ(count, 500);
  // The files of a folder come before those of its sub-folders.
  std::vector<std::string> order = Relative(target->Processed);
  // Gives the index in the processing order, or the list's size for a name that is not there. The
  // comparison with the full list above has already checked that the names are present.
  auto position = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  // Taking the later of the two top files checks both at once against the first file below. Where
  // src/tests/t.c comes is left open, because the order among sibling folders is not part of the
  // rule.
  EXPECT_LT(std::max(position("src/b.c"), position("src/main.c")), position("src/util/u.c"));
  EXPECT_LT(position("src/util/u.c"), position("src/util/deep/d.c"));
  EXPECT_TRUE(target->GetCurrentFile().empty());
}

TEST_F(FileTargetTest, ExclusionMasksAndOwnOutputs) {
  TWalkTestTarget* target = AddWalkTarget("src/*.c", true);
  // Together the masks leave a single file: the first drops main.c, the second drops u.c and also
  // deep/d.c one level further down, and the third drops t.c. x.out.c is dropped without a mask.
  target->SetExcludedFiles({"M*.C", Path("src/util/*"), "*\\tests\\*"});
  target->Process(false);
  EXPECT_EQ(Relative(target->Processed), (std::vector<std::string>{"src/b.c"}));

  struct Case {
    std::string file;
    bool excluded;
  };
  const Case cases[] = {
      {Path("src/main.c"), true},      // a bare mask matches the name, ignoring case
      {Path("src/util/u.c"), true},    // a mask with a folder matches the path
      {Path("src/tests/t.c"), true},   // '\' in a mask stands for '/'
      {Path("src/x.out.c"), true},     // one of the target's own outputs
      {Path("src/b.c"), false},
      {Path("src/main.cpp"), false},
  };
  // IsExcluded looks at masks and own outputs only. src/main.cpp is therefore not excluded,
  // although it does not exist and does not match the target's pattern: "M*.C" has to match the
  // name to its end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(target->IsExcluded(c.file), c.excluded);
  }
  // The target's own file is never taken for one of its outputs.
  target->SetFileName(Path("src/x.out.c"));
  // With the masks gone, the two results below can come only from the rule about own outputs.
  // src/y.out.c is not on disk, so the name alone decides.
  target->SetExcludedFiles({});
  EXPECT_FALSE(target->IsExcluded(Path("src/x.out.c")));
  EXPECT_TRUE(target->IsExcluded(Path("src/y.out.c")));
}

TEST_F(FileTargetTest, FindFirstFileSkipsExcludedFiles) {
  TWalkTestTarget* target = AddWalkTarget("src/*.c", false);
  target->SetExcludedFiles({"*.c"});
  EXPECT_EQ(target->FindFirstFile(), "");
  // With main.c masked and x.out.c taken for an output, b.c is the only candidate left, so the
  // result does not depend on the listing order.
  target->SetExcludedFiles({"main.c"});
  EXPECT_EQ(target->FindFirstFile(), Path("src/b.c"));
  // A folder that does not exist gives an empty result, just like a folder where every match is
  // excluded.
  target->SetFileName(Path("nothing/*.c"));
  EXPECT_EQ(target->FindFirstFile(), "");
}

TEST_F(FileTargetTest, LinkLoopsAreNotFollowed) {
  // A link back to the top and one to a folder outside the tree.
  fs::create_directory_symlink(Path("src"), Path("src/util/loop"));
  fs::create_directories(Path("outside"));
  WriteFile(Path("outside/o.c"), "");
  // This link closes no loop, yet the walk has to pass it by as well. Following it would add o.c
  // and bring the count to 600.
  fs::create_directory_symlink(Path("outside"), Path("src/linked"));
  TWalkTestTarget* target = AddWalkTarget("src/*.c", true);
  int count = 0;
  target->CountWork(false, count);
  // This is the same 500 as for the five real files without links. It also shows that the list
  // checked below is not empty.
  EXPECT_EQ(count, 500);
  for (const std::string& file : target->Counted) {
    EXPECT_EQ(file.find("loop"), std::string::npos) << file;
    EXPECT_EQ(file.find("linked"), std::string::npos) << file;
  }
}

// Every preset for the files of a pattern target with sub-folders: the
// output keeps the sub-folder below the target's folder.
TEST_F(FileTargetTest, EveryPresetNamesThePatternTargetsFiles) {
  TWalkTestTarget* target = AddWalkTarget("src/*.c", true);
  doc.AddLanguageCode("de_DE");
  const TGsProjectLanguage* german = doc.GetLanguage(0);
  const std::string out = Path("out");
  struct Case {
    int preset;
    const char* main;
    const char* deep;
  };
  // The part of the path below the target's folder is kept and the language is added after it.
  // With the target in src, src/util/deep/d.c keeps util/deep, so preset 0 gives
  // out/util/deep/de_DE/d.c. Presets 0 and 2 make a language folder, 1, 3 and 4 put the code into
  // the file name, and 5 replaces the extension.
  const Case cases[] = {
      {0, "out/de_DE/main.c", "out/util/deep/de_DE/d.c"},
      {1, "out/main_de_DE.c", "out/util/deep/d_de_DE.c"},
      {2, "out/de-DE/main.c", "out/util/deep/de-DE/d.c"},
      {3, "out/main.de-DE.c", "out/util/deep/d.de-DE.c"},
      {4, "out/main_de-DE.c", "out/util/deep/d_de-DE.c"},
      {5, "out/main.DEU", "out/util/deep/d.DEU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    TLocalizedFile settings;
    // The preset is applied first and the folder set afterwards, so nothing the preset assigns can
    // replace the folder.
    settings.ApplyPreset(c.preset);
    settings.OutputDir = out;
    target->SetLocalizedFile(settings);
    EXPECT_EQ(target->LocalizedFile().GetFileNameForLanguage(Path("src/main.c"), german, false), Path(c.main));
    EXPECT_EQ(target->LocalizedFile().GetFileNameForLanguage(Path("src/util/deep/d.c"), german, false),
              Path(c.deep));
  }
  // Without an output folder the outputs stay in the source tree.
  TLocalizedFile settings;
  target->SetLocalizedFile(settings);
  // With true as the last argument the language folder has to exist after the call, which the next
  // check confirms on disk.
  EXPECT_EQ(target->LocalizedFile().GetFileNameForLanguage(Path("src/util/u.c"), german, true),
            Path("src/util/de_DE/u.c"));
  EXPECT_TRUE(fs::is_directory(Path("src/util/de_DE")));
  // No current language: "all".
  EXPECT_EQ(target->LocalizedFile().GetFileNameFor(Path("src/b.c"), false), Path("src/all/b.c"));
}

TEST_F(FileTargetTest, ProjectFileRoundTrip) {
  doc.AddLanguageCode("de_DE");
  TWalkTestTarget* target = AddWalkTarget("src/*.c", true);
  target->SetCommentTags(u"gsz;tr");
  // An empty list is a value of its own and has to come back empty.
  target->SetExcludeTags(u"");
  target->SetExcludedFiles({"*.bak", "tests/*"});
  // The date counts days, so .5 is half a day and a date cut to whole days would be noticed. The
  // tolerance of 1e-6 further down is less than a tenth of a second.
  target->SetScanDate(45000.5);
  TLocalizedFile settings;
  settings.ApplyPreset(2);
  settings.Coding = lfcIso;
  settings.OutputDir = Path("out");
  target->SetLocalizedFile(settings);
  // A second target that stays at its preset.
  TWalkTestTarget* plain = AddWalkTarget("src/util/*.c", false);
  ASSERT_TRUE(doc.SaveToFile(Path("p.gpr")));

  const std::string text = ReadFile(Path("p.gpr"));
  EXPECT_NE(text.find("filename=\"src/*.c\""), std::string::npos) << text;
  // The output folder is written relative to the target's folder, not the project's: from src the
  // way to out is ../out. The file name above is relative to the project.
  EXPECT_NE(text.find("outputdir=\"../out\""), std::string::npos) << text;
  EXPECT_NE(text.find("subdirs=\"1\""), std::string::npos);
  // Only the first target writes its naming; the mask list comes before it.
  EXPECT_EQ(text.find("<localizedfile"), text.rfind("<localizedfile"));
  EXPECT_LT(text.find("<excludefiles>"), text.find("<localizedfile"));

  TDocument loaded;
  loaded.LoadFromFile(Path("p.gpr"));
  ASSERT_EQ(loaded.GetTargetCount(), 2);
  // Looking targets up by name keeps the test independent of their order. The cast gives null both
  // for a missing target and for one of another class, and the assertion below catches either.
  auto* a = dynamic_cast<TWalkTestTarget*>(loaded.FindTargetByName(target->GetName()));
  auto* b = dynamic_cast<TWalkTestTarget*>(loaded.FindTargetByName(plain->GetName()));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetFileName(), target->GetFileName());
  EXPECT_EQ(a->GetCommentTagList(), u"gsz;tr");
  EXPECT_EQ(a->GetExcludeTagList(), u"");
  EXPECT_EQ(a->GetExcludedFiles(), target->GetExcludedFiles());
  EXPECT_TRUE(a->GetSubdirs());
  EXPECT_NEAR(a->GetScanDate(), 45000.5, 1e-6);
  EXPECT_TRUE(a->LocalizedFile().IsEqual(target->LocalizedFile()));
  EXPECT_TRUE(a->HasSameSettings(*target));
  // The preset target reads back with its preset and its own folder.
  EXPECT_TRUE(b->LocalizedFile().IsPreset(0));
  // This target was never given an output folder. The value follows from the folder of its own
  // file pattern.
  EXPECT_EQ(b->LocalizedFile().OutputDir, Path("src/util"));
  EXPECT_FALSE(b->GetSubdirs());
  EXPECT_EQ(b->GetScanDate(), 0);
  loaded.SetState(dsClosing);
}

// Separators that equal the writer preset's but not the coding's default
// keep their value through saving and loading.
TEST_F(FileTargetTest, SeparatorsSurviveSavingWhateverTheCoding) {
  struct Case {
    int preset;
    TLocalizedFileCoding coding;
    const char* localeSeparator;
    const char* countrySeparator;
  };
  // The rule at stake is that a separator must be written whenever the reader would otherwise fill
  // in a different one. For lfcNet the reader's defaults are "." and "-", so "_" and "_" would be
  // lost if they were left out for matching preset 0.
  const Case cases[] = {
      {0, lfcNet, "_", "_"},       // the preset's separators, not .NET's
      {4, lfcIso, "_", "-"},       // preset 4 itself with another kind
      {0, lfcWindows, "_", "_"},
      {0, lfcGlossant, "", "~"},   // an empty separator stays empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.preset) + " " + std::to_string(c.coding));
    TTarget* existing = doc.GetFirstTarget();
    // doc is shared by the cases, so the target of the previous case is removed first. Otherwise
    // GetFirstTarget on the loaded document would return the old one.
    if (existing) doc.DeleteTarget(0);
    TWalkTestTarget* target = AddWalkTarget("src/*.c", false);
    TLocalizedFile settings;
    settings.ApplyPreset(c.preset);
    // This must follow ApplyPreset, which sets the kind too. Preset 4 puts the language into the
    // file name, so here the result differs from that preset.
    settings.Kind = lfkDirectory;
    settings.Coding = c.coding;
    settings.LocaleSeparator = c.localeSeparator;
    settings.CountrySeparator = c.countrySeparator;
    settings.OutputDir = Path("out");
    target->SetLocalizedFile(settings);
    ASSERT_TRUE(doc.SaveToFile(Path("p.gpr")));
    TDocument loaded;
    loaded.LoadFromFile(Path("p.gpr"));
    auto* back = dynamic_cast<TFileTarget*>(loaded.GetFirstTarget());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->LocalizedFile().LocaleSeparator, c.localeSeparator);
    EXPECT_EQ(back->LocalizedFile().CountrySeparator, c.countrySeparator);
    EXPECT_EQ(back->LocalizedFile().Coding, c.coding);
    loaded.SetState(dsClosing);
  }
}

TEST_F(FileTargetTest, ReadingOlderAndHandWrittenForms) {
  // Sub-folders are switched on so that the saved text contains subdirs="1", which the first
  // replacement below looks for.
  AddWalkTarget("src/*.c", true);
  ASSERT_TRUE(doc.SaveToFile(Path("p.gpr")));
  std::string text = ReadFile(Path("p.gpr"));
  // An older project: the comment tags under their old name, no subdirs,
  // and a naming element with an unknown kind, an unknown coding and no
  // separators.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace(" subdirs=\"1\"", " includetags=\"old;tags\"");
  // The element goes in just before the closing tag. Its folder uses a backslash and is relative
  // to src, so "..\out" has to be read as the out folder beside src.
  replace("</target>", "  <localizedfile kind=\"lfkNoSuchKind\" coding=\"lfcNet\" outputdir=\"..\\out\"/>\n</target>");
  WriteFile(Path("q.gpr"), text);
  TDocument loaded;
  loaded.LoadFromFile(Path("q.gpr"));
  auto* back = dynamic_cast<TFilesTarget*>(loaded.GetFirstTarget());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetCommentTagList(), u"old;tags");
  // The flag was on when the project was saved. Without the attribute it reads as off.
  EXPECT_FALSE(back->GetSubdirs());
  const TLocalizedFile& lf = back->LocalizedFile();
  EXPECT_EQ(lf.Kind, lfkDirectory);  // the unknown name left the preset's
  EXPECT_EQ(lf.Coding, lfcNet);
  EXPECT_EQ(lf.LocaleSeparator, ".");  // the coding's defaults
  EXPECT_EQ(lf.CountrySeparator, "-");
  EXPECT_EQ(lf.OutputDir, Path("out"));
  loaded.SetState(dsClosing);

  // commenttags wins over includetags.
  replace("includetags=\"old;tags\"", "includetags=\"old\" commenttags=\"new\"");
  WriteFile(Path("q.gpr"), text);
  TDocument again;
  again.LoadFromFile(Path("q.gpr"));
  EXPECT_EQ(dynamic_cast<TFileTarget*>(again.GetFirstTarget())->GetCommentTagList(), u"new");
  again.SetState(dsClosing);
}

TEST_F(FileTargetTest, AKindsOwnPresetIsNotWritten) {
  auto owned = std::make_unique<TNetPresetTarget>();
  owned->SetFileName(Path("src/main.c"));
  EXPECT_TRUE(owned->LocalizedFile().IsPreset(3));
  TNetPresetTarget* target = owned.get();
  target->SetParent(&doc, std::move(owned));
  ASSERT_TRUE(doc.SaveToFile(Path("p.gpr")));
  // The naming is compared with the preset of the target's own kind, here 3, and not with preset
  // 0. An unchanged target therefore writes no element.
  EXPECT_EQ(ReadFile(Path("p.gpr")).find("<localizedfile"), std::string::npos);
  // Against its own preset only the kind is written.
  TLocalizedFile settings = target->LocalizedFile();
  settings.Kind = lfkDirectory;
  target->SetLocalizedFile(settings);
  ASSERT_TRUE(doc.SaveToFile(Path("p.gpr")));
  std::string text = ReadFile(Path("p.gpr"));
  EXPECT_NE(text.find("<localizedfile kind=\"lfkDirectory\"/>"), std::string::npos) << text;
  TDocument loaded;
  loaded.LoadFromFile(Path("p.gpr"));
  auto* back = dynamic_cast<TFileTarget*>(loaded.GetFirstTarget());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->LocalizedFile().Kind, lfkDirectory);
  // Neither the coding nor the separator is in the file. Both come from preset 3, so the reader
  // has to start from the preset of the target's own kind before it applies the attributes.
  EXPECT_EQ(back->LocalizedFile().Coding, lfcNet);
  EXPECT_EQ(back->LocalizedFile().CountrySeparator, "-");
  loaded.SetState(dsClosing);
}

TEST_F(FileTargetTest, FileDateCheckAtTheEndOfAScan) {
  TWalkTestTarget* target = AddWalkTarget("src/main.c", false);
  const double now = GetFileDateTime(Path("src/main.c"), true);
  // Zero stands for no date, so the cases below would mean nothing if the file's date could not be
  // read.
  ASSERT_NE(now, 0);
  // Dates count in days and a day has 1440 minutes.
  const double minute = 1.0 / 1440;
  struct Case {
    double stored;
    const char* message;  // nullptr: none
  };
  const std::string name = Path("src/main.c");
  // A stored date of 0 means there was no earlier scan, so nothing is reported. One minute before
  // the file's date means the file is newer than the last scan, and one minute after means it is
  // older.
  const Case cases[] = {
      {0, nullptr},
      {now, nullptr},
      {now - minute, "file has been changed since the last scan."},
      {now + minute, "file is older than in the previous scan."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    task.ClearLog();
    // EndScan replaces the stored date with the file's own, so each case has to set its date
    // again. The log is cleared for the same reason, as an earlier message would satisfy or spoil
    // the search.
    target->SetScanDate(c.stored);
    target->EndScan();
    EXPECT_DOUBLE_EQ(target->GetScanDate(), now);
    std::string log = WideToUtf8(task.GetText());
    if (c.message)
      EXPECT_NE(log.find("\"" + name + "\" " + c.message), std::string::npos) << log;
    else
      EXPECT_EQ(log.find(name), std::string::npos) << log;
  }
  // A missing file reads as older and clears the date.
  fs::remove(name);
  task.ClearLog();
  // The counter is compared with its value before the scan, so the check does not rely on ClearLog
  // resetting it.
  const int warnings = task.GetWarnings();
  target->SetScanDate(now);
  target->EndScan();
  // The date of a missing file reads as 0, which is less than any stored date. That gives the
  // "older" message, and the 0 is then stored.
  EXPECT_EQ(target->GetScanDate(), 0);
  EXPECT_NE(WideToUtf8(task.GetText()).find("older than in the previous scan"), std::string::npos);
  EXPECT_EQ(task.GetWarnings(), warnings + 1);
}

TEST_F(FileTargetTest, CopyMakesAWritableCopyAndLeavesTheOriginal) {
  TWalkTestTarget* target = AddWalkTarget("src/*.c", false);
  const std::string source = Path("src/main.c");
  // Without an option, permissions replaces all the bits, so the source is now read-only, as files
  // under version control can be.
  fs::permissions(source, fs::perms::owner_read | fs::perms::group_read);
  const fs::perms before = fs::status(source).permissions();
  // The folder out/de does not exist yet, so CopyFile has to create it.
  ASSERT_TRUE(target->CopyFile(source, Path("out/de/main.c")));
  EXPECT_EQ(ReadFile(Path("out/de/main.c")), "int x;\n");
  // The source has no write permission, so a copy that took over its permissions unchanged would
  // fail here and could not be overwritten later.
  EXPECT_NE(fs::status(Path("out/de/main.c")).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(fs::status(source).permissions(), before);
  // A second copy overwrites the first.
  fs::permissions(source, fs::perms::owner_write, fs::perm_options::add);
  WriteFile(source, "int y;\n");
  ASSERT_TRUE(target->CopyFile(source, Path("out/de/main.c")));
  EXPECT_EQ(ReadFile(Path("out/de/main.c")), "int y;\n");
  const std::string log = WideToUtf8(task.GetText());
  EXPECT_NE(log.find("Copying \"" + source + "\" to \"" + Path("out/de/main.c") + "\"... "), std::string::npos)
      << log;

  task.ClearLog();
  const int errors = task.GetErrors();
  // A missing source gives false and exactly one error, and leaves no empty file at the
  // destination.
  EXPECT_FALSE(target->CopyFile(Path("src/missing.c"), Path("out/de/missing.c")));
  EXPECT_EQ(task.GetErrors(), errors + 1);
  EXPECT_FALSE(fs::exists(Path("out/de/missing.c")));
}

TEST_F(FileTargetTest, TaskCaptionsByModeAndOutput) {
  doc.AddLanguageCode("de_DE");
  TWalkTestTarget* target = AddWalkTarget("src/main.c", false);
  const std::string file = Path("src/main.c");
  EXPECT_EQ(WideToUtf8(target->GetTaskCaption()), "Scanning file \"" + file + "\"");
  // The captions for building need both a current language and the building state. Index 0 is
  // de_DE, the only language added.
  doc.SetCurrentLanguageIndex(0);
  doc.SetBuilding(true);
  const std::string output = target->GetOutputFileName();
  EXPECT_EQ(output, Path("src/de_DE/main.c"));
  // The name is asked for instead of spelled out, because it depends on whether locale names are
  // loaded.
  const std::string language = WideToUtf8(doc.GetLanguage(0)->GetDisplayName(false));
  struct Case {
    std::uint8_t item;
    std::string expected;
  };
  const Case cases[] = {
      {oiLocalizedFile, "Building \"" + output + "\", the " + language + " version of \"" + file + "\""},
      {oiResourceLibrary, "Building \"" + output + "\", the " + language + " resource file of \"" + file + "\""},
      {oiMultilingualFile,
       "Building the " + language + " part of \"" + output + "\", the multilingual file of \"" + file + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    doc.SetOutputItem(c.item);
    EXPECT_EQ(WideToUtf8(target->GetTaskCaption()), c.expected);
  }
  doc.SetBuilding(false);
}

TEST_F(FileTargetTest, NamesTagsAndFiles) {
  TWalkTestTarget* target = AddWalkTarget("src/main.c", false);
  EXPECT_EQ(target->GetName(), u"src/main.c");
  // A target given its file before it joins the document takes the
  // relative name when it joins.
  auto detached = std::make_unique<TWalkTestTarget>();
  detached->SetFileName(Path("src/util/u.c"));
  // Without a document there is no project folder to be relative to, so the name is just the last
  // part of the path.
  EXPECT_EQ(detached->GetName(), u"u.c");
  TWalkTestTarget* joined = detached.get();
  joined->SetParent(&doc, std::move(detached));
  EXPECT_EQ(joined->GetName(), u"src/util/u.c");
  EXPECT_EQ(target->GetCaption(), u"src/main.c");
  EXPECT_EQ(target->GetOriginalName(), u"main.c");
  EXPECT_EQ(target->GetDirectory(), Path("src"));
  EXPECT_EQ(target->GetDefaultProjectFileName(), Path("src/main.gpr"));
  target->SetFileName(Path("src/*.c"));
  // A pattern offers no file name to derive the project's name from, so a fixed one is used in the
  // same folder.
  EXPECT_EQ(target->GetDefaultProjectFileName(), Path("src/Untitled.gpr"));

  struct Case {
    WideString tags;
    int count;
    WideString last;
  };
  // The count is the number of semicolons plus one. "a;b;" has two, so it gives three tags with an
  // empty last one, and an empty list still counts as one empty tag.
  const Case cases[] = {{u"", 1, u""}, {u"gsz", 1, u"gsz"}, {u"a;b;", 3, u""}, {u"a;bc", 2, u"bc"}};
  for (const Case& c : cases) {
    target->SetCommentTags(c.tags);
    target->SetExcludeTags(c.tags);
    EXPECT_EQ(target->CommentTagCount(), c.count);
    EXPECT_EQ(target->GetCommentTag(c.count - 1), c.last);
    EXPECT_EQ(target->ExcludeTagCount(), c.count);
  }

  // The target goes back from the pattern to a single file, which the checks from here on rely on.
  target->SetFileName(Path("src/main.c"));
  std::vector<std::string> files;
  target->ListFiles(files);
  EXPECT_EQ(files, std::vector<std::string>{Path("src/main.c")});
  EXPECT_TRUE(target->CanRunOriginal());
  EXPECT_EQ(target->GetLocalizedDate(), 0);

  // Localized files found per language.
  doc.AddLanguageCode("de_DE");
  doc.AddLanguageCode("fr_FR");
  // Only the French file is created. FindLocalizedFiles reports files that exist, so German is
  // missing from the result and one entry remains.
  fs::create_directories(Path("src/fr_FR"));
  WriteFile(Path("src/fr_FR/main.c"), "");
  std::vector<std::pair<AnsiString, std::string>> found;
  target->FindLocalizedFiles(found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].second, Path("src/fr_FR/main.c"));
  // Index 1 is fr_FR, the second language added. The date was 0 above, when no language was
  // current, and is now that of the French file.
  doc.SetCurrentLanguageIndex(1);
  EXPECT_NE(target->GetLocalizedDate(), 0);
  files.clear();
  target->ListFiles(files);
  // With a language current, ListFiles adds nothing, although it listed the source file above when
  // none was.
  EXPECT_TRUE(files.empty());

  // A new target for another file keeps the class.
  auto other = target->CreateForFile(Path("src/b.c"));
  ASSERT_NE(dynamic_cast<TWalkTestTarget*>(other.get()), nullptr);
  EXPECT_EQ(other->GetFileName(), Path("src/b.c"));
}

TEST_F(FileTargetTest, SettersMarkTheProjectModifiedOnlyOnChange) {
  TWalkTestTarget* target = AddWalkTarget("src/*.c", false);
  // Adding the target changes the project, so the flag is cleared before the setters are tried.
  doc.SetModified(false);
  // The target already has this tag list, so setting it again is no change. The same holds for the
  // empty mask list, the flag and the naming below.
  target->SetCommentTags(u"gsz");
  target->SetExcludedFiles({});
  target->SetSubdirs(false);
  TLocalizedFile same = target->LocalizedFile();
  target->SetLocalizedFile(same);
  EXPECT_FALSE(doc.IsModified());
  target->SetSubdirs(true);
  EXPECT_TRUE(doc.IsModified());
  doc.SetModified(false);
  target->SetExcludedFiles({"*.h"});
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(FileTargetTest, AssignCopiesTheFileTargetPart) {
  TWalkTestTarget* target = AddWalkTarget("src/*.c", true);
  target->SetCommentTags(u"x");
  target->SetExcludedFiles({"*.h"});
  TLocalizedFile settings;
  settings.ApplyPreset(5);
  target->SetLocalizedFile(settings);
  TWalkTestTarget copy;
  copy.Assign(*target);
  EXPECT_EQ(copy.GetFileName(), target->GetFileName());
  EXPECT_EQ(copy.GetCommentTagList(), u"x");
  EXPECT_TRUE(copy.LocalizedFile().IsPreset(5));
  // The naming refers back to its target. Assign must leave that pointer on the copy, since one
  // taken over from the source would tie the copy's naming to another target.
  EXPECT_EQ(copy.LocalizedFile().Owner, &copy);
  // The mask list and the sub-folder flag are set by the dialogs, not by
  // Assign.
  EXPECT_TRUE(copy.GetExcludedFiles().empty());
  EXPECT_FALSE(copy.GetSubdirs());
}

// A target that was never changed, and one of each naming, read back from
// the project compares same-settings with the one that was saved; a kind
// with its own preset and the source-code target included.
TEST_F(FileTargetTest, SavedTargetsReadBackWithTheSameSettings) {
  // The source-code target needs its class registered too, or loading could not create one. SetUp
  // registers only the two test classes.
  RegisterSourceTarget();
  doc.AddLanguageCode("de_DE");
  // These pointers do not own anything. The targets belong to doc and stay in it to the end of the
  // test.
  std::vector<TFileTarget*> targets;
  targets.push_back(AddWalkTarget("src/*.c", false));
  auto net = std::make_unique<TNetPresetTarget>();
  TNetPresetTarget* netRaw = net.get();
  netRaw->SetParent(&doc, std::move(net));
  netRaw->SetFileName(Path("src/util/*.c"));
  targets.push_back(netRaw);
  for (const char* name : {"src/main.c", "src/tests/*.c"}) {
    auto source = std::make_unique<TSourceTarget>();
    TSourceTarget* raw = source.get();
    raw->SetParent(&doc, std::move(source));
    raw->SetFileName(Path(name));
    targets.push_back(raw);
  }
  TWalkTestTarget* moved = AddWalkTarget("src/util/deep/*.c", false);
  TLocalizedFile naming;
  naming.ApplyPreset(4);
  naming.OutputDir = Path("out");
  moved->SetLocalizedFile(naming);
  targets.push_back(moved);
  ASSERT_TRUE(doc.SaveToFile(Path("p.gpr")));

  TDocument loaded;
  loaded.LoadFromFile(Path("p.gpr"));
  ASSERT_EQ(loaded.GetTargetCount(), static_cast<int>(targets.size()));
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(std::string(targets[i]->ClassName()) + " " + targets[i]->GetFileName());
    TTarget* back = loaded.FindTargetByName(targets[i]->GetName());
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->ClassName(), targets[i]->ClassName());
    // The comparison is made both ways round, so a setting that only one side looks at would still
    // be noticed.
    EXPECT_TRUE(back->HasSameSettings(*targets[i]));
    EXPECT_TRUE(targets[i]->HasSameSettings(*back));
  }
  // An output folder that is really elsewhere still differs.
  TLocalizedFile elsewhere;
  // Starting from the target's present naming leaves the output folder as the only difference.
  elsewhere.Assign(targets[0]->LocalizedFile());
  elsewhere.OutputDir = Path("elsewhere");
  targets[0]->SetLocalizedFile(elsewhere);
  // Only the target in doc was changed. The loaded one still has the folder that was saved, so the
  // two must now differ.
  EXPECT_FALSE(loaded.FindTargetByName(targets[0]->GetName())->HasSameSettings(*targets[0]));
  loaded.SetState(dsClosing);
}

// The console builder never loads the locale table's names: the captions
// name the language in the platform's English all the same, and a loaded
// table still names it in the table's words.
TEST_F(FileTargetTest, CaptionsNameTheLanguageWithoutLoadedLocaleNames) {
  // The table is shared by the whole process, so names that another test loaded have to go first.
  // It is cleared again at the end for the tests that follow.
  ClearLocaleNames();
  struct Case {
    AnsiString code;
    std::string name;
  };
  // The script in a code is not always repeated in the name: uz_UZ.cyr gives "Cyrillic", while
  // sr_SP.lat gives plain "Serbian". For zh_TW the word "Traditional" appears although the code
  // names no script.
  const Case cases[] = {
      {"de_DE", "German (Germany)"},
      {"de", "German"},
      {"zh_TW", "Chinese, Traditional (Taiwan)"},
      {"sr_SP.lat", "Serbian (Serbia and Montenegro)"},
      {"uz_UZ.cyr", "Uzbek, Cyrillic (Uzbekistan)"},
      {"no_NO_NYNORSK", "Norwegian, Nynorsk (Norway)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(WideToUtf8(TGsProjectLanguage::CreateFromCode(c.code)->GetDisplayName(false)), c.name);
  }
  doc.AddLanguageCode("de_DE");
  TWalkTestTarget* target = AddWalkTarget("src/main.c", false);
  doc.SetCurrentLanguageIndex(0);
  doc.SetBuilding(true);
  const std::string caption = WideToUtf8(target->GetTaskCaption());
  // The searched text starts with the quote that closes the output's name and ends with the one
  // that opens the source's, so it pins the language between the two paths.
  EXPECT_NE(caption.find("\", the German (Germany) version of \""), std::string::npos) << caption;
  doc.SetBuilding(false);

  InitLocaleNames();
  // The language's name and the country's name are given separately, and the display name joins
  // them as "Deutsch (Deutschland)".
  SetLocaleNames("de", "DE", "Deutsch", "", "", 0, "Deutschland");
  EXPECT_EQ(TGsProjectLanguage::CreateFromCode("de_DE")->GetDisplayName(false), u"Deutsch (Deutschland)");
  ClearLocaleNames();
}

}  // namespace
}  // namespace gs
