/*
 * Scans small XML files and compares the rows, the tag tree, the log and the built output with
 * what the source text calls for. The usual path is AddTarget, which writes the file, then SetKey,
 * Scan and, where output matters, Translate and Build. Rules and options go in before the scan,
 * because they decide which values become rows and how their text reads. Rows are found by
 * context, a path of file name, element names with their index, and "=name" for an attribute.
 * Builds are compared byte for byte, so markup that no translation touches must come out as it
 * went in.
 */
#include "targets/other/xml/xml_target.h"

#include <gtest/gtest.h>

#include "targets/other/xml_target_test_support.h"

namespace gs::testing {
namespace {

// The uneven spacing and mixed quotes are deliberate, since builds are compared with this text.
// Tests also search it for exact pieces such as "label='Open'", so a change here has to be carried
// over to them.
const char kCatalog[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!-- kept as it is -->\n"
    "<catalog>\n"
    "  <item label='Open' id=\"1\">File</item>\n"
    "  <item label=\"Close\"   id=\"2\" >Quit &amp; leave</item>\n"
    "  <p>Hello <b>world</b> and again</p>\n"
    "  <empty/>\n"
    "  <blank></blank>\n"
    "  <![CDATA[ <item>not this</item> ]]>\n"
    "  <note>not selected</note>\n"
    "</catalog>\n";

class XmlTargetScan : public XmlTargetTest {};

TEST_F(XmlTargetScan, RowsFollowTheRules) {
  TXmlTarget* target = AddTarget("catalog.xml", kCatalog);
  // The path "item.=label" creates the item rule on its way to the attribute, so the text of each
  // item becomes a row too.
  auto rules = Rules(u"catalog", {u"item.=label", u"p", u"p.b", u"empty", u"blank"});
  // The text of p is localized beside its child rule b.
  rules->FindTagKey(u"p")->Checked = true;
  target->SetKey(*rules);
  Scan();
  const auto rows = Rows(*target);
  // The item inside the CDATA section, the unselected note and the two elements without text must
  // give no row; the whole map is compared, so an extra row fails as well.
  const std::map<std::string, std::string> expected{
      {"catalog.xml.catalog.item[0]", "File"},       {"catalog.xml.catalog.item[0].=label", "Open"},
      {"catalog.xml.catalog.item[1]", "Quit & leave"}, {"catalog.xml.catalog.item[1].=label", "Close"},
      {"catalog.xml.catalog.p[0].#0", "Hello "},     {"catalog.xml.catalog.p[0].#1", " and again"},
      {"catalog.xml.catalog.p[0].b[0]", "world"},
  };
  EXPECT_EQ(rows, expected);
  // The tree mirrors the file; values without rows keep their text.
  TXmlTag& root = target->TagTree();
  EXPECT_EQ(root.GetName(), u"catalog");
  // Two items, p, empty, blank and note make six. The comment and the CDATA section add no tag.
  ASSERT_EQ(root.TagCount(), 6);
  EXPECT_EQ(root.GetTag(0)->GetItemName(), u"item[0]");
  EXPECT_EQ(root.GetTag(1)->GetItemName(), u"item[1]");
  EXPECT_EQ(root.GetTag(1)->FindAttribute(u"id")->GetText(), u"2");
  // A path names the rule position and has no index, while an item name such as item[1] tells
  // siblings apart.
  EXPECT_EQ(root.GetTag(1)->FindAttribute(u"id")->GetPath(), u"catalog.item.=id");
  TXmlTag* p = root.GetTag(2);
  // Text nodes and elements share one list in file order but are counted separately: "Hello " is
  // #0, the element is b[0], and " and again" is #1.
  ASSERT_EQ(p->TagCount(), 3);
  EXPECT_EQ(p->GetTag(0)->GetName(), u"#0");
  EXPECT_EQ(p->GetTag(1)->GetItemName(), u"b[0]");
  EXPECT_EQ(p->GetTag(2)->GetName(), u"#1");
  EXPECT_TRUE(p->GetTag(0)->IsTextNode());
  EXPECT_EQ(root.FindChildTag(u"note[0]")->GetText(), u"not selected");
  // Empty elements keep no row and show nothing.
  EXPECT_TRUE(root.FindChildTag(u"empty[0]")->HasNoValue());
  EXPECT_EQ(root.FindChildTag(u"blank[0]")->GetText(), u"");
  EXPECT_EQ(target->GetNativeEncoding(), "utf-8");
  EXPECT_EQ(target->GetEncodingFamily(), efUtf8);
  // No xml:lang at all: the outputs stay as they were.
  EXPECT_EQ(target->GetOutputItems(), TOutputItems{oiLocalizedFile});
}

TEST_F(XmlTargetScan, UntranslatedBuildIsByteIdentical) {
  // The input collects spellings that a plain rewrite would lose: a byte order mark, CRLF beside a
  // single LF, both kinds of quotes, a tab between attributes, and references such as &#34; and
  // &apos; that could be written as plain characters.
  const std::string input =
      "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone=\"yes\"?>\r\n"
      "<!DOCTYPE doc [\r\n  <!ENTITY product \"Glossy\">\r\n]>\r\n"
      "<doc  a = \"x&#34;y\"\tb='&lt;'>\r\n"
      "\t<t>  spaced  &amp; &apos;\xC2\xA9&quot; </t>\r\n"
      "\t<t/>\r\n"
      "   <?pi some data?>\r\n"
      "<t>x<![CDATA[<raw>]]>y</t><!-- c -->\n"
      "</doc>\r\n";
  TXmlTarget* target = AddTarget("form.xml", input);
  // A path that starts with "=" puts the attribute rule on the root itself, so a and b of doc
  // become rows.
  target->SetKey(*Rules(u"doc", {u"t", u"=a", u"=b"}));
  Scan();
  const TRow* row = FindRow(*target, "form.xml.doc.t[0]");
  ASSERT_TRUE(row);
  // The row holds the decoded text with its outer spaces, so the build cannot get the original
  // bytes by escaping this value alone: it would not know that the apostrophe was &apos;.
  EXPECT_EQ(WideToUtf8(row->GetNative()->GetAsText()), "  spaced  & '\u00A9\" ");
  Build();
  EXPECT_EQ(ReadFile(OutputOf(*target)), input);
}

// Entities declared as strings are replaced while they are processed; while
// they are not, the row holds the reference as it stands.
TEST_F(XmlTargetScan, StringEntitiesFollowTheSetting) {
  const std::string input = "<!DOCTYPE doc [<!ENTITY product \"Glossy\">]>\n<doc><t>Use &product;</t></doc>\n";
  TXmlTarget* target = AddTarget("ent.xml", input);
  target->SetKey(*Rules(u"doc", {u"t"}));
  Scan();
  EXPECT_EQ(WideToUtf8(FindRow(*target, "ent.xml.doc.t[0]")->GetNative()->GetAsText()), "Use Glossy");
  // String entities are left out of the set. The second scan is what brings the changed reading
  // into the existing row.
  target->SetEntities({xeoPredefinedEntities});
  Scan();
  EXPECT_EQ(WideToUtf8(FindRow(*target, "ent.xml.doc.t[0]")->GetNative()->GetAsText()), "Use &product;");
}

TEST_F(XmlTargetScan, LocalizedBuildWritesTheTranslations) {
  TXmlTarget* target = AddTarget("catalog.xml", kCatalog);
  target->SetKey(*Rules(u"catalog", {u"item.=label", u"p", u"p.b"}));
  Scan();
  Translate(FindRow(*target, "catalog.xml.catalog.item[1]"), u"Beenden & <gehen>");
  Translate(FindRow(*target, "catalog.xml.catalog.item[0].=label"), u"\u00D6ffnen \"jetzt\"");
  Translate(FindRow(*target, "catalog.xml.catalog.p[0].b[0]"), u"Welt");
  Build();
  std::string expected = kCatalog;
  // Only the first match is replaced. A failed assertion leaves just the lambda, so the test goes
  // on and the final comparison fails too.
  auto replace = [&expected](const std::string& from, const std::string& to) {
    const std::size_t at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  };
  // The literal is split because a hex escape takes in all hex digits that follow, and the "ff" of
  // the word would join \x96. The quotes are written as &quot; even though the attribute is
  // delimited by apostrophes.
  replace("label='Open'", "label='\xC3\x96" "ffnen &quot;jetzt&quot;'");
  replace("Quit &amp; leave", "Beenden &amp; &lt;gehen&gt;");
  replace("<b>world</b>", "<b>Welt</b>");
  EXPECT_EQ(ReadFile(OutputOf(*target)), expected);
  // Where xmllint is not installed, this check passes without having looked at the file.
  EXPECT_TRUE(testing_tools::XmlLintAccepts(OutputOf(*target)) || !HaveXmlLint());
  EXPECT_TRUE(LogHas("OK")) << ::testing::PrintToString(LogLines());
}

TEST_F(XmlTargetScan, RescanMarksRemovedElementsUnusedAndRemovalFreesThem) {
  TXmlTarget* target = AddTarget("catalog.xml", kCatalog);
  target->SetKey(*Rules(u"catalog", {u"item.=label"}));
  Scan();
  // Each of the two items gives a text row and a label row.
  ASSERT_EQ(Rows(*target).size(), 4u);
  std::string changed = kCatalog;
  const std::size_t from = changed.find("  <item label=\"Close\"");
  // The newline is erased with the line, so the file reads as if the second item had never been
  // there.
  changed.erase(from, changed.find('\n', from) + 1 - from);
  WriteFile(target->GetFileName(), changed);
  Scan();
  TXmlTag* removed = target->TagTree().FindChildTag(u"item[1]");
  // A rescan keeps the vanished element and its rows and only marks them unused; they go when
  // RemoveUnused is called.
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->GetStatus(), rsUnused);
  EXPECT_EQ(FindRow(*target, "catalog.xml.catalog.item[1]")->GetStatus(), rsUnused);
  EXPECT_EQ(FindRow(*target, "catalog.xml.catalog.item[1].=label")->GetStatus(), rsUnused);
  EXPECT_NE(FindRow(*target, "catalog.xml.catalog.item[0]")->GetStatus(), rsUnused);
  doc->RemoveUnused(false);
  EXPECT_FALSE(target->TagTree().FindChildTag(u"item[1]"));
  EXPECT_EQ(Rows(*target).size(), 2u);
  EXPECT_TRUE(target->TagTree().FindChildTag(u"item[0]"));
}

// The language of a tag matches regardless of case and of "-" or "_", but the country counts: for
// native de_DE, "de-de" is scanned with a warning about case, while "de" is skipped.
TEST_F(XmlTargetScan, LanguageFilter) {
  struct Case {
    const char* Native;
    const char* Lang;
    bool Scanned;
    bool CaseWarning;
  } cases[] = {
      {"de_DE", "de-de", true, true},    {"de_DE", "de", false, false},   {"de_DE", "de-DE", true, false},
      {"de_DE", "de_DE", true, false},   {"en_US", "de-DE", false, false}, {"de_DE", "DE_de", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Native) + " " + c.Lang);
    TXmlTarget* target = AddTarget(
        "lang.xml", std::string("<r><t xml:lang=\"") + c.Lang + "\">Text<s>Inner</s></t><u>Other</u></r>");
    target->SetNativeLanguage(*TGsProjectLanguage::CreateFromCode(c.Native));
    target->SetKey(*Rules(u"r", {u"t", u"t.s", u"u"}));
    Scan();
    const auto rows = Rows(*target);
    // The inner s has no language of its own and shares the fate of t around it, while u lies
    // outside and is scanned in every case.
    EXPECT_EQ(rows.count("lang.xml.r.t[0].s[0]"), c.Scanned ? 1u : 0u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows.count("lang.xml.r.u[0]"), 1u);
    EXPECT_EQ(target->LanguageMismatch(), !c.Scanned);
    EXPECT_EQ(target->CaseMismatch(), c.CaseWarning);
    // Both log checks work in both directions, so messages of an earlier case must not linger: the
    // second case expects no case warning right after the first has caused one.
    EXPECT_EQ(LogHas("One or more tags were not scanned"), !c.Scanned);
    EXPECT_EQ(LogHas("Some language identifiers were not specified in correct case"), c.CaseWarning);
    // Detaching the target hands over its ownership, and reset destroys it, so the next case can
    // add the same file name to a document without it.
    target->SetParent(nullptr).reset();
  }
}

TEST_F(XmlTargetScan, UnreadableFileLeavesTheLineWithoutOk) {
  // The target is added without writing a file, so the scan has nothing to open.
  TXmlTarget* target = AddTargetFor(Path("missing.xml"));
  target->SetKey(*Rules(u"r", {u"t"}));
  Scan();
  EXPECT_TRUE(LogHas("Error")) << ::testing::PrintToString(LogLines());
  EXPECT_FALSE(LogHas("OK")) << ::testing::PrintToString(LogLines());
}

TEST_F(XmlTargetScan, EmptyDocumentElementGivesAnEmptyWalk) {
  TXmlTarget* target = AddTarget("e.xml", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r a=\"\xE9\"/>\n");
  target->SetKey(*Rules(u"r", {u"=a"}));
  Scan();
  // The root is not part of its own count, so a document element without children gives 0 although
  // its attribute is still a row for the build.
  EXPECT_EQ(target->TagTree().GetElementCount(), 0);
  EXPECT_EQ(target->GetNativeEncoding(), "windows-1252");
  EXPECT_EQ(target->GetEncodingFamily(), efAnsi);
  // The build has to convert the text and also rewrite the declaration: the single byte E9 becomes
  // C3 A9, and the declared encoding changes to utf-8.
  target->SetLanguageEncoding(doc->GetCurrentLanguageCode(), "utf-8");
  Build();
  EXPECT_EQ(ReadFile(OutputOf(*target)), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r a=\"\xC3\xA9\"/>\n");
}


TEST_F(XmlTargetScan, FormatOptions) {
  struct Case {
    TXmlFormatOptions Options;
    const char* Native;
    const char* Output;
  } cases[] = {
      {{xfoKeepFormat}, "  Two words  ", "<r>\n  <t>  Zwei  </t>\n</r>\n"},
      {{xfoKeepFormat, xfoRemoveWhiteSpaces}, "Two words", "<r>\n  <t>  Zwei  </t>\n</r>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Native);
    TXmlTarget* target = AddTarget("f.xml", "<?xml version=\"1.0\"?>\n<r>\n  <t>  Two words  </t>\n</r>\n");
    // The options must be set before the scan, because they shape the native text checked below.
    target->SetFormatOptions(c.Options);
    target->SetKey(*Rules(u"r", {u"t"}));
    Scan();
    TRow* row = FindRow(*target, "f.xml.r.t[0]");
    ASSERT_TRUE(row);
    EXPECT_EQ(WideToUtf8(row->GetNative()->GetAsText()), c.Native);
    // With white space removed, the translation is the bare word and the build puts back the two
    // spaces the file has on each side. Without removal, the translation brings the spaces itself.
    // Both cases end in the same output.
    Translate(row, c.Options.Has(xfoRemoveWhiteSpaces) ? u"Zwei" : u"  Zwei  ");
    Build();
    EXPECT_EQ(ReadFile(OutputOf(*target)), std::string("<?xml version=\"1.0\"?>\n") + c.Output);
    target->SetParent(nullptr).reset();
  }
}

TEST_F(XmlTargetScan, EntityExpansionStaysCapped) {
  std::string laughs = "<!DOCTYPE r [\n<!ENTITY l0 \"lol\">\n";
  // Each entity repeats the one before it ten times, so l9 stands for 10^9 copies of "lol", three
  // billion characters from a file of less than a kilobyte.
  for (int i = 1; i <= 9; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">\n";
  }
  laughs += "]>\n<r><t>&l9;</t></r>\n";
  TXmlTarget* target = AddTarget("laughs.xml", laughs);
  target->SetKey(*Rules(u"r", {u"t"}));
  Scan();
  // The scan must give up with an error and leave no row, not even one with a shortened text.
  EXPECT_EQ(target->GetRowCount(), 0);
  EXPECT_TRUE(LogHas("Error")) << ::testing::PrintToString(LogLines());
}

}  // namespace
}  // namespace gs::testing
