// Parse and write speed of the XML engine beside pugixml and libxml2, like
// with like: the same generated TMX and project-like files, every parser fed
// from memory (the file is read before the clock starts), each case warmed up
// first, and the minimum of several runs. Warm runs repeat in this process;
// cold runs each start a fresh copy of this program, so the pages the parser
// touches are new to it. Freeing a document is outside the timing for every
// parser alike.
//
//   gs_xml_bench [--runs N] [--cold N] [--mb M] [--only CASE-OR-GROUP] [--case CASE]
//                [--file tmx|project] [--cpu 1] [--memory 1] [--each 1] [--timed-free 1]
//
// Peers of the tree: pugixml's load_buffer on the raw UTF-8, and pugixml
// followed by a UTF-16 copy of every value with the names shared (the work
// our tree does on top of parsing). Peers of the event mode (each unit read
// whole, or every element handed alone): libxml2's SAX parser with every
// callback set, and its xmlTextReader. Peers of the writer: pugixml's save
// with UTF-16 output, and libxml2's xmlDocDumpMemory; write-keepspace is our
// writer on a tree read keeping its white space.
// Memory: the resident memory a document adds, against the file size, each
// in a process of its own (--memory 1: only these figures).
// --each 1 prints every warm run's figure, the warm-up's first, to stderr.
// --timed-free 1 times the freeing of a document with its reading, for every
// parser alike (the event mode frees each unit inside its run).
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench_memory.h"
#include "foundation/xml_document.h"
#include "platform/unicode.h"

#ifdef GS_HAVE_PUGIXML
#include <pugixml.hpp>
#endif
#ifdef GS_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlreader.h>
#endif

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::size_t gTargetBytes = 50u * 1024u * 1024u;

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("gs_xml_bench_" + std::to_string(getpid()) + "_" + name)).string();
}

void WriteTmx(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<tmx version=\"1.4\">\r\n"
         "  <header creationtool=\"bench\" segtype=\"sentence\" adminlang=\"en-US\" srclang=\"en-US\"/>\r\n"
         "  <body>\r\n";
  std::size_t size = 0;
  for (int i = 0; size < gTargetBytes; ++i) {
    std::string tu = "    <tu>\r\n      <prop type=\"context\">Form" + std::to_string(i % 97) + ".Button" +
                     std::to_string(i) + "</prop>\r\n      <tuv xml:lang=\"en-US\"><seg>Open the file &amp; save it (" +
                     std::to_string(i) + ")</seg></tuv>\r\n      <tuv xml:lang=\"de-DE\"><seg>Datei öffnen und "
                     "speichern (" + std::to_string(i) + ")</seg></tuv>\r\n    </tu>\r\n";
    size += tu.size();
    out << tu;
  }
  out << "  </body>\r\n</tmx>\r\n";
}

