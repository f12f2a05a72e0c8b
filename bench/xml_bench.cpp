// Parse and write speed of the XML engine on a generated 50 MB TMX and a
// 50 MB project-like file, beside pugixml and libxml2's SAX parser on the
// same files. Prints times, the ratios to the peers and the tree's live heap
// against the file size.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/xml_document.h"

#ifdef GS_HAVE_PUGIXML
#include <pugixml.hpp>
#endif
#ifdef GS_HAVE_LIBXML2
#include <libxml/parser.h>
#endif

namespace {

constexpr std::size_t kTarget = 50u * 1024u * 1024u;

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("gs_xml_bench_") + name)).string();
}

const std::string& TmxFile() {
  static const std::string path = [] {
    std::string p = TempPath("tm.tmx");
    std::ofstream out(p, std::ios::binary);
    out << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<tmx version=\"1.4\">\r\n"
           "  <header creationtool=\"bench\" segtype=\"sentence\" adminlang=\"en-US\" srclang=\"en-US\"/>\r\n"
           "  <body>\r\n";
    std::size_t size = 0;
    for (int i = 0; size < kTarget; ++i) {
      std::string tu = "    <tu>\r\n      <prop type=\"context\">Form" + std::to_string(i % 97) + ".Button" +
                       std::to_string(i) + "</prop>\r\n      <tuv xml:lang=\"en-US\"><seg>Open the file &amp; save it (" +
                       std::to_string(i) + ")</seg></tuv>\r\n      <tuv xml:lang=\"de-DE\"><seg>Datei öffnen und "
                       "speichern (" + std::to_string(i) + ")</seg></tuv>\r\n    </tu>\r\n";
      size += tu.size();
      out << tu;
    }
    out << "  </body>\r\n</tmx>\r\n";
    return p;
  }();
  return path;
}

const std::string& ProjectFile() {
  static const std::string path = [] {
    std::string p = TempPath("project.gpr");
    std::ofstream out(p, std::ios::binary);
    out << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<document version=\"6\">\r\n";
    std::size_t size = 0;
    for (int n = 0; size < kTarget; ++n) {
      std::string node = "  <node name=\"Form" + std::to_string(n) + "\" class=\"TGsFormNode\" status=\"2\">\r\n";
      for (int r = 0; r < 20; ++r)
        node += "    <row name=\"Caption" + std::to_string(r) + "\" status=\"2\"><native>Caption &lt;" +
                std::to_string(r) + "&gt;</native><trans lang=\"de\" status=\"5\">Titel " + std::to_string(r) +
                "</trans><trans lang=\"fr\">Titre</trans></row>\r\n";
      node += "  </node>\r\n";
      size += node.size();
      out << node;
    }
    out << "</document>\r\n";
    return p;
  }();
  return path;
}

// Bytes in use on the heap, large blocks served by mmap included.
double HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

const std::string& FileOf(int which) { return which == 0 ? TmxFile() : ProjectFile(); }
double FileSize(int which) { return static_cast<double>(std::filesystem::file_size(FileOf(which))); }

// The live heap a tree of each file takes, and pugixml's document of it.
// Each is measured once at start-up in a child process of its own: node
// blocks freed by one tree are reused by the next, so a figure taken after
// another document was read would not count them.
double gTreeHeap[2];
double gPugixmlHeap[2];

template <typename Load>
double HeapOfLoad(int which, Load load) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const double before = HeapInUse();
    double ratio = -1;
    {
      auto held = load(FileOf(which));
      ratio = (HeapInUse() - before) / FileSize(which);
    }
    if (write(fds[1], &ratio, sizeof ratio) != static_cast<ssize_t>(sizeof ratio)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  double ratio = -1;
  if (child < 0 || read(fds[0], &ratio, sizeof ratio) != static_cast<ssize_t>(sizeof ratio)) ratio = -1;
  close(fds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return ratio;
}

void MeasureHeaps() {
  for (int which = 0; which < 2; ++which) {
    FileOf(which);
    gTreeHeap[which] = HeapOfLoad(which, [](const std::string& path) {
      auto f = std::make_unique<gs::TGsXmlFile>();
      f->LoadFromFile(path);
      return f;
    });
#ifdef GS_HAVE_PUGIXML
    gPugixmlHeap[which] = HeapOfLoad(which, [](const std::string& path) {
      auto doc = std::make_unique<pugi::xml_document>();
      doc->load_file(path.c_str());
      return doc;
    });
#endif
  }
}

void BM_GlossantTree(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  FileOf(which);
  for (auto _ : state) {
    auto f = std::make_unique<gs::TGsXmlFile>();
    f->LoadFromFile(FileOf(which));
    benchmark::DoNotOptimize(f->Root);
    if (state.range(1) == 0) {
      state.PauseTiming();  // parse only: the tree is freed outside the timing
      f.reset();
      state.ResumeTiming();
    }
  }
  state.counters["MB/s"] = benchmark::Counter(FileSize(which) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["heap/file"] = gTreeHeap[which];
}

void BM_GlossantEvents(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  FileOf(which);
  long elements = 0;
  for (auto _ : state) {
    gs::TGsXmlFile f;
    elements = 0;
    double peak = 0;
    const double before = HeapInUse();
    // As the TMX reader does: each unit is read whole, examined and freed.
    f.OnTag = [&](gs::TGsXmlFile&, gs::TGsXmlTag& tag, gs::TGsXmlTagAction& action) {
      if (tag.Name == u"tu" || tag.Name == u"node") action = gs::taParse;
      if ((++elements & 1023) == 0) peak = std::max(peak, HeapInUse() - before);
    };
    f.LoadFromFile(FileOf(which));
    state.counters["peakKB"] = peak / 1024.0;
  }
  state.counters["handed"] = static_cast<double>(elements);
  state.counters["MB/s"] = benchmark::Counter(FileSize(which) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GlossantWrite(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  gs::TGsXmlFile f;
  f.LoadFromFile(FileOf(which));
  const std::string out = TempPath("written.xml");
  for (auto _ : state) f.SaveToFile(out);
  std::filesystem::remove(out);
  state.counters["MB/s"] = benchmark::Counter(FileSize(which) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

#ifdef GS_HAVE_PUGIXML
void BM_Pugixml(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  FileOf(which);
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(FileOf(which).c_str()));
  }
  // For comparison with the tree's heap/file: pugixml keeps UTF-8 in place.
  state.counters["heap/file"] = gPugixmlHeap[which];
  state.counters["MB/s"] = benchmark::Counter(FileSize(which) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Pugixml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

#ifdef GS_HAVE_LIBXML2
void BM_Libxml2Sax(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  FileOf(which);
  for (auto _ : state) {
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    long count = 0;
    sax.startElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int,
                            int, const xmlChar**) { ++*static_cast<long*>(ctx); };
    sax.characters = [](void*, const xmlChar*, int) {};
    xmlSAXUserParseFile(&sax, &count, FileOf(which).c_str());
    benchmark::DoNotOptimize(count);
  }
  state.counters["MB/s"] = benchmark::Counter(FileSize(which) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Libxml2Sax)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

BENCHMARK(BM_GlossantTree)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlossantEvents)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GlossantWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MeasureHeaps();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(TempPath("tm.tmx").c_str());
  std::remove(TempPath("project.gpr").c_str());
  return 0;
}
