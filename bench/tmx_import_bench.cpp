// Peak memory of streaming a TMX file through the import parser, for a
// 10 MB and a 100 MB file: the parser holds one unit at a time, so the two
// peaks stay close. Beside it libxml2's stream reader over the same files
// (when present), and the ratios of the same run. Each parse runs in a
// child process so that its peak resident size is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tm/engine/tmx_import.h"

#ifdef GS_HAVE_LIBXML2
#include <libxml/xmlreader.h>
#endif

namespace {

namespace fs = std::filesystem;

void MakeTmx(const fs::path& file, std::size_t bytes) {
  std::ofstream out(file, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
  std::size_t written = 100;
  for (long i = 0; written < bytes; ++i) {
    const std::string unit = "<tu><tuv xml:lang=\"en\"><seg>Open the file number " + std::to_string(i) +
                             " of the project &amp; save it</seg></tuv><tuv xml:lang=\"de\"><seg>Datei Nummer " +
                             std::to_string(i) + " des Projekts öffnen &amp; speichern</seg></tuv></tu>\n";
    out << unit;
    written += unit.size();
  }
  out << "</body></tmx>\n";
}

struct Run {
  long peakKb = -1;
  double seconds = 0;
  long pairs = 0;
};

// The peak resident size of a child that runs the body; the body's result
// comes back as the exit code's count in a pipe.
Run InChild(const std::function<long()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    const long n = body();
    if (::write(fds[1], &n, sizeof n) != sizeof n) _exit(2);
    _exit(0);
  }
  ::close(fds[1]);
  Run run;
  if (::read(fds[0], &run.pairs, sizeof run.pairs) != sizeof run.pairs) run.pairs = -1;
  ::close(fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  return run;
}

long ParseOurs(const std::string& file) {
  gs::TTmxParser parser(file);
  long pairs = 0;
  parser.OnPair = [&](const gs::AnsiString&, const gs::AnsiString&, const gs::WideString&, const gs::WideString&) {
    ++pairs;
  };
  return parser.Parse() ? pairs : -1;
}

#ifdef GS_HAVE_LIBXML2
long ParseLibxml(const std::string& file) {
  xmlTextReaderPtr reader = xmlReaderForFile(file.c_str(), nullptr, XML_PARSE_NONET);
  if (!reader) return -1;
  long units = 0;
  int ret;
  while ((ret = xmlTextReaderRead(reader)) == 1)
    if (xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT &&
        xmlStrEqual(xmlTextReaderConstName(reader), BAD_CAST "tu"))
      ++units;
  xmlFreeTextReader(reader);
  return ret == 0 ? units : -1;
}
#endif

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("gs-tmx-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::size_t sizes[] = {10u << 20, 100u << 20};
  Run ours[2], peer[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path file = dir / ("units" + std::to_string(i) + ".tmx");
    MakeTmx(file, sizes[i]);
    ours[i] = InChild([&] { return ParseOurs(file.string()); });
#ifdef GS_HAVE_LIBXML2
    peer[i] = InChild([&] { return ParseLibxml(file.string()); });
#endif
    std::printf("%3zu MB TMX: ours peak %7ld KB, %8ld pairs, %6.2f s (%.1f MB/s)", sizes[i] >> 20, ours[i].peakKb,
                ours[i].pairs, ours[i].seconds, (sizes[i] >> 20) / ours[i].seconds);
    if (peer[i].peakKb >= 0)
      std::printf(" | libxml2 reader peak %7ld KB, %8ld units, %6.2f s", peer[i].peakKb, peer[i].pairs,
                  peer[i].seconds);
    std::printf("\n");
    fs::remove(file);
  }
  std::printf("peak at 100 MB / peak at 10 MB: ours %.3f", double(ours[1].peakKb) / double(ours[0].peakKb));
  if (peer[0].peakKb > 0) std::printf(", libxml2 %.3f", double(peer[1].peakKb) / double(peer[0].peakKb));
  std::printf("\n");
  if (peer[1].peakKb > 0)
    std::printf("100 MB: ours / libxml2 peak %.2f, time %.2f\n", double(ours[1].peakKb) / double(peer[1].peakKb),
                ours[1].seconds / peer[1].seconds);
  fs::remove_all(dir);
  return 0;
}
