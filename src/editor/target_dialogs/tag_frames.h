// Source-like targets find their strings through comment tags: a string is
// scanned when a comment starting with a comment tag follows it on its line
// and skipped when an exclude tag does. These frames edit the two tag lists
// (each one text with the tags separated by ';') and show a live sample line
// in the target's source language; TStringListDialog is the small list
// editor behind their "..." buttons.
#pragma once

#include <functional>
#include <string>

#include "project/targets/language_definitions.h"
#include "uikit/forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace gs {

// A list box with buttons that move its selected item up and down and
// remove it.
class TListFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TListFrame(QWidget* parent = nullptr);

  void UpdateControls() override;
  void Retranslate() override;
  // Selects the index (when it is not selected already).
  void SetItemIndex(int index);
  int ItemIndex() const;

  void RemoveButtonClick();
  void UpButtonClick();
  void DownButtonClick();

  QListWidget* List = nullptr;
  QToolButton* UpButton = nullptr;
  QToolButton* DownButton = nullptr;
  QToolButton* RemoveButton = nullptr;
};

class TStringListDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TStringListDialog(QWidget* parent = nullptr);

  // The list from the parts of the text between separators.
  void SetText(const WideString& text);
  // The items joined by the separator.
  WideString GetText() const;
  void SetGroupCaption(const WideString& caption);

  void UpdateControls() override;
  void Retranslate() override;

  void AddButtonClick();
  void ReplaceButtonClick();
  void DefaultButtonClick();

  char16_t Separator = u';';
  WideString DefaultText;

  QGroupBox* ListGroup = nullptr;
  QLineEdit* Edit = nullptr;
  QPushButton* ReplaceButton = nullptr;
  QPushButton* AddButton = nullptr;
  TListFrame* ListFrame = nullptr;
  QPushButton* DefaultButton = nullptr;

 private:
  // False (and says so) when the edit's text is listed already.
  bool CheckDuplicate();
};

class TTagsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TTagsFrame(QWidget* parent = nullptr);

  WideString GetTags() const;
  void SetTags(const WideString& tags);
  // Runs the list editor on the tags; OK takes its text.
  void EditTags(const WideString& caption, const WideString& groupCaption, const WideString& defaultText);
  void ShowSample(const WideString& statement, const WideString& commentStart, bool limit);
  // The statement and comment start of the sample in the frame's language.
  virtual void BuildSample(WideString& statement, WideString& commentStart) const;
  virtual void ButtonClick() {}
  void Retranslate() override;

  TSourceCodeLanguage SourceLanguage = sclCustom;
  WideString FallbackStatement;
  WideString FallbackCommentStart = u"//";
  // When set, it gives the sample's statement and comment start.
  std::function<void(TTagsFrame& frame, WideString& statement, WideString& commentStart)> OnSample;

  QGroupBox* Group = nullptr;
  QLabel* SampleLabel = nullptr;
  QLineEdit* TagsEdit = nullptr;
  QPushButton* Button = nullptr;

 protected:
  // The sample text of the frame and the statements the languages wrap it in.
  virtual WideString SampleText() const = 0;
  virtual bool IsExclude() const = 0;
  void ShowOwnSample(bool limit);
};

class TCommentTagsFrame : public TTagsFrame {
  Q_OBJECT

 public:
  explicit TCommentTagsFrame(QWidget* parent = nullptr);
  void SetDefaults() override;
  void ButtonClick() override;
  void UpdateControls() override;
  void Retranslate() override;

 protected:
  WideString SampleText() const override;
  bool IsExclude() const override { return false; }
};

class TExcludeTagsFrame : public TTagsFrame {
  Q_OBJECT

 public:
  explicit TExcludeTagsFrame(QWidget* parent = nullptr);
  void SetDefaults() override;
  void ButtonClick() override;
  void UpdateControls() override;
  void Retranslate() override;

 protected:
  WideString SampleText() const override;
  bool IsExclude() const override { return true; }
};

class TAllTagsFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TAllTagsFrame(QWidget* parent = nullptr);
  void SetDefaults() override;
  // Both frames' source language, and their samples.
  void SetSourceLanguage(TSourceCodeLanguage language);

  TCommentTagsFrame* CommentTagsFrame = nullptr;
  TExcludeTagsFrame* ExcludeTagsFrame = nullptr;
};

}  // namespace gs
