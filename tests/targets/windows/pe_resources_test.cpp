#include "targets/windows/resources/pe_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "platform/process.h"
#include "platform/unicode.h"
#include "targets/windows/resources/pe_probes.h"
#include "targets/windows/resources/resource_reader.h"
#include "tools/expect_throw.h"
#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using testing_tools::PeArch;

// Fixtures are built once per architecture and run (by the setup, or here).
const testing_tools::PeFixture& Fixture(PeArch arch) {
  static std::map<PeArch, testing_tools::PeFixture> built;
  auto it = built.find(arch);
  if (it == built.end()) {
    std::string missing = testing_tools::Missing(arch);
    testing_tools::PeFixture f;
    if (fs::path shared = testing_tools::SharedFixtureDir(testing_tools::PeFixtureName(arch)); !shared.empty()) {
      f = testing_tools::PeFixtureIn(shared);
    } else if (!missing.empty()) {
      f.error = "skipped: " + missing;
    } else {
      f = testing_tools::Build(arch, testing_tools::TestWorkDir(testing_tools::PeFixtureName(arch)));
    }
    it = built.emplace(arch, f).first;
  }
  return it->second;
}

std::string ResourceKeyText(const TWinResourcePointer& p) {
  return p.IsName() ? WideToUtf8(p.Name()) : std::to_string(p.Id());
}

