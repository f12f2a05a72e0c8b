// Choosing the languages of a project: every language the system knows as a
// tree with flags (a language with several locales has one child per
// country) and the chosen languages in their order, with the questions
// asked when a country form is added. The "Languages" dialog of the project
// is this frame with OK, Cancel and Help.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/project_languages.h"
#include "project/document/document_dialogs.h"
#include "uikit/forms.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TGsSystemLanguages;
class TGsFlags;

class TLanguagesFrame : public TGsFrame {
  Q_OBJECT

 public:
  // The tree shows the registry's languages (the system's when none is
  // given) with the flags' pictures.
  explicit TLanguagesFrame(QWidget* parent = nullptr, const TGsSystemLanguages* registry = nullptr,
                           const TGsFlags* flags = nullptr);
  ~TLanguagesFrame() override;

  // The Remove button (not a drag) asks first.
  bool ConfirmRemove = true;

  void AddLanguage(const TGsProjectLanguage& language);
  void AddLanguageCode(const AnsiString& code);
  // The list language of that full locale code; nil for none.
  TGsProjectLanguage* FindLanguage(const AnsiString& code) const;
  void ClearLanguages();
  // Copies of the list's languages in order; the frame keeps the list.
  const TGsProjectLanguages& GetLanguages();
  void SetLanguages(const TGsProjectLanguages& languages);
  int LanguageCount() const { return static_cast<int>(languages_.size()); }
  TGsProjectLanguage* GetLanguage(int index) const { return languages_.at(static_cast<std::size_t>(index)).get(); }
  bool CanReorder() const;

  // The Add button: the selected tree language, after the questions.
  void AddSelected();
  // The Remove button; ask: the confirmation (when ConfirmRemove is set).
  void RemoveSelected(bool ask);
  void MoveSelected(int delta);
  // What a drop does: a tree node dropped on the list is added; a list item
  // dropped on the tree is removed without asking; one dropped on another
  // item of the list takes its place (only while reordering is possible).
  void DropTreeNodeOnList();
  void DropListItemOnTree();
  // False when the move is not allowed (the native pseudo-language).
  bool DropListItemAt(int from, int to);

  void UpdateControls() override;
  void Retranslate() override;

  QTreeWidget* SystemLanguagesView() const { return tree_; }
  QListWidget* LanguageView() const { return list_; }
  QPushButton* AddLanguageButton() const { return addButton_; }
  QPushButton* RemoveButton() const { return removeButton_; }
  QPushButton* UpButton() const { return upButton_; }
  QPushButton* DownButton() const { return downButton_; }
  // The tree node whose language has the code (full locale code); nil.
  QTreeWidgetItem* FindTreeNode(const AnsiString& code) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TTreeEntry {
    std::unique_ptr<TGsProjectLanguage> Language;
    WideString CountryName;
  };
  void FillTree();
  TTreeEntry* EntryOf(const QTreeWidgetItem* item) const;
  void InsertLanguage(int index, const TGsProjectLanguage& language);
  static WideString CaptionOf(const TGsProjectLanguage& language);
  // A list item's language has no code (the native pseudo-language).
  bool IsNativeItem(int index) const;

  const TGsSystemLanguages& registry_;
  const TGsFlags& flags_;
  std::vector<std::unique_ptr<TTreeEntry>> entries_;
  std::vector<std::unique_ptr<TGsProjectLanguage>> languages_;
  TGsProjectLanguages result_;
  QLabel* treeLabel_;
  QTreeWidget* tree_;
  QLabel* listLabel_;
  QListWidget* list_;
  QPushButton* addButton_;
  QPushButton* removeButton_;
  QPushButton* upButton_;
  QPushButton* downButton_;
};

// "Languages": the project's languages in the frame; OK needs one at least.
class TLanguagesDialog : public TGsStandardDialog, public ILanguagesDialog {
  Q_OBJECT

 public:
  explicit TLanguagesDialog(QWidget* parent = nullptr, const TGsSystemLanguages* registry = nullptr,
                            const TGsFlags* flags = nullptr);
  ~TLanguagesDialog() override;

  TLanguagesFrame* Frame() const { return frame_; }
  void Retranslate() override;

  // ILanguagesDialog.
  void AddLanguage(const TLanguage& language) override;
  bool Execute() override;
  int Count() const override;
  const TLanguage& Get(int index) const override;

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  TLanguagesFrame* frame_;
  mutable std::vector<std::unique_ptr<TLanguage>> result_;
};

}  // namespace gs
