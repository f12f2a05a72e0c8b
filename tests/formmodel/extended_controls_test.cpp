// The rules of the list, tree, bar, common, picture, data, report and
// tab-set controls: the rows their sub-items give, the platform data they
// read and a build writes back, and how they lay out and paint (on the
// recording canvas, every character 8 pixels wide and 16 high).
#include <gtest/gtest.h>

#include "extended_control_support.h"
#include "formmodel/controls/item_data_streams.h"
#include "foundation/byte_writer.h"
#include "foundation/xml_document.h"

namespace gs {
namespace {

using formmodel_testing::ExtendedControlsTest;

constexpr int kCharWidth = 8;
constexpr int kGerman = 1;

// The length is passed because the data contains zero bytes, at which a string made from the
// pointer alone would end.
std::string WriterBytes(const ByteWriter& w) { return std::string(reinterpret_cast<const char*>(w.Data().data()), w.Size()); }

// "Items.Data" with one sub-item per item and trailing bytes.
std::string ListItemsData(const std::vector<std::pair<std::string, std::string>>& items, const std::string& trailing) {
  // The layout is two 32-bit words, then for each item five 32-bit words, a length byte with the
  // caption and a length byte with the sub-item text. "Open" with "a" takes 20 + 1 + 4 + 1 + 1 =
  // 27 bytes. The first word is a fixed 100 and not the real length; the build test checks by how
  // much it changes.
  ByteWriter w;
  w.WriteU32LE(100);
  w.WriteU32LE(static_cast<std::uint32_t>(items.size()));
  for (const auto& [caption, sub] : items) {
    for (std::uint32_t v : {0u, 0xFFFFFFFFu, 0u, 1u, 0u}) w.WriteU32LE(v);
    w.WriteU8(static_cast<std::uint8_t>(caption.size()));
    w.WriteString(caption);
    w.WriteU8(static_cast<std::uint8_t>(sub.size()));
    w.WriteString(sub);
  }
  w.WriteString(trailing);
  return WriterBytes(w);
}

// --- list view --------------------------------------------------------------------------------

class ListViewTest : public ExtendedControlsTest {
 protected:
  // Two columns and three items with one sub-item each, as a VCL form
  // gives them.
  TRadListView* ReadListView(const std::string& trailing = "\x02\x00\x00\x00\xEE", bool build = false) {
    // The list is made on the first call and reused by the next, so that a build meets the rows
    // and translations of the scan before it.
    if (!list) list = Control<TRadListView>(u"L", 250, 150);
    build ? Build() : Scan();
    TVclProperty columns("Columns", vkInteger);
    columns.BeginCollection();
    for (int i = 0; i < 2; ++i) {
      if (i) columns.NextItem();
      // The collection itself is applied for each column before its Caption and Width, which point
      // back to it through Parent; this ties a value to the column it belongs to.
      Apply(*list, columns);
      TVclProperty caption("Caption", vkText, i == 0 ? u"Name" : u"Size");
      caption.Parent = &columns;
      Apply(*list, caption);
      TVclProperty width("Width", vkInteger);
      width.Integer = 80 + i;
      width.Parent = &columns;
      Apply(*list, width);
      // Apply may replace the text: after a scan this is the native caption, after a build the
      // text of the current language.
      WrittenCaptions.push_back(caption.Text);
    }
    columns.EndCollection();
    TVclProperty data("Items.Data", vkBinary);
    data.Data = ListItemsData({{"Open", "a"}, {"Save", "b"}, {"Exit", "c"}}, trailing);
    Apply(*list, data);
    EXPECT_TRUE(data.IsHandled());
    Written = data.Data;
    return list;
  }
  TRadListView* list = nullptr;
  std::string Written;
  // Grows by two with each ReadListView call, so a test clears it before the pass it wants to look
  // at.
  std::vector<WideString> WrittenCaptions;
};

TEST_F(ListViewTest, ColumnsItemsAndSubItemsBecomeRowsOfTheirOwn) {
  TRadListView* list = ReadListView();
  Idle();
  // Blocks are named after their control alone.
  std::vector<std::string> expected = {"L.Columns[0].Caption", "L.Columns[0].Width", "L.Columns[1].Caption",
                                       "L.Columns[1].Width"};
  // Four column rows and two for each of three items make ten names. Only their presence is
  // checked, so other rows and the order are free.
  for (int i = 0; i < 3; ++i) {
    expected.push_back("L.Items[" + std::to_string(i) + "].Caption");
    expected.push_back("L.Items[" + std::to_string(i) + "].SubItems[0]");
  }
  std::vector<std::string> names = RowNames();
  for (const std::string& name : expected)
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItem(1)->GetCaptionLink()->GetNative(), u"Save");
  EXPECT_EQ(list->GetItem(2)->SubItemAt(0)->GetNative(), u"c");
  EXPECT_EQ(list->GetColumn(1)->GetWidthLink()->GetValue(), 81);
  EXPECT_EQ(list->GetItem(0)->StateIndexProperty()->GetValue(), -1);
}

TEST_F(ListViewTest, BuildingWritesTranslatedTextsIntoTheItemDataAndKeepsTheTrailingBytes) {
  // The length of 5 is given because the literal contains zero bytes; without it the string would
  // end after the first byte.
  const std::string trailing("\x02\x00\x00\x00\xEE", 5);
  TRadListView* list = ReadListView(trailing);
  Translate(list->GetItem(0)->GetCaptionLink(), kGerman, u"\u00D6ffne");  // 4 letters to 5
  Translate(list->GetColumn(0)->GetCaptionLink(), kGerman, u"Name DE");
  Idle();
  // The language is selected before the build, as the build writes the texts of the current
  // language.
  doc->SetCurrentLanguageIndex(kGerman);
  // WrittenCaptions still holds the two captions of the scan; without clearing it, index 0 below
  // would be the native text.
  Written.clear();
  WrittenCaptions.clear();
  ReadListView(trailing, true);
  const TListItemData out = DecodeListItemData(Written, false, "out");
  // The caption grows from four bytes to five, so the size word goes from 100 to 101.
  EXPECT_EQ(out.Size, 101);
  // Byte 28 is the length byte of the first caption: 8 bytes of header and 20 bytes of item words
  // stand before it.
  EXPECT_EQ(static_cast<std::uint8_t>(Written[8 + 20]), 5);
  // The literal is split because f is a hexadecimal digit and would otherwise be read as part of
  // the escape.
  EXPECT_EQ(out.Items[0].Caption, "\xD6" "ffne");
  EXPECT_EQ(out.Items[1].Caption, "Save");
  EXPECT_EQ(out.Trailing, trailing);
  EXPECT_EQ(WrittenCaptions[0], u"Name DE");
  EXPECT_EQ(WrittenCaptions[1], u"Size");
}

// A scan only reads: the data that comes back must equal the input byte for byte.
TEST_F(ListViewTest, ScanLeavesTheItemDataAsItWas) {
  ReadListView();
  EXPECT_EQ(Written, ListItemsData({{"Open", "a"}, {"Save", "b"}, {"Exit", "c"}}, "\x02\x00\x00\x00\xEE"));
}

TEST_F(ListViewTest, ReportViewCutsTheColumnAtTheClientEdgeAndDrawsNoMore) {
  // The columns of 60, 70 and 70 pixels are together wider than the control of 104. The first is
  // drawn whole, the second gets what remains, client - 60, and the third is not drawn.
  auto* list = Control<TRadListView>(u"L", 100 + 4, 80);
  list->ViewStyleProperty()->SetValue(vsReport);
  for (int i = 0; i < 3; ++i) list->GetColumnByIndex(i)->GetWidthLink()->SetNative(i == 0 ? 60 : 70);
  Show();
  const std::vector<std::string> frames = look->Of("ButtonFrame");
  const int left = list->GetViewClientLeft(), top = list->GetViewClientTop();
  const int client = list->GetViewClientWidth();
  ASSERT_EQ(frames.size(), 2u);
  // A header is 20 high: one line of text, 16, and 4 more.
  EXPECT_EQ(frames[0], "ButtonFrame " + formmodel_testing::TLoggingLook::Box(left, top, 60, 16 + 4) + " 0");
  EXPECT_EQ(frames[1], "ButtonFrame " + formmodel_testing::TLoggingLook::Box(left + 60, top, client - 60, 20) + " 0");
}

TEST_F(ListViewTest, ProjectFileKeepsColumnsItemsAndSubItemsAndNamesUnnamedColumnsByCount) {
  auto* list = Control<TRadListView>(u"L", 250, 150);
  Scan();
  list->CreateSample();
  Idle();
  TGsXmlFile xml;
  std::ostringstream out;
  xml.BeginWriteStream(out);
  list->WriteToXml(xml);
  xml.EndWrite();
  std::string text = out.str();
  // A column element without a name takes the next index.
  const std::size_t at = text.find("<item");
  ASSERT_NE(at, std::string::npos) << text;
  text.insert(at, "<column/>");
  TGsXmlFile read;
  ASSERT_TRUE(read.LoadFromString(text));
  TRadListView copy;
  copy.SetNode(node);
  // The load state is held only while the tag is read, and the document returns to idle before the
  // result is checked.
  doc->SetState(dsLoad);
  copy.LoadFromTag(read.Root);
  doc->SetState(dsIdle);
  ASSERT_EQ(copy.GetColumnCount(), 4);
  EXPECT_EQ(copy.GetColumn(1)->GetName(), u"Columns[1]");
  EXPECT_EQ(copy.GetColumn(3)->GetName(), u"Columns[3]");
  EXPECT_EQ(copy.GetColumn(2)->GetCaptionLink()->GetDisplayText(), u"Column2");
  ASSERT_EQ(copy.GetItemCount(), 3);
  ASSERT_EQ(copy.GetItem(2)->GetSubItemCount(), 2);
  EXPECT_EQ(copy.GetItem(2)->SubItemAt(1)->GetDisplayText(), u"Sub1");
  EXPECT_EQ(copy.ViewStyleProperty()->GetValue(), vsReport);
}

TEST_F(ListViewTest, VisualBasicColumnHeadersTakeThePlatformNames) {
  auto* list = Control<TRadListView>(u"L", 250, 150);
  Scan();
  // The header number counts from 1, so ColumnHeader1 becomes column 0. Both properties name the
  // same header and must end in one column, whose links keep the rest of the name, Text and
  // Object.Width.
  TVbProperty text("ColumnHeader1.Text", vbkString);
  text.Value = u"First";
  ApplyVb(*list, text);
  TVbProperty width("ColumnHeader1.Object.Width", vbkValue);
  width.Value = u"1200";
  ApplyVb(*list, width);
  Idle();
  ASSERT_EQ(list->GetColumnCount(), 1);
  EXPECT_EQ(list->GetColumn(0)->GetCaptionLink()->GetName(), u"Text");
  EXPECT_EQ(list->GetColumn(0)->GetWidthLink()->GetName(), u"Object.Width");
  std::vector<std::string> names = RowNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "L.ColumnHeader1.Text"), names.end());
}

