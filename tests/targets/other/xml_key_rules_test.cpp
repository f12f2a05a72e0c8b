/*
 * Checks how rules for XML tags and attributes are found, typed, guessed and stored. A tree of tag
 * keys is searched by dotted path, and each key carries a data setting that couples a type with an
 * encoding and, for source code, a language. The setting can be made by list index, by type and
 * encoding, or by a guess from a sample value. The storage tests write a tree to XML text and read
 * it into a new tree, so both directions have to agree.
 */
#include "targets/other/xml/xml_key_rules.h"

#include <gtest/gtest.h>

#include "foundation/xml_document.h"
#include "platform/exception.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

// root
//   item (attribute label)
//     sub
//   other
std::unique_ptr<TXmlTagKey> SampleRules() {
  // The path table and the round trip both rely on this exact tree, so a renamed or added key
  // changes their expected results.
  auto root = std::make_unique<TXmlTagKey>();
  root->Name = u"root";
  TXmlTagKey* item = root->AddTagKey(u"item");
  item->AddAttributeKey(u"label");
  item->AddTagKey(u"sub");
  root->AddTagKey(u"other");
  return root;
}

// Puts the kind of key in front of its name, so a path that lands on a tag where an attribute was
// meant fails the comparison. A path without a key gives "-".
WideString Found(const TXmlTagKey& root, const char16_t* path) {
  const TXmlKey* key = root.FindKey(path);
  if (!key) return u"-";
  return WideString(dynamic_cast<const TXmlAttributeKey*>(key) ? u"attribute " : u"tag ") + key->Name;
}

// In a path, "=name" picks an attribute of the tag reached so far, and "#n" stays on that tag
// whatever the number: "root.item.#3" still gives item. A missing step gives no key, not the
// nearest parent.
TEST(XmlKeyRules, FindKeyFollowsThePathTable) {
  const auto root = SampleRules();
  struct Case {
    const char16_t* Path;
    const char16_t* Expected;
  } cases[] = {
      {u"root", u"tag root"},
      {u"root.item", u"tag item"},
      {u"root.item.=label", u"attribute label"},
      {u"root.item.=missing", u"-"},
      {u"root.item.#3", u"tag item"},
      {u"root.item.sub", u"tag sub"},
      {u"root.item.sub.#0", u"tag sub"},
      {u"root.nothing", u"-"},
      {u"root.nothing.sub", u"-"},
      // The first token is compared with the root's name only alone.
      {u"other", u"-"},
      {u"other.item", u"tag item"},
      {u"root.=label", u"-"},
      {u"root.#0", u"tag root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Path));
    EXPECT_EQ(WideToUtf8(Found(*root, c.Path)), WideToUtf8(c.Expected));
  }
}

// Each index must set type, encoding and language together, and the same index must come back out
// of them. Index 4, for example, becomes a picture in base64 and reads back as 4.
TEST(XmlKeyRules, ChoiceIndexTable) {
  struct Case {
    int Index;
    TXmlDataType Type;
    TXmlDataEncoding Encoding;
    TSourceCodeLanguage Language;
  } cases[] = {
      {0, xdtText, xdeNone, sclCpp},          {1, xdtBinary, xdeHex, sclCpp},
      {2, xdtBinary, xdeBase64, sclCpp},      {3, xdtImage, xdeHex, sclCpp},
      {4, xdtImage, xdeBase64, sclCpp},       {5, xdtSource, xdeNone, sclBasic},
      {6, xdtSource, xdeNone, sclCpp},        {7, xdtSource, xdeNone, sclCSharp},
      {8, xdtSource, xdeNone, sclJava},       {9, xdtSource, xdeNone, sclJavaScript},
      {10, xdtSource, xdeNone, sclPascal},    {11, xdtSource, xdeNone, sclPerl},
      {12, xdtSource, xdeNone, sclCustom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Index);
    TXmlData data;
    data.SetChoiceIndex(c.Index);
    EXPECT_EQ(data.GetDataType(), c.Type);
    EXPECT_EQ(data.GetEncoding(), c.Encoding);
    // The other rows hold sclCpp only to fill the column, so their language is not compared.
    if (c.Type == xdtSource) {
      EXPECT_EQ(data.SourceCode().Language, c.Language);
    }
    EXPECT_EQ(data.GetChoiceIndex(), c.Index);
    EXPECT_FALSE(XmlDataChoiceName(c.Index).empty());
  }
  EXPECT_EQ(WideToUtf8(XmlDataChoiceName(2)), "Base64 encoded binary data");
  // Outside 1 to 12: plain text, also from a binary setting.
  for (int index : {-1, 13, 99}) {
    TXmlData data;
    // Starting from a base64 picture shows that the bad index resets both values; on a fresh
    // object the defaults alone would pass.
    data.SetChoiceIndex(4);
    data.SetChoiceIndex(index);
    EXPECT_EQ(data.GetDataType(), xdtText);
    EXPECT_EQ(data.GetEncoding(), xdeNone);
  }
}

TEST(XmlKeyRules, DataTypeAndEncodingStayConsistent) {
  // The order matters here, as each step starts from the state the one before left. Choosing a
  // picture brings hex along, because a picture must have an encoding.
  TXmlData data;
  data.SetDataType(xdtImage);
  EXPECT_EQ(data.GetEncoding(), xdeHex);
  data.SetEncoding(xdeBase64);
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { data.SetEncoding(xdeNone); }, "a picture without encoding was accepted")) {
    EXPECT_STREQ(e->what(), "Invalid data tpe/encoding combination");
  }
  // The refused call must leave the earlier encoding in place.
  EXPECT_EQ(data.GetEncoding(), xdeBase64);
  // Going back to text drops base64 as well, and plain text counts as having no data type.
  data.SetDataType(xdtText);
  EXPECT_EQ(data.GetEncoding(), xdeNone);
  EXPECT_FALSE(data.HasDataType());
}

