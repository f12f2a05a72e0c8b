// The multi-column list of the program's dialogs and frames: it holds only
// references to the owner's objects and asks the owner for every cell's
// text, image and colours at paint time, so a list of any length costs only
// the rows on screen. Columns share the width by weight, are resized by
// dragging and, where the owner sorts, cycle a sort mark on a header click;
// the view reports edit, delete and context-menu requests on the selected
// object.
#pragma once

#include <QTreeView>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/text_types.h"
#include "uikit/popup_menu.h"

class QPixmap;

namespace gs {

class TGsObject;
class TMyListView;
class TMyListModel;

class TMyListColumn {
 public:
  TMyListView* View = nullptr;
  WideString Caption;
  int Left = 0;
  int Index = 0;
  int ImageWidth = 0;  // room for the image of OnImage at the cell's left
  int Width = 0;
  int Weight = 1;

  int GetRight() const { return Left + Width; }
  int SortState() const { return sortState_; }
  // 0 none, 1 and 2 the two directions; at most one column of the view has one.
  void SetSortState(int value);
  void CycleSortState() { SetSortState((sortState_ + 1) % 3); }
  // Never narrower than two grips.
  void SetWidth(int value);
  // The resize cursor within a grip of an inner column edge.
  Qt::CursorShape GetCursorAt(int x) const;

 private:
  friend class TMyListView;
  int sortState_ = 0;
};

class TMyListView : public QTreeView {
 public:
  explicit TMyListView(QWidget* parent = nullptr);
  ~TMyListView() override;

  bool CanSort = false;
  int Margin = 4;
  int Grip = 5;
  bool ReadOnly = false;  // kept for the owner
  bool HideSelection = false;

  // ---- events: the owner's answers ----
  std::function<void(TGsObject* item)> OnItemDelete;
  std::function<void(TGsObject* item)> OnItemEdit;
  std::function<void(TGsObject* item, TGsPopupMenu& menu)> OnItemMenu;
  std::function<void(int col, int row, TGsObject* item, QPainter& canvas)> OnCanvas;
  std::function<void(int col, int row, TGsObject* item, const QPixmap*& image)> OnImage;
  std::function<void(int col, int row, TGsObject* item, QPainter& canvas, const QRect& rect)> OnPaint;
  std::function<void(int col, int row, TGsObject* item, WideString& text)> OnText;
  std::function<void()> OnClick;

  // ---- columns and items ----
  TMyListColumn* AddColumn();
  int AddItem(TGsObject* item);
  void DeleteItem(int index);
  void Clear();
  int GetCount() const { return static_cast<int>(items_.size()); }
  TGsObject* GetItem(int index) const { return items_[static_cast<std::size_t>(index)]; }
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  TMyListColumn* GetColumn(int index) const { return columns_[static_cast<std::size_t>(index)].get(); }
  TGsObject* GetSelected() const { return itemIndex_ < 0 ? nullptr : GetItem(itemIndex_); }
  WideString GetSelectedText() const;
  void SelectItem(TGsObject* item);
  int ItemIndex() const { return itemIndex_; }
  // A value at or beyond the count is ignored; a change fires OnClick.
  void SetItemIndex(int value);
  void BeginUpdate() {}
  // After a refill: the bars and the rows again.
  void Changed();
  void Refresh() { Changed(); }
  void ClearSortStates();
  void SortChanged() { viewport()->update(); }

  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int value);
  int TextHeight() const;
  int HeaderHeight() const;
  int RowHeight() const { return std::max(itemHeight_, TextHeight()); }
  // The column of the header cell at a point; nullptr off the header.
  TMyListColumn* ColumnAt(int x, int y) const;
  // The row at a height of the view (the header excluded); -1 for none.
  int ItemAt(int y) const;
  void DoItemEdit();
  void DoItemDelete();
  void ShowItemMenu(int x, int y);
  TGsPopupMenu* ItemMenu() const { return itemMenu_.get(); }

  // The scroll model of the rows.
  int GetVertCount() const { return GetCount(); }
  int GetVertCurrent() const { return itemIndex_; }
  int GetVertPageSize() const;
  int VertPos() const;

  // Spreads the width over the columns by weight, the last one filling the rest.
  void LayoutColumns();
  void ColumnChanged(TMyListColumn* column);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusInEvent(QFocusEvent* event) override;
  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  friend class TMyListModel;
  friend class TMyListDelegate;
  std::unique_ptr<TMyListModel> model_;
  std::vector<std::unique_ptr<TMyListColumn>> columns_;
  std::vector<TGsObject*> items_;
  std::unique_ptr<TGsPopupMenu> itemMenu_;
  int itemIndex_ = -1;
  int itemHeight_ = 0;
  int totalWeight_ = 0;
  bool syncing_ = false;
};

}  // namespace gs
