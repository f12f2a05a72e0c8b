/*
 * Exercises the helpers for paths, files, text, resources, registry keys and shell calls as they
 * behave on a POSIX system. Tests that touch the disk run inside a fixture that gives each its own
 * folder, while the others work on plain values or on in-memory substitutes for the registry and
 * the user interface. Many are tables of cases run in a loop, with a trace that names the failing
 * row. Some tests change state shared by the whole process, such as environment variables, the
 * debug log, the resource loader or the user interface, and undo that within the same test.
 */
#include "foundation/file_utils.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/char_utils.h"
#include "foundation/debug_log.h"
#include "foundation/file_strings.h"
#include "foundation/program_resources.h"
#include "foundation/shell_utils.h"
#include "foundation/system_info.h"
#include "platform/ui_services.h"
#include "tools/test_files.h"

namespace gs {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as given, and truncation drops older content. The temporary
// stream is closed at the end of the statement, so the text is on disk before the caller goes on.
void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// GoogleTest builds a new fixture object for each test, so files left by one test are not seen by
// the next.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("file-utils-");
    root_ = dir_.string();
  }
  // The owner's rights are added back first, because a folder without them could not be emptied. A
  // failure of that step lands in ec and is ignored.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_);
  }
  // Counts direct children only, hidden ones included, so a forgotten temporary file raises the
  // number.
  std::size_t EntryCount(const fs::path& folder) {
    std::size_t n = 0;
    for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++n;
    return n;
  }
  fs::path dir_;
  std::string root_;
};

