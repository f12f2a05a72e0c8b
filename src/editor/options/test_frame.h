// The pseudo-translation settings of a language (TGsTest) with a sample of
// their effect, and the "Pseudo Translation" dialog around them.
#pragma once

#include "foundation/language_tables.h"
#include "foundation/pseudo_translation.h"
#include "uikit/forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace gs {

class TTestFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TTestFrame(QWidget* parent = nullptr);

  void SetScript(TGsScriptIndex script);
  void SetTestType(TGsTestType type);
  // The controls read into the working copy; only the fields of the chosen
  // type are read. A percentage that is no whole number raises.
  const TGsTest& GetTest();
  void SetTest(const TGsTest& test);
  void UpdateControls() override;
  void Retranslate() override;

  QComboBox* TestSelectCombo = nullptr;
  QStackedWidget* TestPageControl = nullptr;
  QLineEdit* ReplaceCharacter = nullptr;
  QRadioButton* ReduceToFirstRadio = nullptr;
  QRadioButton* ReduceToCustomRadio = nullptr;
  QLineEdit* ReductionCharacter = nullptr;
  QCheckBox* ExpandCheck = nullptr;
  QCheckBox* EncloseCheck = nullptr;
  QCheckBox* AlternateCaseCheck = nullptr;
  QCheckBox* UpperCaseCheck = nullptr;
  QCheckBox* DiacriticsCheck = nullptr;
  QGroupBox* ExpandCharsGroup = nullptr;
  QLineEdit* ExpandCharEdit = nullptr;
  QLineEdit* ExpandLastCharEdit = nullptr;
  QGroupBox* ExpandPercentGroup = nullptr;
  QLineEdit* PercentEdits[6] = {};
  QRadioButton* DoubleByteRadios[2] = {};
  QGroupBox* NativeGroup = nullptr;
  QGroupBox* TranslatedGroup = nullptr;
  QLabel* NativeLabel = nullptr;
  QLabel* TranslatedLabel = nullptr;

 private:
  int PageOfType(TGsTestType type) const;
  void TypeChanged();

  TGsTest test_;
  TGsScriptIndex script_ = kScriptLatin;
  bool setting_ = false;
  QLabel* typeLabel_ = nullptr;
  QLabel* coverLabel_ = nullptr;
  QLabel* expandCharLabel_ = nullptr;
  QLabel* lastCharLabel_ = nullptr;
  QLabel* percentLabels_[6] = {};
  QGroupBox* reductionGroup_ = nullptr;
  QGroupBox* optionsGroup_ = nullptr;
  QGroupBox* methodGroup_ = nullptr;
};

class TTestDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TTestDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  TTestFrame* Frame = nullptr;
};

}  // namespace gs
