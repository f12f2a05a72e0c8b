// The XML view of an XML target: the tag tree drawn as indented markup in
// the current language, values localized in bold and the others in grey,
// signs that collapse and expand elements, and clicks on values that show
// their rows in the grid.
#include "targets/other/xml/xml_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <QTest>
#include <QWheelEvent>

#include "editor/forms/node_editor_host.h"
#include "formmodel/graph/node_editors.h"
#include "platform/canvas.h"
#include "targets/other/xml_target_test_support.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

// Each element covers one case of drawing: a single-quoted attribute, an empty element, text
// broken over two lines, and an element that holds just another element.
const char kCatalog[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<catalog xml:lang=\"en-US\">\n"
    "  <item label='Open' id=\"1\">File</item>\n"
    "  <empty/>\n"
    "  <note>line one\n      line two</note>\n"
    "  <group><sub>x</sub></group>\n"
    "</catalog>\n";

// Lets an editor run without a window: what it paints is recorded as lines of text, and its
// requests to repaint are counted.
class TRecordingHost : public INodeEditorHost {
 public:
  TRecordingCanvas Canvas;
  int Invalidated = 0;
  TCanvas& EditorCanvas() override { return Canvas; }
  void InvalidateEditor(TNodeEditor&) override { ++Invalidated; }
};

// Takes the grid's place and keeps the rows a click asks for, so a test can compare them with the
// target's rows.
class TRowView : public TFakeView {
 public:
  std::vector<TRow*> Found;
  int FindRow(TRow& row) override {
    Found.push_back(&row);
    return 0;
  }
};

// Writes a colour the way it is looked for in a recorded font, so that a test can search for it as
// text.
std::string Colour(TColor color) { return WideToUtf8(ColorToString(color)); }

// One drawn text.
struct TDrawn {
  int X = 0;
  int Y = 0;
  std::string Text;
  std::string Font;  // name,size,styles,colour
};

// Reads the recorded TextOut lines back into position, text and font, and skips other drawing
// calls. The 8 is the length of "TextOut ". In a line that starts with TextOut 20,8 the comma is
// at 10 and the next space at 12, which gives X 20 and Y 8.
std::vector<TDrawn> Drawn(const TRecordingCanvas& canvas) {
  std::vector<TDrawn> drawn;
  for (const std::string& line : canvas.Lines) {
    if (line.rfind("TextOut ", 0) != 0) continue;
    TDrawn d;
    const std::size_t comma = line.find(','), space = line.find(' ', 8);
    d.X = std::stoi(line.substr(8, comma - 8));
    d.Y = std::stoi(line.substr(comma + 1, space - comma - 1));
    // The text may hold quotes itself, as those around an attribute's value do. So it runs from
    // the first quote to the last one that is followed by the font, and the 7 characters of that
    // mark are skipped to reach the font.
    const std::size_t open = line.find('"'), close = line.rfind("\" font=");
    d.Text = line.substr(open + 1, close - open - 1);
    d.Font = line.substr(close + 7, line.find(" bk=") - close - 7);
    drawn.push_back(d);
  }
  return drawn;
}

// The texts joined line by line, top to bottom.
std::vector<std::string> Lines(const TRecordingCanvas& canvas) {
  // The map sorts the lines by their Y. Texts of one Y are joined in the order they were drawn, so
  // the editor has to draw a line from left to right.
  std::map<int, std::string> byY;
  for (const TDrawn& d : Drawn(canvas)) byY[d.Y] += d.Text;
  std::vector<std::string> lines;
  for (const auto& [y, text] : byY) lines.push_back(text);
  return lines;
}

class XmlViewTest : public XmlTargetTest {
 protected:
  void SetUp() override {
    XmlTargetTest::SetUp();
    target = AddTarget("catalog.xml", kCatalog);
    // The key names the elements and attributes to localize and must be set before the scan that
    // applies it. The id attribute and the empty element are left out on purpose of the checks on
    // plain values.
    target->SetKey(*Rules(u"catalog", {u"item", u"item.=label", u"note", u"group.sub", u"=xml:lang"}));
    Scan();
    doc->SetView(&view);
    editor = CreateNodeEditor(*target, host);
    ASSERT_NE(editor, nullptr);
    xml = dynamic_cast<TXmlEditor*>(editor.get());
    ASSERT_NE(xml, nullptr);
    // Large enough for all eight lines, so a test that wants scrolling sets a smaller size.
    xml->SetClientSize(800, 600);
  }
  // The editor goes first, while the tree it shows still exists. The document may be gone already,
  // as one test releases it itself.
  void TearDown() override {
    editor.reset();
    if (doc) doc->SetView(nullptr);
    XmlTargetTest::TearDown();
  }
  std::vector<std::string> Paint() {
    // The canvas only adds lines, so without this the texts of an earlier paint would be found
    // again.
    host.Canvas.Lines.clear();
    xml->PaintControl();
    return Lines(host.Canvas);
  }
  // Gives the first text that matches as a whole, from the last paint. For texts drawn several
  // times, such as "<" or "-", that is the topmost one. A miss fails the test and returns nothing.
  std::optional<TDrawn> Find(const std::string& text) const {
    for (const TDrawn& d : Drawn(host.Canvas))
      if (d.Text == text) return d;
    ADD_FAILURE() << "nothing drawn as " << text;
    return std::nullopt;
  }

  TXmlTarget* target = nullptr;
  TRecordingHost host;
  TRowView view;
  std::unique_ptr<TNodeEditor> editor;
  TXmlEditor* xml = nullptr;
};

TEST_F(XmlViewTest, TheTreeIsDrawnAsIndentedMarkup) {
  const std::vector<std::string> expected{
      "-<catalog xml:lang=\"de_DE\">",
      "<item label=\"Open\" id=\"1\">File</item>",
      "<empty/>",
      "<note>line one line two</note>",
      "-<group>",
      "<sub>x</sub>",
      "</group>",
      "</catalog>",
  };
  // Only catalog and group, which contain elements, have a sign. The line break and the
  // indentation inside note shrink to one space, and the attribute's single quotes become double
  // ones.
  EXPECT_EQ(Paint(), expected);
  // Each level indents by 12 pixels from the 8-pixel margin; the sign's
  // room comes first.
  const std::optional<TDrawn> open = Find("<");
  ASSERT_TRUE(open);
  // The first "<" belongs to catalog at the outermost level, so this is the margin of 8 plus the
  // 12 kept free for the sign: 20.
  EXPECT_EQ(open->X, 8 + 12);
  const std::optional<TDrawn> sub = Find("sub");
  ASSERT_TRUE(sub);
  EXPECT_GT(sub->X, Find("group")->X);
  // One line per record, line height apart, from the top margin.
  const int lineHeight = xml->LineHeight();
  TCanvasFont verdana;
  verdana.Name = u"Verdana";
  verdana.Size = 10;
  EXPECT_EQ(lineHeight, verdana.PixelHeight() + 4);
  EXPECT_EQ(Find("File")->Y, 8 + lineHeight);
  ASSERT_EQ(xml->Lines().size(), 8u);
  // Top is counted from the start of the content, without the margin of 8 that the drawn Y
  // includes. Index 6 is the closing tag of group.
  EXPECT_EQ(xml->Lines()[6].Top, 6 * lineHeight);
  EXPECT_TRUE(xml->Lines()[6].IsEnd);
}

TEST_F(XmlViewTest, LocalizedValuesAreBoldAndTheOthersGrey) {
  Paint();
  const std::optional<TDrawn> value = Find("File");
  const std::optional<TDrawn> attribute = Find("Open");
  const std::optional<TDrawn> plain = Find("1");
  const std::optional<TDrawn> name = Find("item");
  ASSERT_TRUE(value && attribute && plain && name);
  // The style set of the font is recorded in brackets, so "[B" finds a bold one.
  EXPECT_NE(value->Font.find("[B"), std::string::npos) << value->Font;
  EXPECT_NE(attribute->Font.find("[B"), std::string::npos) << attribute->Font;
  EXPECT_EQ(plain->Font.find("[B"), std::string::npos) << plain->Font;
  EXPECT_NE(plain->Font.find(Colour(RGBColor(128, 128, 128))), std::string::npos) << plain->Font;
  EXPECT_NE(name->Font.find(Colour(RGBColor(153, 0, 0))), std::string::npos) << name->Font;
  EXPECT_NE(Find("<")->Font.find(Colour(RGBColor(0, 0, 255))), std::string::npos);
  EXPECT_NE(Find("-")->Font.find(Colour(RGBColor(255, 0, 0))), std::string::npos);
  // The translation of the current language replaces the native.
  Translate(FindRow(*target, "catalog.xml.catalog.item[0]"), u"Datei");
  Paint();
  EXPECT_TRUE(Find("Datei"));
}

TEST_F(XmlViewTest, TheSignCollapsesAndExpandsAnElement) {
  Paint();
  const std::optional<TDrawn> note = Find("line one line two");
  ASSERT_TRUE(note);
  std::optional<TDrawn> sign;
  // Catalog has a sign too, further up. Only one below the note's line can be that of group.
  for (const TDrawn& d : Drawn(host.Canvas))
    if (d.Text == "-" && d.Y > note->Y) sign = d;
  ASSERT_TRUE(sign);
  // One pixel inside the sign. The lines above do not change, so the same point hits the sign
  // again when the element is collapsed.
  const int x = sign->X + 1, y = sign->Y + 1;
  xml->MouseDown(mbLeft, x, y);
  EXPECT_FALSE(target->TagTree().FindChildTag(u"group[0]")->IsExpanded());
  std::vector<std::string> lines = Paint();
  // The line of sub and the closing tag of group are gone: 8 - 2 = 6.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "+<group>");
  EXPECT_EQ(lines[5], "</catalog>");
  EXPECT_EQ(xml->Lines().size(), 6u);
  xml->MouseDown(mbLeft, x, y);
  EXPECT_EQ(Paint().size(), 8u);
}

TEST_F(XmlViewTest, AClickOnAValueShowsItsRow) {
  Paint();
  const std::optional<TDrawn> value = Find("File");
  ASSERT_TRUE(value);
  xml->MouseDown(mbLeft, value->X + 2, value->Y + 2);
  ASSERT_EQ(view.Found.size(), 1u);
  EXPECT_EQ(view.Found[0], FindRow(*target, "catalog.xml.catalog.item[0]"));
  // The grid's current row is drawn highlighted.
  xml->SetSelectedRow(view.Found[0]);
  Paint();
  EXPECT_NE(Find("File")->Font.find(Colour(clHighlightText)), std::string::npos);
}

TEST_F(XmlViewTest, OnlyTheLinesFromTheFirstVisibleOneAreDrawn) {
  const int lineHeight = xml->LineHeight();
  xml->SetClientSize(800, 2 * lineHeight);
  EXPECT_EQ(xml->FirstVisibleLine(), 0);
  // Two pixels into the fourth line. A line that is partly scrolled out still counts as the first
  // visible one, so the index is 3.
  xml->SetVertPos(3 * lineHeight + 2);
  EXPECT_EQ(xml->FirstVisibleLine(), 3);
  const std::vector<std::string> lines = Paint();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "<note>line one line two</note>");
  // The window is two lines high; the bound leaves room for lines cut off at its top and bottom.
  EXPECT_LE(lines.size(), 4u);
}

