/*
 * Checks the installation log in both directions: records written by the Add methods, and records
 * loaded from a file and undone from the last to the first. Most undo tests write the log text by
 * hand, load it, empty it through UndoAll and then compare the files or registry and the collected
 * messages. The order of records therefore matters, since a folder or key can go only after what
 * it holds, and messages come out in reverse order of the log. File paths are resolved against the
 * folder the log lies in, and registry work goes to an in-memory store.
 */
#include "setup/uninstall_file.h"

#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/exception.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::ReadFileBytes;
using testing_tools::WriteFileBytes;

std::vector<std::string> MessagesOf(const TGsUninstallFile& log) {
  std::vector<std::string> out;
  for (const WideString& m : log.Messages) out.push_back(WideToUtf8(m));
  return out;
}

// Ends only because UndoLast takes a record off the list even when it could not be undone; such a
// failure is left as a message instead.
void UndoAll(TGsUninstallFile& log) {
  while (log.Actions().Count() > 0) log.UndoLast();
}

TEST(UninstallLog, RecordsAreTabSeparatedWithPathsRelativeToTheLogAndCrLf) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("ulog");
  TMemoryRegistryStore store;
  TRegistry registry(store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  {
    TGsUninstallFile log;
    // The name has to be set before the first record, because paths are shortened relative to the
    // log's folder.
    log.SetFileName((dir / "gsuninstall.dat").string());
    log.Open();
    log.AddDir((dir / "Bin").string());
    // The log's own folder has an empty relative path, so its record is "Dir", a tab and nothing
    // more.
    log.AddDir(dir.string());
    log.AddFile((dir / "Bin" / "glossant").string(), false);
    // A path outside the log's folder is kept absolute here, as the expected text shows for
    // /etc/x.ohc.
    log.AddLine("/etc/x.ohc", ":INCLUDE GsVcl.cnt");
    // Called before OpenKey creates the key, since only a key that does not exist yet is logged.
    // The same call further down, with the key present, adds no record.
    log.AddNewRegKey(registry, "\\Software\\Glossant\\Glossant\\6.2");
    registry.OpenKey("\\Software\\Glossant\\Glossant\\6.2", true);
    // Records the value that is about to be replaced, so it must run before WriteString.
    // InstallDir does not exist yet, hence the empty last field in the expected record.
    log.AddChangedRegValue(registry, "InstallDir", dir.string());
    registry.WriteString("InstallDir", dir.string());
    // Already holding the value: nothing is logged.
    log.AddChangedRegValue(registry, "InstallDir", dir.string());
    log.AddNewRegKey(registry, "\\Software\\Glossant\\Glossant\\6.2");
    // The log is still open at this point; leaving the block destroys it, and that closes it and
    // puts the file in place.
    EXPECT_FALSE(fs::exists(dir / "gsuninstall.dat")) << "the log reaches its place only on close";
  }
  EXPECT_EQ(ReadFileBytes(dir / "gsuninstall.dat"),
            "Dir\tBin\r\nDir\t\r\nFile\tBin/glossant\r\nLine\t/etc/x.ohc\t:INCLUDE GsVcl.cnt\r\n"
            "RegKey\tHKEY_LOCAL_MACHINE\t\\Software\\Glossant\\Glossant\\6.2\r\n"
            "RegValue\tHKEY_LOCAL_MACHINE\tSoftware\\Glossant\\Glossant\\6.2\tInstallDir\t\r\n");
  // A second installation appends.
  TGsUninstallFile again;
  again.SetFileName((dir / "gsuninstall.dat").string());
  again.Open();
  again.AddDir((dir / "More").string());
  again.Close();
  // The search text spans the last old record and the new one, so it proves both that the old
  // records survive and that nothing is put between them.
  EXPECT_NE(ReadFileBytes(dir / "gsuninstall.dat").find("InstallDir\t\r\nDir\tMore\r\n"), std::string::npos);
}

