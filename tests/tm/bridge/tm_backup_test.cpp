// Backup, restore and TMX export of a whole memory over the embedded
// engine: the round trip, the damaged and foreign backups that must leave
// the memory as it was, cancelling, and a TMX that other tools read.
#include "tm/engine/tm_backup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <regex>
#include <sstream>

#include "foundation/tmx_file.h"
#include "platform/process.h"
#include "platform/sqlite_engine.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "db/sqlite_provider.h"
#include "tm/bridge/engine_memory.h"
#include "tm/bridge/tmx_memory_import.h"
#include "tools/event_waits.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own, and each memory a subfolder of it, so source and target do
// not share a database. Memory opens one, Fill gives it known pairs, Backup returns the written
// file's bytes for comparison, and Segments gives the count a failed restore must leave alone.
class TmBackupTest : public ::testing::Test {
 protected:
  // The scripted interface goes in before a memory is opened, so that whatever the engine asks or
  // shows lands in ui_ and no real dialog is needed.
  void SetUp() override {
    SetUserInterface(&ui_);
    dir_ = testing_tools::MakeUniqueTestDir("tm-backup-");
  }
  // The order matters: the memories are closed while the interface is still set, the global
  // pointer to ui_ is cleared before the fixture dies, and the folder goes last, when no open
  // database uses its files.
  void TearDown() override {
    list_.CloseCurrent();
    for (int i = 0; i < list_.Count(); ++i) list_.Items(i).Close();
    SetUserInterface(nullptr);
    fs::remove_all(dir_);
  }
  // Opens a memory in its own subfolder and hands out a reference; list_ owns the object, so the
  // reference holds as long as the fixture does. The shown name may differ from the folder's name,
  // which lets two memories in different folders carry the same name.
  TEngineTranslationMemory& Memory(const std::string& name, TTmOptions options = tmoFuzzy,
                                   const char16_t* shownName = nullptr) {
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir_ / name).string()), u"", u"", u"", u"",
                                            false);
    auto& memory = static_cast<TEngineTranslationMemory&>(
        list_.Add(std::make_unique<TEngineTranslationMemory>(std::move(db), options, false)));
    memory.Name = shownName ? WideString(shownName) : Utf8ToWide(name);
    memory.Open(true, false);
    return memory;
  }
  // Five pairs over four sources make nine segments: "Open" is stored once for both German and
  // French (3), and the other three sources have one translation each (2 + 2 + 2). The unit, pair
  // and segment counts expected further down rest on these pairs, so a change here changes them
  // too. "Close <all>" and its "&" put characters into the files that XML must escape.
  static void Fill(TEngineTranslationMemory& memory) {
    memory.BeginDocument("app.gpr", "en");
    EXPECT_TRUE(memory.AddTranslation(u"Open", "en", tsQAed, "de", u"Öffnen"));
    EXPECT_TRUE(memory.AddTranslation(u"Open", "en", tsReady, "fr", u"Ouvrir"));
    EXPECT_TRUE(memory.AddTranslation(u"Close <all>", "en", tsReady, "de", u"Alle & schließen"));
    EXPECT_TRUE(memory.AddTranslation(u"Color", "en_US", tsReady, "de", u"Farbe"));
    EXPECT_TRUE(memory.AddTranslation(u"Colour", "en_GB", tsReady, "de", u"Farbe (GB)"));
    memory.EndDocument();
    WaitForMaps(memory);
  }
  // The maps are built in the background after a change. Waiting until the builder is idle keeps a
  // backup from catching a half-built map, which would make two backups of the same content
  // differ.
  static void WaitForMaps(TEngineTranslationMemory& memory) {
    // The cast is to a reference, so another kind of engine throws std::bad_cast here and fails
    // the test at once.
    auto& engine = dynamic_cast<TTmTranslationMemory&>(*memory.Engine());
    testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  }
  // Masks the digits of "changed" in the row that directly follows the map header's table tag, so
  // changed="123" becomes changed="{time}". The rest of the text stays as it is, and a comparison
  // still notices a difference anywhere else.
  static std::string WithoutMapTime(std::string text) {
    static const std::regex mapTime(R"((class="TTmMapHeaderObject"[^>]*>\s*<row [^>]*changed=")[0-9]+)");
    return std::regex_replace(text, mapTime, "$1{time}");
  }
  static int Segments(TEngineTranslationMemory& memory) { return memory.Engine()->Count(tiSegment, "", "", {}); }
  // Writes the backup through the memory's engine and returns the file's bytes. The memory's name
  // is handed to the writer as well, so two memories must have the same name if their backups are
  // to be compared byte for byte.
  std::string Backup(TEngineTranslationMemory& memory, const std::string& name) {
    TTmBackup backup(*memory.Engine(), memory.Name);
    // A fixed date takes the clock out of the file; without it two backups made at different
    // moments could not be compared as text.
    backup.FixedDate = "20261215120000000";
    backup.Backup((dir_ / name).string());
    EXPECT_TRUE(backup.Success);
    return testing_tools::ReadFileBytes(dir_ / name);
  }

  // Members are destroyed in reverse order, so list_ and the memories it owns go before the
  // interface they may have used.
  TScriptedUserInterface ui_;
  fs::path dir_;
  TTranslationMemories list_;
};