// --- progress bar ---------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, ProgressBarDrawsOneBlockPerTenthAndKeepsItsOrientation) {
  auto* bar = Control<TRadProgressBar>(u"P", 150, 16);
  Scan();
  // The vertical orientation is offered during a scan, and the property must still be 0
  // afterwards.
  TVclProperty orientation("Orientation", vkIdent, u"pbVertical");
  Apply(*bar, orientation);
  Idle();
  EXPECT_EQ(bar->OrientationProperty()->GetValue(), 0);
  // One block stands for ten positions: 50 gives 5, and 37 gives 4 and not 3, so the remainder is
  // not cut off. A smooth bar at 50 paints a single piece in place of five.
  struct Case {
    int Position;
    bool Smooth;
    int Blocks;
  } cases[] = {{0, false, 0}, {50, false, 5}, {100, false, 10}, {37, false, 4}, {50, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Position);
    bar->PositionProperty()->SetValue(c.Position);
    bar->SmoothProperty()->SetValue(c.Smooth);
    Show();
    int blocks = 0;
    for (const std::string& line : canvas.Lines)
      if (line.rfind("FillRect", 0) == 0 && line.find("clHighlight") != std::string::npos) ++blocks;
    EXPECT_EQ(blocks, c.Blocks);
  }
}

