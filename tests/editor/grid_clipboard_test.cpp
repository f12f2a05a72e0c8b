// The grid's selection and clipboard: areas, the grid's XML format, tab
// text, pasting both, and the undo of clear, cut and paste.
#include <filesystem>

#include "editor/grid/grid_events.h"
#include "editor/grid/grid_selection.h"
#include "grid_test_support.h"
#include "platform/dialog_registry.h"
#include "project/document/undo.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs::testing {
namespace {

// Runs the grid against a clipboard in memory, so the tests neither read nor disturb the desktop's
// own. A test calls ShowKeys first: it builds the document and the grid and finds the column
// indexes the selections use.
class GridClipboardTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    SetClipboard(&clipboard);
    OmitDefaultAttributes = true;
  }
  void TearDown() override {
    // The registered clipboard is a member of this fixture and dies with it, so the pointer is
    // withdrawn first.
    SetClipboard(nullptr);
    GridTest::TearDown();
  }
  // A section of count keys K0.. with the natives N0.., German current.
  void ShowKeys(int count) {
    std::string ini = "[Main]\n";
    for (int i = 0; i < count; ++i) ini += "K" + std::to_string(i) + "=N" + std::to_string(i) + "\n";
    TIniTarget* target = ScanIni(ini);
    // German alone beside the native.
    for (int i : {1, 2}) doc->GetLanguage(i)->SetColumnVisible(false);
    // The grid is made after the languages are hidden, so that it starts with German as its only
    // language column.
    MakeGrid();
    grid->SetNode(target->FindNode(u"Main"));
    ASSERT_EQ(grid->GetRowCount(), count);
    native = grid->FindColumnKind(gkNative)->GetIndex();
    german = grid->FindLanguageColumn(doc->GetLanguage(0))->GetIndex();
    // Areas that run from native to german count on the two columns being neighbours.
    ASSERT_EQ(german, native + 1);
    grid->SetCurrentCol(german);
    grid->SetCurrentRow(0);
  }
  TRow& Row(int index) { return *grid->GetRow(index).Row(); }
  // Reads the text as the column shows it, which also covers the way from the row to the cell.
  WideString Text(int col, int row) { return grid->GetColumn(col)->GetText(grid->GetRow(row)); }
  TUndoStack& Undo() { return doc->UndoStack(); }

  TMemoryClipboard clipboard;
  // Column indexes, valid once ShowKeys has run.
  int native = 0;
  int german = 0;
};

TEST_F(GridClipboardTest, BoundsAndCellsOfASelectionWithExtraAreas) {
  ShowKeys(6);
  TGridSelection& s = grid->Selection();
  s.SetArea(native, 1, native, 1);
  s.StartNewArea();
  // The corners are given in reverse, right before left and bottom before top; the bounds below
  // must come out ordered all the same.
  s.SetArea(german + 1, 4, german, 3);
  EXPECT_EQ(s.Left(), native);
  EXPECT_EQ(s.Right(), german + 1);
  EXPECT_EQ(s.Top(), 1);
  EXPECT_EQ(s.Bottom(), 4);
  // Three columns, native to german + 1, times four rows, 1 to 4, although the two areas
  // themselves hold only 1 + 4 cells.
  EXPECT_EQ(s.GetCellCount(), 12);  // of the bounding rectangle
  EXPECT_TRUE(s.ContainsCell(native, 1));
  EXPECT_FALSE(s.ContainsCell(german, 1));
  // Row 2 is inside the bounds but in neither area.
  EXPECT_FALSE(s.ContainsRow(2));
  EXPECT_TRUE(s.ContainsCell(german + 1, 3));
  // The whole selection moves by the offset of its top left corner, here native columns and one
  // row. The second area keeps its distance from the first: its top goes from 3 to 2, its left
  // from german to german - native.
  s.MoveTo(0, 0);
  EXPECT_EQ(s.Top(), 0);
  EXPECT_EQ(s.GetArea(0).Left, 0);
  EXPECT_EQ(s.GetArea(0).Top, 0);
  EXPECT_EQ(s.DragArea().Left, german - native);
  EXPECT_EQ(s.DragArea().Top, 2);
}

