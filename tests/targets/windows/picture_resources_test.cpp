/*
 * Checks that icon and cursor groups can be read, written back and kept in step with the images
 * they name. Most tests take real group and image bytes from a sample executable loaded by the
 * fixture, while the plain tests build small byte strings by hand. Group bytes go through
 * ProcessResourceGroup, which asks a callback for a replacement image per id, and UpdateGroupEntry
 * is also called directly to see which fields it derives from an image. Input that is cut short or
 * malformed has to end in EFormatError.
 */
#include "targets/windows/resources/picture_resources.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.h"
#include "targets/windows/resources/resource_reader.h"
#include "tools/winres_test_support.h"

namespace gs {
namespace {

using testing_tools::Bytes;

class WinPictureFixture : public ::testing::Test {
 protected:
  // Skipping here keeps the test body from running, so the helpers below can dereference module_
  // without a check.
  void SetUp() override {
    module_ = testing_tools::LoadWinResFixture();
    if (!module_) GTEST_SKIP() << testing_tools::CachedWinResFixture(testing_tools::PeArch::kX64).error;
  }
  std::vector<std::uint8_t> Data(std::uint16_t type, std::uint16_t name) {
    return testing_tools::ResourceBytes(*module_, type, name);
  }
  // Type 12 is a cursor group and 14 an icon group, the only two types passed here. The callback
  // gets an image id; returning nullopt, or passing no callback at all, leaves the entries as they
  // were.
  std::vector<std::uint8_t> Process(std::uint16_t type, std::uint16_t name, const TGroupImageData& image) {
    auto data = Data(type, name);
    ByteReader in(data, "winres.exe");
    ByteWriter out;
    ProcessResourceGroup(in, type == 12, out, image);
    return out.Take();
  }
  std::unique_ptr<PeModule> module_;
};

TEST_F(WinPictureFixture, GroupsListTheirImagesAndAreWrittenUnchanged) {
  std::vector<std::uint16_t> icons;
  auto icon = Process(14, 1, [&](std::uint16_t id) {
    icons.push_back(id);
    return std::nullopt;
  });
  EXPECT_EQ(icons, (std::vector<std::uint16_t>{1, 2, 3}));
  EXPECT_EQ(testing_tools::Hex(icon), testing_tools::Hex(Data(14, 1)));
  auto cursor = Process(12, 7, {});
  EXPECT_EQ(testing_tools::Hex(cursor), testing_tools::Hex(Data(12, 7)));

  auto iconData = Data(14, 1);
  ByteReader in(iconData, "winres.exe");
  std::string dump = TWinResourceGroup::Read(in, false).Dump();
  // Each entry tells the size of the image resource it names.
  std::string expected = "group 1 count 3\n";
  for (std::uint16_t id = 1; id <= 3; ++id) {
    // The sample's icons grow with their id: 16x16, 32x32 and 48x48.
    int size = 16 * id;
    expected += "  image " + std::to_string(id) + " " + std::to_string(size) + "x" + std::to_string(size) +
                " colours 0 planes 1 bits 32 bytes " + std::to_string(Data(3, id).size()) + "\n";
  }
  EXPECT_EQ(dump, expected);
}

TEST_F(WinPictureFixture, CursorImagesCarryTheirHotSpot) {
  auto image = Data(1, 1);
  TWinCursorImage c = SplitCursorImage(image);
  EXPECT_EQ(c.HotX, 7);
  EXPECT_EQ(c.HotY, 9);
  // The four extra bytes are the two 16-bit hot spot coordinates stored ahead of the image.
  EXPECT_EQ(c.IconData.size() + 4, image.size());
  EXPECT_EQ(MakeCursorImage(c.HotX, c.HotY, c.IconData), image);
  TWinIconImageInfo info = IconImageInfo(c.IconData);
  EXPECT_EQ(info.Width, 32u);
  EXPECT_EQ(info.Height, 32u);
  // The entry rebuilt from the very image it names is the compiler's entry.
  auto groupData = Data(12, 7);
  ByteReader in(groupData, "winres.exe");
  TWinResourceGroup group = TWinResourceGroup::Read(in, true);
  TWinGroupEntry rebuilt = group.Entries.at(0);
  UpdateGroupEntry(rebuilt, true, image);
  // windres writes 1 as the bit count of every cursor; we write the image's.
  EXPECT_EQ(group.Entries[0].BitCount, 1);
  EXPECT_EQ(rebuilt.BitCount, 32);
  // With the bit count levelled, comparing whole entries shows that no other field differs.
  rebuilt.BitCount = 1;
  EXPECT_EQ(rebuilt, group.Entries[0]);
  // Two bytes cannot hold the four-byte hot spot.
  EXPECT_THROW(SplitCursorImage(Bytes().U16(1).b), EFormatError);
}

// Builds only the PNG signature and the IHDR chunk without its checksum or any pixel data, enough
// for reading size and depth. PNG numbers are big-endian but U32 writes little-endian, so
// 0x0D000000 comes out as 00 00 00 0D, the chunk length 13.
std::vector<std::uint8_t> Png(std::uint32_t w, std::uint32_t h, std::uint8_t depth, std::uint8_t colourType) {
  Bytes b;
  b.U8(0x89).Ansi("PNG\r\n\x1a\n").U32(0x0D000000u).Ansi("IHDR");
  for (std::uint32_t v : {w, h}) b.U8(v >> 24).U8(v >> 16).U8(v >> 8).U8(v);
  b.U8(depth).U8(colourType).U8(0).U8(0).U8(0);
  return b.b;
}

TEST(WinPictureTest, EntriesFollowTheImageWritten) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    bool cursor;
    std::uint16_t width, height, bits;
    std::uint8_t colours;
  } cases[] = {
      {"64x64 32-bit icon", testing_tools::MakeIconImage(64, 0), false, 64, 64, 32, 0},
      {"256x256 PNG icon", Png(256, 256, 8, 6), false, 0, 0, 32, 0},
      {"4-bit icon", Bytes().U32(40).U32(32).U32(64).U16(1).U16(4).b, false, 32, 32, 4, 16},
      {"48x48 cursor", MakeCursorImage(3, 4, testing_tools::MakeIconImage(48, 0)), true, 48, 96, 32, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from stale values so that a field left untouched shows up; only the id has to survive
    // the update.
    TWinGroupEntry e;
    e.Width = 16;
    e.Height = 16;
    e.ColorCount = 99;
    e.Id = 5;
    UpdateGroupEntry(e, c.cursor, c.image);
    EXPECT_EQ(e.Width, c.width);
    EXPECT_EQ(e.Height, c.height);
    EXPECT_EQ(e.BitCount, c.bits);
    EXPECT_EQ(e.Planes, 1);
    EXPECT_EQ(e.BytesInRes, c.image.size());
    EXPECT_EQ(e.Id, 5);
    if (!c.cursor) {
      EXPECT_EQ(e.ColorCount, c.colours);
    }
  }
  TWinGroupEntry e;
  EXPECT_THROW(UpdateGroupEntry(e, false, Bytes().Ansi("GIF89a....").b), EFormatError);
}

TEST_F(WinPictureFixture, ReplacedIconOfAnotherSizeIsPickedByWindowsTools) {
  auto bigger = testing_tools::MakeIconImage(64, 0xFF00FF00u);
  // The return type is spelled out because the two returns, a vector and nullopt, would not deduce
  // to one type.
  auto group = Process(14, 1, [&](std::uint16_t id) -> std::optional<std::vector<std::uint8_t>> {
    if (id == 1) return bigger;
    return std::nullopt;
  });
  ByteReader in(group, "out");
  TWinResourceGroup g = TWinResourceGroup::Read(in, false);
  EXPECT_EQ(g.Entries.at(0).Width, 64);
  EXPECT_EQ(g.Entries[0].BytesInRes, bigger.size());
  EXPECT_EQ(g.Entries[1].Width, 32);  // the others are as they were
  // The checks above need no outside tool, so they run before the test can be skipped.
  if (!testing_tools::HaveTool("wrestool")) GTEST_SKIP() << "wrestool is not installed";
  namespace fs = std::filesystem;
  std::string copy = (fs::path(module_->FileName()).parent_path() / "icon-replaced.exe").string();
  // Works on a copy so that the sample executable stays unchanged for the other tests.
  fs::copy_file(module_->FileName(), copy, fs::copy_options::overwrite_existing);
  // As a build writes them: the group and all its images in language 0.
  TWinResourceWriter writer(copy);
  writer.AddItem(14, 1, group, 0);
  writer.AddItem(3, 1, bigger, 0);
  writer.AddItem(3, 2, Data(3, 2), 0);
  writer.AddItem(3, 3, Data(3, 3), 0);
  ASSERT_TRUE(writer.Commit(umReplace));
  // The icon file wrestool makes from the group: its directory says 64x64
  // and the new image follows whole.
  TProcessResult x = ExecuteProcess("wrestool", {"-x", "--type=14", "--name=1", copy}, "", rpWait, true);
  ASSERT_EQ(x.exitCode, 0) << x.standardError;
  const std::string& ico = x.standardOutput;
  // An icon file has a 6-byte header and 16 bytes per entry, 54 bytes for three images. Width and
  // height are the first two bytes of an entry, so the second entry's width is at 6 + 16 = 22.
  // Stopping here on short output keeps the indexing below in range.
  ASSERT_GE(ico.size(), 6u + 3 * 16);
  EXPECT_EQ(static_cast<std::uint8_t>(ico[6]), 64);
  EXPECT_EQ(static_cast<std::uint8_t>(ico[7]), 64);
  EXPECT_EQ(static_cast<std::uint8_t>(ico[6 + 16]), 32);
  std::string image(bigger.begin(), bigger.end());
  EXPECT_NE(ico.find(image), std::string::npos);
  if (testing_tools::HaveTool("llvm-readobj")) {
    TProcessResult ro = ExecuteProcess("llvm-readobj", {"--coff-resources", copy}, "", rpWait, true);
    EXPECT_EQ(ro.exitCode, 0) << ro.standardError;
  }
}

TEST(WinPictureTest, GroupCountsBeyondTheData) {
  ByteWriter out;
  // The header promises three entries and the data ends right after it.
  auto data = Bytes().U16(0).U16(1).U16(3).b;
  ByteReader in(data, "test.exe");
  EXPECT_THROW(ProcessResourceGroup(in, false, out, {}), EFormatError);
}

TEST_F(WinPictureFixture, MalformedGroupsAndImagesEndInFormatErrors) {
  for (auto [type, name] : {std::pair<std::uint16_t, std::uint16_t>{14, 1}, {12, 7}}) {
    // The init-capture copies type because C++17 does not let a lambda capture a structured
    // binding by name.
    testing_tools::ExpectOnlyFormatErrors(Data(type, name), [type = type](ByteSpan d) {
      ByteReader in(d, "fuzz");
      ByteWriter out;
      // Handing the same bytes back as every image sends them through the image parsing too, not
      // just the group parsing.
      ProcessResourceGroup(in, type == 12, out, [&](std::uint16_t) { return std::vector<std::uint8_t>(d.begin(), d.end()); });
    });
  }
  // Cursor images go straight to UpdateGroupEntry, so their hot spot and header are tested without
  // a group around them.
  testing_tools::ExpectOnlyFormatErrors(Data(1, 1), [](ByteSpan d) {
    TWinGroupEntry e;
    UpdateGroupEntry(e, true, d);
  });
}

}  // namespace
}  // namespace gs
