#include "formmodel/controls/report_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadQuickRep::TRadQuickRep() {
  SetDefaultWidth(640);
  SetDefaultHeight(480);
}
WideString TRadQuickRep::GetDisplayName() const { return LoadResString(SRadQuickRepName); }

TRadQRBand::TRadQRBand() {
  SetDefaultWidth(640);
  SetDefaultHeight(480);
}
WideString TRadQRBand::GetDisplayName() const { return LoadResString(SRadQRBandName); }

TRadQRControl::TRadQRControl() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
}

TRadQRCustomText::TRadQRCustomText() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
}

TRadQRLabel::TRadQRLabel() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
}
WideString TRadQRLabel::GetDisplayName() const { return LoadResString(SRadQRLabelName); }

TRadQRMemo::TRadQRMemo() {
  SetDefaultWidth(185);
  SetDefaultHeight(89);
}
WideString TRadQRMemo::GetDisplayName() const { return LoadResString(SRadQRMemoName); }

TRadQRRichText::TRadQRRichText() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
}
WideString TRadQRRichText::GetDisplayName() const { return LoadResString(SRadQRRichTextName); }

TRadQRShape::TRadQRShape() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
}
WideString TRadQRShape::GetDisplayName() const { return LoadResString(SRadQRShapeName); }

TRadQRLine::TRadQRLine() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
}
WideString TRadQRLine::GetDisplayName() const { return LoadResString(SRadQRLineName); }

TRadQRVerticalDivider::TRadQRVerticalDivider() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
}
WideString TRadQRVerticalDivider::GetDisplayName() const { return LoadResString(SRadQRVerticalDividerName); }

TRadQRImage::TRadQRImage() {
  SetDefaultWidth(105);
  SetDefaultHeight(105);
}
WideString TRadQRImage::GetDisplayName() const { return LoadResString(SRadQRImageName); }

TRadQRPreview::TRadQRPreview() {
  SetDefaultWidth(250);
  SetDefaultHeight(250);
}
WideString TRadQRPreview::GetDisplayName() const { return LoadResString(SRadQRPreviewName); }

TRadGauge::TRadGauge() {
  SetDefaultWidth(100);
  SetDefaultHeight(100);
}
WideString TRadGauge::GetDisplayName() const { return LoadResString(SRadGaugeName); }

TRadColorGrid::TRadColorGrid() {
  SetDefaultWidth(100);
  SetDefaultHeight(100);
}
WideString TRadColorGrid::GetDisplayName() const { return LoadResString(SRadColorGridName); }

TRadCalendar::TRadCalendar() {
  SetDefaultWidth(100);
  SetDefaultHeight(100);
}
WideString TRadCalendar::GetDisplayName() const { return LoadResString(SRadCalendarName); }

TRadTabSet::TRadTabSet() {
  SetDefaultWidth(185);
  SetDefaultHeight(21);
}
WideString TRadTabSet::GetDisplayName() const { return LoadResString(SRadTabSetName); }

}  // namespace gs
