#include "formmodel/controls/standard_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {


TRadListView::TRadListView() {
  SetDefaultWidth(250);
  SetDefaultHeight(150);
}
WideString TRadListView::GetDisplayName() const { return LoadResString(SRadListViewName); }

TRadProgressBar::TRadProgressBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(16);
}
WideString TRadProgressBar::GetDisplayName() const { return LoadResString(SRadProgressBarName); }

TRadUpDown::TRadUpDown() {
  SetDefaultWidth(16);
  SetDefaultHeight(24);
}
WideString TRadUpDown::GetDisplayName() const { return LoadResString(SRadUpDownName); }

TRadAnimate::TRadAnimate() {
  SetDefaultWidth(100);
  SetDefaultHeight(80);
}
WideString TRadAnimate::GetDisplayName() const { return LoadResString(SRadAnimateName); }

TRadDateTimePicker::TRadDateTimePicker() {
  SetDefaultWidth(186);
  SetDefaultHeight(21);
}
WideString TRadDateTimePicker::GetDisplayName() const { return LoadResString(SRadDateTimePickerName); }

TRadMonthCalendar::TRadMonthCalendar() {
  SetDefaultWidth(191);
  SetDefaultHeight(154);
}
WideString TRadMonthCalendar::GetDisplayName() const { return LoadResString(SRadMonthCalendarName); }

TRadCoolBar::TRadCoolBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
}
WideString TRadCoolBar::GetDisplayName() const { return LoadResString(SRadCoolBarName); }

TRadPageScroller::TRadPageScroller() {
  SetDefaultWidth(150);
  SetDefaultHeight(45);
}
WideString TRadPageScroller::GetDisplayName() const { return LoadResString(SRadPageScrollerName); }

WideString TRadTimer::GetDisplayName() const { return LoadResString(SRadTimerName); }

TRadPaintBox::TRadPaintBox() {
  SetDefaultWidth(105);
  SetDefaultHeight(105);
}
WideString TRadPaintBox::GetDisplayName() const { return LoadResString(SRadPaintBoxName); }

TRadMediaPlayer::TRadMediaPlayer() {
  SetDefaultWidth(270);
  SetDefaultHeight(30);
}
WideString TRadMediaPlayer::GetDisplayName() const { return LoadResString(SRadMediaPlayerName); }

TRadOleContainer::TRadOleContainer() {
  SetDefaultWidth(121);
  SetDefaultHeight(121);
}
WideString TRadOleContainer::GetDisplayName() const { return LoadResString(SRadOleContainerName); }

TRadTrackBar::TRadTrackBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(45);
}
WideString TRadTrackBar::GetDisplayName() const { return LoadResString(SRadTrackBarName); }

TRadTreeView::TRadTreeView() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadTreeView::GetDisplayName() const { return LoadResString(SRadTreeViewName); }

TRadOutline::TRadOutline() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadOutline::GetDisplayName() const { return LoadResString(SRadOutlineName); }

TRadFileListBox::TRadFileListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadFileListBox::GetDisplayName() const { return LoadResString(SRadFileListBoxName); }

TRadDirectoryListBox::TRadDirectoryListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadDirectoryListBox::GetDisplayName() const { return LoadResString(SRadDirectoryListBoxName); }

TRadDriveComboBox::TRadDriveComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadDriveComboBox::GetDisplayName() const { return LoadResString(SRadDriveComboBoxName); }

TRadFilterComboBox::TRadFilterComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadFilterComboBox::GetDisplayName() const { return LoadResString(SRadFilterComboBoxName); }

TRadCustomPicture::TRadCustomPicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}

TRadShapePicture::TRadShapePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}

TRadFramePicture::TRadFramePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}
WideString TRadFramePicture::GetDisplayName() const { return LoadResString(SRadFramePictureName); }

TRadRectanglePicture::TRadRectanglePicture() {
  SetDefaultWidth(75);
  SetDefaultHeight(75);
}
WideString TRadRectanglePicture::GetDisplayName() const { return LoadResString(SRadRectanglePictureName); }


WideString TRadIconPicture::GetDisplayName() const { return LoadResString(SRadIconPictureName); }