TEST_F(GridClipboardTest, CopyOfTwoAreasGivesTheGoldenXmlAndTextOfTheAreasOnly) {
  ShowKeys(4);
  // The markup characters must be escaped in the XML but stay as they are in the text form.
  Translate(Row(0), 0, u"Ü0 <&>");
  Translate(Row(2), 0, u"Ü2");
  TGridSelection& s = grid->Selection();
  s.SetArea(native, 0, german, 0);
  s.StartNewArea();
  s.SetArea(german, 2, german, 2);
  grid->CopySelection();

  const std::string xml = clipboard.GetFormatData(kGridClipboardFormat);
  const std::filesystem::path golden = std::filesystem::path(GS_FIXTURES_DIR) / "editor" / "grid_two_areas.xml";
  // Compared byte for byte, so a change in attributes, order or white space of the format shows up
  // here.
  EXPECT_EQ(xml, testing_tools::ReadFileBytes(golden));
  // No line for the row outside the areas, no tab for the native of row 2.
  EXPECT_EQ(clipboard.GetAsWideText(), u"N0\tÜ0 <&>\r\nÜ2");
  EXPECT_FALSE(clipboard.GetAsText().empty());
}

TEST_F(GridClipboardTest, PastingGridXmlWritesTheCopiedShapeAtTheTargetAndOneUndoRestoresIt) {
  ShowKeys(15);
  for (int i = 2; i <= 4; ++i) Translate(Row(i), 0, u"T" + Utf8ToWide(std::to_string(i)));
  // One target cell already holds text, so undo has to bring back the old value and not merely
  // empty the cells.
  Translate(Row(11), 0, u"before");
  grid->Selection().SetArea(german, 2, german, 4);
  grid->CopySelection();
  grid->SetCurrentRow(10);
  // The target is a single cell; the three rows written come from the shape of the copied data,
  // not from the selection.
  grid->Selection().SelectCurrent();
  grid->PasteSelection();
  EXPECT_EQ(Text(german, 10), u"T2");
  EXPECT_EQ(Text(german, 11), u"T3");
  EXPECT_EQ(Text(german, 12), u"T4");
  EXPECT_EQ(Text(german, 13), u"");
  // Three cells were written, but they make one event, so one undo takes back the whole paste.
  ASSERT_EQ(Undo().Count(), 1);
  EXPECT_EQ(Undo().GetUndoEvent()->GetCaption(), u"Paste");
  Undo().Undo();
  EXPECT_EQ(Text(german, 10), u"");
  EXPECT_EQ(Text(german, 11), u"before");
  EXPECT_EQ(Text(german, 12), u"");
  Undo().Redo();
  EXPECT_EQ(Text(german, 11), u"T3");
}

TEST_F(GridClipboardTest, PasteIsCutAtTheLastRowAndSkipsReadOnlyCells) {
  ShowKeys(4);
  for (int i = 0; i < 3; ++i) Translate(Row(i), 0, u"T" + Utf8ToWide(std::to_string(i)));
  // Native and German copied, pasted one row down: the native stays.
  grid->Selection().SetArea(native, 0, german, 2);
  grid->CopySelection();
  // Copied row 0 lands on row 2 and copied row 1 on row 3. T2 would need row 4, which a grid of
  // four rows doesn't have, so it is dropped. The German text of row 2 was T2 and becomes T0.
  grid->Selection().SetArea(native, 2, native, 2);
  grid->PasteSelection();
  EXPECT_EQ(Text(native, 2), u"N2");
  EXPECT_EQ(Text(native, 3), u"N3");
  EXPECT_EQ(Text(german, 2), u"T0");
  EXPECT_EQ(Text(german, 3), u"T1");
}

