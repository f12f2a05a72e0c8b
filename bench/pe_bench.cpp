// Speed and memory of the Windows binary target on real programs: wine's
// shell32.dll (about 3,000 resources) and a generated DLL of 60,000
// strings. Each run (in a child process of its own, so its peak memory is
// its own) adds the file to a project (the first scan), scans it again and
// builds it for German; beside them, in the same run, mingw-w64's windres
// decompiles the file (windres -i X -o X.rc) and icoutils' wrestool lists
// it (wrestool -l X). Prints the best of three of each, the ratios to
// windres (dialogs, menus and accelerators included), the system share of the time and the peak memory against the
// file size. Last, hostile files of up to a million resources go through the
// reading, listing, finding and rebuilding of the PE layer. Given a file,
// it runs only the target on that file (for a profiler); with GS_BENCH_KEEP
// set the run's folder stays, with the translated project of the last round.
//
// Peak memory is the resident set's high-water mark (VmHWM, the same figure
// as getrusage's ru_maxrss) of the child that runs the steps: every page the
// process has mapped in, anonymous or not. It counts the pages of the program
// and of its shared libraries that the process has touched (shared with every
// other process that maps them, and dropped by the kernel at will) beside its
// own heap. So the bench prints it twice: whole, and above the child's own
// baseline, the high-water mark just before the add reads the file, when the
// project, its options and the target's classes are set up. Of the growth
// above the baseline it tells apart the heap in use (malloc's own count:
// the target's module, reader and writer, the document's lists and
// indexes) from the rest of the anonymous memory, which is the row storage
// (the rows, links, translations and their texts live in its regions).
//
// Beside the in-process steps, the real program runs them: gsbuild add,
// scan and build of the file, each a process of its own, and last the build
// of the project once each of its strings has a translation (the build a
// user runs; its goal is at most 1.5x windres -i's time), whose peak is the
// whole program's (its libraries, its start-up, reading and writing the
// project file); a run that stops before reading anything gives the
// program's own start-up.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/project_languages.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/model/row_storage.h"
#include "project/model/rows.h"
#include "project/options/options.h"
#include "targets/windows/resources/pe_resources.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "targets/windows/resources/resource_reader.h"

namespace fs = std::filesystem;
using namespace gs;

namespace {

constexpr int kRounds = 3;

// The run's own folder: two runs at once must not share (or remove) each
// other's files. Made by main before any child is forked.
fs::path BenchDir() {
  static const fs::path dir = fs::temp_directory_path() / ("gs_pe_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

bool HaveTool(const std::string& name) {
  TProcessResult r = ExecuteProcess("/bin/sh", {"-c", "command -v " + name + " >/dev/null"}, "", rpWait, true);
  return r.started && r.exitCode == 0;
}

std::string FindShell32() {
  if (const char* env = std::getenv("GS_BENCH_SHELL32")) return env;
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/shell32.dll",
                        "/usr/lib/wine/x86_64-windows/shell32.dll", "/usr/lib64/wine/x86_64-windows/shell32.dll"}) {
    if (fs::exists(p)) return p;
  }
  return {};
}

// A DLL with 60,000 strings in 3,750 blocks, built once with mingw-w64.
std::string StringsDll() {
  const fs::path dir = BenchDir();
  const fs::path dll = dir / "strings60k.dll";
  if (fs::exists(dll)) return dll.string();
  {
    std::ofstream rc(dir / "strings.rc", std::ios::binary);
    rc << "LANGUAGE 0x09, 0x01\nSTRINGTABLE\nBEGIN\n";
    for (int id = 1; id <= 60000; ++id)
      rc << "  " << id << " \"String number " << id << " of the benchmark, with %d and some words\"\n";
    rc << "END\n";
    std::ofstream(dir / "dll.c") << "int BenchValue(void) { return 1; }\n";
  }
  const std::string d = dir.string();
  TProcessResult r =
      ExecuteProcess("x86_64-w64-mingw32-windres", {"-i", "strings.rc", "-o", "strings.res.o"}, d, rpWait, true);
  if (r.exitCode != 0) return {};
  r = ExecuteProcess("x86_64-w64-mingw32-gcc", {"-shared", "-o", dll.string(), "dll.c", "strings.res.o"}, d, rpWait, true);
  return r.exitCode == 0 ? dll.string() : std::string();
}

struct Figures {
  double add = 0, rescan = 0, build = 0;  // seconds
  double user = 0, system = 0;            // of the whole child
  long peakKb = 0;
  long startKb = 0, addKb = 0, rescanKb = 0, buildKb = 0;  // the peak so far before and after each step
  long moduleKb = 0;                                       // what the target's module holds of the file
  long entryKb = 0;                                        // the peak when the child starts its work
  long startFileKb = 0, startAnonKb = 0;                   // the resident set before the add, by kind
  long addFileKb = 0, addAnonKb = 0;                       // and after it
  long buildFileKb = 0, buildAnonKb = 0;                   // and after the build
  long startHeapKb = 0, addHeapKb = 0, buildHeapKb = 0;    // the heap in use at those points
  long rowBlocks = 0, rowReservedKb = 0;                   // the row storage after the add
  long rowInUseKb = 0, rowCarvedKb = 0;
  int rows = 0;
  bool ok = false;
};

// A figure of /proc/self/status in KB: VmHWM (the peak resident memory so
// far), RssFile (pages of mapped files: the program and its libraries),
// RssAnon (the heap and other private memory).
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
      return std::atol(line.c_str() + length + 1);
  return 0;
}

