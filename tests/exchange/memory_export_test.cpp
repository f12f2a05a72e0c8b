// The exporter's translation-memory mode over the embedded engine: the file
// equals the memory's own TMX export under the same header, other tools
// read it, the progress announces the memory, and a cancel or a failure
// leaves an existing file as it was.
#include "exchange/export/export_worker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "db/database.h"
#include "exchange/memory_double.h"
#include "foundation/statuses.h"
#include "foundation/tmx_file.h"
#include "gs_version.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/bridge/engine_memory.h"
#include "tm/engine/tm_backup.h"
#include "tm/engine/tm_interface.h"
#include "tools/event_waits.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Gives each test a small translation memory in its own folder, filled before the test starts. The
// list owns the memory and memory_ only points into it, so the pointer must not be used once the
// list is gone.
class MemoryExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    dir_ = testing_tools::MakeUniqueTestDir("memory-export-");
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir_ / "m").string()), u"", u"", u"", u"",
                                            false);
    memory_ = &static_cast<TEngineTranslationMemory&>(
        list_.Add(std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false)));
    memory_->Name = u"m";
    memory_->Open(true, false);
    memory_->BeginDocument("app.gpr", "en");
    // Four translations but three native texts, since the German and the French "Open" belong
    // together. "Close <all>" and its translation hold characters that XML has to escape, and
    // "Color" is stored under en_US while the others use en, so the language cases of the export
    // have something to tell apart.
    EXPECT_TRUE(memory_->AddTranslation(u"Open", "en", tsQAed, "de", u"\u00D6ffnen"));
    EXPECT_TRUE(memory_->AddTranslation(u"Open", "en", tsReady, "fr", u"Ouvrir"));
    EXPECT_TRUE(memory_->AddTranslation(u"Close <all>", "en", tsReady, "de", u"Alle & schlie\u00DFen"));
    EXPECT_TRUE(memory_->AddTranslation(u"Color", "en_US", tsReady, "de", u"Farbe"));
    memory_->EndDocument();
    auto& engine = dynamic_cast<TTmTranslationMemory&>(*memory_->Engine());
    // The engine can still be mapping after the document has ended. Waiting here lets both exports
    // of a test see the same settled memory; without it their bytes could differ.
    testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  }
  // The memories are closed before their folder is deleted, and the global user interface is reset
  // because ui_ goes away with the fixture.
  void TearDown() override {
    list_.CloseCurrent();
    for (int i = 0; i < list_.Count(); ++i) list_.Items(i).Close();
    SetUserInterface(nullptr);
    fs::remove_all(dir_);
  }

  // Returns what the exporter returns, which is false after a cancel. The project languages and
  // the filter are passed in their default state.
  bool Export(TExporter& exporter, const std::string& name, const AnsiString& languages, std::uint8_t options) {
    TGsProjectLanguages all;
    TFilter filter;
    return exporter.ExportTmx(Path(name), 4, 0, 1, 0, "en", languages, options, all, 0, filter, false);
  }
  // The memory's own export under the header the exporter writes.
  void FrontEndExport(const std::string& name, const AnsiString& languages, int options) {
    TTmxFile tmx;
    tmx.BeginWrite(Path(name), u"Glossant", kProgramVersionMajor, kProgramVersionMinor, kProgramVersionBuild,
                   u"PlainText", 2, "en", languages, u"GSProject", 4, 0);
    // The callback answers true on each call, so it never asks for a stop.
    ExportMemoryToTmx(*memory_->Engine(), languages, tmx, options, [](int) { return true; });
    tmx.EndWrite();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Read(const std::string& name) const { return testing_tools::ReadFileBytes(dir_ / name); }

  TScriptedUserInterface ui_;
  fs::path dir_;
  TTranslationMemories list_;
  TEngineTranslationMemory* memory_ = nullptr;
};

TEST_F(MemoryExportTest, TheExportEqualsTheMemorysOwnAndOtherToolsReadIt) {
  struct Case {
    const char* languages;
    std::uint8_t options;
  } cases[] = {{"*all*", 14}, {"*all*", 8}, {"en", 0}, {"en_US", 8}};
  // Both exports get the same languages and options and are compared as raw bytes, so the header,
  // the order of the units and the escaping have to agree as well. Each round writes over the
  // files of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.languages) + " " + std::to_string(c.options));
    TExporter exporter;
    exporter.Memory = memory_;
    ASSERT_TRUE(Export(exporter, "exporter.tmx", c.languages, c.options));
    FrontEndExport("front.tmx", c.languages, c.options);
    EXPECT_EQ(Read("exporter.tmx"), Read("front.tmx"));
  }
  TExporter exporter;
  exporter.Memory = memory_;
  ASSERT_TRUE(Export(exporter, "all.tmx", "*all*", 8));
  const TProcessResult count = ExecuteProcess(
      "/usr/bin/python3",
      {"-c", "import sys\nfrom translate.storage import tmx\nprint(len(tmx.tmxfile.parsefile(sys.argv[1]).units))",
       Path("all.tmx")},
      "", rpWait, true);
  // The expected 3 is the number of native texts: "Open" with two translations, "Close <all>" and
  // "Color". If Python or the toolkit is missing, the test fails with the error output instead of
  // passing unnoticed.
  if (count.started && count.exitCode == 0)
    EXPECT_EQ(count.standardOutput, "3\n");
  else
    ADD_FAILURE() << "translate-toolkit's TMX reader is missing (scripts/setup installs it): " << count.standardError;
}

TEST_F(MemoryExportTest, TheProgressAnnouncesTheMemoryAndACancelKeepsTheOldFile) {
  testing_tools::WriteFileBytes(dir_ / "old.tmx", "old");
  TExporter exporter;
  exporter.Memory = memory_;
  std::vector<WideString> captions;
  std::vector<int> positions;
  exporter.Stepper.OnStart = [&](TStepper& s) {
    captions.push_back(exporter.ProgressCaption);
    EXPECT_EQ(s.Total, 100);
  };
  // The cancel waits for a position above 0, so it comes when the export is already under way and
  // not at its first report. That is the moment at which a partly written file could have replaced
  // the old one.
  exporter.Stepper.OnProgress = [&](void*, int, bool& cancel) {
    positions.push_back(exporter.Stepper.Position);
    if (exporter.Stepper.Position > 0) cancel = true;
  };
  EXPECT_FALSE(Export(exporter, "old.tmx", "*all*", 8));
  // One entry in the list also proves that the start was announced only once.
  EXPECT_EQ(captions, std::vector<WideString>{u"Exporting the translation memory..."});
  EXPECT_FALSE(positions.empty());
  EXPECT_EQ(Read("old.tmx"), "old");
}

// The double derives from the general memory class and not from the engine's, so the exporter has
// nothing to read the units from. It must raise before it touches the target file.
TEST_F(MemoryExportTest, AMemoryWithoutTheEngineRaisesAndKeepsTheOldFile) {
  testing_tools::WriteFileBytes(dir_ / "old.tmx", "old");
  testing::TMemoryDouble other;
  TExporter exporter;
  exporter.Memory = &other;
  auto e = testing_tools::ExpectThrows<Exception>([&] { Export(exporter, "old.tmx", "*all*", 8); });
  // Stops the test here when nothing was thrown, since the next line reads through e.
  ASSERT_TRUE(e);
  EXPECT_STREQ(e->what(), "This kind of translation memory cannot be exported to a TMX file");
  EXPECT_EQ(Read("old.tmx"), "old");
}

}  // namespace
}  // namespace gs
