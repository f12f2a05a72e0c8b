// Picking the files to localize or import and telling their kind: the
// file-selection frame (a folder combo, a file list filtered by the kinds
// the program knows, and the filter box), the file-type frame that offers
// the kinds a chosen file may be, and the dialog that picks a kind by
// platform. In import mode the frame also offers the import kinds and the
// resource DLLs of the project languages, and lists every file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/import/import_targets.h"
#include "project/targets/targets.h"
#include "uikit/forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;
class QTreeView;

namespace gs {

class TDocument;

// One entry of the filter list: a sample of a target or import kind (nil
// for the generic entries), its wildcard patterns and its description.
class TFilterItem {
 public:
  // Empty patterns and description stand for the kind's own.
  TFilterItem(std::unique_ptr<TTarget> target, TTargetClass targetClass, TImportTargetClass importClass,
              WideString patterns = WideString(), WideString description = WideString());

  bool IsGeneric() const { return !target_; }
  TTarget* Target() const { return target_.get(); }
  // The kind's class; nil for generic entries (and for import kinds).
  TTargetClass GetTargetClass() const { return targetClass_; }
  // The import kind's class; nil for every other entry.
  TImportTargetClass GetImportClass() const { return importClass_; }
  // The registered name of either class; '' for generic entries.
  std::string GetClassName() const;
  WideString GetDescription() const;
  WideString GetPatterns() const;
  // The file's extension against each pattern less its leading "*.".
  bool Matches(const std::string& fileName) const;

 private:
  std::unique_ptr<TTarget> target_;
  TTargetClass targetClass_;
  TImportTargetClass importClass_;
  WideString patterns_;
  WideString description_;
};

// The view styles of the file list.
enum TFileViewStyle : int { fvsIcon = 0, fvsSmallIcon = 1, fvsList = 2, fvsReport = 3 };

class TSelectFileFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TSelectFileFrame(QWidget* parent = nullptr);
  ~TSelectFileFrame() override;

  // Every file is listed and the resource-DLL and import kinds are offered;
  // set before Fill.
  bool ImportMode = false;

  // Rebuilds the filter list for the document (nil: none) and the language
  // (-1: all the document's), then applies "All supported files".
  void Fill(TDocument* document, int languageIndex);
  TDocument* Document() const { return document_; }

  // The listed folder, without a trailing separator.
  std::string GetPath() const;
  void SetPath(const std::string& path);
  void GoUp();

  // The patterns of the chosen entry, else the typed text.
  WideString GetFilter() const;
  // The entries, "Select file types..." not counted.
  int GetFilterCount() const { return static_cast<int>(filters_.size()); }
  TFilterItem* GetFilterItem(int index) const;
  // Nil when no entry is chosen (a typed filter).
  TFilterItem* GetSelectedFilter() const;
  // Chooses an entry of the box (the last may be "Select file types...")
  // and applies it.
  void SelectFilterIndex(int index);
  // Applies typed wildcards as typing in the box does.
  void SetFilterText(const WideString& text);

  // The selected entries of the list, files or folders, in list order.
  int GetFileCount() const;
  std::string GetFile(int index) const;
  // '' when nothing is selected or the first selected entry is a folder;
  // otherwise its path, whose folder becomes the current folder.
  std::string GetFileName() const;
  // Lists the files' folder and selects them (all in one folder).
  void SelectFiles(const std::vector<std::string>& files);
  // The listed entries' paths, in list order.
  std::vector<std::string> ListedPaths() const;
  // Whether an entry of that name would be listed under the filter.
  bool MayAdd(const std::string& fileName, bool folder) const;

  void SetViewStyle(TFileViewStyle style);
  TFileViewStyle ViewStyle() const { return viewStyle_; }

  void Retranslate() override;

  QComboBox* DirCombo() const { return dirCombo_; }
  QComboBox* FilterCombo() const { return filterCombo_; }
  QTreeView* FileList() const { return reportView_; }
  QToolButton* UpButton() const { return upButton_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplyFilter();
  void FilterComboChange(int index);
  void Relist();
  void FillDirCombo();
  void Preselect();
  void SelectRow(int row);
  void OpenRow(int row);
  bool RowIsFolder(int row) const;
  std::string RowPath(int row) const;
  std::vector<int> SelectedRows() const;

  TDocument* document_ = nullptr;
  int languageIndex_ = -1;
  std::vector<std::unique_ptr<TFilterItem>> filters_;
  bool hasSelectEntry_ = false;
  std::string path_;
  TFileViewStyle viewStyle_ = fvsReport;
  bool filling_ = false;

  QToolButton* upButton_;
  QLabel* filterLabel_;
  QComboBox* dirCombo_;
  QComboBox* filterCombo_;
  QStackedWidget* views_;
  QTreeView* reportView_;
  QListView* listView_;
  QStandardItemModel* model_;
  QItemSelectionModel* selection_;
  QMenu* popupMenu_;
};

class TSelectFileTypeFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TSelectFileTypeFrame(QWidget* parent = nullptr);

