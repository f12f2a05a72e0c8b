// The property dialogs every target kind builds on: the target dialog with
// its "Encodings" page (native and default language, native and
// per-language encodings, the duplicate-target test on OK), the file group
// of stored targets with the OK checks, the "Output" page of file targets,
// the "Excluded files" page, file patterns, project files, bundles, the
// dialogs whose pages are read from the file, project groups and the member
// folders of a group.
//
// How a kind's dialog is written:
//   class TKeyTargetDialog : public TFilesTargetDialog {
//    public:
//     explicit TKeyTargetDialog(QWidget* parent = nullptr) : TFilesTargetDialog(parent) {
//       setObjectName("KeyTargetDialog");               // the help topic
//       formatSheet_ = AddPage("FormatSheet");          // appended after the base's pages
//       ... controls on formatSheet_, each with an objectName ...
//       TKeyTargetDialog::Retranslate();
//     }
//     void Retranslate() override {
//       TFilesTargetDialog::Retranslate();
//       setWindowTitle(ToQString(SKeyTargetCaption));
//       SetPageCaption(formatSheet_, ToQString(SKeyFormatSheet));
//     }
//     void LoadFromNode(const TNode& node) override {
//       TFilesTargetDialog::LoadFromNode(node);        // the inherited load first
//       const auto& target = static_cast<const TKeyTarget&>(node);
//       ... controls from the target ...
//     }
//     void SaveToNode(TNode& node) override {
//       TFilesTargetDialog::SaveToNode(node);          // the inherited save first
//       ... the target's setters, which mark the project only on change ...
//     }
//     void SetDefaults() override { TFilesTargetDialog::SetDefaults(); ... }
//     void UpdateControls() override { TFilesTargetDialog::UpdateControls(); ... }
//   };
//   RegisterNodeDialogOf<TKeyTargetDialog>("TKeyTarget");  // "TKeyTargetDialog"
// SaveToNode also fills the working copy (Existing false) before the
// duplicate test, the file filter and enabling rules: write notes into the
// task log only when Existing is set. A kind that names its file overrides
// GetFileDialogTitle; one that reacts to a new file name overrides
// FileNameChanged (calling the inherited one unless it replaces it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/properties/node_dialog.h"
#include "project/targets/targets.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace gs {

class TDocument;
class TLocalizedFileFrame;
class TStorageTarget;

// The filter of a target's file dialog: a "Supported files" entry when the
// target has two or more file types, one entry per type, then all files.
WideString BuildFileFilter(const TTarget& target);

// The text an encoding name is shown with: a Unicode encoding by its
// description, a code page as "description (number)"; a name the code-page
// table lacks is shown (and kept) as "windows-1252".
WideString EncodingDisplayText(AnsiString& name);

// One choice of the encoding lists: the name and its text.
struct TEncodingChoice {
  AnsiString Name;
  WideString Text;
};
// The encodings offered for a script: the Unicode ones whose family is in
// the set (all four for an empty set), then the installed code pages of the
// script whose family is in the set, in table order.
std::vector<TEncodingChoice> EncodingChoices(TGsScriptIndex script, TGsEncodingFamilies families);

class TTargetDialog : public TNodeDialog {
  Q_OBJECT

 public:
  explicit TTargetDialog(QWidget* parent = nullptr);
  ~TTargetDialog() override;

  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  // The output items chosen in the dialog; the base gives the edited
  // target's ({localized file} without one).
  virtual TOutputItems GetOutputItems() const;
  // Shows a set of output items; nothing in the base.
  virtual void ShowOutputItems(TOutputItems items);
  void Retranslate() override;

  // The target being edited (loaded), nil before LoadFromNode.
  const TTarget* EditedTarget() const { return target_; }
  // The document of the edited target; nil for none.
  TDocument* EditedDocument() const;
  // A target of the edited class holding the dialog's current state (saved
  // into it now, with Existing false). Lives in a document of its own with
  // the project's languages.
  TTarget& UpdateWorkingCopy();
  // The working copy as last brought up to date (made on first use).
  TTarget& WorkingCopy();
  // True when another target of the project has the working copy's
  // settings; the information box has then been shown.
  bool IsDuplicateTarget();

  // A page appended to the page control (its caption set in Retranslate
  // with SetPageCaption); descendants lay out their controls on it.
  QWidget* AddPage(const char* objectName);
  QWidget* InsertPage(int index, const char* objectName);
  void SetPageCaption(QWidget* page, const QString& caption);
  void SetPageVisible(QWidget* page, bool visible);
  bool IsPageVisible(QWidget* page) const;

