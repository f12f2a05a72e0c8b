/*
 * Checks the zip reader against archives built in memory, so no test needs files on disk. Ordinary
 * and encrypted archives come from BuildZipArchive, while BuildZipFixture packs entries whose
 * declared size a test can choose. The archive bytes go to a TZipArchiveReader, which is asked for
 * its entries, for a LimitReason that is empty when the archive is acceptable, and for the
 * contents. A wrong password comes back as a result code, but a breached limit is thrown as
 * EZipError.
 */
#include "foundation/zip_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/format_limits.h"
#include "tools/expect_throw.h"
#include "tools/zip_fixture_builder.h"

namespace gs::testing {
namespace {

using testing_tools::BuildZipFixture;
using testing_tools::StoredEntry;
using testing_tools::TZipFixtureEntry;
using testing_tools::ZeroEntry;

// The index in each name keeps the entries distinct: z0.bin, z1.bin and so on. A count of zero
// gives an empty list.
std::vector<TZipFixtureEntry> ManyZeroEntries(int count, std::uint64_t size) {
  std::vector<TZipFixtureEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back(ZeroEntry("z" + std::to_string(i) + ".bin", size));
  return entries;
}

TEST(ZipEntryNames, OnlyNamesThatStayInsideTheFolderAreSafe) {
  struct Case {
    // A std::string rather than a char pointer, so that the last case keeps all five characters
    // around its embedded NUL; cut at the NUL it would be the harmless name "nul".
    std::string name;
    bool safe;
  } cases[] = {
      {"a.txt", true},        {"sub/a.txt", true},       {"META-INF/", true},     {"..a", true},
      {"a..b/c", true},       {"a.b/.c", true},          {"../evil", false},      {"..\\evil", false},
      {"/abs", false},        {"\\abs", false},          {"C:evil", false},       {"c:/x", false},
      {"a/../../b", false},   {"a\\..\\b", false},       {"..", false},           {"./x", false},
      {"a/./b", false},       {"a/.", false},            {"", false},             {"line\nbreak", false},
      {std::string("nul\0x", 5), false},
  };
  // An empty reason means safe. The table pins that dots count only as a whole path component, so
  // "..a" and "a..b/c" pass while "a/../../b" fails, and that a backslash separates components
  // just as a slash does.
  for (const Case& c : cases) EXPECT_EQ(UnsafeEntryReason(c.name).empty(), c.safe) << c.name;
}

// What an unpacker refuses besides names: links and other special files.
TEST(ZipEntryNames, LinksAndSpecialFilesAreUnsafeWhateverTheirName) {
  TZipArchiveReader::Entry entry;
  entry.Name = "ok.txt";
  EXPECT_EQ(TZipArchiveReader::UnsafeReason(entry), "");
  entry.Link = true;
  EXPECT_EQ(TZipArchiveReader::UnsafeReason(entry), "link");
  // Cleared so that the next reason can come only from Special.
  entry.Link = false;
  entry.Special = true;
  EXPECT_EQ(TZipArchiveReader::UnsafeReason(entry), "special file");
  // Special is still set here, so this also pins the order of the checks: a bad name is reported
  // before the file kind.
  entry.Name = "../up";
  EXPECT_EQ(TZipArchiveReader::UnsafeReason(entry), "'..' in name");
}

TEST(ZipArchive, BuiltArchivesReadBackWithTheirPassword) {
  const std::string plain = BuildZipArchive({{"a.txt", "alpha", 0}, {"sub/b.txt", std::string(5000, 'b'), 0}}, "");
  TZipArchiveReader reader(plain, "plain.zip");
  // An assertion rather than an expectation, because the read below uses index 1.
  ASSERT_EQ(reader.Entries().size(), 2u);
  EXPECT_EQ(reader.LimitReason(), "");
  std::string bytes;
  ASSERT_EQ(reader.Read(1, "", bytes), TZipArchiveReader::rrOk);
  EXPECT_EQ(bytes, std::string(5000, 'b'));

  const std::string locked = BuildZipArchive({{"s.txt", "secret", 0}}, "pw");
  TZipArchiveReader lockedReader(locked);
  EXPECT_TRUE(lockedReader.Entries()[0].Encrypted);
  // A missing password gives the same result as a wrong one.
  EXPECT_EQ(lockedReader.Read(0, "", bytes), TZipArchiveReader::rrWrongPassword);
  EXPECT_EQ(lockedReader.Read(0, "nope", bytes), TZipArchiveReader::rrWrongPassword);
  // The buffer held 5000 characters from the read of the plain archive, so finding it empty shows
  // that a failed read clears old output instead of leaving it to be taken for the entry.
  EXPECT_TRUE(bytes.empty());
  ASSERT_EQ(lockedReader.Read(0, "pw", bytes), TZipArchiveReader::rrOk);
  EXPECT_EQ(bytes, "secret");
}

// Archives refused by their declared sizes, before a byte of them is
// unpacked.
TEST(ZipArchive, BombsAreRefusedByWhatTheyDeclare) {
  struct Case {
    const char* what;
    std::vector<TZipFixtureEntry> entries;
    // Only a prefix is compared, so the exact ratio or total may vary with the compressor;
    // "expands 1" stops after the first digit for that reason.
    const char* reason;  // the start of LimitReason
  } cases[] = {
      // 2 GiB of zeros in about 2 MB.
      {"entry over the entry limit", {ZeroEntry("big.bin", std::uint64_t{2} << 30)}, "its entry 'big.bin' expands to 2147483648 bytes"},
      // 128 MiB in about 128 KB: under the entry limit, far over the ratio.
      {"entry over the ratio", {ZeroEntry("zeros.bin", std::uint64_t{128} << 20)}, "its entry 'zeros.bin' expands 1"},
      // 40 entries each below the floor, 2.4 GB together.
      {"archive over the ratio", ManyZeroEntries(40, std::uint64_t{60} << 20), "it expands "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string archive = BuildZipFixture(c.entries);
    // Guards the premise of the cases: each archive stays below 3 MiB although it declares from
    // 128 MiB up to 40 * 60 = 2400 MiB.
    EXPECT_LT(archive.size(), std::size_t{3} << 20);
    TZipArchiveReader reader(archive, "bomb.zip");
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(reader.LimitReason().rfind(c.reason, 0), 0u) << reader.LimitReason();
    if (auto e = testing_tools::ExpectThrows<EZipError>([&] { reader.CheckLimits(); })) {
      EXPECT_EQ(std::string(e->what()).rfind("The archive bomb.zip is refused: ", 0), 0u) << e->what();
    }
    // Reading any of it regardless is refused too.
    std::string bytes;
    // In the last case entry 0 is only 60 MiB and breaks no limit by itself, so this read must be
    // refused for the archive as a whole.
    EXPECT_THROW(reader.Read(0, "", bytes), EZipError);
  }
}

TEST(ZipArchive, ExpansionsUnderTheFloorAndTheRatioAreRead) {
  // 1 MiB of zeros expands about a thousand times, but is small.
  const std::string archive = BuildZipFixture({ZeroEntry("zeros.bin", 1u << 20), StoredEntry("a.txt", "abc")});
  // The archive name is left out here; it is optional and otherwise appears in the error text.
  TZipArchiveReader reader(archive);
  EXPECT_EQ(reader.LimitReason(), "");
  std::string bytes;
  ASSERT_EQ(reader.Read(0, "", bytes), TZipArchiveReader::rrOk);
  EXPECT_EQ(bytes, std::string(1u << 20, '\0'));
}

TEST(ZipArchive, AnEntryYieldingMoreThanItDeclaresIsCutOff) {
  // Declares 10 bytes, inflates to 1 MiB.
  TZipFixtureEntry liar = ZeroEntry("liar.bin", 1u << 20);
  // Only the declared size changes; the packed data still inflates to 1048576 bytes.
  liar.Size = 10;
  TZipArchiveReader reader(BuildZipFixture({liar}), "liar.zip");
  // The limits go by declared sizes, so the false 10 passes and only the reading itself can notice
  // the excess.
  EXPECT_EQ(reader.LimitReason(), "");
  std::size_t handed = 0;
  if (auto e = testing_tools::ExpectThrows<EZipError>(
          [&] { reader.ReadTo(0, "", [&handed](const char*, std::size_t size) { handed += size; }); }))
  {
    EXPECT_NE(std::string(e->what()).find("liar.bin"), std::string::npos) << e->what();
  }
  // The sink may see fewer than 10 bytes but never more: the cut has to come before the surplus is
  // handed over, not after.
  EXPECT_LE(handed, 10u);
}

}  // namespace
}  // namespace gs::testing