  // Binds the frame to the file frame and sets its caption; the list is
  // built by BuildList.
  void Fill(TSelectFileFrame* fileFrame);
  // Builds and preselects the list; the number of entries.
  int BuildList();
  int Count() const;
  TFilterItem* GetItem(int index) const;
  TFilterItem* GetSelectedItem() const;
  void SelectItem(int index);
  // The chosen kind's class; nil when none.
  TTargetClass GetFileType() const;
  bool IsMultiFileKind() const;
  bool ShowAll() const;
  bool AllFiles() const;
  bool SubDirectories() const;

  void UpdateControls() override;
  void Retranslate() override;

  QListWidget* List() const { return list_; }
  QCheckBox* ShowAllCheck() const { return showAllCheck_; }
  QCheckBox* AllFilesCheck() const { return allFilesCheck_; }
  QCheckBox* SubDirsCheck() const { return subDirsCheck_; }
  QLabel* FileLabel() const { return fileLabel_; }

 private:
  TSelectFileFrame* fileFrame_ = nullptr;
  bool singleFile_ = true;
  std::vector<TFilterItem*> items_;
  QLabel* fileLabel_;
  QListWidget* list_;
  QCheckBox* showAllCheck_;
  QCheckBox* allFilesCheck_;
  QCheckBox* subDirsCheck_;
};

// Picks a kind by its platform: the platforms in one group, the kinds of
// the chosen platform in the other.
class TSelectFileTypeDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TSelectFileTypeDialog(QWidget* parent = nullptr);
  ~TSelectFileTypeDialog() override;

  bool ImportMode = false;

  // The checked kind: a target class, or (platform 0) an import class.
  TTargetClass GetFileType() const;
  TImportTargetClass GetImportType() const;
  // The registered name of the checked kind; '' when none is checked.
  std::string GetFileTypeName() const;
  // The checked platform; 2 when none is.
  int GetPlatform() const;
  // Checks a platform as a click does.
  void ClickPlatform(int platform);

  QRadioButton* PlatformRadio(int platform) const;
  std::vector<QRadioButton*> FileTypeRadios() const { return typeRadios_; }
  void Retranslate() override;

 protected:
  void FormShow() override;

 private:
  void BuildPlatforms();
  QGroupBox* platformGroup_;
  QGroupBox* typeGroup_;
  std::vector<std::unique_ptr<TTarget>> samples_;
  std::vector<TTargetClass> sampleClasses_;
  std::vector<QRadioButton*> platformRadios_;
  std::vector<QRadioButton*> typeRadios_;
  std::vector<TTargetClass> typeClasses_;
  std::vector<TImportTargetClass> importClasses_;
};

// A file name with a browse button; the descendants give the browse
// dialog's title and filter.
class TFileFrame : public TGsFrame {
  Q_OBJECT

 public:
  explicit TFileFrame(QWidget* parent = nullptr);
  std::string GetFileName() const;
  // Reports a change only when the name differs.
  void SetFileName(const std::string& name);
  virtual WideString GetDialogTitle() const = 0;
  virtual WideString GetDialogFilter() const = 0;
  void Retranslate() override;
  QLineEdit* FileEdit() const { return fileEdit_; }

 protected:
  QLabel* FileLabel() const { return fileLabel_; }

 private:
  void FileButtonClick();
  QLabel* fileLabel_;
  QLineEdit* fileEdit_;
  TGsButton* fileButton_;
};

// The Delphi resource string file (.drc) of a Delphi binary.
class TDrcFileFrame : public TFileFrame {
  Q_OBJECT

 public:
  explicit TDrcFileFrame(QWidget* parent = nullptr);
  WideString GetDialogTitle() const override;
  WideString GetDialogFilter() const override;
  void Retranslate() override;
};

}  // namespace gs
