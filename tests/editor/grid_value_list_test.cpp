// The value list of a typed cell and the cell's button.
#include "editor/grid/grid_value_list.h"
#include "grid_test_support.h"
#include "project/model/typed_fields.h"

namespace gs::testing {
namespace {

class GridValueListTest : public GridTest {};

TEST_F(GridValueListTest, AListBoxShowsItsValuesAndSelectsTheEqualOne) {
  TFieldListBox box;
  TFieldList list;
  for (const char16_t* text : {u"red", u"green", u"blue"}) list.AddString(text);
  box.SetList(list);
  ASSERT_EQ(box.count(), 3);
  TStringField green;
  green.SetAsText(u"green");
  box.SelectValue(green);
  EXPECT_EQ(box.GetItemIndex(), 1);
  EXPECT_EQ(box.GetSelectedValue()->GetAsText(), u"green");
  TStringField other;
  other.SetAsText(u"violet");
  box.SelectValue(other);  // no equal value: the first item
  EXPECT_EQ(box.GetItemIndex(), 0);
  box.SetItemIndex(17);  // clamped
  EXPECT_EQ(box.GetItemIndex(), 2);
  box.SetVisibleRows(2);
  EXPECT_EQ(box.height(), 2 * box.sizeHintForRow(0) + 2);
  box.Clear();
  EXPECT_EQ(box.GetSelectedValue(), nullptr);
}

TEST_F(GridValueListTest, ColoursOfferTheirChoicesInADropList) {
  TColorField colour;
  TFieldList choices;
  colour.FillChoiceList(choices);
  ASSERT_GT(choices.Count(), 8);
  TFieldDropList drop;
  drop.ListBox()->SetList(choices);
  drop.ListBox()->SetVisibleRows(8);
  drop.ListBox()->SelectValue(*choices.GetField(3));
  EXPECT_EQ(drop.ListBox()->GetItemIndex(), 3);
}

TEST_F(GridValueListTest, TextCellsShowNoButton) {
  TIniTarget* target = ScanIni();
  MakeGrid();
  grid->SetNode(target->FindNode(u"Main"));
  grid->SetCurrentCol(grid->FindLanguageColumn(doc->GetLanguage(0))->GetIndex());
  grid->PlaceCellButton();
  EXPECT_EQ(grid->CellButton()->Kind, cbNone);
  EXPECT_FALSE(grid->CellButton()->isVisible());
}

}  // namespace
}  // namespace gs::testing
