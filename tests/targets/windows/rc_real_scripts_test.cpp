// Real resource scripts: those shipped in Debian packages on this machine
// and those windres writes from wine's notepad, regedit and comdlg32 (many
// dialogs, menus and languages). Each one, in its LF and CRLF forms, comes
// back byte for byte from an untranslated build, and a German build
// compiles with windres into resources that hold the translations.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "project/model/rows.h"
#include "targets/windows/rc/rc_target.h"
#include "tools/test_files.h"
#include "binary_target_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

std::string Windres() { return testing_tools::FindTool("x86_64-w64-mingw32-windres"); }

// The wine module of a name, in the folders wine installs to.
std::string WineModule(const std::string& name) {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/wine/x86_64-windows", "/usr/lib/wine/x86_64-windows",
                          "/usr/lib/x86_64-linux-gnu/wine/i386-windows", "/usr/lib/i386-linux-gnu/wine/i386-windows"}) {
    const fs::path path = fs::path(dir) / name;
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path.string();
  }
  return {};
}

// windres writes a few statements it cannot read back itself: resources of
// a named type and dialogs without a body. They are left out, so that the
// script compiles as a script of the program would.
std::string WithoutUnreadableStatements(const std::string& script) {
  static const std::regex namedType(R"(^("[^"]*"|\d+) "[^"]*"\s*$)");
  static const std::regex dialog(R"(^\S+ DIALOG(EX)? .*)");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= script.size()) {
    const std::size_t end = std::min(script.find('\n', start), script.size());
    lines.push_back(script.substr(start, end - start));
    start = end + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::regex_match(lines[i], namedType)) {
      while (i < lines.size() && lines[i] != "END") ++i;
      continue;
    }
    if (std::regex_match(lines[i], dialog)) {
      std::size_t j = i + 1;
      while (j < lines.size() && lines[j] != "BEGIN" && lines[j].rfind("LANGUAGE", 0) != 0) ++j;
      if (j >= lines.size() || lines[j] != "BEGIN") {
        i = j - 1;
        continue;
      }
    }
    out += lines[i];
    if (i + 1 < lines.size()) out += '\n';
  }
  return out;
}