  QGroupBox* OptionsGroup() const { return optionsGroup_; }
  QTabWidget* PageControl() const { return pageControl_; }
  QWidget* EncodingSheet() const { return encodingSheet_; }
  QComboBox* NativeLanguageCombo() const { return nativeLanguageCombo_; }
  QComboBox* NativeEncodingCombo() const { return nativeEncodingCombo_; }
  QLabel* NativeEncodingLabel() const { return nativeEncodingLabel_; }
  QComboBox* DefaultLanguageCombo() const { return defaultLanguageCombo_; }
  QTreeWidget* EncodingList() const { return encodingList_; }
  // The encoding name a row of EncodingList keeps.
  AnsiString RowEncoding(int row) const;
  void SetRowEncoding(int row, AnsiString name);
  // The popup of EncodingList for the selected row: the row language's
  // encodings, the current one checked; choosing one sets the row.
  void FillEncodingsMenu(QMenu& menu);

 protected:
  // The area above the options group (the file group of stored targets).
  QWidget* HeaderArea() const { return headerArea_; }
  void FormCloseQuery(bool& canClose) override;
  // A new native or default language: the encodings back to the working
  // copy's defaults.
  void LanguageChange();
  // The script whose code pages the lists offer for a language code.
  static TGsScriptIndex ScriptOfLanguage(const AnsiString& code);

 private:
  void FillNativeEncodings(const AnsiString& languageCode, const AnsiString& selected);
  void ResetLanguageEncodings();
  void NativeEncodingChange();
  void ShowEncodingsMenu(const QPoint& position);

  const TTarget* target_ = nullptr;
  std::unique_ptr<TDocument> workingDocument_;
  TTarget* workingCopy_ = nullptr;
  // Language codes of the rows of EncodingList, in project order.
  std::vector<AnsiString> rowLanguages_;
  QWidget* headerArea_;
  QGroupBox* optionsGroup_;
  QTabWidget* pageControl_;
  QWidget* encodingSheet_;
  QLabel* nativeLanguageLabel_;
  QComboBox* nativeLanguageCombo_;
  QLabel* nativeEncodingLabel_;
  QComboBox* nativeEncodingCombo_;
  QLabel* defaultLanguageLabel_;
  QComboBox* defaultLanguageCombo_;
  QTreeWidget* encodingList_;
  QMenu* encodingsMenu_;
};

// A target bound to a file: the file group with its browse button and the
// OK checks (a name, no wild cards unless allowed, a duplicate test when
// the file exists, a warning when it does not).
class TStorageTargetDialog : public TTargetDialog {
  Q_OBJECT

 public:
  explicit TStorageTargetDialog(QWidget* parent = nullptr);

  // The title of the browse dialog; empty gives the default title.
  virtual WideString GetFileDialogTitle() const { return {}; }
  virtual bool AllowsWildcards() const { return false; }
  // After every change of the file name, loading included.
  virtual void FileNameChanged() {}

  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  std::string GetFileName() const;
  // Puts a different name into the edit (which runs FileNameChanged).
  void SetFileName(const std::string& fileName);
  // The filter of the working copy's file types.
  WideString GetFileFilter();
  void FileButtonClick();

  QGroupBox* FileGroup() const { return fileGroup_; }
  QLineEdit* FileEdit() const { return fileEdit_; }
  QPushButton* FileButton() const { return fileButton_; }

 protected:
  void FormCloseQuery(bool& canClose) override;
  // The row under the file edit where descendants add their controls.
  QWidget* FileGroupExtra() const { return fileGroupExtra_; }

 private:
  QGroupBox* fileGroup_;
  QLineEdit* fileEdit_;
  QPushButton* fileButton_;
  QWidget* fileGroupExtra_;
};

// A file target: the "Output" page with the localized-file frame.
class TFileTargetDialog : public TStorageTargetDialog {
  Q_OBJECT

 public:
  explicit TFileTargetDialog(QWidget* parent = nullptr);

  // Whether the frame's output-file-name group may be shown.
  virtual bool ShowsOutputFileName() const { return true; }

  void UpdateControls() override;
  void SetDefaults() override;
  void FileNameChanged() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QWidget* OutputSheet() const { return outputSheet_; }
  TLocalizedFileFrame* LocalizedFileFrame() const { return localizedFileFrame_; }

 private:
  QWidget* outputSheet_;
  TLocalizedFileFrame* localizedFileFrame_;
};

// A target that scans several files: the "Excluded files" page.
class TExcludeFileTargetDialog : public TFileTargetDialog {
  Q_OBJECT

