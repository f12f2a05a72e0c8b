// Control models of notebooks with their pages, and of tab and page
// controls with their tab sheets and their own tab layout: tabs measured
// from their translated captions, flowed into rows (columns for tabs on
// the left or right), stretched, the selected row next to the page, and
// two scroll buttons when a single row does not fit.
#pragma once

#include <memory>
#include <vector>

#include "formmodel/components/controls.h"

namespace gs {

class TRadCustomTabControl;
class TRadPageControl;
class TRadTabLine;

class TRadNotebookPage : public TRadControl {
  GS_OBJECT(TRadNotebookPage)
 public:
  TRadNotebookPage();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
  bool IsActive() const override { return false; }
};

class TRadNotebook : public TRadControl {
  GS_OBJECT(TRadNotebook)
 public:
  TRadNotebook();
  WideString GetDisplayName() const override;
  void Refresh() override;
  void ReadVclProperty(TRadProperty& property) override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  void PaintControl() override;
  int GetPageIndex() const { return pageIndex_->GetValue(); }
  void SetPageIndex(int index) { pageIndex_->SetValue(index); }
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  TRadNotebookPage* GetPage(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  void NextPage();
  void PreviousPage();

 private:
  TIntegerProperty* pageIndex_;
  std::vector<TRadNotebookPage*> pages_;  // not owned: the pages are children
};

// A rectangle drawn inside a tab control, relative to the control's view
// position.
class TRadTabObject {
 public:
  explicit TRadTabObject(TRadCustomTabControl* control) : Control(control) {}
  virtual ~TRadTabObject() = default;
  int GetLeft() const;
  int GetTop() const;
  int GetRight() const { return GetLeft() + Width; }
  int GetBottom() const { return GetTop() + Height; }
  bool Hits(int x, int y) const { return GetLeft() < x && x <= GetRight() && GetTop() < y && y <= GetBottom(); }
  virtual void Paint() = 0;

  TRadCustomTabControl* Control;  // not owned
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

class TRadTabScroll : public TRadTabObject {
 public:
  TRadTabScroll(TRadCustomTabControl* control, std::uint8_t kind) : TRadTabObject(control), Kind(kind) {
    Width = Height = 16;
  }
  void Paint() override;
  std::uint8_t Kind;  // 2 scrolls left, 3 right
  bool Pressed = false;
  bool Visible = false;
};

class TRadTab : public TRadTabObject {
 public:
  static constexpr int kTextMarginX = 8;
  static constexpr int kTextMarginY = 3;
  using TRadTabObject::TRadTabObject;
  // The link's shown text, or one space.
  WideString GetCaption() const;
  void Measure();
  void Paint() override;

  TStringLink* Link = nullptr;  // not owned
  int Index = 0;
  TRadTabLine* Line = nullptr;  // not owned
  bool Visible = true;
};

class TRadTabLine {
 public:
  void SetX(int x);
  void SetY(int y);
  int X = 0;
  int Y = 0;
  int Size = 0;
  int Index = 0;
  std::vector<TRadTab*> Tabs;  // not owned
};

class TRadCustomTabControl : public TRadControl {
 public:
  static constexpr int kEdgeMargin = 2;
  TRadCustomTabControl();
  ~TRadCustomTabControl() override;
  int GetFrameWidth() const override { return 4; }
  int GetInsetLeft() const override;
  int GetInsetTop() const override;
  int GetInsetRight() const override;
  int GetInsetBottom() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void Measure() override;
  void PaintControl() override;
  void MouseDown(TMouseButton button, int x, int y) override;
  void MouseUp(TMouseButton button, int x, int y) override;

  virtual int GetTabCount() const = 0;
  virtual TRadTab* GetTab(int index) const = 0;
  virtual bool ShowsTabs() const { return true; }
  virtual void ArrangeTabs();

  TRadTab* GetSelectedTab() const;
  bool IsHorizontal() const { return GetTabPosition() == 0 || GetTabPosition() == 1; }
  int GetAvailableWidth() const { return GetViewWidth() - 2 * kEdgeMargin; }
  int GetAvailableHeight() const { return GetViewHeight() - 2 * kEdgeMargin; }
  int GetFirstShownTab() const { return firstShownTab_; }
  void SetFirstShownTab(int index);
  // The first visible tab under the point (view pixels); nil when none.
  TRadTab* TabAt(int x, int y) const;
  int GetBandSize() const { return bandSize_; }
  int GetLargestRow() const { return largestRow_; }
  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  const TRadTabLine* GetRow(int index) const { return rows_.at(static_cast<std::size_t>(index)).get(); }
  const TRadTabScroll& GetLeftScroll() const { return leftScroll_; }
  const TRadTabScroll& GetRightScroll() const { return rightScroll_; }

