// The Windows binary target on a real mingw-built executable: the folders
// and rows a scan makes, and the three builds (localized copy, resource DLL,
// multilingual file) with the embed step, checked by reading the output
// back and with llvm-readobj and wrestool.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "foundation/picture.h"
#include "project/model/typed_fields.h"
#include "project/model/typed_links.h"
#include "targets/windows/resources/binary_folders.h"
#include "targets/windows/resources/binary_nodes.h"
#include "targets/windows/resources/pe_probes.h"
#include "targets/windows/resources/picture_resources.h"
#include "targets/windows/binary_target_test_support.h"

namespace gs::testing_tools {
namespace {

using ResourceKey = std::pair<std::string, std::string>;  // type, name as text

// Numeric types and names come out as decimal digits and named ones as their text, so string block
// 1 has the key {"6", "1"} and the custom resource the key {"MYDATA", "HELLO"}.
std::string Text(const TWinResourcePointer& p) { return WideToUtf8(ResourceNameText(p)); }

// The data of every (type, name) of a file, whatever its language.
std::map<ResourceKey, std::vector<std::uint8_t>> ResourcesOf(const std::string& file) {
  // The bytes are copied out of the module, so the map stays valid after the module is gone at the
  // end of the function.
  auto module = PeModule::LoadFromFile(file);
  std::map<ResourceKey, std::vector<std::uint8_t>> out;
  // Of several language variants with one type and name, the last one listed stays in the map. Two
  // files that differ in a resource's language alone therefore compare equal here, and tests that
  // care about the language must ask the module itself.
  for (const PeResource& r : module->Resources())
    out[{Text(r.type), Text(r.name)}] = std::vector<std::uint8_t>(r.data.begin(), r.data.end());
  return out;
}

// Puts the low byte first and adds no closing zero, so the result can match in the middle of a
// longer text: u"04" gives 30 00 34 00.
std::vector<std::uint8_t> Utf16(std::u16string_view s) {
  std::vector<std::uint8_t> b;
  for (char16_t c : s) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return b;
}

// Compares plain bytes at any offset, so letter case counts and the part need not begin on a
// 16-bit boundary.
bool Contains(const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& part) {
  return std::search(data.begin(), data.end(), part.begin(), part.end()) != data.end();
}

using WinBinaryTargetTest = WinBinaryTest;

// Checks the scan from the outside in: the folder and node classes with their row counts, then the
// natives of single rows, and last that a repeated scan adds nothing.
TEST_F(WinBinaryTargetTest, ScanMakesOneFolderPerTypeWithItsRows) {
  WINBIN_SCANNED_TARGET(exe, target, PeArch::kX86);

  struct Case {
    const char16_t* folder;
    const char* folderClass;
    const char16_t* node;
    const char* nodeClass;
    int rows;
  };
  // A string block n holds the identifiers from (n - 1) * 16 to n * 16 - 1. The three blocks with
  // 15, 16 and 9 rows make the 40 string rows that the test of excluded data types counts as well.
  const Case cases[] = {
      {u"Strings", "TWinBinaryStringFolder", u"1", "TWinBinaryStringNode", 15},
      {u"Strings", "TWinBinaryStringFolder", u"2", "TWinBinaryStringNode", 16},
      {u"Strings", "TWinBinaryStringFolder", u"3", "TWinBinaryStringNode", 9},
      {u"Messages", "TWinBinaryMessageFolder", u"1", "TWinBinaryMessageNode", 4},
      {u"Messages", "TWinBinaryMessageFolder", u"2", "TWinBinaryMessageNode", 4},
      {u"Versions", "TWinBinaryVersionFolder", u"1", "TWinBinaryVersionNode", 3},  // "Comments" is empty, "1.2.3.4" not text
      {u"Versions", "TWinBinaryVersionFolder", u"2", "TWinBinaryVersionNode", 1},  // the first table only
      {u"Icons", "TWinBinaryIconFolder", u"1", "TWinBinaryIconNode", 3},
      {u"Cursors", "TWinBinaryCursorFolder", u"7", "TWinBinaryCursorNode", 1},
      {u"Bitmaps", "TWinBinaryBitmapFolder", u"400", "TWinBinaryBitmapNode", 1},
      {u"MYDATA", "TWinBinaryCustomFolder", u"HELLO", "TWinBinaryCustomNode", 1},
      {u"Manifests", "TWinBinaryManifestFolder", u"1", "TWinBinaryCustomNode", 1},
  };
  // Several cases share a folder, so the set reduces the twelve cases to eight distinct folders.
  // Comparing that number with the node count of the target catches a folder that no case names.
  std::set<WideString> folders;
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.folder) + "/" + WideToUtf8(c.node));
    TNode* folder = target->FindNode(c.folder);
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(folder->ClassName(), c.folderClass);
    TNode* node = folder->FindNode(c.node);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->ClassName(), c.nodeClass);
    EXPECT_EQ(node->GetRowCount(), c.rows);
    folders.insert(c.folder);
  }
  EXPECT_EQ(target->GetNodeCount(), static_cast<int>(folders.size()));
  // The 8 stands for the two message tables with 4 rows each and the 4 for the two versions with 3
  // and 1. The sum is 59, the number expected again after the second scan.
  EXPECT_EQ(target->TotalRowCount(), 15 + 16 + 9 + 8 + 4 + 3 + 1 + 1 + 1 + 1);

  // Rows are named by identifiers and keys and carry the natives.
  auto* s20 = LinkAt<TStringLink>(*target, u"Strings", u"2", u"20");
  ASSERT_NE(s20, nullptr);
  // Identifier 20 belongs to block 20 / 16 + 1 = 2. The umlaut, the sharp s and the euro sign show
  // that the text is read as UTF-16 and not cut down to single bytes.
  EXPECT_EQ(s20->GetNative(), u"Gr\u00f6\u00dfe \u20ac");
  auto* company = LinkAt<TStringLink>(*target, u"Versions", u"1", u"CompanyName");
  ASSERT_NE(company, nullptr);
  EXPECT_EQ(company->GetNative(), u"Glossant");
  // The row name is the whole identifier as an unsigned decimal number: 0x01000001 becomes
  // "16777217". Taking the low 16 bits alone would look for a row "1".
  auto* hello = LinkAt<TStringLink>(*target, u"Messages", u"1", Format(u"%u", {0x01000001u}));
  ASSERT_NE(hello, nullptr) << "message identifiers keep their facility bits";
  // Compares the 14 characters of the sentence and leaves open what follows it in the table, such
  // as a line end.
  EXPECT_EQ(hello->GetNative().substr(0, 14), u"Hello message.");
  auto* icon = LinkAt<TPictureLink>(*target, u"Icons", u"1", u"2");
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->GetNativePicture(), nullptr);
  EXPECT_EQ(icon->GetNativePicture()->Width(), 32);
  auto* custom = LinkAt<TBinaryLink>(*target, u"MYDATA", u"HELLO", u"Item");
  ASSERT_NE(custom, nullptr);
  // The length is given so that the closing zero counts as data: 11 characters and the zero make
  // 12 bytes.
  EXPECT_EQ(custom->GetNative(), AnsiString("custom data\0", 12));

  // The loop above has already asserted that this folder and node exist, so the chained lookups
  // are not checked again.
  auto* node = dynamic_cast<TWinBinaryNode*>(target->FindNode(u"Icons")->FindNode(u"1"));
  EXPECT_EQ(node->GetKind(), rkGroupIcon);
  EXPECT_EQ(node->GetResId(), 1);
  auto* mydata = dynamic_cast<TWinBinaryCustomFolder*>(target->FindNode(u"MYDATA"));
  EXPECT_EQ(mydata->GetResourceType(), u"MYDATA");
  EXPECT_EQ(task.GetErrors(), 0) << Log();

  // A second scan finds everything again and makes nothing new.
  doc->Scan();
  // New rows or nodes made for resources already known would raise the total above 59.
  EXPECT_EQ(target->TotalRowCount(), 59);
  EXPECT_EQ(task.GetErrors(), 0) << Log();
}

