// Scan and build of the INI and key-file targets on large generated files:
// an INI file of many sections and a double-quoted, semicolon-delimited key
// file, 50 MB each by default ("--mb N" for another size). In the same run
// the peers read the same files: inih parses the INI file (a handler that
// takes every section, key and value) and Python's csv module reads the
// delimited one (timed inside Python, so its start-up does not count).
// Prints MB/s of each and the ratio; the goals are an INI scan at least as
// fast as inih and a key-file scan at least 5x the csv module. For a
// profile of one side, "--only ini" or "--only keys" runs just that target,
// "--no-peers" leaves the peers out and "--no-build" the build. Times are
// wall and processor time; the bytes per row are the growth of resident
// memory over the scan (of the first target run: the second reuses what
// the first one freed).
#include <ini.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "exchange/program_classes.h"
#include "platform/process.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/options/options.h"
#include "project/targets/targets.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The process's processor time: on a machine other jobs load, wall time
// counts their turns too, so both are printed.
double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// User and system time apart: the system's share is mostly the kernel
// clearing fresh pages, so it follows the memory a row takes, while the
// user share follows the scanner's own work.
void UserSystemNow(double& user, double& system) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  user = static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
  system = static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6;
}

struct TSpan {
  double Wall = -1;
  double Cpu = -1;
  double User = -1;
  double System = -1;
};

class TStopwatch {
 public:
  TStopwatch() { UserSystemNow(user_, system_); }
  TSpan Stop() const {
    double user = 0, system = 0;
    UserSystemNow(user, system);
    return {Seconds(wall_), CpuNow() - cpu_, user - user_, system - system_};
  }

 private:
  Clock::time_point wall_ = Clock::now();
  double cpu_ = CpuNow();
  double user_ = 0;
  double system_ = 0;
};

// Numbers of fixed width, so sections and keys come in the order the
// project's sorted lists keep them (those lists insert in the middle with a
// move of everything after, which an unsorted file of this size turns into
// the whole cost of the scan).
std::string Padded(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", n);
  return text;
}

// Sections of 16 keys whose values read like dialog texts.
std::uintmax_t MakeIni(const std::string& file, std::uintmax_t bytes) {
  std::ofstream out(file, std::ios::binary);
  std::uintmax_t written = 0;
  for (int section = 0; written < bytes; ++section) {
    std::string block = "[Dialog" + Padded(section) + "]\n; generated\n";
    for (int key = 0; key < 16; ++key)
      block += "Caption" + Padded(key) + " = Press the button to continue with step " +
               std::to_string(section) + "." + std::to_string(key) + " of the installation wizard\n";
    block += "\n";
    out << block;
    written += block.size();
  }
  return written;
}

std::uintmax_t MakeKeys(const std::string& file, std::uintmax_t bytes) {
  std::ofstream out(file, std::ios::binary);
  std::uintmax_t written = 0;
  for (int row = 0; written < bytes; ++row) {
    const std::string line = "\"MSG_" + Padded(row) + "\";\"The file \"\"report " + std::to_string(row) +
                             "\"\" could not be saved; check the folder and try again\";\"dialog\"\n";
    out << line;
    written += line.size();
  }
  return written;
}

struct TInihCount {
  std::size_t Entries = 0;
  std::size_t Characters = 0;
};

int InihHandler(void* user, const char* section, const char* name, const char* value) {
  auto* count = static_cast<TInihCount*>(user);
  ++count->Entries;
  count->Characters += std::strlen(section) + std::strlen(name) + std::strlen(value);
  return 1;
}

TSpan InihSeconds(const std::string& file, TInihCount& count) {
  const TStopwatch watch;
  if (ini_parse(file.c_str(), InihHandler, &count) < 0) return {};
  return watch.Stop();
}

TSpan PythonCsvSeconds(const std::string& file) {
  const std::string script =
      "import csv,sys,time\n"
      "t=time.perf_counter()\n"
      "c=time.process_time()\n"
      "n=0\n"
      "with open(sys.argv[1],newline='',encoding='utf-8') as f:\n"
      "  for row in csv.reader(f,delimiter=';',quotechar='\"'):\n"
      "    n+=len(row)\n"
      "print(time.perf_counter()-t, time.process_time()-c)\n";
  gs::TProcessResult r = gs::ExecuteProcess("python3", {"-c", script, file}, "", gs::rpWait, true);
  if (!r.started || r.exitCode != 0) return {};
  TSpan span;
  if (std::sscanf(r.standardOutput.c_str(), "%lf %lf", &span.Wall, &span.Cpu) != 2) return {};
  return span;
}

// Resident bytes of the process.
double ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) : 0;
}

struct TTimes {
  TSpan Scan;
  double BytesPerRow = 0;
  TSpan Build;
  double Release = 0;
  int Rows = 0;
};

// Off with "--no-build": the scan alone, for a profile of it.
bool runBuild = true;