// Restores a backup into a second memory, backs that one up and compares the two files. Equal text
// covers every table the backup holds, which the segment count alone would not; the lookup at the
// end shows the restored content can also be found.
TEST_F(TmBackupTest, BackupRestoreBackupGivesTheSameFile) {
  // Source and target both carry the name "Team", because the name is given to the backup and the
  // two files have to agree.
  TEngineTranslationMemory& source = Memory("source", tmoFuzzy, u"Team");
  Fill(source);
  const std::string first = Backup(source, "first.gtm");
  EXPECT_NE(first.find("WARNING: this is a Glossant TM Backup file"), std::string::npos);
  EXPECT_NE(first.find("options=\"tmoFuzzy\""), std::string::npos) << first.substr(0, 600);
  EXPECT_NE(first.find("class=\"TTmSegmentObject\""), std::string::npos);
  EXPECT_EQ(first.find("GSLOCK"), std::string::npos) << "no lock table without multi-user support";

  TEngineTranslationMemory& target = Memory("target", tmoFuzzy, u"Team");
  WaitForMaps(target);
  TTmBackup restore(*target.Engine(), target.Name);
  int calls = 0;
  // The comma counts the call and then returns false, the answer that stops a backup. The restore
  // must still end with Success set.
  restore.OnProgress = [&](int, int) { return ++calls, false; };
  restore.Restore((dir_ / "first.gtm").string());
  EXPECT_TRUE(restore.Success);
  EXPECT_GT(calls, 0) << "a restore cannot be cancelled: it reports and goes on";
  EXPECT_EQ(Segments(target), Segments(source));
  WaitForMaps(target);
  // The restored memory builds its maps again: the map header's time of the
  // last build is the one value that may move.
  EXPECT_EQ(WithoutMapTime(Backup(target, "second.gtm")), WithoutMapTime(first));
  TTmTranslationList found;
  ASSERT_EQ(target.Lookup(u"Open", "en", found, "fr"), 1);
  EXPECT_EQ(found.Get(0).Text, u"Ouvrir");
}

