/*
 * Runs a three-page wizard that removes an installation: choosing the method, the removal itself
 * and the result. The constructor derives the folder and the log from the program's own path and
 * decides whether this is an installation; if not, the first page cannot be left. Entering the
 * second page starts either RemoveAll, which deletes whole folders, or RemoveInstalled, which
 * undoes the log, and then moves on by itself. Finish deletes the uninstall entry from the
 * registry and, if RemoveSelf is set, the program's own file. Registry work goes to the store in
 * Registry when one is set, else to the default one.
 */
#include "setup/uninstall_wizard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QVBoxLayout>

#include <filesystem>

#include "foundation/file_utils.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "setup/installer.h"
#include "setup/setup_strings.h"
#include "setup/uninstall_file.h"
#include "uikit/qt_text.h"
#include "uikit/ui_language.h"

namespace gs {

namespace {

namespace fs = std::filesystem;

// The parent owns the label; its text is set later by Retranslate.
QLabel* Wrapped(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

// 1 for the folder and one for each folder below it (links not followed);
// 0 for a missing folder.
int FolderCount(const std::string& folder) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link to a folder gives 0 just as a missing folder
  // does.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) return 0;
  // A folder with two subfolders, one of which holds a third, gives 4, the number of steps
  // DeleteTree reports for it.
  int count = 1;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) count += FolderCount(entry.path().string());
  return count;
}

// Deletes a tree without following links; the program's own file and what
// cannot go stay. Each folder removed steps the progress.
void DeleteTree(const std::string& folder, const std::string& self, const std::function<void()>& step) {
  std::error_code ec;
  // A folder that cannot be opened gives an empty loop instead of an exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string path = entry.path().string();
    // is_directory follows links, so the second test is needed: without it the walk would enter a
    // linked folder and delete files outside the tree.
    if (entry.is_directory(ec) && !entry.is_symlink(ec))
      DeleteTree(path, self, step);
    else if (path != self)
      ::unlink(path.c_str());
  }
  ::rmdir(folder.c_str());
  // Called even if rmdir failed, so that the steps add up to FolderCount.
  step();
}

}  // namespace