// --- status bar -----------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, StatusBarPanelsFollowOneAnotherAndTheLastTakesTheRest) {
  auto* bar = Control<TRadStatusBar>(u"S", 200, 19);
  bar->AlignProperty()->SetValue(alNone);
  // The result is not needed: the call creates the panel.
  for (int i = 0; i < 3; ++i) bar->GetPanelByIndex(i);
  Show();
  ASSERT_EQ(bar->GetViewClientWidth(), 200);
  const int left = bar->GetViewClientLeft(), top = bar->GetViewClientTop();
  using formmodel_testing::TLoggingLook;
  // Panels are 50 wide with a gap of 2, so they start at 0, 52 and 104, and the last takes 200 -
  // 104 = 96.
  EXPECT_EQ(look->Of("StatusPanel"),
            (std::vector<std::string>{"StatusPanel " + TLoggingLook::Box(left, top, 50, 19),
                                      "StatusPanel " + TLoggingLook::Box(left + 52, top, 50, 19),
                                      "StatusPanel " + TLoggingLook::Box(left + 104, top, 96, 19)}));
}

TEST_F(ExtendedControlsTest, NewStatusBarIsASimplePanelAndPaintsOneEmptyPanel) {
  auto* bar = Control<TRadStatusBar>(u"S", 200, 19);
  EXPECT_TRUE(bar->SimplePanelProperty()->GetValue());
  EXPECT_EQ(bar->AlignProperty()->GetValue(), alBottom);
  Show();
  ASSERT_EQ(look->Of("StatusPanel").size(), 1u);
  // The bar keeps alBottom here, so the layout may change its width; the expected width is
  // therefore read from the control after Show.
  EXPECT_NE(look->Of("StatusPanel")[0].find("," + std::to_string(bar->GetViewClientWidth()) + "x"), std::string::npos);
}

