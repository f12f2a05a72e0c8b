// The Windows binary target on the cases real programs showed: names in
// several languages (the native variant is the one read), version resources
// with several string tables, strings with mixed line breaks and control
// characters through the project file, named types beside the standard
// folders, and files that cannot be read as images.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "project/document/project_file.h"
#include "targets/windows/resources/binary_folders.h"
#include "targets/windows/resources/binary_target.h"
#include "targets/windows/binary_target_test_support.h"
#include "targets/windows/resources/version_info.h"
#include "tools/winres_cases_fixture.h"

namespace gs::testing_tools {
namespace {

WideString W(const std::string& s) { return Utf8ToWide(s); }

class WinBinaryCasesTest : public WinBinaryTest {
 protected:
  // The cases program copied into the test's folder; empty with the reason
  // in why when it cannot be built here.
  std::string CopyCases(std::string& why, const std::string& name = "cases.exe") {
    const CasesFixture& f = CachedCasesFixture();
    if (!f.ok()) {
      why = f.error;
      return {};
    }
    return CopyIntoTest(f.exe, name);
  }

  static WideString RowText(TNode& target, const WideString& folder, const WideString& node, const WideString& link) {
    TLink* l = LinkAt(target, folder, node, link);
    return l && l->GetRow() && l->GetRow()->GetNative() ? l->GetRow()->GetNative()->GetAsText() : u"<no row>";
  }

  // The native text of string id (blocks of 16, block 1 holds 0 to 15).
  static WideString StringRow(TNode& target, int id) {
    return RowText(target, u"Strings", Format(u"%d", {id / 16 + 1}), Format(u"%d", {id}));
  }

