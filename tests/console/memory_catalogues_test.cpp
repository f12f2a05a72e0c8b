// Real catalogues through `gsbuild translate`: Debian's German coreutils,
// gtk30 and tar catalogues, read back by msgunfmt and turned into TMX by
// translate-toolkit's po2tmx, go into a memory; a project of a C file, a
// properties file and a program built with mingw-w64 holds 400 of their
// msgids, some changed in case, in a placeholder or in one word. Every
// tsAutoTranslated row then holds exactly a translation the catalogues give
// its native, every other result of the memory is a best guess, and no
// native the memory holds misses its own pair. Skipped where a tool or a
// catalogue is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console/builder.h"
#include "console/document_workers.h"
#include "exchange/program_classes.h"
#include "foundation/hotkey_transfer.h"
#include "platform/process.h"
#include "platform/registry_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "tm/bridge/engine_memory.h"
#include "tm/engine/correlator_component.h"
#include "tm/bridge/tmx_memory_import.h"
#include "tm/tm_catalogue.h"
#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

const char* const kCatalogues[] = {"coreutils", "gtk30", "tar"};

WideString Trimmed(const WideString& text) {
  std::size_t a = 0, b = text.size();
  while (a < b && text[a] <= u' ') ++a;
  while (b > a && text[b - 1] <= u' ') --b;
  return text.substr(a, b - a);
}
constexpr int kRowCount = 400;

bool Usable(const WideString& native, const WideString& translation) {
  if (native.size() < 4 || native.size() > 100 || translation.empty() || translation.size() > 150) return false;
  for (char16_t c : native)
    if (c < 0x20 || c > 0x7E || c == u'"' || c == u'\\') return false;
  if (native.front() == u' ' || native.back() == u' ' || native.find(u"??") != WideString::npos) return false;
  // Properties keys and comments, and pairs the memory passes over.
  if (native.front() == u'#' || native.front() == u'!') return false;
  for (char16_t c : translation)
    if (c < 0x20) return false;
  WideString a = native, b = translation;
  for (auto& c : a) c = static_cast<char16_t>(std::towupper(c));
  for (auto& c : b) c = static_cast<char16_t>(std::towupper(c));
  return a != b;
}

// A native of the catalogues made a little different: another letter case,
// another placeholder, or one word another.
WideString Changed(const WideString& native, int how) {
  WideString s = native;
  switch (how % 3) {
    case 0:
      for (auto& c : s) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
      return s;
    case 1:
      if (std::size_t at = s.find(u"%s"); at != WideString::npos) return s.replace(at, 2, u"%d");
      if (std::size_t at = s.find(u"%d"); at != WideString::npos) return s.replace(at, 2, u"%s");
      return s + u" 2";
    default: {
      const std::size_t space = s.rfind(u' ');
      if (space == WideString::npos) return s + u"s";
      return s.substr(0, space + 1) + u"window";
    }
  }
}

class MemoryCatalogues : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"msgunfmt", "po2tmx", "x86_64-w64-mingw32-windres", "x86_64-w64-mingw32-gcc"})
      if (!testing_tools::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (gettext, translate-toolkit, mingw-w64)";
    for (const char* name : kCatalogues)
      if (!fs::exists(MoFile(name))) GTEST_SKIP() << MoFile(name) << " is not installed";
    RegisterProgramClasses();
    // The similarity component as the set-up registers it.
    SetDefaultRegistryStore(&registry_);
    RegisterCorrelatorComponent(registry_);
    dir_ = testing_tools::MakeUniqueTestDir("memory-catalogues");
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir_ / "state").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    options_ = std::make_unique<TOptions>(omConsole);
    options_->Settings.UseBackup = false;
    SetGlobalOptions(options_.get());
    SetUserInterface(&ui_);
    SetGlobalTask(&task_);
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((dir_ / "memory").string()), u"", u"", u"", u"",
                                            false);
    auto memory = std::make_unique<TEngineTranslationMemory>(std::move(db), tmoFuzzy, false);
    memory->Name = u"Catalogues";
    // As gsbuild opens it: without a stem map, so no map is being built
    // while the run looks texts up.
    memory->Mapped = false;
    memory_ = memory.get();
    memories_.Add(std::move(memory));
    SetGlobalTranslationMemories(&memories_);
    memory_->Open(true, false);
  }
  void TearDown() override {
    SetGlobalTranslationMemories(nullptr);
    SetGlobalTask(nullptr);
    SetUserInterface(nullptr);
    SetGlobalOptions(nullptr);
    memories_.CloseCurrent();
    SetDefaultRegistryStore(nullptr);
    std::error_code ec;
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_, ec);
  }
  static std::string MoFile(const char* name) {
    return std::string("/usr/share/locale/de/LC_MESSAGES/") + name + ".mo";
  }
  bool Tool(const std::string& exe, const std::vector<std::string>& args) {
    TProcessResult r = ExecuteProcess(exe, args, dir_.string(), rpWait, true);
    EXPECT_TRUE(r.started && r.exitCode == 0) << exe << ": " << r.standardOutput << r.standardError;
    return r.started && r.exitCode == 0;
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  int Run(const std::vector<std::string>& params) {
    out_.str("");
    TDocumentWorkers workers;
    return RunGsbuild(params, workers, task_, out_, dir_.string());
  }

  fs::path dir_;
  TMemoryRegistryStore registry_;
  TScriptedUserInterface ui_;
  TConsoleTaskHost host_;
  TTask task_{host_};
  std::unique_ptr<TOptions> options_;
  TTranslationMemories memories_;
  TEngineTranslationMemory* memory_ = nullptr;
  std::ostringstream out_;
};