WideString TRadBitmapPicture::GetDisplayName() const { return LoadResString(SRadBitmapPictureName); }

WideString TRadMetafilePicture::GetDisplayName() const { return LoadResString(SRadMetafilePictureName); }

TRadToolButton::TRadToolButton() {
  SetDefaultWidth(16);
  SetDefaultHeight(16);
}
WideString TRadToolButton::GetDisplayName() const { return LoadResString(SRadToolButtonName); }

TRadToolBar::TRadToolBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(34);
}
WideString TRadToolBar::GetDisplayName() const { return LoadResString(SRadToolBarName); }

TRadStatusBar::TRadStatusBar() {
  SetDefaultWidth(150);
  SetDefaultHeight(19);
}
WideString TRadStatusBar::GetDisplayName() const { return LoadResString(SRadStatusBarName); }

WideString TRadDataGrid::GetDisplayName() const { return LoadResString(SRadDataGridName); }

TRadDataNavigator::TRadDataNavigator() {
  SetDefaultWidth(240);
  SetDefaultHeight(25);
}
WideString TRadDataNavigator::GetDisplayName() const { return LoadResString(SRadDataNavigatorName); }

TRadColorListBox::TRadColorListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadColorListBox::GetDisplayName() const { return LoadResString(SRadColorListBoxName); }

TRadColorComboBox::TRadColorComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadColorComboBox::GetDisplayName() const { return LoadResString(SRadColorComboBoxName); }

TRadFontComboBox::TRadFontComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadFontComboBox::GetDisplayName() const { return LoadResString(SRadFontComboBoxName); }

TRadComboEdit::TRadComboEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadComboEdit::GetDisplayName() const { return LoadResString(SRadComboEditName); }

TRadHeader::TRadHeader() {
  SetDefaultWidth(250);
  SetDefaultHeight(25);
}
WideString TRadHeader::GetDisplayName() const { return LoadResString(SRadHeaderName); }

TRadHeaderControl::TRadHeaderControl() {
  SetDefaultWidth(200);
  SetDefaultHeight(17);
}
WideString TRadHeaderControl::GetDisplayName() const { return LoadResString(SRadHeaderControlName); }

TRadWebBrowser::TRadWebBrowser() {
  SetDefaultWidth(300);
  SetDefaultHeight(150);
}
WideString TRadWebBrowser::GetDisplayName() const { return LoadResString(SRadWebBrowserName); }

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
// --- registry -----------------------------------------------------------------------------