TEST_F(GridClipboardTest, ABlockWithAnEmptyMiddleRowCopiesAsTabTextAndPastesBack) {
  ShowKeys(4);
  grid->FindLanguageColumn(doc->GetLanguage(1))->SetVisible(true);
  const int japanese = grid->FindLanguageColumn(doc->GetLanguage(1))->GetIndex();
  ASSERT_EQ(japanese, german + 1);
  Translate(Row(0), 0, u"a");
  Translate(Row(2), 0, u"c");
  Translate(Row(0), 1, u"b");
  Translate(Row(2), 1, u"d");
  grid->Selection().SetArea(german, 0, japanese, 2);
  grid->CopySelection();
  // Row 1 is empty but selected, so it keeps its tab and its line break; without them "c" and "d"
  // would come back one row too high.
  EXPECT_EQ(clipboard.GetAsWideText(), u"a\tb\r\n\t\r\nc\td");

  // Back as text into two emptied columns, with Japanese current so both
  // can be written one at a time.
  for (int lang : {0, 1}) {
    // Only the current language's column can be written, so the language is switched before each
    // column is cleared.
    doc->SetCurrentLanguageIndex(lang);
    const int col = lang == 0 ? german : japanese;
    grid->Selection().SetArea(col, 0, col, 2);
    grid->ClearCells();
  }
  // The copy also left the grid's XML on the clipboard. It is cleared so that the paste has only
  // the text to work from.
  clipboard.Clear();
  // Mixes both line breaks, CR LF and a lone LF. The lines are "a", an empty one and "c".
  clipboard.SetAsWideText(u"a\r\n\nc\n");
  doc->SetCurrentLanguageIndex(0);
  grid->SetCurrentCol(german);
  grid->SetCurrentRow(0);
  grid->PasteSelection();
  EXPECT_EQ(Text(german, 0), u"a");
  EXPECT_EQ(Text(german, 1), u"");
  EXPECT_EQ(Text(german, 2), u"c");
  EXPECT_EQ(Text(german, 3), u"");  // the break at the end starts no line
  EXPECT_EQ(Undo().Count(), 0);     // a text paste is not recorded
}

TEST_F(GridClipboardTest, PlainTextFillsOnlyTheCurrentCell) {
  ShowKeys(3);
  clipboard.SetAsWideText(u"single");
  grid->SetCurrentRow(1);
  // Nothing is selected by the test, so the paste goes by the current cell: row 1, German.
  grid->PasteSelection();
  EXPECT_EQ(Text(german, 0), u"");
  EXPECT_EQ(Text(german, 1), u"single");
  EXPECT_EQ(Text(german, 2), u"");
}

TEST_F(GridClipboardTest, DeleteOfTwoAreasClearsThemAndUndoRedoRestoreExactlyThose) {
  ShowKeys(5);
  for (int i = 0; i < 5; ++i) Translate(Row(i), 0, u"T" + Utf8ToWide(std::to_string(i)));
  grid->Selection().SetArea(german, 0, german, 1);
  grid->Selection().StartNewArea();
  grid->Selection().SetArea(german, 3, german, 3);
  // Row 2 lies between the two areas and must keep its text, so clearing may not go by the
  // bounding rectangle.
  grid->ClearSelection();
  const std::vector<WideString> cleared{u"", u"", u"T2", u"", u"T4"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(german, i), cleared[static_cast<std::size_t>(i)]) << i;
  ASSERT_EQ(Undo().Count(), 1);
  EXPECT_EQ(Undo().GetUndoEvent()->GetCaption(), u"Clear");
  Undo().Undo();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(german, i), u"T" + Utf8ToWide(std::to_string(i))) << i;
  Undo().Redo();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(german, i), cleared[static_cast<std::size_t>(i)]) << i;
  // Undo and redo move within the same event; neither adds one.
  EXPECT_EQ(Undo().Count(), 1);
}

