// The offline-content file: the golden bytes of a two-document,
// three-language tree, reading it back, and each way a file is refused.
#include "memvault/offline_content.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Builds a native and a translation tree by hand, writes them as offline content and compares the
// bytes with a stored hex text. The bytes are then read into empty trees, which must match the
// first ones node by node. The refusal tests start from the same good bytes, change or cut a few
// of them and expect an exception. Fill is the common source of all these tests, so a change to it
// also changes the golden file, the count of 10 nodes and the patched offsets.
TTmEditNode* Add(TTmEditNode& parent, TTmNodeKind kind, const WideString& text, int id, int node, TTmEditStatus status) {
  auto n = std::make_unique<TTmEditNode>();
  n->Kind = kind;
  n->Text = text;
  n->Id = id;
  n->Node = node;
  n->Status = status;
  // A fixed time keeps the bytes equal from run to run, and one half is exact in a double, so it
  // can be compared with EXPECT_EQ.
  n->Changed = 46000.5;
  // The tree owns the node. The pointer returned lets the caller set further fields in the same
  // line.
  return parent.AddChild(std::move(n));
}

TTmEditNode* Group(TTmNodeTree& tree, TTmNodeKind kind, const WideString& text, int documentId, int languageId) {
  auto n = std::make_unique<TTmEditNode>();
  n->Kind = kind;
  n->Text = text;
  n->DocumentId = documentId;
  n->LanguageId = languageId;
  // Only documents get a creation time; language groups keep 0.
  n->Created = kind == nkDocument ? 45000.25 : 0;
  return tree.AddTop(std::move(n));
}

// Ten nodes in all: 2 documents with 3 segments, and 3 languages with 2 translations. The flags,
// hotkey and lock are spread over single nodes, so that each is written both set and unset.
void Fill(TTmNodeTree& native, TTmNodeTree& translations) {
  TTmEditNode* setup = Group(native, nkDocument, u"setup.rc {English}", 1, 9);
  setup->Expanded = true;
  Add(*setup, nkNative, u"Open", 10, 100, esNative)->Hotkey = u'O';
  Add(*setup, nkNative, u"Close", 11, 101, esNative);
  TTmEditNode* help = Group(native, nkDocument, u"help.txt {English}", 2, 9);
  Add(*help, nkNative, u"Ü", 12, 102, esNative)->Bookmarked = true;
  TTmEditNode* de = Group(translations, nkLanguage, u"German (Germany)", 0, 7);
  // Node 100 is the number of Open in the native tree; a translation names its segment by it.
  TTmEditNode* t = Add(*de, nkTranslation, u"Öffnen", 20, 100, esQAed);
  t->DocumentId = 1;
  t->LockId = 5;
  t->Modified = true;
  // A language without translations, so that an empty group is written and read too.
  Group(translations, nkLanguage, u"French (France)", 0, 12);
  TTmEditNode* fi = Group(translations, nkLanguage, u"Finnish", 0, 11);
  // The id 21 is replaced at once by -1, which brings a negative id into the file.
  Add(*fi, nkTranslation, u"Sulje", 21, 101, esNew)->Id = -1;
}

// Writes 16 bytes to a line and ends the last line too: 20 bytes give one line of 16 and one of 4.
// No bytes give an empty text. The golden file must have the same layout, as the texts are
// compared whole.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char b[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(b, sizeof b, "%02x", bytes[i]);
    out += b;
    out += (i % 16 == 15 || i + 1 == bytes.size()) ? '\n' : ' ';
  }
  return out;
}

// Walks both trees together and compares only the fields that belong to the kind of node: language
// and creation time for groups, the segment's data for the others.
void ExpectSameTree(const TTmEditNode& a, const TTmEditNode& b) {
  SCOPED_TRACE(std::string(a.Text.begin(), a.Text.end()));
  EXPECT_EQ(a.Text, b.Text);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.DocumentId, b.DocumentId);
  EXPECT_EQ(a.Bookmarked, b.Bookmarked);
  EXPECT_EQ(a.Expanded, b.Expanded);
  if (a.IsGroup()) {
    EXPECT_EQ(a.LanguageId, b.LanguageId);
    EXPECT_EQ(a.Created, b.Created);
  } else {
    EXPECT_EQ(a.Id, b.Id);
    EXPECT_EQ(a.Node, b.Node);
    EXPECT_EQ(a.Changed, b.Changed);
    EXPECT_EQ(a.Status, b.Status);
    EXPECT_EQ(a.Modified, b.Modified);
    EXPECT_EQ(a.LockId, b.LockId);
    EXPECT_EQ(a.Hotkey, b.Hotkey);
  }
  // Must stop here on a difference, or the loop would index past the end of the shorter list. It
  // leaves only this call; the callers go on with the next nodes.
  ASSERT_EQ(a.Children.size(), b.Children.size());
  for (std::size_t i = 0; i < a.Children.size(); ++i) ExpectSameTree(*a.Children[i], *b.Children[i]);
}

