/*
 * Checks path lookup, help and configuration file search, yes/no questions, text and comparison
 * helpers, picture detection, file name parsing and folder listing, mostly against real files. The
 * fixture builds a fresh App/Bin tree for each of its tests and registers a program path inside
 * it, so expected results are composed from app_ and dir_. The folder setup and the current user
 * interface are set through free functions and outlast a test body, so TearDown resets both before
 * deleting the tree. Helpers that need neither are tested without the fixture.
 */
#include "foundation/program_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui_services.h"
#include "tools/test_files.h"

namespace gs {
namespace {
namespace fs = std::filesystem;

// Parent folders come first because an ofstream does not create them. The stream is a temporary,
// so it is closed when the statement ends and the content is there for the next lookup. An
// existing file is truncated.
void Touch(const fs::path& p, const std::string& text = "") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class ProgramFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("program-folders-");
    app_ = (dir_ / "App").string();
    fs::create_directories(dir_ / "App" / "Bin");
    // Only the Bin folder exists; no file named glossant is created, so the folders must come from
    // the path text alone.
    InitProgramFolders(app_ + "/Bin/glossant");
  }
  void TearDown() override {
    DoneProgramFolders();
    // The interfaces registered by tests are locals of the test body and are already destroyed
    // here, so the pointer has to be dropped before anything asks through it.
    SetUserInterface(nullptr);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string app_;
};

TEST_F(ProgramFoldersTest, ProgramAndRootFolders) {
  EXPECT_EQ(ProgramDir(), app_ + "/Bin");
  EXPECT_EQ(RootDir(), app_);
  EXPECT_EQ(ProgramFilePath("x.txt"), app_ + "/Bin/x.txt");
  EXPECT_EQ(RootFilePath("x.txt"), app_ + "/x.txt");
  EXPECT_EQ(FileIfExists(app_ + "/none"), "");
  Touch(app_ + "/Bin/x.txt");
  EXPECT_EQ(FileIfExists(app_ + "/Bin/x.txt"), app_ + "/Bin/x.txt");
  // A folder does not count as a file, and line by line below the reverse holds for
  // DirectoryIfExists: the wrong kind gives an empty string, just like a missing path.
  EXPECT_EQ(FileIfExists(app_ + "/Bin"), "");
  EXPECT_EQ(DirectoryIfExists(app_ + "/Bin"), app_ + "/Bin");
  EXPECT_EQ(DirectoryIfExists(app_ + "/Bin/x.txt"), "");
  // TearDown calls this again, so a second call must be harmless.
  DoneProgramFolders();
  EXPECT_FALSE(ProgramDir().empty());  // falls back to the running executable
}

TEST_F(ProgramFoldersTest, HelpFileCandidatesInOrder) {
  // Files pile up from step to step, so each new one must outrank all those before it. Read from
  // the bottom up, the steps give the search order: help sub-folder, Bin, docs, the App root, and
  // finally the bare name when nothing is found.
  struct Step {
    const char* create;  // made before the lookup
    const char* expected;
  } steps[] = {
      {nullptr, "guide.chm"},
      {"/guide.chm", "/guide.chm"},
      {"/docs/guide.chm", "/docs/guide.chm"},
      {"/Bin/guide.chm", "/Bin/guide.chm"},
      {"/help/guide.chm", "/help/guide.chm"},
  };
  for (const auto& s : steps) {
    if (s.create) Touch(app_ + s.create);
    const std::string expected = s.create ? app_ + s.expected : s.expected;
    EXPECT_EQ(FindHelpFile("guide.chm", "help"), expected);
  }
  // Without a sub-folder the help folder is not looked at.
  EXPECT_EQ(FindHelpFile("guide.chm", ""), app_ + "/Bin/guide.chm");
}

TEST_F(ProgramFoldersTest, ShowHelpFileHandsTopicsToTheUserInterface) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  Touch(app_ + "/help/guide.chm");
  EXPECT_TRUE(ShowHelpFile("guide.chm", "help", "options"));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "help");
  EXPECT_EQ(ui.shown[0].detail, app_ + "/help/guide.chm");
  EXPECT_EQ(ui.shown[0].message, u"options");
  // A help file that is nowhere cannot be shown.
  EXPECT_FALSE(ShowHelpFile("missing.chm", "help", "x"));
  // The failed lookup must not reach the interface, so the count stays at the one entry from
  // before.
  EXPECT_EQ(ui.shown.size(), 1u);
}

