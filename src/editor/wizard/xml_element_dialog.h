// "XML Element": the data type of one element or attribute path and whether
// it is localized, with the definition of a custom source language and a
// sample that shows in bold what would be localized.
#pragma once

#include "targets/other/xml/xml_key_rules.h"
#include "uikit/forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace gs {

class TCustomSourceCodeFrame;

class TXmlElementDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TXmlElementDialog(QWidget* parent = nullptr);
  ~TXmlElementDialog() override;

  // Selects the data type; "Other source code" also shows its definition.
  void SetData(const TXmlData& data);
  // The dialog's own data from the selected type (it keeps the object).
  const TXmlData& GetData();
  bool GetLocalize() const;
  void SetLocalize(bool localize);
  int GetTypeIndex() const;
  void SetTypeIndex(int index);

  // The sample of a data type, with the custom definition's markers.
  WideString SampleText() const;

  void Retranslate() override;

  QComboBox* ElementCombo() const { return elementCombo_; }
  QCheckBox* LocalizeCheck() const { return localizeCheck_; }
  TCustomSourceCodeFrame& SourceCodeFrame() const { return *sourceCodeFrame_; }
  QGroupBox* SampleGroup() const { return sampleGroup_; }
  QLabel* SamplePaintBox() const { return samplePaintBox_; }

 private:
  void ElementComboChange();
  void UpdateSample();

  TXmlData data_;
  QLabel* elementLabel_;
  QComboBox* elementCombo_;
  QCheckBox* localizeCheck_;
  TCustomSourceCodeFrame* sourceCodeFrame_;
  QGroupBox* sampleGroup_;
  QLabel* samplePaintBox_;
};

}  // namespace gs