  static std::string Wine() {
    if (HaveTool("wine64")) return "wine64";
    if (HaveTool("wine")) return "wine";
    return {};
  }
};

#define CASES_REQUIRE_FIXTURE(path)   \
  std::string why_;                   \
  const std::string path = CopyCases(why_); \
  if (path.empty()) GTEST_SKIP() << why_

// The cases program added as a target and scanned.
#define CASES_SCANNED_TARGET(path, target) \
  CASES_REQUIRE_FIXTURE(path);             \
  TWindowsResourceBinaryTarget* target = ScannedTarget(path)

// Block 1 exists in Arabic, Catalan, German and English; block 2 in English
// only. With English as the native language every English string is a row,
// whatever order the languages come in.
TEST_F(WinBinaryCasesTest, NativeVariantOfEveryNameIsTheOneRead) {
  CASES_SCANNED_TARGET(exe, target);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  for (int id = 1; id <= kCasesStringCount; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(StringRow(*target, id), W(CasesEnglish(id)));
  }

  // With German as the native language the German variant is read.
  NewDocument({"en_US"});
  TWindowsResourceBinaryTarget* german = ScannedTarget(exe, "de_DE");
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_EQ(StringRow(*german, 1), W(CasesGerman(1)));
  EXPECT_EQ(StringRow(*german, 11), u"<no row>") << "the German block holds no string 11";
  EXPECT_EQ(StringRow(*german, 16), W(CasesEnglish(16))) << "block 2 exists in English only";

  // A native language of which no variant exists: the lowest language
  // identifier (Arabic, 0x401, before 0x403, 0x407, 0x409), with a note.
  NewDocument({"de_DE"});
  TWindowsResourceBinaryTarget* japanese = ScannedTarget(exe, "ja_JP");
  EXPECT_EQ(StringRow(*japanese, 1), u"Arabic 1");
  EXPECT_EQ(StringRow(*japanese, 16), W(CasesEnglish(16))) << "block 2 exists in English only";
  EXPECT_NE(Log().find("not in Japanese"), std::string::npos) << Log();
  EXPECT_NE(Log().find("their Arabic"), std::string::npos) << Log();
}

// A German build of a program scanned with English as the native language:
// every string is there, translated where translated, the program's own
// German where it has one, English otherwise, and the program finds each of
// them when it runs.
TEST_F(WinBinaryCasesTest, GermanBuildHoldsEveryString) {
  CASES_SCANNED_TARGET(exe, target);
  for (int id = 1; id <= kCasesStringCount; id += 2) {
    TLink* link = LinkAt(*target, u"Strings", Format(u"%d", {id / 16 + 1}), Format(u"%d", {id}));
    ASSERT_NE(link, nullptr) << id;
    Translate(*link, 0, W("Übersetzt " + std::to_string(id)));
  }
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  const std::string built = (dir / "de_DE" / "cases.exe").string();
  auto module = PeModule::LoadFromFile(built);
  std::map<int, std::string> expected;
  for (int id = 1; id <= kCasesStringCount; ++id) {
    SCOPED_TRACE(id);
    expected[id] = id % 2 ? "Übersetzt " + std::to_string(id) : CasesHasGerman(id) ? CasesGerman(id) : CasesEnglish(id);
    EXPECT_EQ(StringOf(*module, static_cast<std::uint16_t>(id / 16 + 1), id % 16), W(expected[id]));
  }
  EXPECT_EQ(module->Languages(6, 1), (std::vector<std::uint16_t>{0x407})) << "one German block replaces the variants";

  const std::string wine = Wine();
  if (wine.empty()) GTEST_SKIP() << "wine is not installed";
  std::string out;
  ASSERT_TRUE(RunTool(wine, {built}, out));
  std::erase(out, '\r');  // the program's text-mode output
  for (int id = 1; id <= kCasesStringCount; ++id)
    EXPECT_NE(out.find(std::to_string(id) + "=" + expected[id] + "\n"), std::string::npos) << id << "\n" << out;
}

// Three string tables (English, German, French): the scan takes the German
// and French tables as translations; a German build translates the German
// table, keeping its key and its own texts where a row has no translation,
// and leaves the English and French ones, and their translation pairs, as
// they were; no two tables share a key.
TEST_F(WinBinaryCasesTest, VersionWithThreeTablesTranslatesOnlyTheBuiltLanguage) {
  CASES_SCANNED_TARGET(exe, target);
  EXPECT_EQ(RowText(*target, u"Versions", u"3", u"FileDescription"), u"English description");
  TLink* product = LinkAt(*target, u"Versions", u"3", u"ProductName");
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->GetRow()->GetTranslation(0)->GetValue()->GetAsText(), u"Faelle");
  EXPECT_EQ(product->GetRow()->GetTranslation(1)->GetValue()->GetAsText(), u"Cas");
  EXPECT_EQ(product->GetRow()->GetTranslation(0)->GetStatus(), static_cast<TTranslationStatus>(options->Settings.ImportStatus));
  Translate(*LinkAt(*target, u"Versions", u"3", u"FileDescription"), 0, u"Übersetzte Beschreibung");
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  const std::string built = (dir / "de_DE" / "cases.exe").string();
  auto module = PeModule::LoadFromFile(built);
  const PeResource* r = module->Find(16, 3);
  ASSERT_NE(r, nullptr);
  ByteReader in(r->data, "version");
  TWinVersionContext plain;
  TWinVersionInfo info(plain);
  info.Read(in);
  std::map<WideString, std::map<WideString, WideString>> tables;
  for (const auto& b : info.StringFileInfos)
    for (const auto& t : b->Tables) {
      EXPECT_EQ(tables.count(t->Key), 0u) << "two tables share " << WideToUtf8(t->Key);
      for (const auto& s : t->Strings) tables[t->Key][s->Key] = s->Text;
    }
  ASSERT_EQ(tables.size(), 3u) << info.Dump();
  EXPECT_EQ(tables[u"040904b0"][u"FileDescription"], u"English description");
  EXPECT_EQ(tables[u"040c04b0"][u"FileDescription"], u"Description francaise");
  EXPECT_EQ(tables[u"040c04b0"][u"ProductName"], u"Cas");
  EXPECT_EQ(tables[u"040704b0"][u"FileDescription"], u"Übersetzte Beschreibung");
  EXPECT_EQ(tables[u"040704b0"][u"ProductName"], u"Faelle") << "untranslated: the program's own German";
  ASSERT_EQ(info.VarFileInfos.size(), 1u);
  const TWinVar& var = *info.VarFileInfos[0]->Vars.at(0);
  EXPECT_EQ(var.Value, (std::vector<std::uint8_t>{0x09, 0x04, 0xB0, 0x04, 0x07, 0x04, 0xB0, 0x04, 0x0C, 0x04, 0xB0, 0x04}));