void WriteProject(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<document version=\"6\">\r\n";
  std::size_t size = 0;
  for (int n = 0; size < gTargetBytes; ++n) {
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
}

// The file in one block of its exact size, so no freed buffer of the
// reading is left for a parser to reuse.
std::string ReadAll(const std::string& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The process's resident memory: what a document costs, whatever allocator
// (the heap, mapped regions, our node pool) it came from.
using gs_bench::ResidentBytes;

// Set in the child that measures the event mode's peak.
bool gSamplePeak = false;

// One case: Prepare does the untimed set-up (a write case's document), Run
// the timed work, Finish the untimed tear-down (freeing what Run made).
struct Job {
  virtual ~Job() = default;
  virtual void Prepare(const std::string&) {}
  virtual void Run(const std::string& bytes) = 0;
  virtual void Finish() {}
  // The handed elements or nodes, to show each parser saw the whole file.
  long Count = 0;
  // The largest live heap seen during Run, where the case measures it.
  double PeakHeap = -1;
};

// --- ours -------------------------------------------------------------------

struct OurTree : Job {
  explicit OurTree(bool keep) : Keep(keep) {}
  bool Keep;
  std::unique_ptr<gs::TGsXmlFile> File;
  void Run(const std::string& bytes) override {
    File = std::make_unique<gs::TGsXmlFile>();
    if (Keep) File->FormatOptions = {gs::xfKeepWhiteSpace};
    File->LoadFromString(bytes);
    Count = File->Root ? File->Root->ChildCount() : 0;
  }
  void Finish() override { File.reset(); }
};

// As the TMX reader does: each unit is read whole, examined and freed.
struct OurEvents : Job {
  void Run(const std::string& bytes) override {
    gs::TGsXmlFile f;
    long elements = 0;
    double peak = 0;
    const double before = gSamplePeak ? ResidentBytes() : 0;
    f.OnTag = [&](gs::TGsXmlFile&, gs::TGsXmlTag& tag, gs::TGsXmlTagAction& action) {
      if (tag.Name == u"tu" || tag.Name == u"node") action = gs::taParse;
      if ((++elements & 1023) == 0 && gSamplePeak) peak = std::max(peak, ResidentBytes() - before);
    };
    f.LoadFromString(bytes);
    Count = elements;
    PeakHeap = peak;
  }
};

// As a SAX reader is used: every element is handed with its attributes and
// none is read whole, so the reader builds nothing lasting. Every
// attribute's value is read, as a handler that uses them must (libxml2's
// SAX handler is given them all).
struct OurEventsEvery : Job {
  void Run(const std::string& bytes) override {
    gs::TGsXmlFile f;
    long elements = 0, attributes = 0;
    double peak = 0;
    const double before = gSamplePeak ? ResidentBytes() : 0;
    f.OnTag = [&](gs::TGsXmlFile&, gs::TGsXmlTag& tag, gs::TGsXmlTagAction&) {
      for (int i = 0; i < tag.Attributes.Count(); ++i)
        attributes += 1 + static_cast<long>(tag.Attributes.GetItem(i)->Value.View().size());
      if ((++elements & 1023) == 0 && gSamplePeak) peak = std::max(peak, ResidentBytes() - before);
    };
    f.LoadFromString(bytes);
    Count = elements + (attributes & 1);
    PeakHeap = peak;
  }
};

struct OurWrite : Job {
  explicit OurWrite(bool keep = false) : Keep(keep) {}
  bool Keep;  // a document read keeping its white space is written back as it was
  gs::TGsXmlFile File;
  std::string Out;
  void Prepare(const std::string& bytes) override {
    if (Keep) File.FormatOptions = {gs::xfKeepWhiteSpace};
    File.LoadFromString(bytes);
  }
  void Run(const std::string&) override {
    Out = File.SaveToString();
    Count = static_cast<long>(Out.size());
  }
  void Finish() override { std::string().swap(Out); }
};

// --- pugixml ------------------------------------------------------------------

#ifdef GS_HAVE_PUGIXML
struct PugiLoad : Job {
  std::unique_ptr<pugi::xml_document> Doc;
  void Run(const std::string& bytes) override {
    Doc = std::make_unique<pugi::xml_document>();
    Doc->load_buffer(bytes.data(), bytes.size());
    Count = static_cast<long>(std::distance(Doc->document_element().begin(), Doc->document_element().end()));
  }
  void Finish() override { Doc.reset(); }
};

// pugixml doing our work: after parsing, every attribute value and text is
// copied to UTF-16, and each distinct name is converted once and shared.
struct PugiUtf16 : Job {
  std::unique_ptr<pugi::xml_document> Doc;
  std::unordered_map<std::string_view, std::u16string> Names;
  std::vector<const std::u16string*> NameRefs;
  std::vector<std::u16string> Values;
  const std::u16string* Name(const char* s) {
    auto it = Names.find(s);
    if (it == Names.end()) it = Names.emplace(std::string_view(s), gs::Utf8ToWide(s)).first;
    return &it->second;
  }
  void Walk(pugi::xml_node node) {
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
      if (n.type() == pugi::node_element) {
        NameRefs.push_back(Name(n.name()));
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
          NameRefs.push_back(Name(a.name()));
          Values.push_back(gs::Utf8ToWide(a.value()));
        }
        Walk(n);
      } else {
        Values.push_back(gs::Utf8ToWide(n.value()));
      }
    }
  }
  void Run(const std::string& bytes) override {
    Doc = std::make_unique<pugi::xml_document>();
    Doc->load_buffer(bytes.data(), bytes.size());
    Walk(*Doc);
    Count = static_cast<long>(Values.size());
  }
  void Finish() override {
    Doc.reset();
    Names.clear();
    std::vector<const std::u16string*>().swap(NameRefs);
    std::vector<std::u16string>().swap(Values);
  }
};