// Only p and p/q exist on disk. "./r/../b.txt" still resolves to q/b.txt although there is no
// folder r.
TEST_F(FileUtilsTest, MakeAbsolutePathResolvesAgainstTheBaseWithoutMovingTheCurrentFolder) {
  fs::create_directories(dir_ / "p" / "q");
  const std::string p = root_ + "/p", q = root_ + "/p/q";
  const std::string cwd = fs::current_path().string();
  // emptyGivesBase matters for the rows with an empty file name: with base p, true gives p and
  // false gives an empty text.
  struct Case {
    std::string file, base;
    bool emptyGivesBase;
    std::string expected;
  } cases[] = {
      {"../a.txt", q, false, p + "/a.txt"},
      {"..\\a.txt", q, false, p + "/a.txt"},  // a separator written on Windows
      {"./r/../b.txt", q, false, q + "/b.txt"},
      {"a.txt", p, false, p + "/a.txt"},
      {"a.txt", root_ + "/missing", false, root_ + "/missing/a.txt"},  // a plain name is just appended
      {"/x/a.txt", q, false, "/x/a.txt"},
      {"C:\\x\\a.txt", q, false, "C:\\x\\a.txt"},
      {"", p, true, p},
      {"", p, false, ""},
      {"../a.txt", root_ + "/missing", false, cwd + "/../a.txt"},  // no such base: the current folder
      {"a.txt", "", false, cwd + "/a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file + " | " + c.base);
    EXPECT_EQ(MakeAbsolutePath(c.file, c.base, c.emptyGivesBase), c.expected);
  }
  // The current folder belongs to the whole process, so a resolver that moves it must have moved
  // it back.
  EXPECT_EQ(fs::current_path().string(), cwd);
}

TEST(FilePathTest, RelativePathsAndNames) {
  // These folders need not exist. From /p/q to /p/x/a.txt the common part is /p, so one step up
  // leaves q and x/a.txt follows. /a.txt shares just the root, which takes two steps up.
  struct Rel {
    const char *file, *base, *expected;
  } rel[] = {
      {"/p/q/a.txt", "/p", "q/a.txt"},
      {"/p/q/a.txt", "/p/", "q/a.txt"},
      {"/p/x/a.txt", "/p/q", "../x/a.txt"},
      {"/a.txt", "/p/q", "../../a.txt"},
      {"\\p\\q\\a.txt", "/p", "q/a.txt"},
      {"/p/q", "/p/q", ""},
      {"/p/q/", "/p/q", ""},
      {"/P/q/a.txt", "/p", "../P/q/a.txt"},  // names differing in case are different folders here
      {"rel/a.txt", "/p", "rel/a.txt"},
      {"/p/a.txt", "", "/p/a.txt"},
  };
  for (const auto& c : rel) {
    SCOPED_TRACE(std::string(c.file) + " | " + c.base);
    EXPECT_EQ(MakeRelativePath(c.file, c.base), c.expected);
  }

  // A colon in second place reads as a drive, so "a:b" is valid and not relative. In "ab:c" it
  // stands third, which makes the name relative but invalid. The empty text is valid, yet not
  // relative.
  struct Flag {
    const char* text;
    bool relative, valid;
  } flags[] = {
      {"x", true, true},          {"", false, true},         {"/x", false, true},
      {"\\x", false, true},       {"C:x", false, true},      {"C:\\a\\b.txt", false, true},
      {"a:b", false, true},       {"ab:c", true, false},     {"a|b", true, false},
      {"a\"b", true, false},      {"a*b", true, false},      {"a?", true, false},
      {"a<b>", true, false},      {"dir/file.txt", true, true}, {"tab\there", true, true},
  };
  for (const auto& c : flags) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsRelativePath(c.text), c.relative);
    EXPECT_EQ(IsValidFileName(c.text), c.valid);
  }

  // Only the last dot starts an extension, so "a.b.c" becomes "a.b". The base name loses its
  // folder too, while noExt keeps it.
  struct Name {
    const char *path, *base, *noExt;
  } names[] = {
      {"a.b.c", "a.b", "a.b"},
      {"/x/y.txt", "y", "/x/y"},
      {"C:\\x\\y.txt", "y", "C:\\x\\y"},
      {"/x.d/file", "file", "/x.d/file"},  // a dot in a folder is no extension
      {"name.", "name", "name"},
      {"noext", "noext", "noext"},
  };
  for (const auto& c : names) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileBaseName(c.path), c.base);
    EXPECT_EQ(RemoveFileExt(c.path), c.noExt);
  }

  EXPECT_EQ(AddBackslash("/a"), "/a/");
  EXPECT_EQ(AddBackslash("/a/"), "/a/");
  // An empty path stays empty, since a separator added to it would name the root.
  EXPECT_EQ(AddBackslash(""), "");
  EXPECT_EQ(RemoveBackslash("/a/"), "/a");
  // The root keeps its separator, since without it nothing would be left.
  EXPECT_EQ(RemoveBackslash("/"), "/");
  EXPECT_EQ(AddFileExt("a", "txt"), "a.txt");
  EXPECT_EQ(AddFileExt("a", ".txt"), "a.txt");
  EXPECT_THROW(DottedExt(""), Exception);
  EXPECT_TRUE(FileNameHasWildcards("*.txt"));
  EXPECT_FALSE(FileNameHasWildcards("a.txt"));

  // Quotes let the program path contain a space; without them the path ends at the first space.
  EXPECT_EQ(CommandLineExePath("\"/opt/My Tools/gsbuild\" scan x.gpr"), "/opt/My Tools/gsbuild");
  EXPECT_EQ(CommandLineExePath("/usr/bin/gsbuild scan"), "/usr/bin/gsbuild");
  // Without an argument the answer depends on how the test program was started, so it is only
  // checked for not being empty.
  EXPECT_FALSE(CommandLineExePath().empty());
}