  // windres, decompiling the output, lists the three keys.
  const std::string windres = MingwPrefix(PeArch::kX64) + "windres";
  if (!HaveTool(windres)) GTEST_SKIP() << windres << " is not installed";
  const std::string rc = (dir / "built.rc").string();
  std::string out;
  ASSERT_TRUE(RunTool(windres, {"-i", built, "-o", rc}, out));
  const std::string text = ReadFileBytes(rc);
  for (const char* key : {"\"040904b0\"", "\"040704b0\"", "\"040c04b0\""})
    EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text.substr(text.find("VERSIONINFO"), 1200);
}

WideString AllControls() {
  WideString all;
  for (char16_t c = 1; c < 32; ++c) all += c;
  return all + u"end";
}

// Mixed line breaks, U+0001 and every C0 control character come through a
// scan, the project file and a build exactly as read.
TEST_F(WinBinaryCasesTest, ControlCharactersAndMixedBreaksRoundTrip) {
  CASES_SCANNED_TARGET(exe, target);
  const std::map<int, WideString> special = {
      {kMixedBreaksId, u"a\nb\r\nc"}, {kControlOneId, u"x\u0001y"}, {kAllControlsId, AllControls()}};
  for (const auto& [id, text] : special) EXPECT_EQ(StringRow(*target, id), text) << id;

  const std::string project = (dir / "cases.gpr").string();
  ASSERT_TRUE(doc->SaveToFile(project));
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->AddLanguageCode("de_DE");
  doc->LoadFromFile(project);
  ASSERT_EQ(doc->GetTargetCount(), 1);
  auto* loaded = dynamic_cast<TWindowsResourceBinaryTarget*>(doc->GetTarget(0));
  ASSERT_NE(loaded, nullptr);
  for (const auto& [id, text] : special) EXPECT_EQ(StringRow(*loaded, id), text) << "after load " << id;

  doc->BuildTarget(loaded, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  auto module = PeModule::LoadFromFile((dir / "de_DE" / "cases.exe").string());
  for (const auto& [id, text] : special)
    EXPECT_EQ(StringOf(*module, static_cast<std::uint16_t>(id / 16 + 1), id % 16), text) << "built " << id;
}

// The project file holding those strings is well-formed XML, and a
// translation holding control characters reads back exactly. (A translation's
// line breaks take its native's style when read, so none are used here.)
TEST_F(WinBinaryCasesTest, ProjectFileIsWellFormedAndKeepsControlCharactersOfATranslation) {
  CASES_SCANNED_TARGET(exe, target);
  Translate(*LinkAt(*target, u"Strings", u"3", Format(u"%d", {kControlOneId})), 0, u"x\u0001y\u001Fz\u0008w");
  const std::string project = (dir / "cases.gpr").string();
  ASSERT_TRUE(doc->SaveToFile(project));
  if (HaveTool("xmllint")) {
    TProcessResult lint = ExecuteProcess("xmllint", {"--noout", project}, "", rpWait, true);
    EXPECT_EQ(lint.exitCode, 0) << lint.standardError.substr(0, 400);
  }
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(project);
  TLink* link = LinkAt(*doc->GetTarget(0), u"Strings", u"3", Format(u"%d", {kControlOneId}));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetRow()->GetTranslation(0)->GetValue()->GetAsText(), u"x\u0001y\u001Fz\u0008w");
}

// A named type "STRINGS" keeps apart from the string folder, and the
// numbered type 500 from the named type "500".
TEST_F(WinBinaryCasesTest, NamedTypesNeverTakeAnotherTypesFolder) {
  CASES_SCANNED_TARGET(exe, target);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  EXPECT_NE(dynamic_cast<TWinBinaryStringFolder*>(target->FindNode(u"Strings")), nullptr);
  struct Case {
    const char16_t* folder;
    const char* data;
  };
  for (const Case& c : {Case{u"\"STRINGS\"", "named type STRINGS"}, Case{u"500", "numbered type 500"},
                        Case{u"\"500\"", "named type 500"}}) {
    SCOPED_TRACE(WideToUtf8(c.folder));
    auto* folder = dynamic_cast<TWinBinaryCustomFolder*>(target->FindNode(c.folder));
    ASSERT_NE(folder, nullptr);
    TLink* item = LinkAt(*target, c.folder, u"1", u"Item");
    ASSERT_NE(item, nullptr);
    const std::string value = item->GetRow()->GetNative()->GetAsBinary();
    EXPECT_EQ(value.substr(0, std::strlen(c.data)), c.data);
  }
  EXPECT_EQ(NamedTypeFolderName(u"MYDATA"), u"MYDATA");
  EXPECT_EQ(NamedTypeFolderName(u"icons"), u"\"icons\"");
  EXPECT_EQ(NamedTypeFolderName(u"\"X\""), u"\"\"X\"\"");
  EXPECT_EQ(NamedTypeFolderName(u"12a"), u"12a");

  // The build writes each back to its own type.
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  auto module = PeModule::LoadFromFile((dir / "de_DE" / "cases.exe").string());
  const PeResource* numbered = module->Find(500, 1);
  const PeResource* named = module->Find(TWinResourcePointer::FromName(u"500"), 1);
  ASSERT_TRUE(numbered && named);
  EXPECT_EQ(std::string(numbered->data.begin(), numbered->data.end()).substr(0, 17), "numbered type 500");
  EXPECT_EQ(std::string(named->data.begin(), named->data.end()).substr(0, 14), "named type 500");
}

// Damaged copies of a program, each made by patching a named field.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> BadInputs(const std::vector<std::uint8_t>& good) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> out;
  auto module = PeModule::LoadFromBytes(good, "good");
  const pe::PeImage& img = module->Image();
  const auto dir = img.Directory(pe::IMAGE_DIRECTORY_ENTRY_RESOURCE);
  const std::size_t root = *img.RvaToOffset(dir.VirtualAddress, 16);
  auto put16 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  auto put32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  out.emplace_back("empty file", std::vector<std::uint8_t>{});
  out.emplace_back("text file", std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', 'n', ' ', 'e', 'x', 'e', '\n'});
  std::vector<std::uint8_t> elf = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
  elf.resize(512, 0);
  out.emplace_back("ELF file", elf);
  out.emplace_back("cut in the headers", std::vector<std::uint8_t>(good.begin(), good.begin() + 200));
  out.emplace_back("cut in the resource tree",
                   std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(root + 20)));
  {
    // The first type's subdirectory offset points back at the root.
    std::vector<std::uint8_t> loop = good;
    put32(loop, root + 16 + 4, 0x80000000u);
    out.emplace_back("looping directory", loop);
  }
  {
    std::vector<std::uint8_t> count = good;
    put16(count, root + 14, 0xFFFF);
    out.emplace_back("entry count past the end", count);
  }
  return out;
}

