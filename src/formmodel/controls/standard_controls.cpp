#include "formmodel/controls/standard_controls.h"

#include "formmodel/components/control_strings.h"

namespace gs {

TRadEdgeBar::TRadEdgeBar() {
  SetDefaultWidth(0);
  SetDefaultHeight(0);
}

TRadActionBar::TRadActionBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
}

TRadActionMainMenuBar::TRadActionMainMenuBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
}
WideString TRadActionMainMenuBar::GetDisplayName() const { return LoadResString(SRadActionMainMenuBarName); }

TRadActionToolBar::TRadActionToolBar() {
  SetDefaultWidth(200);
  SetDefaultHeight(29);
}
WideString TRadActionToolBar::GetDisplayName() const { return LoadResString(SRadActionToolBarName); }

TRadLabel::TRadLabel() {
  SetDefaultWidth(32);
  SetDefaultHeight(13);
}
WideString TRadLabel::GetDisplayName() const { return LoadResString(SRadLabelName); }
AnsiString TRadLabel::GetTypeKeyword() const { return "label"; }

TRadStaticText::TRadStaticText() {
  SetDefaultWidth(58);
  SetDefaultHeight(17);
}
WideString TRadStaticText::GetDisplayName() const { return LoadResString(SRadStaticTextName); }

TRadCustomEdit::TRadCustomEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
AnsiString TRadCustomEdit::GetTypeKeyword() const { return "edit"; }

TRadEdit::TRadEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadEdit::GetDisplayName() const { return LoadResString(SRadEditName); }

TRadMemo::TRadMemo() {
  SetDefaultWidth(185);
  SetDefaultHeight(89);
}
WideString TRadMemo::GetDisplayName() const { return LoadResString(SRadMemoName); }
AnsiString TRadMemo::GetTypeKeyword() const { return "memo"; }

TRadRichEdit::TRadRichEdit() {
  SetDefaultWidth(185);
  SetDefaultHeight(89);
}
WideString TRadRichEdit::GetDisplayName() const { return LoadResString(SRadRichEditName); }

TRadButtonEdit::TRadButtonEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadButtonEdit::GetDisplayName() const { return LoadResString(SRadButtonEditName); }

TRadLabeledEdit::TRadLabeledEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadLabeledEdit::GetDisplayName() const { return LoadResString(SRadLabeledEditName); }

TRadSpinEdit::TRadSpinEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadSpinEdit::GetDisplayName() const { return LoadResString(SRadSpinEditName); }

TRadUpDownEdit::TRadUpDownEdit() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadUpDownEdit::GetDisplayName() const { return LoadResString(SRadUpDownEditName); }

TRadIPAddress::TRadIPAddress() {
  SetDefaultWidth(121);
  SetDefaultHeight(21);
}
WideString TRadIPAddress::GetDisplayName() const { return LoadResString(SRadIPAddressName); }

TRadCustomPanel::TRadCustomPanel() {
  SetDefaultWidth(185);
  SetDefaultHeight(41);
}
AnsiString TRadCustomPanel::GetTypeKeyword() const { return "panel"; }

TRadPanel::TRadPanel() {
  SetDefaultWidth(185);
  SetDefaultHeight(41);
}
WideString TRadPanel::GetDisplayName() const { return LoadResString(SRadPanelName); }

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

TRadCustomListBox::TRadCustomListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
AnsiString TRadCustomListBox::GetTypeKeyword() const { return "listbox"; }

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

TRadCustomComboBox::TRadCustomComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
AnsiString TRadCustomComboBox::GetTypeKeyword() const { return "combobox"; }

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

TRadNotebookPage::TRadNotebookPage() {
  SetDefaultWidth(0);
  SetDefaultHeight(0);
  SetVisible(false);
}
WideString TRadNotebookPage::GetDisplayName() const { return LoadResString(SRadNotebookPageName); }