// Builds twice into the same file. The first build has translated strings only and must change one
// resource; the second adds a version text and must rewrite that version's key and translation
// pair.
TEST_F(WinBinaryTargetTest, LocalizedCopyChangesOnlyTheStringBlockAndTheVersions) {
  WINBIN_SCANNED_TARGET(exe, target, PeArch::kX86);
  const WideString german[] = {u"Erste Zeichenkette", u"Zweite Zeichenkette", u"Dritte Zeichenkette"};
  for (int i = 0; i < 3; ++i) {
    // The rows of block 1 are named by string identifiers, which start at 1 in this fixture, so
    // index 0 of the array goes to row "1".
    TLink* link = LinkAt(*target, u"Strings", u"1", Format(u"%d", {i + 1}));
    ASSERT_NE(link, nullptr);
    Translate(*link, 0, german[i]);
  }
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();

  // The language is chosen before the output name is asked for, so that the name is the German one
  // below de_DE.
  doc->SetCurrentLanguageIndex(0);
  const std::string out = target->GetOutputFileName();
  EXPECT_EQ(out, (dir / "de_DE" / "winres.exe").string());
  ASSERT_TRUE(std::filesystem::exists(out)) << Log();

  // The keys carry no language, so the block that turns from English to German is still found
  // under one key and shows up as changed data instead of as one resource lost and another gained.
  auto before = ResourcesOf(exe);
  auto after = ResourcesOf(out);
  std::set<ResourceKey> changed;
  for (const auto& [key, data] : before) {
    ASSERT_TRUE(after.count(key)) << key.first << "/" << key.second << " is missing";
    if (after[key] != data) changed.insert(key);
  }
  // The loop has shown that no resource is lost; equal sizes add that none is new.
  EXPECT_EQ(after.size(), before.size());
  // The versions hold nothing translated: both stay as they were, the
  // first with its key 040904B0, the second with its German table.
  const std::set<ResourceKey> expected = {{"6", "1"}};
  // Type 6 is a string table, and its block 1 holds all three translated strings.
  EXPECT_EQ(changed, expected);

  auto module = PeModule::LoadFromFile(out);
  EXPECT_EQ(StringOf(*module, 1, 1), german[0]);
  EXPECT_EQ(StringOf(*module, 1, 3), german[2]);
  // A block is stored as one resource, so the strings without a translation have to be written
  // into the German block with their native text.
  EXPECT_EQ(StringOf(*module, 1, 4), u"String 4");
  // A list with German alone shows that the English block was replaced and not kept beside the new
  // one.
  EXPECT_EQ(module->Languages(6, 1), (std::vector<std::uint16_t>{0x407})) << "the block holds German";
  EXPECT_EQ(module->Languages(16, 1), (std::vector<std::uint16_t>{0x409})) << "the version stays English";

  // A translated version text: the German key keeps the table's code page
  // (its texts are UTF-16, 04B0), and so does the translation pair.
  Translate(*LinkAt(*target, u"Versions", u"1", u"FileDescription"), 0, u"Glossant-Vorlage");
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  std::string listing;
  ASSERT_TRUE(RunTool("llvm-readobj", {"--coff-resources", out}, listing));
  EXPECT_NE(listing.find("Type: STRINGTABLE"), std::string::npos) << listing;
  std::string versionFile = (dir / "version.bin").string();
  // The version resource, type 16, is extracted raw so that its UTF-16 keys and its binary
  // translation pair can be searched for as bytes.
  ASSERT_TRUE(RunTool("wrestool", {"-x", "--raw", "--type=16", "--name=1", "-o", versionFile, out}, listing));
  std::string raw = ReadFileBytes(versionFile);
  std::vector<std::uint8_t> version(raw.begin(), raw.end());
  // The search is case-sensitive: the rewritten key has lower-case digits, while the key of the
  // original is spelled 040904B0.
  EXPECT_TRUE(Contains(version, Utf16(u"040704b0")));
  // 04e4 is code page 1252. A key with it would announce ANSI texts, although the table holds
  // UTF-16.
  EXPECT_FALSE(Contains(version, Utf16(u"040704e4")));
  EXPECT_FALSE(Contains(version, Utf16(u"040904B0")));
  EXPECT_TRUE(Contains(version, Utf16(u"Glossant-Vorlage")));
  // The pair is two 16-bit words with the low byte first, so 0x0407 is stored as 07 04 and 0x04B0
  // as B0 04.
  EXPECT_TRUE(Contains(version, {0x07, 0x04, 0xB0, 0x04})) << "translation pair 0x0407, 0x04B0";
  std::string strings;
  ASSERT_TRUE(RunTool("wrestool", {"-l", out}, strings));
  EXPECT_NE(strings.find("--type=6 --name=1"), std::string::npos) << strings;
}

