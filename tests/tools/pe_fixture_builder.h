// Builds real Windows binaries with resources at test time, with mingw-w64's
// windres, windmc and gcc: an executable and a DLL carrying string tables, a
// message table, version information, dialogs, a menu, accelerators, an icon,
// a bitmap, a cursor, a named custom type, RCDATA and a manifest, in English
// (1033) and partly German (1031); and an executable without resources.
// The executable prints string 1 of its own string table (LoadStringW).
// Tests call Build() and skip with Missing() when the tools are not there.
#pragma once

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tools/test_files.h"

namespace gs::testing_tools {

enum class PeArch { kX86, kX64 };

inline std::string MingwPrefix(PeArch arch) { return arch == PeArch::kX86 ? "i686-w64-mingw32-" : "x86_64-w64-mingw32-"; }

// True when a program of that name is on PATH.
inline bool HaveTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p(path);
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::filesystem::path candidate = std::filesystem::path(p.substr(start, end - start)) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The wine loader for 64-bit programs, or empty.
inline std::string WineLoader() {
  for (const char* name : {"wine64", "wine"})
    if (HaveTool(name)) return name;
  if (std::filesystem::exists("/usr/lib/wine/wine64")) return "/usr/lib/wine/wine64";
  return {};
}

// Runs a Windows program under wine in the wine prefix all tests of the run
// share (the run's fixture cleanup removes it), with wine's own messages off.
inline TProcessResult RunUnderWine(const std::string& wine, const std::vector<std::string>& args,
                                   const std::string& workDir) {
  const std::filesystem::path prefix = TestTempRoot() / "wineprefix";
  std::filesystem::create_directories(prefix);
  ::setenv("WINEPREFIX", prefix.string().c_str(), 1);
  ::setenv("WINEDEBUG", "-all", 1);
  return ExecuteProcess(wine, args, workDir, rpWait, true);
}

struct PeFixture {
  std::string exe;        // with resources
  std::string dll;        // the same resources in a DLL
  std::string bareExe;    // no resource section
  std::string error;      // why the build failed, empty on success
  bool ok() const { return error.empty(); }
};

inline void WriteBinary(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

inline void PutLE(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 16x16 32-bit icon or cursor file with one image.
inline std::vector<std::uint8_t> MakeIconFile(bool cursor) {
  std::vector<std::uint8_t> image;
  PutLE(image, 40, 4);   // biSize
  PutLE(image, 16, 4);   // biWidth
  PutLE(image, 32, 4);   // biHeight: colour and mask
  PutLE(image, 1, 2);    // biPlanes
  PutLE(image, 32, 2);   // biBitCount
  for (int i = 0; i < 6; ++i) PutLE(image, 0, 4);
  for (int i = 0; i < 16 * 16; ++i) PutLE(image, 0xFF2080C0u + static_cast<std::uint32_t>(i), 4);
  for (int i = 0; i < 16 * 4; ++i) image.push_back(0);  // AND mask, rows padded to 32 bits
  std::vector<std::uint8_t> f;
  PutLE(f, 0, 2);
  PutLE(f, cursor ? 2 : 1, 2);
  PutLE(f, 1, 2);
  f.push_back(16);
  f.push_back(16);
  f.push_back(0);
  f.push_back(0);
  PutLE(f, cursor ? 3 : 1, 2);   // planes, or the hot spot x of a cursor
  PutLE(f, cursor ? 5 : 32, 2);  // bit count, or the hot spot y
  PutLE(f, static_cast<std::uint32_t>(image.size()), 4);
  PutLE(f, 22, 4);
  f.insert(f.end(), image.begin(), image.end());
  return f;
}

// A 2x2 24-bit bitmap file.
inline std::vector<std::uint8_t> MakeBitmapFile() {
  std::vector<std::uint8_t> f;
  f.push_back('B');
  f.push_back('M');
  PutLE(f, 14 + 40 + 16, 4);
  PutLE(f, 0, 4);
  PutLE(f, 14 + 40, 4);
  PutLE(f, 40, 4);
  PutLE(f, 2, 4);
  PutLE(f, 2, 4);
  PutLE(f, 1, 2);
  PutLE(f, 24, 2);
  for (int i = 0; i < 6; ++i) PutLE(f, 0, 4);
  for (int row = 0; row < 2; ++row) {
    for (int px = 0; px < 2; ++px) {
      f.push_back(static_cast<std::uint8_t>(0x10 * row));
      f.push_back(static_cast<std::uint8_t>(0x40 * px));
      f.push_back(0xFF);
    }
    f.push_back(0);
    f.push_back(0);
  }
  return f;
}

inline const char* kFixtureRc = R"RC(#include <windows.h>

LANGUAGE 0x09, 0x01
STRINGTABLE
BEGIN
  1 "Hello from the fixture"
  2 "Second string"
  17 "Seventeen"
END

LANGUAGE 0x07, 0x01
STRINGTABLE
BEGIN
  1 "Hallo aus der Vorlage"
  2 "Zweite Zeichenkette"
END

LANGUAGE 0x09, 0x01
100 DIALOGEX 0, 0, 200, 80
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "About"
FONT 8, "MS Shell Dlg"
BEGIN
  LTEXT "Fixture dialog", 101, 10, 10, 180, 10
  DEFPUSHBUTTON "OK", IDOK, 75, 55, 50, 14
END

LANGUAGE 0x07, 0x01
100 DIALOGEX 0, 0, 200, 80
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Info"
FONT 8, "MS Shell Dlg"
BEGIN
  LTEXT "Vorlagendialog", 101, 10, 10, 180, 10
  DEFPUSHBUTTON "OK", IDOK, 75, 55, 50, 14
END

LANGUAGE 0x09, 0x01
200 MENU
BEGIN
  POPUP "&File"
  BEGIN
    MENUITEM "&Open\tCtrl+O", 201
    MENUITEM "E&xit", 202
  END
END

300 ACCELERATORS
BEGIN
  "O", 201, VIRTKEY, CONTROL
END

1 ICON "fixture.ico"
400 BITMAP "fixture.bmp"
500 CURSOR "fixture.cur"
HELLO MYDATA { "custom data\0" }
1 24 "fixture.manifest"
600 RCDATA { "TPF0", 1, 2, 3 }

1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 1,2,3,4
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "FileDescription", "Glossant fixture"
      VALUE "FileVersion", "1.2.3.4"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END

#include "messages.rc"
)RC";

inline const char* kFixtureMc = R"MC(LanguageNames=(English=0x409:MSG00409)
LanguageNames=(German=0x407:MSG00407)
MessageId=1
SymbolicName=MSG_HELLO
Language=English
Hello message.
.
Language=German
Hallo Nachricht.
.
)MC";

inline const char* kFixtureManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
    "  <assemblyIdentity version=\"1.0.0.0\" name=\"Glossant.Fixture\" type=\"win32\"/>\n"
    "</assembly>\n";

inline const char* kFixtureMain = R"C(#include <windows.h>
#include <stdio.h>
int main(void) {
  WCHAR buf[256];
  int n = LoadStringW(GetModuleHandleW(NULL), 1, buf, 256);
  char out[1024];
  int m = WideCharToMultiByte(CP_UTF8, 0, buf, n, out, sizeof out - 1, NULL, NULL);
  out[m] = 0;
  printf("%s\n", out);
  return n > 0 ? 0 : 1;
}
)C";

