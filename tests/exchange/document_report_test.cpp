// The project report of the document's Report command: the file under the
// chosen name, opened when asked, and its counts of rows, translations and
// duplicates.
#include "exchange/reports/document_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foundation/xml_document.h"
#include "project/document/document_commands.h"
#include "project/document_double.h"
#include "project/document_test_support.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

// Writes reports for small projects and checks both the XML on disk and the figures behind it.
// TDocument::Report gets its file name and options from an IDocumentReportDialog and opens the
// result through an IFileOpener; TScopedDialog supplies scripted versions of both. Other tests use
// TDocumentReport directly, where Prepare gathers the counts that Total, Duplicated, Percent and
// the like then answer from. Rows come from scanning, so a project is scanned before its rows are
// counted.
class DocumentReportTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterDocumentReport();
  }
  // An undo step without effect: it gives the project an entry on its undo stack while leaving the
  // document as it is.
  struct TReportEvent : TUndoEvent {
    WideString GetCaption() const override { return u"e"; }
    void Undo() override {}
    void Redo() override {}
  };

  // A project with one language and three scanned targets.
  void MakeProject(TDocument& doc) {
    doc.AddLanguageCode("de");
    doc.SetCurrentLanguage(0);
    AddTestTarget(doc, u"A", {{u"a1", u"Apple"}});
    AddTestTarget(doc, u"B", {{u"b1", u"Banana"}});
    AddTestTarget(doc, u"C", {{u"c1", u"Cherry"}, {u"c2", u"Cake"}});
    doc.Scan();
    doc.UndoStack().Push(std::make_unique<TReportEvent>());
    // Comes last, because the steps above may leave the document marked as modified.
    doc.SetModified(false);
  }

  static std::vector<WideString> TargetNames(const TDocument& doc) {
    std::vector<WideString> names;
    for (int i = 0; i < doc.GetTargetCount(); ++i) names.push_back(doc.GetTarget(i)->GetName());
    return names;
  }
};

// ---------------------------------------------------------------------------
// Project report

struct TReportScript {
  // The test fills in Ok, Chosen and Options before the call; Preset goes the other way and keeps
  // the name that the report proposed.
  bool Ok = true;
  std::string Preset;
  std::string Chosen;
  int Options = 0;
};

class TScriptedReportDialog : public IDocumentReportDialog {
 public:
  // The dialog is made by a factory and handed over, so the test cannot reach it. It works on the
  // test's own script, which has to outlive it.
  explicit TScriptedReportDialog(TReportScript& script) : s_(script) {}
  void SetFileName(const std::string& fileName) override { s_.Preset = fileName; }
  bool Execute() override { return s_.Ok; }
  std::string GetFileName() const override { return s_.Chosen; }
  int GetOptions() const override { return s_.Options; }

 private:
  TReportScript& s_;
};

class TRecordingOpener : public IFileOpener {
 public:
  // Static, because the test never gets hold of the opener that the factory makes. The list
  // therefore outlasts a test and has to be cleared before use.
  static inline std::vector<std::string> Opened;
  bool Open(const std::string& fileName) override {
    Opened.push_back(fileName);
    return true;
  }
};

// The first element of that name, depth first.
TGsXmlTag* FindElement(TGsXmlTag* tag, const WideString& name) {
  // A null tag gives null, so an empty document simply has no match. The tag passed in is itself a
  // candidate, and the whole subtree of a child is searched before the next child.
  if (!tag) return nullptr;
  if (tag->Name == name) return tag;
  for (int i = 0; i < tag->ChildCount(); ++i)
    if (TGsXmlTag* found = FindElement(tag->GetChild(i), name)) return found;
  return nullptr;
}

int ElementCount(const TGsXmlTag* tag) {
  int count = 0;
  // Only direct children are counted, and those without a name are no elements. A section holding
  // nothing but nameless children gives 0.
  for (int i = 0; i < tag->ChildCount(); ++i)
    if (!tag->GetChild(i)->Name.empty()) ++count;
  return count;
}