TEST_F(WinBinaryTargetTest, ResourceDllHoldsOnlyTheProcessedResources) {
  WINBIN_SCANNED_TARGET(exe, target, PeArch::kX64);
  Translate(*LinkAt(*target, u"Strings", u"1", u"1"), 0, u"Erste");
  // With copying switched off the DLL gets just what the build processes, which makes the list of
  // types below exact. The next test leaves this setting alone and expects every resource of the
  // program.
  target->SetCopyAllResources(false);
  target->SetOutputItems({oiResourceLibrary});
  target->DisabledResources().AddPointer(TWinResourcePointer(2));  // bitmaps stay out
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();

  const std::string dll = (dir / "winres.DEU").string();
  ASSERT_TRUE(std::filesystem::exists(dll)) << Log();
  auto module = PeModule::LoadFromFile(dll);
  auto original = PeModule::LoadFromFile(exe);
  std::set<std::string> types;
  for (const PeResource& r : module->Resources()) {
    types.insert(Text(r.type));
    // Each carries the language it holds: German where translated, its
    // own where it stays as it was.
    const bool translated = Text(r.type) == "6" && Text(r.name) == "1";
    // Looked up without a language, so the original is found whichever language it has, and its
    // language can then be compared with the one in the DLL.
    const PeResource* before = original->Find(r.type, r.name);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(r.language, translated ? 0x407 : before->language) << Text(r.type) << "/" << Text(r.name);
  }
  // Cursors and icons appear twice, as images (1 and 3) and as groups (12 and 14). The others are
  // strings (6), message tables (11), versions (16), manifests (24) and the custom type. Bitmaps
  // would be 2.
  const std::set<std::string> expected = {"1", "3", "6", "11", "12", "14", "16", "24", "MYDATA"};
  EXPECT_EQ(types, expected) << "no bitmap, and nothing of the template";
  EXPECT_EQ(StringOf(*module, 1, 1), u"Erste");
  // String 2 has no translation, so the German block carries its native text.
  EXPECT_EQ(StringOf(*module, 1, 2), u"Second string");

  std::string headers;
  ASSERT_TRUE(RunTool("llvm-readobj", {"--file-headers", "--coff-resources", dll}, headers));
  // The program of this test is 64-bit, so a 32-bit machine type in the DLL cannot have been taken
  // over from it.
  EXPECT_NE(headers.find("IMAGE_FILE_MACHINE_I386"), std::string::npos) << "the template is a 32-bit DLL";
  EXPECT_NE(headers.find("IMAGE_FILE_DLL"), std::string::npos);
}

