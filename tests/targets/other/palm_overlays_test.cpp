// Overlay databases and stripped bases: the "ovly" description with its
// lengths and checksums of the base's resources, the order of entries,
// naming, and the checksum taken from an earlier stripped base.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "targets/other/palm_test_support.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;
using testing_tools::MakeUniqueTestDir;

// Checks overlays and stripped bases against a small database built in memory, with four
// localizable resources among its six. Some tests pass the bytes straight to BuildPalmOverlay or
// BuildPalmStrippedBase, others write them to a fresh directory and go through TPRC, which works
// on file paths. The result is read back with TPalmDatabase::Read for the directory, and the
// "ovly" resource 1000 is checked field by field at fixed offsets. Both kinds of output meet in
// the checksum at offset 6: a stripped base stores it, and an overlay takes it over when that
// stripped base lies in the "all" folder beside the database.
PalmBytes BaseDatabase() {
  PalmDatabaseBuilder db;
  db.Add(PalmType("CODE"), 0, PalmBytes{1, 2, 3, 4})
      .Add(PalmType("tSTR"), 999, PalmStringResource("nine"))
      .Add(PalmType("code"), 1, PalmBytes{0x4E, 0x75})
      .Add(PalmType("TSTR"), 5, PalmStringResource("upper case type"))
      .Add(PalmType("tAIN"), 1000, PalmStringResource("Sample"))
      .Add(PalmType("tSTR"), 1000, PalmStringResource("thousand"));
  return db.Build();
}

void PalmWrite(const fs::path& file, const PalmBytes& bytes) {
  // The range constructor takes the bytes as they are, so zero bytes inside a database survive the
  // trip through std::string. PalmRead does the reverse.
  testing_tools::WriteFileBytes(file, std::string(bytes.begin(), bytes.end()));
}

PalmBytes PalmRead(const fs::path& file) {
  const std::string bytes = testing_tools::ReadFileBytes(file);
  return PalmBytes(bytes.begin(), bytes.end());
}

// The 16-bit result is compared below with 32-bit fields, whose upper half must therefore be zero.
std::uint16_t Crc(const PalmBytes& data) { return PalmCrc16(ByteSpan(data)); }

TEST(PalmOverlayTest, OverlayHoldsTheLocalizableResourcesAndDescribesThem) {
  const fs::path dir = MakeUniqueTestDir("palm-overlay-");
  const PalmBytes base = BaseDatabase();
  PalmWrite(dir / "Sample.prc", base);
  TPRC prc(1252, 1252);
  ASSERT_TRUE(prc.WriteOverlay((dir / "Sample.prc").string(), (dir / "Sample_deDE.oprc").string(), 0x00050002, "deDE"));
  const PalmBytes overlay = PalmRead(dir / "Sample_deDE.oprc");
  const TPalmDatabase read = TPalmDatabase::Read(ByteSpan(overlay), "overlay");

  EXPECT_EQ(read.Header.Name(), "Sample_deDE");
  EXPECT_EQ(read.Header.Attributes(), 0x0801);
  EXPECT_EQ(read.Header.DatabaseType(), PalmType("ovly"));
  EXPECT_EQ(read.Header.Creator(), PalmType("GsTs"));
  EXPECT_EQ(read.Header.ResourceCount(), 5);
  // "ovly" first, then the localizable resources in the base's order; type
  // names compare without regard to case.
  ASSERT_EQ(read.Entries.size(), 5u);
  // The localizable resources keep the order in which BaseDatabase adds them, so 999 stays before
  // 1000 here although the description sorts the two the other way round. "CODE" and "code" must
  // not appear.
  const std::vector<std::pair<TPalmType, int>> directory = {{PalmType("ovly"), 1000},
                                                            {PalmType("tSTR"), 999},
                                                            {PalmType("TSTR"), 5},
                                                            {PalmType("tAIN"), 1000},
                                                            {PalmType("tSTR"), 1000}};
  // The size assertion above ends the test on a mismatch, so indexing read.Entries stays in range.
  for (std::size_t i = 0; i < directory.size(); ++i) {
    EXPECT_EQ(read.Entries[i].Type, directory[i].first) << i;
    EXPECT_EQ(read.Entries[i].Id, directory[i].second) << i;
  }
  // The 78-byte header and five directory entries of 10 bytes put the first data at 128, without a
  // gap.
  EXPECT_EQ(read.Entries[0].Offset, 78u + 50u);
  // A head of 32 bytes and 16 bytes for each of the four described resources make 96.
  EXPECT_EQ(read.Entries[0].Length, 32u + 16u * 4u);
  EXPECT_EQ(PalmResourceData(overlay, PalmType("tSTR"), 1000), PalmStringResource("thousand"));

  const PalmBytes ovly = PalmResourceData(overlay, PalmType("ovly"), 1000);
  EXPECT_EQ(PalmGet16(ovly, 0), 4u);
  EXPECT_EQ(PalmGet32(ovly, 2), 4u);
  EXPECT_EQ(PalmGet32(ovly, 6), 0u);  // the base has no description and no stripped base lies in "all"
  EXPECT_EQ(PalmGet16(ovly, 10), 2u);
  EXPECT_EQ(PalmGet16(ovly, 12), 5u);
  EXPECT_EQ(PalmGet32(ovly, 14), PalmType("appl"));
  EXPECT_EQ(PalmGet32(ovly, 18), PalmType("GsTs"));
  EXPECT_EQ(PalmGet16(ovly, 30), 4u);
  // The entries come in key order: types ascending, ids of a type as text.
  struct Entry {
    // Types compare as numbers: "TSTR" starts with 0x54 and so precedes the types starting with
    // 0x74, and "tAIN" precedes "tSTR" because 0x41 is below 0x53. As text, "1000" precedes "999".
    TPalmType type;
    unsigned id;
    PalmBytes data;
  } entries[] = {{PalmType("TSTR"), 5, PalmStringResource("upper case type")},
                 {PalmType("tAIN"), 1000, PalmStringResource("Sample")},
                 {PalmType("tSTR"), 1000, PalmStringResource("thousand")},
                 {PalmType("tSTR"), 999, PalmStringResource("nine")}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The entries start at 32, 48, 64 and 80, and the last one ends at the 96 bytes checked above.
    const std::size_t at = 32 + 16 * i;
    EXPECT_EQ(PalmGet16(ovly, at), 2u);
    EXPECT_EQ(PalmGet32(ovly, at + 2), entries[i].type);
    EXPECT_EQ(PalmGet16(ovly, at + 6), entries[i].id);
    EXPECT_EQ(PalmGet32(ovly, at + 8), entries[i].data.size());
    EXPECT_EQ(PalmGet32(ovly, at + 12), Crc(entries[i].data));
  }
}

