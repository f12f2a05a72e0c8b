// The format of a key file: the delimited-text options (delimiter, quote,
// comment string, lines to ignore) and a sample of a file written that way,
// rebuilt on every change.
#pragma once

#include <string>

#include "uikit/forms.h"

class QGroupBox;
class QPlainTextEdit;

namespace gs {

class TBaseTextFileOptions;
class TBaseTextOptionsFrame;
class TKeyTarget;

class TKeyFormatFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TKeyFormatFrame(QWidget* parent = nullptr);

  TBaseTextOptionsFrame& TextOptionsFrame() const { return *textOptions_; }
  QPlainTextEdit* SampleMemo() const { return sampleMemo_; }

  // The embedded frame's options object (it keeps it).
  TBaseTextFileOptions& GetOptions();
  void SetOptions(const TBaseTextFileOptions& options);
  // Delimiter, quote and comment string as found in the file.
  void SetFromFile(const std::string& fileName);

  // The key target's text options into the frame, and back.
  void LoadFromTarget(const TKeyTarget& target);
  void SaveToTarget(TKeyTarget& target);

  // The sample the options give.
  static WideString BuildSample(int delimiter, int quote, const WideString& comment, int ignoreCount);

  void SetDefaults() override;
  void Retranslate() override;

 private:
  void UpdateSample();

  TBaseTextOptionsFrame* textOptions_;
  QGroupBox* sampleGroup_;
  QPlainTextEdit* sampleMemo_;
};

}  // namespace gs