// Follows the whole path of the embed step: each language is built into its own DLL, and the DLLs
// are then stored as resources in a copy of the program below emb.
TEST_F(WinBinaryTargetTest, ResourceDllWithEveryResourceAndEmbeddedIntoACopy) {
  WINBIN_SCANNED_TARGET(exe, target, PeArch::kX86);
  Translate(*LinkAt(*target, u"Strings", u"1", u"1"), 0, u"Erste");
  Translate(*LinkAt(*target, u"Strings", u"1", u"1"), 1, u"Premi\u00e8re");
  target->SetOutputItems({oiResourceLibrary});
  target->SetWriteEmbeddedResourceFile(true);
  doc->BuildAll();
  ASSERT_EQ(task.GetErrors(), 0) << Log();

  // Every resource of the original, copied in the neutral language.
  auto original = ResourcesOf(exe);
  for (const char* abbreviation : {"DEU", "FRA"}) {
    SCOPED_TRACE(abbreviation);
    const std::string dll = (dir / (std::string("winres.") + abbreviation)).string();
    ASSERT_TRUE(std::filesystem::exists(dll)) << Log();
    auto resources = ResourcesOf(dll);
    for (const auto& [key, data] : original) EXPECT_TRUE(resources.count(key)) << key.first << "/" << key.second;
    // The loop above demands every key of the program, so this check also relies on the fixture
    // having no resource of type 10 with the identifier 1. Adding one would make the two checks
    // contradict each other.
    EXPECT_FALSE(resources.count({"10", "1"})) << "the template's own resource is gone";
  }
  const std::string embedded = (dir / "emb" / "winres.exe").string();
  ASSERT_TRUE(std::filesystem::exists(embedded)) << Log();
  auto module = PeModule::LoadFromFile(embedded);
  for (const char* abbreviation : {"DEU", "FRA"}) {
    // Each DLL is stored under the type GLOSSANT with the language abbreviation as its name, the
    // same abbreviation that serves as the extension of the DLL file.
    const PeResource* r = module->Find(TWinResourcePointer::FromName(u"GLOSSANT"),
                                       TWinResourcePointer::FromName(Utf8ToWide(abbreviation)));
    ASSERT_NE(r, nullptr) << abbreviation << "\n" << Log();
    std::string dll = ReadFileBytes(dir / (std::string("winres.") + abbreviation));
    // The resource must be the complete DLL file byte for byte, without padding or a header of its
    // own.
    EXPECT_EQ(std::string(r->data.begin(), r->data.end()), dll);
  }
  EXPECT_EQ(StringOf(*module, 1, 1), u"First string") << "the copy keeps the original's own resources";
  EXPECT_NE(Log().find("[Embed] Embedding"), std::string::npos);
}

