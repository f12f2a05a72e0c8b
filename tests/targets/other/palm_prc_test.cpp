// The resource database container: reading the directory, rebuilding it in
// key order, the items of the text and alert resources, string
// replacement, and hostile databases that must fail with the format error.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "targets/other/palm_test_support.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

// Builds databases byte by byte and checks how TPRC and TPalmDatabase read, change and rewrite
// them. PalmRewrite and PalmScanItems drive a whole pass, while some tests set the OnItem and
// OnResource callbacks of a TPRC themselves, where OpenBlocks comes before the writing passes and
// WriteBlocks after them. The last part damages valid databases, one spot at a time where it can,
// and expects an EFormatError naming the item being read. The resources here are added in key
// order, so an unchanged rebuild gives the same bytes and the directory positions patched later
// are known.
PalmBytes TextDatabase() {
  PalmDatabaseBuilder db;
  db.Add(PalmType("Talt"), 1200, PalmAlertResource(2, "Careful", "Really?", {"Yes", "No", "Maybe"}))
      .Add(PalmType("code"), 1, PalmBytes{0x4E, 0x75})
      .Add(PalmType("tAIN"), 1000, PalmStringResource("Sample"))
      .Add(PalmType("tSTR"), 1400, PalmStringResource("Ready"));
  return db.Build();
}

TEST(PalmDatabaseTest, UntouchedRebuildIsByteIdenticalWithItsGap) {
  // The gap lies between the directory and the first data. A rebuild has to carry it over,
  // whatever its size, to be byte-identical.
  for (std::size_t gap : {0u, 2u, 6u}) {
    SCOPED_TRACE(gap);
    PalmDatabaseBuilder db;
    db.Gap = gap;
    // The resources are added in key order, since rebuilding sorts the directory and would
    // otherwise change the bytes: "T" is 0x54, "c" 0x63 and "t" 0x74.
    db.Add(PalmType("Talt"), 1200, PalmAlertResource(0, "T", "M", {"OK"}))
        .Add(PalmType("code"), 1, PalmBytes{1, 2, 3})
        .Add(PalmType("tSTR"), 1000, PalmStringResource("Ready"));
    const PalmBytes original = db.Build();
    EXPECT_EQ(PalmRewrite(original, [](TPRCResource&) {}), original);
  }
}

TEST(PalmDatabaseTest, RebuildOrdersTheDirectoryByKeyText) {
  PalmDatabaseBuilder db;
  db.Gap = 0;
  // Added out of order on purpose: the last type comes second, the first type third, and 999
  // stands before 1000.
  db.Add(PalmType("tSTR"), 999, PalmStringResource("nine"))
      .Add(PalmType("tver"), 1, PalmStringResource("1.0"))
      .Add(PalmType("code"), 0, PalmBytes{9, 9})
      .Add(PalmType("tSTR"), 1000, PalmStringResource("thousand"));
  const PalmBytes rebuilt = PalmRewrite(db.Build(), [](TPRCResource&) {});
  const TPalmDatabase read = TPalmDatabase::Read(ByteSpan(rebuilt), "rebuilt");
  ASSERT_EQ(read.Entries.size(), 4u);
  // Type numbers ascend; ids of one type come in text order (1000 before 999).
  const std::vector<std::pair<TPalmType, int>> order = {
      {PalmType("code"), 0}, {PalmType("tSTR"), 1000}, {PalmType("tSTR"), 999}, {PalmType("tver"), 1}};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(read.Entries[i].Type, order[i].first) << i;
    EXPECT_EQ(read.Entries[i].Id, order[i].second) << i;
  }
  EXPECT_EQ(read.Entries[0].Offset, 78u + 40u);  // data directly behind the directory
  // Sorting moves the data as well as the entries, so each string is looked up by its key to prove
  // that the new offsets still match.
  EXPECT_EQ(PalmResourceData(rebuilt, PalmType("tSTR"), 999), PalmStringResource("nine"));
  EXPECT_EQ(PalmResourceData(rebuilt, PalmType("tSTR"), 1000), PalmStringResource("thousand"));
  // The resource count fills the last two bytes of the 78-byte header.
  EXPECT_EQ(PalmGet16(rebuilt, 76), 4u);
}