struct StringWriter : pugi::xml_writer {
  std::string Out;
  void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), size); }
};

struct PugiSaveUtf16 : Job {
  pugi::xml_document Doc;
  StringWriter Writer;
  void Prepare(const std::string& bytes) override { Doc.load_buffer(bytes.data(), bytes.size()); }
  void Run(const std::string&) override {
    Doc.save(Writer, "  ", pugi::format_default, pugi::encoding_utf16_le);
    Count = static_cast<long>(Writer.Out.size());
  }
  void Finish() override { std::string().swap(Writer.Out); }
};
#endif

// --- libxml2 ------------------------------------------------------------------

#ifdef GS_HAVE_LIBXML2
struct Libxml2Sax : Job {
  // Every attribute's value is read, as our event case reads them: five
  // pointers an attribute, the value from the fourth to the fifth.
  static void Start(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                    int attributeCount, int, const xmlChar** attributes) {
    auto* self = static_cast<Libxml2Sax*>(ctx);
    ++self->Count;
    for (int i = 0; i < attributeCount; ++i) self->ValueBytes += attributes[i * 5 + 4] - attributes[i * 5 + 3];
  }
  long ValueBytes = 0;
  static void End(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
  static void Chars(void*, const xmlChar*, int) {}
  static void Text(void*, const xmlChar*) {}
  static void Pi(void*, const xmlChar*, const xmlChar*) {}
  static void Doc(void*) {}
  static xmlEntityPtr Entity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }
  static void Message(void*, const char*, ...) {}
  void Run(const std::string& bytes) override {
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = Start;
    sax.endElementNs = End;
    sax.characters = Chars;
    sax.ignorableWhitespace = Chars;
    sax.cdataBlock = Chars;
    sax.comment = Text;
    sax.processingInstruction = Pi;
    sax.startDocument = Doc;
    sax.endDocument = Doc;
    sax.getEntity = Entity;
    sax.warning = Message;
    sax.error = Message;
    sax.fatalError = Message;
    Count = 0;
    xmlSAXUserParseMemory(&sax, this, bytes.data(), static_cast<int>(bytes.size()));
  }
};

struct Libxml2Reader : Job {
  void Run(const std::string& bytes) override {
    xmlTextReaderPtr reader = xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, 0);
    long n = 0;
    std::size_t chars = 0;
    while (xmlTextReaderRead(reader) == 1) {
      ++n;
      if (const xmlChar* v = xmlTextReaderConstValue(reader)) chars += std::strlen(reinterpret_cast<const char*>(v));
    }
    xmlFreeTextReader(reader);
    Count = n + static_cast<long>(chars & 1);
  }
};

struct Libxml2Dump : Job {
  xmlDocPtr Doc = nullptr;
  xmlChar* Out = nullptr;
  ~Libxml2Dump() override {
    if (Doc) xmlFreeDoc(Doc);
  }
  void Prepare(const std::string& bytes) override {
    Doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, 0);
  }
  void Run(const std::string&) override {
    int size = 0;
    xmlDocDumpMemory(Doc, &Out, &size);
    Count = size;
  }
  void Finish() override {
    xmlFree(Out);
    Out = nullptr;
  }
};
#endif

// --- the table ------------------------------------------------------------------

struct CaseInfo {
  const char* Name;
  const char* Group;  // cases of one group are compared with the group's first
  std::unique_ptr<Job> (*Make)();
};