TEST_F(ExtendedControlsTest, VisualBasicPanelsNameTheirRowsAfterTextSaveAndSkipText) {
  auto* bar = Control<TRadStatusBar>(u"S", 200, 19);
  Scan();
  TVbProperty text("Panels.Panel1.Text", vbkString);
  text.Value = u"Ready";
  ApplyVb(*bar, text);
  EXPECT_TRUE(text.IsHandled());
  // TextSave comes second and takes over the panel that Text made: one panel remains, its link
  // carries the new name, and no row is left under the plain Text.
  TVbProperty save("Panels.Panel1.TextSave", vbkString);
  save.Value = u"Ready";
  ApplyVb(*bar, save);
  Idle();
  ASSERT_EQ(bar->GetPanelCount(), 1);
  EXPECT_EQ(bar->GetPanel(0)->GetTextLink()->GetName(), u"TextSave");
  std::vector<std::string> names = RowNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "S.Panels.Panel1.TextSave"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "S.Panels.Panel1.Text"), names.end());
}

// --- tool bar ---------------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, ToolBarPlacesItsButtonsInARowBySize) {
  auto* bar = Control<TRadToolBar>(u"T", 300, 34);
  bar->AlignProperty()->SetValue(alNone);
  // Buttons, checks and drop-downs are 22 wide, separators and dividers 8, and each Left is the
  // sum of the widths before it. The drop-down and the divider expect no DrawToolButton call,
  // which leaves four.
  struct Case {
    TToolButtonStyle Style;
    int Left, Width;
    bool Painted;
  } cases[] = {{tbsButton, 0, 22, true},   {tbsSeparator, 22, 8, true}, {tbsCheck, 30, 22, true},
               {tbsDropDown, 52, 22, false}, {tbsDivider, 74, 8, false}, {tbsButton, 82, 22, true}};
  std::vector<TRadToolButton*> buttons;
  for (const Case& c : cases) {
    // The bar replaces the 16 by 16 given here with its own sizes, 23 high throughout.
    auto* button = Control<TRadToolButton>(u"B" + Utf8ToWide(std::to_string(buttons.size())), 16, 16, bar);
    button->StyleProperty()->SetValue(c.Style);
    buttons.push_back(button);
  }
  Show();
  int painted = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(buttons[i]->GetToolBar(), bar);
    EXPECT_EQ(buttons[i]->GetLeft(), cases[i].Left);
    EXPECT_EQ(buttons[i]->GetTop(), 0);
    EXPECT_EQ(buttons[i]->GetWidth(), cases[i].Width);
    EXPECT_EQ(buttons[i]->GetHeight(), 23);
    painted += cases[i].Painted;
  }
  const std::vector<std::string> drawn = look->Of("ToolButton");
  EXPECT_EQ(static_cast<int>(drawn.size()), painted);
  // A separator draws half its width and one pixel.
  EXPECT_NE(drawn[1].find(",5x23 3"), std::string::npos) << drawn[1];
}

TEST_F(ExtendedControlsTest, ToolButtonCaptionsShowOnlyWithShowCaptions) {
  auto* bar = Control<TRadToolBar>(u"T", 300, 34);
  auto* button = Control<TRadToolButton>(u"B", 16, 16, bar);
  button->GetCaptionLink()->SetNative(u"Go");
  Show();
  EXPECT_FALSE(button->GetCaptionLink()->Drawn);
  // The link's flag is brought up to date by painting, so Show must run again after the option
  // changes.
  bar->ShowCaptionsProperty()->SetValue(true);
  Show();
  EXPECT_TRUE(button->GetCaptionLink()->Drawn);
}