TEST(UninstallLog, ReadingSkipsOtherKindsAndCutsFieldsAtTabs) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("ulog");
  WriteFileBytes(dir / "gsuninstall.dat",
                 "\r\ndir\tx\r\nNothing\ty\r\nIniValue\t/a.ini\tSection\tKey\tOld\r\n"
                 "RegValue\tHKEY_CURRENT_USER\tSoftware\\G\t\tdefault\r\nFile\ta.txt\t20261217101112123\r\n"
                 "RegKey\tHKEY_DYN_DATA\tX\r\nLine\tf.txt\tcut\tafter the tab");
  TGsUninstallFile log;
  log.Load((dir / "gsuninstall.dat").string());
  // Three of the eight lines are dropped: the empty one, "dir" because kinds are case-sensitive,
  // and the unknown "Nothing". The last line counts although it has no line break.
  ASSERT_EQ(log.Actions().Count(), 5);
  // A cast to a reference throws on the wrong type, so a record read as another kind fails the
  // test here.
  const auto& ini = dynamic_cast<const TGsIniAction&>(log.Actions()[0]);
  EXPECT_EQ(ini.FileName + "|" + ini.Section + "|" + ini.Key + "|" + ini.Value, "/a.ini|Section|Key|Old");
  const auto& value = dynamic_cast<const TGsValueAction&>(log.Actions()[1]);
  EXPECT_EQ(value.RootKey, HKEY_CURRENT_USER);
  // Two tabs in a row give an empty name, which stands for the key's default value; the field is
  // not skipped.
  EXPECT_EQ(value.Name, "");
  EXPECT_EQ(value.Value, "default");
  const auto& file = dynamic_cast<const TGsCreateFileAction&>(log.Actions()[2]);
  // The stamp has 17 digits: 20261217101112 is the date and time to the second, and the remaining
  // 123 are the milliseconds.
  EXPECT_TRUE(file.TimeStamp.HasMilliseconds);
  EXPECT_EQ(file.TimeStamp.Milliseconds, 123);
  EXPECT_EQ(FormatLogTimestamp(static_cast<std::time_t>(file.TimeStamp.Seconds)), "20261217101112");
  // An unknown root key does not drop the record; it is kept with -1 as its root.
  EXPECT_EQ(dynamic_cast<const TGsKeyAction&>(log.Actions()[3]).RootKey, -1);
  // The text ends at the next tab, so "after the tab" is lost. A logged line that contains a tab
  // cannot be matched whole later.
  EXPECT_EQ(dynamic_cast<const TGsLineAction&>(log.Actions()[4]).Line, "cut");
}

TEST(UninstallLog, AMalformedTimestampFailsTheLoad) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("ulog");
  WriteFileBytes(dir / "gsuninstall.dat", "Dir\tBin\r\nFile\ta.txt\t2026x217101112\r\n");
  TGsUninstallFile log;
  // The x falls in the month ("x2"), which makes the date unreadable. The valid Dir record before
  // it does not save the load.
  testing_tools::ExpectThrows<EConvertError>([&] { log.Load((dir / "gsuninstall.dat").string()); });
  // Hour, minute and second that are not digits read as 0.
  EXPECT_EQ(FormatLogTimestamp(static_cast<std::time_t>(ParseLogTimestamp("20260101xx0000").Seconds)),
            "20260101000000");
}

TEST(UninstallLog, UndoRemovesWhatWasInstalledAndListsWhatStays) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("ulog");
  fs::create_directories(dir / "Bin");
  fs::create_directories(dir / "Docs");
  WriteFileBytes(dir / "Bin" / "glossant", "program");
  WriteFileBytes(dir / "Docs" / "notes.txt", "the user's own file");
  WriteFileBytes(dir / "changed.txt", "edited later");
  struct stat info{};
  ::stat((dir / "changed.txt").c_str(), &info);
  // The recorded time is 100 seconds before the file's real one, so the file counts as edited
  // after installation and must stay.
  const std::string stamp = FormatLogTimestamp(info.st_mtime - 100);
  WriteFileBytes(dir / "gsuninstall.dat", "Dir\tBin\r\nDir\tDocs\r\nFile\tBin/glossant\r\nFile\tgone.txt\r\nFile\tchanged.txt\t" +
                                              stamp + "\r\n");
  TGsUninstallFile log;
  log.Load((dir / "gsuninstall.dat").string());
  UndoAll(log);
  // Bin can go because its file record stands later in the log and is therefore undone first.
  EXPECT_FALSE(fs::exists(dir / "Bin"));
  EXPECT_TRUE(fs::exists(dir / "Docs" / "notes.txt"));
  EXPECT_TRUE(fs::exists(dir / "changed.txt"));
  // The messages follow the undo order: changed.txt is the last record and reports first, Docs
  // comes near the end.
  EXPECT_EQ(MessagesOf(log), (std::vector<std::string>{"\"changed.txt\" has been changed since installation.",
                                                       "Could not delete \"gone.txt\" file.",
                                                       "Could not delete \"Docs\" directory"}));
}

TEST(UninstallLog, RecordsOutsideTheInstallationAreLeftAloneAndLinksAreNotFollowed) {
  const fs::path root = testing_tools::MakeUniqueTestDir("ulog");
  const fs::path install = root / "install";
  const fs::path foreign = root / "foreign";
  fs::create_directories(install);
  fs::create_directories(foreign);
  WriteFileBytes(foreign / "keep.txt", "not ours");
  // Gives the installation a path, link/keep.txt, that looks local but leads into the foreign
  // folder.
  fs::create_directory_symlink(foreign, install / "link");
  // Three ways to reach the foreign file are listed: relative, absolute and through the link. The
  // link/keep.txt record is undone first, while the link still exists, so it is refused for where
  // it leads and not because the path is missing.
  WriteFileBytes(install / "gsuninstall.dat",
                 "File\tlink\r\nFile\t../foreign/keep.txt\r\nFile\t" + (foreign / "keep.txt").string() +
                     "\r\nFile\tlink/keep.txt\r\n");
  TGsUninstallFile log;
  log.Load((install / "gsuninstall.dat").string());
  UndoAll(log);
  EXPECT_TRUE(fs::exists(foreign / "keep.txt"));
  // The link itself is ours and goes; what it points at stays.
  EXPECT_FALSE(fs::is_symlink(install / "link"));
  EXPECT_EQ(log.Messages.size(), 3u);
  for (const std::string& m : MessagesOf(log)) EXPECT_NE(m.find("outside the installation"), std::string::npos) << m;
}