inline const char* kFixtureDll = R"C(#include <windows.h>
__declspec(dllexport) int FixtureValue(void) { return 42; }
)C";

// Why the fixture cannot be built here, or empty when it can.
inline std::string Missing(PeArch arch) {
  for (const char* tool : {"windres", "windmc", "gcc"}) {
    std::string name = MingwPrefix(arch) + tool;
    if (!HaveTool(name)) return name + " is not installed (mingw-w64)";
  }
  return {};
}

inline bool RunTool(const std::string& exe, const std::vector<std::string>& args, const std::string& dir,
                    std::string& error) {
  TProcessResult r = ExecuteProcess(exe, args, dir, rpWait, true);
  if (!r.started || r.exitCode != 0) {
    error = exe + " failed (" + std::to_string(r.started ? r.exitCode : -r.startError) + "): " + r.standardError +
            r.standardOutput;
    return false;
  }
  return true;
}

// The fixtures of a test run are built once, before the tests, by the ctest
// setup test (tests/tools/build_test_fixtures.cpp) into
// $GS_TEST_TMP/fixtures/<name>, each folder marked ready when complete. A
// test process started without that setup builds its own.
inline std::filesystem::path SharedFixtureRoot() {
  const char* env = std::getenv("GS_TEST_TMP");
  return env ? std::filesystem::path(env) / "fixtures" : std::filesystem::path();
}
inline constexpr const char* kFixtureReadyMarker = ".ready";
// The folder of a fixture the setup built, or empty.
inline std::filesystem::path SharedFixtureDir(const std::string& name) {
  std::filesystem::path root = SharedFixtureRoot();
  if (root.empty()) return {};
  std::error_code ec;
  return std::filesystem::exists(root / name / kFixtureReadyMarker, ec) ? root / name : std::filesystem::path();
}
inline void MarkFixtureReady(const std::filesystem::path& dir) { WriteText(dir / kFixtureReadyMarker, "ok\n"); }
inline std::string PeFixtureName(PeArch arch) { return arch == PeArch::kX86 ? "pe-x86" : "pe-x64"; }