TEST_F(XmlViewTest, TheViewLetsGoOfTheTreeOfAFreedTarget) {
  EXPECT_EQ(target->TagTree().GetEditor(), xml);
  // Either side may go first. Here the editor does, and the tree must forget it.
  editor.reset();
  EXPECT_EQ(target->TagTree().GetEditor(), nullptr);
  editor = CreateNodeEditor(*target, host);
  xml = static_cast<TXmlEditor*>(editor.get());
  doc->SetView(nullptr);
  // Now the document goes first, and the target and its tree with it. The editor has to drop its
  // pointer to the tree.
  TDocument::Release(std::move(doc));
  EXPECT_EQ(xml->GetTree(), nullptr);
  xml->SetClientSize(100, 100);
  // Nothing is compared: resizing and painting without a tree just have to return without touching
  // the freed target.
  xml->PaintControl();
}

TEST_F(XmlViewTest, ARescanThatDropsAndAddsElementsIsShownAtTheNextPaint) {
  Paint();
  WriteFile(Path("catalog.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<catalog xml:lang=\"en-US\">\n  <item label='Open' id=\"1\">File</item>\n"
            "  <extra><sub>y</sub></extra>\n</catalog>\n");
  Scan();
  // Checked before the next paint, since a click could come between the scan and the paint.
  EXPECT_EQ(xml->Hotspots().Count(), 0) << "nothing points into the old tree";
  const std::vector<std::string> expected{
      "-<catalog xml:lang=\"de_DE\">", "<item label=\"Open\" id=\"1\">File</item>", "-<extra>", "<sub>y</sub>",
      "</extra>", "</catalog>",
  };
  EXPECT_EQ(Paint(), expected);
  // The new element's sign works: it belongs to the view as well.
  TXmlTag* extra = target->TagTree().FindChildTag(u"extra[0]");
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetEditor(), xml);
  extra->SetExpanded(false);
  // Collapsing extra hides sub and the closing tag, so six lines become four.
  EXPECT_EQ(Paint().size(), 4u);
}

