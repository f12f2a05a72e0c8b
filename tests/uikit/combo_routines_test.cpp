/*
 * Checks the helpers for combo boxes, list boxes, trees and column views on real Qt widgets. The
 * combo helpers attach a number, a character code or a string to an item and select or read by
 * that value; where an editable box shows a text that belongs to no item, reading falls back to
 * the text. Setting something the box lacks adds it, shows it as text or clears the selection,
 * depending on the flags and on whether the box is editable. The list tests watch which row is
 * current after a move, a deletion or a search.
 */
#include "uikit/combo_routines.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include "platform/unicode.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

std::vector<std::string> ComboItems(const QComboBox& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
  return items;
}

std::vector<std::string> ListItems(const QListWidget& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text().toStdString());
  return items;
}

// The text and the stored value of an item are the same number, so a test can compare what is
// shown with what is read back.
std::unique_ptr<QComboBox> SizeBox(bool editable) {
  auto box = std::make_unique<QComboBox>();
  box->setEditable(editable);
  for (int size : {8, 10, 12}) AddComboInteger(box.get(), Utf8ToWide(std::to_string(size)), size);
  return box;
}

TEST(ComboRoutinesTest, SelectComboIndexOnlyWithinTheItems) {
  auto box = SizeBox(false);
  EXPECT_TRUE(SelectComboIndex(box.get(), 1));
  // Index 3 is one past the last of the three items: the call is refused and item 1 stays
  // selected. An index of -1 is accepted and clears the selection, after which GetComboIndex
  // returns the fallback passed to it, 42.
  EXPECT_FALSE(SelectComboIndex(box.get(), 3));
  EXPECT_EQ(box->currentIndex(), 1);
  EXPECT_TRUE(SelectComboIndex(box.get(), -1));
  EXPECT_EQ(GetComboIndex(box.get(), 42), 42);
}

TEST(ComboRoutinesTest, SetComboIntegerWithAndWithoutNearest) {
  // With nearest, 11 lies as far from 10 as from 12 and goes to the larger one, while 4 and 14 go
  // to the ends, 8 and 12. Without it, 11 matches no item: an editable box shows it as text, a
  // drop-down list shows nothing.
  struct Case {
    int value;
    bool nearest;
    bool editable;
    int index;
    const char* text;
  } cases[] = {
      {10, false, false, 1, "10"}, {11, true, false, 2, "12"}, {14, true, false, 2, "12"},
      {4, true, true, 0, "8"},     {11, false, true, -1, "11"}, {11, false, false, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.nearest ? " nearest" : "") + (c.editable ? " editable" : ""));
    auto box = SizeBox(c.editable);
    // Something is selected beforehand, so an index of -1 below proves that the call cleared it.
    box->setCurrentIndex(0);
    SetComboInteger(box.get(), c.value, c.nearest);
    EXPECT_EQ(ComboItemIndex(box.get()), c.index);
    EXPECT_EQ(box->currentText().toStdString(), c.text);
    // With an item selected its number is expected, otherwise the typed number, or 0 for a
    // drop-down list. The conversion runs only when an item is selected, so the empty text of the
    // last case never reaches std::stoi, which would throw.
    EXPECT_EQ(GetComboInteger(box.get()), c.index >= 0 ? std::stoi(c.text) : (c.editable ? c.value : 0));
  }
}

TEST(ComboRoutinesTest, TypedTextCountsWhenNoItemIsShown) {
  auto box = SizeBox(true);
  box->setCurrentIndex(2);
  EXPECT_EQ(GetComboText(box.get()), u"12");
  // Changing the line edit does not move Qt's own currentIndex, which is still 2. ComboItemIndex
  // reports -1 all the same, because the text shown is no longer that item's.
  box->lineEdit()->setText(QStringLiteral("13"));
  EXPECT_EQ(ComboItemIndex(box.get()), -1);
  EXPECT_EQ(GetComboInteger(box.get()), 13);
  EXPECT_EQ(GetComboText(box.get()), u"13");
  // A text that is not a number reads as 0, and the character is the first one of the text.
  box->lineEdit()->setText(QStringLiteral("big"));
  EXPECT_EQ(GetComboInteger(box.get()), 0);
  EXPECT_EQ(GetComboChar(box.get()), 'b');
}