TEST_F(DocumentReportTest, ReportIsWrittenUnderTheChosenNameAndOpenedWhenAsked) {
  TDocument doc;
  MakeProject(doc);
  // The project needs a file name first: the proposed demo_Report.xml and the name element in the
  // report are both taken from demo.gpr.
  ASSERT_TRUE(doc.SaveToFile(Path("demo.gpr")));
  TReportScript script;
  TScopedDialog<IDocumentReportDialog> dialog([&] { return std::make_unique<TScriptedReportDialog>(script); });
  TScopedDialog<IFileOpener> opener([] { return std::make_unique<TRecordingOpener>(); });
  TRecordingOpener::Opened.clear();

  // A cancelled dialog. A name is set all the same, so the missing file shows that the answer
  // stopped the report and not an empty name. The preset is there because it is given before
  // Execute.
  script.Ok = false;
  script.Chosen = Path("never.xml");
  EXPECT_FALSE(doc.Report());
  EXPECT_EQ(script.Preset, Path("demo_Report.xml"));
  EXPECT_FALSE(std::filesystem::exists(Path("never.xml")));

  // Option 1 writes the legend flag and opens nothing; option 2 does the reverse, leaving the flag
  // at 0 and opening the file.
  struct Case {
    int options;
    const char* legend;
    bool opened;
  } cases[] = {{1, "1", false}, {2, "0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    TRecordingOpener::Opened.clear();
    script.Ok = true;
    script.Options = c.options;
    script.Chosen = Path("report" + std::to_string(c.options) + ".xml");
    EXPECT_TRUE(doc.Report());
    ASSERT_TRUE(std::filesystem::exists(script.Chosen));
    EXPECT_TRUE(testing_tools::XmlLintAccepts(script.Chosen));
    // The stylesheet instruction stands outside the root element, so it is looked for in the bytes
    // of the file and not in the tree read below.
    const std::string bytes = ReadFile(script.Chosen);
    EXPECT_NE(bytes.find("<?xml-stylesheet version=\"1.0\" type=\"text/xsl\" href=\"gs60.xsl\"?>"), std::string::npos);
    TGsXmlFile xml;
    ASSERT_TRUE(xml.LoadFromFile(script.Chosen));
    ASSERT_NE(xml.Root, nullptr);
    EXPECT_EQ(xml.Root->Name, u"gsstatistics");
    EXPECT_EQ(xml.Root->Attributes.ReadString(u"type"), u"statistics");
    EXPECT_EQ(xml.Root->Attributes.ReadString(u"title"), u"Glossant Project statistics");
    EXPECT_EQ(xml.Root->Attributes.ReadString(u"css"), u"gs60.css");
    EXPECT_EQ(WideToUtf8(FindElement(xml.Root, u"options")->Attributes.ReadString(u"legend")), c.legend);
    EXPECT_EQ(FindElement(xml.Root, u"name")->GetText(), u"demo.gpr");
    // The search is depth first and finds the figures of the whole project before those of a
    // target: 1 + 1 + 2 strings in A, B and C.
    EXPECT_EQ(FindElement(xml.Root, u"rowinfo")->Attributes.ReadInteger(u"stotal"), 4);
    EXPECT_EQ(TRecordingOpener::Opened,
              c.opened ? std::vector<std::string>{script.Chosen} : std::vector<std::string>{});
  }
}

TEST_F(DocumentReportTest, ShowingAMissingReportOnlyTellsTheUser) {
  TDocument doc;
  TDocumentReport report(doc, TDocumentReport::kView);
  report.FileName = Path("gone.xml");
  TScopedDialog<IFileOpener> opener([] { return std::make_unique<TRecordingOpener>(); });
  TRecordingOpener::Opened.clear();
  // Nothing has been saved under this name, so Show must stop at the message and not reach the
  // opener.
  report.Show();
  EXPECT_TRUE(TRecordingOpener::Opened.empty());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].message, u"Report file \"" + Utf8ToWide(Path("gone.xml")) + u"\" does not exists");
}