 public:
  explicit TExcludeFileTargetDialog(QWidget* parent = nullptr);

  void UpdateControls() override;
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  // The entries in order.
  std::vector<std::string> ExcludedFiles() const;

  void ExcludeListClick();
  void ExcludeButtonClick();
  void ReplaceExcludeButtonClick();
  void AddExcludeButtonClick();
  void InsertButtonClick();
  void RemoveButtonClick();
  void UpButtonClick();
  void DownButtonClick();

  QWidget* ExcludeSheet() const { return excludeSheet_; }
  QListWidget* ExcludeList() const { return excludeList_; }
  QLineEdit* ExcludeEdit() const { return excludeEdit_; }
  QPushButton* ReplaceExcludeButton() const { return replaceButton_; }
  QPushButton* AddExcludeButton() const { return addButton_; }
  QPushButton* ExcludeButton() const { return browseButton_; }
  QToolButton* UpButton() const { return upButton_; }
  QToolButton* InsertButton() const { return insertButton_; }
  QToolButton* RemoveButton() const { return removeButton_; }
  QToolButton* DownButton() const { return downButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Index of the entry equal to the text ignoring case; -1 for none.
  int FindEntry(const QString& text) const;

  QWidget* excludeSheet_;
  QLabel* excludeLabel_;
  QListWidget* excludeList_;
  QLineEdit* excludeEdit_;
  QPushButton* replaceButton_;
  QPushButton* addButton_;
  QPushButton* browseButton_;
  QToolButton* upButton_;
  QToolButton* insertButton_;
  QToolButton* removeButton_;
  QToolButton* downButton_;
};

// A development project: the file group names the project file and the
// output-file-name group is never shown.
class TProjectTargetDialog : public TExcludeFileTargetDialog {
  Q_OBJECT

 public:
  explicit TProjectTargetDialog(QWidget* parent = nullptr);
  bool ShowsOutputFileName() const override { return false; }
  void Retranslate() override;
};

// A pattern of files: wild cards allowed, the sub-folder box; the check box
// and the "Excluded files" page are shown only for a pattern.
class TFilesTargetDialog : public TExcludeFileTargetDialog {
  Q_OBJECT

 public:
  explicit TFilesTargetDialog(QWidget* parent = nullptr);
  bool AllowsWildcards() const override { return true; }
  // Replaces the inherited reaction: a new pattern does not move the
  // output base folder.
  void FileNameChanged() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QCheckBox* SubDirsCheck() const { return subDirsCheck_; }

 private:
  QCheckBox* subDirsCheck_;
};

// A resource bundle: the property-file options on the "Output" page, no
// output-file-name group.
class TBundleTargetDialog : public TFilesTargetDialog {
  Q_OBJECT

 public:
  explicit TBundleTargetDialog(QWidget* parent = nullptr);
  bool ShowsOutputFileName() const override { return false; }
  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;
  void Retranslate() override;

  QGroupBox* OptionsFrame() const { return optionsFrame_; }
  QCheckBox* CommentCheck() const { return commentCheck_; }
  QCheckBox* EmptyLineCheck() const { return emptyLineCheck_; }
  // Bit 0 comments, bit 1 empty lines.
  std::uint8_t GetBundleOptions() const;
  void SetBundleOptions(std::uint8_t options);

 private:
  QGroupBox* optionsFrame_;
  QCheckBox* commentCheck_;
  QCheckBox* emptyLineCheck_;
};

// A dialog whose pages are read from the file: loading ends with the
// file-name reaction once more, so they always show the loaded file.
class TTreeViewTargetDialog : public TFileTargetDialog {
  Q_OBJECT

 public:
  explicit TTreeViewTargetDialog(QWidget* parent = nullptr);
  void LoadFromNode(const TNode& node) override;
};

// A project group (solution); its members have dialogs of their own.
class TProjectGroupTargetDialog : public TStorageTargetDialog {
  Q_OBJECT

 public:
  explicit TProjectGroupTargetDialog(QWidget* parent = nullptr);
};

// A member project of a group: only its output naming.
class TProjectFolderDialog : public TNodeDialog {
  Q_OBJECT

 public:
  explicit TProjectFolderDialog(QWidget* parent = nullptr);

  void SetDefaults() override;
  void SaveToNode(TNode& node) override;
  void LoadFromNode(const TNode& node) override;

  TLocalizedFileFrame* LocalizedFileFrame() const { return localizedFileFrame_; }

 private:
  TLocalizedFileFrame* localizedFileFrame_;
};

}  // namespace gs