const std::vector<CaseInfo>& Cases() {
  static const std::vector<CaseInfo> cases = {
      {"tree", "tree", [] { return std::unique_ptr<Job>(new OurTree(false)); }},
#ifdef GS_HAVE_PUGIXML
      {"pugixml+utf16", "tree", [] { return std::unique_ptr<Job>(new PugiUtf16); }},
      {"pugixml", "tree", [] { return std::unique_ptr<Job>(new PugiLoad); }},
#endif
      {"tree-keepspace", "tree", [] { return std::unique_ptr<Job>(new OurTree(true)); }},
      {"events", "events", [] { return std::unique_ptr<Job>(new OurEvents); }},
      {"events-every", "events", [] { return std::unique_ptr<Job>(new OurEventsEvery); }},
#ifdef GS_HAVE_LIBXML2
      {"libxml2-sax", "events", [] { return std::unique_ptr<Job>(new Libxml2Sax); }},
      {"libxml2-reader", "events", [] { return std::unique_ptr<Job>(new Libxml2Reader); }},
#endif
      {"write", "write", [] { return std::unique_ptr<Job>(new OurWrite); }},
#ifdef GS_HAVE_PUGIXML
      {"pugixml-save-utf16", "write", [] { return std::unique_ptr<Job>(new PugiSaveUtf16); }},
#endif
#ifdef GS_HAVE_LIBXML2
      {"libxml2-dump", "write", [] { return std::unique_ptr<Job>(new Libxml2Dump); }},
#endif
      {"write-keepspace", "write", [] { return std::unique_ptr<Job>(new OurWrite(true)); }},
  };
  return cases;
}

const CaseInfo* FindCase(const std::string& name) {
  for (const CaseInfo& c : Cases())
    if (name == c.Name) return &c;
  return nullptr;
}

// With --cpu, the processor time of this thread instead of the wall clock:
// on a loaded machine the time a run waits for its core is left out.
bool gCpuTime = false;
bool gTimedFree = false;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double TimeOnce(Job& job, const std::string& bytes) {
  const double cpuStart = gCpuTime ? ThreadCpuMs() : 0;
  const auto start = Clock::now();
  job.Run(bytes);
  if (gTimedFree) job.Finish();
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (gCpuTime) ms = ThreadCpuMs() - cpuStart;
  if (!gTimedFree) job.Finish();
  return ms;
}

struct Range {
  double Min = 1e300, Max = 0;
  void Add(double v) {
    Min = std::min(Min, v);
    Max = std::max(Max, v);
  }
  bool Empty() const { return Max == 0 && Min == 1e300; }
};

// Runs one case in a fresh process (this program with --child); the child
// prints one figure.
double RunChild(const std::string& mode, const std::string& caseName, const std::string& file) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::string> args = {self, "--child", mode, caseName, file, gCpuTime ? "1" : "0", gTimedFree ? "1" : "0"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  char buf[256];
  ssize_t got;
  while (rc == 0 && (got = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(got));
  close(fds[0]);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.empty()) return -1;
  return std::strtod(out.c_str(), nullptr);
}

// The child side: "time" runs the case once, cold; "heap" keeps the
// document and reports its live heap against the file's size; "peak" reports
// the largest live heap during the run, in KiB.
int ChildMain(const std::string& mode, const std::string& caseName, const std::string& file) {
  const CaseInfo* info = FindCase(caseName);
  if (!info) return 2;
  const std::string bytes = ReadAll(file);
  auto job = info->Make();
  job->Prepare(bytes);
  double figure = 0;
  if (mode == "time") {
    figure = TimeOnce(*job, bytes);
  } else if (mode == "heap") {
    const double before = ResidentBytes();
    job->Run(bytes);
    figure = (ResidentBytes() - before) / static_cast<double>(bytes.size());
  } else {
    gSamplePeak = true;
    job->Run(bytes);
    figure = job->PeakHeap / 1024.0;
  }
  std::printf("%.6f\n", figure);
  return 0;
}