std::string Listing(const std::vector<PeResource>& resources) {
  std::vector<std::string> lines;
  for (const auto& r : resources) {
    lines.push_back(ResourceKeyText(r.type) + "/" + ResourceKeyText(r.name) + "/" + std::to_string(r.language));
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The same listing from llvm-readobj, the independent reader.
std::string ReadobjListing(const std::string& file, std::string* warnings = nullptr) {
  TProcessResult r = ExecuteProcess("llvm-readobj", {"--coff-resources", file}, "", rpWait, true);
  if (warnings) *warnings = r.standardError;
  std::istringstream in(r.standardOutput);
  std::string line, type, name;
  std::vector<std::string> lines;
  auto key = [](std::string text) {
    // "CURSOR (ID 1) [" -> "1"; "MYDATA [" -> "MYDATA"
    text = text.substr(0, text.rfind(" ["));
    auto id = text.find("(ID ");
    if (id != std::string::npos) return text.substr(id + 4, text.find(')', id) - id - 4);
    return text;
  };
  while (std::getline(in, line)) {
    auto p = line.find_first_not_of(' ');
    if (p == std::string::npos) continue;
    std::string t = line.substr(p);
    if (t.rfind("Type: ", 0) == 0) type = key(t.substr(6));
    if (t.rfind("Name: ", 0) == 0) name = key(t.substr(6));
    if (t.rfind("Language: ", 0) == 0) lines.push_back(type + "/" + name + "/" + key(t.substr(10)));
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

std::vector<std::uint8_t> ReadBytes(const std::string& f) { return ReadWholeFile(f); }

void WriteBytes(const std::string& f, const std::vector<std::uint8_t>& b) {
  std::ofstream out(f, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

std::string CopyTo(const std::string& from, const std::string& name) {
  fs::path to = fs::path(from).parent_path() / name;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  return to.string();
}

// Bytes of one resource, or empty when absent.
std::vector<std::uint8_t> DataOf(const PeModule& m, TWinResourcePointer type, TWinResourcePointer name,
                                 std::uint16_t lang) {
  const PeResource* r = m.Find(type, name, lang);
  return r ? std::vector<std::uint8_t>(r->data.begin(), r->data.end()) : std::vector<std::uint8_t>{};
}

// A string-table block holding the given strings (block ids 16n .. 16n+15).
std::vector<std::uint8_t> StringBlock(const std::vector<WideString>& strings) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < 16; ++i) {
    WideString s = i < static_cast<int>(strings.size()) ? strings[i] : u"";
    out.push_back(static_cast<std::uint8_t>(s.size()));
    out.push_back(static_cast<std::uint8_t>(s.size() >> 8));
    for (char16_t c : s) {
      out.push_back(static_cast<std::uint8_t>(c));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
  }
  return out;
}

class PeFixtureTest : public ::testing::TestWithParam<PeArch> {
 protected:
  void SetUp() override {
    const auto& f = Fixture(GetParam());
    if (!f.ok()) GTEST_SKIP() << f.error;
  }
  const testing_tools::PeFixture& F() { return Fixture(GetParam()); }
};

TEST_P(PeFixtureTest, ReadsWhatTheIndependentReaderLists) {
  auto m = PeModule::LoadFromFile(F().exe);
  EXPECT_EQ(m->Image().Is64(), GetParam() == PeArch::kX64);
  std::string ours = Listing(m->Resources());
  EXPECT_NE(ours.find("MYDATA/HELLO/1033\n"), std::string::npos);
  EXPECT_NE(ours.find("6/1/1031\n"), std::string::npos);
  EXPECT_NE(ours.find("11/1/1031\n"), std::string::npos);
  EXPECT_GE(m->Resources().size(), 15u);
  if (!testing_tools::HaveTool("llvm-readobj")) GTEST_SKIP() << "llvm-readobj is not installed";
  EXPECT_EQ(ours, ReadobjListing(F().exe));
  EXPECT_EQ(Listing(PeModule::LoadFromFile(F().dll)->Resources()), ReadobjListing(F().dll));
}

TEST_P(PeFixtureTest, ReaderGroupsFirstLowestLanguageStandsExcludedSkipped) {
  TWinResourceItems excluded;
  excluded.AddPointer(24);
  TWinResourceReader reader(F().exe, false, &excluded);
  ASSERT_TRUE(reader.Read());
  EXPECT_FALSE(reader.Read());  // a reader reads once
  ASSERT_GE(reader.TypeCount(), 2u);
  std::vector<std::uint16_t> firstTwo = {reader.Types(0).Id, reader.Types(1).Id};
  std::sort(firstTwo.begin(), firstTwo.end());
  EXPECT_EQ(firstTwo, (std::vector<std::uint16_t>{12, 14}));
  for (std::size_t i = 0; i < reader.TypeCount(); ++i) {
    const auto& t = reader.Types(i);
    EXPECT_FALSE(!t.Pointer.IsName() && t.Pointer.Id() == 24) << "excluded manifest type was listed";
    if (t.Id == 5) {
      ASSERT_EQ(t.Names.size(), 1u);
      // No language preferred: the lowest identifier stands, and the reader
      // tells that no native variant was found.
      EXPECT_EQ(t.Names[0]->LanguageId, 1031);
      EXPECT_EQ(t.Names[0]->Languages, (std::vector<std::uint16_t>{1031, 1033}));
      EXPECT_TRUE(reader.NoNativeVariant);
      EXPECT_EQ(reader.FirstFallbackLanguage, 1031);
    }
    if (t.Name == "MYDATA") {
      EXPECT_EQ(t.Names[0]->Name, "HELLO");
    }
  }
}

TEST_P(PeFixtureTest, FileWithoutResourcesWarnsAndFails) {
  TWinResourceReader reader(F().bareExe);
  WideString warning;
  reader.OnWarning = [&](const WideString& w) { warning = w; };
  EXPECT_FALSE(reader.Read());
  EXPECT_EQ(warning, u"Cannot enumerate resources.\r\nThe file \"" + Utf8ToWide(F().bareExe) +
                         u"\" may be corrupted.\r\n\r\nRead the log to get more information.");
}

TEST_P(PeFixtureTest, UntouchedRewriteKeepsEveryResource) {
  std::string copy = CopyTo(F().exe, "untouched.exe");
  auto before = PeModule::LoadFromFile(copy);
  TWinResourceWriter w(copy);
  ASSERT_TRUE(w.Update(umAdd));
  auto after = PeModule::LoadFromFile(copy);
  ASSERT_EQ(before->Resources().size(), after->Resources().size());
  for (const auto& r : before->Resources()) {
    SCOPED_TRACE(ResourceKeyText(r.type) + "/" + ResourceKeyText(r.name));
    EXPECT_EQ(DataOf(*after, r.type, r.name, r.language), std::vector<std::uint8_t>(r.data.begin(), r.data.end()));
  }
  // Outside the resource section nothing moved: same size, same bytes.
  auto a = ReadBytes(F().exe);
  auto b = ReadBytes(copy);
  ASSERT_EQ(a.size(), b.size());
  const auto* s = before->Image().SectionOfRva(before->Image().Directory(2).VirtualAddress);
  ASSERT_NE(s, nullptr);
  std::size_t diffsOutside = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    bool inRsrc = i >= s->PointerToRawData && i < std::size_t(s->PointerToRawData) + s->SizeOfRawData;
    bool inHeader = i < before->Image().SectionTableOffset() + 40 * before->Image().Sections().size();
    if (a[i] != b[i] && !inRsrc && !inHeader) ++diffsOutside;
  }
  EXPECT_EQ(diffsOutside, 0u);
}

TEST_P(PeFixtureTest, UpdateModes) {
  const TWinResourcePointer rtString(6), rtDialog(5);
  const auto newBlock = StringBlock({u"", u"Neu: eine viel l\u00e4ngere Zeichenkette als vorher"});
  struct Case {
    int mode;
    bool germanDialogKept;   // another resource with two languages
    bool englishBlockKept;   // the other language of the changed name
    std::size_t count;       // resources afterwards, given the fixture's count n
  };
  auto original = PeModule::LoadFromFile(F().exe);
  const std::size_t n = original->Resources().size();
  const Case cases[] = {
      {umOnlyQueued, false, false, 1},
      {umReplace, true, false, n - 1},  // 6/1/1033 and 6/1/1031 replaced by 6/1/0
      {umAdd, true, true, n + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode);
    std::string copy = CopyTo(F().exe, "mode" + std::to_string(c.mode) + ".exe");
    TWinResourceWriter w(copy);
    w.AddItem(rtString, 1, newBlock, 0);
    ASSERT_TRUE(w.Commit(c.mode));
    auto m = PeModule::LoadFromFile(copy);
    EXPECT_EQ(m->Resources().size(), c.count);
    EXPECT_EQ(DataOf(*m, rtString, 1, 0), newBlock);
    EXPECT_EQ(!DataOf(*m, rtDialog, 100, 1031).empty(), c.germanDialogKept);
    EXPECT_EQ(!DataOf(*m, rtString, 1, 1033).empty(), c.englishBlockKept);
    for (const auto& r : m->Resources()) {
      if (r.type == rtString && r.name == TWinResourcePointer(1) && r.language == 0) continue;
      EXPECT_EQ(DataOf(*original, r.type, r.name, r.language), std::vector<std::uint8_t>(r.data.begin(), r.data.end()))
          << ResourceKeyText(r.type) << "/" << ResourceKeyText(r.name);
    }
    if (testing_tools::HaveTool("llvm-readobj")) {
      std::string warnings;
      EXPECT_EQ(ReadobjListing(copy, &warnings), Listing(m->Resources()));
      EXPECT_EQ(warnings, "");
    }
    if (testing_tools::HaveTool("wrestool")) {
      TProcessResult r = ExecuteProcess("wrestool", {"-x", "--raw", "-t6", "-n1", "-L0", copy}, "", rpWait, true);
      EXPECT_EQ(std::vector<std::uint8_t>(r.standardOutput.begin(), r.standardOutput.end()), newBlock);
    }
  }
}

TEST_P(PeFixtureTest, GrowingResourcesMovesTheSectionAndStaysLoadable) {
  std::string copy = CopyTo(F().exe, "grown.exe");
  std::vector<std::uint8_t> big(300000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  TWinResourceWriter w(copy);
  w.AddItem(10, TWinResourcePointer::FromName(u"BIG"), big, 1033);
  std::vector<WideString> strings(16, u"");
  strings[1] = WideString(200, u'x');
  w.AddItem(6, 1, StringBlock(strings), 1033);
  ASSERT_TRUE(w.Commit(umReplace));
  auto m = PeModule::LoadFromFile(copy);
  EXPECT_EQ(DataOf(*m, 10, TWinResourcePointer::FromName(u"BIG"), 1033), big);
  // The original sections kept their place, so code and data did not move.
  auto original = PeModule::LoadFromFile(F().exe);
  for (std::size_t i = 0; i < original->Image().Sections().size(); ++i) {
    EXPECT_EQ(m->Image().Sections()[i].VirtualAddress, original->Image().Sections()[i].VirtualAddress);
  }
  const auto& last = m->Image().Sections().back();
  EXPECT_EQ(last.NameText(), ".rsrc");
  EXPECT_EQ(m->Image().OptionalHeader().SizeOfImage % m->Image().OptionalHeader().SectionAlignment, 0u);
  EXPECT_GE(m->Image().OptionalHeader().SizeOfImage, last.VirtualAddress + last.VirtualSize);
  // A second, smaller update reuses the new last section.
  TWinResourceWriter again(copy);
  again.AddItem(10, TWinResourcePointer::FromName(u"BIG"), std::vector<std::uint8_t>(10, 1), 1033);
  ASSERT_TRUE(again.Commit(umReplace));
  auto m2 = PeModule::LoadFromFile(copy);
  EXPECT_EQ(m2->Image().Sections().size(), m->Image().Sections().size());
  if (testing_tools::HaveTool("llvm-readobj")) {
    std::string warnings;
    EXPECT_EQ(ReadobjListing(copy, &warnings), Listing(m2->Resources()));
    EXPECT_EQ(warnings, "");
  }
  std::string objdump = testing_tools::MingwPrefix(GetParam()) + "objdump";
  if (testing_tools::HaveTool(objdump)) {
    TProcessResult r = ExecuteProcess(objdump, {"-p", copy}, "", rpWait, true);
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    EXPECT_EQ(r.standardError, "");
  }
}

TEST_P(PeFixtureTest, FailureInTheMiddleLeavesTheFileAsItWas) {
  std::string copy = CopyTo(F().exe, "failing.exe");
  auto before = ReadBytes(copy);
  TWinResourceWriter w(copy);
  w.AddItem(6, 1, StringBlock({u"changed"}), 0);
  w.BeforeWrite = [] { throw Exception(u"forced failure"); };
  EXPECT_THROW(w.Commit(umReplace), Exception);
  EXPECT_EQ(ReadBytes(copy), before);
  // And no temporary file is left beside it.
  for (const auto& e : fs::directory_iterator(fs::path(copy).parent_path())) {
    EXPECT_EQ(e.path().filename().string().find(".failing.exe."), std::string::npos);
  }
}

TEST_P(PeFixtureTest, CopyEmbedAndExtract) {
  std::string dest = CopyTo(F().dll, "copy-target.dll");
  ASSERT_TRUE(TWinResourceWriter::CopyResources(F().exe, dest, 0, false, nullptr));
  auto src = PeModule::LoadFromFile(F().exe);
  auto m = PeModule::LoadFromFile(dest);
  // Every resource of the source, also both languages of one name, lands in
  // language 0; names in two languages collapse to one.
  for (const auto& r : src->Resources()) EXPECT_NE(m->Find(r.type, r.name, 0), nullptr) << ResourceKeyText(r.type);
  for (const auto& r : m->Resources()) EXPECT_EQ(r.language, 0);

  std::string host = CopyTo(F().exe, "embed-host.exe");
  EmbedFileAsResource(host, F().dll, TWinResourcePointer::FromName(u"GLOSSANT"), TWinResourcePointer::FromName(u"DEU"));
  auto h = PeModule::LoadFromFile(host);
  EXPECT_EQ(DataOf(*h, TWinResourcePointer::FromName(u"GLOSSANT"), TWinResourcePointer::FromName(u"DEU"), 0),
            ReadBytes(F().dll));
  EXPECT_EQ(h->Resources().size(), src->Resources().size() + 1);

  std::string out = (fs::path(host).parent_path() / "extracted.bin").string();
  TWinResourceWriter::WriteResourceDataToFile(*h, TWinResourcePointer::FromName(u"DEU"), out,
                                              TWinResourcePointer::FromName(u"GLOSSANT"));
  EXPECT_EQ(ReadBytes(out), ReadBytes(F().dll));
  try {
    TWinResourceWriter::WriteResourceDataToFile(*h, 999, out, 10);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"999.10 resource was not found");
  }
  // A failed embed raises and leaves the destination alone.
  auto hostBytes = ReadBytes(host);
  EXPECT_THROW(EmbedFileAsResource(host, "/nonexistent/file", 10, 1), Exception);
  EXPECT_THROW(EmbedFileAsResource(F().bareExe + ".missing", F().dll, 10, 1), Exception);
  EXPECT_EQ(ReadBytes(host), hostBytes);
}

TEST_P(PeFixtureTest, UpdatedProgramStillPrintsItsNewString) {
  if (GetParam() != PeArch::kX64) GTEST_SKIP() << "the run is checked on the 64-bit fixture";
  if (!testing_tools::HaveTool("wine64") && !testing_tools::HaveTool("wine")) GTEST_SKIP() << "wine is not installed";
  std::string copy = CopyTo(F().exe, "run.exe");
  TWinResourceWriter w(copy);
  w.AddItem(6, 1, StringBlock({u"", u"Gr\u00fc\u00dfe aus einer l\u00e4ngeren neuen Zeichenkette"}), 1033);
  ASSERT_TRUE(w.Commit(umReplace));
  TProcessResult r = ExecuteProcess(testing_tools::HaveTool("wine64") ? "wine64" : "wine", {copy}, "", rpWait, true);
  EXPECT_NE(r.standardOutput.find("Gr\xC3\xBC\xC3\x9F" "e aus einer"), std::string::npos) << r.standardError;
}

TEST_P(PeFixtureTest, ProbesOfDotNetAndVisualBasic) {
  EXPECT_FALSE(IsDotNetAssembly(F().dll));
  EXPECT_FALSE(IsVisualBasic6Binary(F().exe));
  std::vector<std::string> dlls;
  ListImportedDlls(F().exe, dlls);
  EXPECT_NE(std::find(dlls.begin(), dlls.end(), "KERNEL32.dll"), dlls.end());
  EXPECT_TRUE(std::is_sorted(dlls.begin(), dlls.end(), [](const std::string& a, const std::string& b) {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }));

  // Give the DLL a CLR directory at the place its header form has it; a
  // PE32+ file marked at the 32-bit place is not an assembly.
  auto m = PeModule::LoadFromFile(F().dll);
  const std::size_t oh = m->Image().OptionalHeaderOffset();
  const bool is64 = m->Image().Is64();
  auto bytes = ReadBytes(F().dll);
  auto put = [&](std::size_t at) {
    for (int i = 0; i < 8; ++i) bytes[at + i] = 0x11;
  };
  std::string fake = CopyTo(F().dll, "fake-assembly.dll");
  put(oh + (is64 ? 224 : 208));
  WriteBytes(fake, bytes);
  EXPECT_TRUE(IsDotNetAssembly(fake));
  if (is64) {
    bytes = ReadBytes(F().dll);
    bytes[oh + 224] = bytes[oh + 228] = 0;
    for (int i = 0; i < 4; ++i) bytes[oh + 224 + i] = bytes[oh + 228 + i] = 0;
    put(oh + 208);  // what a 32-bit reading would take for directory 14
    WriteBytes(fake, bytes);
    EXPECT_FALSE(IsDotNetAssembly(fake));
  }

  // Rename an imported DLL to the Visual Basic 6 run time in capitals.
  bytes = ReadBytes(F().exe);
  const std::string from = "KERNEL32.dll";
  auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  ASSERT_NE(at, bytes.end());
  const std::string to = "MSVBVM60.DLL";
  std::copy(to.begin(), to.end(), at);
  std::string vb = CopyTo(F().exe, "vb6.exe");
  WriteBytes(vb, bytes);
  EXPECT_TRUE(IsVisualBasic6Binary(vb));

  EXPECT_THROW(IsDotNetAssembly(fs::path(F().exe).parent_path() / "fixture.rc"), Exception);
}

// Malformed inputs: the fixture patched at named places.
TEST_P(PeFixtureTest, MalformedImagesAreRejectedWithFileAndOffset) {
  auto good = ReadBytes(F().exe);
  auto m = PeModule::LoadFromFile(F().exe);
  const auto& img = m->Image();
  const std::size_t lfanew = img.NtHeadersOffset();
  const auto dir = img.Directory(2);
  const std::size_t root = *img.RvaToOffset(dir.VirtualAddress, 16);
  // The section whose raw data ends last, and the first whose data lies
  // after the resource section's.
  std::size_t lastIndex = 0, afterRsrc = 0, rsrcEnd = 0;
  for (std::size_t i = 0; i < img.Sections().size(); ++i) {
    const auto& sec = img.Sections()[i];
    const auto& last = img.Sections()[lastIndex];
    if (sec.PointerToRawData + sec.SizeOfRawData > last.PointerToRawData + last.SizeOfRawData) lastIndex = i;
    if (sec.NameText() == ".rsrc") rsrcEnd = sec.PointerToRawData + sec.SizeOfRawData;
  }
  const auto& lastData = img.Sections()[lastIndex];
  for (std::size_t i = img.Sections().size(); i-- > 0;)
    if (img.Sections()[i].SizeOfRawData > 0 && img.Sections()[i].PointerToRawData >= rsrcEnd) afterRsrc = i;
  ASSERT_GT(rsrcEnd, 0u);
  ASSERT_GT(afterRsrc, 0u) << "the fixture has a section after its resources";
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  auto put16 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> patch;
    std::size_t offset;
    const char* item;
    const char16_t* reason;
  };
  const Case cases[] = {
      {"truncated DOS header", [](auto& b) { b.resize(0x30); }, 0x3C, "IMAGE_DOS_HEADER.e_lfanew",
       u"position 60 is beyond the size 48"},
      {"no MZ", [](auto& b) { b[0] = 'Z'; }, 0, "IMAGE_DOS_HEADER", u"the file does not begin with \"MZ\""},
      {"NT headers past the end", [&](auto& b) { put32(b, 0x3C, 0x7FFFFFF0); }, 0x7FFFFFF0, "IMAGE_NT_HEADERS",
       nullptr},
      {"truncated file header", [&](auto& b) { b.resize(lfanew + 10); }, lfanew + 8, "IMAGE_FILE_HEADER",
       u"4 bytes needed, only 2 left"},
      {"bad magic", [&](auto& b) { put16(b, lfanew + 24, 0x107); }, lfanew + 24, "IMAGE_OPTIONAL_HEADER.Magic",
       u"unknown optional header magic 0x107"},
      {"section count past the end",
       [&](auto& b) {
         put16(b, lfanew + 6, 90);
         b.resize(img.SectionTableOffset() + 40 * 30);
       },
       img.SectionTableOffset(), "IMAGE_SECTION_HEADER", u"3600 bytes needed, only 1200 left"},
      {"resource directory points at itself", [&](auto& b) { put32(b, root + 16 + 4, 0x80000000u); }, root,
       "IMAGE_RESOURCE_DIRECTORY", u"the resource directory refers back to offset 0"},
      {"resource entry count runs past the end",
       [&](auto& b) {
         put16(b, root + 12, 0xFFFF);
         put16(b, root + 14, 0xFFFF);
       },
       root + 16, "IMAGE_RESOURCE_DIRECTORY_ENTRY", nullptr},
      {"data entry at type level", [&](auto& b) { put32(b, root + 16 + 4, 0x10); }, root + 16,
       "IMAGE_RESOURCE_DIRECTORY_ENTRY", u"a data entry stands where a directory of level 2 belongs"},
      // A file cut short: the loader refuses it, and so does the reader.
      {"last section cut in half", [&](auto& b) { b.resize(lastData.PointerToRawData + lastData.SizeOfRawData / 2); },
       img.SectionTableOffset() + 40 * lastIndex + 16, "IMAGE_SECTION_HEADER.SizeOfRawData", nullptr},
      {"cut after the resource section", [&](auto& b) { b.resize(rsrcEnd); },
       img.SectionTableOffset() + 40 * afterRsrc + 16, "IMAGE_SECTION_HEADER.SizeOfRawData", nullptr},
      {"headers larger than the file",
       [&](auto& b) { put32(b, img.OptionalHeaderOffset() + 60, static_cast<std::uint32_t>(b.size() + 1)); },
       img.OptionalHeaderOffset() + 60, "IMAGE_OPTIONAL_HEADER.SizeOfHeaders", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = good;
    c.patch(bytes);
    if (auto e = testing_tools::ExpectThrows<EFormatError>([&] { PeModule::LoadFromBytes(bytes, "patched.exe"); }, "accepted")) {
      EXPECT_EQ(e->FileName(), "patched.exe");
      EXPECT_EQ(e->Offset(), c.offset);
      EXPECT_EQ(e->Item(), c.item);
      if (c.reason) {
        WideString msg = e->Message();
        EXPECT_EQ(msg.substr(msg.size() - std::char_traits<char16_t>::length(c.reason)), c.reason) << e->what();
      }
    }
  }
}

// Inputs whose sizes would make the rebuilt image enormous: a file
// alignment of 2 GB, and data entries that each claim most of the file. The
// rebuild (or the reading) fails with its reason at once; data entries that
// share the very same bytes are stored once.
TEST_P(PeFixtureTest, RebuildStaysWithinTheInputAndTheNewResources) {
  auto good = ReadBytes(F().exe);
  auto m = PeModule::LoadFromFile(F().exe);
  const auto& img = m->Image();
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  {
    auto bytes = good;
    put32(bytes, img.OptionalHeaderOffset() + 32, 0x80000000u);  // SectionAlignment
    put32(bytes, img.OptionalHeaderOffset() + 36, 0x80000000u);  // FileAlignment
    auto hostile = PeModule::LoadFromBytes(bytes, "align.exe");
    if (auto e = testing_tools::ExpectThrows<EFormatError>([&] { ReplacePeResources(*hostile, hostile->Resources()); }, "rebuilt")) {
      EXPECT_EQ(e->Item(), "IMAGE_OPTIONAL_HEADER.FileAlignment");
      EXPECT_NE(e->Message().find(u"file alignment 2147483648"), WideString::npos) << e->what();
    }
  }
  // The data entries, found by their RVAs in the file.
  const auto dir = img.Directory(2);
  const std::size_t rsrcAt = *img.RvaToOffset(dir.VirtualAddress, 16);
  const std::size_t rsrcSize = img.SectionOfRva(dir.VirtualAddress)->SizeOfRawData;
  std::vector<std::size_t> entries;
  for (const PeResource& r : m->Resources()) {
    for (std::size_t at = rsrcAt; at + 16 <= rsrcAt + rsrcSize; at += 4) {
      const std::uint32_t rva = good[at] | good[at + 1] << 8 | good[at + 2] << 16 | std::uint32_t(good[at + 3]) << 24;
      const std::uint32_t size = good[at + 4] | good[at + 5] << 8 | good[at + 6] << 16 | std::uint32_t(good[at + 7]) << 24;
      if (size == r.data.size() && img.RvaToOffset(rva, size) == m->FileOffsetOf(r.data.data())) {
        entries.push_back(at);
        break;
      }
    }
  }
  ASSERT_GE(entries.size(), 4u);
  const std::uint32_t base = dir.VirtualAddress;
  {
    // Each entry claims the whole section from a slightly different start.
    auto bytes = good;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      put32(bytes, entries[i], base + static_cast<std::uint32_t>(i));
      put32(bytes, entries[i] + 4, static_cast<std::uint32_t>(rsrcSize - i));
    }
    if (entries.size() * (rsrcSize - entries.size()) > bytes.size()) {
      if (auto e = testing_tools::ExpectThrows<EFormatError>([&] { PeModule::LoadFromBytes(bytes, "claims.exe"); }, "accepted")) {
        EXPECT_EQ(e->Item(), "IMAGE_RESOURCE_DATA_ENTRY.Size");
        EXPECT_NE(e->Message().find(u"more than the"), WideString::npos) << e->what();
      }
    }
  }
  {
    // Every entry names the same bytes: accepted, and stored once.
    auto bytes = good;
    const std::uint32_t size = static_cast<std::uint32_t>(rsrcSize / 2);
    for (std::size_t at : entries) {
      put32(bytes, at, base);
      put32(bytes, at + 4, size);
    }
    auto shared = PeModule::LoadFromBytes(bytes, "shared.exe");
    auto rebuilt = ReplacePeResources(*shared, shared->Resources());
    EXPECT_LE(rebuilt.size(), bytes.size() + 2 * size) << "the shared bytes are written once";
    auto again = PeModule::LoadFromBytes(std::move(rebuilt), "rebuilt.exe");
    ASSERT_EQ(again->Resources().size(), shared->Resources().size());
    for (std::size_t i = 0; i < shared->Resources().size(); ++i)
      EXPECT_EQ(again->Resources()[i].data.size(), size);
  }
}

// Resources that name the same bytes (the same view, or the same range of
// the file read on demand) point at one copy in the rebuilt section; a view
// of the same start but another length, and equal bytes elsewhere, get
// copies of their own. Every resource reads back its own bytes.
TEST_P(PeFixtureTest, SharedBytesArePlacedOnceAndOthersApart) {
  const std::vector<std::uint8_t> x = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::vector<std::uint8_t> y = {9, 8, 7};
  const std::vector<std::uint8_t> xCopy = x;
  const auto held = PeModule::LoadFromFile(F().exe);
  const std::vector<PeResource> resources = {
      {300, 1, 0, 0, ByteSpan(x)},
      {300, 2, 0, 0, ByteSpan(y)},
      {300, 3, 0, 0, ByteSpan(x)},               // the same view as 1
      {300, 4, 0, 0, ByteSpan(x).subspan(0, 4)},  // same start, shorter
      {300, 5, 0, 0, ByteSpan(xCopy)},           // equal bytes elsewhere
      {301, 1, 0, 0, ByteSpan(y)},               // the same view as 300/2
  };
  auto rebuilt = PeModule::LoadFromBytes(ReplacePeResources(*held, resources), "rebuilt.exe");
  auto find = [&](std::uint16_t type, std::uint16_t name) {
    const PeResource* r = rebuilt->Find(type, name);
    EXPECT_NE(r, nullptr) << type << "/" << name;
    return r;
  };
  const PeResource* r1 = find(300, 1);
  const PeResource* r2 = find(300, 2);
  const PeResource* r3 = find(300, 3);
  const PeResource* r4 = find(300, 4);
  const PeResource* r5 = find(300, 5);
  const PeResource* r6 = find(301, 1);
  ASSERT_TRUE(r1 && r2 && r3 && r4 && r5 && r6);
  auto bytes = [](const PeResource* r) { return std::vector<std::uint8_t>(r->data.begin(), r->data.end()); };
  EXPECT_EQ(bytes(r1), x);
  EXPECT_EQ(bytes(r2), y);
  EXPECT_EQ(bytes(r3), x);
  EXPECT_EQ(bytes(r4), std::vector<std::uint8_t>(x.begin(), x.begin() + 4));
  EXPECT_EQ(bytes(r5), x);
  EXPECT_EQ(bytes(r6), y);
  EXPECT_EQ(r1->data.data(), r3->data.data());
  EXPECT_EQ(r2->data.data(), r6->data.data());
  EXPECT_NE(r1->data.data(), r4->data.data());
  EXPECT_NE(r1->data.data(), r5->data.data());

  // The same for ranges of the file read on demand: written again from a
  // module that reads its data on demand, the shared range stays shared.
  const fs::path file = testing_tools::TestWorkDir("pe-shared-bytes") / (fs::path(F().exe).filename().string() + ".dll");
  fs::create_directories(file.parent_path());
  WritePeReplacingResources(*rebuilt, rebuilt->Resources(), file.string());
  const auto onDemand = PeModule::LoadFromFile(file.string(), PeData::OnDemand);
  std::vector<PeResource> again = onDemand->Resources();
  for (const PeResource& r : again) ASSERT_TRUE(r.OnDemand());
  again.push_back(again.front());
  again.back().name = 99;  // one more resource on the range of the first
  auto twice = PeModule::LoadFromBytes(ReplacePeResources(*onDemand, again), "twice.exe");
  const PeResource* first = twice->Find(again.front().type, again.front().name);
  const PeResource* copy = twice->Find(again.front().type, 99);
  ASSERT_TRUE(first && copy);
  EXPECT_EQ(first->data.data(), copy->data.data());
  EXPECT_EQ(bytes(twice->Find(300, 3)), x);
  EXPECT_EQ(twice->Find(300, 1)->data.data(), twice->Find(300, 3)->data.data());
  EXPECT_NE(twice->Find(300, 1)->data.data(), twice->Find(300, 5)->data.data());
}

// The rebuilt image written to a file piece by piece is the image built in
// memory, and its checksum is the loader's, whether the section is rewritten
// in place or grows at the end.
TEST_P(PeFixtureTest, StreamedRebuildIsTheImageBuiltInMemory) {
  auto good = ReadBytes(F().exe);
  const std::size_t checkSumAt = PeModule::LoadFromBytes(good, "probe.exe")->Image().CheckSumOffset();
  std::vector<std::uint8_t> big(300001);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 13 + 1);
  struct Case {
    const char* name;
    bool checksum;  // the input carries a checksum, so the rebuild computes one
    bool grow;      // a large resource more: the section moves or grows
  } cases[] = {{"in place", false, false}, {"in place, checksum", true, false}, {"grown, checksum", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = good;
    for (std::size_t i = 0; i < 4; ++i) bytes[checkSumAt + i] = 0;
    if (c.checksum) bytes[checkSumAt] = 1;
    auto module = PeModule::LoadFromBytes(bytes, "input.exe");
    std::vector<PeResource> resources = module->Resources();
    if (c.grow) resources.push_back(PeResource{10, TWinResourcePointer::FromName(u"BIG"), 0, 0, ByteSpan(big)});
    const std::vector<std::uint8_t> inMemory = ReplacePeResources(*module, resources);
    const std::string file = CopyTo(F().exe, "streamed.exe");
    WritePeReplacingResources(*module, resources, file);
    const std::vector<std::uint8_t> written = ReadBytes(file);
    ASSERT_EQ(written.size(), inMemory.size());
    EXPECT_TRUE(written == inMemory);
    // The same from a module that reads the rest of its file while writing.
    const std::string source = CopyTo(F().exe, "streamed-source.exe");
    WriteBytes(source, bytes);
    auto fromFile = PeModule::LoadFromFile(source);
    std::vector<PeResource> fileResources = fromFile->Resources();
    if (c.grow) fileResources.push_back(resources.back());
    EXPECT_TRUE(ReplacePeResources(*fromFile, fileResources) == inMemory);
    WritePeReplacingResources(*fromFile, fileResources, file);
    EXPECT_TRUE(ReadBytes(file) == inMemory);
    auto again = PeModule::LoadFromBytes(written, "written.exe");
    const std::uint32_t stored = again->Image().OptionalHeader().CheckSum;
    if (c.checksum)
      EXPECT_EQ(stored, pe::ComputePeChecksum(written, again->Image().CheckSumOffset()));
    else
      EXPECT_EQ(stored, 0u);
    EXPECT_EQ(again->Resources().size(), resources.size());
  }
}

// What loading an image gives: its failure (item, offset and message), or
// each resource with its bytes and file offset, and the image rebuilt from
// them.
struct LoadOutcome {
  std::string failure;
  std::vector<std::string> resources;
  std::vector<std::uint8_t> rebuilt;
  bool operator==(const LoadOutcome&) const = default;
};

LoadOutcome Outcome(const std::function<std::unique_ptr<PeModule>()>& load) {
  LoadOutcome o;
  try {
    auto m = load();
    for (const PeResource& r : m->Resources()) {
      auto at = m->FileOffsetOf(r.data.data());
      o.resources.push_back(ResourceKeyText(r.type) + "/" + ResourceKeyText(r.name) + "/" + std::to_string(r.language) +
                            " @" + (at ? std::to_string(*at) : "-") + " " +
                            std::string(r.data.begin(), r.data.end()));
    }
    o.rebuilt = ReplacePeResources(*m, m->Resources());
  } catch (const EFormatError& e) {
    o.failure = e.Item() + "@" + std::to_string(e.Offset()) + ": " + e.what();
  }
  return o;
}

// A module read from the file holds its headers and resource section only,
// and gives what a module over the whole image in memory gives: the same
// resources at the same offsets, the same rebuilt image, also when a
// resource's data lies outside the resource section.
TEST_P(PeFixtureTest, FileModuleHoldsOnlyWhatItReadsAndAgreesWithTheImageInMemory) {
  for (const std::string& file : {F().exe, F().dll, F().bareExe}) {
    SCOPED_TRACE(file);
    const auto bytes = ReadBytes(file);
    auto fromFile = PeModule::LoadFromFile(file);
    auto inMemory = PeModule::LoadFromBytes(bytes, file);
    EXPECT_EQ(inMemory->HeldBytes(), bytes.size());
    std::size_t rsrcRaw = 0;
    if (const auto* s = fromFile->Image().SectionOfRva(fromFile->Image().Directory(2).VirtualAddress)) {
      rsrcRaw = s->SizeOfRawData;
    }
    EXPECT_LE(fromFile->HeldBytes(), 4096 + rsrcRaw);
    EXPECT_LT(fromFile->HeldBytes(), bytes.size() / 4) << "the fixtures' code and debug data are not read";
    EXPECT_TRUE(Outcome([&] { return PeModule::LoadFromFile(file); }) ==
                Outcome([&] { return PeModule::LoadFromBytes(bytes, file); }));
  }

  // One resource's data moved into the code section: read on its own.
  auto good = ReadBytes(F().exe);
  auto m = PeModule::LoadFromBytes(good, "probe.exe");
  const auto& img = m->Image();
  const pe::IMAGE_SECTION_HEADER* text = &img.Sections().front();
  const PeResource& first = m->Resources().front();
  const std::size_t firstAt = *m->FileOffsetOf(first.data.data());
  std::size_t entryAt = 0;
  const std::size_t rsrcAt = *img.RvaToOffset(img.Directory(2).VirtualAddress, 16);
  for (std::size_t at = rsrcAt; at + 8 <= good.size() && !entryAt; at += 4) {
    const std::uint32_t rva = good[at] | good[at + 1] << 8 | good[at + 2] << 16 | std::uint32_t(good[at + 3]) << 24;
    const std::uint32_t size = good[at + 4] | good[at + 5] << 8 | good[at + 6] << 16 | std::uint32_t(good[at + 7]) << 24;
    if (size == first.data.size() && img.RvaToOffset(rva, size) == firstAt) entryAt = at;
  }
  ASSERT_NE(entryAt, 0u);
  for (int i = 0; i < 4; ++i) good[entryAt + i] = static_cast<std::uint8_t>(text->VirtualAddress >> (8 * i));
  const std::string moved = (fs::path(F().exe).parent_path() / "moved-data.exe").string();
  WriteBytes(moved, good);
  auto fromFile = PeModule::LoadFromFile(moved);
  const PeResource* r = fromFile->Find(first.type, first.name, first.language);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(fromFile->FileOffsetOf(r->data.data()), std::optional<std::uint64_t>(text->PointerToRawData));
  EXPECT_TRUE(std::equal(r->data.begin(), r->data.end(), good.begin() + text->PointerToRawData));
  EXPECT_TRUE(Outcome([&] { return PeModule::LoadFromFile(moved); }) ==
              Outcome([&] { return PeModule::LoadFromBytes(good, moved); }));
}

// The parts of the file a module did not read are read again while the
// rebuilt image is written; a file changed in between is refused, and the
// output keeps its old bytes. Written over its own file, it reads the old one.
TEST_P(PeFixtureTest, RebuildFromAFileChangedSinceItsLoadIsRefused) {
  const std::string input = CopyTo(F().exe, "changing.exe");
  const std::string output = CopyTo(F().dll, "changing-out.exe");
  const auto outputBefore = ReadBytes(output);
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> change;
  } cases[] = {
      {"truncated", [](std::vector<std::uint8_t>& b) { b.resize(b.size() / 2); }},
      {"grown", [](std::vector<std::uint8_t>& b) { b.push_back(0); }},
      {"same size, new bytes", [](std::vector<std::uint8_t>& b) { b[b.size() - 1] ^= 0xFF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::copy_file(F().exe, input, fs::copy_options::overwrite_existing);
    auto module = PeModule::LoadFromFile(input);
    auto bytes = ReadBytes(input);
    c.change(bytes);
    WriteBytes(input, bytes);
    // A rewrite within the clock's tick must still count as a change.
    fs::last_write_time(input, fs::last_write_time(input) + std::chrono::seconds(2));
    if (auto e = testing_tools::ExpectThrows<Exception>([&] { WritePeReplacingResources(*module, module->Resources(), output); }, "written")) {
      EXPECT_NE(e->Message().find(u"changed while it was being read"), WideString::npos) << e->what();
    }
    EXPECT_TRUE(ReadBytes(output) == outputBefore);
  }
  // The folder is shared with other tests that write at the same time: only
  // this output's own temporary files count.
  const std::string ownTemporary = "." + fs::path(output).filename().string() + ".gstmp";
  for (const auto& e : fs::directory_iterator(fs::path(output).parent_path()))
    EXPECT_NE(e.path().filename().string().rfind(ownTemporary, 0), 0u) << e.path();

  fs::copy_file(F().exe, input, fs::copy_options::overwrite_existing);
  auto module = PeModule::LoadFromFile(input);
  const auto expected = ReplacePeResources(*module, module->Resources());
  WritePeReplacingResources(*module, module->Resources(), input);
  EXPECT_TRUE(ReadBytes(input) == expected);
}

// Damaged images fail in the same way, with the same offset and message,
// whether the module reads the file or gets the whole image: the headers
// read from the file's start must cover everything their parse looks at.
TEST_P(PeFixtureTest, FileAndMemoryLoadsAgreeOnDamagedImages) {
  const auto good = ReadBytes(F().exe);
  auto m = PeModule::LoadFromBytes(good, "probe.exe");
  const std::size_t nt = m->Image().NtHeadersOffset();
  const std::size_t root = *m->Image().RvaToOffset(m->Image().Directory(2).VirtualAddress, 16);
  auto put = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs;
  auto add = [&](std::string name, std::function<void(std::vector<std::uint8_t>&)> change) {
    auto b = good;
    change(b);
    inputs.emplace_back(std::move(name), std::move(b));
  };
  add("empty", [](auto& b) { b.clear(); });
  add("only the DOS header", [](auto& b) { b.resize(0x40); });
  add("cut in the NT headers", [&](auto& b) { b.resize(nt + 10); });
  add("cut in the section table", [&](auto& b) { b.resize(m->Image().SectionTableOffset() + 50); });
  add("cut in the resource tree", [&](auto& b) { b.resize(root + 20); });
  add("cut one byte short", [&](auto& b) { b.pop_back(); });
  add("NT headers past the end", [&](auto& b) { put(b, 0x3C, 0x10000000u, 4); });
  add("NT headers at the last bytes", [&](auto& b) { put(b, 0x3C, static_cast<std::uint32_t>(b.size() - 10), 4); });
  add("NT headers beyond the first page", [&](auto& b) {
    b.insert(b.begin() + 0x40, 8192, 0);
    put(b, 0x3C, static_cast<std::uint32_t>(nt + 8192), 4);
  });
  add("97 sections", [&](auto& b) { put(b, nt + 6, 97, 2); });
  add("65535 sections", [&](auto& b) { put(b, nt + 6, 0xFFFF, 2); });
  add("optional header of 4097 bytes", [&](auto& b) { put(b, nt + 20, 4097, 2); });
  add("optional header of 4096 bytes", [&](auto& b) { put(b, nt + 20, 4096, 2); });
  std::mt19937 rng(4321);
  for (int round = 0; round < 60; ++round) {
    add("mutation " + std::to_string(round), [&](auto& b) {
      for (int k = 0; k < 4; ++k) {
        std::size_t at = (rng() % 2) ? rng() % 0x400 : root + rng() % 0x400;
        b[at % b.size()] = static_cast<std::uint8_t>(rng());
      }
      if (round % 6 == 0) b.resize(rng() % b.size());
    });
  }
  const std::string file = (fs::path(F().exe).parent_path() / "damaged.exe").string();
  std::size_t failures = 0;
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    WriteBytes(file, bytes);
    LoadOutcome fromFile = Outcome([&] { return PeModule::LoadFromFile(file); });
    LoadOutcome inMemory = Outcome([&] { return PeModule::LoadFromBytes(bytes, file); });
    EXPECT_EQ(fromFile.failure, inMemory.failure);
    EXPECT_TRUE(fromFile == inMemory);
    failures += fromFile.failure.empty() ? 0 : 1;
  }
  EXPECT_GE(failures, 10u);
}

INSTANTIATE_TEST_SUITE_P(Arch, PeFixtureTest, ::testing::Values(PeArch::kX86, PeArch::kX64),
                         [](const auto& info) { return info.param == PeArch::kX86 ? "x86" : "x64"; });

// The fuzz entry point over the stored corpus and over mutations of the
// fixtures: every input ends in a result or EFormatError, never a crash.
TEST(PeFuzzReplayTest, CorpusAndMutationsTerminate) {
  std::size_t inputs = 0;
  fs::path corpus = fs::path(GS_SOURCE_DIR) / "tests/fuzz/corpus/pe";
  if (fs::exists(corpus)) {
    for (const auto& e : fs::directory_iterator(corpus)) {
      if (!e.is_regular_file() || e.path().extension() == ".md") continue;
      auto bytes = ReadWholeFile(e.path().string());
      EXPECT_EQ(FuzzPeResourceReader(bytes.data(), bytes.size()), 0) << e.path();
      ++inputs;
    }
  }
  const auto& f = Fixture(PeArch::kX86);
  if (f.ok()) {
    auto good = ReadWholeFile(f.exe);
    auto m = PeModule::LoadFromFile(f.exe);
    const std::size_t root = *m->Image().RvaToOffset(m->Image().Directory(2).VirtualAddress, 16);
    std::mt19937 rng(1234);
    for (int round = 0; round < 300; ++round) {
      auto bytes = good;
      // Mostly the headers and the resource tree, where the structure is.
      for (int k = 0; k < 4; ++k) {
        std::size_t at = (rng() % 2) ? rng() % 0x400 : root + rng() % 0x400;
        bytes[at % bytes.size()] = static_cast<std::uint8_t>(rng());
      }
      if (round % 10 == 0) bytes.resize(rng() % bytes.size());
      EXPECT_EQ(FuzzPeResourceReader(bytes.data(), bytes.size()), 0);
      ++inputs;
    }
  }
  if (inputs == 0) GTEST_SKIP() << "no corpus and no fixture (mingw-w64 missing)";
}


// What a module that reads its data on demand gives, in the terms of
// LoadOutcome: each resource with the offset its data lies at and the bytes
// it reads, and the image rebuilt from them.
LoadOutcome OnDemandOutcome(const std::string& file) {
  LoadOutcome o;
  try {
    auto m = PeModule::LoadFromFile(file, PeData::OnDemand);
    std::vector<std::uint8_t> buffer;
    for (const PeResource& r : m->Resources()) {
      EXPECT_TRUE(r.OnDemand());
      EXPECT_TRUE(r.data.empty());
      const ByteSpan data = m->DataOf(r, buffer);
      EXPECT_EQ(data.size(), r.Size());
      o.resources.push_back(ResourceKeyText(r.type) + "/" + ResourceKeyText(r.name) + "/" + std::to_string(r.language) +
                            " @" + (r.fileSize > 0 ? std::to_string(r.fileAt) : "-") + " " +
                            std::string(data.begin(), data.end()));
    }
    o.rebuilt = ReplacePeResources(*m, m->Resources());
  } catch (const EFormatError& e) {
    o.failure = e.Item() + "@" + std::to_string(e.Offset()) + ": " + e.what();
  }
  return o;
}

// The same from the whole image in memory; an empty resource names no
// offset, as a module that reads on demand has no bytes to point at.
LoadOutcome HeldOutcome(const std::vector<std::uint8_t>& bytes, const std::string& file) {
  LoadOutcome o = Outcome([&] { return PeModule::LoadFromBytes(bytes, file); });
  for (std::string& line : o.resources) {
    const std::size_t at = line.find(" @");
    const std::size_t end = line.find(' ', at + 2);
    if (end == line.size() - 1) line = line.substr(0, at) + " @- ";
  }
  return o;
}

// A module that reads its data on demand holds little more than its headers
// and gives what a module holding the whole image gives: the same
// resources, bytes and offsets, the same rebuilt image, the same failure on
// every damaged image, and the same tree when the tree is larger than the
// first part of its section read.
TEST_P(PeFixtureTest, OnDemandModuleHoldsOnlyItsHeadersAndAgreesWithTheHeldOne) {
  const auto good = ReadBytes(F().exe);
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs;
  for (const std::string& file : {F().exe, F().dll, F().bareExe}) inputs.emplace_back(file, ReadBytes(file));
  // Trees of 6,000 and 30,000 resources (about 300 KB and 1.4 MB of
  // directories and entries), past the first part of the section read: the
  // read grows once and twice.
  for (int count : {6000, 30000}) {
    auto m = PeModule::LoadFromBytes(good, "probe.exe");
    static const std::uint8_t kData[24] = {1, 2, 3, 4, 5};
    std::vector<PeResource> many = m->Resources();
    for (int i = 0; i < count; ++i)
      many.push_back(PeResource{static_cast<std::uint16_t>(200 + i % 7), static_cast<std::uint16_t>(1 + i / 7),
                                static_cast<std::uint16_t>(i % 3), 0, ByteSpan(kData, 8 + i % 16)});
    inputs.emplace_back(std::to_string(count) + " resources", ReplacePeResources(*m, many));
  }
  auto m = PeModule::LoadFromBytes(good, "probe.exe");
  const std::size_t nt = m->Image().NtHeadersOffset();
  const std::size_t root = *m->Image().RvaToOffset(m->Image().Directory(2).VirtualAddress, 16);
  auto damaged = [&](std::string name, std::function<void(std::vector<std::uint8_t>&)> change) {
    auto b = good;
    change(b);
    inputs.emplace_back(std::move(name), std::move(b));
  };
  damaged("empty", [](auto& b) { b.clear(); });
  damaged("cut in the NT headers", [&](auto& b) { b.resize(nt + 10); });
  damaged("cut in the resource tree", [&](auto& b) { b.resize(root + 20); });
  damaged("root counts past the section", [&](auto& b) { b[root + 14] = 0xFF, b[root + 15] = 0x7F; });
  damaged("root entry pointing at the root", [&](auto& b) {
    for (int i = 0; i < 4; ++i) b[root + 20 + i] = i == 3 ? 0x80 : 0;
  });
  std::mt19937 rng(8765);
  for (int round = 0; round < 60; ++round) {
    damaged("mutation " + std::to_string(round), [&](auto& b) {
      for (int k = 0; k < 4; ++k) {
        std::size_t at = (rng() % 2) ? rng() % 0x400 : root + rng() % 0x400;
        b[at % b.size()] = static_cast<std::uint8_t>(rng());
      }
      if (round % 6 == 0) b.resize(rng() % b.size());
    });
  }
  const std::string file = (fs::path(F().exe).parent_path() / "on-demand.exe").string();
  std::size_t failures = 0;
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    WriteBytes(file, bytes);
    const LoadOutcome onDemand = OnDemandOutcome(file);
    const LoadOutcome held = HeldOutcome(bytes, file);
    EXPECT_EQ(onDemand.failure, held.failure);
    EXPECT_EQ(onDemand.resources.size(), held.resources.size());
    EXPECT_TRUE(onDemand == held);
    if (!onDemand.failure.empty()) {
      ++failures;
      continue;
    }
    auto module = PeModule::LoadFromFile(file, PeData::OnDemand);
    EXPECT_LE(module->HeldBytes(), 8192u) << "only the headers stay";
  }
  EXPECT_GE(failures, 10u);
}

// Built from a module that reads on demand, an image is the one built from
// the same file held whole: resources replaced, added, queued from the base
// module's file by the writer, and a section that grows. A writer refuses
// data of a base module it was not given.
TEST_P(PeFixtureTest, OnDemandModuleBuildsTheImageOfTheHeldOne) {
  std::vector<std::uint8_t> big(300001);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 + 3);
  for (const std::string& input : {F().exe, F().dll}) {
    SCOPED_TRACE(input);
    const std::string source = CopyTo(input, "on-demand-source.exe");
    auto held = PeModule::LoadFromFile(source);
    auto onDemand = PeModule::LoadFromFile(source, PeData::OnDemand);
    for (bool grow : {false, true}) {
      SCOPED_TRACE(grow ? "grown" : "in place");
      std::vector<PeResource> a = held->Resources();
      std::vector<PeResource> b = onDemand->Resources();
      const auto block = StringBlock({u"replaced"});
      a.front().data = ByteSpan(block);
      b.front() = PeResource{b.front().type, b.front().name, b.front().language, 0, ByteSpan(block)};
      a.front().codePage = 0;
      if (grow) {
        a.push_back(PeResource{10, TWinResourcePointer::FromName(u"BIG"), 0, 0, ByteSpan(big)});
        b.push_back(a.back());
      }
      const auto expected = ReplacePeResources(*held, a);
      EXPECT_TRUE(ReplacePeResources(*onDemand, b) == expected);
      const std::string output = CopyTo(input, "on-demand-out.exe");
      WritePeReplacingResources(*onDemand, b, output);
      EXPECT_TRUE(ReadBytes(output) == expected);
    }
    // Every resource queued again under language 7: from the file for the
    // base module that reads on demand, as views for the held one.
    auto commit = [&](const PeModule& base, bool fromFile) {
      const std::string output = CopyTo(source, fromFile ? "queued-file.exe" : "queued-view.exe");
      TWinResourceWriter writer(output);
      writer.Base = &base;
      for (const PeResource& r : base.Resources()) {
        if (fromFile)
          writer.AddItemFromBase(r.type, r.name, r.fileAt, r.fileSize, 7);
        else
          writer.AddItemView(r.type, r.name, r.data, 7);
      }
      EXPECT_TRUE(writer.Commit(umReplace));
      return ReadBytes(output);
    };
    const auto viaViews = commit(*held, false);
    EXPECT_TRUE(commit(*onDemand, true) == viaViews);
    EXPECT_FALSE(viaViews == ReadBytes(source));
    // Without the base the items came from, nothing is written.
    const std::string other = CopyTo(source, "queued-other.exe");
    const auto otherBefore = ReadBytes(other);
    TWinResourceWriter writer(other);
    const PeResource& first = onDemand->Resources().front();
    writer.AddItemFromBase(first.type, first.name, first.fileAt, first.fileSize, 7);
    EXPECT_THROW(writer.Commit(umReplace), Exception);
    EXPECT_TRUE(ReadBytes(other) == otherBefore);
  }
}

// The data of a module that reads on demand is read when asked for: a file
// changed since the load is refused then, never read as the new bytes.
TEST_P(PeFixtureTest, OnDemandDataOfAFileChangedSinceItsLoadIsRefused) {
  const std::string input = CopyTo(F().exe, "on-demand-changing.exe");
  for (bool truncate : {true, false}) {
    SCOPED_TRACE(truncate ? "truncated" : "same size, new bytes");
    fs::copy_file(F().exe, input, fs::copy_options::overwrite_existing);
    auto module = PeModule::LoadFromFile(input, PeData::OnDemand);
    auto bytes = ReadBytes(input);
    if (truncate)
      bytes.resize(bytes.size() / 2);
    else
      for (auto& byte : bytes) byte ^= 0x5A;
    WriteBytes(input, bytes);
    fs::last_write_time(input, fs::last_write_time(input) + std::chrono::seconds(2));
    std::vector<std::uint8_t> buffer;
    for (const PeResource& r : module->Resources()) {
      if (r.fileSize == 0) continue;
      if (auto e = testing_tools::ExpectThrows<Exception>([&] { module->DataOf(r, buffer); }, "read")) {
        EXPECT_NE(e->Message().find(u"changed while it was being read"), WideString::npos) << e->what();
      }
    }
  }
}

// The order names are queued in changes nothing but which of two additions
// of one key wins (the last): queued in directory order, in reverse and
// shuffled, with one key queued twice and the file's own resources kept or
// replaced, a commit writes the same image.
TEST_P(PeFixtureTest, CommitIsTheSameWhateverTheQueueOrder) {
  struct Addition {
    std::uint16_t type, name, language;
    std::vector<std::uint8_t> data;
  };
  std::vector<Addition> additions;
  for (std::uint16_t name = 1; name <= 40; ++name)
    for (std::uint16_t language : {std::uint16_t(1033), std::uint16_t(1031)})
      additions.push_back({static_cast<std::uint16_t>(name % 3 == 0 ? 10 : 6), name, language,
                           StringBlock({u"text " + Utf8ToWide(std::to_string(name * 10 + language % 7))})});
  const std::vector<std::uint8_t> first = StringBlock({u"first, replaced"});
  const std::vector<std::uint8_t> last = StringBlock({u"last, kept"});
  auto commit = [&](const std::vector<std::size_t>& order, int mode) {
    const std::string output = CopyTo(F().exe, "queue-order.exe");
    TWinResourceWriter writer(output);
    writer.AddItem(6, 7, first, 1033);
    for (std::size_t i : order)
      writer.AddItem(additions[i].type, additions[i].name, additions[i].data, additions[i].language);
    writer.AddItem(6, 7, last, 1033);
    EXPECT_TRUE(writer.Commit(mode));
    return ReadBytes(output);
  };
  // The names move; the languages of a name keep their order, since a
  // replacing commit removes the file's other languages of a name by the
  // first one queued for it.
  std::vector<std::size_t> names(additions.size() / 2);
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = i;
  auto byName = [&](const std::vector<std::size_t>& nameOrder) {
    std::vector<std::size_t> order;
    for (std::size_t n : nameOrder) order.insert(order.end(), {2 * n, 2 * n + 1});
    return order;
  };
  const std::vector<std::size_t> inOrder = byName(names);
  const std::vector<std::size_t> reversed = byName(std::vector<std::size_t>(names.rbegin(), names.rend()));
  std::vector<std::size_t> shuffledNames = names;
  std::shuffle(shuffledNames.begin(), shuffledNames.end(), std::mt19937(77));
  const std::vector<std::size_t> shuffled = byName(shuffledNames);
  for (int mode : {umReplace, umAdd, umOnlyQueued}) {
    SCOPED_TRACE(mode);
    const auto expected = commit(inOrder, mode);
    EXPECT_TRUE(commit(reversed, mode) == expected);
    EXPECT_TRUE(commit(shuffled, mode) == expected);
    auto module = PeModule::LoadFromBytes(expected, "queued.exe");
    const PeResource* kept = module->Find(6, 7, 1033);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(std::vector<std::uint8_t>(kept->data.begin(), kept->data.end()) == last);
  }
}

// Small reads of a module that reads on demand are served from one read of
// the stretch of the file after them. A file changed after such a read
// gives, for what that read brought in, the bytes of the file loaded, and
// is refused for anything else: never the new bytes.
TEST_P(PeFixtureTest, OnDemandReadsAheadOnlyFromTheFileLoaded) {
  auto m = PeModule::LoadFromBytes(ReadBytes(F().exe), "probe.exe");
  // 48 resources of 3 KB each: more than one stretch of the file.
  std::vector<std::vector<std::uint8_t>> data(48);
  std::vector<PeResource> resources;
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i].resize(3000 + i);
    for (std::size_t k = 0; k < data[i].size(); ++k) data[i][k] = static_cast<std::uint8_t>(i * 31 + k);
    resources.push_back(PeResource{10, static_cast<std::uint16_t>(1 + i), 0, 0, ByteSpan(data[i])});
  }
  const std::string file = (fs::path(F().exe).parent_path() / "read-ahead.exe").string();
  WriteBytes(file, ReplacePeResources(*m, resources));
  for (bool change : {false, true}) {
    SCOPED_TRACE(change ? "changed after the first read" : "unchanged");
    auto module = PeModule::LoadFromFile(file, PeData::OnDemand);
    ASSERT_EQ(module->Resources().size(), data.size());
    std::vector<std::uint8_t> buffer;
    const PeResource& first = module->Resources().front();
    EXPECT_TRUE(module->DataOf(first, buffer).size() == data[0].size());
    if (change) {
      auto bytes = ReadBytes(file);
      for (auto& byte : bytes) byte ^= 0x5A;
      WriteBytes(file, bytes);
      fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    }
    std::size_t served = 0, refused = 0;
    for (const PeResource& r : module->Resources()) {
      const std::size_t i = r.name.Id() - 1;
      try {
        const ByteSpan got = module->DataOf(r, buffer);
        EXPECT_TRUE(std::vector<std::uint8_t>(got.begin(), got.end()) == data[i]) << "resource " << i + 1;
        ++served;
      } catch (const Exception& e) {
        EXPECT_TRUE(change) << e.what();
        EXPECT_NE(e.Message().find(u"changed while it was being read"), WideString::npos) << e.what();
        ++refused;
      }
    }
    if (change) {
      EXPECT_GE(served, 2u) << "the stretch read with the first resource serves the next ones";
      EXPECT_GE(refused, 1u) << "the rest is read from the file, which has changed";
    } else {
      EXPECT_EQ(served, data.size());
    }
  }
}

