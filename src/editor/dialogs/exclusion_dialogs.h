// The project's exclusion lists edited on a copy: excluded contexts and
// excluded natives (each with removal and an item file to export and
// import), and the findings excluded from validation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "project/document/document_commands.h"
#include "project/document/validation_settings.h"
#include "project/model/fields.h"
#include "uikit/forms.h"

class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QStatusBar;

namespace gs {

// The item file of excluded contexts: root "contexts", one "item" per context.
void WriteContextsFile(const std::string& fileName, const std::vector<WideString>& contexts);
// "The file does not contain contexts" when the root is another element.
std::vector<WideString> ReadContextsFile(const std::string& fileName);
// The item file of excluded natives is the field list's own file; another
// root fails with "The file does not contain fields".
void ReadNativesFile(const std::string& fileName, TFieldList& natives);

// What the three list dialogs share: the list with its Remove and Remove
// All buttons and, where the list has a file, Export and Import.
class TExcludedListDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  TExcludedListDialog(QWidget* parent, bool withFiles);
  void Retranslate() override;
  void UpdateControls() override;

  QPushButton* RemoveButton() const { return removeButton_; }
  QPushButton* RemoveAllButton() const { return removeAllButton_; }
  QPushButton* ExportButton() const { return exportButton_; }
  QPushButton* ImportButton() const { return importButton_; }

  void RemoveButtonClick();
  void RemoveAllButtonClick();
  void ExportButtonClick();
  void ImportButtonClick();

 protected:
  virtual int ItemCount() const = 0;
  // -1 when none.
  virtual int SelectedIndex() const = 0;
  virtual void SelectIndex(int index) = 0;
  virtual void DeleteItem(int index) = 0;
  virtual void DeleteAll() = 0;
  // The name proposed for an export, without extension.
  virtual std::string ExportName() const { return std::string(); }
  virtual void ExportTo(const std::string&) {}
  virtual void ImportFrom(const std::string&) {}
  virtual void Reload() = 0;

 private:
  WideString ItemFilter() const;
  QPushButton* removeButton_;
  QPushButton* removeAllButton_;
  QPushButton* exportButton_ = nullptr;
  QPushButton* importButton_ = nullptr;
};

class TExcludedContextsDialog : public TExcludedListDialog, public IExcludedContextsDialog {
  Q_OBJECT

 public:
  explicit TExcludedContextsDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void Load(const TDocument& document) override;
  void LoadFrom(const std::vector<WideString>& contexts);
  bool Execute() override { return ShowModal() == mrOk; }
  std::vector<WideString> GetContexts() const override { return items_; }
  const std::vector<WideString>& Items() const { return items_; }
  QListWidget* ListBox() const { return list_; }
  QPlainTextEdit* ContextMemo() const { return memo_; }

 protected:
  int ItemCount() const override { return static_cast<int>(items_.size()); }
  int SelectedIndex() const override;
  void SelectIndex(int index) override;
  void DeleteItem(int index) override;
  void DeleteAll() override { items_.clear(); }
  std::string ExportName() const override { return "Contexts"; }
  void ExportTo(const std::string& fileName) override { WriteContextsFile(fileName, items_); }
  void ImportFrom(const std::string& fileName) override { items_ = ReadContextsFile(fileName); }
  void Reload() override;

 private:
  void ShowSelected();
  std::vector<WideString> items_;
  QListWidget* list_;
  QPlainTextEdit* memo_;
};

class TExcludedNativesDialog : public TExcludedListDialog, public IExcludedNativesDialog {
  Q_OBJECT

 public:
  explicit TExcludedNativesDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void Load(const TDocument& document) override;
  bool Execute() override { return ShowModal() == mrOk; }
  const TFieldList& GetNatives() const override { return natives_; }
  QListWidget* ListBox() const { return list_; }

 protected:
  int ItemCount() const override { return natives_.Count(); }
  int SelectedIndex() const override;
  void SelectIndex(int index) override;
  void DeleteItem(int index) override { natives_.Delete(index); }
  void DeleteAll() override { natives_.Clear(); }
  std::string ExportName() const override { return "Natives"; }
  void ExportTo(const std::string& fileName) override { natives_.SaveToFile(fileName); }
  void ImportFrom(const std::string& fileName) override { ReadNativesFile(fileName, natives_); }
  void Reload() override;

 private:
  TFieldList natives_;
  QListWidget* list_;
};

class TExcludedValidationsDialog : public TExcludedListDialog, public IExcludedValidationsDialog {
  Q_OBJECT

 public:
  explicit TExcludedValidationsDialog(QWidget* parent = nullptr);
  void Retranslate() override;
  void Load(const TDocument& document) override;
  bool Execute() override { return ShowModal() == mrOk; }
  const TExcludedValidationList& GetValidations() const override { return list_; }
  QTreeWidget* ListView() const { return view_; }
  // Column 0 the validation's name, 1 the context, 2 the native.
  static WideString ListViewText(int column, const TExcludedValidation& item);

 protected:
  int ItemCount() const override { return list_.Count(); }
  int SelectedIndex() const override;
  void SelectIndex(int index) override;
  void DeleteItem(int index) override { list_.Delete(index); }
  void DeleteAll() override { list_.Clear(); }
  void Reload() override;

 private:
  TExcludedValidationList list_;
  QTreeWidget* view_;
};

}  // namespace gs