TEST_F(ExtendedControlsTest, VisualBasicToolBarButtonsBecomeChildButtons) {
  auto* bar = Control<TRadToolBar>(u"T", 300, 34);
  Scan();
  TVbProperty caption("Buttons.Button2.Caption", vbkString);
  caption.Value = u"Print";
  ApplyVb(*bar, caption);
  // This name has no button in front, so it goes to the bar itself, where the value 1 makes it
  // flat.
  TVbProperty style("Style", vbkValue);
  style.Value = u"1";
  ApplyVb(*bar, style);
  Idle();
  // The child carries the full path as its name. The cast gives null both for a missing child and
  // for one of another class.
  auto* button = dynamic_cast<TRadToolButton*>(bar->FindComponent(u"Buttons.Button2"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetCaptionLink()->GetDisplayText(), u"Print");
  EXPECT_TRUE(bar->GetFlat());
}

// --- tree view --------------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, TreeNodesAreNamedByTheirPathAndOnlyTheLinesThatFitArePainted) {
  // The height leaves a client area of 50 after a border of 4: 2 pixels of margin and three lines
  // of 16. A fourth line would no longer fit.
  auto* tree = Control<TRadTreeView>(u"Tree", 121, 2 + 3 * 16 + 4);
  Scan();
  tree->CreateSample();
  Idle();
  std::vector<std::string> names = RowNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "Tree.Items[0].Items[1].Text"), names.end());
  Show();
  ASSERT_EQ(tree->GetViewClientHeight(), 2 + 3 * 16);
  std::vector<std::string> texts;
  // Cuts out the text between the first two quotes of each line.
  for (const std::string& line : formmodel_testing::LinesStarting(canvas, "TextOut"))
    texts.push_back(line.substr(line.find('"') + 1, line.find('"', line.find('"') + 1) - line.find('"') - 1));
  EXPECT_EQ(texts, (std::vector<std::string>{"Item0", "Item0.0", "Item0.1"}));
}

TEST_F(ExtendedControlsTest, OutlineLinesKeepTheirLevelThroughABuild) {
  auto* outline = Control<TRadOutline>(u"O", 121, 97);
  // The type name decides whether the control accepts the lines: the same property is taken for
  // TOutline and refused for TTreeView further down.
  outline->SetTypeName("TOutline");
  Scan();
  std::vector<WideString> written;
  // The two leading tabs are the level of the line and not part of its text, so the link holds
  // only "Open".
  ApplyLines(*outline, "Lines.Nodes", {u"File", u"\t\tOpen"});
  Idle();
  auto* link = outline->FindLinkOf<TStringLink>(u"Node1");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetNative(), u"Open");
  Translate(link, kGerman, u"\u00D6ffnen");
  doc->SetCurrentLanguageIndex(kGerman);
  Build();
  // The original lines are given again; the build swaps the text and puts the two tabs back in
  // front.
  ApplyLines(*outline, "Lines.Nodes", {u"File", u"\t\tOpen"}, &written);
  Idle();
  EXPECT_EQ(written[1], u"\t\t\u00D6ffnen");
  // Another platform class keeps its lines to itself.
  auto* tree = Control<TRadOutline>(u"O2", 121, 97);
  tree->SetTypeName("TTreeView");
  Scan();
  ApplyLines(*tree, "Lines.Nodes", {u"Open"}, nullptr, false);
  Idle();
  EXPECT_EQ(tree->FindLink(u"Node0"), nullptr);
}

