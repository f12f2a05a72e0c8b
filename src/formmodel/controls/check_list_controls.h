// Control models of check boxes, radio buttons, list boxes, combo boxes and
// scroll bars: captions beside a box, one row per list item.
#pragma once

#include <vector>

#include "formmodel/components/controls.h"

namespace gs {

// The ordered item links of a list or a radio group: text links owned by
// the control's links, written into the project inside one "items"
// element instead of with the control's other links.
class TRadItemTextLinks {
 public:
  // The element the links are written in ("items", "tabs", "sections").
  explicit TRadItemTextLinks(const char16_t* element = u"items") : element_(element) {}
  int Count() const { return static_cast<int>(links_.size()); }
  TTextLink* Get(int index) const { return links_.at(static_cast<std::size_t>(index)); }
  bool Empty() const { return links_.empty(); }
  // The item of that name, marked used (its row revived) when it exists;
  // else a new one attached to the owner and appended.
  TTextLink* FindOrCreate(TRadComponent& owner, const WideString& name, bool drawn);
  TTextLink* Find(std::u16string_view name) const;
  // Frees the links of the items; the list is empty after.
  void Clear(TRadComponent& owner);
  void Write(TGsXmlFile& file) const;
  // Clears the list, then one item per child element of the list's element
  // with a non-empty name.
  void Read(TRadComponent& owner, TGsXmlTag& tag, bool drawn);
  // A VCL list line (the property's element i): the item named after the
  // property's path and the index; an item of the older name "Items[i]"
  // takes the new name first, so that its translations stay.
  TTextLink* ReadVclLine(TRadComponent& owner, TRadProperty& property, bool drawn);

 private:
  const char16_t* element_;
  std::vector<TTextLink*> links_;  // not owned
};

class TRadButtonControl : public TRadCaptionControl {
 public:
  static constexpr int kBoxSize = 13;
  TRadButtonControl();
  // The check mark and its gap come before the text.
  int GetTextExtra() const override { return kBoxSize + 5; }
  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void Measure() override;

  int GetAlignment() const { return alignment_->GetValue(); }
  void SetAlignment(int alignment) { alignment_->SetValue(alignment); }
  bool GetChecked() const { return checked_->GetValue(); }
  void SetChecked(bool checked) { checked_->SetValue(checked); }
  bool GetPushLike() const { return pushLike_->GetValue(); }
  void SetPushLike(bool pushLike) { pushLike_->SetValue(pushLike); }

 private:
  TEnumProperty* alignment_;
  TBooleanProperty* checked_;
  TBooleanProperty* pushLike_;
};

class TRadCheckBox : public TRadButtonControl {
  GS_OBJECT(TRadCheckBox)
 public:
  TRadCheckBox();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  void PaintControl() override;
};

class TRadRadioButton : public TRadButtonControl {
  GS_OBJECT(TRadRadioButton)
 public:
  TRadRadioButton();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  void PaintControl() override;
};

class TRadListControl : public TRadWindowControl {
 public:
  TRadListControl();
  int GetZLayer() const override { return 3; }
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadNetProperty(TRadProperty& property) override;
  void Measure() override;

  bool GetIntegralHeight() const { return integralHeight_->GetValue(); }
  void SetIntegralHeight(bool value) { integralHeight_->SetValue(value); }
  int GetItemTextLinkCount() const { return items_.Count(); }
  TTextLink* GetItemTextLink(int index) const { return items_.Get(index); }
  TTextLink* FindOrCreateItemTextLink(const WideString& name);
  void SetItem(const WideString& name, const WideString& text);
  int GetItemHeight() const { return itemHeight_; }

 protected:
  // Whether the class draws its item texts itself.
  virtual bool DrawsItemTexts() const { return false; }

 private:
  TBooleanProperty* integralHeight_;
  TRadItemTextLinks items_;
  int itemHeight_ = 0;
};

class TRadCustomListBox : public TRadListControl {
 public:
  TRadCustomListBox();
  AnsiString GetTypeKeyword() const override;
  void Measure() override;
  void PaintControl() override;

 protected:
  bool DrawsItemTexts() const override { return true; }
};

class TRadListBox : public TRadCustomListBox {
  GS_OBJECT(TRadListBox)
 public:
  TRadListBox();
  WideString GetDisplayName() const override;
};

class TRadCustomComboBox : public TRadListControl {
 public:
  TRadCustomComboBox();
  AnsiString GetTypeKeyword() const override;
  void Measure() override;
  void PaintControl() override;
  int GetStyle() const { return style_->GetValue(); }
  void SetStyle(int style) { style_->SetValue(style); }
  int GetEditHeight() const;

 private:
  TEnumProperty* style_;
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
  static constexpr int kButtonSize = 16;
  TRadScrollBar();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void ReadVbProperty(TRadProperty& property) override;
  void PaintControl() override;
  int GetKind() const { return kind_->GetValue(); }
  void SetKind(int kind) { kind_->SetValue(kind); }
  void SetKindDefault(int kind) { kind_->SetDefault(kind); }

 private:
  TEnumProperty* kind_;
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