TEST_F(XmlViewTest, AValueCutIntoTwelveSentencesIsDrawnAsTwelveLinesInOrder) {
  std::string text;
  // Twelve sentences reach two-digit numbers, so an order by text, with 10 before 2, would show.
  for (int i = 1; i <= 12; ++i) text += "Sentence " + std::to_string(i) + " is here. ";
  TXmlTarget* story = AddTarget("story.xml", "<story><p>" + text + "</p></story>");
  story->SetKey(*Rules(u"story", {u"p"}));
  TXmlSegmentation segmentation;
  segmentation.Enabled = true;
  // Set before the scan, which is what cuts the text into sentences.
  story->SetSegmentation(segmentation);
  Scan();
  TRecordingHost storyHost;
  std::unique_ptr<TNodeEditor> view = CreateNodeEditor(*story, storyHost);
  ASSERT_NE(view, nullptr);
  view->SetClientSize(800, 800);
  view->PaintControl();
  const std::vector<std::string> lines = Lines(storyHost.Canvas);
  // The opening tags of story and p, the twelve sentences, and the two closing tags make 16 lines.
  // Unlike the short values of the catalog, a cut text has its tags on lines of their own.
  ASSERT_EQ(lines.size(), 1u + 1u + 12u + 1u + 1u) << ::testing::PrintToString(lines);
  EXPECT_EQ(lines[1], "<p>");
  for (int i = 1; i <= 12; ++i) {
    SCOPED_TRACE(i);
    // Tests only the start of the line, so a space left after the sentence does not matter.
    // Sentence 1 is at index 2, after the two opening tags.
    EXPECT_EQ(lines[static_cast<std::size_t>(1 + i)].rfind("Sentence " + std::to_string(i) + " is here.", 0), 0u)
        << lines[static_cast<std::size_t>(1 + i)];
  }
  EXPECT_EQ(lines[14], "</p>");
  EXPECT_EQ(lines[15], "</story>");
}