  TIntegerProperty* TabIndexProperty() const { return tabIndex_; }
  int GetTabIndex() const { return tabIndex_->GetValue(); }
  void SetTabIndex(int index) { tabIndex_->SetValue(index); }
  bool GetMultiLine() const { return multiLine_->GetValue(); }
  void SetMultiLine(bool value) { multiLine_->SetValue(value); }
  int GetStyle() const { return style_->GetValue(); }
  void SetStyle(int style) { style_->SetValue(style); }
  int GetTabPosition() const { return tabPosition_->GetValue(); }
  void SetTabPosition(int position) { tabPosition_->SetValue(position); }
  int GetTabHeight() const { return tabHeight_->GetValue(); }
  int GetTabWidth() const { return tabWidth_->GetValue(); }

 protected:
  TEnumProperty* TabPositionProperty() const { return tabPosition_; }

 private:
  void StretchRow(TRadTabLine& row) const;

  TBooleanProperty* multiLine_;
  TEnumProperty* style_;
  TIntegerProperty* tabHeight_;
  TIntegerProperty* tabIndex_;
  TEnumProperty* tabPosition_;
  TIntegerProperty* tabWidth_;
  bool arranging_ = false;
  int largestRow_ = 0;
  int bandSize_ = 0;
  std::vector<std::unique_ptr<TRadTabLine>> rows_;
  TRadTabScroll leftScroll_{this, 2};
  TRadTabScroll rightScroll_{this, 3};
  int firstShownTab_ = 0;
};

class TRadTabControl : public TRadCustomTabControl {
  GS_OBJECT(TRadTabControl)
 public:
  TRadTabControl();
  ~TRadTabControl() override;
  WideString GetDisplayName() const override;
  int GetTabCount() const override { return static_cast<int>(tabs_.size()); }
  TRadTab* GetTab(int index) const override { return tabs_.at(static_cast<std::size_t>(index)).get(); }
  // Tab i, or a new tab appended when i is past the end.
  TRadTab* GetOrCreateTab(int index);
  void ReadVclProperty(TRadProperty& property) override;
  void CreateSample() override;
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

 private:
  void ClearTabs();
  std::vector<std::unique_ptr<TRadTab>> tabs_;
};

class TRadTabSheet : public TRadControl {
  GS_OBJECT(TRadTabSheet)
 public:
  TRadTabSheet();
  ~TRadTabSheet() override;
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
  bool IsActive() const override { return false; }
  bool IsTabSheet() const override { return true; }
  void ReadVclProperty(TRadProperty& property) override;
  void ParentChanged() override;
  void Refresh() override;
  void ShowInParent() override;
  void CaptionChanged() override;
  // The page control the sheet lies on; nil outside one.
  TRadPageControl* GetPageControl() const;
  // Its number among the sheets of its page control (0 outside one).
  int GetSheetIndex() const;
  TRadTab* GetTab() const { return tab_.get(); }
  bool GetTabVisible() const { return tabVisible_->GetValue(); }
  void SetTabVisible(bool visible) { tabVisible_->SetValue(visible); }
  int GetImageIndex() const { return imageIndex_->GetValue(); }

 private:
  TIntegerProperty* imageIndex_;
  TBooleanProperty* tabVisible_;
  std::unique_ptr<TRadTab> tab_;
};

class TRadPageControl : public TRadCustomTabControl {
  GS_OBJECT(TRadPageControl)
 public:
  TRadPageControl();
  WideString GetDisplayName() const override;
  bool IsPageControl() const override { return true; }
  // Its tab sheets are its children that are sheets, in order.
  int GetSheetCount() const;
  TRadTabSheet* GetSheet(int index) const;
  int GetTabCount() const override { return GetSheetCount(); }
  TRadTab* GetTab(int index) const override;
  bool ShowsTabs() const override;
  // The layout, then only the sheet at TabIndex is shown.
  void ArrangeTabs() override;
  void Refresh() override;
  void ReadNetProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void CreateSample() override;
  void BuildPopupMenu(IGsPopupMenu& menu) override;
  void NextPage();
  void PreviousPage();
};

}  // namespace gs