TMainForm::TMainForm(std::string programFile, QWidget* parent)
    : TBaseWizard(parent), programFile_(std::move(programFile)) {
  setObjectName("MainForm");
  installDir_ = PathFolder(programFile_);
  // The log lies beside the program under the same name: /opt/x/remove.exe leads to
  // /opt/x/remove.dat.
  logFile_ = RemoveFileExt(programFile_) + ".dat";
  ProgramsFolder = UserProgramsFolder();
  DesktopFolder = UserDesktopFolder();
  BackButton()->hide();
  {
    // The pages must be added in the order of pgOptions, pgUninstall and pgComplete, which serve
    // as their indexes.
    TGsTabSheet* page = AddPage("OptionsSheet");
    auto* layout = new QVBoxLayout(page);
    options1_ = Wrapped(page, "OptionsLabel1");
    options2_ = Wrapped(page, "OptionsLabel2");
    layout->addWidget(options1_);
    layout->addWidget(options2_);
    methodGroup_ = new QGroupBox(page);
    methodGroup_->setObjectName("MethodGroup");
    auto* method = new QVBoxLayout(methodGroup_);
    installDirLabel_ = new QLabel(methodGroup_);
    installDirLabel_->setObjectName("InstallDirLabel");
    allRadio_ = new QRadioButton(methodGroup_);
    allRadio_->setObjectName("AllRadio");
    installedRadio_ = new QRadioButton(methodGroup_);
    installedRadio_->setObjectName("InstalledRadio");
    removeTm_ = new QCheckBox(methodGroup_);
    removeTm_->setObjectName("RemoveTmCheck");
    for (QWidget* w : std::initializer_list<QWidget*>{installDirLabel_, allRadio_, installedRadio_, removeTm_})
      method->addWidget(w);
    layout->addWidget(methodGroup_);
    languageGroup_ = new QGroupBox(page);
    languageGroup_->setObjectName("LanguageGroup");
    auto* languages = new QVBoxLayout(languageGroup_);
    languageList_ = new QListWidget(languageGroup_);
    languageList_->setObjectName("LanguageList");
    languages->addWidget(languageList_);
    layout->addWidget(languageGroup_);
    layout->addStretch();
  }
  {
    TGsTabSheet* page = AddPage("UninstallSheet");
    auto* layout = new QVBoxLayout(page);
    progressLabel_ = Wrapped(page, "ProgressLabel");
    progressBar_ = new QProgressBar(page);
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 100);
    layout->addWidget(progressLabel_);
    layout->addWidget(progressBar_);
    layout->addStretch();
  }
  {
    TGsTabSheet* page = AddPage("CompleteSheet");
    auto* layout = new QVBoxLayout(page);
    complete1_ = Wrapped(page, "CompleteLabel1");
    complete3_ = Wrapped(page, "CompleteLabel3");
    errorLabel_ = Wrapped(page, "ErrorLabel");
    errorMemo_ = new QPlainTextEdit(page);
    errorMemo_->setObjectName("ErrorMemo");
    errorMemo_->setReadOnly(true);
    errorLabel_->hide();
    errorMemo_->hide();
    layout->addWidget(complete1_);
    layout->addWidget(errorLabel_);
    layout->addWidget(errorMemo_, 1);
    layout->addWidget(complete3_);
  }

  // FormCreate.
  installDirLabel_->setText(Utf8ToQString(installDir_));
  std::error_code ec;
  const bool hasLog = fs::exists(logFile_, ec);
  {
    TRegistryStoreAccess store = DefaultRegistryStore();
    TRegistry registry(Registry ? *Registry : *store);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // Without a log, the folder counts as an installation only if the registry names this very
    // folder, a final separator aside. RemoveAll deletes the whole folder, so a program copied
    // elsewhere must not pass this test.
    const bool named = registry.OpenKeyReadOnly(kProductKey) &&
                       RemoveBackslash(registry.ReadString("InstallDir")) == RemoveBackslash(installDir_);
    isInstallation_ = hasLog || named;
  }
  if (hasLog) {
    installedRadio_->setChecked(true);
    // The user's memories stay unless the user asks otherwise.
    removeTm_->setChecked(false);
  } else {
    // Without a log there is nothing to undo step by step, so only the complete removal can be
    // chosen.
    allRadio_->setChecked(true);
    installedRadio_->setEnabled(false);
    removeTm_->setEnabled(false);
  }
  languageList_->addItem(ToQString(SEnglishName));
  languageGroup_->setVisible(languageList_->count() > 1);
  connect(allRadio_, &QRadioButton::toggled, this, [this] { UpdateMethod(); });
  // Setting the buttons above ran before the signal was connected, so the first state is worked
  // out by hand.
  UpdateMethod();

  TGsWizard* wizard = Wizard();
  wizard->OnAfterNext = [this](TGsWizard&) { WizardAfterNext(); };
  wizard->OnFinish = [this](TGsWizard&) { WizardFinishClick(); };
  wizard->OnValidatePage = [this](TGsWizard&, int page, bool& valid) {
    if (page == pgOptions) valid = isInstallation_;
  };
  // During construction a virtual call does not reach a derived class; the qualified name makes
  // that plain.
  TMainForm::Retranslate();
  if (!hasLog) {
    UserInterface().ShowInformation(Format(SNoUninstallData, {logFile_}));
    if (!isInstallation_) UserInterface().ShowInformation(Format(SNotAnInstallation, {installDir_}));
  }
}

void TMainForm::Retranslate() {
  TBaseWizard::Retranslate();
  Wizard()->SetCaption(LoadResString(SUninstallCaption));
  PageControl()->Page(pgOptions)->SetCaption(ToQString(SOptionsPage));
  PageControl()->Page(pgUninstall)->SetCaption(ToQString(SUninstallPage));
  PageControl()->Page(pgComplete)->SetCaption(ToQString(SUninstallCompletePage));
  SetCaption(options1_, ToQString(SOptionsLabel1));
  SetCaption(options2_, ToQString(SOptionsLabel2));
  SetCaption(methodGroup_, ToQString(SMethodGroup));
  SetCaption(allRadio_, ToQString(SAllRadio));
  SetCaption(installedRadio_, ToQString(SInstalledRadio));
  SetCaption(removeTm_, ToQString(SRemoveTmCheck));
  SetCaption(languageGroup_, ToQString(SUninstallLanguageGroup));
  SetCaption(progressLabel_, ToQString(SUninstallProgress));
  SetCaption(complete1_, ToQString(SUninstallComplete1));
  SetCaption(complete3_, ToQString(SUninstallComplete3));
  SetCaption(errorLabel_, ToQString(SUninstallErrors));
  if (Started()) Wizard()->UpdateCaption();
}

// The choice about the memories matters only when the log is undone; the complete removal deletes
// the whole folder anyway. Without a log installedRadio_ is disabled and the box stays disabled
// too.
void TMainForm::UpdateMethod() { removeTm_->setEnabled(!allRadio_->isChecked() && installedRadio_->isEnabled()); }