TEST_F(FileUtilsTest, ForceDirectoryPathCreatesEveryLevelAndReportsWhatItCannot) {
  const std::string cwd = fs::current_path().string();
  ForceDirectoryPath(root_ + "/a/b/c");
  EXPECT_TRUE(IsDirectoryPath(root_ + "/a/b/c"));
  ForceDirectoryPath(root_ + "\\a\\x\\");  // separators of a Windows project
  EXPECT_TRUE(IsDirectoryPath(root_ + "/a/x"));
  ForceDirectoryPath(root_ + "/a/b/c");  // nothing to do
  EXPECT_EQ(fs::current_path().string(), cwd);

  // A file in the way: the folder can be neither found nor made.
  WriteText(dir_ / "file", "x");
  try {
    ForceDirectoryPath(root_ + "/file/sub");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    // The message has to contain the path of the file that blocks the way.
    EXPECT_NE(std::string(e.what()).find(root_ + "/file"), std::string::npos) << e.what();
  }

  // With the debug log running (the console programs) the failure is logged too.
  TDebugLogSettings s;
  s.fileName = root_ + "/log.txt";
  s.interval = std::chrono::hours(1);
  StartDebugLog(s);
  EXPECT_THROW(ForceDirectoryPath(root_ + "/file/sub"), EInOutError);
  StopDebugLog();
  const std::string log = testing_tools::ReadFileBytes(s.fileName);
  // Two entries are expected: the failure with the full path of the level, and the call with the
  // bare name of that level.
  EXPECT_NE(log.find("[3] GsLib: Error calling: ChDir(" + root_ + "/file)"), std::string::npos) << log;
  EXPECT_NE(log.find("[3] GsLib: Calling: ChDir(file)"), std::string::npos);
  // The failed attempt, too, must leave the current folder where it was.
  EXPECT_EQ(fs::current_path().string(), cwd);
}

// The tree holds a folder link two levels down and a file link at its top. Both lead to
// precious.txt outside, so following either one could destroy it.
TEST_F(FileUtilsTest, DeleteDirectoryTreeNeverFollowsLinks) {
  fs::create_directories(dir_ / "outside" / "keep");
  WriteText(dir_ / "outside" / "keep" / "precious.txt", "keep me");
  fs::create_directories(dir_ / "tree" / "sub" / "deeper");
  WriteText(dir_ / "tree" / "a.txt", "a");
  WriteText(dir_ / "tree" / "sub" / "deeper" / ".hidden", "h");
  fs::create_directory_symlink(dir_ / "outside", dir_ / "tree" / "sub" / "link-to-outside");
  fs::create_symlink(dir_ / "outside" / "keep" / "precious.txt", dir_ / "tree" / "file-link");

  std::vector<std::string> subfolders;
  ListSubfolders((dir_ / "tree").string(), subfolders);
  // Names come back without their path and from one level only: "deeper" inside "sub" is not
  // listed.
  EXPECT_EQ(subfolders, std::vector<std::string>{"sub"});  // neither files nor links

  DeleteDirectoryTree((dir_ / "tree").string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "tree")));
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "outside" / "keep" / "precious.txt"), "keep me");

  // A link given as the tree itself goes, its target stays.
  fs::create_directory_symlink(dir_ / "outside", dir_ / "as-tree");
  DeleteDirectoryTree((dir_ / "as-tree").string());
  // symlink_status asks about the link itself. A plain exists() follows it, and a link left
  // dangling would then look removed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "as-tree")));
  EXPECT_TRUE(fs::exists(dir_ / "outside" / "keep" / "precious.txt"));
  DeleteDirectoryTree((dir_ / "missing").string());  // failures are passed over
}

TEST_F(FileUtilsTest, CopyFileChecksEveryStep) {
  // 8192 and 8193 differ by one byte, which tries a block-wise copy with an exact fit and with one
  // byte over. From the second round on dst already exists, so the simple copy must replace it as
  // well.
  for (std::size_t size : {0u, 100u, 8192u, 8193u, 100000u}) {
    SCOPED_TRACE(size);
    std::string data(size, '\0');
    // The pattern repeats only after 256 bytes, because 7 and 256 share no factor. It includes
    // zero and newline bytes, so lost, cut or translated bytes show up.
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7);
    WriteText(dir_ / "src", data);
    ASSERT_TRUE(CopyFileSimple(root_ + "/src", root_ + "/dst"));
    EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "dst"), data);
  }
  EXPECT_FALSE(CopyFileSimple(root_ + "/missing", root_ + "/dst2"));
  EXPECT_FALSE(CopyFileSimple(root_ + "/src", root_ + "/no/such/folder/dst"));
  // A device that refuses every write: the copy must not report success.
  if (fs::exists("/dev/full")) {
    // The device can be opened and refuses only the writing, so checking the open alone would not
    // notice. Not every system has it, hence the test for its existence.
    EXPECT_FALSE(CopyFileSimple(root_ + "/src", "/dev/full"));
  }

  WriteText(dir_ / "dst", "old");
  // src still holds the 100000 bytes of the last round, much longer than the "old" it replaces.
  EXPECT_TRUE(CopyFileOverwrite(root_ + "/src", root_ + "/dst"));
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "dst"), testing_tools::ReadFileBytes(dir_ / "src"));
  EXPECT_FALSE(CopyFileOverwrite(root_ + "/missing", root_ + "/dst"));
}

