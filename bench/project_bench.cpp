// Loading and saving a large project, and the memory it takes: a project
// of 400,000 rows by default ("--rows N" for another count) made from a
// semicolon-delimited key file, nine rows in ten translated into German,
// some with comments, is saved once; then, each in a child process of its
// own, it is loaded, saved again under another name, its duplicates are
// translated and it is freed. The goals: a load and a save within 1 s
// each, at most 1 KB of memory a row (the growth of the resident set over
// the load, once the heap has given back what the load freed), and the saved file byte-identical to the one loaded. Beside
// it, in the same run, libxml2 parses the same file into its tree (the
// peer: a reader that keeps every tag and builds nothing from them).
// "--keep" leaves the files in place; "--in DIR" loads and saves the
// project a kept run left in DIR once, in this process (for a profiler,
// with GS_BENCH_MORE_LOADS or GS_BENCH_MORE_SAVES set to a count of more).
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench_memory.h"
#include "exchange/program_classes.h"
#include "platform/atomic_file.h"
#include "platform/ui_services.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/row_storage.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "targets/other/text/key_target.h"

#ifdef GS_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

using gs_bench::ResidentBytes;

// What the program sets up before it opens a project.
struct TSetUp {
  gs::TTask task;
  gs::TScriptedUserInterface ui;
  gs::TOptions options{gs::omConsole};
  TSetUp() {
    gs::RegisterProgramClasses();
    task.SetConsoleEcho(false);
    options.Settings.UseBackup = false;
    gs::SetGlobalTask(&task);
    gs::SetUserInterface(&ui);
    gs::SetGlobalOptions(&options);
  }
  ~TSetUp() {
    gs::SetGlobalOptions(nullptr);
    gs::SetUserInterface(nullptr);
    gs::SetGlobalTask(nullptr);
  }
};

// Texts of many lengths, one in twenty the same as another row's (the
// duplicates a program's texts have).
std::string Native(int row) {
  const int n = row % 20 == 0 ? row / 20 % 1000 : row;
  std::string text = "The file \"\"report " + std::to_string(n) + "\"\" could not be saved; check the folder";
  for (int i = n % 4; i > 0; --i) text += " and the disk";
  return text + " and try again";
}

void MakeProject(const fs::path& dir, int rows) {
  {
    std::ofstream keys(dir / "texts.txt", std::ios::binary);
    for (int row = 0; row < rows; ++row) {
      char key[24];
      std::snprintf(key, sizeof key, "MSG_%08d", row);
      keys << '"' << key << "\";\"" << Native(row) << "\";\"dialog\"\n";
    }
  }
  TSetUp setUp;
  auto document = std::make_unique<gs::TDocument>();
  document->SetFileName((dir / "project.gpr").string());
  document->AddLanguageCode("de");
  document->SetCurrentLanguageIndex(0);
  auto target = std::make_unique<gs::TKeyTarget>();
  gs::TKeyTarget* raw = target.get();
  raw->SetParent(document.get(), std::move(target));
  raw->SetFileName((dir / "texts.txt").string());
  gs::TBaseTextFileOptions options;
  options.Delimiter = ';';
  options.Quote = gs::qtDouble;
  raw->SetOptions(options);
  document->Scan();
  for (int r = 0; r < raw->GetRowCount(); ++r) {
    gs::TRow& row = *raw->GetRow(r);
    if (r % 10 == 9) continue;
    gs::TTranslation& translation = *row.GetTranslation(0);
    translation.CreateValue();
    translation.GetValue()->SetAsText(u"Die Datei \"Bericht " + gs::WideString(row.GetName()) +
                                      u"\" konnte nicht gespeichert werden");
    translation.SetStatus(r % 3 == 0 ? gs::tsReady : gs::tsTranslated);
    if (r % 7 == 0) row.SetComment(u"checked by the reviewer");
  }
  document->SaveToFile((dir / "project.gpr").string());
  gs::TDocument::Release(std::move(document));
}