TEST(PalmDatabaseTest, BytesBehindTheLastResourceStayWithIt) {
  PalmDatabaseBuilder db;
  db.Add(PalmType("code"), 1, PalmBytes{1}).Add(PalmType("tSTR"), 1000, PalmStringResource("Ready"));
  PalmBytes file = db.Build();
  // No directory entry accounts for these two bytes. An entry stores no length, so the last
  // resource simply runs to the end of the file.
  file.insert(file.end(), {0xAA, 0xBB});
  const TPalmDatabase read = TPalmDatabase::Read(ByteSpan(file), "x");
  // "Ready" with its zero takes 6 bytes, and the two extra ones make 8.
  EXPECT_EQ(read.Entries.back().Length, 8u);
  const PalmBytes rebuilt = PalmRewrite(file, [](TPRCResource& r) { r.Text = u"Bereit"; });
  const PalmBytes data = PalmResourceData(rebuilt, PalmType("tSTR"), 1000);
  // The new text takes 7 bytes with its zero, and the two extra bytes follow it, 9 in all. The
  // explicit length is needed because the literal contains a zero.
  EXPECT_EQ(std::string(data.begin(), data.end()), std::string("Bereit\0\xAA\xBB", 9));
}

TEST(PalmDatabaseTest, TextAndAlertResourcesYieldTheirItems) {
  PalmDatabaseBuilder db;
  PalmBytes list;
  // A string list is a prefix, a 16-bit count and then the strings, each closed by a zero.
  PalmPutZ(list, "Item ");
  PalmPut16(list, 2);
  PalmPutZ(list, "One");
  PalmPutZ(list, "Two");
  PalmBytes info;
  for (const char* s : {"Unfiled", "Business"}) PalmPutZ(info, s);
  // Fourteen zero bytes are fourteen empty strings, which fill the two names up to the 16 that are
  // expected.
  info.insert(info.end(), 14, 0);
  db.Add(PalmType("Talt"), 1200, PalmAlertResource(2, "Careful", "Really?", {"Yes", "No"}))
      .Add(PalmType("tAIS"), 1600, info)
      .Add(PalmType("tSTL"), 1500, list)
      .Add(PalmType("taic"), 1000, PalmStringResource("Cat"))
      .Add(PalmType("tver"), 1000, PalmStringResource("1.0"));
  const std::vector<std::string> items = PalmScanItems(db.Build());
  // The expected order is neither that of adding nor key order: "tSTL" comes before "tAIS" and
  // "tver" before "taic". Buttons count from 1, list items and "tAIS" strings from 0, and the
  // list's prefix is an item of its own.
  std::vector<std::string> expected = {
      "Talt 1200 Title 0 \"Careful\"", "Talt 1200 Message 0 \"Really?\"", "Talt 1200 Button 1 \"Yes\"",
      "Talt 1200 Button 2 \"No\"",     "tSTL 1500 ListItem Prefix \"Item \"", "tSTL 1500 ListItem 0 \"One\"",
      "tSTL 1500 ListItem 1 \"Two\"",  "tAIS 1600 tAIS 0 \"Unfiled\"",       "tAIS 1600 tAIS 1 \"Business\""};
  for (int i = 2; i < 16; ++i) expected.push_back("tAIS 1600 tAIS " + std::to_string(i) + " \"\"");
  expected.push_back("tver 1000 tver 0 \"1.0\"");
  expected.push_back("taic 1000 taic 0 \"Cat\"");
  EXPECT_EQ(items, expected);
}

TEST(PalmDatabaseTest, AlertItemsCarryTheAlertType) {
  PalmDatabaseBuilder db;
  db.Add(PalmType("Talt"), 7, PalmAlertResource(3, "T", "M", {"A"}));
  const PalmBytes file = db.Build();
  std::vector<std::uint32_t> extras;
  TPRC prc(1252, 1252);
  prc.OnItem = [&extras](TPRC&, TPRCResource& r, bool) {
    // The alert type, 3 here, comes with the title, the message and the single button alike, which
    // gives three equal values.
    extras.push_back(r.Extra);
    return true;
  };
  prc.ProcessResources(PalmType("Talt"), ByteSpan(file), "x", false);
  EXPECT_EQ(extras, (std::vector<std::uint32_t>{3, 3, 3}));
}

TEST(PalmDatabaseTest, StringListWithoutStringsYieldsOnlyThePrefix) {
  PalmBytes list;
  PalmPutZ(list, "P");
  // A count of zero ends the list right after the prefix, and that is valid input, not a format
  // error.
  PalmPut16(list, 0);
  PalmDatabaseBuilder db;
  db.Add(PalmType("tSTL"), 1, list);
  EXPECT_EQ(PalmScanItems(db.Build()), (std::vector<std::string>{"tSTL 1 ListItem Prefix \"P\""}));
}