// A file that cannot be read as an image: the scan and the build are
// errors, the rows and translations stay as they were (the project file
// saved again is byte-identical) and the build writes nothing.
TEST_F(WinBinaryCasesTest, UnreadableFileIsAnErrorThatChangesNothing) {
  CASES_REQUIRE_FIXTURE(exe);
  const std::vector<std::uint8_t> good = ReadWholeFile(exe);
  TWindowsResourceBinaryTarget* target = AddTarget(exe);
  doc->Scan();
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  Translate(*LinkAt(*target, u"Strings", u"1", u"1"), 0, u"Eins");
  const std::string project = (dir / "cases.gpr").string();
  ASSERT_TRUE(doc->SaveToFile(project));
  // The document's own date is the time of the save, which may be the next
  // second; everything else must stay as it was.
  auto withoutSaveTime = [](std::string text) {
    const std::size_t element = text.find("<document ");
    const std::size_t date = text.find(" date=\"", element);
    if (element != std::string::npos && date != std::string::npos && date < text.find('>', element))
      text.erase(date, text.find('"', date + 7) + 1 - date);
    return text;
  };
  const std::string before = withoutSaveTime(ReadFileBytes(project));
  const int rows = target->TotalRowCount();

  for (const auto& [what, bytes] : BadInputs(good)) {
    SCOPED_TRACE(what);
    WriteBinary(exe, bytes);
    doc->Scan();
    EXPECT_GT(task.GetErrors(), 0) << Log();
    EXPECT_EQ(target->TotalRowCount(), rows);
    int unused = 0;
    ForEachRow(*target, [&unused](TRow& row) { unused += row.GetStatus() == rsUnused; });
    EXPECT_EQ(unused, 0);
    ASSERT_TRUE(doc->SaveToFile(project));
    EXPECT_EQ(withoutSaveTime(ReadFileBytes(project)), before);

    std::filesystem::remove_all(dir / "de_DE");
    doc->BuildTarget(target, 0);
    EXPECT_GT(task.GetErrors(), 0) << Log();
    EXPECT_FALSE(std::filesystem::exists(dir / "de_DE" / "cases.exe")) << "a build of an unreadable file writes nothing";
  }

  // Adding such a file to a project is an error too, and adds no rows.
  const std::string bad = (dir / "bad.exe").string();
  WriteBinary(bad, BadInputs(good).back().second);
  TWindowsResourceBinaryTarget* added = AddTarget(bad);
  doc->ScanTarget(added);
  EXPECT_GT(task.GetErrors(), 0);
  EXPECT_EQ(added->TotalRowCount(), 0);
}

}  // namespace
}  // namespace gs::testing_tools
