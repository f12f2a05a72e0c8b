// Menus: the menu editor's layout of vertical and horizontal bars, its
// browsing with the arrow keys, separators, captions and shortcuts, and the
// images an item takes from the menu's image list.
#include "formmodel/graph/menu_editor.h"

#include <gtest/gtest.h>

#include "formmodel/graph/image_list.h"
#include "form_test_support.h"
#include "formmodel_test_support.h"
#include "foundation/picture.h"
#include "platform/unicode.h"

#include <sstream>

namespace gs {
namespace {

using formmodel_testing::TCanvasHost;

// Menus in a form node; texts are set while scanning so that they get rows.
class MenuTest : public formmodel_testing::FormFixture {
 protected:
  // Scan() comes before a test adds items, because their texts get rows only during a scan. The
  // host and client size are in place before SetMenu lays the menu out.
  void SetUp() override {
    FormFixture::SetUp();
    Scan();
    editor.SetHost(&host);
    editor.SetClientSize(400, 300);
    editor.Font.Size = 5;  // five pixels per character on the recording canvas
  }
  void TearDown() override {
    editor.SetMenu(nullptr);
    FormFixture::TearDown();
  }
  // The caller owns the root and, through it, the adopted items. Keep it alive while the editor
  // shows the menu.
  template <class T>
  std::unique_ptr<T> Root() {
    auto menu = std::make_unique<T>();
    menu->SetNode(node);
    menu->SetName(u"Menu1");
    return menu;
  }
  // The name is made from at most four characters of the text plus "1", so "Recent" becomes
  // "Rece1" and "Open" becomes "Open1"; the image test relies on the latter. The parent takes
  // ownership, and the returned pointer is only borrowed. The node is set before the text so that
  // the text can get its row.
  TRadMenuItem* Item(TRadMenuItem* parent, const WideString& text) {
    auto item = std::make_unique<TRadMenuItem>();
    item->SetNode(node);
    item->SetName(text.substr(0, std::min<std::size_t>(text.size(), 4)) + u"1");
    item->SetText(text);
    return parent->Adopt(std::move(item));
  }
  // Returns its own argument, not an answer from the editor, so that a call can stand inside an
  // expectation.
  int Key(int key) {
    editor.KeyDown(key, 0);
    return key;
  }

