// A cancel raised inside a long memory operation leaves it as a cancel: it
// is not turned into the operation's error text, and what the operation
// changed is undone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/exception.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/bridge/engine_memory.h"
#include "tm/engine/tm_backup.h"
#include "tm/engine/tmx_import.h"
#include "tm/engine/tm_database.h"
#include "tools/event_waits.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Throws ECancelException from the callbacks of two long operations, a TMX parse and a backup
// restore, and checks that the same exception type comes out at the caller. Both tests use the
// fixture's scripted user interface and fresh folder; the restore test also opens an engine memory
// there. The list owns that memory, and the teardown closes it before the folder with its database
// is deleted.
class CancelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    dir_ = testing_tools::MakeUniqueTestDir("tm-cancel-");
  }
  void TearDown() override {
    for (int i = 0; i < list_.Count(); ++i) list_.Items(i).Close();
    SetUserInterface(nullptr);
    fs::remove_all(dir_);
  }
  // The list takes ownership, so the returned reference stays good until the list drops the
  // memory. The first argument of Open is true because the folder has no database yet.
  TEngineTranslationMemory& Memory() {
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir_ / "tm").string()), u"", u"", u"", u"",
                                            false);
    auto& memory = static_cast<TEngineTranslationMemory&>(
        list_.Add(std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false)));
    memory.Open(true, false);
    return memory;
  }
  // The map is built in the background after opening and saving, so the test waits for it before
  // the next step works on the same engine.
  static void WaitForMap(TEngineTranslationMemory& memory) {
    auto& engine = dynamic_cast<TTmTranslationMemory&>(*memory.Engine());
    testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  }
  // Natives and translations both count, so one saved pair adds two segments.
  int Segments(TEngineTranslationMemory& memory) { return memory.Engine()->Count(tiSegment, "", "", {}); }

  TScriptedUserInterface ui_;
  TTranslationMemories list_;
  fs::path dir_;
};

TEST_F(CancelTest, ACancelInsideATmxImportEndsItAsACancel) {
  const fs::path file = dir_ / "pairs.tmx";
  std::ofstream(file) << "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
                         "<tu><tuv xml:lang=\"en\"><seg>Open</seg></tuv><tuv xml:lang=\"de\"><seg>Öffnen</seg></tuv></tu>\n"
                         "<tu><tuv xml:lang=\"en\"><seg>Close</seg></tuv><tuv xml:lang=\"de\"><seg>Schließen</seg></tuv></tu>\n"
                         "</body></tmx>\n";
  TTmxParser parser(file.string());
  int pairs = 0;
  parser.OnPair = [&](const AnsiString&, const AnsiString&, const WideString&, const WideString&) {
    // The file holds two pairs and the first one throws; a parser that swallowed the cancel and
    // read on would bring the count to 2.
    if (++pairs == 1) throw ECancelException();
  };
  EXPECT_THROW(parser.Parse(), ECancelException);
  EXPECT_EQ(pairs, 1);
  EXPECT_TRUE(parser.ErrorText.empty()) << WideToUtf8(parser.ErrorText);
}

TEST_F(CancelTest, ACancelInsideABackupRestoreLeavesTheMemoryAsItWas) {
  TEngineTranslationMemory& memory = Memory();
  memory.BeginDocument("app.gpr", "en");
  ASSERT_TRUE(memory.AddTranslation(u"Open", "en", tsQAed, "de", u"Öffnen"));
  ASSERT_TRUE(memory.AddTranslation(u"Close", "en", tsQAed, "de", u"Schließen"));
  memory.EndDocument();
  WaitForMap(memory);
  const std::string backupFile = (dir_ / "two.gtm").string();
  TTmBackup backup(*memory.Engine(), memory.Name);
  backup.Backup(backupFile);
  ASSERT_TRUE(backup.Success);

  // A third pair makes the memory differ from its backup, six segments against four. Without it, a
  // restore that ran through would leave the same count as one that was undone.
  memory.BeginDocument("app.gpr", "en");
  ASSERT_TRUE(memory.AddTranslation(u"Save", "en", tsQAed, "de", u"Speichern"));
  memory.EndDocument();
  WaitForMap(memory);
  const int before = Segments(memory);

  TTmBackup restore(*memory.Engine(), memory.Name);
  restore.OnProgress = [](int counter, int) -> bool {
    if (counter == 2) throw ECancelException();
    return true;
  };
  EXPECT_THROW(restore.Restore(backupFile), ECancelException);
  EXPECT_FALSE(restore.Success);
  EXPECT_EQ(Segments(memory), before);
  EXPECT_TRUE(ui_.shown.empty());
}

}  // namespace
}  // namespace gs