TEST(PalmDatabaseTest, ReplacingStringsKeepsTheOthersAndIgnoresCaseOnlyChanges) {
  PalmBytes info;
  for (int i = 0; i < 16; ++i) PalmPutZ(info, "s" + std::to_string(i));
  PalmDatabaseBuilder db;
  db.Add(PalmType("tAIS"), 1, info).Add(PalmType("tSTR"), 2, PalmStringResource("Ready"));
  const PalmBytes file = db.Build();

  // A new text that differs from the old one only in case is not written, so "READY" leaves the
  // file as it was.
  const PalmBytes caseOnly = PalmRewrite(file, [](TPRCResource& r) {
    if (r.Text == u"Ready") r.Text = u"READY";
  });
  EXPECT_EQ(caseOnly, file);

  const PalmBytes rebuilt = PalmRewrite(file, [](TPRCResource& r) {
    // The comparison is exact, so "s1" does not match "s10" to "s15".
    if (r.Text == u"s1") r.Text = u"Gesch\u00E4ft";
    // An emptied string keeps its closing zero, so there are still 16 strings and none of the
    // others changes its index.
    if (r.Text == u"s15") r.Text = u"";
  });
  PalmBytes expected;
  // The literal is split after \xE4 because the f of "ft" would be read as another hex digit.
  for (int i = 0; i < 16; ++i) PalmPutZ(expected, i == 1 ? "Gesch\xE4" "ft" : i == 15 ? "" : "s" + std::to_string(i));
  EXPECT_EQ(PalmResourceData(rebuilt, PalmType("tAIS"), 1), expected);
  EXPECT_EQ(PalmResourceData(rebuilt, PalmType("tSTR"), 2), PalmStringResource("Ready"));
}

TEST(PalmDatabaseTest, RefusedWritesAndStoppedPassesChangeNothing) {
  const PalmBytes file = TextDatabase();
  TPRC prc(1252, 1252);
  int items = 0;
  prc.OnItem = [&items](TPRC&, TPRCResource& r, bool) {
    ++items;
    // Changing the text alone has no effect: the callback returns false, and the new text is
    // dropped.
    r.Text = u"changed";
    return false;
  };
  int resources = 0;
  // The first call raises the counter to 1, and 1 < 1 is false, so the pass stops at the first
  // resource before OnItem sees anything.
  prc.OnResource = [&resources](TPRC&, TPRCResource&) { return ++resources < 1; };
  // OpenBlocks precedes the two writing passes, and WriteBlocks puts the database together after
  // both.
  prc.OpenBlocks();
  EXPECT_FALSE(prc.ProcessResources(PalmType("tSTR"), ByteSpan(file), "x", true));
  EXPECT_EQ(items, 0);
  prc.OnResource = nullptr;
  // Refusing items does not stop a pass: it still answers true, whereas a refusal by OnResource
  // above makes it answer false.
  EXPECT_TRUE(prc.ProcessResources(PalmType("Talt"), ByteSpan(file), "x", true));
  // The alert has a title, a message and three buttons.
  EXPECT_EQ(items, 5);
  EXPECT_EQ(prc.WriteBlocks(), file);
}

TEST(PalmDatabaseTest, PalmStringsInTheirThreeForms) {
  struct Case {
    TPalmStringForm form;
    bool little;
    PalmBytes bytes;
  } cases[] = {
      {psfZeroTerminated, false, {'a', 'b', 0}},
      {psfByteLength, false, {2, 'a', 'b'}},
      {psfWordLength, false, {0, 2, 'a', 'b'}},
      {psfWordLength, true, {2, 0, 'a', 'b'}},
  };
  for (const Case& c : cases) {
    // Doubling the form leaves the lowest bit for the byte order, so each case shows its own
    // number in a failure.
    SCOPED_TRACE(static_cast<int>(c.form) * 2 + c.little);
    PalmBytes written;
    TPRC::WritePalmString(written, "ab", c.form, c.little);
    EXPECT_EQ(written, c.bytes);
    ByteReader reader(ByteSpan(c.bytes), "s");
    EXPECT_EQ(TPRC::ReadPalmString(reader, c.form, c.little), "ab");
    // Reading must take exactly the bytes written, including the closing zero, or the next string
    // would start in the wrong place.
    EXPECT_TRUE(reader.Eof());
  }
  PalmBytes empty;
  // Without further arguments the zero-terminated form is written, so an empty string is a single
  // zero byte.
  TPRC::WritePalmString(empty, "");
  EXPECT_EQ(empty, PalmBytes{0});
}