TEST_F(ProgramFoldersTest, ConfigurationFilesAreWrittenToTheUserFolderOnly) {
  // Points the user's configuration root into the test tree, so that files in a real home folder
  // cannot change the result.
  setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  const std::string own = (dir_ / "config" / "glossant" / "glossant.gso").string();
  EXPECT_EQ(ConfigDir(), (dir_ / "config" / "glossant").string());
  EXPECT_EQ(ConfigFileForReading("glossant.gso"), own);  // nothing anywhere
  Touch(app_ + "/Bin/glossant.gso");
  EXPECT_EQ(ConfigFileForReading("glossant.gso"), app_ + "/Bin/glossant.gso");  // the shipped one
  EXPECT_EQ(ConfigFileForWriting("glossant.gso"), own);
  // Asking for the writing path has to leave its folder in place. This check must precede
  // Touch(own), which would create the folder itself.
  EXPECT_TRUE(IsDirectoryPath((dir_ / "config" / "glossant").string()));
  Touch(own);
  EXPECT_EQ(ConfigFileForReading("glossant.gso"), own);  // the user's own wins
  unsetenv("XDG_CONFIG_HOME");
}

TEST(ProgramHelpersTest, TextHelpers) {
  // An empty part disappears together with its dot, so no leading, trailing or doubled dots arise.
  EXPECT_EQ(JoinWithDots(u"", u"b", u"c"), u"b.c");
  EXPECT_EQ(JoinWithDots(u"a", u"", u"c"), u"a.c");
  EXPECT_EQ(JoinWithDots(u"a", u"b", u""), u"a.b");
  EXPECT_EQ(JoinWithDots(u"", u"", u""), u"");

  // The first break in the text decides: "a\rb\n" is nlCr although a line feed follows later. Two
  // different break characters side by side count as one pair in either order, and text without a
  // break yields nlLf.
  struct Case {
    std::u16string text;
    TGsNewLine kind;
  } cases[] = {{u"a\nb", nlLf}, {u"a\r\n", nlCrLf}, {u"a", nlLf},     {u"a\rb\n", nlCr},
               {u"\n\r", nlLfCr}, {u"x\r", nlCr},   {u"", nlLf}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(GetLineBreakKind(c.text), c.kind);
  }

  WideString s = u"abcdef";
  EXPECT_EQ(SplitOffLeft(s, 2), u"ab");
  EXPECT_EQ(s, u"cdef");
  // Asking for more than is left takes the rest: 10 from the four characters "cdef" returns all
  // four and empties s.
  EXPECT_EQ(SplitOffLeft(s, 10), u"cdef");
  EXPECT_EQ(s, u"");

  // The hash is the escape mark, so a literal one is doubled. The result reads as a, #T, b, ##,
  // #01.
  EXPECT_EQ(WideEscapeWithHex(u"a\tb#\x01", u'\x01'), u"a#Tb###01");
  // Characters in the second argument are left as they are, which is why the tab survives here.
  EXPECT_EQ(EscapeControlChars(u"a\tb\r\n", u"\t"), u"a\tb#C#L");
  // The merged forms turn a CR LF pair into a single #N, the same as a lone line feed; the next
  // check shows the pair in reverse order merging too.
  EXPECT_EQ(EscapeControlCharsMerged(u"a\r\nb\nc", u""), u"a#Nb#Nc");
  EXPECT_EQ(AnsiEscapeWithHexMerged("x\n\ry", '\x7f'), "x#Ny");
}

