// A small Windows Forms application for the tests of .NET project,
// solution and assembly targets: its project file, a form and a string
// table as .resx, and a program that prints one string of each through
// ResourceManager in the culture it is given. The tests build it with
// resgen and mcs, so that the assembly and the satellites are real.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/unicode.h"
#include "project/document_test_support.h"
#include "project/model/rows.h"
#include "targets/windows/dotnet/net_targets.h"
#include "targets/windows/dotnet_mono_support.h"
#include "targets/windows/dotnet_project_support.h"
#include "tools/test_files.h"

namespace gs::testing {

inline constexpr const char* kAppFormResx = R"(  <data name="$this.Text" xml:space="preserve">
    <value>Main window</value>
  </data>
  <metadata name="$this.Localizable" type="System.Boolean, mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089">
    <value>True</value>
  </metadata>
  <data name="&gt;&gt;$this.Name" xml:space="preserve">
    <value>Form1</value>
  </data>
  <data name="&gt;&gt;$this.Type" xml:space="preserve">
    <value>System.Windows.Forms.Form, System.Windows.Forms, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089</value>
  </data>
</root>
)";

inline constexpr const char* kAppStringsResx = R"(  <data name="Greeting" xml:space="preserve">
    <value>Hello</value>
  </data>
</root>
)";

// Prints "<Greeting>|<form caption>" in the culture of its argument.
inline constexpr const char* kAppProgram = R"cs(using System;
using System.Globalization;
using System.Reflection;
using System.Resources;
using System.Threading;
[assembly: AssemblyVersion("1.0.0.0")]
namespace App {
  class Program {
    static void Main(string[] args) {
      Thread.CurrentThread.CurrentUICulture = new CultureInfo(args.Length > 0 ? args[0] : "");
      var strings = new ResourceManager("App.Strings", typeof(Program).Assembly);
      var form = new ResourceManager("App.Form1", typeof(Program).Assembly);
      Console.WriteLine(strings.GetString("Greeting") + "|" + form.GetString("$this.Text"));
    }
  }
}
)cs";

inline std::string MsBuildProject(const std::vector<std::string>& resources, const std::string& rootNamespace) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<Project DefaultTargets=\"Build\" xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n"
      "  <PropertyGroup>\n    <ProductVersion>8.0.50727</ProductVersion>\n    <RootNamespace>" +
      rootNamespace + "</RootNamespace>\n  </PropertyGroup>\n  <ItemGroup>\n";
  for (const std::string& r : resources) text += "    <EmbeddedResource Include=\"" + r + "\" />\n";
  return text + "  </ItemGroup>\n</Project>\n";
}

class DotNetAppTest : public OneLanguageProjectTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterDotNetTargets();
    OpenProject("de_DE");
    options->Net.AlPath = testing_tools::FindTool("al");
    options->Net.ResGenPath = testing_tools::FindTool("resgen");
  }

  // Why the Mono tools cannot build and run the application; empty when
  // they can.
  static std::string MissingMono() {
    for (const char* tool : {"mcs", "mono", "resgen", "al"})
      if (testing_tools::FindTool(tool).empty())
        return std::string("Mono's ") + tool + " is not installed; run scripts/setup";
    return {};
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    WriteFile(Path(name), text);
    return Path(name);
  }

  // App/App.csproj with Form1.resx and Strings.resx.
  std::string WriteApp() {
    Write("App/Form1.resx", std::string(kResxHead) + kAppFormResx);
    Write("App/Strings.resx", std::string(kResxHead) + kAppStringsResx);
    Write("App/Program.cs", kAppProgram);
    return Write("App/App.csproj", MsBuildProject({"Form1.resx", "Strings.resx"}, "App"));
  }

  // App/bin/Debug/App.exe with the neutral resources embedded.
  std::string BuildAppExe() {
    const std::string obj = Path("App/obj");
    std::filesystem::create_directories(obj);
    std::filesystem::create_directories(Path("App/bin/Debug"));
    for (const char* name : {"Form1", "Strings"}) {
      const TProcessResult r = testing_tools::RunTool(
          testing_tools::FindTool("resgen"),
          {Path(std::string("App/") + name + ".resx"), obj + "/App." + name + ".resources"});
      EXPECT_EQ(r.exitCode, 0) << r.standardOutput << r.standardError;
    }
    const std::string exe = Path("App/bin/Debug/App.exe");
    const TProcessResult r = testing_tools::RunTool(
        testing_tools::FindTool("mcs"), {"-nologo", "-out:" + exe, "-resource:" + obj + "/App.Form1.resources",
                                         "-resource:" + obj + "/App.Strings.resources", Path("App/Program.cs")});
    EXPECT_EQ(r.exitCode, 0) << r.standardOutput << r.standardError;
    return exe;
  }

  // The program's output in the culture.
  static std::string RunApp(const std::string& exe, const std::string& culture) {
    const TProcessResult r = testing_tools::RunTool(testing_tools::FindTool("mono"), {exe, culture});
    return r.exitCode == 0 ? r.standardOutput : "failed: " + r.standardOutput + r.standardError;
  }

  // The manifest resource names of an assembly, sorted, one a line.
  static std::string ManifestNames(const std::string& assembly) {
    const auto& mono = testing_tools::MonoPrograms();
    std::string error;
    const std::string out = testing_tools::RunMono(mono.Reader, {"assembly", assembly}, error);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < out.size()) {
      const std::size_t end = out.find('\n', start);
      lines.push_back(out.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    std::string joined;
    for (const std::string& l : lines) joined += l + "\n";
    return error.empty() ? joined : error;
  }

  // Gives every row whose native text is native the German text.
  int TranslateNative(const std::u16string& native, const std::u16string& text) {
    std::vector<TRow*> rows;
    CollectRows(*doc, rows);
    int count = 0;
    for (TRow* row : rows) {
      if (!row->GetNative() || row->GetNative()->GetAsText() != native) continue;
      TTranslation* translation = row->GetTranslation(0);
      translation->CreateValue();
      translation->GetValue()->SetAsText(text);
      translation->SetStatus(tsTranslated);
      ++count;
    }
    return count;
  }

  static void CollectRows(const TNode& node, std::vector<TRow*>& rows) {
    for (int i = 0; i < node.GetRowCount(); ++i) rows.push_back(node.GetRow(i));
    for (int i = 0; i < node.GetNodeCount(); ++i) CollectRows(*node.GetChild(i), rows);
  }

  // Folders below dir whose names begin with the linker's staging prefix.
  static int StagingFolders(const std::filesystem::path& dir) {
    int count = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().rfind(".gs-al-", 0) == 0) ++count;
    return count;
  }

  template <class T>
  T* AddTarget(const std::string& file) {
    auto target = std::make_unique<T>();
    T* raw = target.get();
    raw->SetParent(doc.get(), std::move(target));
    raw->SetFileName(file);
    raw->FileNameChanged();
    return raw;
  }
};

}  // namespace gs::testing
