// The information box (a long text with OK, an optional Cancel and a Help
// button aimed at a help topic or a document file), the language tree
// frame and the language selection dialog around it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/import/import_dialogs.h"
#include "project/document/document_dialogs.h"
#include "uikit/forms.h"

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;

namespace gs {

class TInformationDialog : public TGsDialog, public IInformationDialog {
  Q_OBJECT

 public:
  explicit TInformationDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  bool Execute(const WideString& caption, const WideString& text, const std::string& helpTopic, bool cancelButton,
               const WideString& okCaption) override;

  // Sizes the box to the text: at most 400 pixels of memo, then a scroll bar.
  void SetText(const WideString& text);
  void SetCancelVisible(bool visible);
  void SetOkCaption(const WideString& caption);
  std::string HelpName;

  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QPushButton* HelpButton() const { return helpButton_; }

  // What Help does with HelpName: a document is opened, a topic shown.
  std::function<void(const std::string& document)> OnOpenDocument;
  std::function<void(const std::string& topic)> OnShowTopic;

 protected:
  void FormShow() override;

 private:
  void HelpButtonClick();
  void PlaceButtons();

  QPlainTextEdit* memo_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
  QPushButton* helpButton_;
  bool okCaptionSet_ = false;
};

// A tree of languages: the ones given, or every system language with its
// locales below it. Each node's language belongs to the frame.
class TGsLanguageFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TGsLanguageFrame(QWidget* parent = nullptr);
  ~TGsLanguageFrame() override;

  // Switches to given languages; one without a language code is not listed.
  void AddLanguage(const TGsProjectLanguage& language);
  // Builds the tree once.
  void Fill();
  // The language of the selected node; nullptr when none.
  const TGsProjectLanguage* GetLanguage() const;
  // Its full locale code, '' when none.
  AnsiString GetLanguageCode() const;
  // The first node whose full code is exactly the code; none clears.
  void SelectLanguage(const AnsiString& code);

  QTreeWidget* Languages() const { return tree_; }
  std::function<void()> OnDoubleClick;

 private:
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, std::unique_ptr<TGsProjectLanguage> language,
                           const WideString& caption);

  QTreeWidget* tree_;
  std::vector<const TGsProjectLanguage*> given_;
  bool languagesGiven_ = false;
  bool filled_ = false;
  std::vector<std::unique_ptr<TGsProjectLanguage>> owned_;
};

class TSelectLanguageDialog : public TGsStandardDialog, public ISelectLanguageDialog {
  Q_OBJECT

 public:
  explicit TSelectLanguageDialog(QWidget* parent = nullptr);
  void Retranslate() override;

  void AddLanguage(const TGsProjectLanguage& language) { frame_->AddLanguage(language); }
  bool Execute(const std::vector<const TGsProjectLanguage*>& offered) override;
  const TGsCulture* GetLanguage() const override { return frame_->GetLanguage(); }
  TGsLanguageFrame* LanguageFrame() const { return frame_; }

 protected:
  void FormShow() override;

 private:
  QGroupBox* group_;
  TGsLanguageFrame* frame_;
};

}  // namespace gs