// The file without the time of its save (the document element's "date").
std::string WithoutSaveDate(std::string bytes) {
  const std::size_t at = bytes.find(" date=\"");
  const std::size_t end = at == std::string::npos ? at : bytes.find('"', at + 7);
  if (end != std::string::npos) bytes.erase(at, end + 1 - at);
  return bytes;
}

struct TFigures {
  double load = -1, save = -1, duplicates = -1, release = -1;
  double bytesPerRow = 0;
  double rowStoragePerRow = 0;
  double rowCarvedPerRow = 0;
  double heapPerRow = 0;
  long rows = 0;
  int copied = 0;
  bool identical = false;
};

TFigures LoadAndSave(const fs::path& dir) {
  TFigures f;
  TSetUp setUp;
  const double resident = ResidentBytes();
  const double heap = static_cast<double>(mallinfo2().uordblks);
  auto document = std::make_unique<gs::TDocument>();
  auto start = Clock::now();
  document->LoadFromFile((dir / "project.gpr").string());
  f.load = Seconds(start);
  // More loads, for a profiler to see little else.
  if (const char* more = std::getenv("GS_BENCH_MORE_LOADS"))
    for (int i = std::atoi(more); i > 0; --i) {
      auto another = std::make_unique<gs::TDocument>();
      another->LoadFromFile((dir / "project.gpr").string());
      gs::TDocument::Release(std::move(another));
    }
  f.rows = document->TotalRowCount();
  if (f.rows > 0) {
    // What the load's passing buffers (the file, its parsed tags) left in
    // the heap's free lists is no memory of the project.
    malloc_trim(0);
    if (std::getenv("GS_BENCH_STATUS")) {
      std::ifstream status("/proc/self/smaps_rollup");
      std::string line;
      while (std::getline(status, line)) std::fprintf(stderr, "%s\n", line.c_str());
      std::fprintf(stderr, "before: %.0f KB\n", resident / 1024);
    }
    f.bytesPerRow = (ResidentBytes() - resident) / static_cast<double>(f.rows);
    const gs::TRowStorageStats stats = gs::RowStorageStats();
    f.rowStoragePerRow = static_cast<double>(stats.BytesInUse) / static_cast<double>(f.rows);
    f.rowCarvedPerRow = static_cast<double>(stats.BytesCarved) / static_cast<double>(f.rows);
    f.heapPerRow = (static_cast<double>(mallinfo2().uordblks) - heap) / static_cast<double>(f.rows);
  }
  start = Clock::now();
  document->SaveToFile((dir / "saved.gpr").string());
  f.save = Seconds(start);
  // More saves, for a profiler to see little else.
  if (const char* more = std::getenv("GS_BENCH_MORE_SAVES"))
    for (int i = std::atoi(more); i > 0; --i) document->SaveToFile((dir / "saved.gpr").string());
  std::string loaded, saved;
  f.identical = gs::ReadFileContents((dir / "project.gpr").string(), loaded) == 0 &&
                gs::ReadFileContents((dir / "saved.gpr").string(), saved) == 0 &&
                WithoutSaveDate(loaded) == WithoutSaveDate(saved);
  start = Clock::now();
  f.copied = document->TranslateDuplicates(-1, gs::TRowStatuses{});
  f.duplicates = Seconds(start);
  start = Clock::now();
  gs::TDocument::Release(std::move(document));
  f.release = Seconds(start);
  return f;
}