TEST_F(MemoryCatalogues, EveryExactResultIsTheCataloguesOwnAndNoneIsMissed) {
  // msgid -> every msgstr the catalogues give it.
  std::map<WideString, std::set<WideString>> catalogue;
  for (const char* name : kCatalogues) {
    const std::string po = std::string(name) + ".po", tmx = std::string(name) + ".tmx";
    ASSERT_TRUE(Tool("msgunfmt", {"-o", po, MoFile(name)}));
    ASSERT_TRUE(Tool("po2tmx", {"--progress=none", "-l", "de", "-i", po, "-o", tmx}));
    TTmTMXImporter importer((dir_ / tmx).string(), *memory_);
    ASSERT_TRUE(importer.Import()) << WideToUtf8(importer.Summary());
    // The memory keeps texts without their outer blanks and line breaks.
    for (auto& [id, str] : tm_test::CataloguePairs(MoFile(name), true)) catalogue[Trimmed(id)].insert(Trimmed(str));
  }

  // 400 usable msgids spread over the catalogues; every fourth changed.
  std::vector<WideString> usable;
  for (const auto& [id, strs] : catalogue)
    if (std::all_of(strs.begin(), strs.end(), [&](const WideString& s) { return Usable(id, s); })) usable.push_back(id);
  ASSERT_GE(usable.size(), static_cast<std::size_t>(kRowCount));
  std::vector<WideString> natives;
  std::set<WideString> seen;
  for (int i = 0; i < kRowCount; ++i) {
    const WideString& id = usable[usable.size() * static_cast<std::size_t>(i) / kRowCount];
    const WideString native = i % 4 == 3 ? Changed(id, i / 4) : id;
    if (seen.insert(native).second) natives.push_back(native);
  }

  // The C file, the properties file and the program's string table.
  std::string c, properties, rc = "#include <windows.h>\nLANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\nSTRINGTABLE\n{\n";
  for (std::size_t i = 0; i < natives.size(); ++i) {
    const std::string text = WideToUtf8(natives[i]);
    if (i % 3 == 0)
      c += "const char *t" + std::to_string(i) + " = \"" + text + "\";\n";
    else if (i % 3 == 1)
      properties += "k" + std::to_string(i) + "=" + text + "\n";
    else
      rc += "  " + std::to_string(100 + i) + ", \"" + text + "\"\n";
  }
  rc += "}\n";
  Write("app.c", c);
  Write("app.properties", properties);
  Write("app.rc", rc);
  Write("main.c", "int main(void) { return 0; }\n");
  ASSERT_TRUE(Tool("x86_64-w64-mingw32-windres", {"-i", "app.rc", "-o", "app.res.o"}));
  ASSERT_TRUE(Tool("x86_64-w64-mingw32-gcc", {"-o", "app.exe", "main.c", "app.res.o"}));
  Write("P.gpr", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<document><lang id=\"de\"/></document>\n");
  for (const char* file : {"app.c", "app.properties", "app.exe"})
    ASSERT_EQ(kGsbuildSuccess, Run({"-q", "add", file, "P.gpr"})) << out_.str();
  memories_.MinimumMatch = 0.75;
  ASSERT_EQ(kGsbuildSuccess, Run({"translate", "-first", "P.gpr"})) << out_.str();

  TDocument doc;
  doc.LoadFromFile((dir_ / "P.gpr").string());
  const std::set<WideString> wanted(natives.begin(), natives.end());
  int rows = 0, exact = 0, guesses = 0;
  ForEachRow(doc, [&](TRow& row) {
    if (!row.GetNative() || !wanted.count(row.GetNative()->GetAsText())) return;
    ++rows;
    const WideString native = row.GetNative()->GetAsText();
    const TTranslation& t = *row.GetTranslation(0);
    const WideString text = t.IsValueEmpty() ? WideString() : t.GetValue()->GetAsText();
    SCOPED_TRACE(WideToUtf8(row.GetTarget()->GetName()) + ": " + WideToUtf8(native) + " -> " + WideToUtf8(text));
    const auto own = catalogue.find(native);
    if (own != catalogue.end()) {
      EXPECT_EQ(t.GetStatus(), tsAutoTranslated) << "the native's own pair was missed";
      EXPECT_TRUE(own->second.count(text)) << "not a translation of the native";
    } else if (t.GetStatus() == tsAutoTranslated) {
      // Only a native that differs from a msgid by its marks alone.
      const auto stripped = catalogue.find(StripTextMarks(native));
      ASSERT_NE(stripped, catalogue.end()) << "a 100 % match of a native the catalogues do not hold";
      bool restored = false;
      for (const WideString& s : stripped->second) restored = restored || RestoreTextMarks(native, s, false) == text ||
                                                           RestoreTextMarks(native, s, true) == text;
      EXPECT_TRUE(restored);
    } else {
      EXPECT_TRUE(t.GetStatus() == tsBestGuess || (t.GetStatus() == tsNotReady && text.empty()))
          << "status " << t.GetStatus();
    }
    exact += t.GetStatus() == tsAutoTranslated;
    guesses += t.GetStatus() == tsBestGuess;
  });
  EXPECT_EQ(rows, static_cast<int>(natives.size())) << "every native became a row";
  EXPECT_GT(exact, kRowCount / 2);
  EXPECT_GT(guesses, 0) << "the changed natives find near pairs";
}

}  // namespace
}  // namespace gs
