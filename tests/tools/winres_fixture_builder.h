// Builds the Windows binary that the resource-format tests localize, with
// mingw-w64's windres, windmc and gcc: a string table of 40 entries over
// three blocks, two message tables from windmc (UTF-16 and ANSI) with
// severity and facility bits in their identifiers, version information
// 040904B0 and a second version resource with two string tables, an icon
// group of three images, a cursor, a bitmap, a named custom type and a
// manifest. The program prints strings 1 to 3 of its own string table.
// Tests call Build() and skip with Missing() when the tools are not there.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>  // access(), used by the PE builder

#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs::testing_tools {

struct WinResFixture {
  std::string exe;
  std::string error;  // why the build failed, empty on success
  bool ok() const { return error.empty(); }
};

// One 32-bit image of an icon or cursor: the header, colour bits and mask.
inline std::vector<std::uint8_t> MakeIconImage(int size, std::uint32_t colour) {
  std::vector<std::uint8_t> image;
  PutLE(image, 40, 4);
  PutLE(image, static_cast<std::uint32_t>(size), 4);
  PutLE(image, static_cast<std::uint32_t>(2 * size), 4);
  PutLE(image, 1, 2);
  PutLE(image, 32, 2);
  for (int i = 0; i < 6; ++i) PutLE(image, 0, 4);
  for (int i = 0; i < size * size; ++i) PutLE(image, colour + static_cast<std::uint32_t>(i), 4);
  int maskRow = ((size + 31) / 32) * 4;
  for (int i = 0; i < maskRow * size; ++i) image.push_back(0);
  return image;
}

// An icon file (cursor false) or cursor file with one image per size.
inline std::vector<std::uint8_t> MakeMultiIconFile(const std::vector<int>& sizes, bool cursor) {
  std::vector<std::vector<std::uint8_t>> images;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    images.push_back(MakeIconImage(sizes[i], 0xFF102030u + 0x100000u * static_cast<std::uint32_t>(i)));
  }
  std::vector<std::uint8_t> f;
  PutLE(f, 0, 2);
  PutLE(f, cursor ? 2 : 1, 2);
  PutLE(f, static_cast<std::uint32_t>(sizes.size()), 2);
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    f.push_back(static_cast<std::uint8_t>(sizes[i]));
    f.push_back(static_cast<std::uint8_t>(sizes[i]));
    f.push_back(0);
    f.push_back(0);
    PutLE(f, cursor ? 7 : 1, 2);   // planes, or the hot spot x of a cursor
    PutLE(f, cursor ? 9 : 32, 2);  // bit count, or the hot spot y
    PutLE(f, static_cast<std::uint32_t>(images[i].size()), 4);
    PutLE(f, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) f.insert(f.end(), image.begin(), image.end());
  return f;
}

// The 40 strings: identifiers 1..15 (block 1), 16..31 (block 2), 32..40
// (block 3). String 20 holds non-ASCII text, string 30 a C format.
inline std::string WinResStringTable() {
  std::string rc = "LANGUAGE 0x09, 0x01\nSTRINGTABLE\nBEGIN\n";
  for (int id = 1; id <= 40; ++id) {
    std::string text;
    if (id == 1) text = "First string";
    else if (id == 2) text = "Second string";
    else if (id == 3) text = "Third string";
    else if (id == 20) text = "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC";  // "Größe €" in UTF-8
    else if (id == 30) text = "%d files copied";
    else text = "String " + std::to_string(id);
    rc += "  " + std::to_string(id) + " \"" + text + "\"\n";
  }
  return rc + "END\n";
}

inline const char* kWinResRcTail = R"RC(
1 ICON "three.ico"
7 CURSOR "one.cur"
400 BITMAP "fixture.bmp"
HELLO MYDATA { "custom data\0" }
1 24 "fixture.manifest"
1 MESSAGETABLE "unicode/fixture_MSG00409.bin"
2 MESSAGETABLE "ansi/fixture_MSG00409.bin"

1 VERSIONINFO
FILEVERSION 1,2,3,4
PRODUCTVERSION 5,6,7,8
FILEOS 0x4
FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "CompanyName", "Glossant"
      VALUE "Comments", ""
      VALUE "FileDescription", "Glossant fixture"
      VALUE "FileVersion", "1.2.3.4"
      VALUE "ProductName", "Fixture"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END

