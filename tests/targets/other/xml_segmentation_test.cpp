/*
 * Checks how text is cut into sentences and how the rules for it are stored. The rules are a list
 * of delimiters, a list of exceptions that stop a cut, and some flags. They have two stored forms:
 * the project form holds only what differs from the defaults, while the exported file spells out
 * the flags and delimiters. Both are read back into objects that already hold other entries, to
 * show that reading replaces the lists.
 */
#include "targets/other/xml/sentence_segmentation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// Cuts the text by repeated calls, each on what the previous one left. A length of 0 means no
// further cut, so the rest becomes the last piece; this also guarantees that the loop ends. The
// pieces joined together give the text again.
std::vector<std::string> Sentences(const TXmlSegmentation& segmentation, const WideString& text) {
  std::vector<std::string> out;
  std::u16string_view rest(text);
  while (!rest.empty()) {
    int n = segmentation.NextSentenceLength(rest);
    if (n <= 0) n = static_cast<int>(rest.size());
    out.push_back(WideToUtf8(rest.substr(0, static_cast<std::size_t>(n))));
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  return out;
}

// A length includes the delimiter with its blank: "Hello. " is 7. That blank is why "A.B" is not
// cut. With several delimiters the earliest in the text wins, so "Note: read. Done" is first cut
// after 6.
TEST(XmlSegmentation, SentenceLengthTable) {
  struct Case {
    const char16_t* Text;
    std::vector<const char16_t*> Exceptions;
    int First;
    std::vector<std::string> All;
  } cases[] = {
      {u"Hello. World", {}, 7, {"Hello. ", "World"}},
      {u"Yes! No? ", {}, 5, {"Yes! ", "No? "}},
      {u"Use e.g. this. Then that", {u"e.g."}, 0, {"Use e.g. this. Then that"}},
      {u"Use e.g. this. Then that", {}, 9, {"Use e.g. ", "this. ", "Then that"}},
      {u"Ends. ", {}, 6, {"Ends. "}},
      {u"No delimiter", {}, 0, {"No delimiter"}},
      {u"Note: read. Done", {}, 6, {"Note: ", "read. ", "Done"}},
      // Only the delimiter's first occurrence is tried.
      {u"Dr. Who. Yes", {u"Dr."}, 0, {"Dr. Who. Yes"}},
      {u"A.B", {}, 0, {"A.B"}},
      {u"", {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Text));
    // A new object for each row keeps one row's exceptions out of the next.
    TXmlSegmentation s;
    for (const char16_t* e : c.Exceptions) s.AddException(e);
    EXPECT_EQ(s.NextSentenceLength(c.Text), c.First);
    EXPECT_EQ(Sentences(s, c.Text), c.All);
  }
}

std::string Written(const TXmlSegmentation& s) {
  // The enclosing target element is needed because WriteToXml may write nothing at all, and
  // because ReadBack looks for the segmentation as a child of the root.
  TGsXmlFile file;
  std::ostringstream out;
  file.BeginWriteStream(out);
  file.WriteStartTag(u"target");
  s.WriteToXml(file);
  file.WriteEndTag();
  file.EndWrite();
  return out.str();
}

TXmlSegmentation ReadBack(const std::string& text) {
  TGsXmlFile file;
  file.FormatOptions = TGsXmlFormatOptions{};
  file.LoadFromString(text);
  TXmlSegmentation s;
  s.AddException(u"stale");
  s.LoadFromChildTag(file.Root, u"segmentation");
  return s;
}

TEST(XmlSegmentation, ProjectForm) {
  // An object with default settings leaves no element behind.
  TXmlSegmentation fresh;
  EXPECT_EQ(Written(fresh).find("segmentation"), std::string::npos);

  TXmlSegmentation flags;
  flags.Enabled = true;
  flags.IgnoreAfterNumber = false;
  EXPECT_NE(Written(flags).find("<segmentation enabled=\"1\" number=\"0\"/>"), std::string::npos) << Written(flags);

  TXmlSegmentation removed;
  removed.RemoveDelimiter(u": ");
  removed.RemoveDelimiter(u"absent");
  const std::string text = Written(removed);
  // A removed default has to be recorded as disabled, since the defaults that remain are not
  // listed and a reader would otherwise bring it back.
  EXPECT_NE(text.find("<disabled>: </disabled>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<delimiter>"), std::string::npos) << text;

  TXmlSegmentation full;
  full.Enabled = true;
  full.RemoveDelimiter(u"? ");
  full.AddDelimiter(u"; ");
  full.AddException(u"e.g.");
  full.AddException(u"Dr. ");
  const TXmlSegmentation back = ReadBack(Written(full));
  EXPECT_TRUE(back.IsEqual(full)) << Written(full);
  // Four defaults less "? " plus "; " make four again, with the added one last at index 3. The
  // assertion stops the test before that index could be out of range.
  ASSERT_EQ(back.DelimiterCount(), 4);
  EXPECT_EQ(back.GetDelimiter(3), u"; ");
  EXPECT_EQ(back.GetException(1), u"Dr. ");
  // Reading starts from a new object: the exception read into it before goes.
  EXPECT_TRUE(ReadBack(Written(flags)).IsEqual(flags));
}

TEST(XmlSegmentation, FileExportAndImport) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path folder = testing_tools::TestTempRoot() / ("xmlseg_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string name = (folder / "rules.gxs").string();
  TXmlSegmentation s;
  s.MatchCase = true;
  s.AddException(u"etc.");
  s.SaveToFile(name);
  std::ifstream in(name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Up to three bytes may precede the declaration, enough for a UTF-8 byte order mark. A missing
  // declaration gives npos and fails too.
  EXPECT_LE(bytes.find("<?xml"), 3u) << bytes;
  EXPECT_NE(bytes.find("enabled=\"0\" matchcase=\"1\" whitespace=\"1\" number=\"1\" uppercase=\"1\" lowercase=\"1\""),
            std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("<delimiter>. </delimiter>"), std::string::npos) << bytes;

  TXmlSegmentation imported;
  // Both lists are made to differ from the saved ones, so the import must bring ". " back and drop
  // "old" to be equal.
  imported.RemoveDelimiter(u". ");
  imported.AddException(u"old");
  imported.LoadFromFile(name);
  EXPECT_TRUE(imported.IsEqual(s));

  // A file without a document element empties the lists and keeps the rest.
  std::ofstream(folder / "empty.gxs") << "<?xml version=\"1.0\"?><segmentation/>";
  // The import above left Enabled false, so setting it to true shows whether the next one touches
  // the flags.
  imported.Enabled = true;
  imported.LoadFromFile((folder / "empty.gxs").string());
  EXPECT_EQ(imported.DelimiterCount(), 0);
  EXPECT_EQ(imported.ExceptionCount(), 0);
  EXPECT_TRUE(imported.Enabled);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace gs