TEST_F(WinBinaryTargetTest, MultilingualFileHoldsEveryLanguage) {
  WINBIN_SCANNED_TARGET(exe, target, PeArch::kX86);
  TLink* first = LinkAt(*target, u"Strings", u"1", u"1");
  Translate(*first, 0, u"Erste");
  Translate(*first, 1, u"Premi\u00e8re");
  target->SetOutputItems({oiMultilingualFile});
  doc->Build();  // a multilingual-only project builds every language
  ASSERT_EQ(task.GetErrors(), 0) << Log();

  const std::string out = (dir / "all" / "winres.exe").string();
  ASSERT_TRUE(std::filesystem::exists(out)) << Log();
  auto module = PeModule::LoadFromFile(out);
  // The low 16 bits of a locale identifier are its language identifier, the form in which resource
  // directories store languages. The bits above hold the sort order and would spoil the
  // comparison.
  const int de = static_cast<int>(doc->GetLanguage(0)->GetLcid() & 0xFFFF);
  const int fr = static_cast<int>(doc->GetLanguage(1)->GetLcid() & 0xFFFF);
  // With equal identifiers the two variants would share one place in the file, and the set of
  // languages below could not tell them apart.
  ASSERT_NE(de, fr);
  EXPECT_EQ(StringOf(*module, 1, 1, de), u"Erste");
  EXPECT_EQ(StringOf(*module, 1, 1, fr), u"Premi\u00e8re");
  // Each language variant is a complete block, so the French one repeats the native text of
  // strings that have no French translation.
  EXPECT_EQ(StringOf(*module, 1, 2, fr), u"Second string");
  std::set<int> languages;
  for (const PeResource& r : module->Resources())
    if (r.type == TWinResourcePointer(6) && r.name == TWinResourcePointer(1)) languages.insert(r.language);
  EXPECT_EQ(languages, (std::set<int>{de, fr})) << "the original language of the block was replaced";
  std::string listing;
  EXPECT_TRUE(RunTool("llvm-readobj", {"--coff-resources", out}, listing));
}

