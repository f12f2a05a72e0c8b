// Data grid and navigator, the colour and font lists, the combo edit, the two kinds of header and the web
// browser.
#pragma once

#include "formmodel/controls/button_image_controls.h"
#include "formmodel/controls/check_list_controls.h"
#include "formmodel/controls/label_edit_controls.h"

namespace gs {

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

}  // namespace gs