TEST_F(FileUtilsTest, WriteFileAtomicReplacesOrLeavesEverythingAsItWas) {
  const std::string target = root_ + "/data.xml";
  WriteText(target, "old");
  ::chmod(target.c_str(), 0640);
  WriteFileAtomic(target, "new content");
  EXPECT_EQ(testing_tools::ReadFileBytes(target), "new content");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's mode is kept
  // The target is the only entry, so no temporary file was left beside it.
  EXPECT_EQ(EntryCount(dir_), 1u);

  // The rename cannot replace a folder: the folder stays and no temporary file remains.
  fs::create_directories(dir_ / "folder" / "inner");
  EXPECT_THROW(WriteFileAtomic(root_ + "/folder", "x"), EInOutError);
  EXPECT_TRUE(IsDirectoryPath(root_ + "/folder/inner"));
  // The two entries are data.xml and the folder.
  EXPECT_EQ(EntryCount(dir_), 2u);
  // No folder at all to write into.
  EXPECT_THROW(WriteFileAtomic(root_ + "/none/data.xml", "x"), EInOutError);
}

TEST_F(FileUtilsTest, TemporaryFilesAreNewPrivateAndUnique) {
  // The variable has no trailing separator; GetTempDir has to add it.
  setenv("TMPDIR", root_.c_str(), 1);
  EXPECT_EQ(GetTempDir(), root_ + "/");
  const std::string a = CreateTempFileName("txt");
  const std::string b = CreateTempFileName("txt");
  unsetenv("TMPDIR");
  // Both calls use the same prefix. The names must differ, and the size check below shows that the
  // call already creates the file, empty.
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind(root_ + "/txt", 0), 0u);
  EXPECT_EQ(a.substr(a.size() - 4), ".tmp");
  struct stat st {};
  // TMPDIR is cleared before this ASSERT, which leaves the function on failure and would otherwise
  // keep the variable pointing at a removed folder.
  ASSERT_EQ(::stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

}