  // The order of these members matters: the host is built on the canvas, and the editor, declared
  // last, is destroyed first, while the host it was given still exists.
  TRecordingCanvas canvas;
  TCanvasHost host{canvas};
  TMenuEditor editor;
};

TEST_F(MenuTest, PopupMenuIsAVerticalListWithAlignedColumns) {
  auto root = Root<TRadPopupMenu>();
  TRadPopupMenu& menu = *root;
  TRadMenuItem* open = Item(&menu, u"Caption12345\tCtrl+Del");  // 60 and 40 pixels
  TRadMenuItem* close = Item(&menu, u"Close");
  Idle();
  editor.SetMenu(&menu);
  const TMenuBar& bar = menu.Bar();
  EXPECT_TRUE(bar.IsVertical());
  EXPECT_EQ(bar.GetFrame(), 2);
  // 60 + 40 + 4 x margin 10, plus both frames and one.
  EXPECT_EQ(bar.SubMenuWidth, 145);
  // A cell is as wide as the bar without the two frames of 2 and the extra pixel: 145 - 4 - 1 =
  // 140.
  EXPECT_EQ(open->Bar().Width, 140);
  EXPECT_EQ(close->Bar().Width, 140);
  EXPECT_EQ(open->Bar().Left, 2);
  EXPECT_EQ(close->Bar().Top, open->Bar().Bottom());
  EXPECT_EQ(open->Bar().ImageLeft, 12);
  EXPECT_EQ(open->Bar().CaptionLeft, 22);  // after the (empty) image column and a margin
  // The shortcut starts at 92. Its 40 pixels and the last margin end at 142, which is the right
  // edge of the cell: 2 + 140.
  EXPECT_EQ(open->Bar().ShortCutLeft, 22 + 60 + 10);
  EXPECT_EQ(close->Bar().CaptionWidth, 60);  // every row gets the widest caption
  EXPECT_EQ(bar.SubMenuHeight, 2 * 2 + open->Bar().Height + close->Bar().Height + 1);
  EXPECT_EQ(open->GetCaption(), u"Caption12345");
  EXPECT_EQ(open->GetShortCut(), TextToShortCut(u"Ctrl+Del"));
  // Setting a menu makes its first item current without any key being pressed.
  EXPECT_EQ(editor.GetCurrent(), &open->Bar());
}

TEST_F(MenuTest, MainMenuIsAHorizontalBarWithDropDownsBelowIt) {
  auto root = Root<TRadMainMenu>();
  TRadMainMenu& menu = *root;
  TRadMenuItem* file = Item(&menu, u"File");
  TRadMenuItem* edit = Item(&menu, u"Edit");
  TRadMenuItem* save = Item(file, u"Save");
  Idle();
  editor.SetMenu(&menu);
  EXPECT_FALSE(menu.Bar().IsVertical());
  EXPECT_TRUE(file->Bar().IsVertical());
  // Four characters at 5 pixels give 20. The 12 extra pixels are split into 6 on either side,
  // which is why the caption starts at 6.
  EXPECT_EQ(file->Bar().Width, 20 + 12);  // caption, no shortcut, 12
  EXPECT_EQ(file->Bar().CaptionLeft, file->Bar().Left + 6);
  EXPECT_EQ(edit->Bar().Left, file->Bar().Right());
  // The drop-down starts one pixel below the bar, inside its frame.
  EXPECT_EQ(file->Bar().SubMenuTop, file->Bar().Bottom() + 1);
  // The frame of 2 pixels shifts the first cell both down and to the right of the drop-down's
  // corner.
  EXPECT_EQ(save->Bar().Top, file->Bar().Bottom() + 1 + 2);
  EXPECT_EQ(save->Bar().Left, file->Bar().Left + 2);
}

TEST_F(MenuTest, ArrowKeysBrowseTheMenu) {
  auto root = Root<TRadMainMenu>();
  TRadMainMenu& menu = *root;
  TRadMenuItem* file = Item(&menu, u"File");
  TRadMenuItem* edit = Item(&menu, u"Edit");
  TRadMenuItem* open = Item(file, u"Open");
  TRadMenuItem* recent = Item(file, u"Recent");
  TRadMenuItem* first = Item(recent, u"First");
  Item(edit, u"Undo");
  Idle();
  editor.SetMenu(&menu);
  ASSERT_EQ(editor.GetCurrent(), &file->Bar());
  // The steps form one walk, each starting where the one before it ended, so rows cannot be
  // reordered alone. Left and Right move between neighbours on the bar, while inside a drop-down
  // Right enters a submenu and Left returns to its parent item.
  struct Step {
    int key;
    TRadMenuItem* current;
  } steps[] = {
      {kKeyLeft, file},  // no wrap-around
      {kKeyRight, edit},  {kKeyLeft, file},   {kKeyDown, open}, {kKeyDown, recent},
      {kKeyRight, first}, {kKeyLeft, recent}, {kKeyUp, open},   {kKeyUp, file},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(WideToUtf8(s.current->GetCaption()));
    Key(s.key);
    EXPECT_EQ(editor.GetCurrent(), &s.current->Bar());
  }
  // Up on the first item of the drop-down went back and closed it.
  EXPECT_FALSE(file->Bar().Opened);
  EXPECT_FALSE(recent->Bar().Opened);

  // A click on another branch closes the rest.
  Key(kKeyDown);
  Key(kKeyDown);
  Key(kKeyRight);
  // The keys went from File over Open and Recent to First, so two levels are open here. Without
  // that, the closing checks after the click would prove nothing.
  ASSERT_EQ(editor.GetCurrent(), &first->Bar());
  EXPECT_EQ(editor.HitTest(edit->Bar().Left + 1, edit->Bar().Top + 1), &edit->Bar());
  editor.MouseDown(mbLeft, edit->Bar().Left + 1, edit->Bar().Top + 1);
  EXPECT_EQ(editor.GetCurrent(), &edit->Bar());
  EXPECT_FALSE(file->Bar().Opened);
  EXPECT_FALSE(recent->Bar().Opened);
  EXPECT_EQ(editor.HitTest(first->Bar().Left + 1, first->Bar().Top + 1), nullptr);  // closed
}

TEST_F(MenuTest, TheCurrentItemIsHighlightedWhileTheEditorHasTheFocus) {
  auto root = Root<TRadMainMenu>();
  TRadMenuItem* file = Item(root.get(), u"File");
  Idle();
  editor.SetMenu(root.get());
  const TMenuBar& bar = file->Bar();
  // The trailing blank ends the last coordinate, so a bottom edge of 20 cannot match 200, and the
  // colour name follows directly.
  const std::string cell = "FillRect " + std::to_string(bar.Left) + "," + std::to_string(bar.Top) + "," +
                           std::to_string(bar.Right()) + "," + std::to_string(bar.Bottom()) + " ";
  struct Case {
    bool focused;
    const char* colour;
  } cases[] = {{true, "clHighlight"}, {false, "clGray"}};
  for (const Case& c : cases) {
    editor.SetFocused(c.focused);
    // Emptied after the focus change, so that only what this Paint call draws is counted.
    canvas.Lines.clear();
    editor.Paint();
    std::vector<std::string> fills = formmodel_testing::LinesStarting(canvas, cell);
    // The bar's band is filled first, then the current item's cell.
    ASSERT_EQ(fills.size(), 2u) << canvas.Text();
    EXPECT_EQ(fills[0], cell + "clBtnFace");
    EXPECT_EQ(fills[1], cell + c.colour);
    EXPECT_NE(canvas.Text().find("clHighlightText"), std::string::npos);
  }
}

// An empty menu has no current cell, so each arrow key has to cope with a null current item and
// leave it null.
TEST_F(MenuTest, KeysInAMenuWithoutItemsDoNothing) {
  auto root = Root<TRadPopupMenu>();
  TRadPopupMenu& menu = *root;
  Idle();
  editor.SetMenu(&menu);
  EXPECT_EQ(editor.GetCurrent(), nullptr);
  for (int key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown}) EXPECT_EQ(Key(key), key);
  EXPECT_EQ(editor.GetCurrent(), nullptr);
}

TEST_F(MenuTest, SeparatorsAreDrawnAsLines) {
  auto root = Root<TRadPopupMenu>();
  TRadPopupMenu& menu = *root;
  Item(&menu, u"Open");
  TRadMenuItem* dash = Item(&menu, u"-");
  TRadMenuItem* empty = Item(&menu, u"");
  Idle();
  editor.SetMenu(&menu);
  // Both a single dash and an empty text make a separator; the captioned item is the
  // counter-example.
  EXPECT_TRUE(dash->Bar().IsSeparator());
  EXPECT_TRUE(empty->Bar().IsSeparator());
  EXPECT_FALSE(menu.GetMenuItem(0)->Bar().IsSeparator());
  canvas.Lines.clear();
  editor.Paint();
  // The line runs through the middle of the cell, rounded down, and starts one pixel in from the
  // left. The prefix stops after the first point, so the rest of the recorded line is not pinned.
  const int y = dash->Bar().Top + dash->Bar().Height / 2;
  const std::string grey = "LineTo " + std::to_string(dash->Bar().Left + 1) + "," + std::to_string(y) + "-";
  EXPECT_EQ(formmodel_testing::LinesStarting(canvas, grey).size(), 1u) << canvas.Text();
  EXPECT_EQ(formmodel_testing::LinesStarting(canvas, "TextOut").size(), 1u);  // only "Open"
}

TEST_F(MenuTest, ImagesComeFromTheMenusImageList) {
  auto form = Root<TRadPopupMenu>();  // a root to search from
  auto list = std::make_unique<TRadImageList>();
  list->SetNode(node);
  TRadImageList* images = form->Adopt(std::move(list));
  images->SetName(u"Images1");
  TGsPicture picture;
  // Bitmap rows are padded to four bytes: 3 pixels of 3 bytes take 9, rounded up to 12, and two
  // rows make the 24 bytes supplied.
  ASSERT_TRUE(picture.LoadFromGraphicStream(*std::make_unique<std::istringstream>(
      EncodeBmp24(TGsImage{3, 2, std::vector<std::uint8_t>(24, 255)}))));
  images->GetItem(0)->SetNative(picture);
  TRadMenuItem* item = Item(form.get(), u"Open");
  Idle();
  form->ImagesNameProperty()->SetValue(u"Images1");
  form->Refresh();
  ASSERT_EQ(form->GetImageList(), images);
  // Only index 0 was given a picture. The indexes just outside on either side must yield no image
  // instead of failing.
  struct Case {
    int index;
    bool shown;
  } cases[] = {{0, true}, {-1, false}, {1, false}};
  for (const Case& c : cases) {
    item->ImageIndexProperty()->SetValue(c.index);
    EXPECT_EQ(item->GetImage() != nullptr, c.shown) << c.index;
  }
  // A name that is no image list leaves the menu without images.
  form->ImagesNameProperty()->SetValue(u"Open1");
  // "Open1" is the name Item gave the menu item, so the name does belong to a component, but to
  // one of the wrong type.
  form->Refresh();
  EXPECT_EQ(form->GetImageList(), nullptr);
}

// The text is cut at the first tab or backspace, and that character is dropped. Later ones stay in
// the shortcut part, as in "B\bC". The ampersand stays in the caption, and a text without a
// separator has an empty shortcut.
TEST(MenuTextTest, CaptionAndShortCutParts) {
  struct Case {
    const char16_t* text;
    const char16_t* caption;
    const char16_t* shortCut;
  } cases[] = {
      {u"&Open\tCtrl+O", u"&Open", u"Ctrl+O"},
      {u"Save\bF2", u"Save", u"F2"},
      {u"A\tB\bC", u"A", u"B\bC"},
      {u"Plain", u"Plain", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuCaptionPart(c.text), c.caption);
    EXPECT_EQ(MenuShortCutPart(c.text), c.shortCut);
  }
}

}  // namespace
}  // namespace gs
