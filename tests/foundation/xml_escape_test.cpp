// What the writer puts in attribute values and character data: references a
// reader would otherwise lose, and nothing XML cannot hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

std::string WriteError(TGsXmlFile& f) {
  try {
    f.SaveToString();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no error";
}

// Tab, line feed and carriage return in an attribute are blanks to a reader
// unless written as references; what was read as a reference goes back as one.
TEST(XmlEscape, BreaksInAttributesStayReferences) {
  const std::string doc =
      "<r a=\"x&#10;y&#9;z\" b=\"p&#xA;q&#xD;\" c=\"lit\nbreak\" d=\"mixed\n&#10;\"/>";
  TGsXmlFile f;
  f.FormatOptions = {xfKeepWhiteSpace};
  ASSERT_TRUE(f.LoadFromString(doc));
  ASSERT_NE(f.Root, nullptr);
  EXPECT_EQ(f.Root->Attributes.ReadString(u"a"), u"x\ny\tz");
  EXPECT_EQ(f.Root->Attributes.ReadString(u"b"), u"p\nq\r");
  EXPECT_EQ(f.Root->Attributes.ReadString(u"c"), u"lit\nbreak");
  const std::string out = f.SaveToString();
  EXPECT_NE(out.find("a=\"x&#10;y&#9;z\""), std::string::npos) << out;
  EXPECT_NE(out.find("b=\"p&#xA;q&#xD;\""), std::string::npos) << out;
  EXPECT_NE(out.find("c=\"lit\nbreak\""), std::string::npos) << out;  // as it was read
  EXPECT_NE(out.find("d=\"mixed&#10;&#10;\""), std::string::npos) << out;

  // Made by code: references.
  TGsXmlFile made;
  made.AddNode(std::make_unique<TGsXmlTag>(u"r"))->Attributes.AddString(u"v", u"one\ntwo\tthree\r");
  EXPECT_NE(made.SaveToString().find("<r v=\"one&#10;two&#9;three&#13;\""), std::string::npos)
      << made.SaveToString();
}

TEST(XmlEscape, MarkupCharactersAreNeverPlainWhereTheyWouldBreakTheDocument) {
  // A tolerant read of a '<' in an attribute, and text holding "]]>".
  TGsXmlFile f;
  f.FormatOptions = {xfKeepWhiteSpace};
  f.Entities.OutputForms[peGt] = cfPlain;
  ASSERT_TRUE(f.LoadFromString("<r a=\"1 < 2\">x</r>"));
  f.Root->Value = u"a]]>b > c";
  const std::string out = f.SaveToString();
  EXPECT_NE(out.find("a=\"1 &lt; 2\""), std::string::npos) << out;
  EXPECT_NE(out.find(">a]]&gt;b > c<"), std::string::npos) << out;
}

TEST(XmlEscape, CharactersXmlCannotHoldAreRefused) {
  struct Case {
    const char16_t* text;
    bool attribute;
    const char* code;
  } cases[] = {
      {u"a\u0001b", false, "0001"}, {u"nul\u0000", false, "0000"}, {u"\u001Fx", true, "001F"},
      {u"\uFFFE", true, "FFFE"},    {u"x\uFFFF", false, "FFFF"},  {u"\u000B", true, "000B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TGsXmlFile f;
    TGsXmlTag* r = f.AddNode(std::make_unique<TGsXmlTag>(u"r"));
    const WideString text(c.text, std::char_traits<char16_t>::length(c.text) + (c.code == std::string("0000")));
    if (c.attribute)
      r->Attributes.AddString(u"a", text);
    else
      r->Value = text;
    EXPECT_EQ(WriteError(f), std::string("The character U+") + c.code + " cannot be written in an XML document");
  }
  // Tab, line feed and carriage return in text stay as they are.
  TGsXmlFile ok;
  ok.AddNode(std::make_unique<TGsXmlTag>(u"r"))->Value = u"a\tb\nc";
  EXPECT_NE(ok.SaveToString().find("<r>a\tb\nc</r>"), std::string::npos);
}

// A reader turns a plain carriage return in character data into a line
// feed. Text written from memory sends its carriage returns as references;
// a read document puts each one back in the form it was read in, also one
// cut from the end of a text into its spacing.
TEST(XmlEscape, CarriageReturnsInTextKeepTheirMeaning) {
  struct Case {
    const char* doc;
    const char16_t* value;  // the text as the reader gives it (trimmed)
  } cases[] = {
      {"<r>x&#13;\ny</r>", u"x\r\ny"},
      {"<r>\nun&#13;\n</r>", u"un"},
      {"<r>&#xD;\nlead</r>", u"lead"},
      {"<r>x\r\ny</r>", u"x\r\ny"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    TGsXmlFile f;
    ASSERT_TRUE(f.LoadFromString(c.doc));
    EXPECT_EQ(f.Root->Value.Str(), c.value);
    const std::string out = f.SaveToString();
    EXPECT_NE(out.find(c.doc), std::string::npos) << out;  // byte for byte
  }

  // Streamed: every carriage return is a reference, and a reader that
  // follows the XML rules reads the same text back.
  std::string bytes;
  {
    TGsXmlFile w;
    std::ostringstream stream;
    w.BeginWriteStream(stream);
    w.WriteStartTag(u"r");
    w.WriteTextElement(u"seg", u"one\r\ntwo\rthree\n");
    w.WriteEndTag();
    w.EndWrite();
    bytes = stream.str();
  }
  EXPECT_NE(bytes.find("<seg>one&#13;\ntwo&#13;three\n</seg>"), std::string::npos) << bytes;
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("xmlcr");
  const std::filesystem::path file = dir / "cr.xml";
  std::ofstream(file, std::ios::binary) << bytes;
  const std::string script =
      "python3 -c \"import sys,xml.dom.minidom as m; d=m.parse(sys.argv[1]); "
      "sys.stdout.write(repr(d.getElementsByTagName('seg')[0].firstChild.data))\" " + file.string();
  FILE* pipe = popen(script.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char got[256] = {};
  const std::size_t n = fread(got, 1, sizeof got - 1, pipe);
  pclose(pipe);
  EXPECT_EQ(std::string(got, n), "'one\\r\\ntwo\\rthree\\n'");
  TGsXmlFile back;
  ASSERT_TRUE(back.LoadFromString(bytes));
  EXPECT_EQ(back.Root->GetChild(0)->Value.Str(), u"one\r\ntwo\rthree");
}

// Internal entities in attribute values count against the same cap as
// everywhere else.
TEST(XmlEscape, EntitiesInAttributesAreCapped) {
  std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lollollollollollollollollollollollollollollollollollollol\">";
  for (int i = 1; i <= 5; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><r>";
  for (int i = 0; i < 400; ++i) laughs += "<x a=\"&l5;\"/>";
  laughs += "</r>";
  TGsXmlFile f;
  if (auto e = testing_tools::ExpectThrows<XMLException>([&] { f.LoadFromString(laughs); }, "no error")) {
    EXPECT_NE(std::string(e->what()).find("Entity expansion exceeds the limit"), std::string::npos) << e->what();
  }
}

// Whatever the reader accepts, the default mode writes a document xmllint
// accepts.
TEST(XmlEscape, DefaultModeOutputOfOddInputIsWellFormed) {
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("xmlesc");
  const char* docs[] = {
      "<r a=\"1 < 2\" b='it\"s' c=\"&#10;&#9;\">x &lt; y ]]&gt; z</r>",
      "<!DOCTYPE r [<!ENTITY e \"<b/>\">]><r a=\"&e;\">&e;</r>",
      "<!DOCTYPE r SYSTEM \"none.dtd\"><r a=\"&unknown;\">&other; &amp;other;</r>",
      "<r>\xC2\xA0 &#160; &#xFFFD;</r>",
  };
  for (const char* doc : docs) {
    SCOPED_TRACE(doc);
    TGsXmlFile f;
    ASSERT_TRUE(f.LoadFromString(doc));
    const std::string out = (dir / "out.xml").string();
    f.SaveToFile(out);
    EXPECT_TRUE(testing_tools::XmlLintAccepts(out)) << testing_tools::ReadFileBytes(out);
  }
  std::filesystem::remove_all(dir);
}

// The escaping scans eight characters at a time and copies the runs
// between special characters whole: each special character is escaped
// wherever it falls in a block, and a character XML cannot hold is refused
// wherever it falls.
TEST(XmlEscape, EverySpecialCharacterIsFoundAtEveryPositionOfABlock) {
  const TGsXmlOutputForms forms{cfNamed, cfPlain, cfPlain, cfNamed, cfNamed};
  struct Case {
    char16_t c;
    int mode;
    std::u16string_view written;
  };
  const Case cases[] = {
      {u'&', 0, u"&amp;"},   {u'<', 0, u"&lt;"},    {u'>', 0, u"&gt;"},      {u'"', 0, u"\""},
      {u'\'', 0, u"'"},      {0xA0, 1, u"&#160;"},  {0xA0, 0, u"\u00A0"},   {u'\t', 0, u"\t"},
      {u'\n', 0, u"\n"},     {u'\r', 0, u"\r"},     {0x20AC, 0, u"\u20AC"},
  };
  for (const Case& c : cases) {
    for (std::size_t at = 0; at < 20; ++at) {
      SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<int>(c.c) << " at " << std::dec << at);
      WideString text(20, u'a');
      text[at] = c.c;
      WideString expected = text.substr(0, at);
      expected += c.written;
      expected += text.substr(at + 1);
      EXPECT_EQ(TGsXmlEntities::Escape(text, c.mode, forms), expected);
    }
  }
  for (char16_t bad : {char16_t(0x01), char16_t(0x1F), char16_t(0xFFFE), char16_t(0xFFFF)}) {
    for (std::size_t at = 0; at < 20; ++at) {
      WideString text(20, u'a');
      text[at] = bad;
      EXPECT_THROW(TGsXmlEntities::Escape(text, 0, forms), Exception) << static_cast<int>(bad) << " at " << at;
    }
  }
  // Several in one text, with runs of every length between them.
  EXPECT_EQ(TGsXmlEntities::Escape(u"a<bc&defghijklmnop>q\"<", 0, forms), u"a&lt;bc&amp;defghijklmnop&gt;q\"&lt;");
}

// The UTF-8 writer encodes its text in blocks: a surrogate pair that falls
// on the end of a block is kept whole, a lone surrogate is written as
// U+FFFD as it always was, and text of every length and script reads back
// as it was.
TEST(XmlEscape, WrittenUtf8ReadsBackWholeAcrossBlocks) {
  const WideString pair = u"\U0001F600";
  for (const WideString& lead : {WideString(), WideString(u"x"), WideString(u"\u00E4")}) {
    WideString text = lead;
    for (int i = 0; i < 20000; ++i) text += pair;  // 40,000 units: past a block at either parity
    for (int i = 0; i < 3000; ++i) text += u"a\u00E9\u20AC ";
    text += u'z';  // the reader trims the ends
    TGsXmlFile f;
    TGsXmlTag* root = f.AddNode(std::make_unique<TGsXmlTag>(u"r"));
    root->Value = text;
    const std::string bytes = f.SaveToString();
    EXPECT_EQ(bytes.find("\xEF\xBF\xBD"), std::string::npos);
    TGsXmlFile back;
    back.LoadFromString(bytes);
    ASSERT_NE(back.Root, nullptr);
    EXPECT_TRUE(back.Root->Value == text);
  }
  TGsXmlFile lone;
  lone.AddNode(std::make_unique<TGsXmlTag>(u"r"))->Value = WideString(u"a") + char16_t(0xD800);
  EXPECT_NE(lone.SaveToString().find("<r>a\xEF\xBF\xBD</r>"), std::string::npos);
}

// UTF-16 output longer than a block is whole too.
TEST(XmlEscape, WrittenUtf16ReadsBackWholeAcrossBlocks) {
  WideString text;
  for (int i = 0; i < 25000; ++i) text += u"\U0001F600b";
  for (TGsTextFileFormat format : {tffUtf16Le, tffUtf16Be}) {
    TGsXmlFile f;
    f.SetEncoding(format);
    f.AddNode(std::make_unique<TGsXmlTag>(u"r"))->Value = text;
    const std::string bytes = f.SaveToString();
    TGsXmlFile back;
    back.LoadFromString(bytes);
    ASSERT_NE(back.Root, nullptr);
    EXPECT_TRUE(back.Root->Value == text);
    EXPECT_EQ(back.Encoding(), format);
  }
}

}  // namespace
}  // namespace gs