TEST_F(FileUtilsTest, FileFacts) {
  const std::string file = root_ + "/f.bin";
  WriteText(file, "MZ\x90");
  // The first two bytes, MZ, are enough. A file too short to hold them gives false, whereas a
  // missing file throws.
  EXPECT_TRUE(IsExeFile(file));
  WriteText(root_ + "/g.bin", "M");
  EXPECT_FALSE(IsExeFile(root_ + "/g.bin"));
  EXPECT_THROW(IsExeFile(root_ + "/missing"), EInOutError);
  EXPECT_EQ(GetFileSizeByName(file), 3u);
  EXPECT_THROW(GetFileSizeByName(root_ + "/missing"), EInOutError);
  EXPECT_TRUE(IsDirectoryPath(root_));
  EXPECT_FALSE(IsDirectoryPath(file));
  EXPECT_FALSE(IsReadOnlyFile(file));
  ::chmod(file.c_str(), 0444);
  EXPECT_TRUE(IsReadOnlyFile(file));
  EXPECT_FALSE(IsReadOnlyFile(root_ + "/missing"));

  // 2024-03-05 07:08:11 UTC: DOS time keeps even seconds.
  timespec times[2] = {{1709622491, 0}, {1709622491, 0}};
  // Sets the access and modification times to the same moment, so the expected values do not
  // depend on when the test runs.
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  const std::uint32_t dos = GetFileDosTime(file, false);
  // DOS time packs the year since 1980, month, day, hour, minute and half the seconds: 2024 gives
  // 44, and 11 seconds give 5.
  EXPECT_EQ(dos, (44u << 25) | (3u << 21) | (5u << 16) | (7u << 11) | (8u << 5) | 5u);
  // Days count from 1899-12-30, which makes 2024-03-05 day 45356. The seconds are 10 and not 11,
  // the same rounding to even seconds as in the DOS time.
  EXPECT_DOUBLE_EQ(GetFileDateTime(file, false), 45356 + (7 * 3600 + 8 * 60 + 10) / 86400.0);
  // A folder gives 0 just as a missing file does, so 0 means there is no file time.
  EXPECT_EQ(GetFileDosTime(root_, false), 0u);
  EXPECT_EQ(GetFileDosTime(root_ + "/missing", true), 0u);
  EXPECT_EQ(GetFileDateTime(root_ + "/missing", true), 0.0);

  // An empty name counts as found; callers that need a real program must check for it themselves.
  EXPECT_TRUE(IsOnSearchPath(""));
  EXPECT_TRUE(IsOnSearchPath("sh"));
  EXPECT_TRUE(IsOnSearchPath("/bin/sh"));
  EXPECT_FALSE(IsOnSearchPath("glossant-no-such-tool"));
  EXPECT_EQ(SystemErrorMessage(ENOENT), "No such file or directory");
  errno = EACCES;
  // With -1 the code is taken from errno, so no other call may come between the failure and this
  // one.
  EXPECT_EQ(SystemErrorMessage(-1), "Permission denied");

  EXPECT_TRUE(IsWindowsNT());
  EXPECT_EQ(GetWindowsVersionKind(), 6);
  EXPECT_TRUE(IsDriveReady("/"));
  EXPECT_FALSE(IsRemovableDrive("/"));
  // There is no separate short form here: even a path with a space comes back unchanged.
  EXPECT_EQ(GetShortPath("/a b/c"), "/a b/c");
}

// On bad input the result is false and the text keeps what was decoded before the fault: "a\xC3"
// leaves "a". The smiling face U+1F600 becomes the two units D83D and DE00.
TEST(FileCharsTest, Utf8ToWideStr) {
  struct Case {
    const char* bytes;
    bool ok;
    WideString decoded;
  } cases[] = {
      {"abc", true, u"abc"},
      {"\xC3\xA9", true, u"\u00E9"},
      {"\xE2\x82\xAC", true, u"\u20AC"},
      {"\xF0\x9F\x98\x80", true, u"\U0001F600"},  // four bytes: a surrogate pair
      {"\xF0\xA0\x80\x80x", true, u"\U00020000x"},
      {"\xC0\xAF", true, u"/"},  // overlong forms are decoded as they stand
      {"a\x80", false, u"a"},
      {"a\xC3", false, u"a"},
      {"\xE2\x82", false, u""},
      {"\xC3\x28", false, u""},
      {"\xF8\x88\x80\x80\x80", false, u""},
      {"\xF4\x90\x80\x80", false, u""},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Old content shows that the output is replaced even when decoding fails at the first byte.
    WideString w = u"stale";
    EXPECT_EQ(Utf8ToWideStr(c.bytes, w), c.ok);
    EXPECT_EQ(w, c.decoded);
  }
}

