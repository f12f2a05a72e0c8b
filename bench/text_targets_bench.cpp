// Scan and build of the INI and key-file targets on large generated files:
// an INI file of many small sections and one large one, and a
// double-quoted, semicolon-delimited key file, 50 MB each by default
// ("--mb N" for another size), each once with its keys in the order the
// project keeps them and once shuffled. The goal is a scan plus the freeing
// of the project of at least 100 MB/s whatever the key order, the shuffled
// file within 1.5x of the sorted one's time, and the time per MB at 50 MB
// within 1.3x of that at 5 MB. In the same run the peers read the same files:
// inih parses the INI file (a handler that takes every section, key and
// value; it stores nothing) and Python's csv module reads the delimited one
// (timed inside Python, so its start-up does not count). For a profile of
// one side, "--only ini" or "--only keys" runs just that target,
// "--order sorted" or "--order shuffled" one order, "--no-peers" leaves the
// peers out and "--no-build" the build. Times are wall and processor time;
// the bytes per row are the growth of resident memory over the scan.
//
// Each run of ours takes place in a child process of its own, as gsbuild
// scans in a fresh process: a run after another in the same process would
// find the memory the first one freed already backed and skip most of the
// system's clearing of fresh pages. The best of three runs counts (on a
// shared machine the others' load only ever adds). The growth per MB is
// measured in the same run: each file is also made and scanned at a tenth
// of its size, and the time per MB of the large one is set against the
// small one's ("--no-growth" leaves that out).
#include <ini.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_memory.h"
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

// Numbers of fixed width, so that in the sorted order sections and keys
// come as the project's sorted lists keep them.
std::string Padded(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", n);
  return text;
}

// The order keys come in: as the project sorts them, or shuffled (a file
// edited by hand, or written from a hash table), which a list that inserts
// in place turns into a cost per key that grows with the keys before it.
enum class TOrder { Sorted, Shuffled };

const char* OrderName(TOrder order) { return order == TOrder::Sorted ? "sorted" : "shuffled"; }

// 0 .. count-1, shuffled by a fixed seed so that every run reads the same
// file.
std::vector<int> Sequence(int count, TOrder order) {
  std::vector<int> numbers(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) numbers[static_cast<std::size_t>(i)] = i;
  if (order == TOrder::Shuffled) std::shuffle(numbers.begin(), numbers.end(), std::mt19937(20261217));
  return numbers;
}

std::string IniLine(int section, int key) {
  return "Caption" + Padded(key) + " = Press the button to continue with step " + std::to_string(section) + "." +
         std::to_string(key) + " of the installation wizard\n";
}

// Sections of 16 keys whose values read like dialog texts, then one large
// section of the rest (a flat key list, as many programs keep their texts).
// Half the bytes go to each, so both the many-section and the many-key
// paths count.
std::uintmax_t MakeIni(const std::string& file, std::uintmax_t bytes, TOrder order) {
  const std::uintmax_t perLine = IniLine(0, 0).size() + 2;
  const int sections = static_cast<int>(bytes / 2 / (16 * perLine + 28)) + 1;
  const int flatKeys = static_cast<int>(bytes / 2 / perLine) + 1;
  std::ofstream out(file, std::ios::binary);
  std::uintmax_t written = 0;
  const std::vector<int> keyOrder = Sequence(16, order);
  for (int section : Sequence(sections, order)) {
    std::string block = "[Dialog" + Padded(section) + "]\n; generated\n";
    for (int key : keyOrder) block += IniLine(section, key);
    block += "\n";
    out << block;
    written += block.size();
  }
  std::string block = "[Strings]\n";
  for (int key : Sequence(flatKeys, order)) {
    block += IniLine(sections, key);
    if (block.size() > (1u << 20)) {
      out << block;
      written += block.size();
      block.clear();
    }
  }
  out << block;
  written += block.size();
  return written;
}