TEST(DocumentReportCounters, WordsCharactersAndNonBlanks) {
  // The word counts fit this rule: a text that is not empty starts with one word, and each blank
  // followed by a non-blank adds another. So " leading" gives 2 and three blanks give 1. A tab is
  // a blank as well: the last text has 16 characters and 14 without its tab and its space.
  struct Case {
    const char16_t* text;
    int words, characters, nonBlanks;
  } cases[] = {
      {u"", 0, 0, 0},           {u"word", 1, 4, 4},         {u"two words", 2, 9, 8},
      {u" leading", 2, 8, 7},   {u"   ", 1, 3, 0},           {u"\u00C4pfel\tund Birnen", 3, 16, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.text));
    EXPECT_EQ(TXmlReport::CountWords(c.text), c.words);
    EXPECT_EQ(TXmlReport::CountCharacters(c.text), c.characters);
    EXPECT_EQ(TXmlReport::CountNonBlanks(c.text), c.nonBlanks);
  }
}

TEST_F(DocumentReportTest, ReportCountsRowsTranslationsAndDuplicates) {
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.SetCurrentLanguage(0);
  // Eight strings; "Open file" three times in two targets.
  AddTestTarget(doc, u"A", {{u"a1", u"Open file"}, {u"a2", u"Close"}, {u"a3", u"Save all files"}, {u"a4", u"Quit"}});
  AddTestTarget(doc, u"B", {{u"b1", u"Open file"}, {u"b2", u"Open file"}, {u"b3", u"Help"}, {u"b4", u"About"}});
  doc.Scan();
  TTarget* a = doc.FindTargetByName(u"A");
  TTarget* b = doc.FindTargetByName(u"B");
  // a2 translated, b4 do-not-translate, b3 translated (QAed).
  auto translate = [](TRow* row, const WideString& text, TTranslationStatus status) {
    TTranslation* t = row->GetTranslation(0);
    // The value has to exist before text can be put into it. The status is set last, so the row
    // ends with exactly the one the test asks for.
    t->CreateValue();
    t->GetValue()->SetAsText(text);
    t->SetStatusDirect(status);
  };
  translate(a->FindRow(u"a2"), u"Schlie\u00DFen jetzt", tsTranslated);
  translate(b->FindRow(u"b3"), u"Hilfe", tsQAed);
  // A disabled row is what the report counts as do-not-translate, here one of the eight strings.
  b->FindRow(u"b4")->SetEnabled(false);

  TDocumentReport report(doc, 0);
  // Has to come after the rows are changed and before the first figure is asked for.
  report.Prepare();
  // The last argument picks the target by index, 0 for A and 1 for B; -1 takes all of them
  // together.
  EXPECT_EQ(report.Total(rkStrings, -1), 8);
  // The words of A: "Open file", "Close", "Save all files" and "Quit".
  EXPECT_EQ(report.Total(rkWords, 0), 2 + 1 + 3 + 1);
  EXPECT_EQ(report.Total(rkCharacters, 1), 9 + 9 + 4 + 5);
  // How the rows divide into new and in use is left open; the two parts only have to add up to the
  // total.
  EXPECT_EQ(report.RowCount(rsNew, rkStrings, -1) + report.RowCount(rsInUse, rkStrings, -1), 8);
  EXPECT_EQ(report.DoNotTranslate(rkStrings, -1), 1);
  EXPECT_EQ(report.DoNotTranslate(rkStrings, 0), 0);
  EXPECT_EQ(report.ToTranslate(rkStrings, -1), 7);
  // The first "Open file" in sorted order is the original; two duplicates.
  EXPECT_EQ(report.Duplicated(rkStrings, -1), 2);
  // Two duplicates of "Open file" with two words each.
  EXPECT_EQ(report.Duplicated(rkWords, -1), 4);
  // The 7 strings to translate less the 2 duplicates. "About" is not among the five, since its row
  // is disabled.
  EXPECT_EQ(report.Unique(rkStrings, -1), 5);
  // A translated row counts its translation's words, an empty one its
  // native's; characters are always the native's.
  EXPECT_EQ(report.TranslationCount(tsTranslated, rkWords, 0, 0), 2);
  // The translation "Schließen jetzt" has 15 characters, but the five of the native "Close" are
  // counted.
  EXPECT_EQ(report.TranslationCount(tsTranslated, rkCharacters, 0, 0), 5);
  // The rows of A that have no translation: "Open file", "Save all files" and "Quit".
  EXPECT_EQ(report.TranslationCount(tsNotReady, rkWords, 0, 0), 2 + 3 + 1);
  EXPECT_EQ(report.TranslationTotal(rkStrings, -1, -1), 8);
  // 1 of 8 is 12.5 %, rounded to the even 12; 6 of 8 is 75 %.
  EXPECT_EQ(report.Percent(tsTranslated, rkStrings, -1, -1), 12);
  // The third argument is the target and the fourth the language. The QAed row is in B, so it is
  // found only because -1 takes all targets; again it is 1 of 8.
  EXPECT_EQ(report.Percent(tsQAed, rkStrings, -1, 0), 12);
  // b4 is one of these six: a do-not-translate row still counts among the statuses.
  EXPECT_EQ(report.Percent(tsNotReady, rkStrings, -1, -1), 75);
  // 1 of 4 in target A.
  EXPECT_EQ(report.Percent(tsTranslated, rkStrings, 0, 0), 25);
}

