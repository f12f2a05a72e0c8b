#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "foundation/progress.h"
#include "foundation/xml_document.h"
#include "foundation/xml_strings.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string U8(const WideString& w) { return WideToUtf8(w); }

// Parses UTF-8 text with the given options.
std::unique_ptr<TGsXmlFile> Parse(std::string_view text, TGsXmlFormatOptions options = {xfTrimText},
                                  bool lenient = false) {
  auto f = std::make_unique<TGsXmlFile>();
  f->FormatOptions = options;
  f->Lenient = lenient;
  f->LoadFromString(text);
  return f;
}

// The same as a lenient read, which takes what is not a whole document.
std::unique_ptr<TGsXmlFile> ParseLenient(std::string_view text, TGsXmlFormatOptions options = {xfTrimText}) {
  return Parse(text, options, true);
}

std::string ErrorOf(std::string_view text, TGsXmlFile* file = nullptr) {
  TGsXmlFile local;
  TGsXmlFile& f = file ? *file : local;
  try {
    f.LoadFromString(text);
  } catch (const XMLException& e) {
    return e.what();
  }
  return "no error";
}

TEST(XmlParser, ValueAndChildren) {
  auto f = Parse("<a>x</a>");
  ASSERT_NE(f->Root, nullptr);
  EXPECT_EQ(f->Root->Value, u"x");
  EXPECT_EQ(f->Root->ChildCount(), 0);

  f = Parse("<a> <b/> </a>");
  ASSERT_EQ(f->Root->ChildCount(), 1);
  EXPECT_EQ(f->Root->GetChild(0)->Kind, xnEmptyElement);

  f = Parse("<a> <b/> </a>", {xfTrimText, xfKeepWhiteSpace});
  ASSERT_EQ(f->Root->ChildCount(), 3);
  EXPECT_EQ(f->Root->GetChild(0)->Kind, xnWhiteSpace);
  EXPECT_EQ(f->Root->GetChild(2)->Kind, xnWhiteSpace);

  for (TGsXmlFormatOptions o : {TGsXmlFormatOptions{}, TGsXmlFormatOptions{xfTrimText}}) {
    f = Parse("<a>  </a>", o);
    EXPECT_EQ(f->Root->Value, u"  ");
  }

  f = Parse("<a>x<b/>y</a>");
  ASSERT_EQ(f->Root->ChildCount(), 3);
  EXPECT_EQ(f->Root->GetChild(0)->Kind, xnText);
  EXPECT_EQ(f->Root->GetChild(0)->Value, u"x");
  EXPECT_EQ(f->Root->GetChild(1)->Name, u"b");
  EXPECT_EQ(f->Root->GetChild(2)->Value, u"y");
}

// One line per node: depth, kind, name, value, and the spacing kept.
std::string Dump(const TGsXmlTag& t, int depth = 0) {
  std::string out = std::string(static_cast<std::size_t>(depth), ' ') + std::to_string(t.Kind) + " " + U8(t.Name) +
                    "=" + U8(t.Value) + "|" + U8(t.LeadingSpace()) + "|" + U8(t.TrailingSpace()) + "| #" +
                    std::to_string(t.Occurrence) + (t.HasText ? " text" : "") + "\n";
  for (int i = 0; i < t.ChildCount(); ++i) out += Dump(*t.GetChild(i), depth + 1);
  return out;
}

// An element's first text becomes its value at the end tag, or its first
// child when anything else follows it.
TEST(XmlParser, FirstTextOfAnElement) {
  struct Case {
    const char* xml;
    const char* dump;
    bool lenient = false;
  };
  const Case cases[] = {
      {"<a>x</a>", "4 a=x||| # text\n"},
      // The first read of input ends in front of "</a>": the run's trailing
      // space is still kept.
      {"<a> x&amp;y </a>", "4 a=x&y| | | # text\n"},
      {"<a>\t&#65;\r\n</a>", "4 a=A|\t|\r\n| # text\n"},
      {"<a>x<!--c--></a>", "4 a=||| # text\n 6 =x||| #0\n 8 =c||| #0\n"},
      {"<a>x<b/>y</a>", "4 a=||| # text\n 6 =x||| #0\n 5 b=||| #0\n 6 =y||| #1\n"},
      {"<a><b>x</a>", "4 a=||| #\n 4 b=x||| #0 text\n", true},  // the end tag closes b
      {"<a>x", "4 a=||| # text\n 6 =x||| #0\n", true},         // input ends in the element
      {"<a>x<![CDATA[y]]></a>", "4 a=||| # text\n 6 =x||| #0\n 3 =y||| #0\n"},
      {"<a><b>x</b>y</a>", "4 a=||| # text\n 4 b=x||| #0 text\n 6 =y||| #0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    auto f = Parse(c.xml, {xfTrimText}, c.lenient);
    ASSERT_NE(f->Root, nullptr);
    // Occurrence of the root itself is not of interest.
    std::string dump = Dump(*f->Root);
    dump.replace(dump.find('#'), dump.find_first_of(" \n", dump.find('#')) - dump.find('#'), "#");
    EXPECT_EQ(dump, c.dump);
  }
  // A failure after the text keeps the text in the tree read so far.
  TGsXmlFile f;
  EXPECT_NE(ErrorOf("<a>x<?xml version=\"1.1\"?></a>", &f), "no error");
  ASSERT_NE(f.Root, nullptr);
  ASSERT_EQ(f.Root->ChildCount(), 1);
  EXPECT_EQ(f.Root->GetChild(0)->Value, u"x");
  // Handed elements read their text the same way.
  TGsXmlFile events;
  std::vector<std::string> seen;
  events.OnTag = [&](TGsXmlFile& file, TGsXmlTag& tag, TGsXmlTagAction&) {
    if (tag.Name == u"tu") seen.push_back(Dump(*file.CurrentTag()));
  };
  events.LoadFromString("<r><tu>x</tu><tu> <s>y</s>z</tu></r>");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "4 tu=x||| #0 text\n");
  EXPECT_EQ(seen[1], "4 tu=||| #0 text\n 4 s=y||| #0 text\n 6 =z||| #0\n");
}

// Occurrence numbers of long sibling lists (kept per name by the reader)
// equal the count of earlier siblings of the same name and kind family.
TEST(XmlParser, OccurrencesOfManySiblings) {
  std::string xml = "<r>";
  for (int i = 0; i < 200; ++i) {
    xml += "<n" + std::to_string(i % 7) + (i % 3 ? "/>" : "></n" + std::to_string(i % 7) + ">");
    if (i % 5 == 0) xml += "t<!--c-->";
  }
  xml += "</r>";
  auto f = Parse(xml);
  ASSERT_GT(f->Root->ChildCount(), 200);
  for (int i = 0; i < f->Root->ChildCount(); ++i) {
    const TGsXmlTag* c = f->Root->GetChild(i);
    int expected = 0;
    const bool element = c->Kind == xnElement || c->Kind == xnEmptyElement;
    if (element || c->Kind == xnText) {
      for (int j = 0; j < i; ++j) {
        const TGsXmlTag* e = f->Root->GetChild(j);
        const bool same = element ? (e->Kind == xnElement || e->Kind == xnEmptyElement) : e->Kind == xnText;
        if (same && e->Name == c->Name) ++expected;
      }
    }
    ASSERT_EQ(c->Occurrence, expected) << "child " << i;
  }
  // Elements handed one after another (and freed) each number their own
  // children from 0.
  TGsXmlFile events;
  std::string groups = "<r>";
  for (int g = 0; g < 4; ++g) {
    groups += "<g>";
    for (int i = 0; i < 50; ++i) groups += "<x/>";
    groups += "</g>";
  }
  groups += "</r>";
  int checked = 0;
  events.OnTag = [&](TGsXmlFile& file, TGsXmlTag& tag, TGsXmlTagAction&) {
    if (tag.Name != u"g") return;
    TGsXmlTag* g = file.CurrentTag();
    ASSERT_EQ(g->ChildCount(), 50);
    EXPECT_EQ(g->GetChild(49)->Occurrence, 49);
    ++checked;
  };
  events.LoadFromString(groups);
  EXPECT_EQ(checked, 4);
}

TEST(XmlParser, TrimKeepsSpaceForWriting) {
  auto f = Parse("<a>  x  </a>");
  EXPECT_EQ(f->Root->Value, u"x");
  EXPECT_EQ(f->Root->LeadingSpace(), u"  ");
  EXPECT_EQ(f->Root->TrailingSpace(), u"  ");
  f->SetWriteBom(false);
  f->WriteEncoding = false;
  EXPECT_EQ(f->SaveToString(), "<?xml version=\"1.0\"?>\r\n<a>  x  </a>");

  f = Parse("<a b=\" x \"/>");
  EXPECT_EQ(f->Root->Attributes.ReadString(u"b"), u"x");
}

TEST(XmlParser, CharacterReferencesAndSeenForms) {
  auto f = Parse("<a>&lt;&#60;&#x3C;</a>");
  EXPECT_EQ(f->Root->Value, u"<<<");
  EXPECT_EQ(f->Entities.OutputForms[peLt], cfNamed);

  f = Parse("<a>&#60;</a>");
  EXPECT_EQ(f->Entities.OutputForms[peLt], cfDecimal);
  f->SetWriteBom(false);
  EXPECT_NE(f->SaveToString().find("<a>&#60;</a>"), std::string::npos);

  // Beyond the BMP a reference becomes its surrogate pair.
  f = Parse("<a>&#x1F600;&#128512;</a>");
  EXPECT_EQ(f->Root->Value, u"\U0001F600\U0001F600");
}

