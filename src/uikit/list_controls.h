// Three small controls on the scrolling base: one that builds a fresh
// context menu at every right click and lets its descendant fill it; an
// owner-drawn single-column list with rows of their own heights, a current
// item and selection painting (the descendant gives the count, the heights
// and the drawing of one item); and a borderless window that shows lines of
// text on the tooltip colour.
#pragma once

#include <memory>
#include <vector>

#include "platform/text_types.h"
#include "uikit/control_bases.h"
#include "uikit/popup_menu.h"

namespace gs {

class TMyMenuControl : public TMyScrollControl {
 public:
  explicit TMyMenuControl(QWidget* parent = nullptr) : TMyScrollControl(parent) {}
  // The menu of the last right click; nullptr until then.
  TGsPopupMenu* Menu() const { return menu_.get(); }
  // Builds the menu anew, so it shows the state at the moment of the click,
  // and shows it at the client point.
  void ShowMenu(int x, int y);

 protected:
  virtual void FillMenu(TGsPopupMenu& menu) { (void)menu; }
  virtual void FillMenuAt(TGsPopupMenu& menu, int x, int y) {
    (void)x, (void)y;
    FillMenu(menu);
  }
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::unique_ptr<TGsPopupMenu> menu_;
};

class TMyListControl : public TMyMenuControl {
 public:
  explicit TMyListControl(QWidget* parent = nullptr);

  int ItemIndex() const { return itemIndex_; }
  // Clamped to the rows; the current row is brought into view.
  void SetItemIndex(int value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  bool ShowSelection() const { return showSelection_; }
  void SetShowSelection(bool value);
  int TextMargin = 2;
  int RowInset = 1;

  int GetRowHeight(int index) const { return GetItemHeight(index) + 2 * RowInset; }
  int GetFirstRowHeight() const { return GetCount() == 0 ? 0 : GetRowHeight(0); }
  // The row at a client height; -1 below the last row.
  int ItemAt(int y) const;

  virtual bool GetAlwaysActive() const { return false; }
  virtual int GetCount() const = 0;
  virtual int GetItemHeight(int index) const = 0;

  int GetVertCount() const override { return GetCount(); }
  int GetVertCurrent() const override { return itemIndex_; }
  int GetVertPageBefore(int row) const override;
  int GetVertPageAfter(int row) const override;

 protected:
  virtual void SelectionChanged() {}
  virtual void DrawItem(QPainter& canvas, int index, int margin, bool active, bool selected, int height, int width,
                        int top) {
    (void)canvas, (void)index, (void)margin, (void)active, (void)selected, (void)height, (void)width, (void)top;
  }
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int itemIndex_ = -1;
  bool hideSelection_ = false;
  bool showSelection_ = true;
};

class TMyHintWindow : public TMyCustomControl {
 public:
  explicit TMyHintWindow(QWidget* parent = nullptr);
  std::vector<WideString> Lines;
  // The distance between two lines; 0 takes the line height of the font.
  int LineSpacing = 0;
  int Margin = 4;
  QColor TextColor = Qt::black;
  unsigned TextFlags = kDtNoPrefix;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace gs
