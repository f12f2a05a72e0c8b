// "Validation Options": which validation tests run and whether a report
// file is written.
#pragma once

#include <string>

#include "project/document/document_commands.h"
#include "project/document/validation_settings.h"
#include "uikit/forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace gs {

class TValidateDialog : public TGsDefaultDialog, public IValidationOptionsDialog {
  Q_OBJECT

 public:
  explicit TValidateDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void UpdateControls() override;
  void SetDefaults() override;

  // Replaces the whole list, so an index taken before the call may name another type after it.
  void LoadFrom(const TValidator& validator);
  // Matches types by class, so the target need not be the validator that was loaded.
  void SaveTo(TValidator& validator) const;
  bool Execute(TValidator& validator) override;

  int TypeCount() const;
  // The reference holds until the next LoadFrom, which clears the strings.
  const std::string& TypeClass(int index) const;
  bool IsTypeChecked(int index) const;
  void SetTypeChecked(int index, bool checked);

  QTabWidget* Pages() const { return pages_; }
  QListWidget* TypesListBox() const { return types_; }
  QCheckBox* ReportGenerateCheckBox() const { return generate_; }
  QCheckBox* ReportViewCheckBox() const { return view_; }
  QCheckBox* ReportIncludeLegendCheckBox() const { return legend_; }
  QLineEdit* ReportFileNameEdit() const { return fileName_; }
  QGroupBox* ReportFileGroupBox() const { return fileGroup_; }
  QGroupBox* ReportOptionsGroupBox() const { return optionsGroup_; }
  QGroupBox* ReportFormatRadioGroup() const { return formatGroup_; }

 private:
  // Qt's parent and child ownership deletes the widgets, so these pointers need no cleanup here.
  QTabWidget* pages_;
  QWidget* typesSheet_;
  QWidget* reportSheet_;
  QLabel* typesLabel_;
  QListWidget* types_;
  QPushButton* allButton_;
  QPushButton* noneButton_;
  QLabel* reportLabel_;
  QCheckBox* generate_;
  QGroupBox* fileGroup_;
  QLineEdit* fileName_;
  QPushButton* reportButton_;
  QCheckBox* view_;
  QGroupBox* optionsGroup_;
  QCheckBox* legend_;
  // Kept hidden by UpdateControls, yet its buttons carry the format from LoadFrom to SaveTo.
  QGroupBox* formatGroup_;
  QRadioButton* compact_;
  QRadioButton* detailed_;
  // Entry i belongs to row i of types_. Sorting, adding or removing rows without the same change
  // here would switch the wrong validation types.
  std::vector<std::string> classes_;
};

}  // namespace gs
