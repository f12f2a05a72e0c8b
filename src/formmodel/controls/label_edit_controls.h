// Control models of labels, static texts, the edit family, panels and the
// edge and action bars.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

// Callers see the edges as one 8-bit mask, while the state itself lives in the set property, so
// the mask getter and setters are the bridge between the two forms.
class TRadEdgeBar : public TRadControl {
 public:
  TRadEdgeBar();
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  std::uint8_t GetEdgeBorders() const;
  void SetEdgeBorders(std::uint8_t borders);
  void SetEdgeBordersDefault(std::uint8_t borders);
  TSetProperty* EdgeBordersProperty() const { return edgeBorders_; }

 private:
  // Has no initializer, so the constructor must set it before a getter, a reader or the painting
  // uses it.
  TSetProperty* edgeBorders_;
};

// Adds nothing but a constructor: edge reading and painting come from TRadEdgeBar, and the two
// concrete bars below add GS_OBJECT and their display names.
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
  // Replaces the caption control's value with zero. TRadStaticText inherits this, as it has no
  // override of its own.
  int GetTextExtra() const override { return 0; }
  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  void Refresh() override;
  void Measure() override;
  void PaintControl() override;

  // The enumerations pass through as plain ordinals, with no range check at this level, so a
  // caller must supply an index that the property's type knows.
  int GetAlignment() const { return alignment_->GetValue(); }
  void SetAlignment(int alignment) { alignment_->SetValue(alignment); }
  int GetLayout() const { return layout_->GetValue(); }
  void SetLayout(int layout) { layout_->SetValue(layout); }
  bool GetShowAccelChar() const { return showAccelChar_->GetValue(); }
  TEnumProperty* AlignmentProperty() const { return alignment_; }
  TEnumProperty* LayoutProperty() const { return layout_; }
  TBooleanProperty* ShowAccelCharProperty() const { return showAccelChar_; }

 private:
  // The accessors above dereference these pointers without a null check, so the constructor has to
  // fill in all three.
  TEnumProperty* alignment_;
  TEnumProperty* layout_;
  TBooleanProperty* showAccelChar_;
};

// Being a label, it keeps the label's alignment, layout, VB and .NET readers, Refresh and Measure.
// Only VCL reading and painting are replaced, so a change to the shared label methods shows up
// here as well.
class TRadStaticText : public TRadLabel {
  GS_OBJECT(TRadStaticText)
 public:
  TRadStaticText();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  std::uint8_t GetBevelEdges() const;
  int GetBevelInner() const { return bevelInner_->GetValue(); }
  int GetBevelKind() const { return bevelKind_->GetValue(); }
  int GetBevelOuter() const { return bevelOuter_->GetValue(); }

 private:
  TSetProperty* bevelEdges_;
  TEnumProperty* bevelInner_;
  TEnumProperty* bevelKind_;
  TEnumProperty* bevelOuter_;
};

// Holds what the edit family shares. Descendants differ through a few overrides: the memo in
// measuring and scroll bars, the button, spin, up-down and labeled edits in painting.
class TRadCustomEdit : public TRadWindowControl {
 public:
  TRadCustomEdit();
  AnsiString GetTypeKeyword() const override;
  // One layer for the whole family, since no edit class below overrides it.
  int GetZLayer() const override { return 3; }
  void ReadVclProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  void Measure() override;
  void PaintControl() override;
  // The scroll bars the look draws; none but the memo's.
  virtual int GetScrollBars() const;
  bool GetReadOnly() const { return readOnly_->GetValue(); }
  void SetReadOnly(bool readOnly) { readOnly_->SetValue(readOnly); }

 private:
  TBooleanProperty* readOnly_;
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
  void ReadVclProperty(TRadProperty& property) override;
  void Measure() override;
  // The memo has no PaintControl of its own. This override is how its scroll bar setting reaches
  // the painting inherited from TRadCustomEdit.
  int GetScrollBars() const override;
  TEnumProperty* ScrollBarsProperty() const { return scrollBars_; }

 private:
  TEnumProperty* scrollBars_;
};

// Behaves as a memo throughout, including the type keyword; only the constructor and the display
// name are its own.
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
  void PaintControl() override;
};

// The label is no separate TRadLabel but part of the edit's own state. Its caption and colour are
// links, while its transparency is a plain property.
class TRadLabeledEdit : public TRadCustomEdit {
  GS_OBJECT(TRadLabeledEdit)
 public:
  TRadLabeledEdit();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  TStringLink* GetLabelCaptionLink() const { return labelCaption_; }
  TColorLink* GetLabelColorLink() const { return labelColor_; }
  bool GetLabelTransparent() const { return labelTransparent_->GetValue(); }

 private:
  TBooleanProperty* labelTransparent_;
  TStringLink* labelCaption_;
  TColorLink* labelColor_;
};

// The spin and up-down edits draw the same arrows at their right end.
class TRadSpinEdit : public TRadCustomEdit {
  GS_OBJECT(TRadSpinEdit)
 public:
  TRadSpinEdit();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// A sibling of TRadSpinEdit, not a descendant, so a cast to the spin edit does not match it, and
// its PaintControl override is separate.
class TRadUpDownEdit : public TRadCustomEdit {
  GS_OBJECT(TRadUpDownEdit)
 public:
  TRadUpDownEdit();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadIPAddress : public TRadCustomEdit {
  GS_OBJECT(TRadIPAddress)
 public:
  TRadIPAddress();
  WideString GetDisplayName() const override;
};

// Derives straight from TRadControl, not from the caption or window control, so it declares its
// own alignment next to the bevel settings.
class TRadCustomPanel : public TRadControl {
 public:
  TRadCustomPanel();
  AnsiString GetTypeKeyword() const override;
  // Holds for each panel derived from this class unless it overrides the answer again.
  bool IsContainer() const override { return true; }
  void ReadVclProperty(TRadProperty& property) override;
  void Measure() override;
  void PaintControl() override;
  int GetAlignment() const { return alignment_->GetValue(); }
  int GetBevelInner() const { return bevelInner_->GetValue(); }
  int GetBevelOuter() const { return bevelOuter_->GetValue(); }
  int GetBevelWidth() const { return bevelWidth_->GetValue(); }
  TEnumProperty* AlignmentProperty() const { return alignment_; }
  TEnumProperty* BevelInnerProperty() const { return bevelInner_; }
  TEnumProperty* BevelOuterProperty() const { return bevelOuter_; }
  TIntegerProperty* BevelWidthProperty() const { return bevelWidth_; }

 private:
  TEnumProperty* alignment_;
  TEnumProperty* bevelInner_;
  TEnumProperty* bevelOuter_;
  TIntegerProperty* bevelWidth_;
};

class TRadPanel : public TRadCustomPanel {
  GS_OBJECT(TRadPanel)
 public:
  TRadPanel();
  WideString GetDisplayName() const override;
  WideString GetDescription() const override;
};

// A string link takes the property's text as its native; a build writes
// the link's output text back. The property is marked handled.
void LocalizeStringProperty(TStringLink& link, TRadProperty& property);

}  // namespace gs
