// The whole program on a generated project of 100,000 rows ("--rows N" for
// another count): C sources and a tab-delimited key file, half their
// strings exactly in a 100,000-unit TMX, three in ten with one or two
// words changed from a unit's source, two in ten new. gsbuild, each step a
// process of its own with its own configuration and data folders, adds the
// files, scans them, seeds the memory from the TMX (an import into the
// project, whose save stores the translations in the memory), translates
// from the memory and builds the German files. Beside it, in the same run
// and on the same strings, gettext's pipeline: xgettext extracts them,
// msgmerge --compendium fills them from the TMX's pairs as a PO
// compendium (exact matches only; "--fuzzy" adds msgmerge's fuzzy
// matching, which takes minutes) and msgfmt compiles the catalogue. The goal
// is the gsbuild run within 30 s. "--keep" leaves the folder in place.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Sentences of made-up words, common ones far more often than rare ones.
class TWords {
 public:
  explicit TWords(unsigned seed) : random_(seed) {
    const char* syllables[] = {"ka", "lo", "mi", "ten", "sar", "ve", "ro", "du", "bel", "fin", "pra", "ost"};
    for (int i = 0; i < 3000; ++i) {
      std::string word;
      for (int s = 0, n = 1 + i % 3; s < n; ++s) word += syllables[(i * 7 + s * 5 + i / 12) % 12];
      word += std::to_string(i % 97);
      words_.push_back(word);
    }
  }
  std::string Word() {
    // Zipf-like: the square of a uniform number favours the first words.
    const double u = std::uniform_real_distribution<double>(0, 1)(random_);
    return words_[static_cast<std::size_t>(u * u * static_cast<double>(words_.size() - 1))];
  }
  std::string Sentence() {
    std::string s = Word();
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    for (int i = 0, n = 3 + static_cast<int>(random_() % 8); i < n; ++i) s += " " + Word();
    return s;
  }
  // One or two words of the sentence replaced.
  std::string Changed(const std::string& sentence) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t space; (space = sentence.find(' ', start)) != std::string::npos; start = space + 1)
      parts.push_back(sentence.substr(start, space - start));
    parts.push_back(sentence.substr(start));
    for (int i = 0, n = 1 + static_cast<int>(random_() % 2); i < n; ++i)
      parts[1 + random_() % (parts.size() - 1)] = Word();
    std::string s = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i) s += " " + parts[i];
    return s;
  }
  std::mt19937& Random() { return random_; }

 private:
  std::mt19937 random_;
  std::vector<std::string> words_;
};

std::string Translation(const std::string& native) { return "DE " + native + " (uebersetzt)"; }

std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

struct TData {
  std::vector<std::string> Rows;  // the project's strings, each once
  std::size_t Exact = 0, Near = 0, New = 0, Units = 0;
};

