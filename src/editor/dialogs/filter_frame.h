// The row filter of the export and exchange wizards: which translation
// statuses, row statuses, "do not translate" rows and duplicate strings
// they process.
#pragma once

#include "foundation/statuses.h"
#include "uikit/forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace gs {

class TFilterFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TFilterFrame(QWidget* parent = nullptr);
  void Retranslate() override;
  void SetDefaults() override;
  void ShowDefaults();

  // Bit n stands for translation status n, and row status n.
  std::uint32_t GetStatuses() const;
  void SetStatuses(std::uint32_t bits);
  std::uint32_t GetRowStatuses() const;
  void SetRowStatuses(std::uint32_t bits);
  bool GetDoNotTranslate() const;
  void SetDoNotTranslate(bool value);
  int GetDuplicates() const;
  void SetDuplicates(int value);
  // The frame's own filter, filled from the controls; the next call fills
  // the same object again.
  TFilter& GetFilter();

  QCheckBox* StatusCheck(TTranslationStatus status) const { return statusChecks_[status]; }
  QCheckBox* RowStatusCheck(TRowStatus status) const { return rowChecks_[status]; }
  QCheckBox* DoNotTranslateCheck() const { return doNotTranslate_; }
  QComboBox* DuplicateStringCombo() const { return duplicates_; }

 private:
  TFilter filter_;
  QGroupBox* translationGroup_;
  QGroupBox* rowGroup_;
  QGroupBox* duplicateGroup_;
  QCheckBox* statusChecks_[6] = {};
  QCheckBox* rowChecks_[4] = {};
  QCheckBox* doNotTranslate_;
  QComboBox* duplicates_;
};

}  // namespace gs