TEST(FileCharsTest, CharactersNumbersAndBytes) {
  EXPECT_EQ(SwapDWord(0x11223344u), 0x44332211u);
  EXPECT_EQ(SwapWord(0x1122), 0x2211);
  WideString w = u"\u0102A";
  SwapWideBytes(w);
  // Each 16-bit unit is swapped on its own: 0x0102 becomes 0x0201, and 'A', 0x0041, becomes
  // 0x4100.
  EXPECT_EQ(w, WideString({char16_t(0x0201), char16_t(0x4100)}));
  // The sublanguage sits above the low ten bits: 1 shifted by 10 is 0x0400, plus 7 gives 0x0407.
  EXPECT_EQ(MakeLangId(0x07, 0x01), 0x0407);
  EXPECT_EQ(PrimaryLangId(0x0407), 0x07);
  EXPECT_EQ(SubLangId(0x0407), 0x01);
  // The sort order goes above the 16 bits of the language, so 1 adds 0x10000.
  EXPECT_EQ(MakeLcid(0x0407, 1), 0x10407u);

  EXPECT_EQ(HexDigitValue('F'), 15);
  EXPECT_EQ(HexDigitValue('9'), 9);
  EXPECT_EQ(HexDigitValue('a'), 'a' - '0');  // lower case is not hexadecimal here
  // Empty text passes, so a caller about to convert a number must rule it out first.
  EXPECT_TRUE(IsAllDigits(""));
  EXPECT_FALSE(IsAllDigits("12a"));
  EXPECT_FALSE(IsWideIdentChar(u'\u00E9'));
  EXPECT_TRUE(IsWideIdentStart(u'_'));
  EXPECT_FALSE(IsIdentStart('1'));
  // Lower case is accepted here, unlike in HexDigitValue, so a digit that passes this test may
  // need upper-casing before its value is taken.
  EXPECT_TRUE(IsWideHexDigit(u'f'));
  EXPECT_FALSE(IsWideOctalDigit(u'8'));
  EXPECT_EQ(UpCaseChar(u'\u00E9'), u'\u00C9');
  EXPECT_EQ(LowCaseChar(u'\u0416'), u'\u0436');
  EXPECT_EQ(UpCaseChar('q'), 'Q');
  // 8-bit text is in the system code page (1252 unless set otherwise).
  EXPECT_EQ(UpCaseChar('\xE9'), '\xC9');
  EXPECT_EQ(LowCaseChar('\xC9'), '\xE9');
  // Positions count from 1 and case is ignored: after "un " the match starts at 4. 0 means not
  // found.
  EXPECT_EQ(PosText(std::string("\xC9T\xC9"), std::string("un \xE9t\xE9")), 4);
  EXPECT_EQ(PosText(u"WORLD", u"Hello world"), 7);
  EXPECT_EQ(PosText(u"\u00C9t\u00E9", u"un \u00E9T\u00C9"), 4);
  EXPECT_EQ(PosText(std::string("x"), std::string("abc")), 0);

  EXPECT_EQ(StrToFloatDot("1.5"), 1.5);
  EXPECT_THROW(StrToFloatDot("1,5"), EConvertError);
  EXPECT_EQ(FloatToStrDot(0.1), "0.1");
  EXPECT_EQ(IntMin(-3, 2), -3);
  EXPECT_EQ(IntMax(-3, 2), 2);

  unsigned char buf[6] = {1, 2, 3, 4, 5, 6};
  // The value comes before the count: two bytes of 9. The copy then takes its target first and
  // puts those two at the end.
  FillBytes(buf, 9, 2);
  CopyBytes(buf + 4, buf, 2);
  EXPECT_EQ(std::vector<unsigned char>(buf, buf + 6), (std::vector<unsigned char>{9, 9, 3, 4, 9, 9}));
  // 1000 + 3 * 8 = 1024.
  EXPECT_EQ(ElementAddress(1000, 3, 8), 1024u);
  // Here the multiplication overflows; in the next case the product 8 fits, but adding it to the
  // base does not.
  EXPECT_THROW(ElementAddress(0, SIZE_MAX / 2, 3), EIntOverflow);
  EXPECT_THROW(ElementAddress(UINTPTR_MAX - 4, 1, 8), EIntOverflow);
}

