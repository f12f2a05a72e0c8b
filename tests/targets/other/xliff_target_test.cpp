// The XLIFF target on small files: nodes and rows of a scan, what a build
// writes into the file, the data types, errors, encodings and the project
// file.
#include <gtest/gtest.h>

#include "targets/other/xliff_target_test_support.h"

namespace gs::testing {
namespace {

// Kept apart from Xliff() for the tests that need the UTF-8 declaration with a root element of
// their own.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Wraps ready-made file elements in a version 1.1 document. The text goes in unescaped, and
// because the header declares UTF-8, callers have to pass bytes in that encoding.
std::string Xliff(const std::string& files) {
  return std::string(kHeader) + "<xliff version=\"1.1\" xmlns=\"urn:oasis:names:tc:xliff:document:1.1\">\n" + files +
         "</xliff>\n";
}

// Each unit stands for one case: no target (ok), a filled target under an id differing only in
// case (OK), an empty source with a target (blank), and a self-closed target with an escaped
// ampersand (top). The file names no target language, so a build has to add it. Tests compare
// fragments of this text including line breaks and indentation, so reformatting it breaks them.
const std::string kPlain = Xliff(
    "  <file original=\"app.po\" source-language=\"en\" datatype=\"po\">\n"
    "    <body>\n"
    "      <group id=\"g1\">\n"
    "        <trans-unit id=\"ok\"><source>OK</source></trans-unit>\n"
    "        <trans-unit id=\"OK\"><source>Okay</source>\n"
    "          <target>old</target>\n"
    "        </trans-unit>\n"
    "        <trans-unit id=\"blank\"><source></source><target>kept</target></trans-unit>\n"
    "      </group>\n"
    "      <trans-unit id=\"top\" restype=\"x-note\"><source>A &amp; B</source><target/></trans-unit>\n"
    "    </body>\n"
    "  </file>\n");

class XliffTarget : public XliffTargetTest {};

TEST_F(XliffTarget, ScanMakesFileAndGroupNodesWithOneRowPerUnit) {
  TXliffTarget* target = AddTarget("app.xlf", kPlain);
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  auto* file = NodeAt<TXliffFileNode>(*target, {u"app.po"});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->SourceLanguage, u"en");
  EXPECT_EQ(file->GetOwnDataType(), xdtPo);
  // The file node lists just the unit that lies directly in the body. Units of g1 belong to the
  // group's node, and the escaped ampersand arrives decoded.
  EXPECT_EQ(Rows(*file), (std::map<std::string, std::string>{{"top", "A & B"}}));
  EXPECT_EQ(Unit(*file, u"top")->ResType, u"x-note");
  auto* group = NodeAt<TXliffGroupNode>(*file, {u"g1"});
  ASSERT_TRUE(group);
  // Ids differing in case are two units; the unit without a source is none.
  EXPECT_EQ(Rows(*group), (std::map<std::string, std::string>{{"OK", "Okay"}, {"ok", "OK"}}));
  EXPECT_EQ(group->GetDataType(), xdtPo);  // from its file
}

TEST_F(XliffTarget, BuildWritesTranslationsTargetLanguageAndAddsMissingTargets) {
  TXliffTarget* target = AddTarget("app.xlf", kPlain);
  Scan();
  TXliffNode* group = NodeAt(*target, {u"app.po", u"g1"});
  ASSERT_TRUE(group);
  // Only this unit gets a new translation, so each other difference in the output would come from
  // the build itself.
  Translate(Unit(*group, u"ok"), u"Gut");
  Build();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const std::string out = ReadFile(OutputOf(*target));
  // A missing target is added with the state of its translation. The
  // target a unit had is its translation and stays; an empty one stays
  // empty (the source is never copied in); an empty source leaves its
  // target alone.
  EXPECT_NE(out.find("<trans-unit id=\"ok\" approved=\"yes\"><source>OK</source><target state=\"translated\">Gut"
                     "</target></trans-unit>"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<source>Okay</source>\n          <target>old</target>\n"), std::string::npos) << out;
  EXPECT_NE(out.find("<source></source><target>kept</target>"), std::string::npos) << out;
  EXPECT_NE(out.find("<source>A &amp; B</source><target/>"), std::string::npos) << out;
  // The attribute is appended behind the existing ones, whose order and text stay as they were.
  EXPECT_NE(out.find("<file original=\"app.po\" source-language=\"en\" datatype=\"po\" target-language=\"de-DE\">"),
            std::string::npos)
      << out;
  // The input is not touched.
  EXPECT_EQ(ReadFile(Path("app.xlf")), kPlain);
}

// The file says "de" while builds write "de-DE" for the project's German, and its targets still
// count as German: they fill translation 0 of each row, and the French translation 1 stays empty.
TEST_F(XliffTarget, TargetsInTheirLanguageAreReadWithTheirStatesAndForeignOnesGo) {
  const std::string file = Xliff(
      "  <file original=\"a.po\" source-language=\"en\" target-language=\"de\">\n"
      "    <body>\n"
      "      <trans-unit id=\"final\"><source>One</source><target state=\"final\">Eins</target></trans-unit>\n"
      "      <trans-unit id=\"review\"><source>Two</source>\n"
      "        <target state=\"needs-review-translation\">Zwo</target>\n"
      "      </trans-unit>\n"
      "      <trans-unit id=\"approved\" approved=\"yes\"><source>Three</source><target>Drei</target></trans-unit>\n"
      "      <trans-unit id=\"open\" approved=\"no\"><source>Four</source><target></target></trans-unit>\n"
      "    </body>\n"
      "  </file>\n");
  TXliffTarget* target = AddTarget("a.xlf", file);
  doc->AddLanguageCode("fr_FR");
  Scan();
  TXliffNode* node = NodeAt(*target, {u"a.po"});
  ASSERT_TRUE(node);
  struct Case {
    const char16_t* Id;
    const char16_t* German;
    TTranslationStatus Status;
  };
  // A state attribute decides the status where there is one: final gives tsReady,
  // needs-review-translation gives tsBestGuess. Without a state, a filled target in an approved
  // unit gives tsTranslated, and an empty target gives tsNotReady.
  for (const Case& c : {Case{u"final", u"Eins", tsReady}, Case{u"review", u"Zwo", tsBestGuess},
                        Case{u"approved", u"Drei", tsTranslated}, Case{u"open", u"", tsNotReady}}) {
    SCOPED_TRACE(WideToUtf8(c.Id));
    const TTranslation* german = Unit(*node, c.Id)->GetRow()->GetTranslation(0);
    EXPECT_EQ(german->IsValueEmpty() ? WideString() : german->GetValue()->GetAsText(), c.German);
    EXPECT_EQ(german->GetStatus(), c.Status);
    EXPECT_TRUE(Unit(*node, c.Id)->GetRow()->GetTranslation(1)->IsValueEmpty());
  }
  // German: the file as it was, a new status written as its state.
  Unit(*node, u"review")->GetRow()->GetTranslation(0)->SetStatus(tsQAed);
  // The argument picks the language by its index, so this builds German alone.
  Build(0);
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  // The expected file is the input with two replacements, so everything else has to match byte for
  // byte. The status tsQAed set above is written as state signed-off and also marks the unit
  // approved. Both replaced strings are 24 characters long, and the second position is searched
  // anew after the first edit.
  std::string expected = file;
  expected.replace(expected.find("needs-review-translation"), 24, "signed-off");
  expected.replace(expected.find("<trans-unit id=\"review\">"), 24, "<trans-unit id=\"review\" approved=\"yes\">");
  EXPECT_EQ(ReadFile(OutputOf(*target, 0)), expected);
  // French: the German targets go; the French one is added.
  Translate(Unit(*node, u"final"), u"Un", 1);
  Build(1);
  const std::string french = ReadFile(OutputOf(*target, 1));
  EXPECT_NE(french.find("target-language=\"fr-FR\""), std::string::npos) << french;
  EXPECT_NE(french.find("<source>One</source><target state=\"translated\">Un</target>"), std::string::npos) << french;
  // A target written by the build carries a state attribute, so a bare opening tag could only be
  // left over from the German file. That covers the empty target of the unit named open too.
  for (const char* german : {"Zwo", "Drei", "<target>"}) EXPECT_EQ(french.find(german), std::string::npos) << german;
  // The removed target takes its line break and indentation with it: the source is followed
  // directly by the line of the closing tag, with no blank line between.
  EXPECT_NE(french.find("<source>Two</source>\n      </trans-unit>"), std::string::npos) << french;
}

TEST_F(XliffTarget, NestedGroupsBecomeNestedNodesOfTheirClass) {
  TXliffTarget* target = AddTarget(
      "n.xlf", Xliff("<file original=\"sub/res.rc\" datatype=\"winres\"><body>\n"
                     "<group id=\"outer\" datatype=\"html\"><group resname=\"named\" id=\"ignored\">"
                     "<trans-unit id=\"u\"><source>In</source></trans-unit></group></group>\n"
                     "<group id=\"m\" restype=\"menu\"><trans-unit id=\"f\"><source>&amp;File</source></trans-unit>"
                     "</group>\n"
                     "<group id=\"d\" restype=\"dialog\"/>\n"
                     "<group><trans-unit id=\"loose\"><source>Loose</source></trans-unit></group>\n"
                     "</body></file>\n"
                     "<file original=\"other.txt\" datatype=\"x-own\"><body/></file>\n"));
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  // The original attribute is used whole as one node name, and its slash does not split it into
  // two levels.
  auto* file = NodeAt<TXliffFileNode>(*target, {u"sub/res.rc"});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->GetOwnDataType(), xdtWinRes);
  TXliffNode* outer = NodeAt(*file, {u"outer"});
  // A resname takes precedence over the id when a group is named, so this node is called "named"
  // and not "ignored".
  TXliffNode* inner = NodeAt(*file, {u"outer", u"named"});
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(outer->GetDataType(), xdtHtml);
  // The inner group has no datatype of its own. It takes html from the outer group rather than
  // winres from the file element further up.
  EXPECT_EQ(inner->GetDataType(), xdtHtml);  // the nearest XLIFF ancestor's
  EXPECT_EQ(Rows(*inner), (std::map<std::string, std::string>{{"u", "In"}}));
  EXPECT_TRUE(NodeAt<TXliffMenuNode>(*file, {u"m"}));
  // The restype picks the node class, and the dialog group gets its node although it contains no
  // unit.
  EXPECT_TRUE(NodeAt<TXliffFormNode>(*file, {u"d"}));
  // A group without a name gathers rows of its enclosing node.
  EXPECT_EQ(Rows(*file), (std::map<std::string, std::string>{{"loose", "Loose"}}));
  auto* other = NodeAt<TXliffFileNode>(*target, {u"other.txt"});
  ASSERT_TRUE(other);
  // A datatype outside the known list maps to xdtUnknown, but its text is kept, so the information
  // is not lost.
  EXPECT_EQ(other->GetOwnDataType(), xdtUnknown);
  EXPECT_EQ(other->GetDataTypeText(), u"x-own");
}

// The match is case-sensitive: winres is known and WinRes is not. Whatever the type turns out to
// be, the text is returned exactly as it was set.
TEST_F(XliffTarget, DataTypeTextsMapExactly) {
  struct Case {
    const char16_t* Text;
    TXliffDataType Type;
  };
  for (const Case& c : {Case{u"asp", xdtAsp}, Case{u"winres", xdtWinRes}, Case{u"xul", xdtXul},
                        Case{u"WinRes", xdtUnknown}, Case{u"", xdtUnknown}, Case{u"x-gettext", xdtUnknown}}) {
    SCOPED_TRACE(WideToUtf8(c.Text));
    TXliffGroupNode node;
    node.SetDataTypeText(c.Text);
    EXPECT_EQ(node.GetOwnDataType(), c.Type);
    EXPECT_EQ(node.GetDataTypeText(), c.Text);
  }
  EXPECT_EQ(XliffDataTypeInfo().Identifiers.size(), 54u);
  // Identifiers is indexed by the enum value, so the list and the enum have to keep the same
  // order. These identifiers are also what the project file stores as a datatype.
  EXPECT_EQ(XliffDataTypeInfo().Identifiers[xdtWinRes], u"xdtWinRes");
}

TEST_F(XliffTarget, EmptyRootGivesNoNodesAndAnEmptyBuild) {
  TXliffTarget* target = AddTarget("e.xlf", std::string(kHeader) + "<xliff version=\"1.1\"/>\n");
  Scan();
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_EQ(target->GetNodeCount(), 0);
  Build();
  // With no file element there is nowhere to put a target language, so the output equals the input
  // byte for byte.
  EXPECT_EQ(ReadFile(OutputOf(*target)), ReadFile(Path("e.xlf")));
}

TEST_F(XliffTarget, FileWithoutOriginalStandsForTheTargetFile) {
  TXliffTarget* target = AddTarget(
      "qt.xlf", Xliff("<file original=\"\" datatype=\"plaintext\"><body>"
                      "<trans-unit id=\"_msg1\"><source>Hi</source></trans-unit></body></file>\n"));
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  // The original attribute is empty here, so the node takes the name of the target's own file
  // instead.
  TXliffNode* file = NodeAt<TXliffFileNode>(*target, {u"qt.xlf"});
  ASSERT_TRUE(file);
  EXPECT_EQ(Rows(*file).size(), 1u);
}

TEST_F(XliffTarget, ErrorsAreOneLogLineAndWriteNothing) {
  struct Case {
    const char* Name;
    std::string Bytes;
    // Null marks the case that is judged by its built file instead of by a log line.
    const char* Message;
  };
  // In the second case the character reference names a surrogate, which XML does not allow as a
  // character. It stands on the second line of the text, hence the line number in the message.
  const Case cases[] = {
      {"no id", Xliff("<file original=\"a\"><body><trans-unit><source>X</source></trans-unit></body></file>"),
       "Name can"},
      {"not xml", "<xliff>\n&#xD800;</xliff>", "XML error in line 2"},
      {"external entity",
       std::string(kHeader) + "<!DOCTYPE xliff [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>\n" +
           "<xliff><file original=\"a\"><body><trans-unit id=\"1\"><source>&secret;</source></trans-unit>"
           "</body></file></xliff>\n",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TXliffTarget* target = AddTarget("bad.xlf", c.Bytes);
    Scan();
    // The build runs even though the scan failed. The single error counted below therefore also
    // shows that the build logs no second one, and it must leave no output file.
    Build();
    if (c.Message) {
      EXPECT_EQ(ErrorCount(), 1) << ::testing::PrintToString(LogLines());
      EXPECT_TRUE(LogHas(c.Message)) << ::testing::PrintToString(LogLines());
      EXPECT_FALSE(std::filesystem::exists(OutputOf(*target)));
    } else {
      // The entity is not read: its reference stays a reference.
      const std::string out = ReadFile(OutputOf(*target));
      EXPECT_EQ(out.find(ReadFile("/etc/hostname").substr(0, 3) + "</target>"), std::string::npos) << out;
    }
    // RemoveChild hands over ownership, which keeps the target alive for the OutputOf call on the
    // next line. The output is deleted because the next case uses the same file name, and its
    // check that no output exists would otherwise find this one. Deleting a file that was never
    // written is no error.
    std::unique_ptr<TNode> gone = doc->RemoveChild(target);
    std::filesystem::remove(OutputOf(static_cast<TXliffTarget&>(*gone)));
  }
}

TEST_F(XliffTarget, UnitsMissingFromALaterScanBecomeUnused) {
  TXliffTarget* target = AddTarget("app.xlf", kPlain);
  Scan();
  // The same file is rewritten with the same node names, so the second scan meets the nodes of the
  // first one. The units OK, blank and top are gone from it.
  WriteFile(Path("app.xlf"), Xliff("<file original=\"app.po\"><body><group id=\"g1\">"
                                   "<trans-unit id=\"ok\"><source>OK</source></trans-unit></group></body></file>"));
  Scan();
  TXliffNode* group = NodeAt(*target, {u"app.po", u"g1"});
  ASSERT_TRUE(group);
  EXPECT_NE(Unit(*group, u"ok")->GetRow()->GetStatus(), rsUnused);
  // The row of a vanished unit is not deleted: it is still found under its id and only changes its
  // status.
  EXPECT_EQ(Unit(*group, u"OK")->GetRow()->GetStatus(), rsUnused);
}

TEST_F(XliffTarget, Utf8StaysUtf8AndAnsiTakesEachLanguagesCodePage) {
  doc->AddLanguageCode("ru_RU");
  // The single byte E9 is the accented e in windows-1252. The UTF-8 file further down spells the
  // same letter as the two bytes C3 A9.
  const std::string body = "<file original=\"a\"><body><trans-unit id=\"1\"><source>Caf\xE9</source></trans-unit>"
                           "</body></file>\n";
  // Built by hand because Xliff() would declare UTF-8, which would contradict the byte used in the
  // body.
  TXliffTarget* ansi = AddTarget("ansi.xlf", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<xliff>" + body +
                                                 "</xliff>\n");
  TXliffTarget* utf8 = AddTarget("utf8.xlf", Xliff("<file original=\"a\"><body><trans-unit id=\"1\">"
                                                   "<source>Caf\xC3\xA9</source></trans-unit></body></file>\n"));
  Scan();
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  // The byte is decoded by the declared encoding, so the row holds the Unicode letter U+00E9.
  EXPECT_EQ(Unit(*NodeAt(*ansi, {u"a"}), u"1")->GetNative(), u"Caf\u00E9");
  Translate(Unit(*NodeAt(*ansi, {u"a"}), u"1"), u"\u041A\u0430\u0444\u0435", 1);
  Translate(Unit(*NodeAt(*utf8, {u"a"}), u"1"), u"\u041A\u0430\u0444\u0435", 1);
  // An index of -1 builds for all languages, and the outputs of both German (0) and Russian (1)
  // are read below.
  Build(-1);
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  EXPECT_NE(ReadFile(OutputOf(*ansi, 0)).find("encoding=\"windows-1252\""), std::string::npos);
  const std::string russian = ReadFile(OutputOf(*ansi, 1));
  // Windows-1252 has no Cyrillic letters, so the Russian output changes to windows-1251 and its
  // declaration changes along with the bytes. The four letters of the translation become CA E0 F4
  // E5, one byte each.
  EXPECT_NE(russian.find("encoding=\"windows-1251\""), std::string::npos) << russian;
  EXPECT_NE(russian.find("<target state=\"translated\">\xCA\xE0\xF4\xE5</target>"), std::string::npos) << russian;
  const std::string unicode = ReadFile(OutputOf(*utf8, 1));
  EXPECT_NE(unicode.find("encoding=\"UTF-8\""), std::string::npos) << unicode;
  // The same word in the UTF-8 file takes two bytes per letter, and the declared encoding stays
  // the same for Russian.
  EXPECT_NE(unicode.find("<target state=\"translated\">\xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5</target>"), std::string::npos)
      << unicode;
}

TEST_F(XliffTarget, ProjectFileKeepsNodesDataTypesAndResourceTypes) {
  TXliffTarget* target = AddTarget(
      "n.xlf", Xliff("<file original=\"r.rc\" datatype=\"winres\" source-language=\"en-US\"><body>"
                     "<group id=\"g\" datatype=\"x-own\"><trans-unit id=\"u\" restype=\"x-kind\"><source>S</source>"
                     "</trans-unit></group></body></file>"));
  Scan();
  Translate(Unit(*NodeAt(*target, {u"r.rc", u"g"}), u"u"), u"T");
  ASSERT_TRUE(doc->SaveToFile(Path("project.gpr")));
  const std::string project = ReadFile(Path("project.gpr"));
  // A known datatype is stored by its enum identifier under datatype, while an unknown one is
  // stored as its raw text under datatypevalue. A reader needs both attributes to restore the
  // nodes.
  EXPECT_NE(project.find("datatype=\"xdtWinRes\""), std::string::npos) << project;
  EXPECT_NE(project.find("language=\"en-US\""), std::string::npos) << project;
  EXPECT_NE(project.find("datatypevalue=\"x-own\""), std::string::npos) << project;
  EXPECT_NE(project.find("restype=\"x-kind\""), std::string::npos) << project;

  // The scanned document is released and replaced by an empty one, so everything checked from here
  // on can only come from the project file.
  TDocument::Release(std::move(doc));
  doc = std::make_unique<TDocument>();
  doc->LoadFromFile(Path("project.gpr"));
  ASSERT_EQ(doc->GetTargetCount(), 1);
  auto* loaded = dynamic_cast<TXliffTarget*>(doc->GetTarget(0));
  ASSERT_TRUE(loaded);
  auto* file = NodeAt<TXliffFileNode>(*loaded, {u"r.rc"});
  TXliffNode* group = NodeAt(*loaded, {u"r.rc", u"g"});
  ASSERT_TRUE(file && group);
  EXPECT_EQ(file->GetOwnDataType(), xdtWinRes);
  EXPECT_EQ(file->SourceLanguage, u"en-US");
  EXPECT_EQ(group->GetDataTypeText(), u"x-own");
  TXliffLink* unit = Unit(*group, u"u");
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->ResType, u"x-kind");
  // The native text is S, so a display text of T shows that the translation was saved and loaded
  // as well.
  EXPECT_EQ(unit->GetDisplayText(), u"T");
}

TEST_F(XliffTarget, InlineCodesGiveTheirTextAndTargetsBecomePlainText) {
  TXliffTarget* target = AddTarget(
      "i.xlf", Xliff("<file original=\"a\"><body><trans-unit id=\"1\"><source>Press <g id=\"b\">Start</g> now"
                     "<x id=\"br\"/>!</source><target>Dr\u00FCcke <g id=\"b\">Start</g></target></trans-unit>"
                     "</body></file>"));
  Scan();
  TXliffLink* unit = Unit(*NodeAt(*target, {u"a"}), u"1");
  ASSERT_TRUE(unit);
  // The g element contributes the text inside it and the x element contributes nothing: "Press ",
  // "Start", " now" and "!" join into the native text.
  EXPECT_EQ(unit->GetNative(), u"Press Start now!");
  Translate(unit, u"Jetzt Start dr\u00FCcken!");
  Build();
  const std::string out = ReadFile(OutputOf(*target));
  // The old target held a g element, and the new one is written as plain text without it. The
  // literal is split after the UTF-8 bytes of the umlaut because a hex escape takes in every hex
  // digit that follows, and the c of the next letters is one.
  EXPECT_NE(out.find("<target state=\"translated\">Jetzt Start dr\xC3\xBC" "cken!</target>"), std::string::npos)
      << out;
  // Only the target loses its inline codes; the source keeps its markup unchanged.
  EXPECT_NE(out.find("<source>Press <g id=\"b\">Start</g> now<x id=\"br\"/>!</source>"), std::string::npos) << out;
}

TEST_F(XliffTarget, TargetAnswersAsAnXliffKind) {
  TXliffTarget* target = AddTarget("k.xlf", kPlain);
  // The same platform number under which the options object finds the XLIFF component mapping.
  EXPECT_EQ(target->HasComponents(), 5);
  EXPECT_EQ(target->GetFileCategories(), 128);
  EXPECT_STREQ(target->GetFileType(0).Extensions, "xlf");
  EXPECT_TRUE(target->IsKeyBased());
  EXPECT_EQ(target->GetKindName(), u"XML Localization Interchange File Format file");
  // Prepare reports its number of steps through this variable, and the XLIFF target counts as one.
  int steps = 0;
  EXPECT_TRUE(target->Prepare(true, steps));
  EXPECT_EQ(steps, 1);
  // The std::string on the right makes this a comparison of the characters rather than of two
  // pointers.
  EXPECT_EQ(TTargetFactory::Instance()->FindClass("TXliffTarget")->Name, std::string("TXliffTarget"));
  const TTargetClass found = TTargetFactory::Instance()->FindClassForFile(Path("k.xlf"));
  ASSERT_TRUE(found);
  EXPECT_STREQ(found->Name, "TXliffTarget");
}

}  // namespace
}  // namespace gs::testing
