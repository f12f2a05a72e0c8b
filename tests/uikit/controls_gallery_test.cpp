// The custom controls of the toolkit with sample data, left to right and
// right to left, grabbed into the gallery (<artifacts>/uikit/<control>.<ltr|rtl>.png)
// for a reviewer; the editor's menu in German fits its texts.
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

#include "foundation/objects.h"
#include "tools/gui_test_support.h"
#include "uikit/list_controls.h"
#include "uikit/list_view.h"
#include "uikit/tree_view.h"
#include "uikit/uikit_test_support.h"
#include "uikit/wide_edit.h"

namespace gs {
namespace {

// A list of validation findings as the validation view draws them.
class TFindingList : public TMyListControl {
 public:
  // The third text has a line break, which gives the list one row of double height; the Hebrew and
  // Arabic texts show how right-to-left writing is drawn in either layout.
  std::vector<WideString> texts{u"Missing hotkey in \"&Datei\"", u"Punctuation differs: \u05E9\u05DC\u05D5\u05DD?",
                                u"Translation longer than the original\nby 12 characters", u"\u0645\u0631\u062D\u0628\u0627"};
  int GetCount() const override { return static_cast<int>(texts.size()); }
  int GetItemHeight(int index) const override {
    // One line of the font, or two as soon as the text contains a line break; further breaks would
    // not add height.
    return QFontMetrics(font()).height() * (texts[static_cast<std::size_t>(index)].find(u'\n') == WideString::npos ? 1 : 2);
  }