TEST(OfflineContent, TwoDocumentsAndThreeLanguagesMatchTheGoldenBytesAndReadBack) {
  TTmNodeTree native, translations;
  Fill(native, translations);
  const std::vector<std::uint8_t> bytes = WriteOfflineContent(native, translations);
  const std::string golden =
      testing_tools::ReadFileBytes(fs::path(GS_FIXTURES_DIR) / "memvault" / "two_documents.tmc.hex");
  EXPECT_EQ(Hex(bytes), golden);

  TTmNodeTree n, t;
  EXPECT_EQ(ReadOfflineContent(bytes, "two.tmc", n, t), 10u) << "all nodes of both trees";
  ExpectSameTree(native.Root(), n.Root());
  ExpectSameTree(translations.Root(), t.Root());
  // Writing the trees just read must give the same bytes, which also covers what ExpectSameTree
  // doesn't compare.
  EXPECT_EQ(WriteOfflineContent(n, t), bytes);
}

TEST(OfflineContent, RefusesFilesThatAreNotOfflineContent) {
  TTmNodeTree native, translations;
  Fill(native, translations);
  const std::vector<std::uint8_t> good = WriteOfflineContent(native, translations);
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> patch;
    const char* message;
  };
  // The 12 in the offsets is the length of the header, so 12 + 6 is the seventh byte after it, the
  // version. Cutting the file there leaves 6 bytes, too few for the tree's start.
  const Case cases[] = {
      {"header size 16", [](auto& b) { b[0] = 16; }, "Unknown format"},
      {"shorter than a header", [](auto& b) { b.resize(8); }, "Unknown format"},
      {"no tree after the header", [](auto& b) { b.resize(12 + 6); }, "Unable to load tree structure, not enough data available."},
      {"a wrong signature", [](auto& b) { b[12 + 2] = 'X'; }, "Unable to load tree structure, the format is wrong."},
      {"stream version 3", [](auto& b) { b[12 + 6] = 3; }, "Unable to load tree structure, the version is unknown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy for each case, so that the patches don't add up.
    std::vector<std::uint8_t> bytes = good;
    c.patch(bytes);
    TTmNodeTree n, t;
    // The text is checked only if the expected exception was caught.
    if (auto e = testing_tools::ExpectThrows<EOfflineContentError>([&] { ReadOfflineContent(bytes, "x.tmc", n, t); })) {
      EXPECT_STREQ(e->what(), c.message);
    }
  }
}

TEST(OfflineContent, ReadsAnyVersionAndRefusesCutOrOverlongChunks) {
  TTmNodeTree native, translations;
  Fill(native, translations);
  std::vector<std::uint8_t> bytes = WriteOfflineContent(native, translations);
  // The later copies are made from these bytes and carry the odd version too, so they reach the
  // chunk checks only because the version isn't refused.
  bytes[7] = 0x7F;  // another format version
  TTmNodeTree n, t;
  EXPECT_NO_THROW(ReadOfflineContent(bytes, "v.tmc", n, t));

  // Five bytes less leave the last chunk incomplete.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 5);
  testing_tools::ExpectThrows<EFormatError>([&] { ReadOfflineContent(cut, "cut.tmc", n, t); });
  std::vector<std::uint8_t> longChunk = bytes;
  // The first node chunk's length: past the end of the file.
  longChunk[12 + 12 + 4 + 4 + 3] = 0x7F;
  // The patched byte is the fourth of the length, at offset 35.
  testing_tools::ExpectThrows<EFormatError>([&] { ReadOfflineContent(longChunk, "long.tmc", n, t); });
  std::vector<std::uint8_t> children = bytes;
  // The first document's child count: more children than its chunk holds.
  children[12 + 12 + 4 + 8 + 8 + 3] = 0x40;
  // Here the chunk's length is right and only the count in it, patched at offset 47, is too large,
  // so the reader must check both.
  testing_tools::ExpectThrows<EFormatError>([&] { ReadOfflineContent(children, "children.tmc", n, t); });
}

// Goes through a real file; the content itself is covered by the golden bytes.
TEST(OfflineContent, FileRoundTrip) {
  const fs::path dir = testing_tools::MakeUniqueTestDir("memvault-tmc-");
  TTmNodeTree native, translations;
  Fill(native, translations);
  const std::string file = (dir / "work.tmc").string();
  SaveOfflineContentFile(file, native, translations);
  TTmNodeTree n, t;
  EXPECT_EQ(LoadOfflineContentFile(file, n, t), 10u);
  ExpectSameTree(native.Root(), n.Root());
}

}  // namespace
}  // namespace gs
