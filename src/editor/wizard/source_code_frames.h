// The source language of source files: one of the built-in languages, or a
// custom one with its own string and character quotes, escape character and
// comment markers; a sample shows in bold what would be localized.
#pragma once

#include <memory>
#include <string>

#include "project/targets/language_definitions.h"
#include "uikit/forms.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace gs {

// Text with <b> marks, "&lt;" and "&gt;" and "\r\n" line breaks as the rich
// text a label shows, kept in a fixed-pitch font with its blanks.
QString SampleMarkupToHtml(const WideString& markup);
// The text escaped so that it shows as it stands inside such a sample.
WideString EscapeSampleText(const WideString& text);

class TCustomSourceCodeFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TCustomSourceCodeFrame(QWidget* parent = nullptr);

  // Shows the language's own markers; a character 0 shows empty.
  void LoadFrom(const TSourceCode& code);
  // The first characters of the three character edits (the string quote
  // '"' when empty, the others 0) and the comment texts as typed.
  void SaveTo(TSourceCode& code) const;

  WideString StringQuote() const;
  WideString LineComment() const;
  WideString StartComment() const;
  WideString EndComment() const;

  // Called after every edit, besides OnChange.
  std::function<void()> OnEdit;

  void SetDefaults() override;
  void Retranslate() override;

  QLineEdit* StringEdit() const { return stringEdit_; }
  QLineEdit* CharEdit() const { return charEdit_; }
  QLineEdit* EscapeEdit() const { return escapeEdit_; }
  QLineEdit* LineCommentEdit() const { return lineEdit_; }
  QLineEdit* StartCommentEdit() const { return startEdit_; }
  QLineEdit* EndCommentEdit() const { return endEdit_; }

 private:
  void Change();
  QGroupBox* delimiterGroup_;
  QGroupBox* commentsGroup_;
  QLabel* stringLabel_;
  QLabel* charLabel_;
  QLabel* escapeLabel_;
  QLabel* lineLabel_;
  QLabel* startLabel_;
  QLabel* endLabel_;
  QLineEdit* stringEdit_;
  QLineEdit* charEdit_;
  QLineEdit* escapeEdit_;
  QLineEdit* lineEdit_;
  QLineEdit* startEdit_;
  QLineEdit* endEdit_;
};

class TSourceCodeFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TSourceCodeFrame(QWidget* parent = nullptr);
  ~TSourceCodeFrame() override;

  // The frame's own definition, filled from the controls.
  const TSourceCode& GetSourceCode();
  void SetSourceCode(const TSourceCode& code);
  void SetLanguageFromFileName(const std::string& fileName);
  TSourceCodeLanguage GetLanguage() const;
  void SetLanguage(TSourceCodeLanguage language);

  // The sample of the language (with the custom frame's markers).
  WideString SampleText() const;

  void SetDefaults() override;
  void Retranslate() override;

  QComboBox* LanguageCombo() const { return languageCombo_; }
  TCustomSourceCodeFrame& CustomFrame() const { return *customFrame_; }
  QGroupBox* SampleGroup() const { return sampleGroup_; }
  QLabel* SamplePanel() const { return samplePanel_; }

 private:
  void FillLanguages();
  void LanguageComboChange();
  void UpdateSample();

  QLabel* languageLabel_;
  QComboBox* languageCombo_;
  TCustomSourceCodeFrame* customFrame_;
  QGroupBox* sampleGroup_;
  QLabel* samplePanel_;
  std::unique_ptr<TSourceCode> code_;
};

}  // namespace gs
