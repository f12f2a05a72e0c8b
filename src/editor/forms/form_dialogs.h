// The dialogs the form editor's commands open: "Alignment" and "Size" of the
// selected components, and the registration of the form editor's dialogs
// with the program's dialog registry.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <vector>

#include "uikit/forms.h"

namespace gs {

class IGraphAlignDialog;
class IGraphSizeDialog;

class TGraphAlignDialogForm : public TGsStandardDialog {
 public:
  explicit TGraphAlignDialogForm(QWidget* parent = nullptr);
  QButtonGroup* Horizontal() const { return horizontal_; }
  QButtonGroup* Vertical() const { return vertical_; }
  void LoadFrom(const IGraphAlignDialog& data);
  void SaveTo(IGraphAlignDialog& data) const;
  void Retranslate() override;

 private:
  QGroupBox* horizontalGroup_;
  QGroupBox* verticalGroup_;
  QButtonGroup* horizontal_;
  QButtonGroup* vertical_;
};

class TGraphSizeDialogForm : public TGsStandardDialog {
 public:
  explicit TGraphSizeDialogForm(QWidget* parent = nullptr);
  QButtonGroup* WidthOptions() const { return width_; }
  QButtonGroup* HeightOptions() const { return height_; }
  QLineEdit* WidthEdit() const { return widthEdit_; }
  QLineEdit* HeightEdit() const { return heightEdit_; }
  void LoadFrom(const IGraphSizeDialog& data);
  void SaveTo(IGraphSizeDialog& data) const;
  void Retranslate() override;

 private:
  QGroupBox* widthGroup_;
  QGroupBox* heightGroup_;
  QButtonGroup* width_;
  QButtonGroup* height_;
  QLineEdit* widthEdit_;
  QLineEdit* heightEdit_;
};

// The form editor's dialogs in the program's registry (idempotent).
void RegisterFormEditorDialogs();

}  // namespace gs