 protected:
  void DrawItem(QPainter& canvas, int index, int margin, bool, bool, int height, int width, int top) override {
    // Read while drawing, because the gallery test sets the direction only after the control has
    // been made.
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    canvas.drawText(QRect(margin, top, width, height), static_cast<int>(side), ToQString(texts[static_cast<std::size_t>(index)]));
  }
};

struct TGalleryControl {
  const char* name;
  // Called once for each layout direction, so both pictures start from a newly built control.
  std::function<std::unique_ptr<QWidget>()> make;
};

// Adding the control to the layout makes the form its parent and owner. The callers keep a plain
// pointer to it, which is good only as long as the returned form lives.
std::unique_ptr<QWidget> Framed(QWidget* control, QSize size) {
  auto form = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(form.get());
  layout->addWidget(control);
  form->resize(size);
  return form;
}

std::unique_ptr<QWidget> MakeEditor() {
  auto* edit = new TWideEdit;
  // Mixes what is hard to draw: a character of two UTF-16 units (U+1F600), an accent combined with
  // the letter before it, both writing directions on one line, and Japanese followed by a tab.
  edit->SetText(u"Datei \u00F6ffnen \U0001F600 e\u0301\r\n\u05E9\u05DC\u05D5\u05DD abc \u0645\u0631\u062D\u0628\u0627\r\n\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\tTab");
  edit->TextArea().SetShowHidden(true);
  edit->SetSelection(0, 5);
  edit->HideSelection = false;
  return Framed(edit, QSize(360, 120));
}

std::unique_ptr<QWidget> MakeFindingList() {
  auto* list = new TFindingList;
  auto form = Framed(list, QSize(320, 140));
  list->SetItemIndex(1);
  return form;
}

std::unique_ptr<QWidget> MakeHint() {
  auto hint = std::make_unique<TMyHintWindow>();
  hint->Lines = {u"Original: Open file", u"\u00DCbersetzung: Datei \u00F6ffnen", u"\u05E9\u05DC\u05D5\u05DD"};
  hint->resize(220, 60);
  return hint;
}

// Owner data of the list view: the objects and their texts.
struct TListRows {
  // The view is given plain pointers to these objects, so they have to stay alive here as long as
  // it uses them.
  std::vector<std::unique_ptr<TGsObject>> objects;
  // Indexed by row, then by column. Each row needs as many texts as the view has columns, three,
  // since the text event does not check the range.
  std::vector<std::vector<WideString>> texts{{u"SOpen", u"Open file", u"Datei \u00F6ffnen"},
                                             {u"SClose", u"Close", u"\u05E1\u05D2\u05D5\u05E8"},
                                             {u"SHello", u"Hello", u"\u0645\u0631\u062D\u0628\u0627"},
                                             {u"SLong", u"A native text too long for the column", u"\u9577\u3044\u30C6\u30AD\u30B9\u30C8"}};
};

std::unique_ptr<QWidget> MakeListView() {
  auto* view = new TMyListView;
  auto rows = std::make_shared<TListRows>();
  for (const char16_t* caption : {u"Name", u"Native", u"Translation"}) view->AddColumn()->Caption = caption;
  // The object passed in is ignored and the text is found by row and column number alone, so the
  // order of the texts must match the order of the AddItem calls.
  view->OnText = [rows](int col, int row, TGsObject*, WideString& text) {
    text = rows->texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  };
  for (std::size_t i = 0; i < rows->texts.size(); ++i) {
    rows->objects.push_back(std::make_unique<TGsObject>());
    view->AddItem(rows->objects.back().get());
  }
  // The rows live in the text event, as long as the view.
  auto form = Framed(view, QSize(380, 150));
  view->CanSort = true;
  view->GetColumn(1)->SetSortState(1);
  view->SetItemIndex(1);
  return form;
}

std::unique_ptr<QWidget> MakeTreeView() {
  auto* tree = new TMyTreeView;
  TMyTreeNode* form = tree->Root().AddChild(u"MainForm");
  TMyTreeNode* menu = form->AddChild(u"MainMenu");
  menu->AddChild(u"FileItem: &Datei");
  menu->AddChild(u"EditItem: \u05E2\u05E8\u05D9\u05DB\u05D4");
  TMyTreeNode* panel = form->AddChild(u"Panel1");
  panel->AddChild(u"OkButton")->SetFontColor(Qt::darkBlue);
  panel->AddChild(u"Label1: \u65E5\u672C\u8A9E");
  tree->Root().AddChild(u"AboutBox")->AddChild(u"Image1");
  // Everything is expanded first, and then the second top-level node, AboutBox, is closed again,
  // so the picture shows both states. In the other order ExpandAll would reopen it.
  tree->ExpandAll();
  tree->Root().Child(1)->SetExpanded(false);
  tree->SetSelected(panel);
  return Framed(tree, QSize(260, 220));
}

// A name becomes part of the picture's file name, as in "ListView.rtl", so two controls must not
// share one.
const TGalleryControl kControls[] = {
    {"WideEdit", MakeEditor},       {"ListControl", MakeFindingList}, {"HintWindow", MakeHint},
    {"ListView", MakeListView},     {"TreeView", MakeTreeView},
};

class ControlsGalleryTest : public uikit_testing::TProgramFolder {};

TEST_F(ControlsGalleryTest, EveryControlLeftToRightAndRightToLeft) {
  for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    const std::string suffix = direction == Qt::LeftToRight ? "ltr" : "rtl";
    SCOPED_TRACE(suffix);
    for (const TGalleryControl& control : kControls) {
      SCOPED_TRACE(control.name);
      std::unique_ptr<QWidget> widget = control.make();
      // Set on the outer widget; Qt passes the direction on to children that have none of their
      // own.
      widget->setLayoutDirection(direction);
      const std::string file = gui_testing::GrabToGallery(*widget, "uikit", std::string(control.name) + "." + suffix);
      // Has to stop the test here, because file_size throws for a file that does not exist.
      ASSERT_FALSE(file.empty());
      EXPECT_GT(std::filesystem::file_size(file), 0u);
      widget->hide();
    }
  }
}

TEST_F(ControlsGalleryTest, TheEditorsMenuInGermanFitsItsTexts) {
  // The German texts must be written before SetUiLanguage is asked for them in the second round of
  // the loop.
  WriteGerman("DEU");
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(SetUiLanguage(std::string(language) == "de" ? 1031 : 0, false));
    TWideEdit edit;
    edit.SetText(u"Text");
    edit.SelectAll();
    edit.resize(200, 60);
    edit.show();
    edit.ShowContextMenu(10, 10);
    QMenu& menu = *edit.ContextMenu();
    const std::string file = gui_testing::GrabToGallery(menu, "uikit", std::string("WideEditMenu.") + language);
    EXPECT_FALSE(file.empty());
    const QFontMetrics metrics(menu.font());
    for (QAction* item : menu.actions()) {
      if (item->isSeparator()) continue;
      // The item's width includes its margins, so the text has to be strictly narrower. An
      // ampersand for a shortcut letter would be measured too, which only makes the check
      // stricter.
      EXPECT_LT(metrics.horizontalAdvance(item->text()), menu.actionGeometry(item).width()) << item->text().toStdString();
    }
    if (std::string(language) == "de") {
      // Proves that the German texts were in use; with English ones the width check would pass
      // unnoticed. The index counts separators as well.
      EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Ausschneiden"));
    }
    menu.hide();
  }
}

}  // namespace
}  // namespace gs
