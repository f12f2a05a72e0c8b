// The report designer's components (report, bands, printable controls), the sample controls gauge, colour
// grid and calendar, and the tab set.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

class TRadQuickRep : public TRadControl {
  GS_OBJECT(TRadQuickRep)
 public:
  TRadQuickRep();
  WideString GetDisplayName() const override;
};

class TRadQRBand : public TRadControl {
  GS_OBJECT(TRadQRBand)
 public:
  TRadQRBand();
  WideString GetDisplayName() const override;
};

class TRadQRControl : public TRadControl {
 public:
  TRadQRControl();
};

class TRadQRCustomText : public TRadQRControl {
 public:
  TRadQRCustomText();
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

class TRadQRPreview : public TRadWindowControl {
  GS_OBJECT(TRadQRPreview)
 public:
  TRadQRPreview();
  WideString GetDisplayName() const override;
};

class TRadGauge : public TRadControl {
  GS_OBJECT(TRadGauge)
 public:
  TRadGauge();
  WideString GetDisplayName() const override;
};

class TRadColorGrid : public TRadControl {
  GS_OBJECT(TRadColorGrid)
 public:
  TRadColorGrid();
  WideString GetDisplayName() const override;
};

class TRadCalendar : public TRadWindowControl {
  GS_OBJECT(TRadCalendar)
 public:
  TRadCalendar();
  WideString GetDisplayName() const override;
};

class TRadTabSet : public TRadControl {
  GS_OBJECT(TRadTabSet)
 public:
  TRadTabSet();
  WideString GetDisplayName() const override;
};

}  // namespace gs
