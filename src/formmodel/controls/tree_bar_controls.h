// Tree views with their nodes, tool bars with their tool buttons, and status bars with their panels.
#pragma once

#include "formmodel/controls/label_edit_controls.h"

namespace gs {

class TRadTreeView : public TRadWindowControl {
  GS_OBJECT(TRadTreeView)
 public:
  TRadTreeView();
  WideString GetDisplayName() const override;
};

class TRadToolButton : public TRadControl {
  GS_OBJECT(TRadToolButton)
 public:
  TRadToolButton();
  WideString GetDisplayName() const override;
};

class TRadToolBar : public TRadEdgeBar {
  GS_OBJECT(TRadToolBar)
 public:
  TRadToolBar();
  WideString GetDisplayName() const override;
};

class TRadStatusBar : public TRadBlockControl {
  GS_OBJECT(TRadStatusBar)
 public:
  TRadStatusBar();
  WideString GetDisplayName() const override;
};

}  // namespace gs
