// The small editors rows and translations open: a whole number (maximum
// characters and pixels of a row) and a multi-line comment.
#pragma once

#include "project/document/tree_dialogs.h"
#include "uikit/forms.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace gs {

// One value in a group box; the base of the typed value dialogs.
class TValueDialog : public TGsDefaultDialog {
  Q_OBJECT

 public:
  explicit TValueDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  QLineEdit* ValueEdit() const { return valueEdit_; }

 private:
  QGroupBox* valueGroup_;
  QLineEdit* valueEdit_;
};

class TIntegerValueDialog : public TValueDialog, public IIntegerValueDialog {
  Q_OBJECT

 public:
  explicit TIntegerValueDialog(QWidget* parent = nullptr);
  void SetCaption(const WideString& caption) override;
  void SetDefault(int value) override { SetDefaultValue(value); }
  void SetDefaultValue(int value);
  void SetValue(int value) override;
  // Not a whole number (or out of range): 0.
  int GetValue() const override;
  void SetDefaults() override;
  bool Execute() override;

 private:
  int defaultValue_ = 0;
};

class TCommentDialog : public TGsStandardDialog, public ICommentDialog {
  Q_OBJECT

 public:
  explicit TCommentDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void UpdateControls() override;
  void SetCaption(const WideString& caption) override;
  void SetComment(const WideString& comment) override { SetText(comment); }
  WideString GetComment() const override { return GetText(); }
  // The lines of the text, split at CR LF, LF or CR.
  void SetText(const WideString& text);
  // Every line followed by CR LF; an empty memo gives ''.
  WideString GetText() const;
  bool Execute() override;
  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* ClearButton() const { return clearButton_; }

 protected:
  void FormShow() override;

 private:
  void ClearButtonClick();
  QPlainTextEdit* memo_;
  QPushButton* clearButton_;
};

}  // namespace gs