// A replaced icon image of another size: the image resource holds the new
// picture and the group entry describes it.
TEST_F(WinBinaryTargetTest, ReplacedIconRewritesItsGroupEntry) {
  WINBIN_SCANNED_TARGET(exe, target, PeArch::kX86);
  auto* link = LinkAt<TPictureLink>(*target, u"Icons", u"1", u"2");
  ASSERT_NE(link, nullptr);
  // The image it replaces is 32 pixels wide, so a size of 24 in the group entry can only come from
  // the new picture.
  const std::vector<std::uint8_t> image = MakeIconImage(24, 0xFF00FF00u);
  TGsPicture picture;
  ByteReader reader(image, "replacement");
  picture.LoadFromIconData(reader);
  TTranslation* t = link->GetRow()->GetTranslation(0);
  // The value has to be created first, because the next line casts it to a picture field and uses
  // the result at once.
  t->CreateValue();
  dynamic_cast<TPictureField*>(t->GetValue())->SetAsPicture(&picture);
  t->SetStatus(tsTranslated);
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();

  auto module = PeModule::LoadFromFile((dir / "de_DE" / "winres.exe").string());
  // Type 3 holds the single images and type 14 the groups. The identifier in a group entry is the
  // name of its image resource, which ties the two together.
  const PeResource* written = module->Find(3, 2);
  ASSERT_NE(written, nullptr);
  // The picture was loaded from these same bytes, so equality shows that it is written back
  // without being encoded anew.
  EXPECT_EQ(std::vector<std::uint8_t>(written->data.begin(), written->data.end()), image);
  const PeResource* group = module->Find(14, 1);
  ASSERT_NE(group, nullptr);
  ByteReader groupReader(group->data, "group");
  TWinResourceGroup g = TWinResourceGroup::Read(groupReader, false);
  ASSERT_EQ(g.Entries.size(), 3u);
  for (const TWinGroupEntry& e : g.Entries) {
    SCOPED_TRACE(e.Id);
    if (e.Id == 2) {
      EXPECT_EQ(e.Width, 24);
      EXPECT_EQ(e.Height, 24);
      // Windows reads the image by the size given in the group entry, so a stale length would cut
      // the image off or reach past its end.
      EXPECT_EQ(e.BytesInRes, image.size());
    } else {
      const PeResource* other = module->Find(3, e.Id);
      ASSERT_NE(other, nullptr);
      EXPECT_EQ(e.BytesInRes, other->data.size()) << "untouched entries keep their images' sizes";
    }
  }
}

TEST_F(WinBinaryTargetTest, BrokenResourceIsLoggedAndTheOthersGoOn) {
  WINBIN_REQUIRE_FIXTURE(exe, PeArch::kX86);
  // The ANSI message table claims more blocks than its data holds.
  {
    auto module = PeModule::LoadFromFile(exe);
    const PeResource* table = module->Find(11, 2);
    ASSERT_NE(table, nullptr);
    // Turns the address of the table's data in the loaded module into its position in the file,
    // where the bytes are patched.
    std::size_t offset = static_cast<std::size_t>(*module->FileOffsetOf(table->data.data()));
    std::string bytes = ReadFileBytes(exe);
    // A message table starts with its block count, low byte first. Both changes set the low half
    // of the count to 0x7F7F, at least 32639 blocks of 12 bytes each, far more than the table
    // holds. The file keeps its length, so no other resource moves.
    bytes[offset] = '\x7F';
    bytes[offset + 1] = '\x7F';
    std::ofstream(exe, std::ios::binary | std::ios::trunc) << bytes;
  }
  TWindowsResourceBinaryTarget* target = AddTarget(exe);
  doc->Scan();
  EXPECT_EQ(task.GetErrors(), 1) << Log();
  EXPECT_NE(Log().find("Message table 2..."), std::string::npos) << Log();
  EXPECT_NE(target->FindNode(u"Strings"), nullptr);
  EXPECT_NE(target->FindNode(u"Manifests"), nullptr);
  // The other message table must still deliver its row: the damage ends the reading of one
  // resource, not of the whole type.
  EXPECT_EQ(LinkAt(*target, u"Messages", u"1", Format(u"%u", {0x01000001u})) != nullptr, true);

  // The localized copy keeps the broken table as it was.
  doc->BuildTarget(target, 0);
  auto before = ResourcesOf(exe);
  auto after = ResourcesOf((dir / "de_DE" / "winres.exe").string());
  EXPECT_EQ(after[ResourceKey("11", "2")], before[ResourceKey("11", "2")]);
}

