// The memory manager on a large memory: from the editor's hand-off file to
// the main form showing the first page of a document of N segments (one
// translation each), offscreen. Beside it the peer in the same run: reading
// every row of that document as a manager that loads whole documents must.
// Usage: gs_memvault_bench [segments] [memory folder]
//   segments: default 1000000; the memory is made here (an embedded memory
//   without fuzzy tables, filled in the engine's batches) unless a folder
//   of a memory made before (gs_tm_bench --keep) is given, whose documents
//   are then opened as they are.
#include <QApplication>
#include <QTreeView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_memory.h"
#include "db/database.h"
#include "foundation/language_tables.h"
#include "memvault/main_form.h"
#include "platform/folders.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_handoff.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"

namespace {

using namespace gs;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Fill(IGsTranslationMemory& tm, int segments) {
  auto document = tm.AddDocument(u"big.rc", "en", u"", 0);
  tm.BeginBatch();
  for (int i = 0; i < segments; ++i) {
    const WideString n = Utf8ToWide("Segment number " + std::to_string(i) + " of the big resource file");
    tm.AddTranslation(n, u"DE " + n, document.get(), "de", tmsTranslated, -1);
    if (i % 100000 == 99999) std::printf("  %d segments written\n", i + 1);
  }
  tm.EndBatch();
}

}  // namespace

int main(int argc, char** argv) {
  const int segments = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const fs::path work = fs::temp_directory_path() / ("gs_memvault_bench_" + std::to_string(::getpid()));
  fs::create_directories(work);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
    fs::create_directories(work / name);
    fs::permissions(work / name, fs::perms::owner_all, fs::perm_options::replace);
    ::setenv(name, (work / name).c_str(), 1);
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const fs::path folder = argc > 2 ? fs::path(argv[2]) : work / "memory";
  RegisterLanguageStemmers();
  InitLocaleNames();
  TScriptedUserInterface ui;
  SetUserInterface(&ui);

  std::string handOff;
  {
    TGsDatabase db(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
    TTmPtr tm = CreateTranslationMemory("en", nullptr, db, 0, argc <= 2);
    WideString user, password;
    if (!tm || !tm->Login(user, password, false)) {
      std::fprintf(stderr, "the memory in %s does not open\n", folder.c_str());
      return 1;
    }
    if (argc <= 2) {
      const auto start = Clock::now();
      Fill(*tm, segments);
      std::printf("made a memory of %d segments in %.1f s\n", segments, Seconds(start));
    }
    fs::create_directories(ProgramRuntimeFolder());
    handOff = WriteManagerHandOff(tm.get(), u"glossant", u"Bench");
  }

  QApplication app(argc, argv);
  const auto start = Clock::now();
  TMemvaultFiles files{(work / "memvault.gso").string(), (work / "toolbar").string()};
  TTmEditorDialog form(handOff, files);
  const double connected = Seconds(start);
  {
    auto t = Clock::now();
    form.Browser().LoadDocumentList();
    const double list = Seconds(t);
    t = Clock::now();
    form.Browser().LoadLanguages();
    form.Browser().LoadUsers();
    const double languages = Seconds(t);
    std::printf("  document list %.3f s, languages and users %.3f s\n", list, languages);
  }
  // Every document, as the document-selection dialog's Select All and OK.
  form.Browser().SelectAllDocuments();
  form.LoadDocuments();
  const double loaded = Seconds(start);
  form.resize(900, 633);
  form.show();
  QTreeView* native = form.NativeFrame()->VT();
  native->expand(native->model()->index(0, 0));
  QApplication::processEvents();
  form.NativeFrame()->VT()->viewport()->repaint();
  const double shown = Seconds(start);
  const int rows = native->model()->rowCount(native->model()->index(0, 0));
  std::printf("memvault open, %d segments: connected %.3f s, documents loaded %.3f s, first page shown %.3f s "
              "(%d rows read, resident %.0f MB)%s\n",
              segments, connected, loaded, shown, rows, gs_bench::ResidentBytes() / 1e6,
              shown < 1.0 ? "" : "  -- over the 1 s goal");

  // The peer: every row of the document read into the trees.
  const auto all = Clock::now();
  form.Browser().FetchAll();
  int total = 0;
  for (const auto& top : form.Browser().NativeTree().Root().Children) total += static_cast<int>(top->Children.size());
  std::printf("peer, every row read: %.3f s (%d native segments, resident %.0f MB)\n", Seconds(all), total,
              gs_bench::ResidentBytes() / 1e6);
  form.hide();
  SetUserInterface(nullptr);
  std::error_code ec;
  if (argc <= 2) fs::remove_all(work, ec);
  return 0;
}