TEST(PalmDatabaseTest, CrcIsTheXmodemForm) {
  const std::string check = "123456789";
  // 0x31C3 is the usual check value of this variant for the digits 1 to 9. The variant starts from
  // 0, which is why empty input gives 0 below.
  EXPECT_EQ(PalmCrc16(ByteSpan(reinterpret_cast<const std::uint8_t*>(check.data()), check.size())), 0x31C3);
  EXPECT_EQ(PalmCrc16(ByteSpan()), 0);
}

// The dump of the sample database, every kind in it, against the checked-in
// text.
TEST(PalmDatabaseTest, DumpOfTheSampleMatchesItsGoldenText) {
  const PalmBytes sample = PalmSampleDatabase();
  const std::string dump = DumpPalmDatabase(ByteSpan(sample), "sample.prc");
  const std::string golden = std::string(GS_SOURCE_DIR) + "/tests/targets/other/palm_sample.expected.txt";
  // The whole dump is printed on a mismatch, so an intended change of format can be compared with
  // the checked-in text.
  EXPECT_EQ(dump, testing_tools::ReadFileBytes(golden)) << dump;
}

// --- hostile databases ----------------------------------------------------------

struct HostileCase {
  const char* name;
  // A function rather than finished bytes, so each database is built in the loop, under the trace
  // with its case's name.
  std::function<PalmBytes()> make;
  const char* item;  // what the reader was reading
};

// The patch works on finished bytes, after the builder has laid out a valid directory, so just the
// patched field is wrong.
PalmBytes PatchedText(const std::function<void(PalmBytes&)>& patch) {
  PalmBytes file = TextDatabase();
  patch(file);
  return file;
}

// The resource gets id 1 and is the database's only one, so the directory is valid and the error
// must come from the data.
PalmBytes OneResource(TPalmType type, PalmBytes data) {
  PalmDatabaseBuilder db;
  db.Add(type, 1, std::move(data));
  return db.Build();
}