TRadNotebook::TRadNotebook() {
  SetDefaultWidth(150);
  SetDefaultHeight(150);
}
WideString TRadNotebook::GetDisplayName() const { return LoadResString(SRadNotebookName); }

TRadCustomTabControl::TRadCustomTabControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
  tabIndex_ = AddStoredProperty<TIntegerProperty>(*this, u"TabIndex");
}

TRadTabControl::TRadTabControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
}
WideString TRadTabControl::GetDisplayName() const { return LoadResString(SRadTabControlName); }

TRadTabSheet::TRadTabSheet() {
  SetDefaultWidth(0);
  SetDefaultHeight(0);
  SetVisible(false);
}
WideString TRadTabSheet::GetDisplayName() const { return LoadResString(SRadTabSheetName); }

TRadPageControl::TRadPageControl() {
  SetDefaultWidth(300);
  SetDefaultHeight(200);
}
WideString TRadPageControl::GetDisplayName() const { return LoadResString(SRadPageControlName); }

TRadButtonControl::TRadButtonControl() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
}

TRadCheckBox::TRadCheckBox() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
}
WideString TRadCheckBox::GetDisplayName() const { return LoadResString(SRadCheckBoxName); }
AnsiString TRadCheckBox::GetTypeKeyword() const { return "checkbox"; }

TRadRadioButton::TRadRadioButton() {
  SetDefaultWidth(97);
  SetDefaultHeight(17);
}
WideString TRadRadioButton::GetDisplayName() const { return LoadResString(SRadRadioButtonName); }
AnsiString TRadRadioButton::GetTypeKeyword() const { return "radio"; }

TRadListBox::TRadListBox() {
  SetDefaultWidth(121);
  SetDefaultHeight(97);
}
WideString TRadListBox::GetDisplayName() const { return LoadResString(SRadListBoxName); }

TRadComboBox::TRadComboBox() {
  SetDefaultWidth(145);
  SetDefaultHeight(21);
}
WideString TRadComboBox::GetDisplayName() const { return LoadResString(SRadComboBoxName); }

TRadScrollBar::TRadScrollBar() {
  SetDefaultWidth(121);
  SetDefaultHeight(18);
}
WideString TRadScrollBar::GetDisplayName() const { return LoadResString(SRadScrollBarName); }
AnsiString TRadScrollBar::GetTypeKeyword() const { return "hscrollbar"; }

TRadHorizontalScrollBar::TRadHorizontalScrollBar() {
  SetDefaultWidth(121);
  SetDefaultHeight(18);
}
WideString TRadHorizontalScrollBar::GetDisplayName() const { return LoadResString(SRadHorizontalScrollBarName); }

TRadVerticalScrollBar::TRadVerticalScrollBar() {
  SetDefaultWidth(18);
  SetDefaultHeight(121);
}
WideString TRadVerticalScrollBar::GetDisplayName() const { return LoadResString(SRadVerticalScrollBarName); }
AnsiString TRadVerticalScrollBar::GetTypeKeyword() const { return "vscrollbar"; }

// --- sheets -----------------------------------------------------------------------------

TRadPageControl* TRadTabSheet::GetPageControl() const { return dynamic_cast<TRadPageControl*>(GetParent()); }

int TRadPageControl::GetSheetCount() const {
  int count = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (dynamic_cast<TRadTabSheet*>(GetGraph(i))) ++count;
  return count;
}

TRadTabSheet* TRadPageControl::GetSheet(int index) const {
  for (int i = 0; i < GetCount(); ++i)
    if (auto* sheet = dynamic_cast<TRadTabSheet*>(GetGraph(i)))
      if (index-- == 0) return sheet;
  return nullptr;
}

void TRadPageControl::Refresh() {
  TRadCustomTabControl::Refresh();
  const int active = GetTabIndex();
  for (int i = 0, n = GetSheetCount(); i < n; ++i) GetSheet(i)->SetVisible(i == active);
}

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
