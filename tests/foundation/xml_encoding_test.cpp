// Encodings of real files: documents made by iconv in the encodings their
// declarations name, UTF-16 without a mark, and UTF-8 with a broken byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/code_pages.h"
#include "foundation/xml_document.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

class XmlEncodingTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = testing_tools::MakeUniqueTestDir("xmlenc"); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The UTF-8 text converted by iconv; empty when iconv cannot.
  std::string Iconv(const std::string& utf8, const std::string& charset) {
    const std::string in = (dir_ / "in.txt").string();
    std::ofstream(in, std::ios::binary) << utf8;
    TProcessResult r = ExecuteProcess("iconv", {"-f", "UTF-8", "-t", charset, in}, "", rpWait, true);
    if (!r.started || r.exitCode != 0) return std::string();
    return r.standardOutput;
  }
  std::filesystem::path dir_;
};

TEST_F(XmlEncodingTest, DeclaredNamesMatchIgnoringCase) {
  struct Case {
    const char* declared;  // as real files spell it
    const char* charset;   // what iconv makes
    const char* text;
    int codePage;
  } cases[] = {
      {"ISO-8859-1", "ISO-8859-1", "café crème", 28591},
      {"iso-8859-1", "ISO-8859-1", "café crème", 28591},
      {"latin1", "ISO-8859-1", "naïve", 28591},
      {"ISO-8859-15", "ISO-8859-15", "€ œuvre", 28605},
      {"Shift_JIS", "SHIFT_JIS", "日本語のテキスト", 932},
      {"SHIFT_JIS", "SHIFT_JIS", "カタカナ", 932},
      {"Windows-1251", "CP1251", "Привет", 1251},
      {"EUC-JP", "EUC-JP", "日本語", 51932},
      {"KOI8-R", "KOI8-R", "Москва", 20866},
      {"US-ASCII", "ASCII", "plain", 20127},
  };
  int tested = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.declared);
    const std::string utf8 = std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>\n<r a=\"" + c.text +
                             "\">" + c.text + "</r>\n";
    const std::string bytes = Iconv(utf8, c.charset);
    if (bytes.empty()) continue;
    ++tested;
    TGsXmlFile f;
    f.FormatOptions = {xfKeepWhiteSpace};
    ASSERT_TRUE(f.LoadFromString(bytes));
    ASSERT_NE(f.Root, nullptr);
    EXPECT_EQ(WideToUtf8(f.Root->Value), c.text);
    EXPECT_EQ(WideToUtf8(f.Root->Attributes.ReadString(u"a")), c.text);
    EXPECT_EQ(f.Encoding(), tffAnsi);
    EXPECT_EQ(f.CodePage(), c.codePage);
    // Written back in the encoding it declares: the same bytes.
    EXPECT_EQ(f.SaveToString(), bytes);
  }
  if (tested == 0) GTEST_SKIP() << "iconv is missing";
}

TEST_F(XmlEncodingTest, Utf16WithoutAMarkIsKnownByItsFirstCharacter) {
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
  struct Case {
    const char* charset;
    std::string doc;
    TGsTextFileFormat format;
    std::string written;  // what the writer gives back, as UTF-8
  } cases[] = {
      {"UTF-16LE", decl + "\n<r>é😀 ü</r>\n", tffUtf16Le, decl + "\n<r>é😀 ü</r>\n"},
      {"UTF-16BE", decl + "\n<r>é😀 ü</r>\n", tffUtf16Be, decl + "\n<r>é😀 ü</r>\n"},
      // The writer adds the declaration a document lacks.
      {"UTF-16LE", "<r>é😀 ü</r>", tffUtf16Le, decl + "\r\n<r>é😀 ü</r>"},
      {"UTF-16BE", "<r>é😀 ü</r>", tffUtf16Be, decl + "\r\n<r>é😀 ü</r>"},
      // A declaration that names another encoding cannot undo what the
      // bytes show, and is written back with the encoding it has.
      {"UTF-16LE", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r>é😀 ü</r>", tffUtf16Le, decl + "<r>é😀 ü</r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.charset << " " << c.doc);
    const std::string bytes = Iconv(c.doc, c.charset);
    if (bytes.empty()) GTEST_SKIP() << "iconv is missing";
    ASSERT_TRUE(bytes[0] == '\0' || bytes[1] == '\0');  // no mark
    TGsXmlFile f;
    f.FormatOptions = {xfKeepWhiteSpace};
    ASSERT_TRUE(f.LoadFromString(bytes));
    ASSERT_NE(f.Root, nullptr);
    EXPECT_EQ(f.Root->Value, u"é😀 ü");
    EXPECT_EQ(f.Encoding(), c.format);
    EXPECT_FALSE(f.BomFound());
    EXPECT_EQ(f.SaveToString(), Iconv(c.written, c.charset));
  }
}