std::uintmax_t MakeKeys(const std::string& file, std::uintmax_t bytes, TOrder order) {
  const std::uintmax_t perLine = 100;
  const int rows = static_cast<int>(bytes / perLine) + 1;
  std::ofstream out(file, std::ios::binary);
  std::uintmax_t written = 0;
  for (int row : Sequence(rows, order)) {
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

using gs_bench::ResidentBytes;

struct TTimes {
  TSpan Scan;
  double BytesPerRow = 0;
  TSpan Build;
  double Release = 0;
  double ReleaseCpu = 0;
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
  const double cpu = CpuNow();
  gs::TDocument::Release(std::move(document));
  times.Release = Seconds(start);
  times.ReleaseCpu = CpuNow() - cpu;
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

void PrintRatio(const char* peer, const TSpan& ours, const TSpan& theirs) {
  std::printf("  scan ratio ours/%s %.2f wall, %.2f cpu (no goal: %s stores nothing)\n", peer,
              theirs.Wall / ours.Wall, theirs.Cpu / ours.Cpu, peer);
}

// RunTarget in a child process of its own (see the top); the best of
// "runs" by scan plus free. A child that fails gives nothing: Rows stays 0.
template <class T>
TTimes RunTargetInChild(const fs::path& dir, const std::string& file, void (*setUp)(T&), int runs) {
  TTimes best;
  double bestSeconds = -1;
  for (int run = 0; run < runs; ++run) {
    int fds[2];
    if (pipe(fds) != 0) break;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (child == 0) {
      close(fds[0]);
      const TTimes times = RunTarget<T>(dir, file, setUp);
      const ssize_t written = write(fds[1], &times, sizeof times);
      _exit(written == static_cast<ssize_t>(sizeof times) ? 0 : 1);
    }
    close(fds[1]);
    TTimes times;
    std::size_t got = 0;
    auto* into = reinterpret_cast<char*>(&times);
    while (got < sizeof times) {
      const ssize_t n = read(fds[0], into + got, sizeof times - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof times || !WIFEXITED(status) || WEXITSTATUS(status) != 0) continue;
    const double seconds = times.Scan.Wall + times.Release;
    if (bestSeconds < 0 || seconds < bestSeconds) {
      bestSeconds = seconds;
      best = times;
    }
  }
  return best;
}

// Runs of ours a figure is the best of.
constexpr int kRuns = 3;

// Scan plus free, the figure the goal names.
TSpan ScanAndFree(const TTimes& times) {
  TSpan span = times.Scan;
  span.Wall += times.Release;
  span.Cpu += times.ReleaseCpu;
  span.User = -1;
  return span;
}

}  // namespace

template <class T>
void Report(const char* kind, TOrder order, const fs::path& dir, const std::string& file,
            std::uintmax_t (*make)(const std::string&, std::uintmax_t, TOrder), std::uintmax_t bytes,
            void (*setUp)(T&), bool peers, TSpan (*peer)(const std::string&), const char* peerName,
            TSpan& sortedScanAndFree, bool growth) {
  const double mb = Mb(make(file, bytes, order));
  const TSpan theirs = peers ? peer(file) : TSpan();
  const TTimes times = RunTargetInChild<T>(dir, file, setUp, kRuns);
  if (times.Rows == 0) {
    std::printf("%s file, keys %s: the scan failed\n", kind, OrderName(order));
    return;
  }
  std::printf("%s file, keys %s, %.1f MB, %d rows, %.0f bytes per row\n", kind, OrderName(order), mb, times.Rows,
              times.BytesPerRow);
  PrintRate("ours, scan", mb, times.Scan);
  if (runBuild) PrintRate("ours, build", mb, times.Build);
  std::printf("  %-22s %8.2f s\n", "ours, project freed", times.Release);
  const TSpan total = ScanAndFree(times);
  PrintRate("ours, scan plus free", mb, total);
  std::printf("  %-22s %s\n", "", mb / total.Cpu >= 100 ? "(goal >= 100 MB/s: met)" : "(goal >= 100 MB/s: NOT met)");
  if (order == TOrder::Sorted) {
    sortedScanAndFree = total;
  } else if (sortedScanAndFree.Wall > 0) {
    const double ratio = total.Cpu / sortedScanAndFree.Cpu;
    std::printf("  shuffled/sorted scan plus free %.2f cpu, %.2f wall (goal <= 1.5: %s)\n", ratio,
                total.Wall / sortedScanAndFree.Wall, ratio <= 1.5 ? "met" : "NOT met");
  }
  if (theirs.Wall > 0) {
    PrintRate(peerName, mb, theirs);
    PrintRatio(peerName, times.Scan, theirs);
  } else if (peers) {
    std::printf("  %s not available\n", peerName);
  }
  if (!growth) return;
  // The same file at a tenth of the size, in the same run.
  const std::string small = file + ".small";
  const double smallMb = Mb(make(small, bytes / 10, order));
  const TTimes smallTimes = RunTargetInChild<T>(dir, small, setUp, kRuns);
  fs::remove(small);
  if (smallTimes.Rows == 0) {
    std::printf("  growth: the scan of the small file failed\n");
    return;
  }
  const TSpan smallTotal = ScanAndFree(smallTimes);
  const double perMb = total.Wall / mb, smallPerMb = smallTotal.Wall / smallMb;
  const double cpuRatio = (total.Cpu / mb) / (smallTotal.Cpu / smallMb);
  std::printf("  %.1f MB: scan plus free %.1f MB/s; time per MB at %.0f MB against %.1f MB %.2f wall, %.2f cpu "
              "(goal <= 1.3: %s)\n",
              smallMb, smallMb / smallTotal.Wall, mb, smallMb, perMb / smallPerMb, cpuRatio,
              cpuRatio <= 1.3 ? "met" : "NOT met");
}

TSpan Inih(const std::string& file) {
  TInihCount count;
  return InihSeconds(file, count);
}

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
  std::string order;
  bool peers = true;
  bool growth = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mb" && i + 1 < argc) megabytes = std::strtoull(argv[++i], nullptr, 10);
    else if (arg == "--only" && i + 1 < argc) only = argv[++i];
    else if (arg == "--order" && i + 1 < argc) order = argv[++i];
    else if (arg == "--no-peers") peers = false;
    else if (arg == "--no-build") runBuild = false;
    else if (arg == "--no-growth") growth = false;
  }
  const bool runIni = only.empty() || only == "ini";
  const bool runKeys = only.empty() || only == "keys";
  std::vector<TOrder> orders;
  if (order.empty() || order == "sorted") orders.push_back(TOrder::Sorted);
  if (order.empty() || order == "shuffled") orders.push_back(TOrder::Shuffled);
  const std::uintmax_t bytes = megabytes * 1024 * 1024;

  const fs::path dir = fs::temp_directory_path() / ("gs_text_targets_bench_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string ini = (dir / "big.ini").string();
  const std::string keys = (dir / "big.txt").string();

  if (runIni) {
    TSpan sorted;
    for (TOrder o : orders)
      Report<gs::TIniTarget>("INI", o, dir, ini, MakeIni, bytes, IniDefaults, peers, Inih, "inih", sorted,
                             growth);
  }
  if (runKeys) {
    TSpan sorted;
    for (TOrder o : orders)
      Report<gs::TKeyTarget>("Key", o, dir, keys, MakeKeys, bytes, KeyOptions, peers, PythonCsvSeconds, "python csv",
                             sorted, growth);
  }
  std::printf("load average (1 min): %.2f\n", LoadAverage());
  fs::remove_all(dir);
  return 0;
}