// The fixture binaries as Build leaves them in dir.
inline PeFixture PeFixtureIn(const std::filesystem::path& dir) {
  PeFixture f;
  f.exe = (dir / "fixture.exe").string();
  f.dll = (dir / "fixture.dll").string();
  f.bareExe = (dir / "bare.exe").string();
  return f;
}

// Builds the fixture binaries into dir (created when missing).
inline PeFixture Build(PeArch arch, const std::filesystem::path& dir) {
  PeFixture f;
  std::filesystem::create_directories(dir);
  const std::string d = dir.string();
  const std::string pre = MingwPrefix(arch);
  WriteText(dir / "fixture.rc", kFixtureRc);
  WriteText(dir / "messages.mc", kFixtureMc);
  WriteText(dir / "fixture.manifest", kFixtureManifest);
  WriteText(dir / "main.c", kFixtureMain);
  WriteText(dir / "dll.c", kFixtureDll);
  WriteBinary(dir / "fixture.ico", MakeIconFile(false));
  WriteBinary(dir / "fixture.cur", MakeIconFile(true));
  WriteBinary(dir / "fixture.bmp", MakeBitmapFile());
  if (!RunTool(pre + "windmc", {"-r", d, "-h", d, "messages.mc"}, d, f.error)) return f;
  if (!RunTool(pre + "windres", {"-I", d, "-i", "fixture.rc", "-o", "fixture.res.o"}, d, f.error)) return f;
  const PeFixture paths = PeFixtureIn(dir);
  f.exe = paths.exe;
  f.dll = paths.dll;
  f.bareExe = paths.bareExe;
  if (!RunTool(pre + "gcc", {"-o", f.exe, "main.c", "fixture.res.o"}, d, f.error)) return f;
  if (!RunTool(pre + "gcc", {"-shared", "-o", f.dll, "dll.c", "fixture.res.o"}, d, f.error)) return f;
  if (!RunTool(pre + "gcc", {"-o", f.bareExe, "main.c"}, d, f.error)) return f;
  return f;
}

// The fixture binaries in dir, copied from the run's shared build when there
// is one (so a test may write beside them), else built there.
inline PeFixture CopyOrBuild(PeArch arch, const std::filesystem::path& dir) {
  std::filesystem::path shared = SharedFixtureDir(PeFixtureName(arch));
  if (shared.empty()) return Build(arch, dir);
  std::filesystem::create_directories(dir);
  PeFixture from = PeFixtureIn(shared);
  PeFixture to = PeFixtureIn(dir);
  for (auto [a, b] : {std::pair{from.exe, to.exe}, std::pair{from.dll, to.dll}, std::pair{from.bareExe, to.bareExe}})
    std::filesystem::copy_file(a, b, std::filesystem::copy_options::overwrite_existing);
  return to;
}

// Two .NET class libraries (x86 and x64) made by Mono's C# compiler in dir:
// hello-x86.dll and hello-x64.dll. The error says why when they are not.
inline std::string DotNetFixtureFile(const std::filesystem::path& dir, const std::string& platform) {
  return (dir / ("hello-" + platform + ".dll")).string();
}
inline bool BuildDotNetFixture(const std::filesystem::path& dir, std::string& error) {
  if (!HaveTool("mcs")) {
    error = "mcs is not installed (mono-mcs)";
    return false;
  }
  std::filesystem::create_directories(dir);
  WriteText(dir / "hello.cs", "public static class Hello { public static string Text() { return \"hi\"; } }\n");
  for (const char* platform : {"x86", "x64"}) {
    if (!RunTool("mcs", {"-target:library", std::string("-platform:") + platform,
                         "-out:" + DotNetFixtureFile(dir, platform), (dir / "hello.cs").string()},
                 dir.string(), error))
      return false;
  }
  return true;
}

}  // namespace gs::testing_tools