2 VERSIONINFO
FILEVERSION 2,0,0,0
BEGIN
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1252, 0x407, 1252
  END
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904e4"
    BEGIN
      VALUE "FileDescription", "Two tables"
    END
    BLOCK "040704e4"
    BEGIN
      VALUE "FileDescription", "Zwei Tabellen"
    END
  END
END
)RC";

inline const char* kWinResMc = R"MC(MessageIdTypedef=DWORD
SeverityNames=(Success=0x0 Error=0x3)
FacilityNames=(App=0x100)
LanguageNames=(English=0x409:MSG00409)
MessageId=1
Severity=Success
Facility=App
SymbolicName=MSG_HELLO
Language=English
Hello message.
.
MessageId=2
SymbolicName=MSG_ABC
Language=English
Abc
.
MessageId=3
SymbolicName=MSG_TWO_LINES
Language=English
First line
second line.
.
MessageId=10
Severity=Error
SymbolicName=MSG_NOT_FOUND
Language=English
File %1 not found.
.
)MC";

inline const char* kWinResMain = R"C(#include <windows.h>
#include <stdio.h>
int main(void) {
  for (UINT id = 1; id <= 3; ++id) {
    WCHAR buf[256];
    int n = LoadStringW(GetModuleHandleW(NULL), id, buf, 256);
    char out[1024];
    int m = WideCharToMultiByte(CP_UTF8, 0, buf, n, out, sizeof out - 1, NULL, NULL);
    out[m] = 0;
    printf("%s\n", out);
  }
  return 0;
}
)C";

// Builds the fixture executable into dir (created when missing).
inline WinResFixture BuildWinRes(PeArch arch, const std::filesystem::path& dir) {
  WinResFixture f;
  std::filesystem::create_directories(dir / "unicode");
  std::filesystem::create_directories(dir / "ansi");
  const std::string d = dir.string();
  const std::string pre = MingwPrefix(arch);
  WriteText(dir / "fixture.rc",
            "#pragma code_page(65001)\n#include <windows.h>\n" + WinResStringTable() + kWinResRcTail);
  WriteText(dir / "fixture.mc", kWinResMc);
  WriteText(dir / "fixture.manifest", kFixtureManifest);
  WriteText(dir / "main.c", kWinResMain);
  WriteBinary(dir / "three.ico", MakeMultiIconFile({16, 32, 48}, false));
  WriteBinary(dir / "one.cur", MakeMultiIconFile({32}, true));
  WriteBinary(dir / "fixture.bmp", MakeBitmapFile());
  if (!RunTool(pre + "windmc", {"-U", "-b", "-r", d + "/unicode", "-h", d, "fixture.mc"}, d, f.error)) return f;
  if (!RunTool(pre + "windmc", {"-A", "-b", "-r", d + "/ansi", "-h", d, "fixture.mc"}, d, f.error)) return f;
  if (!RunTool(pre + "windres", {"-I", d, "-i", "fixture.rc", "-o", "fixture.res.o"}, d, f.error)) return f;
  f.exe = (dir / "winres.exe").string();
  if (!RunTool(pre + "gcc", {"-o", f.exe, "main.c", "fixture.res.o"}, d, f.error)) return f;
  return f;
}

inline std::string WinResFixtureName(PeArch arch) { return arch == PeArch::kX86 ? "winres-x86" : "winres-x64"; }

// The fixture of this architecture, built once per test run by the setup
// (or by this process below the test folder); its error says why it is not
// there.
inline const WinResFixture& CachedWinResFixture(PeArch arch) {
  static std::map<PeArch, WinResFixture> built;
  auto it = built.find(arch);
  if (it == built.end()) {
    WinResFixture f;
    std::string missing = Missing(arch);
    if (std::filesystem::path shared = SharedFixtureDir(WinResFixtureName(arch)); !shared.empty()) {
      f.exe = (shared / "winres.exe").string();
    } else if (!missing.empty()) {
      f.error = "skipped: " + missing;
    } else {
      f = BuildWinRes(arch, TestWorkDir(WinResFixtureName(arch)));
    }
    it = built.emplace(arch, f).first;
  }
  return it->second;
}

}  // namespace gs::testing_tools