void PrintRatio(double ours, double peer) {
  if (ours > 0 && peer > 0)
    std::printf(" %6.2fx", ours / peer);
  else
    std::printf("  %6s", "-");
}

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays in the process for every parser alike, so a warm run
  // reuses its pages instead of having the system map fresh ones.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  if (argc == 7 && std::string(argv[1]) == "--child") {
    gCpuTime = std::string(argv[5]) == "1";
    gTimedFree = std::string(argv[6]) == "1";
    return ChildMain(argv[2], argv[3], argv[4]);
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a line at a time, also into a file
  int runs = 5, coldRuns = 5;
  std::string only, onlyCase, onlyFile;
  bool memoryOnly = false, each = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (opt == "--cold") coldRuns = std::max(0, std::atoi(argv[i + 1]));
    else if (opt == "--mb") gTargetBytes = static_cast<std::size_t>(std::max(1, std::atoi(argv[i + 1]))) << 20;
    else if (opt == "--only") only = argv[i + 1];
    else if (opt == "--case") onlyCase = argv[i + 1];
    else if (opt == "--cpu") gCpuTime = std::atoi(argv[i + 1]) != 0;
    else if (opt == "--file") onlyFile = argv[i + 1];
    else if (opt == "--memory") memoryOnly = std::atoi(argv[i + 1]) != 0;
    else if (opt == "--each") each = std::atoi(argv[i + 1]) != 0;
    else if (opt == "--timed-free") gTimedFree = std::atoi(argv[i + 1]) != 0;
  }
  const std::string files[2] = {TempPath("tm.tmx"), TempPath("project.gpr")};
  WriteTmx(files[0]);
  WriteProject(files[1]);
  const char* fileNames[2] = {"TMX", "project"};

  for (int which = 0; which < 2; ++which) {
    if (!onlyFile.empty() && onlyFile != (which == 0 ? "tmx" : "project")) continue;
    const std::string bytes = ReadAll(files[which]);
    std::printf("\n%s file, %.1f MB; warm: minimum and maximum of %d runs after a warm-up; cold: of %d fresh "
                "processes (ms, %s)\n",
                fileNames[which], static_cast<double>(bytes.size()) / 1e6, runs, coldRuns,
                gCpuTime ? "processor time of the thread" : "wall clock");
    std::printf("%-20s %9s %9s %9s %9s %9s %8s %8s\n", "case", "warm min", "warm max", "cold min", "cold max", "MB/s",
                "warm/1st", "cold/1st");
    std::string group;
    double groupWarm = 0, groupCold = 0;
    for (const CaseInfo& c : Cases()) {
      if (memoryOnly) break;
      if (!only.empty() && only != c.Name && only != c.Group) continue;
      if (!onlyCase.empty() && onlyCase != c.Name) continue;
      auto job = c.Make();
      job->Prepare(bytes);
      const double first = TimeOnce(*job, bytes);  // warm-up
      if (each) std::fprintf(stderr, "%s warm-up %.1f\n", c.Name, first);
      Range warm, cold;
      for (int r = 0; r < runs; ++r) {
        const double ms = TimeOnce(*job, bytes);
        if (each) std::fprintf(stderr, "%s run %d %.1f\n", c.Name, r + 1, ms);
        warm.Add(ms);
      }
      const long count = job->Count;
      job.reset();
      for (int r = 0; r < coldRuns; ++r) {
        const double ms = RunChild("time", c.Name, files[which]);
        if (ms > 0) cold.Add(ms);
      }
      if (group != c.Group) {
        group = c.Group;
        groupWarm = warm.Min;
        groupCold = cold.Empty() ? 0 : cold.Min;
      }
      std::printf("%-20s %9.1f %9.1f ", c.Name, warm.Min, warm.Max);
      if (cold.Empty())
        std::printf("%9s %9s ", "-", "-");
      else
        std::printf("%9.1f %9.1f ", cold.Min, cold.Max);
      std::printf("%9.1f", static_cast<double>(bytes.size()) / 1e3 / warm.Min);
      PrintRatio(warm.Min, groupWarm);
      PrintRatio(cold.Empty() ? 0 : cold.Min, groupCold);
      std::printf("   (%ld)\n", count);
    }

    if ((only.empty() && onlyCase.empty()) || memoryOnly) {
      std::printf("resident memory a document adds, against the file size (each in a fresh process):\n");
      for (const char* name : {"tree", "tree-keepspace", "pugixml", "pugixml+utf16"}) {
        if (!FindCase(name)) continue;
        std::printf("  %-18s %6.2f\n", name, RunChild("heap", name, files[which]));
      }
      std::printf("  %-18s %6.0f KiB peak while reading\n", "events", RunChild("peak", "events", files[which]));
      std::printf("  %-18s %6.0f KiB peak while reading\n", "events-every",
                  RunChild("peak", "events-every", files[which]));
    }
  }
  for (const std::string& f : files) std::remove(f.c_str());
  return 0;
}
