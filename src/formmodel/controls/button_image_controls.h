// Control models of buttons, group boxes, radio groups, images and the
// controls of the "Additional" page (grids, shapes, bevels, charts...).
#pragma once

#include "formmodel/controls/label_edit_controls.h"
#include "formmodel/controls/check_list_controls.h"

namespace gs {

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

}  // namespace gs
