// Control models of notebooks with their pages, and of tab and page
// controls with their tab sheets and their own tab layout.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

class TRadPageControl;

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
};

class TRadCustomTabControl : public TRadControl {
 public:
  TRadCustomTabControl();
  int GetFrameWidth() const override { return 4; }
  TIntegerProperty* TabIndexProperty() const { return tabIndex_; }
  int GetTabIndex() const { return tabIndex_->GetValue(); }

 private:
  TIntegerProperty* tabIndex_;
};

class TRadTabControl : public TRadCustomTabControl {
  GS_OBJECT(TRadTabControl)
 public:
  TRadTabControl();
  WideString GetDisplayName() const override;
};

class TRadTabSheet : public TRadControl {
  GS_OBJECT(TRadTabSheet)
 public:
  TRadTabSheet();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
  bool IsActive() const override { return false; }
  bool IsTabSheet() const override { return true; }
  // The page control the sheet lies on; nil outside one.
  TRadPageControl* GetPageControl() const;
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
  // Only the sheet at TabIndex is shown.
  void Refresh() override;
};

}  // namespace gs