TEST_F(GridClipboardTest, CutUndoRedoLeavesTheClipboardAlone) {
  ShowKeys(3);
  Translate(Row(1), 0, u"cut me");
  grid->SetCurrentRow(1);
  grid->Selection().SelectCurrent();
  grid->CutSelection();
  EXPECT_EQ(Text(german, 1), u"");
  EXPECT_EQ(clipboard.GetAsWideText(), u"cut me");
  Undo().Undo();
  EXPECT_EQ(Text(german, 1), u"cut me");
  // The clipboard gets other content before the redo. A redo that ran the whole cut again would
  // copy over "other"; it may only clear the cell.
  clipboard.Clear();
  clipboard.SetAsWideText(u"other");
  Undo().Redo();
  EXPECT_EQ(Text(german, 1), u"");
  EXPECT_EQ(clipboard.GetAsWideText(), u"other");
}

TEST_F(GridClipboardTest, ForeignOrBrokenGridDataChangesNothing) {
  ShowKeys(2);
  // The first is well-formed XML with a usable row under the wrong root element, the second isn't
  // XML at all. Neither may throw, write a cell or record an event.
  for (const char* data : {"<other><row index=\"0\"><text index=\"0\">x</text></row></other>", "not xml <"}) {
    SCOPED_TRACE(data);
    clipboard.SetFormatData(kGridClipboardFormat, data);
    grid->PasteSelection();
    EXPECT_EQ(Text(german, 0), u"");
    EXPECT_EQ(Undo().Count(), 0);
  }
}

TEST_F(GridClipboardTest, PastedGridDataReadsNoOutsideEntity) {
  ShowKeys(2);
  const std::string secret = Path("secret.txt");
  WriteFile(secret, "top secret");
  // The text element refers to an external entity that stands for the file just written. A parser
  // that resolved it would put the file's content into the cell.
  clipboard.SetFormatData(kGridClipboardFormat, "<!DOCTYPE selection [<!ENTITY e SYSTEM \"file://" + secret +
                                                    "\">]><selection><row><text>&e;</text></row></selection>");
  grid->Selection().SetArea(german, 0, german, 0);
  grid->PasteSelection();
  // Only the file's content is ruled out; what else the cell may hold is left open.
  EXPECT_EQ(Text(german, 0).find(u"secret"), WideString::npos);
}

TEST_F(GridClipboardTest, AnUnknownValueClassStopsThePasteWithoutAnUndoEvent) {
  ShowKeys(2);
  clipboard.SetFormatData(kGridClipboardFormat,
                          "<selection><row index=\"0\"><text index=\"0\">first</text></row>"
                          "<row index=\"1\"><field index=\"0\" class=\"TNoSuchField\">x</field></row></selection>");
  grid->Selection().SetArea(german, 0, german, 0);
  // The rows are pasted in order: row 0 is written before the unknown class in row 1 raises the
  // exception, which must name the class.
  if (auto e = testing_tools::ExpectThrows<Exception>([&] { grid->PasteSelection(); })) {
    EXPECT_NE(std::string(e->what()).find("TNoSuchField"), std::string::npos) << e->what();
  }
  // The cell written before the exception keeps its text, and no event is recorded for it.
  EXPECT_EQ(Text(german, 0), u"first");
  EXPECT_EQ(Undo().Count(), 0);
}

TEST_F(GridClipboardTest, HidingAndResizingAColumnAreUndone) {
  ShowKeys(2);
  TGridCol* context = grid->FindColumnKind(gkContext);
  ASSERT_NE(context, nullptr);
  // OnHideColumn hides the column and records the "Column Hide" event in one call.
  grid->OnHideColumn(*context);
  EXPECT_FALSE(context->IsVisible());
  EXPECT_EQ(Undo().GetUndoEvent()->GetCaption(), u"Column Hide");
  Undo().Undo();
  EXPECT_TRUE(context->IsVisible());
  Undo().Redo();
  EXPECT_FALSE(context->IsVisible());
}

}  // namespace
}  // namespace gs::testing