// The rows sit on both sides of each decision. 99 hex digits remain text while 100 become binary,
// and line breaks, tabs and blanks between digits do not prevent that. "Q" is no hex digit, so its
// row can only be base64. The prose row is longer than 100 characters too, but its blanks and "!"
// keep it text.
TEST(XmlKeyRules, GuessFromTheValue) {
  const std::string pngHeader = "89504E470D0A1A0A0000000D49484452";
  struct Case {
    const char* Name;
    std::string Text;
    TXmlDataType Type;
    TXmlDataEncoding Encoding;
    TSourceCodeLanguage Language = sclCpp;
  } cases[] = {
      {"99 hex digits", std::string(99, 'a'), xdtText, xdeNone},
      {"100 hex digits", std::string(100, 'a'), xdtBinary, xdeHex},
      {"hex picture", pngHeader + std::string(100, '0'), xdtImage, xdeHex},
      {"hex with breaks", "0a1b\r\n\t " + std::string(100, 'F'), xdtBinary, xdeHex},
      {"base64", std::string(100, 'Q') + "==", xdtBinary, xdeBase64},
      {"base64 picture", "iVBORw0KGgo" + std::string(100, 'A'), xdtImage, xdeBase64},
      {"long prose", std::string(120, 'x') + " and more!", xdtText, xdeNone},
      {"javascript", "if (a) x = \"y\";", xdtSource, xdeNone, sclJavaScript},
      {"basic", "If a Then x = \"y\" ENDIF", xdtSource, xdeNone, sclBasic},
      {"pascal", "if a then x := 'y';", xdtSource, xdeNone, sclPascal},
      {"plain", "Hello world", xdtText, xdeNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TXmlData data;
    TGsXmlAttribute attribute(u"v", Utf8ToWide(c.Text));
    data.GuessForAttribute(attribute);
    EXPECT_EQ(data.GetDataType(), c.Type);
    EXPECT_EQ(data.GetEncoding(), c.Encoding);
    // Rows that are not source code leave Language at its default, which says nothing about the
    // guess.
    if (c.Type == xdtSource) {
      EXPECT_EQ(data.SourceCode().Language, c.Language);
    }
  }
}

std::string WrittenKey(const TXmlTagKey& key) {
  // The stream is read only after EndWrite, when the document is complete. Whatever precedes the
  // first "<key" is cut off, so the checks don't depend on the XML header; without any key, substr
  // throws and the test fails.
  TGsXmlFile file;
  std::ostringstream out;
  file.BeginWriteStream(out);
  key.WriteToXml(file);
  file.EndWrite();
  std::string text = out.str();
  return text.substr(text.find("<key"));
}

std::unique_ptr<TXmlTagKey> ReadBackKey(const std::string& text) {
  // The parsed file ends with this function, so the returned key has to stand on its own. An
  // exception from LoadFromTag passes through to the caller, which ReadingRules relies on.
  TGsXmlFile file;
  file.LoadFromString(text);
  auto key = std::make_unique<TXmlTagKey>();
  key->LoadFromTag(file.Root);
  return key;
}

// Each changed key covers a different part of the stored form: a flag, an attribute's encoding, a
// source language and an index. By the choice table, 2 is base64 binary and 9 is JavaScript.
TEST(XmlKeyRules, ProjectFormRoundTrips) {
  auto root = SampleRules();
  TXmlTagKey* item = root->FindTagKey(u"item");
  item->Checked = true;
  item->FindAttributeKey(u"label")->Data().SetChoiceIndex(2);
  item->FindTagKey(u"sub")->Data().SetChoiceIndex(9);
  root->FindTagKey(u"other")->Index = 7;
  const std::string text = WrittenKey(*root);
  EXPECT_NE(text.find("<attribute name=\"label\" type=\"xdtBinary\" encoding=\"xdeBase64\"/>"), std::string::npos)
      << text;
  EXPECT_NE(text.find("<key name=\"item\" checked=\"1\">"), std::string::npos) << text;
  // The closed element also shows that a plain text rule is written without type or encoding.
  EXPECT_NE(text.find("<key name=\"other\" index=\"7\"/>"), std::string::npos) << text;
  // A source rule names its language instead of a type.
  EXPECT_NE(text.find("language="), std::string::npos) << text;
  EXPECT_EQ(text.find("xdtSource"), std::string::npos) << text;
  EXPECT_EQ(text.find("xdtText"), std::string::npos) << text;

  const auto back = ReadBackKey(text);
  EXPECT_TRUE(back->IsEqual(*root));
  EXPECT_EQ(back->FindKey(u"root.item.sub")->Data().GetDataType(), xdtSource);
  EXPECT_EQ(back->FindKey(u"root.item.sub")->Data().SourceCode().Language, sclJavaScript);
  // Clearing the flag in the copy must make the trees differ. That fails if Assign shares child
  // keys with the original, or if IsEqual compares only the top level.
  auto copy = std::make_unique<TXmlTagKey>();
  copy->Assign(*root);
  EXPECT_TRUE(copy->IsEqual(*root));
  copy->FindTagKey(u"item")->Checked = false;
  EXPECT_FALSE(copy->IsEqual(*root));
}

TEST(XmlKeyRules, ReadingRules) {
  // Without type and encoding: plain text.
  auto plain = ReadBackKey("<key name=\"a\"><attribute name=\"b\"/><junk/></key>");
  // The unknown junk element beside the attribute is passed over without an error.
  EXPECT_EQ(plain->FindKey(u"a.=b")->Data().GetDataType(), xdtText);
  EXPECT_EQ(plain->FindKey(u"a.=b")->Data().GetEncoding(), xdeNone);
  // An index of -1 stands for a rule stored without one.
  EXPECT_EQ(plain->Index, -1);
  EXPECT_FALSE(plain->Checked);
  // By number as well as by name; a binary rule without encoding reads hex.
  auto numbered = ReadBackKey("<key name=\"a\" type=\"1\"/>");
  EXPECT_EQ(numbered->Data().GetDataType(), xdtBinary);
  EXPECT_EQ(numbered->Data().GetEncoding(), xdeHex);
  // Reading refuses the same combination as SetEncoding, with the same message.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { ReadBackKey("<key name=\"a\" type=\"xdtImage\" encoding=\"xdeNone\"/>"); }, "a picture rule without encoding was read")) {
    EXPECT_STREQ(e->what(), "Invalid data tpe/encoding combination");
  }
}

}  // namespace
}  // namespace gs