// A backup as the older writer made it: each row's attributes named by the
// position of the field in its table's "fields" list.
std::string WithNumberedAttributes(const std::string& text) {
  // Picks up the field list of the table tag last passed. The rows after it are renamed by that
  // list until the next table tag replaces it.
  static const std::regex table(R"re(<table [^>]*fields="([^"]*)")re");
  static const std::regex attribute(R"re( ([a-z_]+)=")re");
  std::string out;
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('<', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('>', open);
    out += text.substr(at, open - at);
    std::string tag = text.substr(open, close + 1 - open);
    std::smatch m;
    // With fields="id;lang;native" the list becomes id, lang, native, and a following <row id="7"
    // lang="fr"> turns into <row 0="7" 1="fr">. Tags that are neither a table nor a row pass
    // through unchanged.
    if (std::regex_search(tag, m, table)) {
      fields.clear();
      std::stringstream list(m[1].str());
      for (std::string f; std::getline(list, f, ';');) fields.push_back(f);
    } else if (tag.rfind("<row ", 0) == 0) {
      std::string renamed;
      auto begin = std::sregex_iterator(tag.begin(), tag.end(), attribute);
      std::size_t last = 0;
      for (auto it = begin; it != std::sregex_iterator(); ++it) {
        // The distance from the list's start is the field's number. A name the list does not hold
        // would get the list's size, one past the last valid position.
        const auto position = std::find(fields.begin(), fields.end(), (*it)[1].str()) - fields.begin();
        // Copies what lies between the previous match and this one, that is the previous
        // attribute's value and closing quote, then writes the number in place of the name. The
        // match includes the opening quote, so "last" ends up at the first character of the value.
        renamed += tag.substr(last, static_cast<std::size_t>(it->position()) - last) + " " +
                   std::to_string(position) + "=\"";
        last = static_cast<std::size_t>(it->position() + it->length());
      }
      tag = renamed + tag.substr(last);
    }
    out += tag;
    at = close + 1;
  }
  // Adds what follows the last tag. The minimum keeps the start within the text, since substr
  // throws for a position past the end.
  return out + text.substr(std::min(at, text.size()));
}

// Renames the attributes of a fresh backup to the numbered form, restores that, and backs up
// again. The result must equal the original named text, so the number form is read but the name
// form is written.
TEST_F(TmBackupTest, TheBackupIsWellFormedXmlAndOlderBackupsStillRestore) {
  TEngineTranslationMemory& source = Memory("source", tmoFuzzy, u"Team");
  Fill(source);
  const std::string text = Backup(source, "named.gtm");
  EXPECT_TRUE(testing_tools::XmlLintAccepts((dir_ / "named.gtm").string())) << text.substr(0, 800);
  EXPECT_NE(text.find("<row id=\""), std::string::npos) << text.substr(0, 800);
  EXPECT_NE(text.find(" native=\"1\""), std::string::npos);

  const std::string older = WithNumberedAttributes(text);
  // Stops the test if the conversion changed nothing; the restore below would then only repeat the
  // named form and prove nothing about the older one.
  ASSERT_NE(older, text);
  EXPECT_NE(older.find("<row 0=\""), std::string::npos) << older.substr(0, 800);
  EXPECT_EQ(older.find("<row id=\""), std::string::npos);
  // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
  // before the restore reads it.
  std::ofstream(dir_ / "older.gtm", std::ios::binary) << older;
  TEngineTranslationMemory& target = Memory("target", tmoFuzzy, u"Team");
  WaitForMaps(target);
  TTmBackup restore(*target.Engine(), target.Name);
  restore.Restore((dir_ / "older.gtm").string());
  EXPECT_TRUE(restore.Success);
  WaitForMaps(target);
  EXPECT_EQ(WithoutMapTime(Backup(target, "again.gtm")), WithoutMapTime(text));
}

// Breaks a restore from inside the database, after it has begun to replace rows, and requires the
// target's next backup to equal the one taken before. Then the same file is restored without the
// obstacle, which shows that the memory is still usable and the file was good.
TEST_F(TmBackupTest, AnEngineFailurePartWayLeavesTheMemoryAsItWas) {
  TEngineTranslationMemory& source = Memory("source");
  Fill(source);
  Backup(source, "good.gtm");
  TEngineTranslationMemory& target = Memory("target");
  target.BeginDocument("other.gpr", "en");
  EXPECT_TRUE(target.AddTranslation(u"Keep me", "en", tsReady, "de", u"Behalte mich"));
  target.EndDocument();
  WaitForMaps(target);
  // The failed restore opens the memory again, which saves a stem map that
  // holds links not yet saved: the memory is compared as it stands after
  // that, whatever the map builder had done by now.
  target.Engine()->Disconnect(false);
  target.Engine()->Reconnect();
  WaitForMaps(target);
  const int before = Segments(target);
  const std::string unchanged = Backup(target, "target-before.gtm");
  // The database refuses the fourth segment the restore inserts, after the
  // memory's own rows are gone and three of the backup's are in.
  {
    // A second connection to the target's database file, in a block of its own so that it is
    // closed again before the restore starts. The trigger is stored in the database and stays
    // after the connection is gone.
    TSqliteConnection db((dir_ / "target" / kSqliteDatabaseFile).string(), false);
    db.Execute(
        "CREATE TRIGGER injected_failure BEFORE INSERT ON GSSEGMENT WHEN (SELECT COUNT(*) FROM GSSEGMENT) >= 3 "
        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
  }
  TTmBackup restore(*target.Engine(), target.Name);
  int rows = 0;
  // Keeps the latest counter and returns true. After the failure "rows" tells how far the restore
  // had come.
  restore.OnProgress = [&](int counter, int) { return rows = counter, true; };
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { restore.Restore((dir_ / "good.gtm").string()); }, "restored")) {
    EXPECT_NE(WideToUtf8(e->Message()).find("injected failure"), std::string::npos) << WideToUtf8(e->Message());
  }
  EXPECT_FALSE(restore.Success);
  EXPECT_GT(rows, 3) << "the failure came part-way, after rows went in";
  EXPECT_EQ(Segments(target), before);
  // Compares the whole content, not just the number of segments: rows lost and replaced by as many
  // others would pass the count above.
  EXPECT_EQ(Backup(target, "target-after.gtm"), unchanged);
  TTmTranslationList found;
  EXPECT_EQ(target.Lookup(u"Keep me", "en", found, "de"), 1);

  {
    TSqliteConnection db((dir_ / "target" / kSqliteDatabaseFile).string(), false);
    // The trigger would stop the next restore as well, so it has to go first.
    db.Execute("DROP TRIGGER injected_failure");
  }
  TTmBackup again(*target.Engine(), target.Name);
  again.Restore((dir_ / "good.gtm").string());
  EXPECT_TRUE(again.Success);
  EXPECT_EQ(Segments(target), Segments(source));
}

// Runs one good backup through several kinds of damage. All cases share the same target, which
// holds a single pair, so the closing comparison with "unchanged" covers the whole series of
// refused restores.
TEST_F(TmBackupTest, ADamagedBackupFailsAndLeavesTheMemoryAsItWas) {
  TEngineTranslationMemory& source = Memory("source");
  Fill(source);
  const std::string good = Backup(source, "good.gtm");
  TEngineTranslationMemory& target = Memory("target");
  target.BeginDocument("other.gpr", "en");
  EXPECT_TRUE(target.AddTranslation(u"Keep me", "en", tsReady, "de", u"Behalte mich"));
  target.EndDocument();
  WaitForMaps(target);
  const int before = Segments(target);
  const std::string unchanged = Backup(target, "target-before.gtm");
  // Each case gives the damaged text and a part of the message expected for it, so a backup
  // refused for another reason than the one meant does not pass.
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"half", good.substr(0, good.size() / 2), "is incomplete"},
      {"foreign class", [&] {
         std::string t = good;
         const std::size_t at = t.find("class=\"TTmSegmentObject\"");
         // 24 is the length of class="TTmSegmentObject" with its quotes, so the whole attribute is
         // exchanged for a class that is not a table of the memory.
         return t.replace(at, 24, "class=\"TOptions\"");
       }(), "TOptions"},
      {"no backup", "<?xml version=\"1.0\"?><options/>", "is not a translation memory backup"},
      {"more said than held", [&] {
         std::string t = good;
         const std::size_t at = t.find("count=\"");
         // count=" is seven characters long, so the 9 lands in front of the first digit: a count
         // of 5 would become 95 and the table would announce rows that never come.
         return t.insert(at + 7, "9");
       }(), "is incomplete"},
      // French's row with its code under a name no field has: it would come
      // in as a language without a code.
      {"misnamed field", [&] {
         std::string t = good;
         const std::size_t at = t.find("lang=\"fr\"");
         EXPECT_NE(at, std::string::npos);
         // Replaces just the four letters of the name; the value "fr" stays, now under a name
         // missing from the table's field list.
         return t.replace(at, 4, "lnag");
       }(), "the attribute 'lnag' names no field of the table"},
      {"language without its code", [&] {
         std::string t = good;
         const std::size_t at = t.find("lang=\"fr\"");
         // Takes out the nine characters of lang="fr", so the row stays but has no code at all.
         return t.replace(at, 9, "");
       }(), "a language without its code"},
      // The restored memory would not open again.
      {"no version", [&] {
         std::string t = good;
         const std::size_t at = t.find("<row name=\"VERSION\"");
         EXPECT_NE(at, std::string::npos);
         // Cuts the VERSION row including its closing "/>", which accounts for the 2.
         t.erase(at, t.find("/>", at) + 2 - at);
         const std::size_t count = t.find("count=\"") + 7;
         const std::size_t end = t.find('"', count);
         // Lowers the first count in the file by one, say from 12 to 11, to match the row taken
         // out. Without this the restore would stop at the count and report an incomplete file,
         // and the check for the version would not be reached.
         return t.replace(count, end - count, std::to_string(std::stoi(t.substr(count, end - count)) - 1));
       }(), "does not hold the memory's version"},
      {"version no number", [&] {
         std::string t = good;
         // The search for data=" starts at the VERSION row so that it finds that row's value; the
         // 6 steps over the name, the equals sign and the quote. A value of 3 would become v3.
         const std::size_t at = t.find("data=\"", t.find("<row name=\"VERSION\"")) + 6;
         return t.insert(at, "v");
       }(), "does not hold the memory's version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(dir_ / "bad.gtm", std::ios::binary | std::ios::trunc) << c.text;
    TTmBackup restore(*target.Engine(), target.Name);
    try {
      restore.Restore((dir_ / "bad.gtm").string());
      ADD_FAILURE() << "restored";
    } catch (const TmException& e) {
      EXPECT_NE(WideToUtf8(e.Message()).find(c.message), std::string::npos) << WideToUtf8(e.Message());
    } catch (const Exception& e) {
      // The refusal has to be a TmException. Another Exception fails the case, whatever its
      // message says.
      ADD_FAILURE() << WideToUtf8(e.Message());
    }
    EXPECT_FALSE(restore.Success);
    EXPECT_EQ(Segments(target), before);
  }
  EXPECT_EQ(Backup(target, "target-after.gtm"), unchanged);
  TTmTranslationList found;
  EXPECT_EQ(target.Lookup(u"Keep me", "en", found, "de"), 1);
}