// 8-bit bytes that name UTF-16 in their declaration stay 8-bit.
TEST_F(XmlEncodingTest, EightBitTextNamingUtf16StaysEightBit) {
  TGsXmlFile f;
  ASSERT_TRUE(f.LoadFromString("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>abc</r>"));
  ASSERT_NE(f.Root, nullptr);
  EXPECT_EQ(f.Root->Value, u"abc");
}

// 1,000 lines of "café" and one stray byte: the document is not silently
// read in a code page; the stray byte's line is named, or, when asked for,
// only that line is read in the code page.
TEST_F(XmlEncodingTest, InvalidUtf8IsAnErrorAtItsLine) {
  for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(static_cast<int>(lineBreak[0]) * 10 + static_cast<int>(std::strlen(lineBreak)));
    std::string doc = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + lineBreak + "<r>" + lineBreak;
    for (int i = 0; i < 1000; ++i) {
      doc += "<c>café</c>";
      if (i == 700) doc += "<bad>\xFF</bad>";  // on line 703
      doc += lineBreak;
    }
    // Past the first read of input, so the error lies in a later chunk too.
    for (int i = 0; i < 40000; ++i) doc += std::string("<d>café</d>") + lineBreak;
    doc += "<late>x\xC3(</late>";  // line 41003
    doc += lineBreak;
    doc += "</r>";

    TGsXmlFile strict;
    if (auto e = testing_tools::ExpectThrows<XMLException>([&] { strict.LoadFromString(doc); }, "no error")) {
      EXPECT_EQ(e->Line(), 703);
      EXPECT_EQ(std::string(e->what()), "XML error in line 703\rThe text is not valid UTF-8");
    }

    const std::string late = doc.substr(0, doc.find("<bad>")) + doc.substr(doc.find("</bad>") + 6);
    TGsXmlFile strictLate;
    if (auto e = testing_tools::ExpectThrows<XMLException>([&] { strictLate.LoadFromString(late); }, "no error")) {
      EXPECT_EQ(e->Line(), 41003);
    }

    TGsXmlFile loose;
    loose.CodePageFallback = true;
    ASSERT_TRUE(loose.LoadFromString(doc));
    ASSERT_NE(loose.Root, nullptr);
    int cafe = 0;
    WideString bad, lateText;
    for (int i = 0; i < loose.Root->ChildCount(); ++i) {
      TGsXmlTag* c = loose.Root->GetChild(i);
      if (c->Name == u"c" || c->Name == u"d") cafe += c->Value == u"café";
      if (c->Name == u"bad") bad = c->Value;
      if (c->Name == u"late") lateText = c->Value;
    }
    EXPECT_EQ(cafe, 40999);  // the one on the stray byte's line is read in the code page too
    EXPECT_EQ(bad, AnsiToWideCP("\xFF", 0));  // the system code page
    EXPECT_EQ(lateText, AnsiToWideCP("x\xC3(", 0));
  }
}

}  // namespace
}  // namespace gs