TEST(UninstallLog, UndoingALineRemovesExactlyThatLineAndKeepsTheEncoding) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("ulog");
  // UTF-16 with its byte-order mark and LF breaks, no final break.
  auto utf16 = [](const std::u16string& text) {
    std::string bytes("\xff\xfe", 2);
    for (char16_t c : text) {
      // Low byte first, matching the mark FF FE: Ü is U+00DC and becomes DC 00.
      bytes += static_cast<char>(c & 0xff);
      bytes += static_cast<char>(c >> 8);
    }
    return bytes;
  };
  // Only the second line equals the recorded text. The first differs and the third merely begins
  // with it, so a prefix match would remove too much.
  WriteFileBytes(dir / "d7.ohl", utf16(u":LINK Other.hlp\n:LINK GsVcl.hlp\n:LINK GsVcl.hlp extra\nÜbersicht"));
  WriteFileBytes(dir / "gsuninstall.dat", "Line\t" + (dir / "d7.ohl").string() + "\t:LINK GsVcl.hlp\r\nLine\t" +
                                              (dir / "missing.ohl").string() + "\tx\r\n");
  TGsUninstallFile log;
  log.Load((dir / "gsuninstall.dat").string());
  UndoAll(log);
  // Comparing whole files also proves that the byte-order mark, the LF breaks and the missing
  // final break are kept.
  EXPECT_EQ(ReadFileBytes(dir / "d7.ohl"), utf16(u":LINK Other.hlp\n:LINK GsVcl.hlp extra\nÜbersicht"));
  EXPECT_EQ(MessagesOf(log), (std::vector<std::string>{"File \"" + (dir / "missing.ohl").string() + "\" does not exist."}));
}

TEST(UninstallLog, RegistryRecordsRestoreValuesAndRemoveEmptyKeysWithTheirEmptyParents) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("ulog");
  TMemoryRegistryStore store;
  TRegistry registry(store);
  registry.SetRootKey(HKEY_CURRENT_USER);
  registry.OpenKey("\\Software\\Glossant\\Glossant\\6.2", true);
  registry.WriteString("InstallDir", "/new");
  registry.WriteString("", "default now");
  registry.OpenKey("\\Software\\Busy", true);
  // No record covers this value, so the Busy key is not empty at undo time and has to stay.
  registry.WriteString("UserValue", "later");
  registry.CloseKey();
  // Undone from the bottom, the values go before their key. An empty old value deletes the current
  // one; writing an empty string instead would leave 6.2 with a value, and it could not be
  // removed. "Never" does not exist and gives a message.
  WriteFileBytes(dir / "gsuninstall.dat",
                 "RegKey\tHKEY_CURRENT_USER\t\\Software\\Glossant\r\n"
                 "RegKey\tHKEY_CURRENT_USER\t\\Software\\Glossant\\Glossant\\6.2\r\n"
                 "RegValue\tHKEY_CURRENT_USER\tSoftware\\Glossant\\Glossant\\6.2\tInstallDir\t\r\n"
                 "RegValue\tHKEY_CURRENT_USER\tSoftware\\Glossant\\Glossant\\6.2\t\t\r\n"
                 "RegValue\tHKEY_CURRENT_USER\tSoftware\\Glossant\\Glossant\\6.2\tNever\t\r\n"
                 "RegKey\tHKEY_CURRENT_USER\t\\Software\\Busy\r\n");
  TGsUninstallFile log;
  log.Registry = &store;
  log.Load((dir / "gsuninstall.dat").string());
  UndoAll(log);
  // The middle key, Glossant\Glossant, has no record of its own, so it goes only as an emptied
  // parent of 6.2.
  EXPECT_FALSE(registry.KeyExists("\\Software\\Glossant"));
  EXPECT_TRUE(registry.KeyExists("\\Software\\Busy"));
  // The doubled backslash before Software comes from the RegKey record, whose path starts with
  // one; the RegValue path does not.
  EXPECT_EQ(MessagesOf(log),
            (std::vector<std::string>{"Can not remove HKEY_CURRENT_USER\\\\Software\\Busy key.",
                                      "Can not remove HKEY_CURRENT_USER\\Software\\Glossant\\Glossant\\6.2 -> Never value."}));
}

}  // namespace
}  // namespace gs