// Cancels two backups with the same handler: one to a new path, which must leave nothing behind,
// and one over an existing file, whose old content must survive.
TEST_F(TmBackupTest, ACancelledBackupLeavesNoFileAndKeepsAnOlderOne) {
  TEngineTranslationMemory& memory = Memory("m");
  Fill(memory);
  TTmBackup backup(*memory.Engine(), memory.Name);
  int counted = 0;
  backup.OnProgress = [&](int counter, int total) {
    EXPECT_GT(total, 0);
    counted = counter;
    // Goes on for counters below 3 and cancels at 3. That "counted" is still 3 afterwards shows no
    // further row was reported once the handler had said no.
    return counter < 3;
  };
  backup.Backup((dir_ / "new.gtm").string());
  EXPECT_FALSE(backup.Success);
  EXPECT_EQ(counted, 3);
  EXPECT_FALSE(fs::exists(dir_ / "new.gtm"));
  std::ofstream(dir_ / "old.gtm") << "older backup";
  backup.Backup((dir_ / "old.gtm").string());
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "old.gtm"), "older backup");
}

TEST_F(TmBackupTest, AMultiUserBackupDoesNotGoIntoALocalMemory) {
  TEngineTranslationMemory& memory = Memory("m");
  Fill(memory);
  std::string text = Backup(memory, "b.gtm");
  // 18 is the length of options="tmoFuzzy". If the text were not there, replace would throw for
  // the position npos, so the test cannot go on with an unaltered backup.
  text.replace(text.find("options=\"tmoFuzzy\""), 18, "options=\"tmoMultiUser,tmoFuzzy\"");
  std::ofstream(dir_ / "mu.gtm", std::ios::binary) << text;
  TTmBackup restore(*memory.Engine(), memory.Name);
  // EXPECT_THROW checks the type alone. The inner try looks at the message and then throws the
  // same exception on, so both are tested by one restore.
  EXPECT_THROW(
      {
        try {
          restore.Restore((dir_ / "mu.gtm").string());
        } catch (const TmException& e) {
          EXPECT_NE(WideToUtf8(e.Message()).find("server translation memory backup"), std::string::npos)
              << WideToUtf8(e.Message());
          throw;
        }
      },
      TmException);
  // The nine segments that Fill stored, so the refused restore removed none.
  EXPECT_EQ(Segments(memory), 9);
}

