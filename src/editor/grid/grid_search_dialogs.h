// The modal dialogs of the grid's search: "Find Text", "Replace Text" and
// "Locate Row". Each is created for one use, loaded from the search
// settings, shown and, on OK, stored back into them.
#pragma once

#include "editor/grid/grid_search_params.h"
#include "uikit/forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

namespace gs {

// Holds what find and replace have in common. The option, load and save methods are virtual so
// that the derived dialog can add its own fields while callers use the same sequence.
class TGridFindDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGridFindDialog(QWidget* parent = nullptr);
  QComboBox* FindComboBox() const { return findCombo_; }
  QCheckBox* CaseSensitiveCheckBox() const { return caseBox_; }
  QCheckBox* WholeStringOnlyCheckBox() const { return wholeBox_; }
  // The index must be 0 or 1 and is not checked, here or in the two accessors below.
  QRadioButton* DirectionButton(int index) const { return direction_[index]; }
  QRadioButton* ScopeButton(int index) const { return scope_[index]; }
  QRadioButton* OriginButton(int index) const { return origin_[index]; }

  virtual TSearchOptions GetOptions() const;
  virtual void SetOptions(TSearchOptions options);
  // The position of the checked button, which equals the TSearchDirection value; scope and origin
  // work the same way.
  int GetDirection() const { return Checked(direction_); }
  void SetDirection(int index);
  int GetScope() const { return Checked(scope_); }
  void SetScope(int index);
  int GetOrigin() const { return Checked(origin_); }
  void SetOrigin(int index);
  virtual void LoadFromParams(const TGridSearchParams& params);
  virtual void SaveToParams(TGridSearchParams& params) const;
  void SetDefaults() override;
  void Retranslate() override;

 protected:
  // Keeps the dialog open when OK is chosen without a text to find.
  void FormCloseQuery(bool& canClose) override;
  QGroupBox* OptionsGroupBox() const { return optionsGroup_; }
  QGroupBox* DirectionGroupBox() const { return directionGroup_; }

 private:
  static int Checked(QRadioButton* const (&buttons)[2]);
  // The widgets belong to their Qt parents, which delete them; these pointers only refer to them.
  QGroupBox* findGroup_;
  QComboBox* findCombo_;
  QGroupBox* optionsGroup_;
  QCheckBox* caseBox_;
  QCheckBox* wholeBox_;
  QGroupBox* directionGroup_;
  QGroupBox* scopeGroup_;
  QGroupBox* originGroup_;
  // In each pair, index 0 and 1 match the enumeration values 0 and 1.
  QRadioButton* direction_[2];
  QRadioButton* scope_[2];
  QRadioButton* origin_[2];
};

// Adds a replacement text, a prompt option and a second way to confirm. Both ways close with mrOk,
// so ReplaceAll is what tells them apart.
class TGridReplaceDialog : public TGridFindDialog {
  Q_OBJECT

 public:
  explicit TGridReplaceDialog(QWidget* parent = nullptr);
  QComboBox* ReplaceComboBox() const { return replaceCombo_; }
  QCheckBox* PromptOnReplaceCheckBox() const { return promptBox_; }
  QPushButton* ReplaceAllButton() const { return replaceAllButton_; }
  // The dialog was closed with Replace All.
  bool ReplaceAll = false;

  // Adds soReplaceAll from the ReplaceAll flag, so the answer depends on how the dialog was
  // closed.
  TSearchOptions GetOptions() const override;
  void SetOptions(TSearchOptions options) override;
  void LoadFromParams(const TGridSearchParams& params) override;
  void SaveToParams(TGridSearchParams& params) const override;
  void Retranslate() override;

 private:
  QGroupBox* replaceGroup_;
  QComboBox* replaceCombo_;
  QCheckBox* promptBox_;
  QPushButton* replaceAllButton_;
};

// Stands apart from the find dialog, as it looks for row statuses and has neither text nor
// direction.
class TGridLocateDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TGridLocateDialog(QWidget* parent = nullptr);
  // The status value is used directly as the index, so it must lie between 0 and 3.
  QCheckBox* StatusCheckBox(TRowStatus status) const { return boxes_[status]; }
  TRowStatuses GetStatuses() const;
  void SetStatuses(TRowStatuses statuses);
  // Touches only the statuses; the find and replace settings in the same object stay unchanged.
  void LoadFromParams(const TGridSearchParams& params) { SetStatuses(params.LocateStatuses); }
  void SaveToParams(TGridSearchParams& params) const { params.LocateStatuses = GetStatuses(); }
  void SetDefaults() override { SetStatuses(kDefaultLocateStatuses); }
  void Retranslate() override;

 private:
  QGroupBox* statusGroup_;
  // Indexed by TRowStatus.
  QCheckBox* boxes_[4];
};

// The Qt dialogs and the replace question behind the grid's search
// (GridSearchDialogs); the editor calls it at start-up.
void InstallGridSearchDialogs();

}  // namespace gs