TEST(ComboRoutinesTest, SetComboTextFindsAddsMovesOrShows) {
  QComboBox box;
  box.addItems({"Alpha", "Beta", "Gamma"});
  // The search ignores case and finds "Gamma"; the item moves to the top and takes the spelling
  // passed in.
  SetComboText(&box, u"gamma", kComboMoveToTop);
  EXPECT_EQ(ComboItems(box), (std::vector<std::string>{"gamma", "Alpha", "Beta"}));
  EXPECT_EQ(box.currentIndex(), 0);
  SetComboText(&box, u"Delta", kComboAddMissing);
  EXPECT_EQ(ComboItems(box).front(), "Delta");
  EXPECT_EQ(box.currentIndex(), 0);
  // A drop-down list loses its selection for a missing text; an editable box
  // shows it; an empty text leaves an editable box as it was.
  SetComboText(&box, u"Omega", 0);
  EXPECT_EQ(box.currentIndex(), -1);
  box.setEditable(true);
  SetComboText(&box, u"Omega", 0);
  EXPECT_EQ(box.currentText().toStdString(), "Omega");
  SetComboText(&box, u"", 0);
  EXPECT_EQ(box.currentText().toStdString(), "Omega");
}

TEST(ComboRoutinesTest, ASortedBoxKeepsItsOrder) {
  QComboBox box;
  // Sorting is switched on before any item is added, and each new item then goes to its place
  // instead of the front. The order ignores case: by character code "Delta" would come before
  // "beta".
  SetComboSorted(&box, true);
  AddComboInteger(&box, u"beta", 2);
  AddComboInteger(&box, u"Alpha", 1);
  AddComboByte(&box, u"gamma", 'g');
  SetComboText(&box, u"Delta", kComboAddMissing);
  EXPECT_EQ(ComboItems(box), (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
  EXPECT_EQ(box.currentText().toStdString(), "Delta");
}

TEST(ComboRoutinesTest, StringValuesAreExact) {
  QComboBox box;
  EXPECT_EQ(AddComboValue(&box, u"German", "de"), 0);
  EXPECT_EQ(AddComboValue(&box, u"French", "fr"), 1);
  // The last argument is the position. Inserting at 0 pushes the other two down, so "fr" is found
  // at 2 although it was added at 1.
  EXPECT_EQ(AddComboValue(&box, u"English", "en", 0), 0);
  EXPECT_EQ(IndexOfComboValue(&box, "fr"), 2);
  EXPECT_EQ(IndexOfComboValue(&box, "FR"), -1);
  SetComboValue(&box, "de", 0);
  EXPECT_EQ(GetComboValue(&box), "de");
  EXPECT_EQ(GetComboValueAt(&box, 0), "en");
  // Missing, not added: a drop-down list selects nothing.
  SetComboValue(&box, "it", 0);
  EXPECT_EQ(box.currentIndex(), -1);
  // The last argument is the text of an added item; without it, as for "es" below, the value
  // itself is shown.
  SetComboValue(&box, "it", kComboAddMissing, u"Italian");
  EXPECT_EQ(box.currentText().toStdString(), "Italian");
  SetComboValue(&box, "es", kComboAddMissing);
  EXPECT_EQ(box.currentText().toStdString(), "es");
  box.setEditable(true);
  // Nothing is added without the flag, but the editable box shows the value as text, and
  // GetComboValue reads it back from there.
  SetComboValue(&box, "pt", 0);
  EXPECT_EQ(ComboItemIndex(&box), -1);
  EXPECT_EQ(GetComboValue(&box), "pt");
  ClearComboObjects(&box);
  EXPECT_EQ(box.count(), 0);
}

TEST(ComboRoutinesTest, CharacterCodes) {
  QComboBox box;
  AddComboByte(&box, u"Tab", '\t');
  AddComboByte(&box, u"Comma", ',');
  SetComboChar(&box, ',');
  EXPECT_EQ(GetComboChar(&box), ',');
  SetComboChar(&box, ';');
  EXPECT_EQ(box.currentIndex(), -1);
  box.setEditable(true);
  SetComboChar(&box, ';');
  EXPECT_EQ(box.currentText().toStdString(), ";");
  EXPECT_EQ(GetComboChar(&box), ';');
  // The box is editable and showed ";" before this; clearing has to remove that text too, or the
  // code read below would not be 0.
  ClearComboBox(&box);
  EXPECT_EQ(GetComboChar(&box), 0);
}

TEST(ListRoutinesTest, DeleteAndMoveListBoxItems) {
  QListWidget list;
  // The stored numbers are 0, 1 and 2, the count before each addition. The 0 of "one" shows
  // further down that a moved row takes its number along.
  for (const char* text : {"one", "two", "three"}) AddListBoxInteger(&list, Utf8ToWide(text), static_cast<int>(list.count()));
  DeleteListBoxItem(&list, true);  // nothing selected
  EXPECT_EQ(list.count(), 3);
  list.setCurrentRow(0);
  // Moving the first row up, or the last one down as below, changes nothing and keeps the
  // selection.
  MoveListBoxItemUp(&list);
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{"one", "two", "three"}));
  MoveListBoxItemDown(&list);
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{"two", "one", "three"}));
  EXPECT_EQ(list.currentRow(), 1);
  EXPECT_EQ(GetListBoxInteger(&list, 1), 0);
  list.setCurrentRow(2);
  MoveListBoxItemDown(&list);
  EXPECT_EQ(list.currentRow(), 2);
  // Row 2 was the last of three, so the selection goes to the new last row, 1. When the first row
  // is deleted below, the row that follows it takes its place at 0.
  DeleteListBoxItem(&list, true);
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{"two", "one"}));
  EXPECT_EQ(list.currentRow(), 1);
  list.setCurrentRow(0);
  DeleteListBoxItem(&list, false);
  EXPECT_EQ(ListItems(list), std::vector<std::string>{"one"});
  EXPECT_EQ(list.currentRow(), 0);
}

