// List views and progress bars: the list view with its columns, items and sub-items, and the progress bar.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

class TRadListView : public TRadWindowControl {
  GS_OBJECT(TRadListView)
 public:
  TRadListView();
  WideString GetDisplayName() const override;
};

class TRadProgressBar : public TRadControl {
  GS_OBJECT(TRadProgressBar)
 public:
  TRadProgressBar();
  WideString GetDisplayName() const override;
};

}  // namespace gs
