// "Translation Memory Statistics": where the statistics report of a memory
// goes, its style sheet, and whether it carries a legend and is shown once
// written.
#pragma once

#include <string>

#include "uikit/forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace gs {

class TTmStatisticsDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  // The option bits.
  static constexpr int kLegend = 1;
  static constexpr int kView = 2;

  explicit TTmStatisticsDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  // Empty style sheet, both options on, the first file name given.
  void SetDefaults() override;

  // Shows the name; the first one given is the one Default brings back.
  void SetFileName(const std::string& fileName);
  std::string GetFileName() const;
  WideString GetStyleSheet() const;
  int GetOptions() const;
  void SetOptions(int options);
  // "...": a save dialog starting from the current name.
  void BrowseFileName();

  QLineEdit* StyleSheetEdit() const { return styleSheetEdit_; }
  QLineEdit* FileNameEdit() const { return fileNameEdit_; }
  QCheckBox* LegendCheck() const { return legendCheck_; }
  QCheckBox* ViewCheck() const { return viewCheck_; }
  QPushButton* BrowseButton() const { return browseButton_; }

 protected:
  // An existing file is overwritten only when the user says so.
  void FormCloseQuery(bool& canClose) override;

 private:
  std::string defaultFileName_;
  bool defaultSet_ = false;
  QGroupBox* optionsGroup_;
  QLabel* styleSheetLabel_;
  QLineEdit* styleSheetEdit_;
  QCheckBox* legendCheck_;
  QCheckBox* viewCheck_;
  QGroupBox* fileGroup_;
  QLineEdit* fileNameEdit_;
  QPushButton* browseButton_;
};

}  // namespace gs
