/*
 * Lets the user pick files and folders in modal Qt dialogs. The file functions fill a
 * TBrowseRequest and hand it to RunFileDialog, which has SetUpFileDialog prepare a QFileDialog,
 * runs it and asks about overwriting. The folder functions go through RunDirectoryDialog, which
 * shows the folder tree of TGsBrowseDirectoryDialog. Paths are UTF-8 strings for the callers and
 * QStrings inside the dialogs. Cancelling differs between the functions: some empty the caller's
 * variable, others return false and leave it as it was.
 */
#include "uikit/browse_dialogs.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/file_utils.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"
#include "uikit/screen_scale.h"
#include "uikit/uikit_strings.h"

namespace gs {
namespace fs = std::filesystem;

namespace {

WideString OrDefault(const WideString& text, const ResourceString& fallback) {
  return text.empty() ? LoadResString(fallback) : text;
}

// The error_code overload keeps a failed lookup from throwing; it then counts as no file. A folder
// of that name gives false too, so it brings up no overwrite question.
bool FileExistsAt(const std::string& name) {
  std::error_code ec;
  return fs::is_regular_file(name, ec);
}

}  // namespace

// Turns the description|masks pairs into Qt's form, one entry per pair: "Text
// (*.txt)|*.txt;*.text|All|*.*" gives "Text (*.txt *.text)" and "All (*)". The loop's bound passes
// over a last description that has no masks after it.
QStringList FilterToNameFilters(const WideString& filter) {
  QStringList parts = ToQString(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QStringList masks;
    for (const QString& mask : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString m = mask.trimmed();
      // "*.*" means every file, also one without a dot.
      masks << (m == u"*.*" ? QStringLiteral("*") : m);
    }
    if (masks.isEmpty()) continue;
    // The dialog reads the masks from the parentheses at the end, so those of
    // the description are replaced by the real ones.
    if (description.endsWith(u')')) {
      // Only the last parenthesis is cut, so "Text (old) (*.txt)" keeps "Text (old)" as its
      // description.
      const qsizetype open = description.lastIndexOf(u'(');
      if (open >= 0) description = description.left(open).trimmed();
    }
    filters << description + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QStringLiteral(")");
  }
  return filters;
}

void SetUpFileDialog(QFileDialog& dialog, const TBrowseRequest& request) {
  dialog.setWindowTitle(ToQString(OrDefault(request.Title, SSelectFile)));
  const QStringList filters = FilterToNameFilters(OrDefault(request.Filter, SAllFilesFilter));
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1, and anything lower also means the first entry: 2 selects
  // filters[1], while 1 and 0 select filters[0]. An index past the end selects nothing here and
  // leaves the dialog's own choice.
  const int index = std::max(request.FilterIndex, 1) - 1;
  if (index < filters.size()) dialog.selectNameFilter(filters[index]);
  dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // MultiSelect is tested first and so decides over Save and FileMustExist. A single-file save
  // dialog gets AnyFile, since the name typed there need not exist yet.
  if (request.MultiSelect)
    dialog.setFileMode(QFileDialog::ExistingFiles);
  else if (!request.Save && request.FileMustExist)
    dialog.setFileMode(QFileDialog::ExistingFile);
  else
    dialog.setFileMode(QFileDialog::AnyFile);
  // The overwrite question is ours (RunFileDialog), asked through the
  // program's message boxes.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (request.ShowHidden) dialog.setFilter(dialog.filter() | QDir::Hidden);
  dialog.setDefaultSuffix(Utf8ToQString(request.DefaultExtension));
  // A folder in FileName takes precedence over InitialFolder: "/work/a.txt" opens /work with a.txt
  // selected, while a bare "a.txt" opens InitialFolder when one is given.
  const fs::path name(request.FileName);
  if (name.has_parent_path())
    dialog.setDirectory(Utf8ToQString(name.parent_path().string()));
  else if (!request.InitialFolder.empty())
    dialog.setDirectory(Utf8ToQString(request.InitialFolder));
  if (!request.FileName.empty()) dialog.selectFile(Utf8ToQString(name.filename().string()));
}

// Returns true only with at least one name in chosen, which lets the callers take files.front()
// unchecked. After false the list must not be used: it can still hold a name whose overwriting was
// declined before the dialog was cancelled.
bool RunFileDialog(const TBrowseRequest& request, QWidget* owner, std::vector<std::string>& chosen) {
  TBrowseRequest current = request;
  for (;;) {
    QFileDialog dialog(owner);
    dialog.setObjectName("FileDialog");
    SetUpFileDialog(dialog, current);
    if (ExecModal(dialog) != QDialog::Accepted) return false;
    chosen.clear();
    for (const QString& file : dialog.selectedFiles()) chosen.push_back(QStringToUtf8(file));
    if (chosen.empty()) return false;
    if (current.Save && current.OverwritePrompt && FileExistsAt(chosen.front()) &&
        !UserInterface().AskYesNo(Format(SFileExistsReplace, {chosen.front()}), std::string())) {
      // The copy of the request takes over the declined name, so the next round builds a new
      // dialog that opens in that folder with the name filled in.
      current.FileName = chosen.front();
      continue;
    }
    return true;
  }
}

// Gives the choice both as the result and in chosen; cancelling empties both. The request copies
// fileName before chosen is written, so a caller may pass one variable for the two.
std::string BrowseFile(const WideString& title, const WideString& filter, const std::string& fileName,
                       std::string& chosen, bool save, QWidget* owner, int filterIndex,
                       const std::string& initialFolder, const std::string& defaultExtension) {
  TBrowseRequest request;
  request.Title = title;
  request.Filter = filter;
  request.FileName = fileName;
  request.DefaultExtension = defaultExtension;
  request.InitialFolder = initialFolder;
  request.FilterIndex = filterIndex;
  request.Save = save;
  request.OverwritePrompt = save;
  request.FileMustExist = !save;
  std::vector<std::string> files;
  chosen = RunFileDialog(request, owner, files) ? files.front() : std::string();
  return chosen;
}

std::string BrowseSaveFile(const WideString& title, const WideString& filter, const std::string& defaultExtension,
                           std::string& chosen, QWidget* owner, int filterIndex, const std::string& initialFolder,
                           const std::string& fileName) {
  TBrowseRequest request;
  request.Title = title;
  request.Filter = filter;
  request.DefaultExtension = defaultExtension;
  request.FilterIndex = filterIndex;
  request.InitialFolder = initialFolder;
  request.FileName = fileName;
  request.Save = true;
  request.OverwritePrompt = true;
  std::vector<std::string> files;
  chosen = RunFileDialog(request, owner, files) ? files.front() : std::string();
  return chosen;
}

// Unlike BrowseFile, this leaves fileName as it was on cancelling; the name passed in is also
// where the dialog starts.
bool BrowseOpenFile(const WideString& title, const WideString& filter, std::string& fileName, QWidget* owner) {
  TBrowseRequest request;
  request.Title = title;
  request.Filter = filter;
  request.FileName = fileName;
  request.ShowHidden = true;
  std::vector<std::string> files;
  if (!RunFileDialog(request, owner, files)) return false;
  fileName = files.front();
  return true;
}

// The choice replaces the former contents of the list instead of adding to them; cancelling leaves
// the list alone.
bool BrowseFiles(std::vector<std::string>& list, const WideString& title, const WideString& filter, QWidget* owner,
                 int filterIndex, const std::string& initialFolder, const std::string& defaultExtension) {
  TBrowseRequest request;
  request.Title = title;
  request.Filter = filter;
  request.FilterIndex = filterIndex;
  request.InitialFolder = initialFolder;
  request.DefaultExtension = defaultExtension;
  request.MultiSelect = true;
  request.FileMustExist = true;
  std::vector<std::string> files;
  if (!RunFileDialog(request, owner, files)) return false;
  list = std::move(files);
  return true;
}

namespace {
// Runs the folder dialog at the folder; the chosen folder, '' when cancelled.
std::string RunDirectoryDialog(const std::string& folder, const WideString& caption, const std::string& helpKeyword) {
  TGsBrowseDirectoryDialog dialog;
  // The constructor has already set the default title through Retranslate, so the caption must
  // come after it; a later Retranslate would put the default back.
  if (!caption.empty()) dialog.setWindowTitle(ToQString(caption));
  if (!helpKeyword.empty()) dialog.SetHelpKeyword(helpKeyword);
  dialog.SetDirectory(folder);
  if (dialog.ShowModal() != mrOk) return std::string();
  return dialog.GetDirectory();
}
}  // namespace

std::string BrowseDirectory(const std::string& startFolder, const WideString& caption, std::string& folder) {
  folder = RunDirectoryDialog(startFolder, caption, std::string());
  return folder;
}

// An empty result stands both for cancelling and for accepting with no current folder; either way
// folder keeps its value.
bool BrowseDirectoryWithHelp(std::string& folder, const WideString& caption, const std::string& helpKeyword) {
  const std::string chosen = RunDirectoryDialog(folder, caption, helpKeyword);
  if (chosen.empty()) return false;
  folder = chosen;
  return true;
}

bool BrowseDirectoryWithContext(std::string& folder, int helpContext) {
  std::error_code ec;
  // With no folder given, the dialog starts at the process's working directory.
  const std::string start = folder.empty() ? fs::current_path(ec).string() : folder;
  const std::string chosen = RunDirectoryDialog(start, WideString(), HtmlHelp().TopicOfContext(helpContext));
  if (chosen.empty()) return false;
  folder = chosen;
  return true;
}

void BrowseExecutableFile(const WideString& title, QLineEdit* edit, QWidget* owner) {
  BrowseExecutableInto(title, LoadResString(SExecutableFilesFilter), edit, owner);
}

// The edit's text is the starting name and changes only when a file was chosen. Filter index 0
// ends up as the first filter in SetUpFileDialog.
void BrowseExecutableInto(const WideString& title, const WideString& filter, QLineEdit* edit, QWidget* owner) {
  std::string chosen;
  BrowseFile(title, filter, QStringToUtf8(edit->text()), chosen, false, owner, 0, std::string(), "exe");
  if (!chosen.empty()) edit->setText(Utf8ToQString(chosen));
}

// ---- the folder dialog --------------------------------------------------------------

TGsBrowseDirectoryDialog::TGsBrowseDirectoryDialog(QWidget* parent)
    : TGsStandardDialog(parent, TButtonPlacement::BottomRow),
      model_(new QFileSystemModel(this)),
      shellTree_(new QTreeView(ClientArea())) {
  setObjectName("GsBrowseDirectoryDialog");
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  // QFileSystemModel starts reading folders only once it has a root path, so this comes before the
  // tree is given its root index.
  model_->setRootPath(QDir::rootPath());
  shellTree_->setObjectName("ShellTree");
  // The view does not take ownership of the model; the model is freed as a child of the dialog.
  shellTree_->setModel(model_);
  shellTree_->setRootIndex(model_->index(QDir::rootPath()));
  shellTree_->setHeaderHidden(true);
  for (int column = 1; column < model_->columnCount(); ++column) shellTree_->hideColumn(column);
  shellTree_->setMinimumSize(ScaleToScreen(345), ScaleToScreen(297) - Spacing());
  auto* client = new QVBoxLayout(ClientArea());
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(shellTree_);
  // The buttons stand at the right below the tree.
  AlignButtons(TButtonAlignment::End);
  SetDesignSize(363, 343);
  // The qualified call makes plain that no override in a derived class runs during construction.
  TGsBrowseDirectoryDialog::Retranslate();
}

void TGsBrowseDirectoryDialog::Retranslate() {
  TGsStandardDialog::Retranslate();
  setWindowTitle(ToQString(SBrowseDirectoryCaption));
  SetAccessibleName(shellTree_, ToQString(SFolderTreeName));
}

void TGsBrowseDirectoryDialog::SetDirectory(const std::string& folder) {
  const QString path = QDir::cleanPath(Utf8ToQString(AddBackslash(folder)));
  const QModelIndex index = model_->index(path);
  // A folder the model cannot find leaves the current selection as it is.
  if (!index.isValid()) return;
  shellTree_->setCurrentIndex(index);
  // Scrolling to the index also expands the folders above it, so a deeply nested folder becomes
  // visible.
  shellTree_->scrollTo(index);
}

std::string TGsBrowseDirectoryDialog::GetDirectory() const {
  const QModelIndex index = shellTree_->currentIndex();
  if (!index.isValid()) return std::string();
  return RemoveBackslash(QStringToUtf8(model_->filePath(index)));
}

// ---- the model's file dialog ---------------------------------------------------------

bool TQtFileDialog::Execute(const TFileDialogOptions& options, std::string& fileName) {
  TBrowseRequest request;
  request.Title = options.Title;
  request.Filter = options.Filter;
  request.FilterIndex = options.FilterIndex;
  request.DefaultExtension = options.DefaultExtension;
  request.FileName = options.FileName;
  request.InitialFolder = options.InitialFolder;
  request.Save = options.Save;
  // Overwriting is asked about only when saving, and then only if the options want it. As in
  // BrowseOpenFile, fileName is written only after the dialog was accepted.
  request.OverwritePrompt = options.Save && options.ConfirmOverwrite;
  request.FileMustExist = !options.Save;
  std::vector<std::string> files;
  if (!RunFileDialog(request, owner_, files)) return false;
  fileName = files.front();
  return true;
}

}  // namespace gs
