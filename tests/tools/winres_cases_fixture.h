// Builds, with mingw-w64's windres and gcc, the program that holds the
// cases real programs showed: string blocks in several languages (English,
// German, Arabic and Catalan, where German holds fewer strings than
// English), a version resource with English, German and French tables,
// strings with mixed line breaks and with C0 control characters, a named
// type "STRINGS", and a numbered type 500 beside a named type "500". The
// program prints every string 1 to 20 of its own string table as
// "id=text", "id=" when the string is missing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs::testing_tools {

inline constexpr int kCasesStringCount = 20;

// English text of string id of the fixture, and German where it has one.
inline std::string CasesEnglish(int id) { return "English " + std::to_string(id); }
inline bool CasesHasGerman(int id) { return id <= 10; }
inline std::string CasesGerman(int id) { return "Deutsch " + std::to_string(id); }

// The three special strings (block 3: identifiers 32 to 34).
inline constexpr int kMixedBreaksId = 32;
inline constexpr int kControlOneId = 33;
inline constexpr int kAllControlsId = 34;

inline std::string CasesRc() {
  std::string rc = "#include <windows.h>\n\nLANGUAGE 0x09, 0x01\nSTRINGTABLE\nBEGIN\n";
  for (int id = 1; id <= kCasesStringCount; ++id) rc += "  " + std::to_string(id) + " \"" + CasesEnglish(id) + "\"\n";
  rc += "  32 L\"a\\nb\\r\\nc\"\n";
  rc += "  33 L\"x\\x0001y\"\n";
  rc += "  34 L\"";
  for (int c = 1; c < 32; ++c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%04x", c);
    rc += hex;
  }
  rc += "end\"\nEND\n\nLANGUAGE 0x07, 0x01\nSTRINGTABLE\nBEGIN\n";
  for (int id = 1; id <= kCasesStringCount; ++id)
    if (CasesHasGerman(id)) rc += "  " + std::to_string(id) + " \"" + CasesGerman(id) + "\"\n";
  rc += "END\n\nLANGUAGE 0x01, 0x01\nSTRINGTABLE\nBEGIN\n  1 \"Arabic 1\"\nEND\n";
  rc += "\nLANGUAGE 0x03, 0x01\nSTRINGTABLE\nBEGIN\n  2 \"Catalan 2\"\nEND\n";
  rc += R"RC(
LANGUAGE 0x09, 0x01
1 STRINGS { "named type STRINGS\0" }
1 500 { "numbered type 500\0" }
1 "500" { "named type 500\0" }

3 VERSIONINFO
FILEVERSION 1,0,0,0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904b0"
    BEGIN
      VALUE "FileDescription", "English description"
      VALUE "ProductName", "Cases"
    END
    BLOCK "040704b0"
    BEGIN
      VALUE "FileDescription", "Deutsche Beschreibung"
      VALUE "ProductName", "Faelle"
    END
    BLOCK "040c04b0"
    BEGIN
      VALUE "FileDescription", "Description francaise"
      VALUE "ProductName", "Cas"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200, 0x407, 1200, 0x40c, 1200
  END
END
)RC";
  return rc;
}

inline const char* kCasesMain = R"C(#include <windows.h>
#include <stdio.h>
int main(void) {
  for (UINT id = 1; id <= 20; ++id) {
    WCHAR buf[256];
    int n = LoadStringW(GetModuleHandleW(NULL), id, buf, 256);
    char out[1024];
    int m = WideCharToMultiByte(CP_UTF8, 0, buf, n, out, sizeof out - 1, NULL, NULL);
    out[m] = 0;
    printf("%u=%s\n", id, out);
  }
  return 0;
}
)C";

struct CasesFixture {
  std::string exe;
  std::string error;
  bool ok() const { return error.empty(); }
};

inline CasesFixture BuildCases(const std::filesystem::path& dir) {
  CasesFixture f;
  std::filesystem::create_directories(dir);
  const std::string d = dir.string();
  const std::string pre = MingwPrefix(PeArch::kX64);
  WriteText(dir / "cases.rc", CasesRc());
  WriteText(dir / "main.c", kCasesMain);
  if (!RunTool(pre + "windres", {"-c", "65001", "-i", "cases.rc", "-o", "cases.res.o"}, d, f.error)) return f;
  f.exe = (dir / "cases.exe").string();
  if (!RunTool(pre + "gcc", {"-o", f.exe, "main.c", "cases.res.o"}, d, f.error)) return f;
  return f;
}

// Built once per test run by the setup (or by this process below the test
// folder); its error says why it is not there.
inline const CasesFixture& CachedCasesFixture() {
  static const CasesFixture fixture = [] {
    CasesFixture f;
    if (std::filesystem::path shared = SharedFixtureDir("winres-cases"); !shared.empty()) {
      f.exe = (shared / "cases.exe").string();
      return f;
    }
    std::string missing = Missing(PeArch::kX64);
    if (!missing.empty()) {
      f.error = "skipped: " + missing;
      return f;
    }
    return BuildCases(TestWorkDir("winres-cases"));
  }();
  return fixture;
}

}  // namespace gs::testing_tools