// Adds the TMX export to the fixture, with the same folders, memories and pairs.
class TmExportTest : public TmBackupTest {
 protected:
  // Writes a complete TMX file around the export and returns the number of units. The default
  // flags of 8 bring the status properties into the file, while 0 leaves them out. The progress
  // handler must be called at least once, with -1 first.
  int Export(TEngineTranslationMemory& memory, const AnsiString& languages, const std::string& name, int flags = 8,
             int* skipped = nullptr) {
    TTmxFile tmx;
    tmx.BeginWrite((dir_ / name).string(), u"Glossant", 6, 2, 17, u"unknown", 2, "en", "en", u"", 4, 0);
    std::vector<int> seen;
    const int units = ExportMemoryToTmx(*memory.Engine(), languages, tmx, flags, [&](int p) {
      seen.push_back(p);
      return true;
    }, skipped);
    tmx.EndWrite();
    EXPECT_FALSE(seen.empty());
    // The expectation above does not end the function, and front() on an empty vector is
    // undefined, hence the second check.
    if (!seen.empty()) {
      EXPECT_EQ(seen.front(), -1);
    }
    return units;
  }
};

// One unit is written per source text. "en" takes in the regional codes too and so reaches all
// four sources, while "en_US" reaches "Color" alone.
TEST_F(TmExportTest, LanguagesSelectTheNativesTheyName) {
  TEngineTranslationMemory& memory = Memory("m");
  Fill(memory);
  EXPECT_EQ(Export(memory, "en", "en.tmx"), 4) << "en, en_US and en_GB";
  EXPECT_EQ(Export(memory, "en_US", "us.tmx"), 1);
  EXPECT_EQ(Export(memory, "*all*", "all.tmx"), 4);
  EXPECT_EQ(Export(memory, "xx", "none.tmx"), 0) << "no language of the memory: an empty body";
  EXPECT_TRUE(testing_tools::XmlLintAccepts((dir_ / "none.tmx").string()));
  const std::string en = testing_tools::ReadFileBytes(dir_ / "en.tmx");
  // The status is a property of the translation's own tuv, ahead of its seg.
  const std::size_t fr = en.find("<tuv xml:lang=\"fr\">");
  ASSERT_NE(fr, std::string::npos) << en;
  // The searches start at the French tuv, so they pass over properties of earlier ones. A missing
  // text gives npos, the largest value, which makes one of these two comparisons fail.
  EXPECT_LT(en.find("<prop type=\"status\">tmsReady</prop>", fr), en.find("<seg>Ouvrir</seg>", fr)) << en;
  EXPECT_LT(en.find("<seg>Ouvrir</seg>", fr), en.find("</tuv>", fr)) << en;
  EXPECT_EQ(Export(memory, "en", "plain.tmx", 0), 4);
  EXPECT_EQ(testing_tools::ReadFileBytes(dir_ / "plain.tmx").find("prop"), std::string::npos);
}