// --- headers ----------------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, HeaderSectionLinesRoundTripThroughABuild) {
  auto* header = Control<TRadHeader>(u"H", 250, 25);
  // Built from a count and a character, because a literal holding only a zero character would give
  // an empty string.
  const WideString z(1, u'\0');
  // The first line is zero, width, zero, text. The second has a width that is no number and is
  // read as 0. The third has no zeros and the fourth no text; neither becomes a section, so four
  // lines give two sections.
  const std::vector<WideString> lines = {z + u"80" + z + u"Name", z + u"abc" + z + u"Size", u"plain", z + u"40" + z};
  Scan();
  ApplyLines(*header, "Sections.Sections", lines);
  Idle();
  ASSERT_EQ(header->GetSectionCount(), 2);
  EXPECT_EQ(header->GetSectionLink(0)->GetName(), u"Sections[0]");
  EXPECT_EQ(header->GetSectionLink(1)->GetName(), u"Sections[1]");
  EXPECT_EQ(header->GetSectionWidth(header->GetSectionLink(0)), 80);
  EXPECT_EQ(header->GetSectionWidth(header->GetSectionLink(1)), 0);
  Translate(header->GetSectionLink(0), kGerman, u"Vorname");
  Translate(header->GetSectionLink(1), kGerman, u"Gr\u00F6\u00DFe");
  doc->SetCurrentLanguageIndex(kGerman);
  Build();
  std::vector<WideString> written;
  ApplyLines(*header, "Sections.Sections", lines, &written);
  Idle();
  // The unreadable width abc comes back as 0, while the two lines that made no section return
  // unchanged.
  EXPECT_EQ(written, (std::vector<WideString>{z + u"80" + z + u"Vorname", z + u"0" + z + u"Gr\u00F6\u00DFe", u"plain",
                                             z + u"40" + z}));
}

TEST_F(ExtendedControlsTest, HeaderControlDrawsItsSectionsAndAnEmptyLastOne) {
  // Each section is 50 wide. At 200 the remaining 200 - 100 = 100 pixels become a filler; at 90
  // the second section already passes the edge, keeps its width and leaves no room for a filler.
  struct Case {
    int Width;
    std::vector<std::string> Expected;  // x and width of each section drawn, "last" for the filler
  } cases[] = {{200, {"0:50", "50:50", "100:100 last"}}, {90, {"0:50", "50:50"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Width);
    auto* header = Control<TRadHeaderControl>(u"HC" + Utf8ToWide(std::to_string(c.Width)), c.Width, 17);
    header->AlignProperty()->SetValue(alNone);
    header->GetSectionByIndex(0);
    header->GetSectionByIndex(1);
    Show();
    std::vector<std::string> drawn;
    const int left = header->GetViewClientLeft();
    for (const std::string& call : look->Of("HeaderSection")) {
      // "HeaderSection " has 14 characters, so x starts there, and stoi stops at the comma. The
      // width follows the second comma and ends at the letter x.
      const int x = std::stoi(call.substr(14)) - left;
      const std::size_t comma = call.find(',', call.find(',') + 1);
      const int w = std::stoi(call.substr(comma + 1));
      drawn.push_back(std::to_string(x) + ":" + std::to_string(w) + (call.find(" last") != std::string::npos ? " last" : ""));
    }
    EXPECT_EQ(drawn, c.Expected);
    // Hidden so that the next case logs only its own header.
    header->SetVisible(false);
  }
}

// --- tab set ------------------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, TabSetPlacesItsTabsAfterTheStartMargin) {
  auto* tabs = Control<TRadTabSet>(u"TS", 185, 21);
  Scan();
  ApplyLines(*tabs, "Tabs.Strings", {u"One", u"Three"});
  Idle();
  Show();
  ASSERT_EQ(tabs->GetTabCount(), 2);
  EXPECT_EQ(tabs->GetTabLink(0)->TextLeft, 12);
  // The second tab follows the text of the first: 12 + 3 * 8 + 9 = 45.
  EXPECT_EQ(tabs->GetTabLink(1)->TextLeft, 12 + 3 * kCharWidth + 9);
  // With dithering the background is a picture; without it a plain fill.
  bool dithered = !formmodel_testing::LinesStarting(canvas, "Draw ").empty();
  EXPECT_TRUE(dithered);
  tabs->DitherBackgroundProperty()->SetValue(false);
  Show();
  EXPECT_TRUE(formmodel_testing::LinesStarting(canvas, "Draw ").empty());
}

// --- data navigator and media player -----------------------------------------------------------------