template <class T>
TTimes RunTarget(const fs::path& dir, const std::string& file, void (*setUp)(T&)) {
  auto document = std::make_unique<gs::TDocument>();
  document->SetFileName((dir / "bench.gpr").string());
  document->AddLanguageCode("de");
  document->SetCurrentLanguageIndex(0);
  auto target = std::make_unique<T>();
  T* raw = target.get();
  raw->SetParent(document.get(), std::move(target));
  raw->SetFileName(file);
  setUp(*raw);
  TTimes times;
  const double resident = ResidentBytes();
  const TStopwatch scan;
  document->Scan();
  times.Scan = scan.Stop();
  times.Rows = raw->TotalRowCount();
  if (times.Rows > 0) times.BytesPerRow = (ResidentBytes() - resident) / times.Rows;
  if (runBuild) {
    const TStopwatch build;
    document->BuildTarget(nullptr, 0);
    times.Build = build.Stop();
  }
  const Clock::time_point start = Clock::now();
  gs::TDocument::Release(std::move(document));
  times.Release = Seconds(start);
  return times;
}

void KeyOptions(gs::TKeyTarget& target) {
  gs::TBaseTextFileOptions options;
  options.Delimiter = ';';
  options.Quote = gs::qtDouble;
  target.SetOptions(options);
}

void IniDefaults(gs::TIniTarget&) {}

// The machine's load over the last minute, printed with the figures: on a
// shared machine they mean little without it.
double LoadAverage() {
  double load = -1;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

double Mb(std::uintmax_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// "name  wall MB/s  (cpu MB/s; user and system seconds)"
void PrintRate(const char* name, double mb, const TSpan& span) {
  std::printf("  %-22s %8.1f MB/s  (cpu %7.1f MB/s", name, mb / span.Wall, mb / span.Cpu);
  if (span.User >= 0) std::printf("; user %.2f s, sys %.2f s", span.User, span.System);
  std::printf(")\n");
}

void PrintRatio(const char* peer, const char* goal, const TSpan& ours, const TSpan& theirs) {
  std::printf("  scan ratio ours/%s %.2f wall, %.2f cpu (goal %s)\n", peer, theirs.Wall / ours.Wall,
              theirs.Cpu / ours.Cpu, goal);
}

}  // namespace

int main(int argc, char** argv) {
  gs::RegisterProgramClasses();
  gs::TTask task;
  task.SetConsoleEcho(false);
  gs::SetGlobalTask(&task);
  gs::TOptions options(gs::omConsole);
  options.Settings.UseBackup = false;
  gs::SetGlobalOptions(&options);

  std::uintmax_t megabytes = 50;
  std::string only;
  bool peers = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mb" && i + 1 < argc) megabytes = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--only" && i + 1 < argc) only = argv[++i];
    else if (arg == "--no-peers") peers = false;
    else if (arg == "--no-build") runBuild = false;
  }
  const bool runIni = only.empty() || only == "ini";
  const bool runKeys = only.empty() || only == "keys";
  const std::uintmax_t bytes = megabytes * 1024 * 1024;

  const fs::path dir = fs::temp_directory_path() / ("gs_text_targets_bench_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string ini = (dir / "big.ini").string();
  const std::string keys = (dir / "big.txt").string();

  if (runIni) {
    const double iniMb = Mb(MakeIni(ini, bytes));
    TInihCount count;
    const TSpan inih = peers ? InihSeconds(ini, count) : TSpan();
    const TTimes iniTimes = RunTarget<gs::TIniTarget>(dir, ini, IniDefaults);
    std::printf("INI file %.1f MB, %d rows (inih: %zu entries), %.0f bytes per row\n", iniMb, iniTimes.Rows,
                count.Entries, iniTimes.BytesPerRow);
    PrintRate("ours, scan", iniMb, iniTimes.Scan);
    if (runBuild) PrintRate("ours, build", iniMb, iniTimes.Build);
    std::printf("  %-22s %8.2f s\n", "ours, project freed", iniTimes.Release);
    if (inih.Wall > 0) {
      PrintRate("inih", iniMb, inih);
      PrintRatio("inih", ">= 1", iniTimes.Scan, inih);
    } else if (peers) {
      std::printf("  inih failed\n");
    }
  }
  if (runKeys) {
    const double keysMb = Mb(MakeKeys(keys, bytes));
    const TSpan csv = peers ? PythonCsvSeconds(keys) : TSpan();
    const TTimes keyTimes = RunTarget<gs::TKeyTarget>(dir, keys, KeyOptions);
    if (runIni)
      // The row storage keeps what the INI project freed and serves the key
      // file from it, so resident memory hardly grows.
      std::printf("Key file %.1f MB, %d rows (bytes per row: run \"--only keys\")\n", keysMb, keyTimes.Rows);
    else
      std::printf("Key file %.1f MB, %d rows, %.0f bytes per row\n", keysMb, keyTimes.Rows, keyTimes.BytesPerRow);
    PrintRate("ours, scan", keysMb, keyTimes.Scan);
    if (runBuild) PrintRate("ours, build", keysMb, keyTimes.Build);
    std::printf("  %-22s %8.2f s\n", "ours, project freed", keyTimes.Release);
    if (csv.Wall > 0) {
      PrintRate("python csv", keysMb, csv);
      PrintRatio("csv", ">= 5", keyTimes.Scan, csv);
    } else if (peers) {
      std::printf("  python3 csv not available\n");
    }
  }
  std::printf("load average (1 min): %.2f\n", LoadAverage());
  fs::remove_all(dir);
  return 0;
}