long PeakKbSoFar() { return StatusKb("VmHWM"); }

// With GS_BENCH_SMAPS=DIR, the child's memory map at a step, for finding
// what holds the resident pages: DIR/smaps-<step>.
void SaveMemoryMap(const char* step) {
  const char* dir = std::getenv("GS_BENCH_SMAPS");
  if (!dir) return;
  std::ifstream in("/proc/self/smaps");
  std::ofstream out(fs::path(dir) / (std::string("smaps-") + step), std::ios::binary);
  out << in.rdbuf();
}

// What malloc has handed out and not taken back, small blocks and large.
long HeapInUseKb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// Add, rescan and build of copy in this process.
Figures TargetSteps(const std::string& copy) {
  Figures f;
  f.entryKb = PeakKbSoFar();
  RegisterWindowsBinaryClasses();
  TTask task;
  TScriptedUserInterface ui;
  TOptions options(omEditor);
  options.Settings.UseBackup = false;
  SetGlobalTask(&task);
  SetUserInterface(&ui);
  SetGlobalOptions(&options);
  {
    auto doc = std::make_unique<TDocument>();
    doc->AddLanguageCode("de_DE");
    auto target = std::make_unique<TWindowsResourceBinaryTarget>();
    target->SetFileName(copy);
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en"));
    target->SetName(Utf8ToWide(fs::path(copy).filename().string()));
    TWindowsResourceBinaryTarget* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    f.startKb = PeakKbSoFar();
    f.startFileKb = StatusKb("RssFile");
    f.startAnonKb = StatusKb("RssAnon");
    f.startHeapKb = HeapInUseKb();
    SaveMemoryMap("start");
    auto t0 = std::chrono::steady_clock::now();
    doc->Scan();
    f.add = Seconds(t0);
    f.addKb = PeakKbSoFar();
    f.addFileKb = StatusKb("RssFile");
    f.addAnonKb = StatusKb("RssAnon");
    f.addHeapKb = HeapInUseKb();
    SaveMemoryMap("add");
    const TRowStorageStats rows = RowStorageStats();
    f.rowBlocks = static_cast<long>(rows.BlocksInUse);
    f.rowReservedKb = static_cast<long>(rows.BytesReserved / 1024);
    f.rowInUseKb = static_cast<long>(rows.BytesInUse / 1024);
    f.rowCarvedKb = static_cast<long>(rows.BytesCarved / 1024);
    t0 = std::chrono::steady_clock::now();
    doc->Scan();
    f.rescan = Seconds(t0);
    // More rescans, for a profiler to see little else.
    if (const char* more = std::getenv("GS_BENCH_MORE_RESCANS"))
      for (int i = std::atoi(more); i > 0; --i) {
        t0 = std::chrono::steady_clock::now();
        doc->Scan();
        std::fprintf(stderr, "  another rescan %.3f s\n", Seconds(t0));
      }
    f.rescanKb = PeakKbSoFar();
    t0 = std::chrono::steady_clock::now();
    doc->BuildTarget(raw, 0);
    f.build = Seconds(t0);
    // More builds, for a profiler to see little else.
    if (const char* more = std::getenv("GS_BENCH_MORE_BUILDS"))
      for (int i = std::atoi(more); i > 0; --i) {
        t0 = std::chrono::steady_clock::now();
        doc->BuildTarget(raw, 0);
        std::fprintf(stderr, "  another build %.3f s\n", Seconds(t0));
      }
    f.buildKb = PeakKbSoFar();
    f.buildFileKb = StatusKb("RssFile");
    f.buildAnonKb = StatusKb("RssAnon");
    f.buildHeapKb = HeapInUseKb();
    SaveMemoryMap("build");
    f.rows = raw->TotalRowCount();
    // Loaded only now, as the target loads it (its data read on demand): a
    // load before the steps would leave the allocator warmed for them.
    f.moduleKb = static_cast<long>(PeModule::LoadFromFile(copy, PeData::OnDemand)->HeldBytes() / 1024);
    f.ok = task.GetErrors() == 0;
    TDocument::Release(std::move(doc));
  }
  SetGlobalOptions(nullptr);
  SetUserInterface(nullptr);
  SetGlobalTask(nullptr);
  return f;
}

