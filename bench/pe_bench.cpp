// Speed and memory of the Windows binary target on real programs: wine's
// shell32.dll (about 3,000 resources) and a generated DLL of 60,000
// strings. Each run (in a child process of its own, so its peak memory is
// its own) adds the file to a project (the first scan), scans it again and
// builds it for German; beside them, in the same run, mingw-w64's windres
// decompiles the file (windres -i X -o X.rc) and icoutils' wrestool lists
// it (wrestool -l X). Prints the best of three of each, the ratios to
// windres, the system share of the time and the peak memory against the
// file size. Last, hostile files of up to a million resources go through the
// reading, listing, finding and rebuilding of the PE layer. Given a file,
// it runs only the target on that file (for a profiler).
//
// Peak memory is the resident set's high-water mark (VmHWM, the same figure
// as getrusage's ru_maxrss) of the child that runs the steps: every page the
// process has mapped in, anonymous or not. It counts the pages of the program
// and of its shared libraries that the process has touched (shared with every
// other process that maps them, and dropped by the kernel at will) beside its
// own heap. So the bench prints it twice: whole, and above the child's own
// baseline, the high-water mark just before the add reads the file, when the
// project, its options and the target's classes are set up.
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
#include "project/document.h"
#include "project/options.h"
#include "project/task.h"
#include "targets/windows/pe_resources.h"
#include "targets/windows/platform_binary_targets.h"
#include "targets/windows/resource_reader.h"

namespace fs = std::filesystem;
using namespace gs;

namespace {

constexpr int kRounds = 3;

fs::path BenchDir() {
  fs::path dir = fs::temp_directory_path() / "gs_pe_bench";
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
    auto t0 = std::chrono::steady_clock::now();
    doc->Scan();
    f.add = Seconds(t0);
    f.addKb = PeakKbSoFar();
    f.addFileKb = StatusKb("RssFile");
    f.addAnonKb = StatusKb("RssAnon");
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
    f.buildKb = PeakKbSoFar();
    f.buildFileKb = StatusKb("RssFile");
    f.buildAnonKb = StatusKb("RssAnon");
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

void Bench(const char* title, const std::string& file) {
  const double mb = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  std::printf("\n%s: %s (%.1f MB)\n", title, file.c_str(), mb);
  Figures best;
  for (int i = 0; i < kRounds; ++i) {
    Figures f = RunTarget(file);
    if (!f.ok) {
      std::printf("  the target run failed\n");
      return;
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
}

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
  // One file only, for a profiler: gs_pe_bench FILE
  if (argc > 1) {
    Bench("one file", argv[1]);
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
    Bench("wine shell32.dll", shell32);
  if (!HaveTool("x86_64-w64-mingw32-windres")) {
    std::printf("\nmingw-w64 is not installed: no generated DLL\n");
    return 0;
  }
  const std::string strings = StringsDll();
  if (strings.empty())
    std::printf("\nthe 60,000-string DLL could not be built\n");
  else
    Bench("generated 60,000-string DLL", strings);
  if (!strings.empty()) BenchManyResources(strings);
  return 0;
}