// The resources of a script as windres writes them, each with the primary
// language of the LANGUAGE statement before it.
std::vector<std::pair<std::string, std::string>> LanguageBlocks(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> blocks;
  std::size_t at = 0;
  while ((at = text.find("LANGUAGE ", at)) != std::string::npos) {
    const std::size_t comma = text.find(',', at);
    const std::size_t next = text.find("\nLANGUAGE ", at + 1);
    if (comma == std::string::npos) break;
    blocks.emplace_back(text.substr(at + 9, comma - at - 9),
                        text.substr(at, (next == std::string::npos ? text.size() : next) - at));
    at = next == std::string::npos ? text.size() : next + 1;
  }
  return blocks;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

struct TScript {
  std::string name;   // of the test
  std::string file;   // the script, LF form
  std::vector<std::string> includes;  // folders windres needs
  bool compiles = false;  // the original compiles with windres
};

// The scripts of this machine, made once per run.
const std::vector<TScript>& RealScripts(std::string& why) {
  static std::vector<TScript> scripts;
  static std::string reason;
  static bool made = false;
  if (!made) {
    made = true;
    // A folder of this process: the tests of this file may run at once.
    const fs::path dir = testing_tools::TestWorkDir("rc-real-scripts");
    const std::string windres = Windres();
    for (const char* module : {"notepad.exe", "regedit.exe", "comdlg32.dll"}) {
      const std::string path = WineModule(module);
      if (path.empty() || windres.empty()) {
        reason += std::string(module) + " or windres is not installed; ";
        continue;
      }
      const fs::path raw = dir / (fs::path(module).stem().string() + ".raw.rc");
      TProcessResult r = testing_tools::RunTool(windres, {"-i", path, "-o", raw.string()});
      if (!r.started || r.exitCode != 0) {
        reason += "windres could not read " + path + ": " + r.standardError + "; ";
        continue;
      }
      const fs::path script = dir / (fs::path(module).stem().string() + ".rc");
      testing_tools::WriteFileBytes(script, WithoutUnreadableStatements(testing_tools::ReadFileBytes(raw)));
      scripts.push_back({fs::path(module).stem().string(), script.string(), {}, true});
    }
    // Scripts that Debian packages ship as samples; they include headers of
    // their own folders, and "windres.h" stands for the Windows headers.
    const fs::path stub = dir / "stub";
    fs::create_directories(stub);
    testing_tools::WriteFileBytes(stub / "windres.h", "#include <windows.h>\n");
    for (const char* root : {"/usr/share/doc/fp-compiler", "/usr/share/mingw-w64", "/usr/share/doc/mingw-w64"}) {
      std::error_code ec;
      if (!fs::is_directory(root, ec)) continue;
      for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
           it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file(ec) || (ext != ".rc" && ext != ".rc2")) continue;
        const fs::path copy = dir / ("pkg-" + it->path().filename().string());
        fs::copy_file(it->path(), copy, fs::copy_options::overwrite_existing, ec);
        TScript s{"pkg-" + it->path().stem().string(), copy.string(),
                  {it->path().parent_path().string(), stub.string()}, false};
        if (!windres.empty()) {
          std::vector<std::string> args;
          for (const std::string& include : s.includes) args.insert(args.end(), {"-I", include});
          args.insert(args.end(), {s.file, "-o", (dir / (s.name + ".res")).string()});
          TProcessResult r = testing_tools::RunTool(windres, args);
          s.compiles = r.started && r.exitCode == 0;
        }
        scripts.push_back(s);
      }
    }
    if (scripts.empty()) reason += "no resource scripts found";
  }
  why = reason;
  return scripts;
}

class RcRealScriptsTest : public testing_tools::WinBinaryTest {
 protected:
  void SetUp() override {
    WinBinaryTest::SetUp();
    RegisterWinRcTarget();
    NewDocument({"de_DE"});
  }

  TWinRcTarget* AddScript(const std::string& path) {
    auto target = std::make_unique<TWinRcTarget>();
    TWinRcTarget* raw = target.get();
    raw->SetFileName(path);
    raw->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode("en"));
    raw->SetName(Utf8ToWide(fs::path(path).filename().string()));
    raw->SetParent(doc.get(), std::move(target));
    return raw;
  }

  // Builds German; the output's name.
  std::string Build(TWinRcTarget* target) {
    doc->BuildTarget(target, 0);
    doc->SetCurrentLanguageIndex(0);
    return target->GetOutputFileName();
  }

  // Every text row outside the accelerators gets "Übersetzt DE#n".
  static void CollectAll(const TNode& node, TRowList& rows) {
    node.CollectRows(rows);
    for (int i = 0; i < node.GetNodeCount(); ++i) CollectAll(*node.GetChild(i), rows);
  }
  int TranslateTexts(TWinRcTarget& target) {
    int count = 0;
    for (int f = 0; f < target.GetNodeCount(); ++f) {
      TNode* folder = target.GetChild(f);
      if (!folder || folder->GetName() == u"Accelerators") continue;
      TRowList rows;
      CollectAll(*folder, rows);
      for (int i = 0; i < rows.Count(); ++i) {
        TRow* row = rows.GetRow(i);
        if (!row->IsString() || !row->GetNative() || row->GetNative()->GetAsText().empty()) continue;
        TTranslation* t = row->GetTranslation(0);
        t->CreateValue();
        t->GetValue()->SetAsText(Format(u"\u00DCbersetzt DE#%d", {count++}));
        t->SetStatus(tsTranslated);
      }
    }
    return count;
  }
};

