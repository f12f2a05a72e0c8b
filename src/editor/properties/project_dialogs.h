// The dialogs that edit the project as a whole: "Project Options" (the
// exclusion characters, the validation symbols, the translate-only flag and
// the summary), "Targets" (the project's targets edited on copies in a
// document of the dialog's own) and "Add Target" (one sample per registered
// target kind).
#pragma once

#include <memory>
#include <vector>

#include "editor/properties/node_dialog.h"
#include "project/document/document_commands.h"
#include "project/document/document_dialogs.h"
#include "uikit/forms.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace gs {

class TDocument;
class TTarget;

class TDocumentDialog : public TGsPageControlDialog, public IDocumentDialog {
  Q_OBJECT

 public:
  explicit TDocumentDialog(QWidget* parent = nullptr);

  void LoadFromDocument(const TDocument& document);
  // The nine values; the document is marked modified.
  void SaveToDocument(TDocument& document);
  void SetDefaults() override;
  void UpdateControls() override;
  void Retranslate() override;

  // IDocumentDialog.
  void Load(const TDocument& document) override { LoadFromDocument(document); }
  bool Execute() override { return ShowModal() == mrOk; }
  void Store(TDocument& document) override { SaveToDocument(document); }

  QWidget* SettingsTabSheet() const { return settingsSheet_; }
  QWidget* SummaryTabSheet() const { return summarySheet_; }
  QCheckBox* UseExcludeCharsCheckBox() const { return useExcludeChars_; }
  QLineEdit* ExcludeCharsEdit() const { return excludeChars_; }
  QCheckBox* ExcludeControlCharsCheckBox() const { return excludeControl_; }
  QCheckBox* ExcludeWhiteSpacesCheckBox() const { return excludeWhite_; }
  QCheckBox* ExchangedCheckBox() const { return exchanged_; }
  QLineEdit* SymbolCharsEdit() const { return symbolChars_; }
  QLineEdit* SummaryAuthorEdit() const { return author_; }
  QLineEdit* SummaryOrganizationEdit() const { return organization_; }
  QPlainTextEdit* SummaryDescriptionMemo() const { return description_; }

 private:
  QWidget* settingsSheet_;
  QWidget* summarySheet_;
  QCheckBox* useExcludeChars_;
  QGroupBox* excludeGroup_;
  QLineEdit* excludeChars_;
  QCheckBox* excludeControl_;
  QCheckBox* excludeWhite_;
  QCheckBox* exchanged_;
  QGroupBox* symbolsGroup_;
  QLineEdit* symbolChars_;
  QLabel* authorLabel_;
  QLineEdit* author_;
  QLabel* organizationLabel_;
  QLineEdit* organization_;
  QLabel* descriptionLabel_;
  QPlainTextEdit* description_;
};

// "Targets": copies of the project's targets (each with its edit key) in a
// document of the dialog's own; the caller takes the result from it.
class TTargetsDialog : public TGsStandardDialog, public ITargetsDialog {
  Q_OBJECT

 public:
  explicit TTargetsDialog(QWidget* parent = nullptr);
  ~TTargetsDialog() override;

  void SetDocument(const TDocument& document);
  void UpdateControls() override;
  void Retranslate() override;

  // ITargetsDialog.
  void Load(const TDocument& document) override { SetDocument(document); }
  bool Execute() override { return ShowModal() == mrOk; }
  TDocument& GetDocument() override { return *document_; }

  void NewButtonClick();
  void AddButtonClick();
  void EditButtonClick();
  void RemoveButtonClick();
  // The target of the selected row; nil for none.
  TTarget* SelectedTarget() const;

  QTreeWidget* ListView() const { return listView_; }
  QPushButton* NewButton() const { return newButton_; }
  QPushButton* AddButton() const { return addButton_; }
  QPushButton* EditButton() const { return editButton_; }
  QPushButton* RemoveButton() const { return removeButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TargetAdded(TTarget& target);
  void TargetRemoved(TTarget& target);
  void ShowRow(int row, const TTarget& target);

  std::unique_ptr<TDocument> document_;
  std::vector<TTarget*> rows_;
  QTreeWidget* listView_;
  QPushButton* newButton_;
  QPushButton* addButton_;
  QPushButton* editButton_;
  QPushButton* removeButton_;
};

// "Add Target": one entry per registered target kind, sorted by kind name.
class TSelectTargetDialog : public TGsStandardDialog, public ISelectTargetDialog {
  Q_OBJECT

 public:
  explicit TSelectTargetDialog(QWidget* parent = nullptr);
  ~TSelectTargetDialog() override;

  // Selects the entry of the target's class (nothing for nil).
  void SelectTargetKind(const TTarget* target);
  // The selected sample; nil for none.
  TTarget* GetSelectedTarget() const;
  void Retranslate() override;

  // ISelectTargetDialog.
  void Preselect(TTargetClass targetClass) override;
  bool Execute() override { return ShowModal() == mrOk; }
  TTargetClass GetSelected() const override;

  QListWidget* ListBox() const { return listBox_; }

 private:
  struct TSample {
    TTargetClass Class;
    std::unique_ptr<TTarget> Target;
  };
  std::vector<TSample> samples_;
  QListWidget* listBox_;
};

}  // namespace gs