void TMainForm::StepProgress() {
  progressBar_->setValue(progressBar_->value() + 1);
  // The removal runs in the window's own thread, so events are handled here to redraw the bar.
  // User input is left out, so that a click cannot start something in the middle of the removal.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMainForm::RemoveInstalled() {
  if (!isInstallation_) return;
  if (removeTm_->isChecked())
    for (const char* folder : {"Bin/TM", "Bin/tm.maps"}) {
      // The memories go before the log is undone, because undoing a folder record removes only an
      // empty folder.
      const std::string path = AddBackslash(installDir_) + folder;
      std::error_code ec;
      if (fs::exists(path, ec)) DeleteDirectoryTree(path);
    }
  TGsUninstallFile log;
  log.Registry = Registry;
  // Menu and desktop entries lie outside the installation folder; without these two folders the
  // log would refuse to delete them.
  log.AllowedFolders = {ProgramsFolder, DesktopFolder};
  log.Load(logFile_);
  // The count must be taken before the loop, since each UndoLast shortens the list.
  progressBar_->setRange(0, log.Actions().Count());
  progressBar_->setValue(0);
  while (log.Actions().Count() > 0) {
    log.UndoLast();
    StepProgress();
  }
  // The program's own file is in the log; it goes when the program ends.
  QStringList lines;
  for (const WideString& message : log.Messages) {
    // The text is rebuilt with the same format and name that Undo uses, so the comparison holds
    // only while both stay alike.
    if (message == Format(SUninstallDeleteFile, {std::string(kUninstallProgram)})) continue;
    lines << ToQString(message);
  }
  // WizardAfterNext shows the error fields only if this text is not empty.
  errorMemo_->setPlainText(lines.join('\n'));
  ::unlink(logFile_.c_str());
}

void TMainForm::RemoveAll() {
  if (!isInstallation_) return;
  const std::string startMenu = AddBackslash(ProgramsFolder) + "Glossant 6";
  // The 2 stands for the StepProgress calls after the desktop entry and after the registry key: 5
  // folders in the installation and 1 in the menu give 8.
  progressBar_->setRange(0, FolderCount(installDir_) + FolderCount(startMenu) + 2);
  progressBar_->setValue(0);
  auto step = [this] { StepProgress(); };
  // The program's own file is spared, so its folder is still there afterwards; WizardFinishClick
  // can remove both.
  DeleteTree(installDir_, programFile_, step);
  std::error_code ec;
  if (fs::exists(startMenu, ec)) DeleteTree(startMenu, std::string(), step);
  ::unlink((AddBackslash(DesktopFolder) + kProductName + ".desktop").c_str());
  StepProgress();
  TRegistryStoreAccess store = DefaultRegistryStore();
  TRegistry registry(Registry ? *Registry : *store);
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  registry.DeleteKey(kProductKey);
  StepProgress();
}

void TMainForm::WizardAfterNext() {
  const int page = Wizard()->PageIndex();
  if (page == pgUninstall && !removed_) {
    // Set before the work starts, so that coming to this page again cannot run the removal twice.
    removed_ = true;
    repaint();
    // A removal that has begun cannot be taken back, so Cancel is switched off.
    CancelButton()->setEnabled(false);
    UserInterface().SetBusyCursor(true);
    try {
      if (allRadio_->isChecked())
        RemoveAll();
      else
        RemoveInstalled();
    } catch (const ECancelException&) {
    } catch (const Exception& e) {
      // The busy cursor is lifted for the message and set again, so that the call after the
      // handlers has one to end.
      UserInterface().SetBusyCursor(false);
      UserInterface().ShowError(e.Message());
      UserInterface().SetBusyCursor(true);
    }
    UserInterface().SetBusyCursor(false);
    // The wizard goes on to the last page even after an error.
    Wizard()->Next();
    return;
  }
  if (page == pgComplete) {
    const bool errors = !errorMemo_->toPlainText().isEmpty();
    errorLabel_->setVisible(errors);
    errorMemo_->setVisible(errors);
    BackButton()->hide();
  }
}

void TMainForm::WizardFinishClick() {
  {
    TRegistryStoreAccess store = DefaultRegistryStore();
    TRegistry registry(Registry ? *Registry : *store);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    // The entry goes only at Finish and not with the removal, so it remains if the wizard is left
    // before that.
    registry.DeleteKey(kUninstallEntryKey);
  }
  done(mrOk);
  // A running program may delete its own file here; the folder goes with it
  // when nothing else is left in it.
  if (RemoveSelf && isInstallation_) {
    ::unlink(programFile_.c_str());
    ::rmdir(installDir_.c_str());
  }
}

}  // namespace gs