TEST(ListRoutinesTest, SelectByLetter) {
  QListWidget list;
  list.addItems({"apple", "Banana", "blueberry"});
  // Both "Banana" and "blueberry" start with the letter, as case is ignored; the first one wins. A
  // letter without a match leaves the current row as it is.
  SelectListBoxByLetter(&list, u'B');
  EXPECT_EQ(list.currentRow(), 1);
  SelectListBoxByLetter(&list, u'Z');
  EXPECT_EQ(list.currentRow(), 1);
  QTreeWidget tree;
  for (const char* text : {"Forms", "menus", "Strings"}) new QTreeWidgetItem(&tree, QStringList{text});
  // "Main" also starts with the letter and comes before "menus" in tree order, but as a child of
  // "Forms" it is passed over.
  new QTreeWidgetItem(tree.topLevelItem(0), QStringList{"Main"});
  SelectTreeNodeByLetter(&tree, u'M');
  EXPECT_EQ(tree.currentItem(), tree.topLevelItem(1));
}

TEST(ListRoutinesTest, DeletingTheLastOfThreeListViewRowsSelectsTheNewLast) {
  QTreeWidget view;
  for (const char* text : {"a", "b", "c"}) new QTreeWidgetItem(&view, QStringList{text});
  view.setCurrentItem(view.topLevelItem(2));
  DeleteListViewItem(&view);
  ASSERT_EQ(view.topLevelItemCount(), 2);
  EXPECT_EQ(view.currentItem(), view.topLevelItem(1));
  view.setCurrentItem(view.topLevelItem(0));
  DeleteListViewItem(&view);
  EXPECT_EQ(view.currentItem()->text(0).toStdString(), "b");
}

TEST(ListRoutinesTest, TheLastListViewColumnTakesTheRestOfTheWidth) {
  QTreeWidget view;
  view.setColumnCount(3);
  view.setRootIsDecorated(false);
  view.resize(400, 300);
  view.header()->resizeSection(0, 100);
  view.header()->resizeSection(1, 80);
  new QTreeWidgetItem(&view, QStringList{"a", "b", "c"});
  ASSERT_TRUE(gui_testing::ShowForTest(view));
  FitLastListViewColumn(&view);
  // contentsRect leaves out the frame but not the scroll bar, so the same width serves both
  // checks. The first two columns take 100 + 80 = 180, and the second check subtracts the scroll
  // bar on top of that.
  const int client = view.contentsRect().width();
  EXPECT_EQ(view.header()->sectionSize(2), client - 180);
  // More rows than the view shows leave room for the scroll bar.
  for (int i = 0; i < 100; ++i) new QTreeWidgetItem(&view, QStringList{"row"});
  FitLastListViewColumn(&view);
  EXPECT_EQ(view.header()->sectionSize(2),
            client - 180 - view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.verticalScrollBar()));
  QTreeWidget empty;
  empty.setColumnCount(0);
  FitLastListViewColumn(&empty);  // no columns: nothing to do
}

}  // namespace
}  // namespace gs