TEST_F(XmlViewTest, TheDocumentViewHostsTheViewAndItsWheelScrolls) {
  TNodeEditorWidget window;
  // Three lines high for a tree of eight, so the view has to scroll.
  window.resize(500, 3 * xml->LineHeight());
  ASSERT_TRUE(window.SetNode(target));
  auto* hosted = dynamic_cast<TXmlEditor*>(window.GetEditor());
  ASSERT_NE(hosted, nullptr);
  EXPECT_EQ(target->TagTree().GetEditor(), hosted) << "the newest view shows the tree";
  ASSERT_TRUE(gui_testing::ShowForTest(window));
  EXPECT_EQ(hosted->GetVertPos(), 0);
  // An angle of -120 is one notch of the wheel towards the user.
  QWheelEvent down(QPointF(50, 10), window.mapToGlobal(QPointF(50, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&window, &down);
  // One notch moves three lines, but not past the last position, which is the content's height
  // less one page.
  EXPECT_EQ(hosted->GetVertPos(), std::min(3 * hosted->LineHeight(),
                                           hosted->GetVertCount() - hosted->GetVertPageSize()));
  // The vertical bar follows the editor and moves it.
  ASSERT_TRUE(window.VerticalBar()->isVisible());
  EXPECT_EQ(window.VerticalBar()->value(), hosted->GetVertPos());
  // The visible bar takes its width from the editor's drawing area.
  EXPECT_EQ(hosted->ClientWidth(), window.width() - window.VerticalBar()->width());
  window.VerticalBar()->setValue(0);
  EXPECT_EQ(hosted->GetVertPos(), 0);
  window.resize(520, 220);
  // Lets the pending events of the resize take effect before the bar is looked at.
  QApplication::processEvents();
  EXPECT_FALSE(window.VerticalBar()->isVisible()) << "the whole tree fits";
  EXPECT_FALSE(gui_testing::GrabToGallery(window, "editor", "xml_view").empty());
  window.SetNode(nullptr);
  // The window's editor had taken the tree over from the fixture's, so after it is gone the tree
  // has no editor at all.
  EXPECT_EQ(target->TagTree().GetEditor(), nullptr);
}

}  // namespace
}  // namespace gs::testing