TEST_F(ExtendedControlsTest, NavigatorAndPlayerSplitTheirWidthAmongTheVisibleButtons) {
  struct Case {
    const char* Name;
    bool Player;
    std::vector<WideString> Visible;
    int Width;
    int Buttons;
  } cases[] = {
      {"navigator, first and last", false, {u"nbFirst", u"nbLast"}, 240, 2},
      {"navigator, none", false, {}, 240, 0},
      {"player, play stop eject", true, {u"btPlay", u"btStop", u"btEject"}, 270, 3},
      {"player, none", true, {}, 270, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const WideString name = u"C" + Utf8ToWide(std::to_string(n++));
    TRadControl* control = c.Player ? static_cast<TRadControl*>(Control<TRadMediaPlayer>(name, c.Width, 30))
                                    : static_cast<TRadControl*>(Control<TRadDataNavigator>(name, c.Width, 25));
    TVclProperty visible("VisibleButtons", vkText);
    visible.BeginSet();
    *visible.Members = c.Visible;
    Scan();
    Apply(*control, visible);
    Idle();
    Show();
    const std::vector<std::string> frames = look->Of("ButtonFrame");
    ASSERT_EQ(static_cast<int>(frames.size()), c.Buttons);
    if (c.Buttons == 0) {
      // Only the black outline of the client area.
      bool outline = false;
      for (const std::string& line : formmodel_testing::LinesStarting(canvas, "Rectangle"))
        outline |= line.find("clBlack/none") != std::string::npos || line.find("000000/none") != std::string::npos;
      EXPECT_TRUE(outline);
    } else {
      // The width is divided evenly: 240 / 2 = 120 for the navigator and 270 / 3 = 90 for the
      // player, so button k starts at k times that.
      const int width = c.Width / c.Buttons;
      for (int k = 0; k < c.Buttons; ++k)
        EXPECT_NE(frames[static_cast<std::size_t>(k)].find(std::to_string(control->GetViewClientLeft() + k * width) + ","),
                  std::string::npos);
      EXPECT_EQ(static_cast<int>(formmodel_testing::LinesStarting(canvas, "Draw ").size()), c.Buttons);
    }
    control->SetVisible(false);
  }
}

// --- pictures -------------------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, ShapePicturesDrawTheirKindsColours) {
  auto* frame = Control<TRadFramePicture>(u"F", 40, 30);
  frame->SetKind(skGray);
  Show();
  EXPECT_EQ(frame->GetColor(), 0x808080);
  EXPECT_TRUE(look->Of("Bevel").empty());
  frame->SetKind(skEtched);
  Show();
  EXPECT_EQ(look->Of("Bevel").size(), 1u);
  frame->SetVisible(false);
  // A rectangle of 1 by 1 is drawn at a size of 2 by 2.
  auto* rect = Control<TRadRectanglePicture>(u"R", 1, 1);
  rect->SetKind(skWhite);
  EXPECT_FALSE(rect->TransparentProperty()->GetValue());
  EXPECT_TRUE(frame->TransparentProperty()->GetValue());
  Show();
  ASSERT_EQ(look->Of("Control").size(), 1u);
  EXPECT_NE(look->Of("Control")[0].find(",2x2"), std::string::npos) << look->Of("Control")[0];
  EXPECT_EQ(rect->GetColor(), 0xFFFFFF);
  EXPECT_EQ(rect->GetZLayer(), 1);
}

TEST_F(ExtendedControlsTest, ImagePicturesSizeThemselvesToTheirGraphic) {
  auto* metafile = Control<TRadMetafilePicture>(u"M", 75, 75);
  auto* icon = Control<TRadIconPicture>(u"I", 75, 75);
  // Both controls give up the 75 by 75 they were made with: a metafile without a graphic takes 20
  // by 20, an icon with an unknown name 32 by 32.
  icon->SetIconName(u"NoSuchIcon");
  Show();
  EXPECT_EQ(metafile->GetWidth(), 20);
  EXPECT_EQ(metafile->GetHeight(), 20);
  EXPECT_EQ(icon->GetWidth(), 32);  // the built-in placeholder
  EXPECT_EQ(icon->GetHeight(), 32);
  EXPECT_FALSE(formmodel_testing::LinesStarting(canvas, "Draw ").empty());
}

// --- report components ------------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, ReportSizeValuesGrowWithTheTranslatedWidth) {
  auto* label = Control<TRadQRLabel>(u"QL", 40, 13);
  // The second label differs only in having no translated width, and its values must then stay as
  // they are.
  auto* kept = Control<TRadQRLabel>(u"QK", 40, 13);
  Scan();
  for (TRadControl* c : {static_cast<TRadControl*>(label), static_cast<TRadControl*>(kept)}) {
    TVclProperty width("Width", vkInteger);
    width.Integer = 40;
    Apply(*c, width);
  }
  Idle();
  TranslateInteger(label->WidthLink(), kGerman, 50);
  doc->SetCurrentLanguageIndex(kGerman);
  Build();
  // Feeds the four entries of one list in turn and collects what Apply left in Float; the build
  // has to be open while it runs.
  auto values = [&](TRadControl& c) {
    TVclProperty size("Size.Values", vkFloat);
    size.BeginList();
    std::vector<long double> out;
    const long double in[] = {34.4, 10, 20, 105.8};
    for (int i = 0; i < 4; ++i) {
      if (i) size.NextItem();
      size.Float = in[i];
      Apply(c, size);
      out.push_back(size.Float);
    }
    return out;
  };
  const std::vector<long double> translated = values(*label);
  const std::vector<long double> untranslated = values(*kept);
  Idle();
  // The German width is 50 against 40, a factor of 1.25, so the last value becomes 132.25 while
  // the first stays 34.4.
  EXPECT_DOUBLE_EQ(static_cast<double>(translated[3]), 105.8 * 1.25);
  EXPECT_DOUBLE_EQ(static_cast<double>(translated[0]), 34.4);
  EXPECT_DOUBLE_EQ(static_cast<double>(untranslated[3]), 105.8);
}

