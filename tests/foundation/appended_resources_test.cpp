/*
 * Appends resources to a small program image in memory with AppendResources, then checks what
 * TAppendedResources reads back. Parse covers the path over bytes, and one test goes through a
 * file on disk instead. The last test damages a good block in one place at a time. A damaged block
 * has to end in EFormatError, while input whose footer is not recognised counts as a plain
 * program.
 */
#include "foundation/appended_resources.h"

#include <gtest/gtest.h>

#include "foundation/byte_reader.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

using testing_tools::ExpectThrows;

// The literal is split because E is a hex digit and would otherwise become part of the \x7f
// escape. The size is 4 + 200 = 204 bytes, which the dump test expects as its program size.
const std::string kProgram = std::string("\x7f" "ELF", 4) + std::string(200, '\x01');

TAppendedResources Parse(const std::string& bytes) {
  return TAppendedResources::ReadFromBytes(
      {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "setup");
}

TEST(AppendedResources, AProgramWithoutABlockHasNoEntriesAndKeepsItsSize) {
  const TAppendedResources r = Parse(kProgram);
  EXPECT_FALSE(r.HasBlock());
  EXPECT_EQ(r.ProgramSize(), kProgram.size());
  EXPECT_TRUE(r.Entries().empty());
}

// UNINSTALL is passed before INFO, so the sorted result cannot simply be the order of insertion.
TEST(AppendedResources, ResourcesComeBackByTypeAndNameSortedAndTheProgramIsUntouched) {
  const std::string file = AppendResources(
      kProgram, {{"GLOSSANT", "UNINSTALL", "u"}, {"GLOSSANT", "INFO", "<info/>"}, {"LANGUAGEDLL", "DEU", "d"}});
  ASSERT_EQ(file.substr(0, kProgram.size()), kProgram);
  const TAppendedResources r = Parse(file);
  EXPECT_TRUE(r.HasBlock());
  EXPECT_EQ(r.ProgramSize(), kProgram.size());
  EXPECT_EQ(r.Names("GLOSSANT"), (std::vector<std::string>{"INFO", "UNINSTALL"}));
  ASSERT_NE(r.Find("GLOSSANT", "INFO"), nullptr);
  EXPECT_EQ(r.Read(*r.Find("GLOSSANT", "INFO")), "<info/>");
  // Lookup is case-sensitive: the entry INFO is not found as info.
  EXPECT_EQ(r.Find("GLOSSANT", "info"), nullptr);
  EXPECT_EQ(DumpAppendedResources(r), "program 204\nGLOSSANT INFO 7\nGLOSSANT UNINSTALL 1\nLANGUAGEDLL DEU 1\n");
}

TEST(AppendedResources, AppendingToACarrierReplacesItsResourcesAndKeepsTheOthers) {
  const std::string first = AppendResources(kProgram, {{"GLOSSANT", "PACKAGE", "old"}, {"LANGUAGEDLL", "DEU", "d"}});
  const std::string second = AppendResources(first, {{"GLOSSANT", "PACKAGE", "new!"}});
  const TAppendedResources r = Parse(second);
  EXPECT_EQ(r.ProgramSize(), kProgram.size());
  EXPECT_EQ(r.Read(*r.Find("GLOSSANT", "PACKAGE")), "new!");
  EXPECT_EQ(r.Read(*r.Find("LANGUAGEDLL", "DEU")), "d");
  // Equal sizes show that the second append rebuilt the block and left no bytes of the old payload
  // behind.
  EXPECT_EQ(second.size(), AppendResources(kProgram, {{"GLOSSANT", "PACKAGE", "new!"}, {"LANGUAGEDLL", "DEU", "d"}}).size());
}

TEST(AppendedResources, AFileReadFromDiskReadsItsResourcesOnDemand) {
  const auto dir = testing_tools::MakeUniqueTestDir("appended");
  const std::string big(300000, 'z');
  testing_tools::WriteFileBytes(dir / "gssetup", AppendResources(kProgram, {{"GLOSSANT", "PACKAGE", big}}));
  const TAppendedResources r = TAppendedResources::ReadFromFile((dir / "gssetup").string());
  ASSERT_TRUE(r.HasBlock());
  EXPECT_EQ(r.Read(*r.Find("GLOSSANT", "PACKAGE")), big);
}

TEST(AppendedResources, CutOrDamagedBlocksAreFormatErrors) {
  const std::string good = AppendResources(kProgram, {{"GLOSSANT", "PACKAGE", "payload"}});
  const std::size_t footer = good.size() - kAppendedFooterSize;
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string badTable = good;
  badTable[footer] = static_cast<char>(badTable[footer] + 1);  // table offset moved by one
  std::string badEntry = good;
  badEntry[footer - 8] = '\x7f';  // the entry's size reaches past the table
  // Drops four bytes just after the program but keeps the footer whole, so the block is still
  // recognised while its recorded positions no longer fit the shorter file.
  std::string cutPayload = good.substr(0, kProgram.size() + 3) + good.substr(kProgram.size() + 7);
  std::string hugeCount = good;
  hugeCount[footer + 12] = '\xff';
  hugeCount[footer + 13] = '\xff';
  for (const Case& c : {Case{"table offset", badTable}, Case{"entry size", badEntry}, Case{"cut payload", cutPayload},
                        Case{"entry count", hugeCount}}) {
    SCOPED_TRACE(c.what);
    ExpectThrows<EFormatError>([&] { (void)Parse(c.bytes); });
    const std::string copy = c.bytes;
    // The fuzz entry point gets the same bytes that make Parse throw and must return 0, so the
    // format error may not escape from it.
    EXPECT_EQ(FuzzAppendedResources(reinterpret_cast<const std::uint8_t*>(copy.data()), copy.size()), 0);
  }
  // Without its last byte the footer is no footer: a program without a block.
  EXPECT_FALSE(Parse(good.substr(0, good.size() - 1)).HasBlock());
}

}  // namespace
}  // namespace gs