TEST(ProgramHelpersTest, PictureSignaturesRewindTheStream) {
  // Samples holding zero bytes that matter are built with an explicit length, since a plain
  // literal ends at its first zero. An icon is recognised by IsIconStream but does not count for
  // IsImageStream.
  struct Case {
    std::string bytes;
    bool icon, bmp, gif, png, jpeg, image;
  } cases[] = {
      {std::string("\x89PNG\r\n", 6), false, false, false, true, false, true},
      {"BM6\x00", false, true, false, false, false, true},
      {"GIF89a", false, false, true, false, false, true},
      {std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), false, false, false, false, true, true},
      {std::string("\x00\x00\x01\x00", 4), true, false, false, false, false, false},
      {"\x89P", false, false, false, false, false, false},  // too short for any signature
      {"", false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::istringstream in(c.bytes);
    // Starting in the middle, at offset 3 for a six-byte sample, proves that the checks seek to
    // the beginning themselves.
    in.seekg(static_cast<std::streamoff>(c.bytes.size() / 2));
    EXPECT_EQ(IsIconStream(in), c.icon);
    EXPECT_EQ(IsBmpStream(in), c.bmp);
    EXPECT_EQ(IsGifStream(in), c.gif);
    EXPECT_EQ(IsPngStream(in), c.png);
    EXPECT_EQ(IsJpegStream(in), c.jpeg);
    EXPECT_EQ(IsImageStream(in), c.image);
    // tellg gives -1 on a failed stream, so this also requires that running out of bytes in the
    // short and empty samples leaves no error state behind.
    EXPECT_EQ(in.tellg(), 0);
  }
  EXPECT_THROW(IsImageFile("/nonexistent/picture.png"), EInOutError);
}

TEST(ProgramHelpersTest, ComparisonsAndGeometry) {
  EXPECT_EQ(CompareInt(1, 2), -1);
  EXPECT_EQ(CompareInt(2, 1), 1);
  EXPECT_EQ(CompareInt(2, 2), 0);
  EXPECT_EQ(CompareBool(false, true), -1);
  // The operands must compare as unsigned; as a signed 16-bit value 65535 would be -1 and sort
  // below 1.
  EXPECT_EQ(CompareWord(65535, 1), 1);
  EXPECT_EQ(CompareFloat(0.5, 0.25), 1);
  EXPECT_EQ(CompareCurrency(-10000, 5), -1);
  // Only x takes part, so points with different y values compare equal.
  EXPECT_EQ(ComparePointX({1, 9}, {1, -9}), 0);
  EXPECT_EQ(CompareSizeWidth({3, 0}, {2, 100}), 1);
  EXPECT_LT(CompareAnsiStr("B", "a"), 0);  // ordinal
  EXPECT_GT(CompareAnsiStr("ab", "a"), 0);

  std::vector<WideString> words = {u"pear", u"apple", u"fig"};
  // Order 2 sorts descending, while order 0 further down makes different strings equal.
  std::sort(words.begin(), words.end(),
            [](const WideString& a, const WideString& b) { return CompareWideStrOrdered(a, b, 2) < 0; });
  EXPECT_EQ(words, (std::vector<WideString>{u"pear", u"fig", u"apple"}));
  EXPECT_EQ(CompareWideStrOrdered(u"a", u"b", 0), 0);
  EXPECT_NE(CompareWideStr(u"a", u"A"), 0);  // case-sensitive

  TRect r = MakeRect(10, 20, 0, 5);
  EXPECT_EQ(NormalizeRect(r), (TRect{0, 5, 10, 20}));
  const int values[] = {4, -2, 9};
  EXPECT_EQ(MinIntOf(values), -2);
  EXPECT_EQ(MaxIntOf(values), 9);
  // An empty list has no smallest value, so it raises an exception instead of returning a made-up
  // number.
  EXPECT_THROW(MinIntOf({}), Exception);
}