TEST_F(DocumentReportTest, ReportCountsNoDuplicateForASingleEmptyNative) {
  TDocument doc;
  doc.UseExcludeChars = false;  // so that an empty native makes a row
  AddTestTarget(doc, u"A", {{u"a1", u""}, {u"a2", u"Text"}});
  doc.Scan();
  ASSERT_EQ(doc.GetTarget(0)->GetRowCount(), 2);
  TDocumentReport report(doc, 0);
  report.Prepare();
  EXPECT_EQ(report.Total(rkStrings, -1), 2);
  // The empty native appears once and has to count as an original, not as a repeat of an empty
  // text that no row holds.
  EXPECT_EQ(report.Duplicated(rkStrings, -1), 0);
}

TEST_F(DocumentReportTest, ReportOfAProjectWithoutLanguagesWritesEmptySections) {
  TDocument doc;
  AddTestTarget(doc, u"A", {{u"a1", u"Open"}});
  doc.Scan();
  TDocumentReport report(doc, TDocumentReport::kLegend);
  const std::string file = Path("empty.xml");
  // Prepare is not called here, so SaveToFile has to gather the counts on its own. It also keeps
  // the name in FileName.
  report.SaveToFile(file);
  EXPECT_EQ(report.FileName, file);
  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromFile(file));
  TGsXmlTag* translations = FindElement(xml.Root, u"translations");
  ASSERT_NE(translations, nullptr);
  EXPECT_EQ(ElementCount(translations), 0);
  // Without languages there is nothing to take a share of, yet the percentages must still be
  // written, as 0, and not left out.
  for (const char16_t* p : {u"pnotready", u"pbestguess", u"pauto", u"ptranslated", u"pqaed", u"pready"})
    EXPECT_EQ(translations->Attributes.ReadString(p), u"0") << WideToUtf8(p);
  EXPECT_EQ(ElementCount(FindElement(xml.Root, u"languages")), 0);
  EXPECT_EQ(ElementCount(FindElement(xml.Root, u"items")), 0);
  // The row count is looked up below this element, since a search from the root would find the
  // project's own rowinfo first.
  TGsXmlTag* target = FindElement(xml.Root, u"target");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(FindElement(target, u"type")->GetText(), u"Test file");
  EXPECT_EQ(FindElement(target, u"rowinfo")->Attributes.ReadInteger(u"stotal"), 1);
}

}  // namespace
}  // namespace gs::testing