// Checks the export from two sides: an independent TMX reader counts the units, and the program's
// own importer brings them into an empty memory.
TEST_F(TmExportTest, OtherToolsReadTheExportAndItImportsBackAlike) {
  TEngineTranslationMemory& memory = Memory("m");
  Fill(memory);
  EXPECT_EQ(Export(memory, "*all*", "all.tmx"), 4);
  const std::string file = (dir_ / "all.tmx").string();
  EXPECT_TRUE(testing_tools::XmlLintAccepts(file));
  // With -c, the argument after the script text is sys.argv[1], so the path needs no quoting
  // inside the script. A reader that cannot be started or imported fails the test and does not
  // skip it.
  const TProcessResult count = ExecuteProcess(
      "/usr/bin/python3",
      {"-c", "import sys\nfrom translate.storage import tmx\nprint(len(tmx.tmxfile.parsefile(sys.argv[1]).units))",
       file},
      "", rpWait, true);
  if (count.started && count.exitCode == 0)
    EXPECT_EQ(count.standardOutput, "4\n");
  else
    ADD_FAILURE() << "translate-toolkit's TMX reader is missing (scripts/setup installs it): " << count.standardError;
  TEngineTranslationMemory& again = Memory("again");
  TTmTMXImporter importer(file, again);
  // The units have en, en_US and en_GB sources, so no single source language is set for the
  // import.
  importer.Parser().SourceLanguage = "";
  ASSERT_TRUE(importer.Import()) << WideToUtf8(importer.Summary());
  // Four units give five pairs, because "Open" carries both a German and a French translation.
  EXPECT_EQ(importer.PairsAdded, 5);
  EXPECT_EQ(Segments(again), Segments(memory));
}

}  // namespace
}  // namespace gs