// body in a child process: its heap is fresh, so the growth of the
// resident set is the project's own.
template <class T>
T InChild(const std::function<T()>& body) {
  int fds[2];
  T result{};
  if (::pipe(fds) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const T r = body();
    if (::write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(1);
    _exit(0);
  }
  ::close(fds[1]);
  if (::read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = T{};
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return result;
}

double LibxmlParse(const fs::path& file) {
#ifdef GS_HAVE_LIBXML2
  const auto start = Clock::now();
  xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
  const double s = Seconds(start);
  if (!doc) return -1;
  xmlFreeDoc(doc);
  return s;
#else
  (void)file;
  return -1;
#endif
}

const char* Verdict(bool met) { return met ? "met" : "NOT met"; }

}  // namespace

int main(int argc, char** argv) {
  int rows = 400000;
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rows" && i + 1 < argc) rows = std::atoi(argv[++i]);
    else if (arg == "--keep") keep = true;
    else if (arg == "--in" && i + 1 < argc) {
      const TFigures f = LoadAndSave(argv[++i]);
      std::printf("load %.3f s, save %.3f s, duplicates %.3f s, free %.3f s\n", f.load, f.save, f.duplicates,
                  f.release);
      return 0;
    }
  }
  const fs::path dir = fs::temp_directory_path() / ("gs_project_bench_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto start = Clock::now();
  InChild<int>([&] {
    MakeProject(dir, rows);
    return 0;
  });
  const double made = Seconds(start);
  if (!fs::exists(dir / "project.gpr")) {
    std::printf("the project could not be made\n");
    return 1;
  }
  const double mb = static_cast<double>(fs::file_size(dir / "project.gpr")) / (1024.0 * 1024.0);
  std::printf("project of %d key rows: %.1f MB (made in %.1f s)\n", rows, mb, made);
  TFigures best;
  for (int round = 0; round < 3; ++round) {
    const TFigures f = InChild<TFigures>([&] { return LoadAndSave(dir); });
    if (f.rows == 0) {
      std::printf("  the load failed\n");
      return 1;
    }
    if (round == 0 || f.load < best.load) best.load = f.load;
    if (round == 0 || f.save < best.save) best.save = f.save;
    if (round == 0 || f.duplicates < best.duplicates) best.duplicates = f.duplicates;
    if (round == 0 || f.release < best.release) best.release = f.release;
    if (round == 0 || f.bytesPerRow < best.bytesPerRow) best.bytesPerRow = f.bytesPerRow;
    best.rowStoragePerRow = f.rowStoragePerRow;
    best.rowCarvedPerRow = f.rowCarvedPerRow;
    best.heapPerRow = f.heapPerRow;
    best.rows = f.rows;
    best.copied = f.copied;
    best.identical = round == 0 ? f.identical : best.identical && f.identical;
  }
  double libxml = -1;
  for (int round = 0; round < 3; ++round) {
    const double s = InChild<double>([&] { return LibxmlParse(dir / "project.gpr"); });
    if (s >= 0 && (libxml < 0 || s < libxml)) libxml = s;
  }
  std::printf("  rows loaded             %ld (best of 3 runs)\n", best.rows);
  std::printf("  load                    %6.3f s  %7.1f MB/s (goal <= 1 s: %s)\n", best.load, mb / best.load,
              Verdict(best.load <= 1.0));
  std::printf("  save                    %6.3f s  %7.1f MB/s (goal <= 1 s: %s)\n", best.save, mb / best.save,
              Verdict(best.save <= 1.0));
  std::printf("  saved file              %s (goal: byte-identical but for the save's date)\n",
              best.identical ? "byte-identical" : "DIFFERS");
  std::printf("  memory                  %6.0f bytes a row (goal <= 1024: %s); the file %.0f bytes a row\n",
              best.bytesPerRow, Verdict(best.bytesPerRow <= 1024), mb * 1024 * 1024 / static_cast<double>(best.rows));
  std::printf("    of it: row storage %.0f bytes a row in use (%.0f carved), heap %.0f bytes a row\n",
              best.rowStoragePerRow, best.rowCarvedPerRow, best.heapPerRow);
  std::printf("  translate duplicates    %6.3f s  (%d translations copied)\n", best.duplicates, best.copied);
  std::printf("  free                    %6.3f s\n", best.release);
  if (libxml > 0)
    std::printf("  libxml2 tree parse      %6.3f s  %7.1f MB/s; load / libxml2 %.2f\n", libxml, mb / libxml,
                best.load / libxml);
  if (keep)
    std::printf("  kept %s\n", dir.string().c_str());
  else
    fs::remove_all(dir);
  return 0;
}
