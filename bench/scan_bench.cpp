// Time of the first scan of a source-code target against the number of its
// literals: generated C files of 10k, 100k and 1M distinct literals are
// scanned by a document as gsbuild does it, and xgettext, the peer, lists
// the literals of the same files. Prints seconds per 10k literals for both;
// ours must stay flat within 1.5x across the sizes (a scan that grows with
// the square of the strings shows at once).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "exchange/program_classes.h"
#include "platform/process.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/targets/targets.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string MakeFile(const fs::path& dir, int literals) {
  const fs::path file = dir / ("scan_" + std::to_string(literals) + ".c");
  std::ofstream out(file, std::ios::binary);
  out << "#include <stdio.h>\n\nvoid show(const char *text);\n\nvoid all(void) {\n";
  for (int i = 0; i < literals; ++i) {
    out << "  show(\"Message number " << i << "\");";
    if (i % 7 == 0) out << " /* a comment */";
    out << '\n';
  }
  out << "}\n";
  return file.string();
}

double ScanSeconds(const fs::path& dir, const std::string& file) {
  gs::TDocument document;
  document.SetFileName((dir / "bench.gpr").string());
  if (!document.AddTargetFile(file, nullptr)) {
    std::fprintf(stderr, "no target for %s\n", file.c_str());
    std::exit(1);
  }
  const Clock::time_point start = Clock::now();
  document.Scan();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double XgettextSeconds(const fs::path& dir, const std::string& file) {
  const std::string po = (dir / "peer.po").string();
  const Clock::time_point start = Clock::now();
  gs::TProcessResult r = gs::ExecuteProcess("xgettext", {"-a", "--omit-header", "-L", "C", "-o", po, file},
                                            dir.string(), gs::rpWait, true);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return r.started && r.exitCode == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
  gs::RegisterProgramClasses();
  gs::TTask task;
  task.SetConsoleEcho(false);
  gs::SetGlobalTask(&task);

  // "--quick" stops at 100k literals.
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  std::vector<int> sizes = {10000, 100000};
  if (!quick) sizes.push_back(1000000);

  const fs::path dir = fs::temp_directory_path() / ("gs_scan_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The first scan of a process also sets up what every later one shares
  // (collators, code-page tables); a small scan first keeps that out of the
  // figures of the smallest size.
  {
    const std::string warmUp = MakeFile(dir, 100);
    ScanSeconds(dir, warmUp);
    fs::remove(warmUp);
  }
  std::printf("%10s %14s %14s %10s\n", "literals", "ours s/10k", "xgettext s/10k", "ratio");
  double lowest = 0, highest = 0;
  for (int literals : sizes) {
    const std::string file = MakeFile(dir, literals);
    const double ours = ScanSeconds(dir, file) * 10000.0 / literals;
    const double peer = XgettextSeconds(dir, file);
    const double peerPer10k = peer < 0 ? -1 : peer * 10000.0 / literals;
    if (lowest == 0 || ours < lowest) lowest = ours;
    if (ours > highest) highest = ours;
    if (peerPer10k > 0)
      std::printf("%10d %14.4f %14.4f %10.2f\n", literals, ours, peerPer10k, ours / peerPer10k);
    else
      std::printf("%10d %14.4f %14s %10s\n", literals, ours, "n/a", "n/a");
    std::fflush(stdout);
    fs::remove(file);
  }
  const double spread = lowest > 0 ? highest / lowest : 0;
  std::printf("spread of ours across the sizes: %.2fx (limit 1.50x) %s\n", spread, spread <= 1.5 ? "ok" : "TOO STEEP");
  gs::SetGlobalTask(nullptr);
  fs::remove_all(dir);
  return spread <= 1.5 ? 0 : 1;
}
