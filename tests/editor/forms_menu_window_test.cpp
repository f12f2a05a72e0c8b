// The menu editor in the document view: a menu resource opens as a menu bar
// whose drop-downs the arrow keys and the mouse browse, and the grid shows
// the row of the item clicked.
#include <gtest/gtest.h>

#include <QTest>

#include "editor/forms/node_editor_host.h"
#include "exchange/program_classes.h"
#include "formmodel/graph/menu_editor.h"
#include "project/document_double.h"
#include "project/document_test_support.h"
#include "targets/windows/resources/menu_resources.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Stands in for the grid and keeps the rows the editor asks it to find, in order. Returning 0
// reports the row as found at the first index.
class TRowView : public testing::TFakeView {
 public:
  std::vector<TRow*> Shown;
  int FindRow(TRow& row) override {
    Shown.push_back(&row);
    return 0;
  }
};

// &File (Open, Exit) and &Help (About), in resource order with the pop-up
// and last-of-level flags.
class MenuWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProgramClasses();
    testing::RegisterTestClasses();
    doc.SetName(u"Project");
    doc.AddLanguageCode("de");
    doc.SetView(&view);
    TNode* target = doc.FindOrCreateNodeOf<testing::TTestTarget>(u"App");
    node = target->FindOrCreateNodeOf<TWinBinaryMenuNode>(u"200");
    doc.SetBuilding(false);
    // The items are added in the scan state, as if they were read from a resource; the document is
    // idle again before the editor sees them.
    doc.SetState(dsScan);
    // Nesting comes from order and flags alone. A kPopup item opens a level and kLast closes one:
    // 102 ends File, #0_0 is the last item of the bar, and 103 ends Help.
    Add(u"0", TWinMenuItem::kPopup, u"&File");
    Add(u"101", 0, u"&Open\tCtrl+O");
    Add(u"102", TWinMenuItem::kLast, u"E&xit");
    Add(u"#0_0", TWinMenuItem::kPopup | TWinMenuItem::kLast, u"&Help");
    Add(u"103", TWinMenuItem::kLast, u"&About");
    doc.SetState(dsIdle);
    doc.SetCurrentLanguageIndex(0);
    window.resize(400, 240);
  }
  void TearDown() override { doc.SetView(nullptr); }
  void Add(const WideString& name, std::uint16_t option, const WideString& text) {
    TWinMenuItem* item = node->Items().FindOrAdd(name);
    item->Option = option;
    static_cast<TStringLink*>(item->FindOrCreateLink(u"Text", LinkClassOf<TStringLink>()))->SetNative(text);
  }
  TMenuEditor* Editor() const { return dynamic_cast<TMenuEditor*>(window.GetEditor()); }
  // Gives the caption with its ampersand, or an empty string when no item is current. It needs a
  // menu editor in the window.
  std::string Current() const {
    TMenuBar* bar = Editor()->GetCurrent();
    return bar ? WideToUtf8(bar->GetItem().GetCaption()) : std::string();
  }

  TRowView view;
  TDocument doc;
  TWinBinaryMenuNode* node = nullptr;
  TNodeEditorWidget window;
};

TEST_F(MenuWindowTest, TheArrowKeysBrowseTheMenuInTheWindow) {
  ASSERT_TRUE(window.SetNode(node));
  ASSERT_NE(Editor(), nullptr);
  ASSERT_TRUE(gui_testing::ActivateForTest(window));
  window.setFocus();
  EXPECT_EQ(Current(), "&File");
  QTest::keyClick(&window, Qt::Key_Right);
  EXPECT_EQ(Current(), "&Help");
  QTest::keyClick(&window, Qt::Key_Left);
  QTest::keyClick(&window, Qt::Key_Down);
  // The text was "&Open\tCtrl+O"; the caption is only the part before the tab.
  EXPECT_EQ(Current(), "&Open");
  QTest::keyClick(&window, Qt::Key_Down);
  EXPECT_EQ(Current(), "E&xit");
  QTest::keyClick(&window, Qt::Key_Down);
  EXPECT_EQ(Current(), "E&xit") << "no wrap-around";
  // The first Up goes from Exit to Open, the second from Open to the bar, which also closes the
  // drop-down.
  QTest::keyClick(&window, Qt::Key_Up);
  QTest::keyClick(&window, Qt::Key_Up);
  EXPECT_EQ(Current(), "&File") << "Up on the first item goes back to the bar";
  EXPECT_FALSE(Editor()->GetCurrent()->Opened);
  // The drop-down of File, one pixel below the bar, for the gallery.
  QTest::keyClick(&window, Qt::Key_Down);
  EXPECT_FALSE(gui_testing::GrabToGallery(window, "editor", "menu_editor_window").empty());
}

TEST_F(MenuWindowTest, AClickMakesTheItemCurrentAndShowsItsRow) {
  ASSERT_TRUE(window.SetNode(node));
  ASSERT_TRUE(gui_testing::ShowForTest(window));
  TRadMenu* menu = Editor()->GetMenu();
  ASSERT_NE(menu, nullptr);
  // Five items were added, but only File and Help belong to the bar itself.
  ASSERT_EQ(menu->GetItemCount(), 2);
  TMenuBar& help = menu->GetMenuItem(1)->Bar();
  // Setting the node or showing the window may already have asked for rows; only those from the
  // click count.
  view.Shown.clear();
  QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(help.Left + help.Width / 2, help.Top + help.Height / 2));
  EXPECT_EQ(Current(), "&Help");
  ASSERT_FALSE(view.Shown.empty());
  // The row belongs to the text link of the item. The last request is compared, as a click may
  // cause more than one.
  EXPECT_EQ(view.Shown.back(), node->Items().Find(u"#0_0")->GetTextLink()->GetRow());
}

}  // namespace
}  // namespace gs