TEST_F(RcRealScriptsTest, AnUntranslatedBuildGivesEachScriptBackInBothLineForms) {
  std::string why;
  const std::vector<TScript>& scripts = RealScripts(why);
  if (scripts.empty()) GTEST_SKIP() << why;
  for (const TScript& script : scripts) {
    for (bool crlf : {false, true}) {
      SCOPED_TRACE(script.name + (crlf ? " CRLF" : " LF"));
      NewDocument({"de_DE"});
      const std::string original = testing_tools::ReadFileBytes(script.file);
      const std::string input = crlf ? WithCrLf(original) : original;
      const fs::path path = dir / (script.name + (crlf ? "-crlf" : "-lf") + ".rc");
      testing_tools::WriteFileBytes(path, input);
      TWinRcTarget* target = AddScript(path.string());
      doc->Scan();
      ASSERT_EQ(task.GetErrors(), 0) << Log();
      EXPECT_GT(target->GetNodeCount(), 0);
      const std::string out = Build(target);
      ASSERT_EQ(task.GetErrors(), 0) << Log();
      ASSERT_TRUE(fs::exists(out)) << Log();
      EXPECT_TRUE(testing_tools::ReadFileBytes(out) == input) << "the built script differs from " << path;
    }
  }
  if (!why.empty()) std::cout << "[ NOTE     ] " << why << "\n";
}

TEST_F(RcRealScriptsTest, AGermanBuildCompilesAndHoldsTheTranslations) {
  std::string why;
  const std::vector<TScript>& scripts = RealScripts(why);
  const std::string windres = Windres();
  if (scripts.empty() || windres.empty()) GTEST_SKIP() << (windres.empty() ? "windres is not installed" : why);
  int compiled = 0;
  for (const TScript& script : scripts) {
    SCOPED_TRACE(script.name);
    if (!script.compiles) {
      std::cout << "[ NOTE     ] " << script.name << ": the original does not compile with windres\n";
      continue;
    }
    NewDocument({"de_DE"});
    const fs::path path = dir / (script.name + ".rc");
    fs::copy_file(script.file, path, fs::copy_options::overwrite_existing);
    TWinRcTarget* target = AddScript(path.string());
    doc->Scan();
    ASSERT_EQ(task.GetErrors(), 0) << Log();
    const int translated = TranslateTexts(*target);
    EXPECT_GT(translated, 0);
    const std::string out = Build(target);
    ASSERT_EQ(task.GetErrors(), 0) << Log();
    ASSERT_TRUE(fs::exists(out)) << Log();

    std::vector<std::string> args;
    for (const std::string& include : script.includes) args.insert(args.end(), {"-I", include});
    const std::string res = (dir / (script.name + ".de.res")).string();
    args.insert(args.end(), {out, "-o", res});
    TProcessResult r = testing_tools::RunTool(windres, args);
    ASSERT_TRUE(r.started && r.exitCode == 0) << r.standardError;
    const std::string back = (dir / (script.name + ".de.back.rc")).string();
    r = testing_tools::RunTool(windres, {"-i", res, "-o", back});
    ASSERT_TRUE(r.started && r.exitCode == 0) << r.standardError;
    const std::string text = testing_tools::ReadFileBytes(back);
    // The English resources (the target's native language) hold the German
    // texts, the U with diaeresis as the octal escape of its UTF-16 value;
    // the other languages' resources are as they were.
    int english = 0;
    for (const auto& [language, block] : LanguageBlocks(text)) {
      const bool translated = block.find("bersetzt DE#") != std::string::npos;
      if (language == "9") english += block.find("L\"\\334bersetzt DE#") != std::string::npos;
      if (language != "9" && language != "0") {
        EXPECT_FALSE(translated) << "LANGUAGE " << language;
      }
    }
    EXPECT_GT(english, 0);
    EXPECT_NE(text.find("bersetzt DE#" + std::to_string(translated - 1) + "\""), std::string::npos)
        << "the last translation is missing";
    ++compiled;
  }
  EXPECT_GT(compiled, 0);
}

}  // namespace
}  // namespace gs
