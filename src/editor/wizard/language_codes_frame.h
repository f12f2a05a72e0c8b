// The codes a target writes for its languages: ISO locale codes, decimal
// Windows locale ids or Oracle language names, each of which the user may
// replace by a custom code. Only the codes that differ from the coding's
// standard ones are stored.
#pragma once

#include <memory>
#include <vector>

#include "exchange/import/import_files.h"
#include "uikit/forms.h"

class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTreeWidget;

namespace gs {

class TLanguageCodesFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TLanguageCodesFrame(QWidget* parent = nullptr);
  ~TLanguageCodesFrame() override;

  // One row per language (full codes), with no code yet.
  void SetLanguages(const std::vector<AnsiString>& codes);
  void LoadCodes(const TGsLanguageCodes& codes);
  void SaveCodes(TGsLanguageCodes& codes) const;

  int GetCoding() const { return coding_; }
  // Checks the coding without asking; the custom codes stay.
  void SetCoding(int coding);
  // A click on a coding: asks whether to keep custom codes when there are.
  void ChooseCoding(int coding);

  int RowCount() const;
  AnsiString RowCode(int row) const;
  void SetRowCode(int row, const AnsiString& code);
  // The coding's own code of the row's language.
  AnsiString StandardCode(int row, int coding) const;
  // "Edit" on the selected row; true after OK.
  bool EditSelected();

  void SetDefaults() override;
  void Retranslate() override;

  QRadioButton* CodingRadio(int coding) const { return radios_[coding]; }
  QTreeWidget* List() const { return list_; }

 private:
  void ApplyCoding(int coding, bool keepCustom);
  void CheckRadio();

  int coding_ = 0;
  std::vector<std::unique_ptr<TGsProjectLanguage>> languages_;
  QGroupBox* codingGroup_;
  QRadioButton* radios_[3] = {};
  QGroupBox* codesGroup_;
  QTreeWidget* list_;
  QMenu* menu_;
};

// "Language Code": one custom code of a language.
class TCustomLanguageCodeDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TCustomLanguageCodeDialog(QWidget* parent = nullptr);
  void SetLanguageName(const WideString& name);
  AnsiString GetValue() const;
  void SetValue(const AnsiString& value);
  void Retranslate() override;
  QLineEdit* ValueEdit() const { return valueEdit_; }

 private:
  WideString languageName_;
  QGroupBox* group_;
  QLineEdit* valueEdit_;
};

}  // namespace gs