TEST(PalmOverlayTest, ABaseWithoutLocalizableResourcesGivesOnlyTheDescription) {
  PalmDatabaseBuilder db;
  db.Add(PalmType("code"), 1, PalmBytes{1});
  // The database returned by Build() is a temporary that lives until the end of this full
  // expression, so the span is valid during the call but must not be kept after it.
  const PalmBytes overlay = BuildPalmOverlay(ByteSpan(db.Build()), "b", 0, "enUS", TPalmDescription{}, "o");
  const TPalmDatabase read = TPalmDatabase::Read(ByteSpan(overlay), "o");
  ASSERT_EQ(read.Entries.size(), 1u);
  // With nothing localizable the description is still written, and its entry count at offset 30 is
  // zero.
  EXPECT_EQ(PalmGet16(PalmResourceData(overlay, PalmType("ovly"), 1000), 30), 0u);
}

TEST(PalmOverlayTest, LongBaseNamesMakeRoomForTheSuffix) {
  PalmDatabaseBuilder db;
  // This name has 31 characters, all that a 32-byte field can hold with its closing zero. The
  // suffix "_deDE" needs five of them, so the first 26 characters stay and "cters" is cut off.
  db.Name = "A name of thirty-one characters";
  const PalmBytes overlay = BuildPalmOverlay(ByteSpan(db.Build()), "b", 0, "deDE", TPalmDescription{}, "o");
  const TPalmDatabase read = TPalmDatabase::Read(ByteSpan(overlay), "o");
  EXPECT_EQ(read.Header.Name(), "A name of thirty-one chara_deDE");
  // Byte 31 is the last one of the name field. If the suffix overwrote this zero, the name would
  // have no end.
  EXPECT_EQ(overlay[31], 0);
}

