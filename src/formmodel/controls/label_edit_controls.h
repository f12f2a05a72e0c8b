// Control models of labels, static texts, the edit family, panels and the
// edge and action bars.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

class TRadEdgeBar : public TRadControl {
 public:
  TRadEdgeBar();
};

class TRadActionBar : public TRadEdgeBar {
 public:
  TRadActionBar();
};

class TRadActionMainMenuBar : public TRadActionBar {
  GS_OBJECT(TRadActionMainMenuBar)
 public:
  TRadActionMainMenuBar();
  WideString GetDisplayName() const override;
};

class TRadActionToolBar : public TRadActionBar {
  GS_OBJECT(TRadActionToolBar)
 public:
  TRadActionToolBar();
  WideString GetDisplayName() const override;
};

class TRadLabel : public TRadCaptionControl {
  GS_OBJECT(TRadLabel)
 public:
  TRadLabel();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  int GetTextExtra() const override { return 0; }
};

class TRadStaticText : public TRadLabel {
  GS_OBJECT(TRadStaticText)
 public:
  TRadStaticText();
  WideString GetDisplayName() const override;
};

class TRadCustomEdit : public TRadWindowControl {
 public:
  TRadCustomEdit();
  AnsiString GetTypeKeyword() const override;
};

class TRadEdit : public TRadCustomEdit {
  GS_OBJECT(TRadEdit)
 public:
  TRadEdit();
  WideString GetDisplayName() const override;
};

class TRadMemo : public TRadCustomEdit {
  GS_OBJECT(TRadMemo)
 public:
  TRadMemo();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
};

class TRadRichEdit : public TRadMemo {
  GS_OBJECT(TRadRichEdit)
 public:
  TRadRichEdit();
  WideString GetDisplayName() const override;
};

class TRadButtonEdit : public TRadCustomEdit {
  GS_OBJECT(TRadButtonEdit)
 public:
  TRadButtonEdit();
  WideString GetDisplayName() const override;
};

class TRadLabeledEdit : public TRadCustomEdit {
  GS_OBJECT(TRadLabeledEdit)
 public:
  TRadLabeledEdit();
  WideString GetDisplayName() const override;
};

class TRadSpinEdit : public TRadCustomEdit {
  GS_OBJECT(TRadSpinEdit)
 public:
  TRadSpinEdit();
  WideString GetDisplayName() const override;
};

class TRadUpDownEdit : public TRadCustomEdit {
  GS_OBJECT(TRadUpDownEdit)
 public:
  TRadUpDownEdit();
  WideString GetDisplayName() const override;
};

class TRadIPAddress : public TRadCustomEdit {
  GS_OBJECT(TRadIPAddress)
 public:
  TRadIPAddress();
  WideString GetDisplayName() const override;
};

class TRadCustomPanel : public TRadControl {
 public:
  TRadCustomPanel();
  AnsiString GetTypeKeyword() const override;
};

class TRadPanel : public TRadCustomPanel {
  GS_OBJECT(TRadPanel)
 public:
  TRadPanel();
  WideString GetDisplayName() const override;
};

}  // namespace gs
