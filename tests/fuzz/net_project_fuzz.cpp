// .NET project files: any bytes read as a Visual Studio project (both
// formats), a Delphi .NET project, a solution, a project group and an
// AssemblyInfo source, then scanned as the project file of a project target
// and the group file of a solution target whose members may name the
// resource files of the work folder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/program_fuzz_support.h"
#include "project/document/document.h"
#include "targets/windows/dotnet/net_group_targets.h"
#include "targets/windows/dotnet/net_project_files.h"
#include "targets/windows/dotnet/net_project_targets.h"

namespace {

// Scans the file as a target of type T in a fresh document, so nothing carries over from one
// target type or input to the next. The raw pointer is taken before SetParent receives the
// ownership. Exceptions are left to the caller.
template <class T>
void Scan(const std::string& file) {
  auto document = std::make_unique<gs::TDocument>();
  document->SetFileName(gs::fuzzing::WorkFolder() + "/fuzz.gpr");
  document->AddLanguageCode("de");
  document->SetCurrentLanguageIndex(0);
  auto target = std::make_unique<T>();
  T* raw = target.get();
  raw->SetParent(document.get(), std::move(target));
  raw->SetFileName(file);
  document->Scan();
  gs::TDocument::Release(std::move(document));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The options come back by reference, so the settings made here apply to each later input;
  // libFuzzer calls this function once, before the first one.
  gs::TOptions& options = gs::fuzzing::InitializeProgram("net-project");
  options.Settings.AutoLoadStatus = false;
  options.Settings.UseBackup = false;
  options.Net.AlPath.clear();
  options.Net.ResGenPath.clear();
  // A small valid resource file that a fuzzed project can name, so a scan can get past the project
  // file into real resources.
  const std::string resx =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <resheader name=\"version\"><value>2.0</value>"
      "</resheader>\n  <data name=\"Greeting\" xml:space=\"preserve\"><value>Hello</value></data>\n</root>\n";
  gs::fuzzing::WriteInput("Strings.resx", reinterpret_cast<const std::uint8_t*>(resx.data()), resx.size());
  // Gives a fuzzed solution a real member to find, which in turn embeds Strings.resx.
  const std::string member = "<Project><PropertyGroup><ProductVersion>8</ProductVersion></PropertyGroup>"
                             "<ItemGroup><EmbeddedResource Include=\"Strings.resx\" /></ItemGroup></Project>\n";
  gs::fuzzing::WriteInput("Member.csproj", reinterpret_cast<const std::uint8_t*>(member.data()), member.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string project = gs::fuzzing::WriteInput("input.csproj", data, size);
  if (project.empty()) return 0;
  // Each step gets its own handler, so bytes rejected by one reader still reach the others. Within
  // a step the first exception ends the rest. Exceptions outside gs::Exception are not caught and
  // stop the fuzzer.
  auto quiet = [](auto&& step) {
    try {
      step();
    } catch (const gs::Exception&) {
    }
  };
  quiet([&] {
    gs::WideString assemblyName, rootNamespace;
    gs::ReadVsProjectSettings(project, u"CSHARP", assemblyName, rootNamespace);
    std::string assemblyInfo;
    std::vector<std::string> files;
    gs::ReadVsProject(project, u"CSHARP", gs::vsnpCSharp, assemblyInfo, files);
  });
  quiet([&] {
    // The personality has to be read first, because the settings and resource readers below take
    // it as an argument.
    const gs::WideString personality = gs::ReadBdsPersonality(project);
    gs::WideString rootNamespace, assemblyName;
    gs::ReadBdsProjectSettings(project, personality, gs::IsDelphiPersonality(personality), rootNamespace,
                               assemblyName);
    std::vector<std::string> files;
    gs::ReadBdsProjectResources(project, personality, files);
    // Receives the same list that the resource reader was given, so it may start out filled.
    gs::ReadProjectGroupProjects(project, files);
  });
  quiet([&] {
    std::vector<std::string> members;
    gs::ReadSolutionProjects(project, members);
    gs::TNetAssemblyVersion version;
    gs::ReadAssemblyVersion(project, version);
  });
  // The same file, still named input.csproj, is scanned as a project and then as a solution; the
  // target type decides how it is read, whatever the extension says.
  quiet([&] { Scan<gs::TVisualStudioNetProjectTarget>(project); });
  quiet([&] { Scan<gs::TVisualStudioNetSolutionTarget>(project); });
  return 0;
}
