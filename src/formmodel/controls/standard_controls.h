// The control classes the component mappings name: labels, edits, panels,
// bars, buttons, group boxes, pictures, notebooks, tab controls with their
// sheets, the common controls, lists, combo boxes, scroll bars, the data,
// report and sample controls. Each gives its display name, its type keyword
// and its initial size; the page control and its tab sheets also give the
// sheet structure the hotkey rule counts by, and the caption controls the
// room their text needs beside it.
#pragma once

#include "formmodel/controls/label_edit_controls.h"
#include "formmodel/controls/check_list_controls.h"
#include "formmodel/controls/button_image_controls.h"
#include "formmodel/controls/notebook_controls.h"

namespace gs {

class TRadListView : public TRadWindowControl {
  GS_OBJECT(TRadListView)
 public:
  TRadListView();
  WideString GetDisplayName() const override;
};

class TRadProgressBar : public TRadControl {
  GS_OBJECT(TRadProgressBar)
 public:
  TRadProgressBar();
  WideString GetDisplayName() const override;
};

class TRadUpDown : public TRadControl {
  GS_OBJECT(TRadUpDown)
 public:
  TRadUpDown();
  WideString GetDisplayName() const override;
};

class TRadAnimate : public TRadControl {
  GS_OBJECT(TRadAnimate)
 public:
  TRadAnimate();
  WideString GetDisplayName() const override;
};

class TRadDateTimePicker : public TRadCustomComboBox {
  GS_OBJECT(TRadDateTimePicker)
 public:
  TRadDateTimePicker();
  WideString GetDisplayName() const override;
};

class TRadMonthCalendar : public TRadControl {
  GS_OBJECT(TRadMonthCalendar)
 public:
  TRadMonthCalendar();
  WideString GetDisplayName() const override;
};

class TRadCoolBar : public TRadEdgeBar {
  GS_OBJECT(TRadCoolBar)
 public:
  TRadCoolBar();
  WideString GetDisplayName() const override;
};

class TRadPageScroller : public TRadControl {
  GS_OBJECT(TRadPageScroller)
 public:
  TRadPageScroller();
  WideString GetDisplayName() const override;
};

class TRadTimer : public TRadComponent {
  GS_OBJECT(TRadTimer)
 public:
  WideString GetDisplayName() const override;
};

class TRadPaintBox : public TRadControl {
  GS_OBJECT(TRadPaintBox)
 public:
  TRadPaintBox();
  WideString GetDisplayName() const override;
};

class TRadMediaPlayer : public TRadControl {
  GS_OBJECT(TRadMediaPlayer)
 public:
  TRadMediaPlayer();
  WideString GetDisplayName() const override;
};

class TRadOleContainer : public TRadWindowControl {
  GS_OBJECT(TRadOleContainer)
 public:
  TRadOleContainer();
  WideString GetDisplayName() const override;
};

class TRadTrackBar : public TRadControl {
  GS_OBJECT(TRadTrackBar)
 public:
  TRadTrackBar();
  WideString GetDisplayName() const override;
};

class TRadTreeView : public TRadWindowControl {
  GS_OBJECT(TRadTreeView)
 public:
  TRadTreeView();
  WideString GetDisplayName() const override;
};

class TRadOutline : public TRadTreeView {
  GS_OBJECT(TRadOutline)
 public:
  TRadOutline();
  WideString GetDisplayName() const override;
};

class TRadFileListBox : public TRadCustomListBox {
  GS_OBJECT(TRadFileListBox)
 public:
  TRadFileListBox();
  WideString GetDisplayName() const override;
};

class TRadDirectoryListBox : public TRadCustomListBox {
  GS_OBJECT(TRadDirectoryListBox)
 public:
  TRadDirectoryListBox();
  WideString GetDisplayName() const override;
};

class TRadDriveComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadDriveComboBox)
 public:
  TRadDriveComboBox();
  WideString GetDisplayName() const override;
};

class TRadFilterComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadFilterComboBox)
 public:
  TRadFilterComboBox();
  WideString GetDisplayName() const override;
};

class TRadCustomPicture : public TRadControl {
 public:
  TRadCustomPicture();
};

class TRadShapePicture : public TRadCustomPicture {
 public:
  TRadShapePicture();
};

class TRadFramePicture : public TRadShapePicture {
  GS_OBJECT(TRadFramePicture)
 public:
  TRadFramePicture();
  WideString GetDisplayName() const override;
};

class TRadRectanglePicture : public TRadShapePicture {
  GS_OBJECT(TRadRectanglePicture)
 public:
  TRadRectanglePicture();
  WideString GetDisplayName() const override;
};

class TRadImagePicture : public TRadCustomPicture {
 public:
};

class TRadIconPicture : public TRadImagePicture {
  GS_OBJECT(TRadIconPicture)
 public:
  WideString GetDisplayName() const override;
};

class TRadBitmapPicture : public TRadImagePicture {
  GS_OBJECT(TRadBitmapPicture)
 public:
  WideString GetDisplayName() const override;
};

class TRadMetafilePicture : public TRadImagePicture {
  GS_OBJECT(TRadMetafilePicture)
 public:
  WideString GetDisplayName() const override;
};

class TRadToolButton : public TRadControl {
  GS_OBJECT(TRadToolButton)
 public:
  TRadToolButton();
  WideString GetDisplayName() const override;
};

class TRadToolBar : public TRadEdgeBar {
  GS_OBJECT(TRadToolBar)
 public:
  TRadToolBar();
  WideString GetDisplayName() const override;
};

class TRadStatusBar : public TRadBlockControl {
  GS_OBJECT(TRadStatusBar)
 public:
  TRadStatusBar();
  WideString GetDisplayName() const override;
};

class TRadDataGrid : public TRadGrid {
  GS_OBJECT(TRadDataGrid)
 public:
  WideString GetDisplayName() const override;
};

class TRadDataNavigator : public TRadControl {
  GS_OBJECT(TRadDataNavigator)
 public:
  TRadDataNavigator();
  WideString GetDisplayName() const override;
};

class TRadColorListBox : public TRadCustomListBox {
  GS_OBJECT(TRadColorListBox)
 public:
  TRadColorListBox();
  WideString GetDisplayName() const override;
};

class TRadColorComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadColorComboBox)
 public:
  TRadColorComboBox();
  WideString GetDisplayName() const override;
};

class TRadFontComboBox : public TRadCustomComboBox {
  GS_OBJECT(TRadFontComboBox)
 public:
  TRadFontComboBox();
  WideString GetDisplayName() const override;
};

class TRadComboEdit : public TRadCustomEdit {
  GS_OBJECT(TRadComboEdit)
 public:
  TRadComboEdit();
  WideString GetDisplayName() const override;
};

class TRadHeader : public TRadCustomPanel {
  GS_OBJECT(TRadHeader)
 public:
  TRadHeader();
  WideString GetDisplayName() const override;
};

class TRadHeaderControl : public TRadBlockControl {
  GS_OBJECT(TRadHeaderControl)
 public:
  TRadHeaderControl();
  WideString GetDisplayName() const override;
};

class TRadWebBrowser : public TRadControl {
  GS_OBJECT(TRadWebBrowser)
 public:
  TRadWebBrowser();
  WideString GetDisplayName() const override;
};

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
// Enters every class above that a form can hold (idempotent).
void RegisterStandardControlClasses();

}  // namespace gs
