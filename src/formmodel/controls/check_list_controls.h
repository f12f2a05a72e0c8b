// Control models of check boxes, radio buttons, list boxes, combo boxes and
// scroll bars: captions beside a box, one row per list item.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

class TRadListControl : public TRadWindowControl {
 public:
};

class TRadCustomListBox : public TRadListControl {
 public:
  TRadCustomListBox();
  AnsiString GetTypeKeyword() const override;
};

class TRadCustomComboBox : public TRadListControl {
 public:
  TRadCustomComboBox();
  AnsiString GetTypeKeyword() const override;
};

class TRadButtonControl : public TRadCaptionControl {
 public:
  TRadButtonControl();
  // The check mark and its gap come before the text.
  int GetTextExtra() const override { return 18; }
};

class TRadCheckBox : public TRadButtonControl {
  GS_OBJECT(TRadCheckBox)
 public:
  TRadCheckBox();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
};

class TRadRadioButton : public TRadButtonControl {
  GS_OBJECT(TRadRadioButton)
 public:
  TRadRadioButton();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
};

class TRadListBox : public TRadCustomListBox {
  GS_OBJECT(TRadListBox)
 public:
  TRadListBox();
  WideString GetDisplayName() const override;
};

class TRadComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadComboBox)
 public:
  TRadComboBox();
  WideString GetDisplayName() const override;
};

class TRadScrollBar : public TRadControl {
  GS_OBJECT(TRadScrollBar)
 public:
  TRadScrollBar();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
};

class TRadHorizontalScrollBar : public TRadScrollBar {
  GS_OBJECT(TRadHorizontalScrollBar)
 public:
  TRadHorizontalScrollBar();
  WideString GetDisplayName() const override;
};

class TRadVerticalScrollBar : public TRadScrollBar {
  GS_OBJECT(TRadVerticalScrollBar)
 public:
  TRadVerticalScrollBar();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
};

}  // namespace gs
