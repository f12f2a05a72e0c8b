#include "formmodel/controls/button_image_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadButton::TRadButton() {
  SetDefaultWidth(75);
  SetDefaultHeight(25);
}
WideString TRadButton::GetDisplayName() const { return LoadResString(SRadButtonName); }
AnsiString TRadButton::GetTypeKeyword() const { return "button"; }

TRadFlatButton::TRadFlatButton() {
  SetDefaultWidth(23);
  SetDefaultHeight(22);
}
WideString TRadFlatButton::GetDisplayName() const { return LoadResString(SRadFlatButtonName); }

TRadPictureButton::TRadPictureButton() {
  SetDefaultWidth(75);
  SetDefaultHeight(25);
}
WideString TRadPictureButton::GetDisplayName() const { return LoadResString(SRadPictureButtonName); }

TRadSpeedButton::TRadSpeedButton() {
  SetDefaultWidth(23);
  SetDefaultHeight(22);
}
WideString TRadSpeedButton::GetDisplayName() const { return LoadResString(SRadSpeedButtonName); }

TRadGroupBox::TRadGroupBox() {
  SetDefaultWidth(185);
  SetDefaultHeight(105);
  ParentColorProperty()->SetDefault(true);
}
WideString TRadGroupBox::GetDisplayName() const { return LoadResString(SRadGroupBoxName); }
AnsiString TRadGroupBox::GetTypeKeyword() const { return "groupbox"; }

TRadShade::TRadShade() {
  SetDefaultWidth(185);
  SetDefaultHeight(105);
}
WideString TRadShade::GetDisplayName() const { return LoadResString(SRadShadeName); }

TRadRadioGroup::TRadRadioGroup() {
  SetDefaultWidth(185);
  SetDefaultHeight(105);
}
WideString TRadRadioGroup::GetDisplayName() const { return LoadResString(SRadRadioGroupName); }

TRadImage::TRadImage() {
  SetDefaultWidth(105);
  SetDefaultHeight(105);
}
WideString TRadImage::GetDisplayName() const { return LoadResString(SRadImageName); }
AnsiString TRadImage::GetTypeKeyword() const { return "bitmap"; }

TRadGrid::TRadGrid() {
  SetDefaultWidth(320);
  SetDefaultHeight(120);
}
WideString TRadGrid::GetDisplayName() const { return LoadResString(SRadGridName); }

TRadShape::TRadShape() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
}
WideString TRadShape::GetDisplayName() const { return LoadResString(SRadShapeName); }

TRadLine::TRadLine() {
  SetDefaultWidth(65);
  SetDefaultHeight(65);
}
WideString TRadLine::GetDisplayName() const { return LoadResString(SRadLineName); }

TRadBevel::TRadBevel() {
  SetDefaultWidth(50);
  SetDefaultHeight(50);
}
WideString TRadBevel::GetDisplayName() const { return LoadResString(SRadBevelName); }

TRadScrollBox::TRadScrollBox() {
  SetDefaultWidth(185);
  SetDefaultHeight(41);
}
WideString TRadScrollBox::GetDisplayName() const { return LoadResString(SRadScrollBoxName); }

TRadCheckListBox::TRadCheckListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadCheckListBox::GetDisplayName() const { return LoadResString(SRadCheckListBoxName); }

TRadSplitter::TRadSplitter() {
  SetDefaultWidth(100);
  SetDefaultHeight(0);
}
WideString TRadSplitter::GetDisplayName() const { return LoadResString(SRadSplitterName); }

TRadControlBar::TRadControlBar() {
  SetDefaultWidth(100);
  SetDefaultHeight(50);
}
WideString TRadControlBar::GetDisplayName() const { return LoadResString(SRadControlBarName); }

TRadValueListEditor::TRadValueListEditor() {
  SetDefaultWidth(306);
  SetDefaultHeight(300);
}
WideString TRadValueListEditor::GetDisplayName() const { return LoadResString(SRadValueListEditorName); }

TRadColorBox::TRadColorBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(22);
}
WideString TRadColorBox::GetDisplayName() const { return LoadResString(SRadColorBoxName); }

TRadChart::TRadChart() {
  SetDefaultWidth(400);
  SetDefaultHeight(250);
}
WideString TRadChart::GetDisplayName() const { return LoadResString(SRadChartName); }

WideString TRadChartComponent::GetDisplayName() const { return LoadResString(SRadChartComponentName); }

}  // namespace gs
