// The control classes the component mappings name: labels, edits, panels,
// bars, buttons, group boxes, pictures, notebooks, tab controls with their
// sheets, the common controls, lists, combo boxes, scroll bars, the data,
// report and sample controls. Each gives its display name, its type keyword
// and its initial size; the page control and its tab sheets also give the
// sheet structure the hotkey rule counts by, and the caption controls the
// room their text needs beside it.
#pragma once

#include "formmodel/components/controls.h"

namespace gs {

class TRadPageControl;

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

class TRadButton : public TRadCaptionControl {
  GS_OBJECT(TRadButton)
 public:
  TRadButton();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  int GetZLayer() const override { return 3; }
  // The caption keeps 8 pixels from either edge.
  int GetTextExtra() const override { return 16; }
};

class TRadFlatButton : public TRadButton {
  GS_OBJECT(TRadFlatButton)
 public:
  TRadFlatButton();
  WideString GetDisplayName() const override;
};

class TRadPictureButton : public TRadButton {
  GS_OBJECT(TRadPictureButton)
 public:
  TRadPictureButton();
  WideString GetDisplayName() const override;
};

class TRadSpeedButton : public TRadPictureButton {
  GS_OBJECT(TRadSpeedButton)
 public:
  TRadSpeedButton();
  WideString GetDisplayName() const override;
};

class TRadGroupBox : public TRadControl {
  GS_OBJECT(TRadGroupBox)
 public:
  TRadGroupBox();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
  bool IsContainer() const override { return true; }
  // The caption starts 8 pixels in and the frame goes on after it.
  int GetTextExtra() const override { return 16; }
};

class TRadShade : public TRadControl {
  GS_OBJECT(TRadShade)
 public:
  TRadShade();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
};

class TRadRadioGroup : public TRadGroupBox {
  GS_OBJECT(TRadRadioGroup)
 public:
  TRadRadioGroup();
  WideString GetDisplayName() const override;
};

class TRadImage : public TRadControl {
  GS_OBJECT(TRadImage)
 public:
  TRadImage();
  WideString GetDisplayName() const override;
  AnsiString GetTypeKeyword() const override;
};

class TRadGrid : public TRadWindowControl {
  GS_OBJECT(TRadGrid)
 public:
  TRadGrid();
  WideString GetDisplayName() const override;
};

class TRadShape : public TRadControl {
  GS_OBJECT(TRadShape)
 public:
  TRadShape();
  WideString GetDisplayName() const override;
};

class TRadLine : public TRadControl {
  GS_OBJECT(TRadLine)
 public:
  TRadLine();
  WideString GetDisplayName() const override;
};

class TRadBevel : public TRadControl {
  GS_OBJECT(TRadBevel)
 public:
  TRadBevel();
  WideString GetDisplayName() const override;
};

class TRadScrollBox : public TRadWindowControl {
  GS_OBJECT(TRadScrollBox)
 public:
  TRadScrollBox();
  WideString GetDisplayName() const override;
};

class TRadListControl : public TRadWindowControl {
 public:
};

class TRadCustomListBox : public TRadListControl {
 public:
  TRadCustomListBox();
  AnsiString GetTypeKeyword() const override;
};

class TRadCheckListBox : public TRadCustomListBox {
  GS_OBJECT(TRadCheckListBox)
 public:
  TRadCheckListBox();
  WideString GetDisplayName() const override;
};

class TRadSplitter : public TRadControl {
  GS_OBJECT(TRadSplitter)
 public:
  TRadSplitter();
  WideString GetDisplayName() const override;
};

class TRadControlBar : public TRadControl {
  GS_OBJECT(TRadControlBar)
 public:
  TRadControlBar();
  WideString GetDisplayName() const override;
};

class TRadValueListEditor : public TRadWindowControl {
  GS_OBJECT(TRadValueListEditor)
 public:
  TRadValueListEditor();
  WideString GetDisplayName() const override;
};

class TRadCustomComboBox : public TRadListControl {
 public:
  TRadCustomComboBox();
  AnsiString GetTypeKeyword() const override;
};

class TRadColorBox : public TRadCustomComboBox {
  GS_OBJECT(TRadColorBox)
 public:
  TRadColorBox();
  WideString GetDisplayName() const override;
};

class TRadChart : public TRadCustomPanel {
  GS_OBJECT(TRadChart)
 public:
  TRadChart();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
};

class TRadChartComponent : public TRadCustomHiddenComponent {
  GS_OBJECT(TRadChartComponent)
 public:
  WideString GetDisplayName() const override;
};

class TRadNotebookPage : public TRadControl {
  GS_OBJECT(TRadNotebookPage)
 public:
  TRadNotebookPage();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
  bool IsActive() const override { return false; }
};

class TRadNotebook : public TRadControl {
  GS_OBJECT(TRadNotebook)
 public:
  TRadNotebook();
  WideString GetDisplayName() const override;
};

class TRadCustomTabControl : public TRadControl {
 public:
  TRadCustomTabControl();
  int GetFrameWidth() const override { return 4; }
  TIntegerProperty* TabIndexProperty() const { return tabIndex_; }
  int GetTabIndex() const { return tabIndex_->GetValue(); }

 private:
  TIntegerProperty* tabIndex_;
};

class TRadTabControl : public TRadCustomTabControl {
  GS_OBJECT(TRadTabControl)
 public:
  TRadTabControl();
  WideString GetDisplayName() const override;
};

class TRadTabSheet : public TRadControl {
  GS_OBJECT(TRadTabSheet)
 public:
  TRadTabSheet();
  WideString GetDisplayName() const override;
  bool IsContainer() const override { return true; }
  bool IsActive() const override { return false; }
  bool IsTabSheet() const override { return true; }
  // The page control the sheet lies on; nil outside one.
  TRadPageControl* GetPageControl() const;
};

class TRadPageControl : public TRadCustomTabControl {
  GS_OBJECT(TRadPageControl)
 public:
  TRadPageControl();
  WideString GetDisplayName() const override;
  bool IsPageControl() const override { return true; }
  // Its tab sheets are its children that are sheets, in order.
  int GetSheetCount() const;
  TRadTabSheet* GetSheet(int index) const;
  // Only the sheet at TabIndex is shown.
  void Refresh() override;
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

// The classes of the other control families, on the bases above.
#include "formmodel/controls/list_view_controls.h"
#include "formmodel/controls/tree_bar_controls.h"
#include "formmodel/controls/common_controls.h"
#include "formmodel/controls/picture_shape_controls.h"
#include "formmodel/controls/data_controls.h"
#include "formmodel/controls/report_controls.h"

namespace gs {

// Enters every class above that a form can hold (idempotent).
void RegisterStandardControlClasses();

}  // namespace gs
