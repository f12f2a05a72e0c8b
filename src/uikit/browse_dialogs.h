// The file and folder dialogs with the program's defaults. Every place that
// asks for a file or folder goes through these routines, so titles, filters,
// options and results are the same everywhere: an empty title is "Select a
// File", an empty filter "All files (*.*)|*.*". Filters are the system's form
// (description|masks|...); on this system "*.*" matches every file, also one
// without a dot, and masks match without regard to case.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

#include "platform/dialog_registry.h"
#include "uikit/forms.h"

class QFileDialog;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace gs {

// What a file dialog is asked for.
struct TBrowseRequest {
  WideString Title;
  WideString Filter;
  int FilterIndex = 1;  // from 1; 0 is taken as 1
  std::string FileName;
  std::string InitialFolder;
  std::string DefaultExtension;  // without the dot
  bool Save = false;
  bool OverwritePrompt = false;  // a save dialog asks before it names an existing file
  bool FileMustExist = false;
  bool MultiSelect = false;
  bool ShowHidden = false;
};

// "Text files (*.txt)|*.txt|All files (*.*)|*.*" as the dialog's name filters
// ("Text files (*.txt)", "All files (*)").
QStringList FilterToNameFilters(const WideString& filter);

// Makes the dialog for a request (tests look at it through the modal runner).
void SetUpFileDialog(QFileDialog& dialog, const TBrowseRequest& request);
// Runs a file dialog; false when cancelled, else the chosen files. A save
// dialog with OverwritePrompt asks (Yes, No) before it returns an existing
// file, and opens again on No.
bool RunFileDialog(const TBrowseRequest& request, QWidget* owner, std::vector<std::string>& chosen);

std::string BrowseFile(const WideString& title, const WideString& filter, const std::string& fileName,
                       std::string& chosen, bool save, QWidget* owner = nullptr, int filterIndex = 1,
                       const std::string& initialFolder = std::string(),
                       const std::string& defaultExtension = std::string());
std::string BrowseSaveFile(const WideString& title, const WideString& filter, const std::string& defaultExtension,
                           std::string& chosen, QWidget* owner = nullptr, int filterIndex = 1,
                           const std::string& initialFolder = std::string(),
                           const std::string& fileName = std::string());
bool BrowseOpenFile(const WideString& title, const WideString& filter, std::string& fileName, QWidget* owner = nullptr);
bool BrowseFiles(std::vector<std::string>& list, const WideString& title, const WideString& filter,
                 QWidget* owner = nullptr, int filterIndex = 1, const std::string& initialFolder = std::string(),
                 const std::string& defaultExtension = std::string());
// The chosen folder (no trailing '/'), '' when cancelled.
std::string BrowseDirectory(const std::string& startFolder, const WideString& caption, std::string& folder);
bool BrowseDirectoryWithHelp(std::string& folder, const WideString& caption, const std::string& helpKeyword);
// At the current folder when Folder is empty.
bool BrowseDirectoryWithContext(std::string& folder, int helpContext);
void BrowseExecutableFile(const WideString& title, QLineEdit* edit, QWidget* owner = nullptr);
void BrowseExecutableInto(const WideString& title, const WideString& filter, QLineEdit* edit, QWidget* owner = nullptr);

// The folder dialog: a tree of the folders from the root of the file system.
class TGsBrowseDirectoryDialog : public TGsStandardDialog {
  Q_OBJECT

 public:
  explicit TGsBrowseDirectoryDialog(QWidget* parent = nullptr);
  QTreeView* ShellTree() const { return shellTree_; }
  void SetDirectory(const std::string& folder);
  // The selected folder without a trailing '/' ('' when none).
  std::string GetDirectory() const;
  void Retranslate() override;

 private:
  QFileSystemModel* model_;
  QTreeView* shellTree_;
};

// The open and save dialogs behind the model's IFileDialog.
class TQtFileDialog : public IFileDialog {
 public:
  explicit TQtFileDialog(QWidget* owner = nullptr) : owner_(owner) {}
  bool Execute(const TFileDialogOptions& options, std::string& fileName) override;

 private:
  QWidget* owner_;
};

}  // namespace gs