TEST(FileCharsTest, ScrambledTextsReadBack) {
  // The length 5 is needed for the second text, because a plain literal would end at its leading
  // zero byte.
  const std::string texts[] = {"secret", std::string("\0\xff pw", 5), "p\xC3\xA4ss"};
  for (const auto& t : texts) {
    const std::string hex = ScrambleText(t);
    EXPECT_EQ(hex.size(), 2 * t.size());
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_NE(hex, ScrambleToHex(t, 1));  // the key matters
    EXPECT_EQ(UnscrambleText(hex), t);
    // An odd last digit is ignored.
    EXPECT_EQ(UnscrambleText(hex + "7"), t);
  }
  EXPECT_EQ(ScrambleText(""), "");
  EXPECT_EQ(UnscrambleText(""), "");
  // Each output byte feeds the key: the same letter scrambles differently.
  const std::string aa = ScrambleText("aa");
  // Each byte takes two digits, so these are the scrambled forms of the first and the second
  // letter.
  EXPECT_NE(aa.substr(0, 2), aa.substr(2, 2));
  // A pair that is not hexadecimal reads as 0.
  EXPECT_EQ(UnscrambleFromHex("zz", 0x1200), std::string(1, '\x12'));
}

TEST_F(FileUtilsTest, ResourcesOfModulesAndFiles) {
  TMemoryResourceModule module;
  module.Add("GLOSSANT", "ReportCss", 0, "body {}");
  module.Add("BITMAP", "Form", 1031, "german");
  // Type and name are compared without regard to case.
  EXPECT_TRUE(ModuleHasResource(module, "glossant", "REPORTCSS", 0));
  EXPECT_TRUE(ModuleHasResource(module, "GLOSSANT", "ReportCss", 1033));  // neutral serves every language
  // A resource stored for language 1031 serves that language only; there is no fallback to another
  // one.
  EXPECT_FALSE(ModuleHasResource(module, "BITMAP", "Form", 1033));
  EXPECT_TRUE(ModuleHasResource(module, "BITMAP", "Form", 1031));

  // The folders new and new/folder do not exist yet and have to be created on the way.
  SaveResourceToFile(module, "ReportCss", "GLOSSANT", root_ + "/new/folder/gs60.css");
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "new" / "folder" / "gs60.css"), "body {}");
  try {
    SaveResourceToFile(module, "ReportXsl", "GLOSSANT", root_ + "/gs60.xsl");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "GLOSSANT.ReportXsl resource was not found");
  }
  // A failed lookup must leave no file behind, not even an empty one.
  EXPECT_FALSE(fs::exists(dir_ / "gs60.xsl"));

  WriteText(dir_ / "lib.dll", "MZ");
  EXPECT_FALSE(FileHasResource(root_ + "/lib.dll", "GLOSSANT", "ReportCss", 0));  // no reader installed
  // The loader is shared by the whole process. This one offers INFO for every name except those
  // with "broken", where it throws.
  SetResourceFileLoader([&](const std::string& name) -> std::unique_ptr<TResourceModule> {
    if (name.find("broken") != std::string::npos) throw Exception(u"bad file");
    auto m = std::make_unique<TMemoryResourceModule>();
    m->Add("RCDATA", "INFO", 0, "x");
    return m;
  });
  WriteText(dir_ / "broken.dll", "MZ");
  EXPECT_TRUE(FileHasResource(root_ + "/lib.dll", "RCDATA", "INFO", 0));
  EXPECT_FALSE(FileHasResource(root_ + "/lib.dll", "RCDATA", "OTHER", 0));
  // The loader's exception has to end as a plain false and must not reach the caller.
  EXPECT_FALSE(FileHasResource(root_ + "/broken.dll", "RCDATA", "INFO", 0));
  // The loader would accept this name and offer INFO, so the false has to come from a look at the
  // file itself. The same goes for the wildcard name below.
  EXPECT_FALSE(FileHasResource(root_ + "/missing.dll", "RCDATA", "INFO", 0));
  EXPECT_FALSE(FileHasResource(root_ + "/*.dll", "RCDATA", "INFO", 0));
  // Uninstalls the loader, so later tests again run without one.
  SetResourceFileLoader(nullptr);
  EXPECT_EQ(LoadResourceBitmap("NoSuchPicture"), nullptr);
}

