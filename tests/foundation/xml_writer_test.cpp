// The writer's layout of whole trees: indentation, the element forms, the
// escapes in attributes and text, and output that spans many blocks, alike
// into a string, a stream and a file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/xml_document.h"
#include "platform/atomic_file.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// The document read with the given options and written again, without the
// byte-order mark.
std::string Rewritten(const std::string& doc, int escapeMode = 1, TGsXmlFormatOptions options = {xfTrimText}) {
  TGsXmlFile f;
  f.FormatOptions = options;
  f.LoadFromString(doc);
  f.EscapeMode = escapeMode;
  f.SetWriteBom(false);
  return f.SaveToString();
}

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// Every element form a tree holds, at several depths, with the line breaks
// the document was read with.
TEST(XmlWriter, ElementFormsAndIndentation) {
  struct Case {
    const char* name;
    std::string doc;
    TGsXmlFormatOptions options;
    std::string written;
  };
  const Case cases[] = {
      {"nested, read without breaks",
       kDecl + "<r><a x=\"1\" y='2'><b>t</b><c/><d></d><e><f><g k=\"v\"/></f></e></a><h>v</h></r>",
       {xfTrimText},
       kDecl + "\r\n<r>\r\n  <a x=\"1\" y='2'>\r\n    <b>t</b>\r\n    <c/>\r\n    <d></d>\r\n    <e>\r\n      <f>\r\n"
               "        <g k=\"v\"/>\r\n      </f>\r\n    </e>\r\n  </a>\r\n  <h>v</h>\r\n</r>\r\n"},
      {"line feeds", kDecl + "\n<r>\n <a>1</a>\n <b/>\n</r>\n", {xfTrimText},
       kDecl + "\n<r>\n  <a>1</a>\n  <b/>\n</r>\n"},
      {"carriage returns", kDecl + "\r<r>\r <a>1</a>\r</r>\r", {xfTrimText}, kDecl + "\r<r>\r  <a>1</a>\r</r>\r"},
      {"empty tags asked for", kDecl + "<r><a></a><b x=\"1\"></b><c>t</c></r>", {xfTrimText, xfEmptyTags},
       kDecl + "\r\n<r>\r\n  <a/>\r\n  <b x=\"1\"/>\r\n  <c>t</c>\r\n</r>\r\n"},
      {"a root of text only", kDecl + "<r a=\"1\">text</r>", {xfTrimText}, kDecl + "\r\n<r a=\"1\">text</r>"},
      {"mixed content", kDecl + "<r><p>a<b>c</b>d</p></r>", {xfTrimText},
       kDecl + "\r\n<r>\r\n  <p>\r\n    a\r\n    <b>c</b>\r\n    d\r\n  </p>\r\n</r>\r\n"},
      {"other nodes between elements", kDecl + "<r><!--c--><a/><?pi x?><![CDATA[<x>]]><b>1</b></r>", {xfTrimText},
       kDecl + "\r\n<r>\r\n  <!--c-->\r\n  <a/>\r\n<?pi x?>\r\n  <![CDATA[<x>]]>\r\n  <b>1</b>\r\n</r>\r\n"},
      {"kept white space", kDecl + "\n<r >\n  <a  x = \"1\"\ty='2' >t</a >\n<b/>  <c></c></r>",
       {xfKeepWhiteSpace}, kDecl + "\n<r >\n  <a  x = \"1\"\ty='2' >t</a >\n<b/>  <c></c></r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rewritten(c.doc, 1, c.options), c.written);
  }
}

// Each special character in an attribute value and in text, in either
// quote, and the escape modes.
TEST(XmlWriter, EveryEscapeInAttributesAndText) {
  struct Case {
    const char* name;
    std::string element;
    int mode;
    std::string written;
  };
  const Case cases[] = {
      {"markup in double quotes", "<a v=\"&lt;&amp;&gt;&quot;'\"/>", 1, "<a v=\"&lt;&amp;&gt;&quot;'\"/>\r\n"},
      {"markup in single quotes", "<a v='&lt;&amp;&gt;\"&apos;'/>", 1, "<a v='&lt;&amp;&gt;\"&apos;'/>\r\n"},
      {"references keep their form", "<a v=\"&#60;&#x26;&#34;\"/>", 1, "<a v=\"&#60;&#x26;&#34;\"/>\r\n"},
      {"breaks read as references", "<a v=\"x&#13;y&#10;z&#9;w\"/>", 1, "<a v=\"x&#13;y&#10;z&#9;w\"/>\r\n"},
      {"several attributes, one escaped", "<a p=\"1\" q=\"&lt;\" r=\"3\"/>", 1, "<a p=\"1\" q=\"&lt;\" r=\"3\"/>\r\n"},
      {"text markup", "<a>x &lt; y &amp; z &gt; w</a>", 1, "<a>x &lt; y &amp; z &gt; w</a>"},
      {"text quotes stay plain", "<a>\"q\" 'a'</a>", 1, "<a>\"q\" 'a'</a>"},
      {"text quotes read as references", "<a>&quot;q&quot; &apos;a&apos;</a>", 1,
       "<a>&quot;q&quot; &apos;a&apos;</a>"},
      {"a CDATA end in text", "<a>]]&gt;</a>", 1, "<a>]]&gt;</a>"},
      {"a carriage return reference in text", "<a>x&#13;y</a>", 1, "<a>x&#13;y</a>"},
      {"a text child beside an attribute", "<a v=\"&amp;\"><b>&lt;</b></a>", 1,
       "<a v=\"&amp;\">\r\n  <b>&lt;</b>\r\n</a>\r\n"},
      {"no-break space, mode 1", "<a v=\"a\xC2\xA0" "b\">\xC2\xA0</a>", 1, "<a v=\"a&#160;b\">&#160;</a>"},
      {"no-break space, mode 0", "<a v=\"a\xC2\xA0" "b\">\xC2\xA0</a>", 0, "<a v=\"a\xC2\xA0" "b\">\xC2\xA0</a>"},
      {"everything past ASCII, mode 2", "<a v=\"\xC3\xA9\">\xE2\x82\xAC\xF0\x9F\x98\x80</a>", 2,
       "<a v=\"&#233;\">&#8364;&#128512;</a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string written = Rewritten(kDecl + c.element, c.mode);
    ASSERT_EQ(written.rfind(kDecl + "\r\n", 0), 0u) << written;
    EXPECT_EQ(written.substr(kDecl.size() + 2), c.written);
  }
}

// A tree written into the middle of a document goes at the depth of the
// tags already open; what follows starts on a fresh line.
TEST(XmlWriter, NodesWrittenAmongOpenTagsTakeTheirDepth) {
  TGsXmlFile tree;
  tree.LoadFromString("<n a=\"1\"><m>t</m><e/></n>");
  TGsXmlFile f;
  f.SetWriteBom(false);
  std::ostringstream out;
  f.BeginWriteStream(out);
  f.WriteStartTag(u"outer");
  f.WriteStartTag(u"inner");
  f.WriteNode(*tree.Root, true);
  const unsigned char bytes[] = {0xAB, 0x01};
  f.WriteHexData(bytes, sizeof bytes);
  f.WriteEndTag();
  f.WriteEndTag();
  f.EndWrite();
  EXPECT_EQ(out.str(), kDecl +
                           "\r\n<outer>\r\n  <inner>\r\n    <n a=\"1\">\r\n      <m>t</m>\r\n      <e/>\r\n    </n>\r\n"
                           "    AB01\r\n  </inner>\r\n</outer>\r\n");
}

// Output of many blocks: surrogate pairs, escapes and tags fall on every
// position of a block edge. The string, the stream and the file get the
// same bytes, which are the tree's text encoded once as a whole.
TEST(XmlWriter, LongOutputIsTheSameInEverySink) {
  for (TGsTextFileFormat format : {tffUtf8, tffUtf16Le, tffUtf16Be}) {
    SCOPED_TRACE(static_cast<int>(format));
    TGsXmlFile f;
    f.SetEncoding(format);
    f.SetWriteBom(false);
    TGsXmlTag* root = f.AddNode(std::make_unique<TGsXmlTag>(u"r"));
    WideString expected = u"<?xml version=\"1.0\" encoding=\"" + f.GetEncodingName() + u"\"?>\r\n<r>\r\n";
    for (int i = 0; i < 30011; ++i) {
      // Elements of 1 to 13 units of text, so the edges drift through them.
      WideString text(static_cast<std::size_t>(i % 13), u'x');
      if (i % 3 == 0) text += u"\U0001F600";
      TGsXmlTag* e = root->AddTag(i % 2 ? u"e" : u"element");
      if (i % 5 == 0) {
        text += u"&<";
        e->Attributes.AddString(u"a", u"\"\U0001F600");
      }
      e->Value = text;
      expected += u"  <" + WideString(e->Name) + (i % 5 == 0 ? u" a=\"&quot;\U0001F600\"" : u"") + u">";
      for (char16_t c : text) expected += c == u'&' ? WideString(u"&amp;") : c == u'<' ? u"&lt;" : WideString(1, c);
      expected += u"</" + WideString(e->Name) + u">\r\n";
    }
    expected += u"</r>\r\n";
    std::string bytes;
    if (format == tffUtf8) {
      bytes = WideToUtf8(expected);
    } else {
      for (char16_t c : expected) {
        const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        bytes += format == tffUtf16Le ? std::string{lo, hi} : std::string{hi, lo};
      }
    }
    ASSERT_GT(bytes.size(), 600000u);  // past the string's first blocks
    EXPECT_TRUE(f.SaveToString() == bytes);

    std::ostringstream stream;
    f.BeginWriteStream(stream);
    for (int i = 0; i < f.NodeCount(); ++i) f.WriteNode(*f.GetNode(i), false);
    f.EndWrite();
    EXPECT_TRUE(stream.str() == bytes);

    const auto dir = testing_tools::MakeUniqueTestDir("xml_writer");
    const std::string path = (dir / "long.xml").string();
    f.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    EXPECT_TRUE(file.str() == bytes);
    std::filesystem::remove_all(dir);
  }
}

// A character XML cannot hold stops the save with an error, wherever in
// the tree it stands; the file is then used again for a good save.
TEST(XmlWriter, RefusedCharacterLeavesTheFileUsable) {
  TGsXmlFile f;
  f.SetWriteBom(false);
  TGsXmlTag* root = f.AddNode(std::make_unique<TGsXmlTag>(u"r"));
  TGsXmlTag* a = root->AddTag(u"a");
  a->Attributes.AddString(u"v", WideString(u"x") + char16_t(0x01));
  EXPECT_THROW(f.SaveToString(), Exception);
  a->Attributes.Clear();
  a->Value = WideString(u"y") + char16_t(0xFFFF);
  EXPECT_THROW(f.SaveToString(), Exception);
  a->Value = u"ok";
  EXPECT_EQ(f.SaveToString(), kDecl + "\r\n<r>\r\n  <a>ok</a>\r\n</r>\r\n");
}

// A save that fails says why, as the system gave it: a full disk while
// writing, a missing folder's place taken by a file at the start, and a
// folder in the target's place at the rename. The old file stays.
TEST(XmlWriter, FailedSavesCarryTheSystemsReason) {
  const auto dir = testing_tools::MakeUniqueTestDir("xml_writer");
  TGsXmlFile f;
  f.AddNode(std::make_unique<TGsXmlTag>(u"r"));
  struct Case {
    const char* what;
    std::string path;
    TSafeWriteStep step;  // the failure injected, or none
    int error;
    std::string message;  // the message's start and its reason
  } cases[] = {
      {"disk full", (dir / "full.tmx").string(), swsWrite, ENOSPC,
       "Could not create the file \"" + (dir / "full.tmx").string() + "\". " + std::strerror(ENOSPC)},
      {"folder in the way", (dir / "taken").string(), swsNone, 0,
       "Could not copy the temporary \""},
  };
  std::filesystem::create_directories(dir / "taken" / "inner");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.step != swsNone)
      SetSafeWriteFault([&c](TSafeWriteStep step, const std::string&) { return step == c.step ? c.error : 0; });
    if (auto e = testing_tools::ExpectThrows<Exception>([&] { f.SaveToFile(c.path); }, "saved")) {
      const std::string message = e->what();
      EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
      if (c.step == swsNone) {
        EXPECT_NE(message.find(std::strerror(EISDIR)), std::string::npos) << message;
      }
    }
    SetSafeWriteFault(nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "full.tmx"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken" / "inner"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gs
