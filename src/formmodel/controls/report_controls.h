// The report designer's components (report, bands, printable controls), the sample controls gauge, colour
// grid and calendar, and the tab set.
#pragma once

#include "formmodel/components/controls.h"
#include "formmodel/controls/check_list_controls.h"
#include "formmodel/controls/control_model_support.h"

namespace gs {

// TQRBandType: rbTitle ... rbChild.
extern const TGsTypeInfo QRBandTypeType;

// The value a build writes for one "Size.Values" element of a report
// component: scaled by the link's translated value over its native while
// the link is translated and the document builds; else the element as it
// is.
long double ScaledReportValue(const TIntegerLink& link, long double element);

// The report itself does not override ReadVclProperty. "Size.Values" is taken up by the band and
// by the printable controls, each against its own size links.
class TRadQuickRep : public TRadControl {
  GS_OBJECT(TRadQuickRep)
 public:
  TRadQuickRep();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

// A band derives straight from TRadControl and not from TRadQRControl, so it shares none of that
// class's code: it has its own ReadVclProperty and its own SizeValueLink, which here is public and
// not virtual. A change to the size handling of one has to be weighed for the other too.
class TRadQRBand : public TRadControl {
  GS_OBJECT(TRadQRBand)
 public:
  TRadQRBand();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void PaintControl() override;
  // Element 0 is the height, 1 the width.
  TIntegerLink* SizeValueLink(int element) const;
  // The band type comes back as a plain int, so the compiler does not notice when it is compared
  // with a value of another enumeration.
  int GetBandType() const { return bandType_->GetValue(); }
  TEnumProperty* BandTypeProperty() const { return bandType_; }

 private:
  TEnumProperty* bandType_;
};

// Common base of the printable controls. It has no GS_OBJECT and no display name of its own, and
// RegisterStandardControlClasses leaves it out; the classes derived from it are the ones entered
// there.
class TRadQRControl : public TRadControl {
 public:
  TRadQRControl();
  // "Size.Values": the report's own sizes, rescaled by a build.
  void ReadVclProperty(TRadProperty& property) override;
  // Shape, line, vertical divider and image have no PaintControl of their own, so a change here
  // shows in all four.
  void PaintControl() override;

 protected:
  // The link of a "Size.Values" element; nil for another element.
  virtual TIntegerLink* SizeValueLink(int element) const;
};

// Base of label, memo and rich text, which add just a constructor and a display name. Reading,
// measuring and painting for the three is therefore done here, and a difference between them has
// to come from what their constructors set up.
class TRadQRCustomText : public TRadQRControl {
 public:
  TRadQRCustomText();
  void ReadVclProperty(TRadProperty& property) override;
  void ReadUnlocalizedVclProperty(TRadProperty& property) override;
  void Measure() override;
  void PaintControl() override;
  // Returns a reference and not a copy; a caller that needs the text after the property may have
  // changed has to copy it.
  const WideString& GetDataField() const { return dataField_->GetValue(); }
  TStringProperty* DataFieldProperty() const { return dataField_; }

 private:
  TStringProperty* dataField_;
};

class TRadQRLabel : public TRadQRCustomText {
  GS_OBJECT(TRadQRLabel)
 public:
  TRadQRLabel();
  WideString GetDisplayName() const override;
};

class TRadQRMemo : public TRadQRCustomText {
  GS_OBJECT(TRadQRMemo)
 public:
  TRadQRMemo();
  WideString GetDisplayName() const override;
};

class TRadQRRichText : public TRadQRCustomText {
  GS_OBJECT(TRadQRRichText)
 public:
  TRadQRRichText();
  WideString GetDisplayName() const override;
};

class TRadQRShape : public TRadQRControl {
  GS_OBJECT(TRadQRShape)
 public:
  TRadQRShape();
  WideString GetDisplayName() const override;
};

class TRadQRLine : public TRadQRControl {
  GS_OBJECT(TRadQRLine)
 public:
  TRadQRLine();
  WideString GetDisplayName() const override;
};

class TRadQRVerticalDivider : public TRadQRControl {
  GS_OBJECT(TRadQRVerticalDivider)
 public:
  TRadQRVerticalDivider();
  WideString GetDisplayName() const override;
};

class TRadQRImage : public TRadQRControl {
  GS_OBJECT(TRadQRImage)
 public:
  TRadQRImage();
  WideString GetDisplayName() const override;
};

// Unlike the other report classes this one is a window control, so it takes no part in the
// "Size.Values" handling of TRadQRControl.
class TRadQRPreview : public TRadWindowControl {
  GS_OBJECT(TRadQRPreview)
 public:
  TRadQRPreview();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadGauge : public TRadControl {
  GS_OBJECT(TRadGauge)
 public:
  TRadGauge();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadColorGrid : public TRadControl {
  GS_OBJECT(TRadColorGrid)
 public:
  TRadColorGrid();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadCalendar : public TRadWindowControl {
  GS_OBJECT(TRadCalendar)
 public:
  TRadCalendar();
  WideString GetDisplayName() const override;
  void PaintControl() override;
};

class TRadTabSet : public TRadControl {
  GS_OBJECT(TRadTabSet)
 public:
  static constexpr int kTabOverlap = 5;

  TRadTabSet();
  WideString GetDisplayName() const override;
  void ReadVclProperty(TRadProperty& property) override;
  void Measure() override;
  void PaintControl() override;
  void CreateSample() override;
  // The tab links in an element "tabs", after the inherited ones.
  TGsXmlTagKind GetTagKind() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;

  bool GetDitherBackground() const { return ditherBackground_->GetValue(); }
  int GetStartMargin() const { return startMargin_->GetValue(); }
  int GetTabCount() const { return tabs_.Count(); }
  // The index goes to the list as it is, so callers keep it from 0 to GetTabCount() - 1.
  TTextLink* GetTabLink(int index) const { return tabs_.Get(index); }
  // May add a link, so GetTabCount can grow during the call. Code that just wants to look at the
  // tabs uses GetTabCount and GetTabLink.
  TTextLink* FindOrCreateTabLink(const WideString& name) { return tabs_.FindOrCreate(*this, name, true); }
  TTextLink* GetTabLinkByIndex(int index);
  TBooleanProperty* DitherBackgroundProperty() const { return ditherBackground_; }
  TIntegerProperty* EndMarginProperty() const { return endMargin_; }
  TBooleanProperty* SoftTopProperty() const { return softTop_; }
  TIntegerProperty* StartMarginProperty() const { return startMargin_; }
  TIntegerProperty* TabHeightProperty() const { return tabHeight_; }
  TIntegerProperty* TabIndexProperty() const { return tabIndex_; }
  TColorLink* SelectedColorLink() const { return selectedColor_; }
  TColorLink* UnselectedColorLink() const { return unselectedColor_; }

 private:
  TBooleanProperty* ditherBackground_;
  TIntegerProperty* endMargin_;
  TBooleanProperty* softTop_;
  TIntegerProperty* startMargin_;
  TIntegerProperty* tabHeight_;
  TIntegerProperty* tabIndex_;
  TColorLink* selectedColor_;
  TColorLink* unselectedColor_;
  // Held by value, and so destroyed before the TRadControl part of the tab set, to which
  // FindOrCreateTabLink hands *this as the owner.
  TRadItemTextLinks tabs_{u"tabs"};
};

}  // namespace gs