TEST(PalmDatabaseTest, HostileDatabasesFailWithTheFormatError) {
  // An entry takes 10 bytes: type at 0, id at 4 and offset at 6. With four entries the directory
  // covers 78 to 118, so an offset of 80 points into it, +16 is the offset of the second entry,
  // and +30 is the start of the fourth.
  const std::size_t directory = 78;  // the first entry; its offset field at +6
  const HostileCase cases[] = {
      {"header cut short", [] { return PalmBytes(50, 0); }, "database header"},
      {"count past the end", [&] { return PatchedText([](PalmBytes& f) { PalmPatch16(f, 76, 60000); }); },
       "resource directory"},
      {"offset past the end",
       [&] { return PatchedText([&](PalmBytes& f) { PalmPatch32(f, directory + 30 + 6, 0x7FFFFFF0); }); },
       "resource offset"},
      {"data inside the directory",
       [&] { return PatchedText([&](PalmBytes& f) { PalmPatch32(f, directory + 6, 80); }); }, "resource offset"},
      {"overlapping resources",
       [&] {
         // The second resource is made to start one byte before the first, so the offsets no
         // longer ascend.
         return PatchedText([&](PalmBytes& f) { PalmPatch32(f, directory + 16, PalmGet32(f, directory + 6) - 1); });
       },
       "resource offset"},
      {"type and id twice",
       [&] {
         return PatchedText([&](PalmBytes& f) {
           // The fourth entry takes the type and id of the third, "tAIN" 1000, which breaks the
           // rule that a key occurs once.
           PalmPatch32(f, directory + 30, PalmType("tAIN"));
           PalmPatch16(f, directory + 34, 1000);
         });
       },
       "resource directory"},
      {"string without its zero",
       [] { return OneResource(PalmType("tSTR"), PalmBytes{'a', 'b'}); }, "string"},
      {"string list count past the end",
       [] {
         PalmBytes l;
         PalmPutZ(l, "p");
         // The list claims 40000 strings, but the data ends right behind the count.
         PalmPut16(l, 40000);
         return OneResource(PalmType("tSTL"), l);
       },
       "string list"},
      {"alert button count past the end",
       [] {
         PalmBytes a = PalmAlertResource(0, "t", "m", {});
         // The button count lies at offset 4 of the alert. The alert was built without buttons, so
         // there is no string to read for it.
         PalmPatch16(a, 4, 65535);
         return OneResource(PalmType("Talt"), a);
       },
       "alert strings"},
      {"form header cut short", [] { return OneResource(PalmType("tFRM"), PalmBytes(30, 0)); }, "form header"},
      {"form object count past the end",
       [] {
         PalmBytes f = PalmFormBuilder().Title("T").Build();
         // The object count lies at offset 62 of the form header, and the list of objects starts
         // at 68.
         PalmPatch16(f, 62, 9000);
         return OneResource(PalmType("tFRM"), f);
       },
       "form object list"},
      {"form object past the end",
       [] {
         PalmBytes f = PalmFormBuilder().Label(1, 0, 0, 0, "L").Build();
         // The object's offset field lies 2 bytes into its list entry. It now points 4 bytes
         // before the end, so the label starts inside the form but is cut short.
         PalmPatch32(f, 68 + 2, static_cast<std::uint32_t>(f.size()) - 4);
         return OneResource(PalmType("tFRM"), f);
       },
       "form label"},
      {"list item count past the end",
       [] {
         PalmBytes f = PalmFormBuilder().List(5, 0, 0, 10, 10, 0, {"a"}).Build();
         // The item count lies 16 bytes into the list object. One item is there, and 3000 are
         // claimed.
         PalmPatch16(f, PalmFormBuilder::ObjectOffset(f, 0) + 16, 3000);
         return OneResource(PalmType("tFRM"), f);
       },
       "list items"},
      {"menu count past the end",
       [] {
         PalmBytes m = PalmMenuBuilder().Add("File", {{1, 'N', "New"}}).Build();
         PalmPatch16(m, 26, 500);
         return OneResource(PalmType("MBAR"), m);
       },
       "pull-down menus"},
      {"menu items past the end",
       [] {
         PalmBytes m = PalmMenuBuilder().Add("File", {{1, 'N', "New"}}).Build();
         // An offset this close to the top of 32 bits would wrap round to a small number if 256 or
         // more were added to it in 32-bit arithmetic.
         PalmPatch32(m, PalmMenuBuilder::Header(0) + 30, 0xFFFFFF00u);
         return OneResource(PalmType("MBAR"), m);
       },
       "menu items"},
      {"menu title past the end",
       [] {
         PalmBytes m = PalmMenuBuilder().Add("File", {{1, 'N', "New"}}).Build();
         PalmPatch32(m, PalmMenuBuilder::Header(0) + 24, 0x01000000u);
         return OneResource(PalmType("MBAR"), m);
       },
       "menu title"},
      {"bitmap data past the end",
       [] {
         PalmBitmapBuilder b;
         // Four bytes of data cannot hold 400 rows.
         b.Height = 400;
         b.Data = PalmBytes(4, 0);
         return OneResource(PalmType("Tbmp"), b.Build());
       },
       "bitmap data"},
      {"bitmap rows narrower than its width",
       [] {
         PalmBitmapBuilder b;
         // Even at one bit per pixel a row of 40 pixels needs 5 bytes.
         b.Width = 40;
         b.Data = PalmBytes(4, 0);
         return OneResource(PalmType("Tbmp"), b.Build());
       },
       "bitmap row bytes"},
      {"bitmap chain pointing back into itself",
       [] {
         PalmBitmapBuilder b;
         b.Next = 1;
         b.Data = PalmBytes(4, 0);
         // A second bitmap really follows, so the data does not simply end: what fails is the step
         // to the next one.
         PalmBitmapBuilder second = b;
         return OneResource(PalmType("Tbmp"), PalmConcat({b.Build(), second.Build()}));
       },
       "bitmap next offset"},
      {"compressed data cut short",
       [] {
         PalmBitmapBuilder b;
         b.Compressed = true;
         b.Data = PalmBytes{0xC0, 0xFF, 0xFF};  // the second row has no flag byte
         return OneResource(PalmType("Tbmp"), b.Build());
       },
       "scan-line flags"},
      {"bitmap of three bits",
       [] {
         PalmBitmapBuilder b;
         b.PixelSize = 3;
         b.Data = PalmBytes(4, 0);
         return OneResource(PalmType("Tbmp"), b.Build());
       },
       "bitmap pixel size"},
      {"only high-depth markers", [] { return OneResource(PalmType("Tbmp"), PalmBytes(40, 0xFF)); }, "bitmap header"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made outside the lambda below, so that an error thrown while building cannot pass for the
    // expected one.
    const PalmBytes file = c.make();
    // The details are compared only if the right exception came.
    if (auto e = testing_tools::ExpectThrows<EFormatError>([&] { PalmScanItems(file); })) {
      // The item proves that the intended check failed, not an earlier one that happens to throw
      // the same type.
      EXPECT_EQ(e->Item(), c.item) << e->what();
      EXPECT_EQ(e->FileName(), "test.prc");
    }
  }
}

}  // namespace
}  // namespace gs::testing