TEST_F(ProgramFoldersTest, QuestionsGoThroughTheUserInterface) {
  TScriptedUserInterface ui;
  ui.answers = {true, false};
  SetUserInterface(&ui);
  EXPECT_TRUE(AskYesNo(u"Save?", "save_topic"));
  EXPECT_FALSE(ConfirmYesNo(u"Really?"));
  // Both scripted answers are used up by now. The question is still recorded, and the reply falls
  // back to No.
  EXPECT_FALSE(ConfirmYesNo(u"Empty script answers No"));
  ASSERT_EQ(ui.shown.size(), 3u);
  EXPECT_EQ(ui.shown[0].detail, "save_topic");
  EXPECT_EQ(ui.shown[1].detail, "");

  std::istringstream in("yes\nn\n");
  std::ostringstream out;
  TConsoleUserInterface console(in, out);
  SetUserInterface(&console);
  EXPECT_TRUE(ConfirmYesNo(u"First?"));
  EXPECT_FALSE(ConfirmYesNo(u"Second?"));
  // Both input lines have been read, so the end of input must also count as No rather than block
  // or agree.
  EXPECT_FALSE(ConfirmYesNo(u"At the end of input?"));
  EXPECT_NE(out.str().find("First? [y/N]"), std::string::npos);
}

TEST_F(ProgramFoldersTest, FileNamePartsAndFolderCreation) {
  // Both separator styles are parsed. In "a\\b.txt" the leading folder becomes the root, so
  // Folders stays empty.
  struct Case {
    const char* path;
    const char* root;
    std::vector<std::string> folders;
    const char* file;
  } cases[] = {
      {"C:\\a\\b\\c.txt", "C:\\", {"a", "b"}, "c.txt"},
      {"a\\b.txt", "a\\", {}, "b.txt"},
      {"/a/b/c.txt", "/", {"a", "b"}, "c.txt"},
      {"plain.txt", "", {}, "plain.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TMyFileName name;
    name.SetPath(c.path);
    EXPECT_EQ(name.Root, c.root);
    EXPECT_EQ(name.Folders, c.folders);
    EXPECT_EQ(name.FileName, c.file);
    TMyFileName copy;
    copy.Assign(name);
    EXPECT_EQ(copy.FolderCount(), name.FolderCount());
  }
  TMyFileName name;
  name.SetPath(dir_.string() + "/x/y/file.txt");
  EXPECT_EQ(name.GetFolder(name.FolderCount() - 1), "y");
  EXPECT_THROW(name.GetFolder(name.FolderCount()), ERangeError);
  // The working directory belongs to the whole process, so creating the folders must not change
  // it.
  const std::string cwd = fs::current_path().string();
  name.ForceFolders();
  EXPECT_TRUE(IsDirectoryPath(dir_.string() + "/x/y"));
  EXPECT_EQ(fs::current_path().string(), cwd);
}

TEST_F(ProgramFoldersTest, DirListingByKindAndMask) {
  const fs::path d = dir_ / "list";
  Touch(d / "a.txt", "12345");
  Touch(d / "b.dfm");
  fs::create_directories(d / "sub");
  fs::create_directory_symlink(dir_ / "App", d / "link-to-folder");
  // Kind 0 lists files, 1 folders and 2 everything. The mask *.* also matches names without a dot,
  // such as "sub".
  struct Case {
    std::uint8_t kind;
    const char* mask;
    std::vector<std::string> names;
  } cases[] = {
      {0, "*.*", {"a.txt", "b.dfm"}},
      {0, "*.txt", {"a.txt"}},
      {1, "*.*", {"sub"}},  // a link to a folder is not entered as one
      {2, "*.*", {"a.txt", "b.dfm", "link-to-folder", "sub"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    TMyDir dir;
    dir.Folder = d.string();
    dir.Kind = c.kind;
    dir.Mask = c.mask;
    dir.Read();
    std::vector<std::string> names;
    for (int i = 0; i < dir.Count(); ++i) names.push_back(dir.Get(i)->Name);
    // The order in which a file system returns entries is unspecified, so names are sorted before
    // comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.names);
    for (int i = 0; i < dir.Count(); ++i) {
      if (dir.Get(i)->Name == "a.txt") {
        EXPECT_EQ(dir.Get(i)->Size, 5u);
        EXPECT_GT(dir.Get(i)->Date, 40000.0);
      }
    }
    dir.Clear();
    EXPECT_EQ(dir.Count(), 0);
  }
  TMyDir missing;
  missing.Folder = (dir_ / "nowhere").string();
  EXPECT_THROW(missing.Read(), EInOutError);
}

}  // namespace
}  // namespace gs