TEST_F(WinBinaryTargetTest, FileThatIsNoBinaryIsReportedAndBuildsNothing) {
  std::string file = (dir / "text.exe").string();
  std::ofstream(file) << "not a program";
  TWindowsResourceBinaryTarget* target = AddTarget(file);
  doc->Scan();
  EXPECT_EQ(target->GetNodeCount(), 0);
  // How many errors such a file causes is left open; what counts is that the scan reports it
  // instead of ending in an exception.
  EXPECT_GT(task.GetErrors(), 0) << Log();
  EXPECT_NE(Log().find("text.exe"), std::string::npos) << "the error names the file\n" << Log();
  TWinResourceItems types;
  // Asked directly, the target passes the failure to its caller as an exception, while the scan
  // above turned it into a log entry.
  EXPECT_THROW(target->GetResourceTypes(types), Exception);
}

// A disabled type is neither scanned nor written: in the localized copy its
// resources keep their data and language. With the icon groups disabled the
// images are read but, named by no group, produce nothing to write.
TEST_F(WinBinaryTargetTest, DisabledTypeIsNeitherScannedNorWritten) {
  struct Case {
    std::uint16_t disabled;
    const char16_t* absentNode;  // below the folder
    const char16_t* folder;
    std::vector<ResourceKey> kept;
  };
  const Case cases[] = {
      {6, u"1", u"Strings", {{"6", "1"}, {"6", "2"}, {"6", "3"}}},
      {14, u"1", u"Icons", {{"3", "1"}, {"3", "2"}, {"3", "3"}, {"14", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disabled);
    WINBIN_REQUIRE_FIXTURE(exe, PeArch::kX86);
    // Each case gets a fresh document, so the type disabled in the case before does not carry
    // over.
    NewDocument({"de_DE"});
    TWindowsResourceBinaryTarget* target = AddTarget(exe);
    target->DisabledResources().AddPointer(TWinResourcePointer(c.disabled));
    doc->Scan();
    TNode* folder = target->FindNode(c.folder);
    // Both outcomes are accepted, no folder at all or a folder without the node, because with type
    // 14 disabled the icon images of type 3 are still read.
    EXPECT_TRUE(!folder || !folder->FindNode(c.absentNode));
    EXPECT_NE(target->FindNode(u"Versions"), nullptr);
    doc->BuildTarget(target, 0);
    ASSERT_EQ(task.GetErrors(), 0) << Log();
    auto original = PeModule::LoadFromFile(exe);
    auto copy = PeModule::LoadFromFile((dir / "de_DE" / "winres.exe").string());
    for (const ResourceKey& key : c.kept) {
      SCOPED_TRACE(key.first + "/" + key.second);
      // The key texts are turned back into numeric identifiers, so the list of kept resources can
      // hold numbers only; std::stoi throws on a name such as "MYDATA".
      TWinResourcePointer type(static_cast<std::uint16_t>(std::stoi(key.first)));
      TWinResourcePointer name(static_cast<std::uint16_t>(std::stoi(key.second)));
      const PeResource* before = original->Find(type, name);
      const PeResource* after = copy->Find(type, name);
      ASSERT_NE(before, nullptr);
      ASSERT_NE(after, nullptr);
      EXPECT_EQ(after->language, before->language) << "an unprocessed resource keeps its language";
      // The form with four iterators also compares the lengths, so a shortened or extended copy
      // fails too.
      EXPECT_TRUE(std::equal(before->data.begin(), before->data.end(), after->data.begin(), after->data.end()));
    }
    EXPECT_EQ(copy->Find(16, 1)->language, original->Find(16, 1)->language)
        << "a processed resource that stays as it was keeps its language";
  }

  // The document is still the one of the last case, where type 14 is disabled, which is what gives
  // the check for type 14 below its meaning.
  TWindowsResourceBinaryTarget* target = doc->GetTarget(0) ? dynamic_cast<TWindowsResourceBinaryTarget*>(doc->GetTarget(0)) : nullptr;
  ASSERT_NE(target, nullptr);
  TWinResourceItems types;
  target->GetResourceTypes(types);
  EXPECT_TRUE(types.Contains(TWinResourcePointer(14))) << "the dialog lists disabled types too";
  EXPECT_TRUE(types.Contains(TWinResourcePointer::FromName(u"MYDATA")));
}

// When the output cannot be prepared (the language folder is taken by a
// file), the target's build stops with one error, nothing is updated, and
// the rows the build never reached are not taken for unused.
TEST_F(WinBinaryTargetTest, BuildStopsWhenTheOutputCannotBePrepared) {
  struct Case {
    const char* name;
    TOutputItem item;
    bool rootResources;
  };
  // Both outputs must need the folder de_DE. The DLL goes there only with root resources switched
  // off; otherwise it would be written beside the program and the blocked folder would not matter.
  const Case cases[] = {{"localized copy", oiLocalizedFile, true}, {"resource DLL", oiResourceLibrary, false}};
  WINBIN_REQUIRE_FIXTURE(exe, PeArch::kX86);
  std::ofstream(dir / "de_DE") << "a file where the folder should be";
  TWindowsResourceBinaryTarget* target = AddTarget(exe);
  doc->Scan();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->SetOutputItems({c.item});
    target->SetRootResources(c.rootResources);
    doc->BuildTarget(target, 0);
    // The second case expects one error as well, so this check relies on each build starting its
    // own count.
    EXPECT_EQ(task.GetErrors(), 1) << Log();
    EXPECT_EQ(Log().find("Update "), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Unused items"), std::string::npos) << Log();
    int unused = 0;
    ForEachRow(*target, [&unused](TRow& row) { unused += row.GetStatus() == rsUnused; });
    EXPECT_EQ(unused, 0);
  }
}

// Pictures kept out of translation: no picture rows, and the copy still
// carries every image and group as it was.
TEST_F(WinBinaryTargetTest, ExcludedDataTypeMakesNoRowsAndKeepsTheData) {
  WINBIN_REQUIRE_FIXTURE(exe, PeArch::kX86);
  TWindowsResourceBinaryTarget* target = AddTarget(exe);
  target->ExcludedDataTypes().Add(TPictureField::StaticFieldClass());
  doc->Scan();
  EXPECT_EQ(target->FindNode(u"Icons")->TotalRowCount(), 0);
  EXPECT_EQ(target->FindNode(u"Bitmaps")->TotalRowCount(), 0);
  EXPECT_EQ(target->FindNode(u"Cursors")->TotalRowCount(), 0);
  // The exclusion is by data type, so the text rows stay complete: 15 + 16 + 9 = 40.
  EXPECT_EQ(target->FindNode(u"Strings")->TotalRowCount(), 40);
  doc->BuildTarget(target, 0);
  ASSERT_EQ(task.GetErrors(), 0) << Log();
  auto before = ResourcesOf(exe);
  auto after = ResourcesOf((dir / "de_DE" / "winres.exe").string());
  // The types that carry pictures: cursor images, bitmaps, icon images, cursor groups and icon
  // groups.
  for (const char* type : {"1", "2", "3", "12", "14"})
    for (const auto& [key, data] : before)
      if (key.first == type) {
        // Indexing the map makes an empty entry for a missing key, so a resource lost from the
        // copy fails here as different data.
        EXPECT_EQ(after[key], data) << key.first << "/" << key.second;
      }
}

TEST_F(WinBinaryTargetTest, NativeLanguageDetectedFromTheResources) {
  WINBIN_REQUIRE_FIXTURE(exe, PeArch::kX86);
  options->Languages.DetectNative = true;
  TWindowsResourceBinaryTarget* target = AddTarget(exe);
  // The native language is emptied and checked to be empty before the scan, so a language found
  // afterwards can only have been set by the scan.
  target->SetNativeLanguage(TGsProjectLanguage());
  ASSERT_EQ(target->NativeLanguage().GetFullLocaleCode(), "");
  doc->Scan();
  // The lower 16 bits are the language identifier, and 0x0409 is US English. The fixture also has
  // a version with a German table, which must not decide the result.
  EXPECT_EQ(target->NativeLanguage().GetLcid() & 0xFFFF, 0x0409u) << target->NativeLanguage().GetFullLocaleCode();
}

}  // namespace
}  // namespace gs::testing_tools