TEST(XmlParser, MalformedReferencesFailWithTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"<a>\n&#X41;</a>", "XML error in line 2\r'$41' is not a valid integer value"},
      {"<a>\n\n&#xD800;</a>", "XML error in line 3\rCharacter reference \"&#xD800;\" does not name a valid character"},
      {"<a>&#xFFFE;</a>", "XML error in line 1\rCharacter reference \"&#xFFFE;\" does not name a valid character"},
      {"<a>&#1114112;</a>", "XML error in line 1\rCharacter reference \"&#1114112;\" does not name a valid character"},
      {"<?xml version=\"1.1\"?><a/>", "XML error in line 1\rUnknown XML version: 1.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string m = ErrorOf(c.text);
    // "$41" depends on how the digits are shown; the line and kind matter.
    if (std::string(c.text).find("&#X") != std::string::npos)
      EXPECT_EQ(m.rfind("XML error in line 2\r", 0), 0u) << m;
    else
      EXPECT_EQ(m, c.message);
  }
}

// Lines are counted in blocks over the decoded text; the number reported far
// into a file, past several reads of input, must match every break style.
TEST(XmlParser, LineNumbersFarIntoTheFile) {
  for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
    for (int lines : {1, 5, 3001, 40000}) {
      SCOPED_TRACE(testing::Message() << lines << " lines, break " << static_cast<int>(lineBreak[0]) << "/"
                                      << std::strlen(lineBreak));
      std::string xml = "<r>";
      for (int i = 1; i < lines; ++i) xml += std::string("<x a=\"") + std::to_string(i) + "\">t</x>" + lineBreak;
      xml += "<x>&#xD800;</x></r>";
      EXPECT_EQ(ErrorOf(xml).rfind("XML error in line " + std::to_string(lines) + "\r", 0), 0u) << ErrorOf(xml);
    }
  }
}

TEST(XmlParser, BareAmpersandIsAnUnknownEntity) {
  EXPECT_EQ(ErrorOf("<a>AT & T</a>"),
            "Entity \"& T;\" is unknown. Use plain characters (e.g. \"A\") or numeric entities (e.g. \"&#65;\" or "
            "\"&#x41;\").");
}

TEST(XmlParser, InternalEntityMarkupAndAttributes) {
  auto f = Parse("<!DOCTYPE r [<!ENTITY e \"<b/>\">]><r>&e;<c x=\"&e;\"/></r>");
  ASSERT_NE(f->Root, nullptr);
  ASSERT_EQ(f->Root->ChildCount(), 2);
  EXPECT_EQ(f->Root->GetChild(0)->Name, u"b");
  // Attribute values expand internal entities too.
  EXPECT_EQ(f->Root->GetChild(1)->Attributes.ReadString(u"x"), u"<b/>");
  f = std::make_unique<TGsXmlFile>();
  f->EntityKinds = {ekPredefined};
  f->LoadFromString("<!DOCTYPE r [<!ENTITY e \"v\">]><r><c x=\"&e;\"/></r>");
  EXPECT_EQ(f->Root->GetChild(0)->Attributes.ReadString(u"x"), u"&e;");
  // Not expanded, they are written back as the references they were, in
  // text and in attributes; a text that only looks like one is escaped.
  f = std::make_unique<TGsXmlFile>();
  f->EntityKinds = {ekPredefined};
  f->LoadFromString("<!DOCTYPE r [<!ENTITY product \"Glossy\">]><r>Use &product;<c x=\"&product; 2\"/></r>");
  const std::string saved = f->SaveToString();
  EXPECT_NE(saved.find("Use &product;"), std::string::npos) << saved;
  EXPECT_NE(saved.find("x=\"&product; 2\""), std::string::npos) << saved;
  EXPECT_EQ(saved.find("&amp;"), std::string::npos) << saved;

  f = Parse("<!DOCTYPE r [<!ENTITY who 'World'><!ENTITY hi \"Hello &who;\">]><r>&hi;!</r>");
  EXPECT_EQ(f->Root->Value, u"Hello World!");
}

// A declared entity's reference that lacks its ';' ends with its run of
// text, as a predefined one does: the '<' after it still opens the next
// tag, and at the end of the input the reading stops with the document's
// own error instead of reading past its text (fuzz finding).
TEST(XmlParser, EntityReferenceWithoutItsSemicolonEndsWithItsText) {
  auto f = Parse("<!DOCTYPE r [<!ENTITY e \"x\">]><r>t&e<c/>u&amp</r>");
  ASSERT_NE(f->Root, nullptr);
  ASSERT_EQ(f->Root->ChildCount(), 3);
  EXPECT_EQ(f->Root->GetChild(0)->Value, u"tx");
  EXPECT_EQ(f->Root->GetChild(1)->Name, u"c");
  EXPECT_EQ(f->Root->GetChild(2)->Value, u"u&");
  for (const char* cut : {"<!DOCTYPE r [<!ENTITY e \"\">]><r>t&amp;&e", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e"}) {
    SCOPED_TRACE(cut);
    EXPECT_NE(ErrorOf(cut), "no error");
  }
}

// The five predefined names always mean their characters, also when a
// document declares them again; names that only resemble them are looked up
// among the declared ones.
TEST(XmlParser, PredefinedNamesAndTheirNeighbours) {
  auto f = Parse(
      "<!DOCTYPE r [<!ENTITY amp \"X\"><!ENTITY lt \"Y\"><!ENTITY at \"1\"><!ENTITY gtx \"2\">"
      "<!ENTITY quo \"3\"><!ENTITY l \"4\"><!ENTITY aposs \"5\">]>"
      "<r a=\"&amp;&lt;&gt;&quot;&apos;\">&amp;&lt;&gt;&quot;&apos;|&at;&gtx;&quo;&l;&aposs;</r>");
  ASSERT_NE(f->Root, nullptr);
  EXPECT_EQ(f->Root->Value, u"&<>\"'|12345");
  EXPECT_EQ(f->Root->Attributes.ReadString(u"a"), u"&<>\"'");
  EXPECT_NE(ErrorOf("<r>&gx;</r>").find("Entity \"&gx;\" is unknown"), std::string::npos);
}

// Runs of line breaks, several in one block of the line counter, and blocks
// that end or begin in the middle of a CR LF pair.
TEST(XmlParser, LineNumbersOverRunsOfBlankLines) {
  for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
    for (int run : {1, 2, 3, 4, 5, 7, 8, 9, 17}) {
      SCOPED_TRACE(testing::Message() << "run " << run << ", break " << std::strlen(lineBreak));
      std::string xml = "<r>";
      int lines = 1;
      for (int i = 0; i < 50; ++i) {
        xml += std::string(static_cast<std::size_t>(i % 3), 'x') + "<x/>";
        for (int k = 0; k < run; ++k) xml += lineBreak;
        lines += run;
      }
      xml += "<x>&#xD800;</x></r>";
      EXPECT_EQ(ErrorOf(xml).rfind("XML error in line " + std::to_string(lines) + "\r", 0), 0u) << ErrorOf(xml);
    }
  }
}

TEST(XmlParser, TolerantEndTags) {
  auto f = ParseLenient("<a><b>x</x\n></a>");
  ASSERT_EQ(f->Root->ChildCount(), 1);
  EXPECT_EQ(f->Root->GetChild(0)->Value, u"x");
  EXPECT_EQ(f->Root->GetChild(0)->EndSpace(), u"\n");
  f = ParseLenient("</z><a/>");
  ASSERT_NE(f->Root, nullptr);
  EXPECT_EQ(f->Root->Name, u"a");
  EXPECT_EQ(ErrorOf("<a></a <b>"), "XML error in line 1\rInvalid XML file");
}

TEST(XmlParser, UpperCaseDeclarationIsAnInstruction) {
  auto f = Parse("<?XML version=\"1.0\"?><a/>");
  ASSERT_GE(f->NodeCount(), 1);
  EXPECT_EQ(f->GetNode(0)->Kind, xnInstruction);
  EXPECT_EQ(f->GetNode(0)->Value, u"XML version=\"1.0\"");
}

TEST(XmlParser, OtherNodeKinds) {
  auto f = Parse("<?pi data?><!--c--><r><![CDATA[<x>&]]><%s%></r>");
  ASSERT_EQ(f->NodeCount(), 3);
  EXPECT_EQ(f->GetNode(0)->Value, u"pi data");
  EXPECT_EQ(f->GetNode(1)->Kind, xnComment);
  EXPECT_EQ(f->GetNode(1)->Value, u"c");
  ASSERT_EQ(f->Root->ChildCount(), 2);
  EXPECT_EQ(f->Root->GetChild(0)->Kind, xnCData);
  EXPECT_EQ(f->Root->GetChild(0)->Value, u"<x>&");
  EXPECT_EQ(f->Root->GetChild(1)->Kind, xnScript);
}