// Deleting 6.2 also takes its subkey Sub and its value. Both Glossant levels above are then empty
// and go too; the walk ends at Software, which still holds Other.
TEST(FileRegistryTest, DeleteRegistryKeyPathRemovesTheKeyAndTheAncestorsItEmpties) {
  TMemoryRegistryStore store;
  TRegistry reg(store);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.CreateKey("\\Software\\Glossant\\Glossant\\6.2\\Sub"));
  ASSERT_TRUE(reg.CreateKey("\\Software\\Other"));
  ASSERT_TRUE(reg.OpenKey("\\Software\\Glossant\\Glossant\\6.2", false));
  reg.WriteString("InstallDir", "/opt/g");
  EXPECT_EQ(RegistryValueCount(reg), 1);
  DeleteRegistryKeyPath(reg, "\\Software\\Glossant\\Glossant\\6.2");
  // The key that was open is gone, so the registry object has no current key and must open one
  // before further reads or writes.
  EXPECT_FALSE(reg.HasCurrentKey());
  EXPECT_FALSE(reg.KeyExists("\\Software\\Glossant"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Other"));  // Software still has a key: it stays

  // A parent holding a value stops the walk there.
  ASSERT_TRUE(reg.OpenKey("\\Software\\Vendor\\App", true));
  // The first call creates App together with Vendor. This one makes Vendor current, so that the
  // value is written there.
  ASSERT_TRUE(reg.OpenKey("\\Software\\Vendor", false));
  reg.WriteInteger("Keep", 1);
  // Without the leading backslash the path still counts from the root key, although Vendor is the
  // current key.
  DeleteRegistryKeyPath(reg, "Software\\Vendor\\App");
  EXPECT_FALSE(reg.KeyExists("\\Software\\Vendor\\App"));
  EXPECT_TRUE(reg.KeyExists("\\Software\\Vendor"));
  DeleteRegistryKeyPath(reg, "\\Software\\Nothing\\Here");  // missing: nothing happens
  EXPECT_TRUE(reg.KeyExists("\\Software\\Vendor"));
}

TEST(FileShellTest, OpenDocumentShowsTheErrorWhenNothingCanOpenIt) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  const char* oldPath = std::getenv("PATH");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", "/nonexistent-folder", 1);  // no desktop handler to be found
  EXPECT_FALSE(OpenDocument("/tmp/x.chm", u"Cannot open the help file"));
  setenv("PATH", saved.c_str(), 1);
  // PATH is put back before this ASSERT, which could leave the function early.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "error");
  EXPECT_EQ(ui.shown[0].message, u"Cannot open the help file");
  bool escaped = true;
  ui.pendingEscapes = 1;
  DispatchMessagesUntilEscape(escaped);
  EXPECT_TRUE(escaped);
  DispatchPendingMessages();
  EXPECT_EQ(ui.dispatchCount, 2);
  // ui is a local object, so it must be detached before it goes out of scope.
  SetUserInterface(nullptr);
}

// Rows are addressed by number, so a row inserted in the middle would shift the later ones and
// fail here.
TEST(FileTypeTableTest, FixedRowsKeepTheirPlaces) {
  struct Case {
    int row;
    const char* ext;
    const char16_t* text;
  } cases[] = {{0, "gpr", u"Glossant project files"},
               {31, "rc;rc2", u"Windows resource files"},
               {43, "jpx;jpr", u"JBuilder projects files"},
               {67, "resx", u".NET resource files"},
               {68, "resources", u".NET resource files"},
               {72, "vbproj;vbdproj", u"Visual Basic .NET project files"},
               {77, "sls", u"StreamServe files"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Extensions are written without dots and separated by semicolons. Rows 67 and 68 share a
    // description, so only this check tells them apart.
    EXPECT_STREQ(FileTypeTable[c.row].Extensions, c.ext);
    EXPECT_EQ(LoadResString(*FileTypeTable[c.row].Description), c.text);
  }
}

}  // namespace
}  // namespace gs