TEST(PalmOverlayTest, StrippedBaseKeepsTheOthersAndSumsEveryChecksum) {
  const PalmBytes base = BaseDatabase();
  const PalmBytes stripped = BuildPalmStrippedBase(ByteSpan(base), "b", "s");
  const TPalmDatabase read = TPalmDatabase::Read(ByteSpan(stripped), "s");
  ASSERT_EQ(read.Entries.size(), 3u);
  EXPECT_EQ(read.Header.ResourceCount(), 3u);
  EXPECT_EQ(read.Entries[0].Type, PalmType("CODE"));
  EXPECT_EQ(read.Entries[1].Type, PalmType("code"));
  EXPECT_EQ(read.Entries[2].Type, PalmType("ovly"));
  EXPECT_EQ(read.Header.Name(), "Sample");
  EXPECT_EQ(PalmResourceData(stripped, PalmType("code"), 1), (PalmBytes{0x4E, 0x75}));
  const PalmBytes ovly = PalmResourceData(stripped, PalmType("ovly"), 1000);
  // The stripped base carries only the head of the description: the count at offset 30 is still 4,
  // yet no 16-byte entries follow.
  ASSERT_EQ(ovly.size(), 32u);
  // Six 16-bit checksums add up to at most 393210, so the 32-bit sum cannot overflow, and the
  // order of adding does not matter. The resources that were left out count as well as those kept.
  std::uint32_t sum = 0;
  for (const PalmBytes& data : {PalmBytes{1, 2, 3, 4}, PalmStringResource("nine"), PalmBytes{0x4E, 0x75},
                                PalmStringResource("upper case type"), PalmStringResource("Sample"),
                                PalmStringResource("thousand")})
    sum += Crc(data);
  EXPECT_EQ(PalmGet32(ovly, 2), 2u);
  EXPECT_EQ(PalmGet32(ovly, 6), sum);
  EXPECT_EQ(PalmGet32(ovly, 10), 0u);  // language and country
  EXPECT_EQ(PalmGet16(ovly, 30), 4u);  // the left-out resources
}

TEST(PalmOverlayTest, AStrippedBaseOfOnlyLocalizableResourcesHoldsItsDescription) {
  PalmDatabaseBuilder db;
  // The base already has an "ovly" 1000 of 32 zero bytes. Copying it along with the new
  // description would leave two entries of the same type and id.
  db.Add(PalmType("tSTR"), 1, PalmStringResource("a")).Add(PalmType("ovly"), 1000, PalmBytes(32, 0));
  const PalmBytes stripped = BuildPalmStrippedBase(ByteSpan(db.Build()), "b", "s");
  const TPalmDatabase read = TPalmDatabase::Read(ByteSpan(stripped), "s");
  ASSERT_EQ(read.Entries.size(), 1u);  // the base's own description gives way to the new one
  EXPECT_EQ(read.Entries[0].Type, PalmType("ovly"));
}

TEST(PalmOverlayTest, TheChecksumComesFromTheStrippedBaseOfAnEarlierBuild) {
  const fs::path dir = MakeUniqueTestDir("palm-overlay-all-");
  const PalmBytes base = BaseDatabase();
  PalmWrite(dir / "Sample.prc", base);
  fs::create_directories(dir / "all");
  const PalmBytes stripped = BuildPalmStrippedBase(ByteSpan(base), "b", "s");
  // The stripped base has the same file name as the database and lies in "all" beside it.
  PalmWrite(dir / "all" / "Sample.prc", stripped);
  TPRC prc(1252, 1252);
  const std::string overlay = (dir / "o.oprc").string();
  ASSERT_TRUE(prc.WriteOverlay((dir / "Sample.prc").string(), overlay, 0, "enUS"));
  // Both fields are read from the outputs rather than computed here, so this proves the link
  // between the two; the value itself is checked in the stripped base test.
  EXPECT_EQ(PalmGet32(PalmResourceData(PalmRead(overlay), PalmType("ovly"), 1000), 6),
            PalmGet32(PalmResourceData(stripped, PalmType("ovly"), 1000), 6));

  // A stripped base of another database (another creator) writes nothing.
  PalmDatabaseBuilder other;
  other.Creator = PalmType("Othr");
  PalmWrite(dir / "all" / "Sample.prc", BuildPalmStrippedBase(ByteSpan(other.Build()), "b", "s"));
  // The overlay of the first call has to go, or the check for its absence would find the old file.
  fs::remove(overlay);
  // The mismatch is no failure for the caller: the answer is true, and the missing file is the
  // sole sign that nothing was written.
  EXPECT_TRUE(prc.WriteOverlay((dir / "Sample.prc").string(), overlay, 0, "enUS"));
  EXPECT_FALSE(fs::exists(overlay));
}

TEST(PalmOverlayTest, ATooShortBaseAnswersFalse) {
  const fs::path dir = MakeUniqueTestDir("palm-overlay-short-");
  // Forty bytes are fewer than the 78 of a database header, so reading ends before the directory.
  PalmWrite(dir / "short.prc", PalmBytes(40, 0));
  TPRC prc(1252, 1252);
  EXPECT_FALSE(prc.WriteOverlay((dir / "short.prc").string(), (dir / "o.oprc").string(), 0, "enUS"));
  EXPECT_FALSE(prc.WriteStrippedBase((dir / "short.prc").string(), (dir / "s.prc").string()));
  // A file that does not exist is told apart from a malformed one: it throws instead of answering
  // false.
  EXPECT_THROW(prc.WriteOverlay((dir / "missing.prc").string(), (dir / "o.oprc").string(), 0, "enUS"), Exception);
}

}  // namespace
}  // namespace gs::testing