// Add, rescan and build of one copy of file, in a child process.
Figures RunTarget(const std::string& file) {
  const fs::path work = BenchDir() / "work";
  fs::remove_all(work);
  fs::create_directories(work);
  const std::string copy = (work / fs::path(file).filename()).string();
  fs::copy_file(file, copy);
  if (std::getenv("GS_BENCH_IN_PROCESS")) {
    // For a heap profiler, which follows no child: no peak of its own.
    Figures f = TargetSteps(copy);
    fs::remove_all(work);
    return f;
  }
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Figures f = TargetSteps(copy);
    if (::write(fds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(1);
    _exit(0);
  }
  ::close(fds[1]);
  Figures f;
  if (::read(fds[0], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) f.ok = false;
  ::close(fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  f.peakKb = usage.ru_maxrss;
  f.user = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
  f.system = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  fs::remove_all(work);
  return f;
}

// Wall time of a program run, or -1 when it failed.
double TimeTool(const std::string& exe, const std::vector<std::string>& args) {
  auto t0 = std::chrono::steady_clock::now();
  TProcessResult r = ExecuteProcess(exe, args, BenchDir().string(), rpWait, true);
  double s = Seconds(t0);
  return r.started && r.exitCode == 0 ? s : -1;
}

double Best(const std::function<double()>& run) {
  double best = -1;
  for (int i = 0; i < kRounds; ++i) {
    double s = run();
    if (s >= 0 && (best < 0 || s < best)) best = s;
  }
  return best;
}

double Bench(const char* title, const std::string& file) {
  const double mb = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  std::printf("\n%s: %s (%.1f MB)\n", title, file.c_str(), mb);
  Figures best;
  for (int i = 0; i < kRounds; ++i) {
    Figures f = RunTarget(file);
    if (!f.ok) {
      std::printf("  the target run failed\n");
      return -1;
    }
    if (i == 0 || f.add < best.add) best.add = f.add;
    if (i == 0 || f.rescan < best.rescan) best.rescan = f.rescan;
    if (i == 0 || f.build < best.build) best.build = f.build;
    if (i == 0 || f.peakKb < best.peakKb) {
      best.peakKb = f.peakKb;
      best.startKb = f.startKb;
      best.addKb = f.addKb;
      best.rescanKb = f.rescanKb;
      best.buildKb = f.buildKb;
      best.moduleKb = f.moduleKb;
      best.entryKb = f.entryKb;
      best.startFileKb = f.startFileKb;
      best.startAnonKb = f.startAnonKb;
      best.addFileKb = f.addFileKb;
      best.addAnonKb = f.addAnonKb;
      best.buildFileKb = f.buildFileKb;
      best.buildAnonKb = f.buildAnonKb;
      best.startHeapKb = f.startHeapKb;
      best.addHeapKb = f.addHeapKb;
      best.buildHeapKb = f.buildHeapKb;
      best.rowBlocks = f.rowBlocks;
      best.rowReservedKb = f.rowReservedKb;
      best.rowInUseKb = f.rowInUseKb;
      best.rowCarvedKb = f.rowCarvedKb;
    }
    if (i == 0 || f.user + f.system < best.user + best.system) {
      best.user = f.user;
      best.system = f.system;
    }
    best.rows = f.rows;
  }
  const std::string rc = (BenchDir() / "decompiled.rc").string();
  const double windres = HaveTool("x86_64-w64-mingw32-windres")
                             ? Best([&] { return TimeTool("x86_64-w64-mingw32-windres", {"-i", file, "-o", rc}); })
                             : -1;
  const double wrestool = HaveTool("wrestool") ? Best([&] { return TimeTool("wrestool", {"-l", file}); }) : -1;
  std::printf("  rows %d\n", best.rows);
  {
    // The dialogs, menus and accelerator tables the runs read and rebuild.
    int dialogs = 0, menus = 0, accelerators = 0;
    for (const PeResource& r : PeModule::LoadFromFile(file, PeData::OnDemand)->Resources()) {
      if (r.type == TWinResourcePointer(5)) ++dialogs;
      if (r.type == TWinResourcePointer(4)) ++menus;
      if (r.type == TWinResourcePointer(9)) ++accelerators;
    }
    std::printf("  dialogs %d, menus %d, accelerator tables %d (every language)\n", dialogs, menus, accelerators);
  }
  std::printf("  %-24s %8.3f s\n", "add (first scan)", best.add);
  std::printf("  %-24s %8.3f s\n", "rescan", best.rescan);
  std::printf("  %-24s %8.3f s\n", "build (German copy)", best.build);
  std::printf("  %-24s %8.3f s\n", "windres -i X -o X.rc", windres);
  std::printf("  %-24s %8.3f s\n", "wrestool -l X", wrestool);
  if (windres > 0) {
    std::printf("  rescan / windres  %6.2f (goal <= 1.0)\n", best.rescan / windres);
    std::printf("  build / windres   %6.2f (goal <= 1.5)\n", best.build / windres);
    std::printf("  add / windres     %6.2f\n", best.add / windres);
  }
  if (wrestool > 0) std::printf("  rescan / wrestool %6.2f\n", best.rescan / wrestool);
  const double cpu = best.user + best.system;
  std::printf("  system time       %5.1f %% of %.3f s CPU (whole run: add, rescan, build)\n",
              cpu > 0 ? 100.0 * best.system / cpu : 0.0, cpu);
  std::printf("  peak memory, whole process  %6.1f MB = %5.2f x the file (goal <= 3)\n", best.peakKb / 1024.0,
              best.peakKb / 1024.0 / mb);
  std::printf("  peak above the baseline     %6.1f MB = %5.2f x the file (baseline %.1f MB, before the add)\n",
              (best.peakKb - best.startKb) / 1024.0, (best.peakKb - best.startKb) / 1024.0 / mb,
              best.startKb / 1024.0);
  std::printf("  the baseline: %.1f MB at the child's start; resident before the add %.1f MB of mapped files "
              "(program, libraries) and %.1f MB anonymous\n",
              best.entryKb / 1024.0, best.startFileKb / 1024.0, best.startAnonKb / 1024.0);
  std::printf("  resident after the add: %.1f MB of mapped files and %.1f MB anonymous; after the build %.1f MB and "
              "%.1f MB\n",
              best.addFileKb / 1024.0, best.addAnonKb / 1024.0, best.buildFileKb / 1024.0, best.buildAnonKb / 1024.0);
  std::printf("  peak so far: before the add %.1f MB, after it %.1f MB, rescan %.1f MB, build %.1f MB\n",
              best.startKb / 1024.0, best.addKb / 1024.0, best.rescanKb / 1024.0, best.buildKb / 1024.0);
  std::printf("  of the add's %.1f MB: the module holds %.1f MB of the file, the rows and the rest %.1f MB\n",
              (best.addKb - best.startKb) / 1024.0, best.moduleKb / 1024.0,
              (best.addKb - best.startKb - best.moduleKb) / 1024.0);
  // The peak split by what holds it. The build's end stands for the peak
  // (its resident set is within a few hundred KB of it): mapped files, the
  // heap in use, and the anonymous memory outside the heap, nearly all of it
  // the row storage.
  const long heapGrowth = best.buildHeapKb - best.startHeapKb;
  const long anonGrowth = best.buildAnonKb - best.startAnonKb;
  const long rowsKb = anonGrowth - heapGrowth;
  std::printf("  the peak by holder: baseline %.1f MB (%.1f mapped, %.1f anonymous); mapped files touched later "
              "%.1f MB; heap %+.1f MB (the target, the document's lists and indexes); row storage and other "
              "anonymous %.1f MB = %.0f bytes a row (%ld blocks, %.0f MB reserved)\n",
              best.startKb / 1024.0, best.startFileKb / 1024.0, best.startAnonKb / 1024.0,
              (best.buildFileKb - best.startFileKb) / 1024.0, heapGrowth / 1024.0, rowsKb / 1024.0,
              best.rows > 0 ? rowsKb * 1024.0 / best.rows : 0.0, best.rowBlocks, best.rowReservedKb / 1024.0);
  std::printf("  heap in use: %.1f MB before the add, %.1f MB after it, %.1f MB after the build\n",
              best.startHeapKb / 1024.0, best.addHeapKb / 1024.0, best.buildHeapKb / 1024.0);
  // The row storage's own count: with huge pages the system backs what was
  // carved in steps of 2 MB.
  std::printf("  row storage after the add: %.2f MB in use (%.0f bytes a row), %.2f MB carved\n",
              best.rowInUseKb / 1024.0, best.rows > 0 ? best.rowInUseKb * 1024.0 / best.rows : 0.0,
              best.rowCarvedKb / 1024.0);
  return windres;
}

#ifdef GSBUILD_PATH
struct ProgramRun {
  double wall = -1, user = 0, system = 0;
  long peakKb = 0;
  int exitCode = -1;
};

// One run of gsbuild in dir, with its own configuration, state and data
// folders (so the user's options and memories are neither read nor
// touched) and its output thrown away.
ProgramRun RunGsbuild(const std::vector<std::string>& args, const fs::path& dir) {
  ProgramRun run;
  std::vector<std::string> env = {"HOME=" + dir.string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                  "XDG_STATE_HOME=" + (dir / "state").string(),
                                  "XDG_DATA_HOME=" + (dir / "data").string(),
                                  "XDG_CACHE_HOME=" + (dir / "cache").string(), "PATH=/usr/bin:/bin"};
  std::vector<std::string> argv = {GSBUILD_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp, envp;
  for (auto& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(127);
    std::FILE* devnull = std::fopen("/dev/null", "w");
    if (devnull) {
      ::dup2(fileno(devnull), 1);
      ::dup2(fileno(devnull), 2);
    }
    ::execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  if (pid < 0) return run;
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.wall = Seconds(t0);
  run.peakKb = usage.ru_maxrss;
  run.user = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6;
  run.system = usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return run;
}

// Gives every string row of the project a German translation, as a
// translator's work leaves it, in a child process (the program's set-up is
// its own); true when the project was saved.
bool TranslateProject(const fs::path& project) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    RegisterWindowsBinaryClasses();
    TTask task;
    task.SetConsoleEcho(false);
    TScriptedUserInterface ui;
    TOptions options(omConsole);
    options.Settings.UseBackup = false;
    SetGlobalTask(&task);
    SetUserInterface(&ui);
    SetGlobalOptions(&options);
    bool saved = false;
    {
      auto doc = std::make_unique<TDocument>();
      doc->LoadFromFile(project.string());
      int n = 0;
      std::function<void(TNode&)> walk = [&](TNode& node) {
        for (int r = 0; r < node.GetRowCount(); ++r) {
          TRow& row = *node.GetRow(r);
          if (!row.IsString() || !row.GetNative()) continue;
          TTranslation& translation = *row.GetTranslation(0);
          translation.CreateValue();
          translation.GetValue()->SetAsText(u"Zeichenkette Nummer " + Utf8ToWide(std::to_string(++n)) +
                                            u" der Messung, mit %d und einigen Wörtern");
          translation.SetStatus(tsTranslated);
        }
        for (int c = 0; c < node.GetNodeCount(); ++c) walk(*node.GetChild(c));
      };
      walk(*doc);
      saved = n > 0 && doc->SaveToFile(project.string());
      TDocument::Release(std::move(doc));
    }
    _exit(saved ? 0 : 1);
  }
  if (pid < 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// gsbuild add, scan and build of a copy of file, then the build of the
// project once every string is translated: the best of three of each.
void BenchProgram(const std::string& file, double windres) {
  if (!fs::exists(GSBUILD_PATH)) return;
  const double mb = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  const fs::path dir = BenchDir() / "program";
  const char* names[] = {"start-up only", "add", "scan", "build", "translated build"};
  ProgramRun best[5];
  for (int round = 0; round < kRounds; ++round) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(file, dir / fs::path(file).filename());
    std::ofstream(dir / "p.gpr") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<document name=\"All\" class=\"TDocument\" version=\"6.2.17\">\n"
                                    "  <lang id=\"de\"/>\n</document>\n";
    // A project that does not exist: the program starts, sets up and stops.
    ProgramRun runs[5] = {
        RunGsbuild({"scan", "missing.gpr"}, dir),
        RunGsbuild({"add", fs::path(file).filename().string(), "-type:cpp", "p.gpr"}, dir),
        RunGsbuild({"scan", "p.gpr"}, dir),
        RunGsbuild({"build", "p.gpr"}, dir),
    };
    if (!TranslateProject(dir / "p.gpr")) {
      std::printf("  the project could not be translated\n");
      return;
    }
    runs[4] = RunGsbuild({"build", "p.gpr"}, dir);
    for (int i = 0; i < 5; ++i) {
      if (i > 0 && runs[i].exitCode != 0) {
        std::printf("  gsbuild %s failed (exit %d)\n", names[i], runs[i].exitCode);
        return;
      }
      if (round == 0 || runs[i].peakKb < best[i].peakKb) best[i].peakKb = runs[i].peakKb;
      if (round == 0 || runs[i].wall < best[i].wall) best[i].wall = runs[i].wall;
      if (round == 0 || runs[i].user + runs[i].system < best[i].user + best[i].system) {
        best[i].user = runs[i].user;
        best[i].system = runs[i].system;
      }
    }
  }
  if (std::getenv("GS_BENCH_KEEP"))
    std::printf("  kept %s\n", dir.string().c_str());
  else
    fs::remove_all(dir);
  std::printf("  gsbuild, the whole program (best of %d):\n", kRounds);
  for (int i = 0; i < 5; ++i)
    std::printf("    %-16s %6.3f s wall, %.3f s CPU (%.3f user, %.3f system), peak %6.1f MB = %5.2f x the file\n",
                names[i], best[i].wall, best[i].user + best[i].system, best[i].user, best[i].system,
                best[i].peakKb / 1024.0, best[i].peakKb / 1024.0 / mb);
  if (windres > 0)
    std::printf("    translated build / windres -i  %5.2f (goal <= 1.5: %s)\n", best[4].wall / windres,
                best[4].wall / windres <= 1.5 ? "met" : "NOT met");
}
#else
void BenchProgram(const std::string&, double) {}
#endif

// A hostile file: count resources of 16 bytes each (one shared piece of
// data), in 16 numbered types, made from a real image. Reading it, listing
// it by type and name, finding each resource and rebuilding it must grow
// with the count, not with its square.
void BenchManyResources(const std::string& base) {
  std::printf("\nhostile files of many resources, made from %s\n", base.c_str());
  const std::unique_ptr<PeModule> image = PeModule::LoadFromFile(base);
  static const std::uint8_t kData[16] = {1, 2, 3};
  for (std::size_t count : {250000u, 500000u, 1000000u}) {
    std::vector<PeResource> resources;
    resources.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      resources.push_back(PeResource{static_cast<std::uint16_t>(100 + i % 16),
                                     static_cast<std::uint16_t>(1 + i / 16), 0, 0, ByteSpan(kData)});
    std::vector<std::uint8_t> bytes = ReplacePeResources(*image, resources);
    const double mb = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
    auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<PeModule> module = PeModule::LoadFromBytes(std::move(bytes), "hostile.dll");
    const double load = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    TWinResourceReader reader("hostile.dll");
    const PeModule* m = module.get();
    const bool read = reader.Read(std::move(module));
    std::size_t found = 0;
    for (std::size_t t = 0; read && t < reader.TypeCount(); ++t)
      for (const auto& name : reader.Types(t).Names) found += m->Find(reader.Types(t).Pointer, name->Pointer) ? 1 : 0;
    const double list = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    const std::size_t rebuilt = ReplacePeResources(*m, m->Resources()).size();
    const double rebuild = Seconds(t0);
    std::printf("  %7zu resources (%.1f MB): load %.3f s, list and find %.3f s (%zu found), rebuild %.3f s (%zu bytes)\n",
                count, mb, load, list, found, rebuild, rebuilt);
  }
}

}  // namespace

int main(int argc, char** argv) {
  struct TRemoveBenchDir {
    ~TRemoveBenchDir() {
      if (std::getenv("GS_BENCH_KEEP")) return;
      std::error_code ec;
      fs::remove_all(BenchDir(), ec);
    }
  } removeBenchDir;
  // One file only, for a profiler: gs_pe_bench FILE
  if (argc > 1) {
    const double windres = Bench("one file", argv[1]);
    BenchProgram(argv[1], windres);
    return 0;
  }
  // The memory of a child that does nothing: the program's own baseline.
  {
    pid_t pid = ::fork();
    if (pid == 0) _exit(0);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    std::printf("baseline peak memory of a child: %.1f MB\n", usage.ru_maxrss / 1024.0);
  }
  const std::string shell32 = FindShell32();
  if (shell32.empty())
    std::printf("\nshell32.dll of wine not found (set GS_BENCH_SHELL32)\n");
  else
    BenchProgram(shell32, Bench("wine shell32.dll", shell32));
  if (!HaveTool("x86_64-w64-mingw32-windres")) {
    std::printf("\nmingw-w64 is not installed: no generated DLL\n");
    return 0;
  }
  const std::string strings = StringsDll();
  if (strings.empty())
    std::printf("\nthe 60,000-string DLL could not be built\n");
  else
    BenchProgram(strings, Bench("generated 60,000-string DLL", strings));
  if (!strings.empty()) BenchManyResources(strings);
  return 0;
}