TEST(XmlParser, BrokenEndsTerminate) {
  for (bool lenient : {false, true}) {
    for (const char* text : {"<a><!-- open", "<a><![CDATA[x", "<a><?pi", "<a><%x", "<!DOCTYPE a [", "<a b=\"1",
                             "<a", "<", "<a></a", "<!", "<a>&"}) {
      SCOPED_TRACE(text);
      TGsXmlFile f;
      f.Lenient = lenient;
      try {
        f.LoadFromString(text);
        EXPECT_TRUE(lenient) << "a strict read took it";
      } catch (const XMLException&) {
      }
    }
  }
}

// A strict read (the default) refuses what is not a well-formed document,
// with the line and column of the fault and what was expected and found.
TEST(XmlParser, StrictReadRefusesWhatIsNotWellFormed) {
  struct Case {
    const char* xml;
    const char* error;
  };
  const Case cases[] = {
      // Cut short, or an end tag missing.
      {"<document>\n  <target name=\"a\">\n    <row/>\n",
       "XML error in line 4, column 1\rthe document ends before the element <target> opened in line 2 is closed"},
      {"<a>\n<b>\n</a>", "XML error in line 3, column 1\rexpected </b> to close the element opened in line 2, found </a>"},
      {"<a></a></b>", "XML error in line 1, column 8\rthe end tag </b> closes no open element"},
      {"<a><b>x</b ></a >\n</c>", "XML error in line 2, column 1\rthe end tag </c> closes no open element"},
      {"<a><b>x</b y></a>", "XML error in line 1, column 12\rexpected '>' or '/>' to end the tag </b>, found 'y>'"},
      {"<a><b", "XML error in line 1, column 4\rthe document ends inside the tag <b>"},
      {"<a></a", "XML error in line 1, column 4\rthe document ends inside the tag </a>"},
      {"<a><!-- note", "XML error in line 1, column 4\rthe document ends inside a comment"},
      {"<a><![CDATA[x", "XML error in line 1, column 4\rthe document ends inside a CDATA section"},
      {"<a><?pi x", "XML error in line 1, column 4\rthe document ends inside a processing instruction"},
      {"<!DOCTYPE a [ <!ENTITY", "XML error in line 1, column 1\rthe document ends inside the document type declaration"},
      // Conflict markers of a merge.
      {"<a>\n<<<<<<< HEAD\n<b/>\n=======\n<c/>\n>>>>>>> other\n</a>",
       "XML error in line 2, column 2\rexpected an element name, found '<<<<<<'"},
      // Names, '=', quotes.
      {"<1a/>", "XML error in line 1, column 2\rexpected an element name, found '1a'"},
      {"< a/>", "XML error in line 1, column 2\rexpected an element name, found ' a/>'"},
      {"<a b c=\"1\"/>", "XML error in line 1, column 6\rexpected '=' after the attribute name b, found 'c=\"1\"/>'"},
      {"<a x>y</a>", "XML error in line 1, column 5\rexpected '=' after the attribute name x, found '>'"},
      {"<a b=1/>", "XML error in line 1, column 6\rexpected a quote to begin the value of the attribute b, found '1/>'"},
      {"<a b=\"1/>\n</a>", "XML error in line 1, column 6\rthe value of the attribute b has no closing quote"},
      {"<a b=\"1 < 2\"/>", "XML error in line 1, column 9\rthe value of the attribute b holds a '<'"},
      {"<a b=\"1\" b=\"2\"/>", "XML error in line 1, column 10\rthe attribute b is given twice"},
      {"<a b=\"1\"c/>", "XML error in line 1, column 10\rexpected '=' after the attribute name c, found '/'"},
      // Names met before still have each new name looked at, and a name met
      // again is still given twice.
      {"<a b=\"1\"><a b=\"2\"/><a 1b=\"3\"/></a>",
       "XML error in line 1, column 23\rexpected an attribute name, found '1b'"},
      {"<a b=\"1\"><a b=\"2\"/><a b=\"3\" b=\"4\"/></a>", "XML error in line 1, column 29\rthe attribute b is given twice"},
      {"<a><b/><b/><b/><b/><b/><b/><b/><b/><b/><1b/></a>", "XML error in line 1, column 41\rexpected an element name, found '1b'"},
      {"<a b=\"1\" ? >", "XML error in line 1, column 10\rexpected '>' or '/>' to end the tag <a>, found '?'"},
      // One root, nothing but white space beside it.
      {"<a/><b/>", "XML error in line 1, column 5\ra second root element <b>: a document has one root element"},
      {"<a/>\ntext", "XML error in line 2, column 1\rtext outside the root element, found 'text'"},
      {"x<a/>", "XML error in line 1, column 1\rtext outside the root element, found 'x<a/>'"},
      {"<!-- only -->", "XML error in line 1, column 14\rthe document has no root element"},
      {"<a><!ELEMENT a ANY></a>", "XML error in line 1, column 4\rexpected a comment, a CDATA section or a document type, found '<!ELEMENT'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(ErrorOf(c.xml), c.error);
    // A lenient read takes it.
    TGsXmlFile lenient;
    lenient.Lenient = true;
    EXPECT_NO_THROW(lenient.LoadFromString(c.xml));
  }
  // What a document may hold besides its root, and names of every kind.
  for (const char* xml :
       {"<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<!-- c -->\n<r/>\n<?pi x?>\n<!-- d -->\n",
        "\xEF\xBB\xBF<r a.b-c:d_e=\"1\" _x='2'><\xC3\xA9t\xC3\xA9 x=\"&lt;\"/></r>", "<r>&lt;a&gt; &amp; b</r>"}) {
    SCOPED_TRACE(xml);
    EXPECT_EQ(ErrorOf(xml), "no error");
  }
}

// The column counts from the line's start also when the line began in a
// part of the input the reader has let go of.
TEST(XmlParser, StrictErrorsFarIntoALongLine) {
  std::string doc = "<r>\n";
  for (int i = 0; i < 30000; ++i) doc += "<i v=\"" + std::to_string(i % 10) + "\"/>";
  const std::size_t column = doc.size() - 4 + 1;
  doc += "<i v=1/></r>";
  TGsXmlFile f;
  try {
    f.LoadFromString(doc);
    FAIL() << "no error";
  } catch (const XMLException& e) {
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(e.Column(), static_cast<int>(column) + 5);
    EXPECT_EQ(WideToUtf8(e.Reason()), "expected a quote to begin the value of the attribute v, found '1/>'");
  }
}

// The event mode checks the elements it hands as a tree read does.
TEST(XmlParser, StrictEventModeMatchesTheHandedElements) {
  for (const char* xml : {"<r><a><b/></a>", "<r><a></b></r>", "<r/><r/>"}) {
    SCOPED_TRACE(xml);
    TGsXmlFile f;
    int handed = 0;
    f.OnTag = [&](TGsXmlFile&, TGsXmlTag&, TGsXmlTagAction&) { ++handed; };
    EXPECT_THROW(f.LoadFromString(xml), XMLException);
  }
  // A handler that stops the read leaves the rest unread and is no fault.
  TGsXmlFile f;
  f.OnTag = [&](TGsXmlFile&, TGsXmlTag& tag, TGsXmlTagAction& action) {
    if (tag.Name == u"stop") action = taStop;
  };
  EXPECT_FALSE(f.LoadFromString("<r><stop/><a>"));
}

class XmlTestDir {
 public:
  XmlTestDir() : path_(testing_tools::MakeUniqueTestDir("xml-")) {}
  ~XmlTestDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

TEST(XmlParser, ExternalFilesAreNotReadByDefault) {
  XmlTestDir dir;
  dir.Write("doc.xml",
            "<!DOCTYPE r [<!ENTITY pw SYSTEM \"/etc/passwd\"><!ENTITY near SYSTEM \"near.txt\">]><r>[&pw;][&near;]</r>");
  dir.Write("near.txt", "local text");
  // Not read, the references are kept as they stand and written back so.
  TGsXmlFile f;
  f.LoadFromFile(dir.File("doc.xml"));
  EXPECT_EQ(f.Root->Value, u"[&pw;][&near;]");
  EXPECT_NE(f.SaveToString().find("<r>[&pw;][&near;]</r>"), std::string::npos) << f.SaveToString();

  // Turned on, only files below the document's folder are read.
  TGsXmlFile on;
  on.Entities.ExternalAccess = eaLocal;
  on.LoadFromFile(dir.File("doc.xml"));
  EXPECT_EQ(on.Root->Value, u"[&pw;][local text]");

  TGsXmlFile strict;
  strict.Entities.UnresolvedAreErrors = true;
  if (auto e = testing_tools::ExpectThrows<XMLException>([&] { strict.LoadFromFile(dir.File("doc.xml")); }, "no error")) {
    EXPECT_EQ(std::string(e->what()).rfind("Entity \"&pw;\" is unknown", 0), 0u) << e->what();
  }
}

TEST(XmlParser, ExternalDtdsWhenAllowed) {
  XmlTestDir dir;
  dir.Write("defs.dtd", "<!ENTITY greet \"hello\">");
  dir.Write("a.xml", "<!DOCTYPE r SYSTEM \"defs.dtd\"><r>&greet;</r>");
  dir.Write("b.xml", "<!DOCTYPE r SYSTEM \"missing.dtd\"><r/>");
  dir.Write("c.xml", "<!DOCTYPE r SYSTEM \"missing.ent\"><r/>");
  {
    // Not loaded, so the entity may be declared there: the reference is
    // kept, an attribute's too, and both are written back as references.
    dir.Write("a2.xml", "<!DOCTYPE r SYSTEM \"defs.dtd\"><r a=\"x&greet;\">&greet;</r>");
    TGsXmlFile off;
    off.LoadFromFile(dir.File("a2.xml"));
    EXPECT_EQ(off.Root->Value, u"&greet;");
    EXPECT_EQ(off.Root->Attributes.ReadString(u"a"), u"x&greet;");
    EXPECT_NE(off.SaveToString().find("<r a=\"x&greet;\">&greet;</r>"), std::string::npos) << off.SaveToString();
    // Text that only looks like the reference is still written escaped.
    off.Root->Value = u"&amp;";
    EXPECT_NE(off.SaveToString().find("<r a=\"x&greet;\">&amp;amp;</r>"), std::string::npos) << off.SaveToString();

    TGsXmlFile strict;
    strict.Entities.UnresolvedAreErrors = true;
    if (auto e = testing_tools::ExpectThrows<XMLException>([&] { strict.LoadFromFile(dir.File("a.xml")); }, "the DTD was read")) {
      EXPECT_EQ(std::string(e->what()).rfind("Entity \"&greet;\" is unknown", 0), 0u) << e->what();
    }
  }
  TGsXmlFile f;
  f.Entities.ExternalAccess = eaLocal;
  f.LoadFromFile(dir.File("a.xml"));
  EXPECT_EQ(f.Root->Value, u"hello");

  TGsXmlFile missing;
  missing.Entities.ExternalAccess = eaLocal;
  EXPECT_TRUE(missing.LoadFromFile(dir.File("b.xml")));
  if (auto e = testing_tools::ExpectThrows<XMLException>([&] { missing.LoadFromFile(dir.File("c.xml")); }, "missing.ent was accepted")) {
    EXPECT_NE(std::string(e->what()).find("Could not find the included file: " + dir.File("missing.ent")),
              std::string::npos)
        << e->what();
  }
  TGsXmlFile ignored;
  ignored.Entities.ExternalAccess = eaLocal;
  ignored.IgnoreExternalDtd = true;
  EXPECT_TRUE(ignored.LoadFromFile(dir.File("c.xml")));
}

TEST(XmlParser, HostileEntitiesFailFast) {
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
  laughs += "<!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n";
  for (int i = 2; i <= 9; ++i) {
    std::string prev = "&lol" + std::to_string(i - 1) + ";";
    laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += prev;
    laughs += "\">\n";
  }
  laughs += "]>\n<lolz>&lol9;</lolz>";
  std::string m = ErrorOf(laughs);
  EXPECT_EQ(m.rfind("XML error in line ", 0), 0u) << m;
  EXPECT_NE(m.find("Entity expansion exceeds the limit"), std::string::npos) << m;

  m = ErrorOf("<!DOCTYPE r [\n<!ENTITY % p \"%p;\">%p;]><r/>");
  EXPECT_EQ(m, "XML error in line 2\rEntity \"%p;\" refers to itself");
}

TEST(XmlParser, DeepNestingIsBounded) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  std::string m = ErrorOf(deep);
  EXPECT_NE(m.find("Elements nest deeper than"), std::string::npos) << m;

  std::string ok;
  for (int i = 0; i < 4000; ++i) ok += "<a>";
  for (int i = 0; i < 4000; ++i) ok += "</a>";
  auto f = Parse(ok);
  EXPECT_EQ(f->Root->NumberNodes(), 4000);
}

TEST(XmlParser, EventModeHandsEveryStartTag) {
  TGsXmlFile f;
  std::vector<std::string> names;
  f.OnTag = [&](TGsXmlFile&, TGsXmlTag& tag, TGsXmlTagAction&) { names.push_back(U8(tag.Name)); };
  f.LoadFromString("<r><a><b/></a><c>t</c></r>");
  EXPECT_EQ(names, (std::vector<std::string>{"r", "a", "b", "c"}));

  // taParse reads the element's content into it; CurrentTag outside fails.
  std::vector<std::string> values;
  f.OnTag = [&](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) {
    if (tag.Name == u"c") {
      values.push_back(U8(sender.CurrentTag()->Value));
    } else if (tag.Name == u"a") {
      action = taParse;
    }
  };
  f.LoadFromString("<r><a><b/></a><c>t</c></r>");
  EXPECT_EQ(values, std::vector<std::string>{"t"});
  EXPECT_THROW(f.CurrentTag(), Exception);

  int seen = 0;
  f.OnTag = [&](TGsXmlFile&, TGsXmlTag&, TGsXmlTagAction& action) {
    ++seen;
    action = taStop;
  };
  EXPECT_FALSE(f.LoadFromString("<r><a/><b/></r>"));
  EXPECT_EQ(seen, 1);
}

// Element and attribute names end at the same characters whatever their
// length and wherever the end falls in a step of the scan: a control
// character is part of a name, white space (the no-break space too), '>'
// and '/' end an element's name, white space and '=' an attribute's.
TEST(XmlParser, NamesEndAtTheirStopsAtAnyLength) {
  struct Stop {
    const char* text;  // what follows the name
    const char* rest;  // then up to the end of the tag
  };
  const Stop elementStops[] = {{" ", "/>"}, {"\t", "/>"}, {"\n", "/>"}, {"\r", "/>"}, {"\xC2\xA0", "/>"},
                               {"/", ">"},  {">", "</x>"}};
  const Stop attributeStops[] = {{"=", "'v'/>"}, {" =", "'v'/>"}, {"\t= ", "'v'/>"}, {"\xC2\xA0=", "'v'/>"}};
  for (int length = 1; length <= 19; ++length) {
    for (bool control : {false, true}) {
      std::string name(static_cast<std::size_t>(length), 'n');
      name[0] = 'N';
      if (control && length > 2) name[static_cast<std::size_t>(length) / 2] = '\x01';
      const WideString expected = Utf8ToWide(name);
      for (const Stop& stop : elementStops) {
        SCOPED_TRACE(testing::Message() << "element of " << length << " before '" << stop.text << "'");
        // A control character and an end tag of another name are read
        // only by a lenient read.
        auto f = ParseLenient("<" + name + stop.text + stop.rest);
        ASSERT_NE(f->Root, nullptr);
        EXPECT_EQ(f->Root->Name, expected);
      }
      for (const Stop& stop : attributeStops) {
        SCOPED_TRACE(testing::Message() << "attribute of " << length << " before '" << stop.text << "'");
        auto f = ParseLenient("<x " + name + stop.text + stop.rest);
        ASSERT_NE(f->Root, nullptr);
        ASSERT_EQ(f->Root->Attributes.Count(), 1);
        EXPECT_EQ(f->Root->Attributes.GetItem(0)->Name, expected);
        EXPECT_EQ(f->Root->Attributes.GetItem(0)->Value, u"v");
      }
    }
  }
}

// White space of every length and mix, between tags, inside start and end
// tags and around text, reads back exactly: the document is written again
// as it came.
TEST(XmlParser, WhiteSpaceRunsOfAnyLengthRoundTrip) {
  // The no-break space is white space in markup; in text the writer puts
  // it back as a reference.
  const std::string units[] = {" ", "\t", "\n", "\r\n", "\xC2\xA0"};
  std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r>";
  for (int length = 0; length <= 19; ++length) {
    std::string run, textRun;
    for (int i = 0; i < length; ++i) {
      run += units[(i * 7 + length) % 5];
      textRun += units[(i * 7 + length) % 4];
    }
    doc += run + "<a " + run + "x='1'" + run + ">" + textRun + "t" + textRun + "</a" + run + ">";
  }
  doc += "</r>";
  TGsXmlFile f;
  f.FormatOptions = {xfKeepWhiteSpace};
  f.LoadFromString(doc);
  ASSERT_NE(f.Root, nullptr);
  EXPECT_EQ(f.SaveToString(), doc);
}

// A cancel of the global progress object stops an event-mode read right
// after the handler that saw it, however it was set: by the handler, from
// another thread while the handler ran, or by installing a cancelled object.
// A cancel left over from earlier work does not stop the next read.
TEST(XmlParser, EventModeStopsAtAGlobalCancel) {
  std::string doc = "<r>";
  for (int i = 0; i < 3000; ++i) doc += "<a n=\"" + std::to_string(i) + "\">t</a>";
  doc += "</r>";
  enum How { kInHandler, kOtherThread, kReplaced };
  struct Case {
    How how;
    int at;  // the element whose handler cancels (0 is the root)
  } cases[] = {{kInHandler, 0}, {kInHandler, 1}, {kInHandler, 1700}, {kOtherThread, 5}, {kOtherThread, 2999},
               {kReplaced, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "how " << c.how << ", at " << c.at);
    TGsXmlFile f;
    int seen = 0;
    f.OnTag = [&](TGsXmlFile&, TGsXmlTag&, TGsXmlTagAction&) {
      if (seen++ != c.at) return;
      if (c.how == kInHandler) {
        GlobalProgress()->Cancelled = true;
      } else if (c.how == kOtherThread) {
        std::thread([] { GlobalProgress()->Cancelled = true; }).join();
      } else {
        auto cancelled = std::make_unique<TGsProgress>();
        cancelled->Cancelled = true;
        SetGlobalProgress(std::move(cancelled));
      }
    };
    EXPECT_FALSE(f.LoadFromString(doc));
    EXPECT_EQ(seen, c.at + 1);
    SetGlobalProgress(nullptr);
  }

  // Cancelled before the read starts: the read clears it and runs whole.
  GlobalProgress()->Cancelled = true;
  TGsXmlFile f;
  int seen = 0;
  f.OnTag = [&](TGsXmlFile&, TGsXmlTag&, TGsXmlTagAction&) { ++seen; };
  EXPECT_TRUE(f.LoadFromString(doc));
  EXPECT_EQ(seen, 3001);
  EXPECT_FALSE(GlobalProgress()->Cancelled);
}

// The event mode keeps nothing between the elements it hands: the text,
// comments and declarations of elements the handler skips are read, checked
// and dropped, whatever the document's size; a hostile one still fails.
TEST(XmlParser, EventModeKeepsNothingBetweenElements) {
  std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e \"ee\">]>\n<!--c--><r>";
  for (int i = 0; i < 2000; ++i)
    doc += "\n  <a n=\"" + std::to_string(i) + "\">text &amp; &e; " + std::to_string(i) +
           "<!--c--><![CDATA[d]]><?pi x?></a>tail";
  doc += "\n</r>\n<!--after-->\n";
  for (const TGsXmlFormatOptions options : {TGsXmlFormatOptions{xfTrimText}, TGsXmlFormatOptions{xfKeepWhiteSpace}}) {
    TGsXmlFile f;
    f.FormatOptions = options;
    long elements = 0;
    WideString last;
    f.OnTag = [&](TGsXmlFile&, TGsXmlTag& tag, TGsXmlTagAction&) {
      ++elements;
      last = tag.Attributes.ReadString(u"n");
    };
    ASSERT_TRUE(f.LoadFromString(doc));
    EXPECT_EQ(elements, 2001);
    EXPECT_EQ(last, u"1999");
    EXPECT_EQ(f.NodeCount(), 0);
    EXPECT_EQ(f.Root, nullptr);
  }
  // Text that is dropped is still checked: the same error as when the tree
  // is built.
  std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lollollollollollol\">";
  for (int i = 1; i <= 8; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><r><a/>\n&l8;</r>";
  const std::string hostile[] = {"<r><a/>\nx &bad; y</r>", "<!DOCTYPE r [<!ENTITY s \"a&s;\">]><r><a/>&s;</r>",
                                 "<r><a/>\n\xFF</r>", laughs};
  for (const std::string& doc : hostile) {
    SCOPED_TRACE(doc.substr(0, 60));
    const std::string tree = ErrorOf(doc);
    ASSERT_NE(tree, "no error");
    TGsXmlFile f;
    f.OnTag = [](TGsXmlFile&, TGsXmlTag&, TGsXmlTagAction&) {};
    EXPECT_EQ(ErrorOf(doc, &f), tree);
  }
}

// An error inside an element the handler reads (taParse, or CurrentTag from
// its event) ends the read while text waits for that element's end tag; the
// element must not be touched after the handler's event is over, and the
// broken end tag is an error with its line.
TEST(XmlParser, EventModeErrorInsideAHandledElement) {
  const char* docs[] = {"<a>k</<a>", "<r>\n<a>k</<a>", "<r><a><b>k</<b></a></r>", "<a>k"};
  const int lines[] = {1, 2, 1, 1};
  const char* messages[] = {"XML error in line 1\rInvalid XML file", "XML error in line 2\rInvalid XML file",
                            "XML error in line 1\rInvalid XML file",
                            "XML error in line 1, column 5\rthe document ends before the element <a> opened in "
                            "line 1 is closed"};
  for (int mode = 0; mode < 2; ++mode) {
    for (std::size_t i = 0; i < std::size(docs); ++i) {
      SCOPED_TRACE(testing::Message() << docs[i] << (mode ? " via CurrentTag" : " via taParse"));
      TGsXmlFile f;
      f.OnTag = [&](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction& action) {
        if (tag.Name != u"a") return;
        if (mode == 0)
          action = taParse;
        else
          sender.CurrentTag();
      };
      if (lines[i] == 0) {
        EXPECT_TRUE(f.LoadFromString(docs[i]));
        continue;
      }
      if (auto e = testing_tools::ExpectThrows<XMLException>([&] { f.LoadFromString(docs[i]); }, "no error")) {
        EXPECT_EQ(e->Line(), lines[i]);
        EXPECT_EQ(std::string(e->what()), messages[i]);
      }
      EXPECT_THROW(f.CurrentTag(), Exception);
    }
  }
}

TEST(XmlParser, EncodingsAndMarks) {
  // UTF-16 LE with a mark.
  std::u16string text = u"\uFEFF<a>\u00E9\U0001F600</a>";
  std::string bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  auto f = Parse(bytes);
  EXPECT_EQ(f->Root->Value, u"\u00E9\U0001F600");
  EXPECT_EQ(f->Encoding(), tffUtf16Le);

  // The declaration's code page applies to everything after it.
  f = Parse("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<a>\xE9\x80</a>");
  EXPECT_EQ(f->Root->Value, u"\u00E9\u20AC");
  EXPECT_EQ(f->Encoding(), tffAnsi);
  EXPECT_EQ(f->CodePage(), 1252);
}

TEST(XmlParser, LargeInputAcrossChunks) {
  std::string doc = "<r>";
  for (int i = 0; i < 50000; ++i) doc += "<item n=\"" + std::to_string(i) + "\">v&amp;" + std::to_string(i) + "</item>\n";
  doc += "</r>";
  auto f = Parse(doc);
  ASSERT_EQ(f->Root->ChildCount(), 50000);
  EXPECT_EQ(f->Root->GetChild(49999)->Value, u"v&49999");
  EXPECT_EQ(f->Root->GetChild(49999)->Occurrence, 49999);
  doc.resize(doc.size() - 4);
  EXPECT_EQ(ErrorOf(doc + "\n<x>&bad;</x></r>").rfind("Entity \"&bad;\"", 0), 0u);
}

// Byte-identical round trips of real files in the white-space keeping mode.
TEST(XmlParser, ExactModeRoundTripsRealFiles) {
  const char* files[] = {"/usr/share/mime/packages/freedesktop.org.xml", "/etc/fonts/fonts.conf",
                         "/usr/share/xml/iso-codes/iso_3166-1.xml", "/usr/share/xml/iso-codes/iso_15924.xml"};
  int tested = 0;
  for (const char* path : files) {
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    ++tested;
    std::string original = ReadBytes(path);
    TGsXmlFile f;
    f.FormatOptions = {xfKeepWhiteSpace};
    f.EscapeMode = 0;  // no-break spaces stay as they are
    ASSERT_TRUE(f.LoadFromFile(path));
    std::string written = f.SaveToString();
    if (written != original) {
      std::size_t i = 0;
      while (i < written.size() && i < original.size() && written[i] == original[i]) ++i;
      ADD_FAILURE() << "differs at byte " << i << ": original «" << original.substr(i > 40 ? i - 40 : 0, 100)
                    << "» written «" << written.substr(i > 40 ? i - 40 : 0, 100) << "»";
    }
  }
  if (tested == 0) GTEST_SKIP() << "none of the sample files is installed";
}

const char* kRealFiles[] = {"/usr/share/mime/packages/freedesktop.org.xml", "/etc/fonts/fonts.conf",
                            "/usr/share/xml/iso-codes/iso_3166-1.xml"};

bool HaveTool(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The default mode reformats, and what it writes is still well formed.
TEST(XmlParser, DefaultModeOutputIsWellFormed) {
  if (!HaveTool("xmllint")) GTEST_SKIP() << "xmllint is missing";
  XmlTestDir dir;
  int tested = 0;
  for (const char* path : kRealFiles) {
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    ++tested;
    TGsXmlFile f;
    ASSERT_TRUE(f.LoadFromFile(path));
    const std::string out = dir.File("out.xml");
    f.SaveToFile(out);
    EXPECT_EQ(std::system(("xmllint --noout --nonet '" + out + "'").c_str()), 0);
  }
  if (tested == 0) GTEST_SKIP() << "none of the sample files is installed";
}

TEST(XmlParser, EventModeCountsLikeXmlstarlet) {
  if (!HaveTool("xmlstarlet")) GTEST_SKIP() << "xmlstarlet is missing";
  XmlTestDir dir;
  for (const char* path : kRealFiles) {
    if (!std::filesystem::exists(path)) continue;
    SCOPED_TRACE(path);
    const std::string count = dir.File("count.txt");
    ASSERT_EQ(std::system(("xmlstarlet el '" + std::string(path) + "' | wc -l > '" + count + "'").c_str()), 0);
    long expected = std::stol(ReadBytes(count));
    long seen = 0;
    TGsXmlFile f;
    f.OnTag = [&](TGsXmlFile&, TGsXmlTag&, TGsXmlTagAction&) { ++seen; };
    ASSERT_TRUE(f.LoadFromFile(path));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(f.Root, nullptr);  // nothing is kept
  }
}

// The block searches must find the first hit wherever it falls against the
// eight-unit steps, never look past the given end, and start at the given
// position.
TEST(XmlScan, FindsTheFirstHitAroundBlockEdges) {
  for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 40u}) {
    for (std::size_t hit = 0; hit <= length; ++hit) {
      for (std::size_t from : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(testing::Message() << "length " << length << " hit " << hit << " from " << from);
        // A hit just past the end must not be seen.
        WideString text(length + 1, u'a');
        text[length] = u'<';
        if (hit < length) text[hit] = u'<';
        const std::size_t expect = hit < length && hit >= from ? hit : length;
        if (from > length) continue;
        EXPECT_EQ(xml_scan::FindUnit(text.data(), from, length, u'<'), expect);
        EXPECT_EQ(xml_scan::FindReference(text.data(), from, length, true), expect);
        EXPECT_EQ(xml_scan::FindReference(text.data(), from, length, false), length);
        text[length] = u'&';
        if (hit < length) text[hit] = u'&';
        EXPECT_EQ(xml_scan::FindReference(text.data(), from, length, false), expect);
      }
    }
  }
  // Each of the markup characters stops the search; units that share a byte
  // with them do not.
  // Fifteen units, so the character added last falls in a full block.
  const WideString near = u"\u2622\u263C\u3C00\u0126xyz\u2622\u263C\u3C00\u0126xyz\u3E3E";
  EXPECT_EQ(xml_scan::FindReference(near.data(), 0, near.size(), true), near.size());
  for (char16_t c : {u'&', u'"', u'\'', u'<', u'>'}) {
    WideString t = near + WideString(1, c);
    EXPECT_EQ(xml_scan::FindReference(t.data(), 0, t.size(), true), near.size()) << static_cast<int>(c);
  }
}

// Long runs of multi-byte characters are decoded in slices; sequences that
// straddle a slice's end must come out whole.
TEST(XmlParser, MultiByteTextAcrossDecodingSlices) {
  for (const char* ch : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
    for (std::size_t lead : {0u, 1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << std::strlen(ch) << "-byte characters after " << lead << " ASCII");
      std::string text(lead, 'a');
      for (int i = 0; i < 20000; ++i) text += ch;
      auto f = Parse("<r>" + text + "</r>");
      ASSERT_NE(f->Root, nullptr);
      EXPECT_TRUE(f->Root->Value == Utf8ToWide(text));
    }
  }
}

// A header-only read of bytes in memory keeps what it needs: the caller's
// buffer may be gone before the rest of the text is asked for.
TEST(XmlParser, HeaderOnlyFromMemoryOutlivesTheCallersBytes) {
  TGsXmlFile f;
  f.HeaderOnly = true;
  {
    std::string bytes = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<a>caf\xE9</a>\n";
    ASSERT_TRUE(f.LoadFromString(bytes));
    bytes.assign(bytes.size(), 'x');  // overwritten, then freed
  }
  EXPECT_EQ(f.CodePage(), 28591);
  EXPECT_EQ(f.ReadRemainingText(), u"\n<a>caf\u00E9</a>\n");
}

// Bytes in memory are decoded where they lie, a stream's through a buffer of
// its own: both read the same documents the same, across chunks of input,
// with and without a byte-order mark.
TEST(XmlParser, MemoryAndStreamInputReadAlike) {
  constexpr int kUnits = 16000;
  std::string body;
  for (int i = 0; i < kUnits; ++i) body += "  <u n=\"" + std::to_string(i) + "\">caf\xC3\xA9 &amp; \xE2\x82\xAC</u>\n";
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n" + body + "</r>\n";
  auto utf16 = [&](bool le, bool mark) {
    const WideString wide = Utf8ToWide(utf8);
    std::string out = mark ? (le ? "\xFF\xFE" : "\xFE\xFF") : "";
    for (char16_t c : wide) {
      const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      out += le ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"utf-8", utf8},
      {"utf-8 with a mark", "\xEF\xBB\xBF" + utf8},
      {"utf-16le with a mark", utf16(true, true)},
      {"utf-16be with a mark", utf16(false, true)},
      {"utf-16le without a mark", utf16(true, false)},
      {"utf-16be without a mark", utf16(false, false)},
      {"utf-16le with a stray odd byte", utf16(true, true) + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.bytes.size(), 512u * 1024u);  // more than one chunk
    TGsXmlFile fromMemory, fromStream;
    fromMemory.FormatOptions = fromStream.FormatOptions = {xfKeepWhiteSpace};
    fromMemory.LoadFromString(c.bytes);
    std::istringstream in(c.bytes);
    fromStream.LoadFromStream(in);
    ASSERT_NE(fromMemory.Root, nullptr);
    EXPECT_EQ(fromMemory.Root->ChildCount(), 2 * kUnits + 1);  // white space around each unit
    EXPECT_EQ(fromMemory.Encoding(), fromStream.Encoding());
    EXPECT_EQ(fromMemory.BomFound(), fromStream.BomFound());
    EXPECT_TRUE(fromMemory.SaveToString() == fromStream.SaveToString());
    EXPECT_EQ(U8(fromMemory.Root->GetChild(2 * kUnits - 1)->Value), "caf\xC3\xA9 & \xE2\x82\xAC");
  }
}

// End tags: the usual ones are taken in one scan, the rest the long way,
// and both keep their white space or give the same error.
TEST(XmlParser, EndTagsInEveryForm) {
  for (const char* doc : {"<r><a>x</a></r>", "<r><a>x</a  ></r>", "<r><a>x</a\r\n\t></r>", "<r>\n <a>x</a >\n</r>\n",
                          "<r><a/><b>y</b\n></r >"}) {
    SCOPED_TRACE(doc);
    auto f = Parse(doc, {xfKeepWhiteSpace});
    const std::string written = f->SaveToString();  // after a declaration of its own
    ASSERT_GE(written.size(), std::strlen(doc));
    EXPECT_EQ(written.substr(written.size() - std::strlen(doc)), doc);
  }
  auto spaced = Parse("<r><a>x</a \t></r>", {xfKeepWhiteSpace});
  EXPECT_EQ(U8(spaced.get()->Root->GetChild(0)->EndSpace()), " \t");
  EXPECT_NE(ErrorOf("<r><a>x</a<b></r>").find("Invalid XML file"), std::string::npos);
  EXPECT_NE(ErrorOf("<r><a>x</a\n<b>></r>").find("Invalid XML file"), std::string::npos);
}

// The forms each predefined character was read in, e.g. "<:DN" for a '<'
// read as a decimal reference and by name; empty ones left out.
std::string FormsOf(const TGsXmlSeenForms& seen) {
  std::string out;
  const char chars[] = {'&', '\'', '"', '>', '<'};
  for (int e = 0; e < kPredefinedCount; ++e) {
    if (seen[e].Empty()) continue;
    if (!out.empty()) out += ' ';
    out += chars[e];
    out += ':';
    for (TGsXmlCharForm form : {cfPlain, cfDecimal, cfHex, cfNamed})
      if (seen[e].Has(form)) out += "PDHN"[form];
  }
  return out;
}

std::string BreaksOf(TGsXmlCharForms breaks) {
  std::string out;
  for (TGsXmlCharForm form : {cfPlain, cfDecimal, cfHex, cfNamed})
    if (breaks.Has(form)) out += "PDHN"[form];
  return out;
}

// Text with the predefined and character references, read in one pass:
// the value, the white space cut around it (also white space a reference
// wrote), the forms noted for the text and for the document, in the tree
// and between handed elements alike.
TEST(XmlParser, TextReferencesInOnePass) {
  struct Case {
    const char* text;
    bool trim;
    const char16_t* value;
    const char* leading;
    const char* trailing;
    const char* forms;
    const char* breaks;
  } cases[] = {
      {"x &amp; y", true, u"x & y", "", "", "&:N", ""},
      {"  &lt;b&gt;  ", true, u"<b>", "  ", "  ", ">:N <:N", ""},
      {"&#60;&#x3C;&lt;", true, u"<<<", "", "", "<:DHN", ""},
      {"say \"hi\", it's > 1", true, u"say \"hi\", it's > 1", "", "", "':P \":P >:P", ""},
      {"a&amp;b&quot;c&apos;d", true, u"a&b\"c'd", "", "", "&:N ':N \":N", ""},
      {"&amp;", true, u"&", "", "", "&:N", ""},
      {"&#x1F600;x&#128512;", true, u"\U0001F600x\U0001F600", "", "", "", ""},
      {" &#9;x&#10; ", true, u"x", " \t", "\n ", "", "D"},
      {"&#xD;&#13;x", true, u"x", "\r\r", "", "", "DH"},
      {" x&#32;", true, u"x", " ", " ", "", ""},
      {"&#38;&#x26;", true, u"&&", "", "", "&:DH", ""},
      {"  a &amp; b  ", false, u"  a & b  ", "", "", "&:N", ""},
      {" \t&#60; ", false, u" \t< ", "", "", "<:D", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A text before it leaves a longer expansion behind in the reader.
    const std::string doc = std::string("<r><p>a much longer text &amp; its reference</p><a>") + c.text + "</a></r>";
    TGsXmlFormatOptions options;
    if (c.trim) options = {xfTrimText};
    auto f = Parse(doc, options);
    ASSERT_NE(f->Root, nullptr);
    ASSERT_EQ(f->Root->ChildCount(), 2);
    const TGsXmlTag* a = f->Root->GetChild(1);
    EXPECT_EQ(a->Value, WideString(c.value));
    EXPECT_EQ(U8(a->LeadingSpace()), c.leading);
    EXPECT_EQ(U8(a->TrailingSpace()), c.trailing);
    EXPECT_EQ(FormsOf(a->SeenForms), c.forms);
    EXPECT_EQ(BreaksOf(a->BreakForms), c.breaks);

    // Between handed elements the text is dropped, its forms still noted
    // for the document.
    TGsXmlFile events;
    events.FormatOptions = options;
    events.OnTag = [](TGsXmlFile&, TGsXmlTag&, TGsXmlTagAction&) {};
    ASSERT_TRUE(events.LoadFromString(doc));
    EXPECT_EQ(FormsOf(events.Entities.SeenForms), FormsOf(f->Entities.SeenForms));
    for (int e = 0; e < kPredefinedCount; ++e) EXPECT_EQ(events.Entities.OutputForms[e], f->Entities.OutputForms[e]);
  }
}

// A character reference may name any character XML allows in a document
// read back, control characters too.
TEST(XmlParser, ControlCharacterReferences) {
  auto f = Parse("<r>&#0;&#1;x&#x1F;</r>");
  EXPECT_EQ(f->Root->Value, WideString(u"\u0000\u0001x\u001F", 4));
}

// References the one pass leaves alone (entities other than the five,
// malformed or invalid ones) are read the longer way, whatever simple
// references stand beside them.
TEST(XmlParser, TextReferencesBesideOtherEntities) {
  const std::string dtd = "<!DOCTYPE r [<!ENTITY e \"E&#62;\">]>";
  struct Case {
    std::string doc;
    const char16_t* value;  // null: the error
    const char* error;
  } cases[] = {
      {dtd + "<r>&lt;&e;&gt;</r>", u"<E>>", ""},
      {dtd + "<r>&e;&amp;</r>", u"E>&", ""},
      {"<!DOCTYPE r SYSTEM \"x.dtd\"><r>&lt;&ext;&#62;</r>", u"<&ext;>", ""},
      {"<r>&amp;\n&#xD800;</r>", nullptr,
       "XML error in line 2\rCharacter reference \"&#xD800;\" does not name a valid character"},
      {"<r>&lt;&unknown;</r>", nullptr,
       "Entity \"&unknown;\" is unknown. Use plain characters (e.g. \"A\") or numeric entities (e.g. \"&#65;\" or "
       "\"&#x41;\")."},
      {"<r>&#65&lt;</r>", nullptr, "XML error in line 1\r'65&lt' is not a valid integer value"},
      {"<r>&gt;&#x;</r>", nullptr, "XML error in line 1\r'$' is not a valid integer value"},
      {"<r>&lt;&#xFDD0;</r>", nullptr,
       "XML error in line 1\rCharacter reference \"&#xFDD0;\" does not name a valid character"},
      // A name the text ends without its ';' is still read.
      {"<r>x&amp</r>", u"x&", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    for (bool events : {false, true}) {
      TGsXmlFile f;
      if (events) f.OnTag = [](TGsXmlFile&, TGsXmlTag&, TGsXmlTagAction& action) { action = taParse; };
      WideString value;
      if (events) {
        f.OnTag = [&](TGsXmlFile& sender, TGsXmlTag&, TGsXmlTagAction&) { value = sender.CurrentTag()->Value; };
      }
      const std::string error = ErrorOf(c.doc, &f);
      if (!c.value) {
        EXPECT_EQ(error, c.error);
        continue;
      }
      ASSERT_EQ(error, "no error");
      EXPECT_EQ(events ? value : WideString(f.Root->Value), WideString(c.value));
    }
  }
}

// An element of white space alone takes the run as its value, also when a
// read of input falls between the run and its end tag.
TEST(XmlParser, WhiteSpaceValueAcrossAReadOfInput) {
  // Input is read in blocks of 256 KiB and decoded up to the last '<' read
  // so far: a long text after "<b>" near the end of a block makes the
  // decoded text end right after "</a>", and the end tag needs the next
  // read, which (the text being longer than all read before) moves the
  // decoded text to new memory.
  std::string doc = "<r>";
  for (std::size_t block = 2; block <= 4; ++block) {
    const std::size_t cut = block * 256 * 1024 - 100;
    while (doc.size() + 10 < cut) doc += "<c>t</c>\n";
    doc += "<a> \t </a><b>" + std::string(block * 512 * 1024, 'x') + "</b>";
  }
  doc += "</r>";
  for (const TGsXmlFormatOptions options : {TGsXmlFormatOptions{xfTrimText}, TGsXmlFormatOptions{}}) {
    auto f = Parse(doc, options);
    ASSERT_NE(f->Root, nullptr);
    int found = 0;
    for (int i = 0; i < f->Root->ChildCount(); ++i) {
      const TGsXmlTag* a = f->Root->GetChild(i);
      if (a->Name != u"a") continue;
      ++found;
      EXPECT_EQ(U8(a->Value), " \t ") << "element " << i;
    }
    EXPECT_EQ(found, 3);
  }
}

// Attribute values: a reference or a character whose form is noted goes
// through the expansion; a plain value is taken as it stands, its plain
// breaks noted.
TEST(XmlParser, AttributeValuesInOnePass) {
  struct Case {
    const char* tag;
    TGsXmlFormatOptions options;
    const char16_t* value;
    const char* forms;
    const char* breaks;
    const char* leading;
  } cases[] = {
      {"<a v=\"plain\"/>", {xfTrimText}, u"plain", "", "", ""},
      {"<a v=\"x&#10;y\"/>", {xfTrimText}, u"x\ny", "", "D", ""},
      {"<a v=\"x\ty\"/>", {xfTrimText}, u"x\ty", "", "P", ""},
      {"<a v='say \"hi\"'/>", {xfTrimText}, u"say \"hi\"", "\":P", "", ""},
      {"<a v=\"it's\"/>", {xfTrimText}, u"it's", "':P", "", ""},
      {"<a v=\"1 &lt; 2 > 0\"/>", {xfTrimText}, u"1 < 2 > 0", ">:P <:N", "", ""},
      {"<a v=\"  x  \"/>", {xfTrimText}, u"x", "", "", ""},
      {"<a v=\"  x  \"/>", {xfTrimText, xfKeepWhiteSpace}, u"x", "", "", "  "},
      {"<a v=\"  x  \"/>", {}, u"  x  ", "", "", ""},
      {"<a v=\"\"/>", {xfTrimText}, u"", "", "", ""},
      {"<a v=x1x/>", {xfTrimText}, u"1", "", "", ""},  // lenient only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    auto f = Parse(c.tag, c.options, &c == &cases[std::size(cases) - 1]);
    ASSERT_NE(f->Root, nullptr);
    ASSERT_EQ(f->Root->Attributes.Count(), 1);
    const TGsXmlAttribute* v = f->Root->Attributes.GetItem(0);
    EXPECT_EQ(v->Value, WideString(c.value));
    EXPECT_EQ(FormsOf(v->SeenForms), c.forms);
    EXPECT_EQ(BreaksOf(v->BreakForms), c.breaks);
    EXPECT_EQ(U8(v->LeadingSpace()), c.leading);
  }
}

// Each handed element starts afresh: nothing of the element handed before
// it (attributes, value, children read through taParse) is left.
TEST(XmlParser, EventModeHandsEachElementAfresh) {
  struct Seen {
    std::string name;
    int attributes;
    std::string value;
    int children;
    bool empty;
  };
  std::vector<Seen> seen;
  TGsXmlFile f;
  f.OnTag = [&](TGsXmlFile&, TGsXmlTag& tag, TGsXmlTagAction& action) {
    if (tag.Name == u"a") action = taParse;
    seen.push_back({U8(tag.Name), tag.Attributes.Count(), U8(tag.Value), tag.ChildCount(), tag.Kind == xnEmptyElement});
  };
  ASSERT_TRUE(f.LoadFromString("<r><a x=\"1\" y=\"2\">t<b z=\"3\"/>u</a><c/><d>v</d><a q=\"4\">w</a></r>"));
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[1].name, "a");
  EXPECT_EQ(seen[1].attributes, 2);
  EXPECT_EQ(seen[2].name, "c");
  EXPECT_EQ(seen[2].attributes, 0);
  EXPECT_EQ(seen[2].value, "");
  EXPECT_EQ(seen[2].children, 0);
  EXPECT_TRUE(seen[2].empty);
  EXPECT_EQ(seen[3].name, "d");
  EXPECT_EQ(seen[3].children, 0);
  EXPECT_FALSE(seen[3].empty);
  EXPECT_EQ(seen[4].attributes, 1);

  // A handler that throws ends the read; the next read works as before.
  int count = 0;
  f.OnTag = [&](TGsXmlFile&, TGsXmlTag& tag, TGsXmlTagAction&) {
    if (++count == 2) throw Exception(u"stop");
    EXPECT_EQ(tag.Attributes.Count(), 0);
  };
  EXPECT_THROW(f.LoadFromString("<r><a x=\"1\"/><b/></r>"), Exception);
  count = 10;
  EXPECT_TRUE(f.LoadFromString("<r><a/><b/></r>"));
  EXPECT_EQ(count, 13);
}

// A handed element reads as the same element read into a tree, however the
// handler changed the one handed before it (attributes added, deleted or of
// a class of its own, rare white space, every field of the tag) and
// whether the element before it had more or fewer attributes.
TEST(XmlParser, EventModeHandsWhatATreeReads) {
  struct OwnAttribute : TGsXmlAttribute {};
  auto startOf = [](const TGsXmlTag& tag) {
    std::string s = U8(tag.Name) + " k" + std::to_string(tag.Kind) + " [" + U8(tag.InnerSpace()) + "] m" +
                    std::to_string(tag.Attributes.EscapeMode());
    for (int i = 0; i < tag.Attributes.Count(); ++i) {
      const TGsXmlAttribute& a = *tag.Attributes.GetItem(i);
      s += " {" + std::string(a.ClassName()) + " " + U8(a.Name) + "=" + U8(a.Value) + "|" + U8(a.LeadingSpace()) + "|" +
           U8(a.TrailingSpace()) + "|" + U8(a.SpaceBeforeEqual()) + "|" + U8(a.SpaceAfterEqual()) + "|" +
           U8(a.SpaceAfter()) + "|q" + std::to_string(a.Quote) + "|b" + std::to_string(a.BreakForms.Bits()) + "|";
      for (const TGsXmlCharForms& forms : a.SeenForms) s += std::to_string(forms.Bits());
      s += a.Parent == &tag ? "}" : " parent?}";
    }
    return s;
  };
  const std::string text =
      "<r>\n<a x=\"1\" y = '2' z\t=\t\"a &amp; b\"/><b/><c  p=\" lead and trail \" q=\"&#9;tab&#13;\">t</c>"
      "<a x=\"1\"/><d k1=\"1\" k2=\"2\" k3=\"3\" k4=\"4\" k5=\"5\" k6=\"6\" k7=\"7\" k8=\"8\" k9=\"9\" "
      "k10=\"10\" k11=\"11\" k12=\"12\" k13=\"13\" k14=\"14\" k15=\"15\" k16=\"16\" k17=\"17\" k18=\"18\"/>"
      "<e v=\"&lt;&gt;&quot;&apos;\" w='\"'/><f/><g a=\"x\" b=\"y\">u</g><g a=\"x\"/>\n</r>";
  for (const TGsXmlFormatOptions options : {TGsXmlFormatOptions{xfTrimText}, TGsXmlFormatOptions{xfKeepWhiteSpace},
                                            TGsXmlFormatOptions{xfTrimText, xfKeepWhiteSpace}}) {
    SCOPED_TRACE(options.Bits());
    std::vector<std::string> expected;
    const auto tree = Parse(text, options);
    for (int i = 0; i < tree->Root->ChildCount(); ++i)
      if (tree->Root->GetChild(i)->Kind == xnElement || tree->Root->GetChild(i)->Kind == xnEmptyElement)
        expected.push_back(startOf(*tree->Root->GetChild(i)));
    std::vector<std::string> handed;
    int n = 0;
    TGsXmlFile f;
    f.FormatOptions = options;
    f.OnTag = [&](TGsXmlFile&, TGsXmlTag& tag, TGsXmlTagAction& action) {
      if (tag.Name == u"r") return;
      handed.push_back(startOf(tag));
      EXPECT_TRUE(tag.Stored && !tag.HasText && tag.Index == 0 && tag.Occurrence == 0 && !tag.Parent);
      EXPECT_TRUE(tag.Value.empty() && tag.LeadingSpace().empty() && tag.TrailingSpace().empty());
      EXPECT_EQ(tag.ChildCount(), 0);
      for (const TGsXmlCharForms& forms : tag.SeenForms) EXPECT_TRUE(forms.Empty());
      EXPECT_TRUE(tag.BreakForms.Empty());
      switch (++n % 4) {
        case 0:
          action = taParse;
          break;
        case 1:
          tag.Attributes.Add(std::make_unique<OwnAttribute>());
          tag.Attributes.Add(std::make_unique<TGsXmlAttribute>(u"extra", u"value"));
          break;
        case 2:
          if (tag.Attributes.Count() > 0) {
            tag.Attributes.GetItem(0)->SetLeadingSpace(u"\t\n");
            tag.Attributes.GetItem(0)->SetSpaceAfter(u"\t\t ");
            tag.Attributes.GetItem(0)->SeenForms[peAmp].Include(cfHex);
            tag.Attributes.GetItem(0)->BreakForms.Include(cfDecimal);
            tag.Attributes.GetItem(0)->Quote = 1;
            tag.Attributes.Delete(tag.Attributes.Count() - 1);
          }
          break;
        default:
          tag.Attributes.SetEscapeMode(5);
          tag.SetInnerSpace(u"\n\t\t");
          tag.SetLeadingSpace(u"\r\n ");
          tag.SetEndSpace(u"\t \t");
          tag.Value = u"changed";
          tag.Stored = false;
          tag.HasText = true;
          tag.Index = 7;
          tag.Occurrence = 3;
          tag.SeenForms[peLt].Include(cfDecimal);
          tag.BreakForms.Include(cfHex);
          tag.AddTag(u"child")->Attributes.AddString(u"k", u"v");
      }
    };
    ASSERT_TRUE(f.LoadFromString(text));
    EXPECT_EQ(handed, expected);
  }
}

// The attributes of a handed element are made the first time they are
// asked for. Reading the element's content first moves the reader's buffer
// (a long text) or splices an entity's text into it; the attributes must
// still be the element's own, and an element whose attributes nobody looked
// at must leave the next one right.
TEST(XmlParser, HandedAttributesOutliveTheReadingOfTheirContent) {
  auto attributesOf = [](const TGsXmlTag& tag) {
    std::string s;
    for (int i = 0; i < tag.Attributes.Count(); ++i) {
      const TGsXmlAttribute& a = *tag.Attributes.GetItem(i);
      s += U8(a.Name) + "=" + U8(a.Value) + "|" + U8(a.SpaceBeforeEqual()) + "|" + U8(a.SpaceAfterEqual()) + "|" +
           U8(a.SpaceAfter()) + "|q" + std::to_string(a.Quote) + "|b" + std::to_string(a.BreakForms.Bits()) +
           (a.Parent == &tag ? ";" : " parent?;");
    }
    return s;
  };
  // Many small elements: the reader compacts its buffer between them.
  std::string longText;
  for (int i = 0; i < 80000; ++i) longText += "<d>" + std::to_string(i) + "</d>";
  const std::string text = "<!DOCTYPE r [<!ENTITY e \"<b x='1'/>\">]>\n<r>"
                           "<a k=\"v1\" m = 'v2'>&e;</a>"
                           "<a k=\"w1\"\tm='w\t2' ><c>" + longText + "</c></a>"
                           "<a k=\"u1\" m='u2' n=\"u3\"/>"
                           "<a k=\" z1 \"/>"
                           "<a k=\"y&amp;1\" m=\"y2\"><c>" + longText + "</c></a>"
                           "</r>";
  // What the same elements read into a tree hold.
  std::vector<std::string> expected;
  const auto tree = Parse(text);
  for (int i = 0; i < tree->Root->ChildCount(); ++i) expected.push_back(attributesOf(*tree->Root->GetChild(i)));
  ASSERT_EQ(expected.size(), 5u);
  for (const bool fromStream : {false, true}) {
    SCOPED_TRACE(fromStream);
    std::vector<std::string> handed;
    std::vector<std::string> contents;
    int n = 0;
    TGsXmlFile f;
    f.FormatOptions = {xfTrimText};
    f.OnTag = [&](TGsXmlFile& sender, TGsXmlTag& tag, TGsXmlTagAction&) {
      if (tag.Name != u"a") return;
      switch (n++) {
        case 2:  // only the count is looked at
          EXPECT_EQ(tag.Attributes.Count(), 3);
          handed.push_back(expected[2]);
          return;
        case 3:
          break;
        default: {
          const TGsXmlTag& read = *sender.CurrentTag();
          const TGsXmlTag& first = *read.GetChild(0);
          contents.push_back(U8(first.Name) + std::to_string(first.ChildCount()));
        }
      }
      handed.push_back(attributesOf(tag));
    };
    if (fromStream) {
      const std::string path = ::testing::TempDir() + "handed_attributes.xml";
      {
        std::ofstream out(path, std::ios::binary);
        out << text;
      }
      ASSERT_TRUE(f.LoadFromFile(path));
      std::remove(path.c_str());
    } else {
      ASSERT_TRUE(f.LoadFromString(text));
    }
    EXPECT_EQ(handed, expected);
    EXPECT_EQ(contents, (std::vector<std::string>{"b0", "c80000", "c80000"}));
  }
}

}  // namespace
}  // namespace gs