TEST_F(ExtendedControlsTest, ReportBandsAndControlsDrawTheirMarks) {
  auto* band = Control<TRadQRBand>(u"Band", 200, 40);
  band->BandTypeProperty()->SetValue(2);
  auto* shape = Control<TRadQRShape>(u"Shape", 20, 20, band);
  shape->TransparentProperty()->SetValue(true);
  auto* text = Control<TRadQRLabel>(u"Field", 10, 10, band);
  text->AutoSizeProperty()->SetValue(true);
  text->DataFieldProperty()->SetValue(u"Customer");
  Show();
  bool bandName = false;
  // Band type 2 is painted as its name, rbDetail, in Arial at size 6.
  for (const std::string& line : formmodel_testing::LinesStarting(canvas, "TextOut"))
    bandName |= line.find("\"rbDetail\" font=Arial,6") != std::string::npos;
  EXPECT_TRUE(bandName);
  // The transparent shape: four corner marks of two lines each, no fill.
  const int lines = static_cast<int>(formmodel_testing::LinesStarting(canvas, "LineTo").size());
  EXPECT_GE(lines, 16);
  // The label was made 10 by 10 but sizes itself to the name of its data field: Customer has 8
  // characters, which gives 8 * 8 = 64 wide and one line of 16 high.
  EXPECT_EQ(text->GetWidth(), 8 * kCharWidth);
  EXPECT_EQ(text->GetHeight(), 16);
}

// --- common controls -----------------------------------------------------------------------------------------

TEST_F(ExtendedControlsTest, CommonControlsKeepTheirOwnDefaults) {
  // The controls made on the stack are given no form or node, so these checks see the values they
  // start with.
  TRadTrackBar track;
  EXPECT_EQ(track.PositionProperty()->GetValue(), 1);
  EXPECT_EQ(track.TickStyleProperty()->GetValueText(), u"tsAuto");
  EXPECT_TRUE(track.ParentColorProperty()->GetValue());
  TRadUpDown upDown;
  EXPECT_EQ(upDown.GetZLayer(), 3);
  TRadDataGrid grid;
  EXPECT_EQ(grid.GetScrollBars(), 0);
  TRadCoolBar cool;
  EXPECT_EQ(cool.GetEdgeBorders(), kAllEdges);
  TRadToolBar tool;
  EXPECT_EQ(tool.GetEdgeBorders(), kTopEdge);
  TRadMonthCalendar calendar;
  EXPECT_EQ(calendar.ColorLink()->GetNative(), clWindow);
  auto* trackOnForm = Control<TRadTrackBar>(u"TB", 150, 45);
  Scan();
  // The false read during the scan is not taken over: the property is still true afterwards.
  TVclProperty selection("EnableSelection", vkBoolean);
  selection.Boolean = false;
  Apply(*trackOnForm, selection);
  Idle();
  EXPECT_TRUE(trackOnForm->EnableSelectionProperty()->GetValue());
}

TEST_F(ExtendedControlsTest, DateTimePickerShowsTodaysDate) {
  auto* picker = Control<TRadDateTimePicker>(u"DT", 186, 21);
  Show();
  const WideString today = TRadDateTimePicker::TodayText();
  bool found = false;
  // The quotes are part of the search, so the painted text has to be the whole date and not just
  // contain it.
  for (const std::string& line : formmodel_testing::LinesStarting(canvas, "TextOut"))
    found |= line.find("\"" + WideToUtf8(today) + "\"") != std::string::npos;
  EXPECT_TRUE(found) << canvas.Text();
  (void)picker;
}

}  // namespace
}  // namespace gs