TData MakeData(const fs::path& dir, int rowCount) {
  TWords words(20261217);
  TData data;
  std::set<std::string> seen;
  auto fresh = [&] {
    for (;;) {
      std::string s = words.Sentence();
      if (seen.insert(s).second) return s;
    }
  };
  std::vector<std::string> units;
  for (int i = 0; i < rowCount; ++i) {
    const int kind = i % 10;
    if (kind < 5) {
      std::string s = fresh();
      units.push_back(s);
      data.Rows.push_back(s);
      ++data.Exact;
    } else if (kind < 8) {
      std::string original = fresh();
      units.push_back(original);
      std::string changed = words.Changed(original);
      if (!seen.insert(changed).second) changed = fresh();
      data.Rows.push_back(changed);
      ++data.Near;
    } else {
      data.Rows.push_back(fresh());
      ++data.New;
    }
  }
  // The memory holds as many units as the project has rows.
  while (units.size() < static_cast<std::size_t>(rowCount)) units.push_back(fresh());
  std::shuffle(units.begin(), units.end(), words.Random());
  data.Units = units.size();

  // Half the rows in ten C files, the other half in the key file; gettext
  // reads the key file's strings from a C file of its own.
  const std::size_t half = data.Rows.size() / 2;
  fs::create_directories(dir / "src");
  for (int file = 0; file < 10; ++file) {
    std::ofstream c(dir / "src" / ("part" + std::to_string(file) + ".c"), std::ios::binary);
    c << "#define N_(text) text\n";
    for (std::size_t i = file; i < half; i += 10) c << "const char *t" << i << " = N_(\"" << data.Rows[i] << "\");\n";
  }
  {
    std::ofstream keys(dir / "texts.txt", std::ios::binary);
    std::ofstream c(dir / "keys.c", std::ios::binary);
    c << "#define N_(text) text\n";
    for (std::size_t i = half; i < data.Rows.size(); ++i) {
      keys << "MSG_" << i << '\t' << data.Rows[i] << '\n';
      c << "const char *k" << i << " = N_(\"" << data.Rows[i] << "\");\n";
    }
  }
  {
    std::ofstream tmx(dir / "seed.tmx", std::ios::binary);
    std::ofstream po(dir / "seed.po", std::ios::binary);
    tmx << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n";
    po << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de\\n\"\n\n";
    for (const std::string& u : units) {
      tmx << "<tu><tuv xml:lang=\"en\"><seg>" << XmlText(u) << "</seg></tuv><tuv xml:lang=\"de\"><seg>"
          << XmlText(Translation(u)) << "</seg></tuv></tu>\n";
      po << "msgid \"" << u << "\"\nmsgstr \"" << Translation(u) << "\"\n\n";
    }
    tmx << "</body></tmx>\n";
  }
  std::ofstream(dir / "de.po", std::ios::binary)
      << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de\\n\"\n";
  std::ofstream(dir / "p.gpr", std::ios::binary) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                    "<document><lang id=\"de\"/></document>\n";
  // The options of a user who seeds the memory through the project: the
  // imported translations count as a translator's, and every save of the
  // project stores them in the memory (out of the box the memory takes
  // translations only by command, and none below "ready").
  fs::create_directories(dir / "config" / "glossant");
  std::ofstream(dir / "config" / "glossant" / "glossant.gso", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<options>\n"
         "  <settings importstatus=\"tsTranslated\"/>\n"
         "  <tms savemode=\"taAutomatic\" savestatus=\"tsTranslated\"/>\n</options>\n";
  return data;
}

struct TRun {
  double Wall = -1, Cpu = 0;
  int ExitCode = -1;
};

// One program run in dir with its own home, configuration, state and data
// folders (the user's options and memories are neither read nor touched),
// its output to log.
TRun Run(const fs::path& dir, const std::vector<std::string>& args, const fs::path& log) {
  TRun run;
  std::vector<std::string> env = {"HOME=" + dir.string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                  "XDG_STATE_HOME=" + (dir / "state").string(),
                                  "XDG_DATA_HOME=" + (dir / "data").string(),
                                  "XDG_CACHE_HOME=" + (dir / "cache").string(), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"};
  std::vector<std::string> argv = args;
  std::vector<char*> argp, envp;
  for (auto& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) _exit(127);
    if (std::FILE* out = std::fopen(log.c_str(), "a")) {
      ::dup2(fileno(out), 1);
      ::dup2(fileno(out), 2);
    }
    ::execvpe(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  if (pid < 0) return run;
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.Wall = Seconds(start);
  run.Cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return run;
}

bool HaveTool(const char* name) {
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

struct TStep {
  const char* Name;
  std::vector<std::string> Args;
};

// Runs the steps in turn; false at the first that fails.
bool RunSteps(const char* title, const fs::path& dir, const std::vector<TStep>& steps, double& total) {
  const fs::path log = dir / (std::string(title) + ".log");
  std::printf("%s\n", title);
  total = 0;
  double cpu = 0;
  for (const TStep& step : steps) {
    const TRun run = Run(dir, step.Args, log);
    if (run.ExitCode != 0) {
      std::printf("  %-28s failed (exit %d; see %s)\n", step.Name, run.ExitCode, log.c_str());
      return false;
    }
    std::printf("  %-28s %8.2f s  (cpu %.2f s)\n", step.Name, run.Wall, run.Cpu);
    total += run.Wall;
    cpu += run.Cpu;
  }
  std::printf("  %-28s %8.2f s  (cpu %.2f s)\n", "whole run", total, cpu);
  return true;
}

// How many rows of the German key file differ from their native text.
// The count of the log's "N translations saved to translation memory".
std::string SavedToMemory(const fs::path& log) {
  std::ifstream in(log, std::ios::binary);
  std::string line, count = "no";
  const std::string said = " translations saved to translation memory";
  while (std::getline(in, line))
    if (const std::size_t at = line.find(said); at != std::string::npos && at > 0)
      count = line.substr(0, at);
  return count;
}

std::size_t TranslatedKeys(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::size_t n = 0;
  while (std::getline(in, line))
    if (line.find("(uebersetzt)") != std::string::npos) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  int rows = 100000;
  bool keep = false, fuzzy = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rows" && i + 1 < argc) rows = std::atoi(argv[++i]);
    else if (arg == "--keep") keep = true;
    else if (arg == "--fuzzy") fuzzy = true;
  }
  const fs::path dir = fs::temp_directory_path() / ("gs_e2e_bench_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const TData data = MakeData(dir, rows);
  std::printf("%zu rows (%zu exact in the memory, %zu with a word or two changed, %zu new), %zu TMX units\n",
              data.Rows.size(), data.Exact, data.Near, data.New, data.Units);

#ifdef GSBUILD_PATH
  const std::string gsbuild = GSBUILD_PATH;
  double ours = -1;
  const std::vector<TStep> gsSteps = {
      {"gsbuild add (C sources)", {gsbuild, "add", "src/*.c", "-q", "p.gpr"}},
      {"gsbuild add (key file)", {gsbuild, "add", "texts.txt", "-q", "p.gpr"}},
      {"gsbuild scan", {gsbuild, "scan", "-q", "p.gpr"}},
      // Not quiet: its log tells how many pairs the memory took.
      {"gsbuild import TMX (seed)", {gsbuild, "import", "seed.tmx", "p.gpr"}},
      {"gsbuild translate", {gsbuild, "translate", "-q", "p.gpr"}},
      {"gsbuild build", {gsbuild, "build", "-q", "p.gpr"}},
  };
  if (RunSteps("gsbuild", dir, gsSteps, ours)) {
    std::printf("  goal <= 30 s: %s\n", ours <= 30 ? "met" : "NOT met");
    std::printf("  memory seeded with %s pairs\n", SavedToMemory(dir / "gsbuild.log").c_str());
    std::printf("  German key file: %zu of %zu rows translated\n", TranslatedKeys(dir / "de" / "texts.txt"),
                data.Rows.size() - data.Rows.size() / 2);
  } else {
    ours = -1;
  }
#else
  const double ours = -1;
  std::printf("gsbuild not built\n");
#endif

  if (!HaveTool("xgettext") || !HaveTool("msgmerge") || !HaveTool("msgfmt")) {
    std::printf("gettext's tools are not installed: no peer\n");
  } else {
    std::vector<std::string> xgettext = {"xgettext", "--keyword=N_", "--from-code=UTF-8", "-o", "app.pot", "keys.c"};
    for (int file = 0; file < 10; ++file) xgettext.push_back("src/part" + std::to_string(file) + ".c");
    std::vector<std::string> msgmerge = {"msgmerge", "--quiet", "--compendium=seed.po", "-o", "de.merged.po", "de.po",
                                         "app.pot"};
    if (!fuzzy) msgmerge.insert(msgmerge.begin() + 1, "--no-fuzzy-matching");
    const std::vector<TStep> gettextSteps = {
        {"xgettext", xgettext},
        {fuzzy ? "msgmerge --compendium (fuzzy)" : "msgmerge --compendium", msgmerge},
        {"msgfmt", {"msgfmt", "-o", "de.mo", "de.merged.po"}},
    };
    double theirs = -1;
    if (RunSteps(fuzzy ? "gettext (fuzzy matching)" : "gettext (exact matches)", dir, gettextSteps, theirs) &&
        ours > 0)
      std::printf("gsbuild / gettext %.2f\n", ours / theirs);
  }
  if (keep)
    std::printf("kept %s\n", dir.c_str());
  else
    fs::remove_all(dir);
  return 0;
}
