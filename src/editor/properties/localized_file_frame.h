// The frame that edits how a file target names its localized files: the
// output folder and the naming rule (kind, coding, separators), with a
// sample of what the rule gives for the user's own language.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "project/targets/localized_file.h"
#include "uikit/forms.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gs {

class TLocalizedFileFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TLocalizedFileFrame(QWidget* parent = nullptr);
  ~TLocalizedFileFrame() override;

  // The folder of the target's file: what the output folder defaults to and
  // what an output folder equal to it is stored as (empty).
  std::string BaseFolder;
  // The locale of the sample; the user's own unless a test sets another.
  std::uint32_t SampleLocale;

  void Load(const TLocalizedFile& settings);
  // The controls copied into the frame's own settings; the frame keeps them.
  const TLocalizedFile& GetLocalizedFile();
  // Kind, coding and separators of a built-in preset; the folder stays.
  void ApplyPreset(int index);
  // The output folder back to the base folder.
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  TLocalizedFileKind GetKind() const;
  void SetKind(TLocalizedFileKind kind);
  TLocalizedFileCoding GetCoding() const;
  // Selects the coding and puts its separators into the edits.
  void SetCoding(TLocalizedFileCoding coding);
  void SetLocaleSeparator(const AnsiString& separator);
  void SetCountrySeparator(const AnsiString& separator);
  // The output folder as GetLocalizedFile reads it (empty for the base folder).
  std::string GetOutputDir() const;

  QLineEdit* OutputDirEdit() const { return outputDirEdit_; }
  QPushButton* OutputDirButton() const { return outputDirButton_; }
  QGroupBox* LocalizedFileNameGroup() const { return nameGroup_; }
  QComboBox* KindCombo() const { return kindCombo_; }
  QComboBox* CodingCombo() const { return codingCombo_; }
  QLineEdit* LocaleSeparatorEdit() const { return localeSeparatorEdit_; }
  QLineEdit* CountrySeparatorEdit() const { return countrySeparatorEdit_; }
  QLabel* SampleLabel() const { return sampleLabel_; }
  QLabel* SampleTextLabel() const { return sampleTextLabel_; }
  // The extension of the sample file.
  static constexpr const char* kSampleExtension = "exe";

 private:
  void OutputDirButtonClick();
  void CodingComboChange();

  QLabel* outputDirLabel_;
  QLineEdit* outputDirEdit_;
  QPushButton* outputDirButton_;
  QGroupBox* nameGroup_;
  QLabel* kindLabel_;
  QComboBox* kindCombo_;
  QLabel* codingLabel_;
  QComboBox* codingCombo_;
  QLabel* localeSeparatorLabel_;
  QLineEdit* localeSeparatorEdit_;
  QLabel* countrySeparatorLabel_;
  QLineEdit* countrySeparatorEdit_;
  QLabel* sampleLabel_;
  QLabel* sampleTextLabel_;
  std::unique_ptr<TLocalizedFile> settings_;
  bool loading_ = false;
};

}  // namespace gs