// The checksum of a rebuilt image is summed piece by piece, eight bytes at a
// step: resources of every length up to a few steps, some of odd length,
// and one larger than a file window, give the loader's checksum.
TEST_P(PeFixtureTest, RebuiltChecksumIsTheLoadersForPiecesOfEveryLength) {
  auto bytes = ReadBytes(F().exe);
  const std::size_t checkSumAt = PeModule::LoadFromBytes(bytes, "probe.exe")->Image().CheckSumOffset();
  for (std::size_t i = 0; i < 4; ++i) bytes[checkSumAt + i] = i == 0 ? 1 : 0;
  auto module = PeModule::LoadFromBytes(bytes, "input.exe");
  std::vector<std::vector<std::uint8_t>> data;
  for (std::size_t length = 1; length <= 40; ++length) data.emplace_back(length);
  data.emplace_back(70001);
  std::vector<PeResource> resources = module->Resources();
  for (std::size_t i = 0; i < data.size(); ++i) {
    for (std::size_t k = 0; k < data[i].size(); ++k) data[i][k] = static_cast<std::uint8_t>(0xF0 + i + k * 7);
    resources.push_back(PeResource{10, static_cast<std::uint16_t>(500 + i), 0, 0, ByteSpan(data[i])});
  }
  const std::vector<std::uint8_t> image = ReplacePeResources(*module, resources);
  auto again = PeModule::LoadFromBytes(image, "rebuilt.exe");
  EXPECT_EQ(again->Image().OptionalHeader().CheckSum, pe::ComputePeChecksum(image, again->Image().CheckSumOffset()));
  // The same image from a module that reads the rest of its file while
  // writing, in windows of the file.
  const std::string source = (fs::path(F().exe).parent_path() / "checksum-source.exe").string();
  WriteBytes(source, image);
  auto fromFile = PeModule::LoadFromFile(source, PeData::OnDemand);
  const std::vector<std::uint8_t> twice = ReplacePeResources(*fromFile, fromFile->Resources());
  auto third = PeModule::LoadFromBytes(twice, "twice.exe");
  EXPECT_EQ(third->Image().OptionalHeader().CheckSum, pe::ComputePeChecksum(twice, third->Image().CheckSumOffset()));
}

}  // namespace
}  // namespace gs