void RegisterStandardControlClasses() {
  auto add = [](TRadComponentClass c) {
    if (!TRadComponentFactory::Instance().IsRegistered(c->Name)) RegisterRadComponent(c);
  };
  add(RadComponentClassOf<TRadActionMainMenuBar>());
  add(RadComponentClassOf<TRadActionToolBar>());
  add(RadComponentClassOf<TRadLabel>());
  add(RadComponentClassOf<TRadStaticText>());
  add(RadComponentClassOf<TRadEdit>());
  add(RadComponentClassOf<TRadMemo>());
  add(RadComponentClassOf<TRadRichEdit>());
  add(RadComponentClassOf<TRadButtonEdit>());
  add(RadComponentClassOf<TRadLabeledEdit>());
  add(RadComponentClassOf<TRadSpinEdit>());
  add(RadComponentClassOf<TRadUpDownEdit>());
  add(RadComponentClassOf<TRadIPAddress>());
  add(RadComponentClassOf<TRadPanel>());
  add(RadComponentClassOf<TRadButton>());
  add(RadComponentClassOf<TRadFlatButton>());
  add(RadComponentClassOf<TRadPictureButton>());
  add(RadComponentClassOf<TRadSpeedButton>());
  add(RadComponentClassOf<TRadGroupBox>());
  add(RadComponentClassOf<TRadShade>());
  add(RadComponentClassOf<TRadRadioGroup>());
  add(RadComponentClassOf<TRadImage>());
  add(RadComponentClassOf<TRadGrid>());
  add(RadComponentClassOf<TRadShape>());
  add(RadComponentClassOf<TRadLine>());
  add(RadComponentClassOf<TRadBevel>());
  add(RadComponentClassOf<TRadScrollBox>());
  add(RadComponentClassOf<TRadCheckListBox>());
  add(RadComponentClassOf<TRadSplitter>());
  add(RadComponentClassOf<TRadControlBar>());
  add(RadComponentClassOf<TRadValueListEditor>());
  add(RadComponentClassOf<TRadColorBox>());
  add(RadComponentClassOf<TRadChart>());
  add(RadComponentClassOf<TRadChartComponent>());
  add(RadComponentClassOf<TRadNotebookPage>());
  add(RadComponentClassOf<TRadNotebook>());
  add(RadComponentClassOf<TRadTabControl>());
  add(RadComponentClassOf<TRadTabSheet>());
  add(RadComponentClassOf<TRadPageControl>());
  add(RadComponentClassOf<TRadListView>());
  add(RadComponentClassOf<TRadProgressBar>());
  add(RadComponentClassOf<TRadUpDown>());
  add(RadComponentClassOf<TRadAnimate>());
  add(RadComponentClassOf<TRadDateTimePicker>());
  add(RadComponentClassOf<TRadMonthCalendar>());
  add(RadComponentClassOf<TRadCoolBar>());
  add(RadComponentClassOf<TRadPageScroller>());
  add(RadComponentClassOf<TRadTimer>());
  add(RadComponentClassOf<TRadPaintBox>());
  add(RadComponentClassOf<TRadMediaPlayer>());
  add(RadComponentClassOf<TRadOleContainer>());
  add(RadComponentClassOf<TRadTrackBar>());
  add(RadComponentClassOf<TRadTreeView>());
  add(RadComponentClassOf<TRadOutline>());
  add(RadComponentClassOf<TRadFileListBox>());
  add(RadComponentClassOf<TRadDirectoryListBox>());
  add(RadComponentClassOf<TRadDriveComboBox>());
  add(RadComponentClassOf<TRadFilterComboBox>());
  add(RadComponentClassOf<TRadFramePicture>());
  add(RadComponentClassOf<TRadRectanglePicture>());
  add(RadComponentClassOf<TRadIconPicture>());
  add(RadComponentClassOf<TRadBitmapPicture>());
  add(RadComponentClassOf<TRadMetafilePicture>());
  add(RadComponentClassOf<TRadToolButton>());
  add(RadComponentClassOf<TRadToolBar>());
  add(RadComponentClassOf<TRadStatusBar>());
  add(RadComponentClassOf<TRadCheckBox>());
  add(RadComponentClassOf<TRadRadioButton>());
  add(RadComponentClassOf<TRadListBox>());
  add(RadComponentClassOf<TRadComboBox>());
  add(RadComponentClassOf<TRadScrollBar>());
  add(RadComponentClassOf<TRadHorizontalScrollBar>());
  add(RadComponentClassOf<TRadVerticalScrollBar>());
  add(RadComponentClassOf<TRadDataGrid>());
  add(RadComponentClassOf<TRadDataNavigator>());
  add(RadComponentClassOf<TRadColorListBox>());
  add(RadComponentClassOf<TRadColorComboBox>());
  add(RadComponentClassOf<TRadFontComboBox>());
  add(RadComponentClassOf<TRadComboEdit>());
  add(RadComponentClassOf<TRadHeader>());
  add(RadComponentClassOf<TRadHeaderControl>());
  add(RadComponentClassOf<TRadWebBrowser>());
  add(RadComponentClassOf<TRadQuickRep>());
  add(RadComponentClassOf<TRadQRBand>());
  add(RadComponentClassOf<TRadQRLabel>());
  add(RadComponentClassOf<TRadQRMemo>());
  add(RadComponentClassOf<TRadQRRichText>());
  add(RadComponentClassOf<TRadQRShape>());
  add(RadComponentClassOf<TRadQRLine>());
  add(RadComponentClassOf<TRadQRVerticalDivider>());
  add(RadComponentClassOf<TRadQRImage>());
  add(RadComponentClassOf<TRadQRPreview>());
  add(RadComponentClassOf<TRadGauge>());
  add(RadComponentClassOf<TRadColorGrid>());
  add(RadComponentClassOf<TRadCalendar>());
  add(RadComponentClassOf<TRadTabSet>());
}

}  // namespace gs
