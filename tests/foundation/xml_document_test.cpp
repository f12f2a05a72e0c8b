/*
 * Builds or loads XML trees, saves them and compares the exact output, and tests tags, attributes,
 * node texts and typed values on their own. In most tests nodes come from code or from
 * LoadFromString, FormatOptions decide whether the white space read is kept or a layout is made,
 * and SavedBody returns the result without its declaration line. Nodes can also be written one by
 * one between BeginWrite or BeginWriteStream and EndWrite. Tests with real files check that a
 * cancelled or failed write leaves the old target as it was.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

// A file that writes into a string, without the mark, so outputs read plainly.
std::string Written(TGsXmlFile& f) {
  f.SetWriteBom(false);
  return f.SaveToString();
}

// Drops everything up to and including the first line break, so it needs an output with a break
// after the declaration. A declaration that was loaded with xfKeepWhiteSpace may have none, as
// DeclarationNodeNamesTheEncodingInUse shows.
std::string SavedBody(TGsXmlFile& f) {
  std::string all = Written(f);
  std::size_t eol = all.find("\r\n");
  return all.substr(eol + 2);
}

// A new file writes the byte order mark and the encoding by default. A root that holds only a
// value has no line break after it, unlike a root with child tags.
TEST(XmlDocument, NewFileBytes) {
  TGsXmlFile f;
  auto a = std::make_unique<TGsXmlTag>(u"a");
  a->Value = u"x < y & z";
  f.AddNode(std::move(a));
  EXPECT_EQ(f.SaveToString(), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>x &lt; y &amp; z</a>");
}

// The mode decides about characters beyond ASCII: 0 leaves a no-break space alone, 1 writes it as
// &#160;, and 2 writes others as numbers too, though U+0080 stays. A surrogate pair becomes one
// number, so U+1F600 gives &#128512; and not two references. Text that already looks like a
// reference is escaped again: "&copy;" becomes "&amp;copy;".
TEST(XmlDocument, EscapingRules) {
  TGsXmlEntities e;
  struct Case {
    std::u16string text;
    int mode;
    std::u16string expected;
  } cases[] = {
      {u"AT&T", 1, u"AT&amp;T"},
      {u"&copy;", 1, u"&amp;copy;"},
      {u"a & b", 1, u"a &amp; b"},
      {u"say \"hi\" 'x'", 1, u"say \"hi\" 'x'"},
      {u"\u00E9\u0080", 2, u"&#233;\u0080"},
      {u"\U0001F600", 2, u"&#128512;"},
      {u"a\u00A0b", 1, u"a&#160;b"},
      {u"a\u00A0b", 0, u"a\u00A0b"},
      {u"1 > 0", 1, u"1 &gt; 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(e.Escape(c.text, c.mode), c.expected);
  }
  // An ampersand that could be read as a reference is always named.
  e.OutputForms[peAmp] = cfDecimal;
  // The '&' of "&x;" stays &amp; despite the decimal setting, while the last one, with no name and
  // semicolon behind it, becomes &#38;.
  EXPECT_EQ(e.Escape(u"&x; &", 1), u"&amp;x; &#38;");
  e.OutputForms[peLt] = cfHex;
  EXPECT_EQ(e.Escape(u"<", 1), u"&#x3C;");
}

TEST(XmlDocument, AttributesMadeByCodeUseNamedForms) {
  TGsXmlFile f;
  TGsXmlTag* a = f.AddNode(std::make_unique<TGsXmlTag>(u"a"));
  a->Attributes.AddString(u"name", u"say \"hi\" <&> 'x'");
  a->Value = u"\"q\"";
  // Quotes are escaped in the attribute only. In the element text they delimit nothing and stay as
  // they are.
  EXPECT_EQ(SavedBody(f), "<a name=\"say &quot;hi&quot; &lt;&amp;&gt; &apos;x&apos;\">\"q\"</a>");
}

TEST(XmlDocument, AttributesReadKeepTheirForms) {
  TGsXmlFile f;
  f.FormatOptions = {xfKeepWhiteSpace};
  f.LoadFromString("<a  x = 'it&apos;s \"q\"' y=\"&#34;&gt;>\"  ></a>");
  // The blanks, the quote style and the references come back as read, but the bare '>' in y is
  // written as &gt;.
  EXPECT_EQ(SavedBody(f), "<a  x = 'it&apos;s \"q\"' y=\"&#34;&gt;&gt;\"  ></a>");
  // Changed by code to hold the delimiting quote, the value stays well formed.
  f.Root->Attributes.Find(u"x")->SetValue(u"'");
  f.Root->Attributes.Find(u"y")->SetValue(u"\"");
  EXPECT_EQ(SavedBody(f), "<a  x = '&apos;' y=\"&#34;\"  ></a>");
}

TEST(XmlDocument, IndentationAndLayout) {
  TGsXmlFile f;
  TGsXmlTag* r = f.AddNode(std::make_unique<TGsXmlTag>(u"r"));
  TGsXmlTag* b = r->AddTag(u"b");
  b->AddTag(u"c")->Value = u"1";
  // Index -1 appends: the text comes out after c and before d, which is added next.
  b->InsertChild(std::make_unique<TGsXmlTag>(u"", xnText), -1)->Value = u"t";
  b->AddTag(u"d")->Value = u"2";
  r->AddTag(u"e")->InsertChild(std::make_unique<TGsXmlTag>(u"", xnText), -1)->Value = u"only";
  r->AddTag(u"empty");
  // Text between tags gets a line of its own, but an element holding nothing except text stays on
  // one line. An empty element has both its tags until xfEmptyTags is included below.
  EXPECT_EQ(SavedBody(f),
            "<r>\r\n  <b>\r\n    <c>1</c>\r\n    t\r\n    <d>2</d>\r\n  </b>\r\n  <e>only</e>\r\n  <empty></empty>\r\n</r>\r\n");
  f.FormatOptions.Include(xfEmptyTags);
  EXPECT_NE(SavedBody(f).find("  <empty/>\r\n"), std::string::npos);
}

// Indentation deeper than any common document still takes two blanks a level.
TEST(XmlDocument, DeepIndentation) {
  TGsXmlFile f;
  TGsXmlTag* t = f.AddNode(std::make_unique<TGsXmlTag>(u"r"));
  // The leaf lies below r and 140 n tags, which is depth 141 or 282 blanks. The innermost n closes
  // one level higher, at 280.
  for (int i = 0; i < 140; ++i) t = t->AddTag(u"n");
  t->AddTag(u"leaf")->Value = u"x";
  const std::string body = SavedBody(f);
  EXPECT_NE(body.find("\r\n" + std::string(2 * 141, ' ') + "<leaf>x</leaf>\r\n" + std::string(2 * 140, ' ') + "</n>"),
            std::string::npos);
}

TEST(XmlDocument, NotStoredNodesAreLeftOut) {
  TGsXmlFile f;
  TGsXmlTag* r = f.AddNode(std::make_unique<TGsXmlTag>(u"r"));
  TGsXmlTag* hidden = r->AddTag(u"hidden");
  hidden->AddTag(u"inner")->Value = u"x";
  // The flag covers the whole subtree: inner is left out too, though its own Stored was not
  // touched, and no blank line remains.
  hidden->Stored = false;
  r->AddTag(u"shown")->Value = u"y";
  EXPECT_EQ(SavedBody(f), "<r>\r\n  <shown>y</shown>\r\n</r>\r\n");
}

TEST(XmlDocument, TypedAttributes) {
  TGsTypeInfo status{u"TStatus", TGsTypeInfo::kEnumeration, {u"tsNone", u"tsReady", u"tsDone"}};
  TGsTypeInfo notEnum{u"Integer", TGsTypeInfo::kOther, {}};
  TGsXmlAttributes a;
  a.AddString(u"i", u"12x");
  a.AddString(u"b", u"true");
  a.AddString(u"e1", u"TSDONE");
  a.AddString(u"e2", u"tsUnknown");
  a.AddString(u"e3", u"");
  a.AddString(u"e4", u"7");
  a.AddString(u"d", u"20040305070809");
  a.AddString(u"f", u"1.5");
  a.AddString(u"c", u"");
  // The default stands for a missing attribute only. One that is present but no number reads as 0,
  // not as 5.
  EXPECT_EQ(a.ReadInt64(u"i", 5), 0);
  EXPECT_EQ(a.ReadInt64(u"missing", 5), 5);
  // "true" is not a value ReadBoolean knows, so both calls return their default. WriteBoolean
  // below writes "1".
  EXPECT_TRUE(a.ReadBoolean(u"b", true));
  EXPECT_FALSE(a.ReadBoolean(u"b", false));
  // Names match without regard to case. An unknown name gives the default, but an empty text gives
  // ordinal 0, and "7" names none of the three members and gives the default again.
  EXPECT_EQ(a.ReadEnum(u"e1", 1, &status), 2);
  EXPECT_EQ(a.ReadEnum(u"e2", 1, &status), 1);
  EXPECT_EQ(a.ReadEnum(u"e3", 1, &status), 0);
  EXPECT_EQ(a.ReadEnum(u"e4", 1, &status), 1);
  EXPECT_DOUBLE_EQ(a.ReadFloat(u"f"), 1.5);
  // An empty value is present, so the result is 0 and not the default 'z'.
  EXPECT_EQ(a.ReadWideChar(u"c", u'z'), 0);
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { a.ReadEnum(u"e1", 0, &notEnum); })) {
    EXPECT_STREQ(e->what(), "Type Integer in not an enumeration type");
  }
  TGsDateTime d = a.ReadDateTime(u"d");
  EXPECT_EQ(FormatTimeStamp(d, false), u"20040305070809");

  // Found in one pass, each name gives the attribute Find gives (the first
  // of two of one name), and its value reads as the typed reads read it.
  a.AddString(u"i", u"3");
  const TGsXmlAttribute* found[6];
  // The results stand in the order of the names asked for, not of the attributes, so found needs a
  // slot for each name. A name without an attribute gives null, which the Of functions turn into
  // the default.
  a.FindEach({u"missing", u"i", u"e1", u"b", u"", u"c"}, found);
  EXPECT_EQ(found[0], nullptr);
  EXPECT_EQ(found[1], a.Find(u"i"));
  EXPECT_EQ(TGsXmlAttributes::Int64Of(found[1], 5), 0);
  EXPECT_EQ(TGsXmlAttributes::Int64Of(found[0], 5), 5);
  EXPECT_EQ(TGsXmlAttributes::EnumOf(found[2], 1, &status), 2);
  EXPECT_EQ(TGsXmlAttributes::EnumOf(found[0], 1, &status), 1);
  EXPECT_TRUE(TGsXmlAttributes::BooleanOf(found[3], true));
  EXPECT_FALSE(TGsXmlAttributes::BooleanOf(found[3], false));
  EXPECT_EQ(found[4], nullptr);
  EXPECT_EQ(found[5], a.Find(u"c"));
  EXPECT_EQ(TGsXmlAttributes::StringOf(found[5], u"def"), u"");
  EXPECT_EQ(TGsXmlAttributes::StringOf(found[0], u"def"), u"def");
  // The type is checked even when there is no attribute to read, so a wrong type is noticed
  // whatever the data holds.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { TGsXmlAttributes::EnumOf(nullptr, 0, &notEnum); })) {
    EXPECT_STREQ(e->what(), "Type Integer in not an enumeration type");
  }

  TGsXmlAttributes w;
  // 1 differs from the default 0. Otherwise the attribute would be left out and the read below
  // would find nothing.
  w.WriteEnum(u"s", 1, &status, 0);
  w.WriteFloat(u"f", 0.25);
  w.WriteBoolean(u"b", true);
  w.WriteDateTime(u"d", d);
  w.WriteInt64(u"n", -42);
  EXPECT_EQ(w.ReadString(u"s"), u"tsReady");
  EXPECT_EQ(w.ReadString(u"f"), u"0.25");
  EXPECT_EQ(w.ReadString(u"b"), u"1");
  EXPECT_EQ(w.ReadString(u"d"), u"20040305070809");
  EXPECT_EQ(w.ReadInt64(u"n"), -42);
}

TEST(XmlDocument, DefaultsAreLeftOutWhileTheSwitchIsOn) {
  ASSERT_TRUE(OmitDefaultAttributes);
  TGsXmlAttributes a;
  a.WriteInt64(u"n", 3, 3);
  EXPECT_EQ(a.Count(), 0);
  a.AddInt64(u"n", 9);
  a.WriteInt64(u"n", 3, 3);  // an existing attribute is left as it is
  EXPECT_EQ(a.ReadInt64(u"n"), 9);
  // The last argument turns the omission off for this call, so the 9 is overwritten although 3 is
  // the default.
  a.WriteInt64(u"n", 3, 3, false);
  EXPECT_EQ(a.ReadInt64(u"n"), 3);
  // The switch is global to the program. It has to go back on at once, because other tests count
  // on it.
  OmitDefaultAttributes = false;
  a.WriteString(u"s", u"", u"");
  OmitDefaultAttributes = true;
  EXPECT_NE(a.Find(u"s"), nullptr);
  a.SetLanguage(u"");
  EXPECT_EQ(a.Find(u"xml:lang"), nullptr);
  a.SetLanguage(u"de");
  // The language goes to the front, before n and s, which were there earlier.
  EXPECT_EQ(a.GetItem(0)->Name, u"xml:lang");
}

// Names of one length and first character, a prefix and a longer name are
// told apart; the last of several is found as the first.
TEST(XmlDocument, AttributesAreFoundByTheirWholeName) {
  TGsXmlAttributes a;
  for (const char16_t* name : {u"status", u"stamp", u"st", u"statusbar", u"x"}) a.AddString(name, name);
  for (const char16_t* name : {u"status", u"stamp", u"st", u"statusbar", u"x"}) {
    SCOPED_TRACE(WideToUtf8(name));
    ASSERT_NE(a.Find(name), nullptr);
    EXPECT_EQ(a.Find(name)->Name, name);
  }
  // Near misses: "statuz" shares length and first letters with "status", "stat" is a prefix,
  // "statusbars" is one letter too long and "X" differs in case.
  for (const char16_t* name : {u"statuz", u"s", u"stat", u"statusbars", u"X", u""}) {
    SCOPED_TRACE(WideToUtf8(name));
    EXPECT_EQ(a.Find(name), nullptr);
  }
}

// Occurrence counts the earlier siblings of the same name and family, from 0. Elements and empty
// elements are one family, so the children at 0, 2 and 3 count 0, 1, 2, and the comment between
// them does not matter.
TEST(XmlDocument, OccurrencesAndFind) {
  TGsXmlTag r(u"r");
  r.AddTag(u"item");
  r.InsertChild(std::make_unique<TGsXmlTag>(u"", xnComment), -1);
  r.AddTag(u"item");
  r.InsertChild(std::make_unique<TGsXmlTag>(u"item", xnEmptyElement), -1);
  r.InsertChild(std::make_unique<TGsXmlTag>(u"item", xnText), -1);
  EXPECT_EQ(r.GetChild(0)->Occurrence, 0);
  EXPECT_EQ(r.GetChild(2)->Occurrence, 1);
  EXPECT_EQ(r.GetChild(3)->Occurrence, 2);
  EXPECT_EQ(r.GetChild(4)->Occurrence, 0);  // text is its own family
  EXPECT_EQ(r.FindTag(u"item", 2), r.GetChild(3));
  // An empty name means the tag itself.
  EXPECT_EQ(r.FindTag(u""), &r);
  r.GetChild(2)->SetLanguage(u"fr");
  // Occurrence -1 leaves the choice to the language, which only the second item has.
  EXPECT_EQ(r.FindTag(u"item", -1, u"fr"), r.GetChild(2));

  // A node with only a value is dropped when asked to.
  auto lone = std::make_unique<TGsXmlTag>(u"x");
  lone->Value = u"v";
  EXPECT_EQ(r.AddChild(std::move(lone), true), nullptr);
  EXPECT_EQ(r.ChildCount(), 5);
}

TEST(XmlDocument, TagReadersAndCopies) {
  TGsXmlFile f;
  f.LoadFromString("<r><n>12</n><b>1</b><bad>x</bad><d>20040305070809</d><h>41 42\n43</h></r>");
  TGsXmlTag& r = *f.Root;
  EXPECT_EQ(r.ReadInteger(u"n", 0), 12);
  // Unlike ReadInt64 on attributes, a value that is no number gives the default here.
  EXPECT_EQ(r.ReadInteger(u"bad", 7), 7);
  EXPECT_TRUE(r.ReadBoolean(u"b"));
  EXPECT_EQ(r.ReadWideChar(u"bad", u'?'), u'x');
  EXPECT_EQ(r.ReadHexAnsiString(u"h"), "ABC");
  EXPECT_EQ(FormatTimeStamp(r.ReadDateTime(u"d", 1.0), false), u"20040305070809");
  EXPECT_EQ(r.ReadDateTime(u"missing", 1.5), 1.5);
  // The first write changes the tag that exists, the second adds one at the end, so h keeps index
  // 4 for the check of the copy.
  r.WriteString(u"n", u"13");
  r.WriteString(u"new", u"v");
  EXPECT_EQ(r.ReadString(u"n"), u"13");
  EXPECT_EQ(r.ReadString(u"new"), u"v");

  std::unique_ptr<TGsXmlTag> copy = r.CloneTag();
  ASSERT_EQ(copy->ChildCount(), r.ChildCount());
  EXPECT_EQ(copy->GetChild(4)->Value, u"41 42\n43");
  EXPECT_EQ(copy->GetChild(4)->Parent, copy.get());
  EXPECT_EQ(copy->Parent, nullptr) << "a copy stands alone";
}

// A copy of a child node outlives its document and is written alone (the
// options keep such copies of elements they do not know).
TEST(XmlDocument, ACopyOfAChildIsWrittenAfterItsDocumentIsGone) {
  std::unique_ptr<TGsXmlTag> text, element;
  {
    // f is destroyed at the end of this block, so the clones must own everything that writing them
    // needs.
    TGsXmlFile f;
    f.LoadFromString("<r>`<e a=\"1\">x</e></r>");
    text = f.Root->GetChild(0)->CloneTag();
    element = f.Root->GetChild(1)->CloneTag();
  }
  EXPECT_EQ(text->Parent, nullptr);
  TGsXmlFile out;
  std::ostringstream written;
  out.BeginWriteStream(written);
  out.WriteNode(*text, true);
  out.WriteNode(*element, true);
  out.EndWrite();
  EXPECT_NE(written.str().find("`"), std::string::npos) << written.str();
  EXPECT_NE(written.str().find("<e a=\"1\">x</e>"), std::string::npos) << written.str();
}

// A list keeps its block when its last item is deleted: it must then read
// as empty everywhere, not only to its count.
TEST(XmlDocument, ListsWhoseItemsWereAllDeletedAreEmpty) {
  TGsXmlFile f;
  f.LoadFromString("<r><t a=\"1\" b=\"2\"><x/><y/></t></r>");
  TGsXmlTag& t = *f.Root->GetChild(0);
  // Deleting from the back keeps the lower index valid.
  t.Attributes.Delete(1);
  t.Attributes.Delete(0);
  EXPECT_EQ(t.Attributes.GetText(f.Entities), u"");
  t.DeleteChild(1);
  t.DeleteChild(0);
  // The emptied list has no trailing space node to insert before, so the new tag simply becomes
  // the first child.
  t.AddChildBeforeTrailingSpace(std::make_unique<TGsXmlTag>(u"z"));
  ASSERT_EQ(t.ChildCount(), 1);
  EXPECT_EQ(t.GetChild(0)->Name, u"z");
  EXPECT_EQ(SavedBody(f), "<r>\r\n  <t>\r\n    <z></z>\r\n  </t>\r\n</r>\r\n");
}

// The spacing slots keep the common runs as codes and the others in a side
// block: every slot must read back its own text whatever its neighbours hold,
// through resets between the two kinds and through copies.
TEST(XmlDocument, SpaceSlotsReadAsTheirText) {
  const WideString texts[] = {u"", u" ", u"\r\n", u"  ", u" \t \u00A0", WideString(40, u' ')};
  for (const WideString& first : texts) {
    for (const WideString& second : texts) {
      SCOPED_TRACE(WideToUtf8(first) + "/" + WideToUtf8(second));
      TGsXmlAttribute a(u"n", u"v");
      a.SetLeadingSpace(first);
      a.SetTrailingSpace(second);
      a.SetSpaceBeforeEqual(second);
      a.SetSpaceAfterEqual(first);
      a.SetSpaceAfter(second);
      a.SetTrailingSpace(first);  // a slot set again, to the other kind
      // The copy is made before SpaceAfter is cleared on the original. If the two shared a side
      // block, this reset would show in the copy.
      std::unique_ptr<TGsXmlAttribute> copy = a.CloneAttribute();
      a.SetSpaceAfter(u"");
      for (const TGsXmlAttribute* x : {&a, copy.get()}) {
        EXPECT_EQ(x->LeadingSpace(), first);
        EXPECT_EQ(x->TrailingSpace(), first);
        EXPECT_EQ(x->SpaceBeforeEqual(), second);
        EXPECT_EQ(x->SpaceAfterEqual(), first);
      }
      EXPECT_EQ(copy->SpaceAfter(), second);
      EXPECT_TRUE(a.SpaceAfter().empty());
      // SpacedValue puts the leading and trailing space round the value. Both hold first by now,
      // as the trailing slot was set twice.
      EXPECT_EQ(copy->SpacedValue(), first + u"v" + first);
      // White space counts in the comparison. The objects differ only in SpaceAfter, so they are
      // equal just when second was empty.
      EXPECT_EQ(a.IsEqual(*copy), second.empty());
    }
  }
}

// Texts of up to three characters live in the word, longer ones in a block:
// both kinds read back, copy, grow across the boundary and take a part of
// themselves.
TEST(XmlDocument, NodeTextsReadAsTheirText) {
  // The lengths 3 and 4 lie on either side of the boundary, and the pairs of the two loops make b
  // change from each kind to the other.
  const WideString texts[] = {u"", u"a", u"abc", u"abcd", u"\u00E4\u00F6\u00FC", WideString(300, u'x')};
  for (const WideString& first : texts) {
    for (const WideString& second : texts) {
      SCOPED_TRACE(WideToUtf8(first) + "/" + WideToUtf8(second));
      TGsXmlText a(first);
      TGsXmlText b(a);
      TGsXmlText c(std::move(a));
      EXPECT_TRUE(a.empty());  // NOLINT: a moved-from text is empty
      EXPECT_EQ(c, first);
      EXPECT_EQ(b.size(), first.size());
      EXPECT_EQ(b.empty(), first.empty());
      b = second;
      EXPECT_EQ(b, second);
      b += first;
      EXPECT_EQ(b, second + first);
      // The view points into b's own storage, so the assignment must read it before that storage
      // is freed or overwritten.
      b = b.View().substr(b.size() / 2);  // a part of itself
      EXPECT_EQ(b, (second + first).substr((second.size() + first.size()) / 2));
      c = c;
      EXPECT_EQ(c, first);
      const WideString asString = c;
      EXPECT_EQ(asString, first);
      EXPECT_EQ(c + u"x" + c, first + u"x" + first);
      EXPECT_EQ(u"<" + c, u"<" + first);
    }
  }
}

// Inner space is the white space inside an empty tag. It is dropped with the change of kind, since
// a start and end tag have no place for it.
TEST(XmlDocument, EmptyElementGettingAValueBecomesAnElement) {
  TGsXmlTag t(u"a", xnEmptyElement);
  t.SetInnerSpace(u" ");
  t.SetValue(u"v");
  EXPECT_EQ(t.Kind, xnElement);
  EXPECT_TRUE(t.InnerSpace().empty());
}

TEST(XmlDocument, HexData) {
  TGsXmlFile f;
  std::string out;
  std::vector<std::uint8_t> bytes(45);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  f.SetWriteBom(false);
  // Leaves the encoding out of the declaration, so the expected text starts with the version
  // alone.
  f.WriteEncoding = false;
  std::ostringstream s;
  f.BeginWriteStream(s);
  f.WriteStartTag(u"r");
  f.WriteHexElement(u"h", nullptr, bytes.data(), bytes.size());
  f.WriteEndTag();
  f.EndWrite();
  // At depth 2, 37 bytes a line.
  std::string expected = "<?xml version=\"1.0\"?>\r\n<r>\r\n  <h>\r\n    ";
  // The first line takes bytes 0 to 36. The other 8 of the 45 follow on the second line as 25 to
  // 2C.
  for (int i = 0; i < 37; ++i) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", i);
    expected += b;
  }
  expected += "\r\n    2526272829";
  expected += "2A2B2C\r\n  </h>\r\n</r>\r\n";
  EXPECT_EQ(s.str(), expected);

  TGsXmlTag t(u"h");
  t.SetHexData(bytes);
  EXPECT_EQ(t.GetHexData(), bytes);
  // Spaces between the digits are skipped wherever they stand, a character
  // that is no digit counts as 0, and a last digit without its pair is
  // dropped.
  struct {
    std::u16string text;
    std::vector<std::uint8_t> bytes;
  } const hexCases[] = {
      {u"", {}},
      {u"0aFf", {0x0A, 0xFF}},
      {u"\r\n  4 1\t42\u00A043\r\n", {0x41, 0x42, 0x43}},
      {u"4G\u20ACf", {0x40, 0x0F}},
      {u"ABC", {0xAB}},
      {u"\u00A0\u00A0", {}},
  };
  // In "4G€f" the G counts as 0, which gives 0x40, and the euro sign as 0 before f, which gives
  // 0x0F. Tag and attribute must decode alike.
  for (const auto& c : hexCases) {
    t.Value = c.text;
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(t.GetHexData(), c.bytes);
    TGsXmlAttribute a(u"a", c.text);
    EXPECT_EQ(a.GetHexData(), c.bytes);
  }
  t.SetBase64Data(bytes.data(), 4);
  // Four bytes are one full group, AAEC for 00 01 02, and a single byte 03, which needs two
  // padding signs.
  EXPECT_EQ(t.Value, u"AAECAw==");
  EXPECT_EQ(t.GetBase64Data(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4));
}

TEST(XmlDocument, WriterErrors) {
  TGsXmlFile f;
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { f.BeginWrite(""); })) {
    EXPECT_STREQ(e->what(), "No file name given");
  }
  std::ostringstream s;
  f.BeginWriteStream(s);
  // WriteEndTag takes no name but closes the tag opened last, and here none is open.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { f.WriteEndTag(); })) {
    EXPECT_STREQ(e->what(), "Out of string list range");
  }
}

class XmlFileWriting : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_tools::MakeUniqueTestDir("xmldoc-");
  }
  void TearDown() override {
    // remove_all has to write to the directory, so the owner's rights are restored first.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(dir_);
  }
  std::string File(const std::string& name) { return (dir_ / name).string(); }
  static std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Counts the entries of the test directory itself, not those of its subdirectories.
  int FileCount() {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_)) (void)e, ++n;
    return n;
  }
  std::filesystem::path dir_;
};

TEST_F(XmlFileWriting, WriteReplacesAndCancelKeeps) {
  // The test never creates "sub"; SaveToFile has to.
  const std::string target = File("sub/data.xml");
  TGsXmlFile f;
  TGsXmlTag* a = f.AddNode(std::make_unique<TGsXmlTag>(u"a"));
  a->Value = u"1";
  f.SaveToFile(target);
  EXPECT_NE(Read(target).find("<a>1</a>"), std::string::npos);
  // SaveToString, in contrast, leaves Root in place, and other tests save to a string and go on
  // using it.
  EXPECT_EQ(f.Root, nullptr);  // writing forgets the root

  a->Value = u"2";
  f.BeginWrite(target);
  f.WriteTextElement(u"b", u"2");
  EXPECT_TRUE(f.CancelWrite());
  EXPECT_NE(Read(target).find("<a>1</a>"), std::string::npos);
  // data.xml is the only entry left, so the cancelled write leaves no partial file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "sub"), {}), 1);

  EXPECT_TRUE(TGsXmlFile::IsXmlFile(target));
  std::ofstream(File("blank.xml"), std::ios::binary) << "\r\n<a/>";
  // A line break before the first tag is enough to be refused. A missing file gives false as well
  // and does not throw.
  EXPECT_FALSE(TGsXmlFile::IsXmlFile(File("blank.xml")));
  EXPECT_FALSE(TGsXmlFile::IsXmlFile(File("none.xml")));
}

TEST_F(XmlFileWriting, ReadOnlyTargetKeepsItsContent) {
  const std::string target = File("ro.xml");
  std::ofstream(target) << "old";
  ::chmod(target.c_str(), 0444);
  TGsXmlFile f;
  f.AddNode(std::make_unique<TGsXmlTag>(u"a"));
  EXPECT_THROW(f.SaveToFile(target), Exception);
  EXPECT_EQ(Read(target), "old");
  // The failed save must not leave a file of its own next to the target.
  EXPECT_EQ(FileCount(), 1);
}

TEST_F(XmlFileWriting, EncodingsWritten) {
  struct Case {
    TGsTextFileFormat format;
    int codePage;
    std::string expected;
  } cases[] = {
      {tffUtf8, 0, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\xC3\xA9\xF0\x9F\x98\x80</a>"},
      {tffAnsi, 1252, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<a>\xE9?</a>"},
  };
  for (const Case& c : cases) {
    TGsXmlFile f;
    f.SetEncoding(c.format, c.codePage);
    // Windows-1252 has E9 for the first character but nothing for the second, whose surrogate pair
    // becomes one '?' and not two. The ANSI output also has no mark.
    f.AddNode(std::make_unique<TGsXmlTag>(u"a"))->Value = u"\u00E9\U0001F600";
    EXPECT_EQ(f.SaveToString(), c.expected);
  }
  TGsXmlFile w;
  w.SetEncoding(tffUtf16Be);
  w.AddNode(std::make_unique<TGsXmlTag>(u"a"))->Value = u"\u00E9";
  std::string be = w.SaveToString();
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // The bytes are the mark FE FF, then '<' as 00 3C.
  EXPECT_EQ(be.substr(0, 4), std::string("\xFE\xFF\0<", 4));
  TGsXmlFile r;
  r.LoadFromString(be);
  EXPECT_EQ(r.Root->Value, u"\u00E9");
  // Nothing told the reader the encoding beforehand; it has to find it in the data.
  EXPECT_EQ(r.Encoding(), tffUtf16Be);
}

TEST(XmlDocument, DeclarationNodeNamesTheEncodingInUse) {
  TGsXmlFile f;
  f.FormatOptions = {xfKeepWhiteSpace};
  f.LoadFromString("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
  // The declaration comes back with its capitals, and no mark is added to a text that had none.
  // Only a change of encoding rewrites the name.
  EXPECT_EQ(f.SaveToString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>");
  f.SetEncoding(tffAnsi, 1252);
  EXPECT_EQ(f.SaveToString(), "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>");
}

}  // namespace
}  // namespace gs
