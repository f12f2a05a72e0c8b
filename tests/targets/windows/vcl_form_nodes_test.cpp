// What the form nodes read beside the form model: the class records of the
// compiler in an executable's first section, and a raw stream as the
// components dialog lists it.
#include <gtest/gtest.h>

#include "targets/windows/vcl/pe_class_info.h"
#include "tools/expect_throw.h"
#include "vcl_test_support.h"

namespace gs::testing_tools {
namespace {

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A PE image of one section whose raw data is the given bytes, at image
// base 0x400000 and section address 0x1000.
std::string PeWithSection(const std::string& section) {
  std::string pe(64 + 4 + 20 + 224 + 40, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  Put32(pe, 60, 64);
  pe.replace(64, 4, std::string("PE\0\0", 4));
  pe[64 + 4 + 2] = 1;          // one section
  pe[64 + 4 + 16] = static_cast<char>(224);  // optional header size
  Put32(pe, 64 + 24 + 28, 0x400000);         // image base
  const std::size_t header = 64 + 24 + 224;
  Put32(pe, header + 12, 0x1000);                                  // virtual address
  Put32(pe, header + 16, static_cast<std::uint32_t>(section.size()));  // raw size
  Put32(pe, header + 20, static_cast<std::uint32_t>(pe.size()));       // raw offset
  return pe + section;
}

// One class record at its offset: its cell, kind 7, the name, a class
// reference and the address of the parent's cell.
std::string Record(const std::string& name, std::uint32_t parentCell) {
  std::string r(4, '\0');
  r += '\x07';
  r += static_cast<char>(name.size());
  r += name;
  std::string refs(8, '\0');
  Put32(refs, 0, 0x1234);
  Put32(refs, 4, parentCell);
  return r + refs;
}

class VclPeFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeUniqueTestDir("vclpe"); }
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir / name, bytes);
    return (dir / name).string();
  }
  std::filesystem::path dir;
};

TEST_F(VclPeFileTest, ParentsFollowTheCellsAndLoopsEnd) {
  constexpr std::uint32_t kBase = 0x401000;
  // TForm2 -> TForm1 -> TForm -> (no parent); TLoopA <-> TLoopB.
  std::string section;
  const std::size_t form = 0;
  section += Record("TForm", 0);
  const std::size_t form1 = section.size();
  section += Record("TForm1", kBase + static_cast<std::uint32_t>(form));
  section += Record("TForm2", kBase + static_cast<std::uint32_t>(form1));
  const std::size_t loopA = section.size();
  const std::size_t loopB = loopA + Record("TLoopA", 0).size();
  section += Record("TLoopA", kBase + static_cast<std::uint32_t>(loopB));
  section += Record("TLoopB", kBase + static_cast<std::uint32_t>(loopA));
  section += Record("TBadParent", 0x12);  // below the base
  TPeFile file;
  file.Open(Write("classes.exe", PeWithSection(section)));
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetBaseAddress(), kBase);
  EXPECT_EQ(file.GetParentClassName("TForm2"), "TForm1");
  EXPECT_EQ(file.GetParentClassName("TForm1"), "");  // TForm has no parent reference: no record
  EXPECT_EQ(file.GetParentClassName("TLoopA"), "TLoopB");
  EXPECT_EQ(file.GetParentClassName("TLoopB"), "TLoopA");
  EXPECT_EQ(file.GetParentClassName("TBadParent"), "");
  EXPECT_EQ(file.GetParentClassName("TMissing"), "");
  EXPECT_EQ(file.GetParentClassName("TForm"), "");
}

TEST_F(VclPeFileTest, FilesThatAreNoProgramsGiveNoClasses) {
  TPeFile file;
  file.Open(Write("text.exe", "just some text, long enough to be more than sixty-four bytes of header area!"));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetParentClassName("TForm1"), "");
  // A header that points past the file is a malformed file.
  std::string bad = PeWithSection("");
  Put32(bad, 60, 1u << 30);
  ExpectThrows<EFormatError>([&] { file.Open(Write("bad.exe", bad)); }, "a PE header beyond the file");
}

TEST(VclComponentsDialog, StreamListsPropertiesAndChildren) {
  VCL_REQUIRE_CONVERTER();
  const std::string stream = FormTextToStream(R"(inherited Form2: TForm2
  Caption = 'Second'
  Tag = 7
  Ratio = 1.5
  Visible = False
  Font.Style = [fsBold, fsItalic]
  Hint = 'Gr'#246'n'
  Picture.Data = {0102}
  inline Frame1: TFrame1
    Left = 4
  end
  object Label1: TLabel
    Caption = 'x'
  end
end
)");
  ByteReader input(ByteSpan(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()), "stream");
  input.Skip(4, "signature");
  WideString caption;
  std::vector<TVclComponentItem> items;
  DescribeFormStream(input, caption, items);
  EXPECT_EQ(caption, u"inherited Form2: TForm2");
  std::vector<WideString> texts;
  for (const TVclComponentItem& item : items) texts.push_back(item.Text);
  EXPECT_EQ(texts, (std::vector<WideString>{u"Caption = 'Second'", u"Tag = 7", u"Ratio = 1.5", u"Visible = False",
                                             u"Font.Style = [fsBold,fsItalic]", u"Hint = 'Gr\u00F6n'",
                                             u"Picture.Data", u"inline Frame1: TFrame1", u"object Label1: TLabel"}));
  ASSERT_EQ(items[7].Children.size(), 1u);
  EXPECT_EQ(items[7].Children[0].Text, u"Left = 4");
}

}  // namespace
}  // namespace gs::testing_tools
