#include "editor/main/main_form.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "editor/main/main_strings.h"
#include "editor/main/start_page.h"
#include "editor/views/document_view.h"
#include "editor/views/task_view.h"
#include "exchange/import/import_upgrade.h"
#include "exchange/package/package_expander.h"
#include "foundation/program_folders.h"
#include "foundation/shell_utils.h"
#include "gs_version.h"
#include "platform/ascii_text.h"
#include "platform/dialog_registry.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/document_dialogs.h"
#include "project/document/task.h"
#include "project/document/translation_commands.h"
#include "project/document/undo.h"
#include "project/options/options.h"
#include "project/options/translation_memory.h"
#include "project/targets/targets.h"
#include "uikit/filter_formatter.h"
#include "uikit/forms.h"
#include "uikit/qt_services.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The task's progress, filled navy over its share of the panel.
class TProgressPanel : public QWidget {
 public:
  explicit TProgressPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProgressPanel"));
    setFixedWidth(150);
  }
  int Percent = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = rect().adjusted(2, 2, -2, -2);
    const int filled = static_cast<int>(std::lround(r.width() * std::clamp(Percent, 0, 100) / 100.0));
    if (filled > 0) painter.fillRect(QRect(r.left(), r.top(), filled, r.height()), QColor(0, 0, 128));
  }
};

std::string AbsolutePathOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

TWindowRect RestoredWindowRect(const TEnvironment& environment, int screenWidth, int screenHeight) {
  TWindowRect rect;
  if (environment.Width <= 0 || environment.Height <= 0) return rect;
  if (environment.IsOffScreen(screenWidth, screenHeight)) {
    rect.Left = static_cast<int>(std::lround(screenWidth * 0.1));
    rect.Top = static_cast<int>(std::lround(screenHeight * 0.1));
    rect.Width = static_cast<int>(std::lround(screenWidth * 0.8));
    rect.Height = static_cast<int>(std::lround(screenHeight * 0.8));
  } else {
    rect = TWindowRect{environment.Left, environment.Top, environment.Width, environment.Height};
  }
  return rect;
}

// ---------------------------------------------------------------------------
// Creation

TMainForm::TMainForm(TOptions& options, QWidget* parent) : QMainWindow(parent), options_(options) {
  setObjectName(QStringLiteral("MainForm"));
  setLayoutDirection(Qt::LeftToRight);
  LoadEnvironmentFromOptions(environment_, options_);
  SetEnvironmentGraph(&environment_.Graph.Values);

  CreateMenus();
  CreateStatusBar();

  pages_ = new QStackedWidget(this);
  setCentralWidget(pages_);
  startPage_ = new TStartPage(pages_);
  startPage_->OnOpen = [this](const std::string& path) {
    if (path.empty()) {
      if (CanCloseProject()) OpenProjectDialog();
    } else if (CanCloseProject()) {
      OpenProject(path);
    }
  };
  startPage_->OnNew = [this] { NewProject(); };
  startPage_->OnRemove = [this](const std::string& path) {
    options_.Projects.RemoveRecent(path);
    LoadRecentProjects();
  };
  {
    std::error_code ec;
    if (std::filesystem::exists(ManualFileName(), ec))
      startPage_->OnHelp = [this] { OpenDocument(ManualFileName(), WideString()); };
    startPage_->UpdateHelpButton();
  }
  pages_->addWidget(startPage_);
  view_ = new TDocumentView(pages_);
  pages_->addWidget(view_);
  view_->GetGrid()->OnCurrentCellChanged = [this] { UpdateStatusPanels(); };
  view_->GetGrid()->OnChange = [this] { UpdateCommands(); };

  task_ = std::make_unique<TTask>(taskHost_);
  task_->SetPage(view_->GetPage());
  task_->OnProgress = [this](TTask&) { ShowTaskProgress(); };
  SetGlobalTask(task_.get());

  Retranslate();
  // The size a first start opens with; a stored placement replaces it.
  resize(1024, 720);
  RestoreWindowPlacement();
  SetDocument(nullptr);
  LoadRecentProjects();
}

TMainForm::~TMainForm() {
  if (!closed_) FormClose();
  // The view lets go of the document before either is freed, and the task
  // of the view's log page before the page goes.
  if (view_) view_->SetDocument(nullptr);
  task_->SetPage(nullptr);
  delete view_;
  view_ = nullptr;
  TDocument::Release(std::move(document_));
  FreeReleasedDocuments();
  if (GlobalTask() == task_.get()) SetGlobalTask(nullptr);
  task_->SetPage(nullptr);
  SetEnvironmentGraph(nullptr);
}

void TMainForm::CreateMenus() {
  fileMenu_ = menuBar()->addMenu(QString());
  fileMenu_->setObjectName(QStringLiteral("FileMenu"));
  newAction_ = fileMenu_->addAction(QString(), this, [this] { NewProject(); });
  newAction_->setObjectName(QStringLiteral("FileNewMenu"));
  openAction_ = fileMenu_->addAction(QString(), this, [this] {
    if (CanCloseProject()) OpenProjectDialog();
  });
  openAction_->setObjectName(QStringLiteral("FileOpenMenu"));
  reopenMenu_ = fileMenu_->addMenu(QString());
  reopenMenu_->setObjectName(QStringLiteral("FileReopenMenu"));
  saveAction_ = fileMenu_->addAction(QString(), this, [this] { SaveProject(); });
  saveAction_->setObjectName(QStringLiteral("FileSaveMenu"));
  saveAsAction_ = fileMenu_->addAction(QString(), this, [this] { SaveProjectAs(); });
  saveAsAction_->setObjectName(QStringLiteral("FileSaveAsMenu"));
  closeAction_ = fileMenu_->addAction(QString(), this, [this] {
    if (CanCloseProject()) CloseProject();
  });
  closeAction_->setObjectName(QStringLiteral("FileCloseMenu"));
  fileMenu_->addSeparator();
  exitAction_ = fileMenu_->addAction(QString(), this, [this] { close(); });
  exitAction_->setObjectName(QStringLiteral("FileExitMenu"));

  editMenu_ = menuBar()->addMenu(QString());
  editMenu_->setObjectName(QStringLiteral("EditMenu"));
  undoAction_ = editMenu_->addAction(QString(), this, [this] {
    if (document_) document_->UndoStack().Undo();
    UpdateCommands();
  });
  undoAction_->setObjectName(QStringLiteral("EditUndoMenu"));
  redoAction_ = editMenu_->addAction(QString(), this, [this] {
    if (document_) document_->UndoStack().Redo();
    UpdateCommands();
  });
  redoAction_->setObjectName(QStringLiteral("EditRedoMenu"));
  editMenu_->addSeparator();
  editLanguageMenu_ = editMenu_->addMenu(QString());
  editLanguageMenu_->setObjectName(QStringLiteral("EditLanguageMenu"));

  viewMenu_ = menuBar()->addMenu(QString());
  viewMenu_->setObjectName(QStringLiteral("ViewMenu"));
  toolBarAction_ = viewMenu_->addAction(QString(), this, [this](bool on) {
    toolBar_->setVisible(on);
  });
  toolBarAction_->setObjectName(QStringLiteral("ViewToolBarMenu"));
  toolBarAction_->setCheckable(true);
  statusBarAction_ = viewMenu_->addAction(QString(), this, [this](bool on) { statusBar()->setVisible(on); });
  statusBarAction_->setObjectName(QStringLiteral("ViewStatusBarMenu"));
  statusBarAction_->setCheckable(true);
  infoPageAction_ = viewMenu_->addAction(QString(), this, [this](bool on) { view_->SetInfoPageVisible(on); });
  infoPageAction_->setObjectName(QStringLiteral("ViewInfoPageMenu"));
  infoPageAction_->setCheckable(true);
  languageSeparator_ = viewMenu_->addSeparator();

  helpMenu_ = menuBar()->addMenu(QString());
  helpMenu_->setObjectName(QStringLiteral("HelpMenu"));
  guideAction_ = helpMenu_->addAction(QString(), this, [this] { OpenDocument(ManualFileName(), WideString()); });
  guideAction_->setObjectName(QStringLiteral("HelpGuideMenu"));

  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(24, 24));
  for (QAction* a : {newAction_, openAction_, saveAction_}) toolBar_->addAction(a);
  toolBar_->addSeparator();
  for (QAction* a : {undoAction_, redoAction_}) toolBar_->addAction(a);
  toolBar_->addSeparator();
  languageCombo_ = new QComboBox(toolBar_);
  languageCombo_->setObjectName(QStringLiteral("LanguageComboBox"));
  languageCombo_->setMaxVisibleItems(16);
  languageCombo_->setFocusPolicy(Qt::NoFocus);
  languageCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  toolBar_->addWidget(languageCombo_);
  connect(languageCombo_, &QComboBox::activated, this, [this](int index) {
    if (updatingLanguages_ || !document_) return;
    document_->SelectLanguage(index);
    UpdateCommands();
  });
}

void TMainForm::CreateStatusBar() {
  // Row position, progress, percentage, row status, row comment,
  // translation status, translation comment.
  const int widths[] = {100, 150, 50, 90, 170, 90, 170};
  for (int i = 0; i < 7; ++i) {
    if (i == 1) {
      progressPanel_ = new TProgressPanel(statusBar());
      statusBar()->addWidget(progressPanel_);
      panels_.push_back(nullptr);
      continue;
    }
    auto* label = new QLabel(statusBar());
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    label->setFixedWidth(widths[i]);
    if (i == 0) label->setAlignment(Qt::AlignCenter);
    if (i == 2) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addWidget(label);
    panels_.push_back(label);
  }
  // Empty panels keep the bar one text line high.
  statusBar()->setMinimumHeight(statusBar()->fontMetrics().height() + 8);
}

void TMainForm::Retranslate() {
  fileMenu_->setTitle(ToQString(SMenuFile));
  editMenu_->setTitle(ToQString(SMenuEdit));
  viewMenu_->setTitle(ToQString(SMenuView));
  helpMenu_->setTitle(ToQString(SMenuHelp));
  newAction_->setText(ToQString(SMenuFileNew));
  openAction_->setText(ToQString(SMenuFileOpen));
  reopenMenu_->setTitle(ToQString(SMenuFileReopen));
  saveAction_->setText(ToQString(SMenuFileSave));
  saveAsAction_->setText(ToQString(SMenuFileSaveAs));
  closeAction_->setText(ToQString(SMenuFileClose));
  exitAction_->setText(ToQString(SMenuFileExit));
  editLanguageMenu_->setTitle(ToQString(SMenuEditLanguage));
  toolBarAction_->setText(ToQString(SMenuViewToolBar));
  statusBarAction_->setText(ToQString(SMenuViewStatusBar));
  infoPageAction_->setText(ToQString(SMenuViewInfoPage));
  guideAction_->setText(ToQString(SMenuHelpGuide));
  startPage_->Retranslate();
  view_->GetPage()->Retranslate();
  UpdateCaption();
  UpdateCommands();
}

std::string TMainForm::ManualFileName() const { return (std::filesystem::path(ProgramDir()) / "Glossant.pdf").string(); }

void TMainForm::ShowError(const WideString& message) { UserInterface().ShowError(message); }

// ---------------------------------------------------------------------------
// Start-up and the open project

void TMainForm::OpenStartupProject(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::error_code ec;
    const TProjectsOptions& projects = options_.Projects;
    if (projects.Restore && projects.Active && projects.Count() > 0 &&
        std::filesystem::is_regular_file(projects.GetProject(0), ec))
      OpenProject(projects.GetProject(0));
    else
      SetDocument(nullptr);
  } else {
    // OpenProject reports its own failures; anything else that escapes is
    // shown here and leaves the start page.
    try {
      OpenProject(arguments.front());
    } catch (const ECancelException&) {
      SetDocument(nullptr);
    } catch (const std::exception& e) {
      ShowError(Utf8ToWide(e.what()));
      SetDocument(nullptr);
    }
  }
  LoadRecentProjects();
}

void TMainForm::SetDocument(std::unique_ptr<TDocument> document) {
  if (document_) {
    view_->SetDocument(nullptr);
    document_->OnChange = nullptr;
    document_->OnCopy = nullptr;
    document_->OnClipboardChange = nullptr;
    document_->OnLanguageChange = nullptr;
    document_->OnLanguagesChange = nullptr;
    // The replaced project is freed later, outside whatever handler runs now.
    ReleaseDocumentLater(std::move(document_));
    QTimer::singleShot(0, [] { FreeReleasedDocuments(); });
  }
  document_ = std::move(document);
  desktop_.reset();
  if (document_) {
    desktop_ = std::make_unique<TDesktop>();
    document_->OnChange = [this](TDocument&) { UpdateCommands(); };
    document_->OnCopy = [this](TDocument&) { UpdateCommands(); };
    document_->OnClipboardChange = [this](TDocument&) { UpdateCommands(); };
    document_->OnLanguageChange = [this](TDocument&) {
      ShowCurrentLanguage();
      UpdateCommands();
    };
    document_->OnLanguagesChange = [this](TDocument&) { UpdateLanguageMenus(); };
    view_->SetDocument(document_.get());
  }
  pages_->setCurrentWidget(document_ ? static_cast<QWidget*>(view_) : static_cast<QWidget*>(startPage_));
  UpdateLanguageMenus();
  UpdateCaption();
  UpdateCommands();
}

void TMainForm::OpenProject(const std::string& given) {
  UserInterface().SetBusyCursor(true);
  std::string path = given;
  std::unique_ptr<TDocument> fresh;
  try {
    if (SameAsciiText(std::filesystem::path(path).extension().string(), ".gpk")) {
      TExpander expander;
      path = expander.Expand(path);
      if (path.empty()) {
        UserInterface().SetBusyCursor(false);
        return;
      }
    }
    path = AbsolutePathOf(path);
    fresh = std::make_unique<TDocument>();
    fresh->LoadFromFile(path);
    options_.Projects.AddRecent(path);
    SetDocument(std::move(fresh));
    if (environment_.Restore) RestoreDesktop();
    SelectFirstTarget();
    LoadRecentProjects();
    UpdateCommands();
  } catch (...) {
    CloseProject();
    fresh.reset();
    UserInterface().SetBusyCursor(false);
    try {
      throw;
    } catch (const ECancelException&) {
    } catch (const EMigrationException& e) {
      std::unique_ptr<IInformationDialog> box = Dialogs().TryCreate<IInformationDialog>();
      if (box)
        box->Execute(LoadResString(SMainUpgradeFailed), e.Message(), "602_VCL_Migration_Tutorial.pdf", false,
                     WideString());
      else
        ShowError(e.Message());
    } catch (const Exception& e) {
      ShowError(e.Message());
    } catch (const std::exception& e) {
      ShowError(Utf8ToWide(e.what()));
    }
    return;
  }
  UserInterface().SetBusyCursor(false);
}

bool TMainForm::OpenProjectDialog() {
  std::unique_ptr<IFileDialog> dialog = Dialogs().TryCreate<IFileDialog>();
  if (!dialog) return false;
  TFileDialogOptions options;
  options.Filter = GetFileFilter();
  options.InitialFolder = options_.Settings.GetLastDirectory();
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return false;
  OpenProject(fileName);
  return true;
}

bool TMainForm::NewProject() {
  // The new-project wizard comes with its own dialogs; until it is there the
  // command stays disabled.
  return false;
}

WideString TMainForm::GetFileFilter() const {
  TGsFilterFormater formatter(LoadResString(SMainFileFilterGroup));
  formatter.Add(LoadResString(SMainFileFilterProject), u"gpr");
  formatter.Add(LoadResString(SMainFileFilterPackage), u"gpk");
  return formatter.GetFilter();
}

bool TMainForm::CanCloseProject() {
  if (!document_) return true;
  if (document_->IsReadOnly()) return true;
  if (document_->GetState() != dsIdle) return false;
  if (!document_->IsModified()) return true;
  const WideString name =
      document_->GetFileNameValue().empty() ? LoadResString(SMainUntitled) : document_->GetFileName();
  std::unique_ptr<QMessageBox> box = MakeMessageBox("question", Format(SMainSaveChanges, {name}), this);
  auto* cancel = new TGsButton(box.get());
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setText(QMessageBox::tr("Cancel"));
  box->addButton(cancel, QMessageBox::RejectRole);
  box->setEscapeButton(cancel);
  ExecModal(*box);
  const QAbstractButton* clicked = box->clickedButton();
  const QString answer = clicked ? clicked->objectName() : QStringLiteral("CancelButton");
  if (answer == u"NoButton") return true;
  if (answer == u"YesButton") return SaveProject();
  return false;
}

bool TMainForm::SaveProject() {
  if (!document_) return false;
  if (!document_->GetFileNameValue().empty()) {
    SaveProjectTo(document_->GetFileNameValue());
    // A save that failed (the model has said so) leaves the project
    // modified: whoever asked must not go on as if it were saved.
    return !document_->IsModified();
  }
  return SaveProjectAs();
}

bool TMainForm::SaveProjectAs() {
  if (!document_) return false;
  std::unique_ptr<IFileDialog> dialog = Dialogs().TryCreate<IFileDialog>();
  if (!dialog) return false;
  TFileDialogOptions options;
  options.FileName = document_->GetFileNameValue();
  for (int i = 0; options.FileName.empty() && i < document_->GetTargetCount(); ++i)
    options.FileName = document_->GetTarget(i)->GetDefaultProjectFileName();
  if (options.FileName.empty())
    options.FileName = options_.Settings.GetLastDirectory() + "/" + WideToUtf8(LoadResString(SMainUntitled)) + ".gpr";
  options.Filter = GetFileFilter();
  options.DefaultExtension = "gpr";
  options.Save = true;
  options.ConfirmOverwrite = true;
  std::string fileName;
  if (!dialog->Execute(options, fileName)) return false;
  SaveProjectTo(fileName);
  return true;
}

void TMainForm::SaveProjectTo(const std::string& path) {
  if (!document_) return;
  document_->SaveToFile(path);
  options_.Projects.AddRecent(AbsolutePathOf(path));
  UpdateCaption();
  UpdateCommands();
}

void TMainForm::CloseProject() {
  SaveDesktop();
  SaveWindowPlacement();
  SetDocument(nullptr);
  options_.Projects.Active = false;
  LoadRecentProjects();
  UpdateLanguageMenus();
}

void TMainForm::SelectFirstTarget() {
  if (!document_ || view_->GetTree()->GetSelectedNode()) return;
  if (TTarget* target = document_->GetCurrentTarget()) document_->SelectNode(target);
}

TRow* TMainForm::CurrentRow() const { return document_ ? view_->GetGrid()->GetCurrentRowObject() : nullptr; }

// ---------------------------------------------------------------------------
// Recent projects, caption, languages, status bar

void TMainForm::LoadRecentProjects() {
  startPage_->Clear();
  for (const std::string& path : options_.Projects.Recent) startPage_->Append(path);
  UpdateReopenMenu();
}

void TMainForm::UpdateReopenMenu() {
  reopenMenu_->clear();
  const std::string open = document_ ? document_->GetFileNameValue() : std::string();
  int number = 0;
  for (int i = 0; i < startPage_->Count(); ++i) {
    const std::string path = startPage_->GetPath(i);
    if (path == open) continue;
    ++number;
    // Literal text: the paths' own ampersands are no hot keys.
    QString caption = ToQString(Format(SMainReopenItem, {number, Utf8ToWide(path)}));
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = reopenMenu_->addAction(caption);
    connect(item, &QAction::triggered, this, [this, path] {
      if (CanCloseProject()) OpenProject(path);
    });
  }
  reopenMenu_->setEnabled(!reopenMenu_->isEmpty());
}

void TMainForm::UpdateCaption() {
  WideString caption = Format(SMainCaption, {kProgramVersionMajor, kProgramVersionMinor});
  if (document_) {
    const WideString name =
        document_->GetFileNameValue().empty() ? LoadResString(SMainUntitled) : document_->GetFileName();
    caption = Format(SMainProjectCaption, {caption, name});
    if (document_->IsReadOnly()) caption = Format(SMainReadOnlyCaption, {caption, LoadResString(SMainReadOnly)});
  }
  setWindowTitle(ToQString(caption));
}

void TMainForm::UpdateLanguageMenus() {
  updatingLanguages_ = true;
  editLanguageMenu_->clear();
  for (QAction* item : languageItems_) {
    viewMenu_->removeAction(item);
    delete item;
  }
  languageItems_.clear();
  languageCombo_->clear();
  if (document_) {
    auto* group = new QActionGroup(editLanguageMenu_);
    for (int i = 0; i < document_->GetLanguageCount(); ++i) {
      const QString name = ToQString(ProjectLanguageName(*document_, i));
      QAction* radio = editLanguageMenu_->addAction(name);
      radio->setCheckable(true);
      group->addAction(radio);
      connect(radio, &QAction::triggered, this, [this, i] {
        if (document_) document_->SetCurrentLanguage(i);
      });
      auto* item = new QAction(name, viewMenu_);
      item->setCheckable(true);
      item->setChecked(view_->GetGrid()->IsLanguageVisible(i));
      connect(item, &QAction::triggered, this, [this, i](bool on) {
        view_->GetGrid()->SetLanguageVisible(i, on);
        UpdateCommands();
      });
      viewMenu_->addAction(item);
      languageItems_.push_back(item);
      languageCombo_->addItem(name);
    }
    languageCombo_->setCurrentIndex(document_->GetCurrentLanguageIndex());
  }
  languageCombo_->setVisible(document_ != nullptr);
  updatingLanguages_ = false;
  ShowCurrentLanguage();
}

void TMainForm::ShowCurrentLanguage() {
  if (!document_) return;
  const int index = document_->GetCurrentLanguageIndex();
  if (index < 0) return;
  const QList<QAction*> items = editLanguageMenu_->actions();
  if (index < items.size()) items[index]->setChecked(true);
  updatingLanguages_ = true;
  languageCombo_->setCurrentIndex(index);
  updatingLanguages_ = false;
}

void TMainForm::UpdateStatusPanels() {
  IGridView* grid = view_->GetGrid();
  TRow* row = document_ ? grid->GetCurrentRowObject() : nullptr;
  if (row && grid->GetCurrentRow() >= 0) {
    panels_[0]->setText(ToQString(Format(SMainRowPosition, {grid->GetCurrentRow() + 1, grid->GetRowCount()})));
    panels_[3]->setText(ToQString(RowStatusNames[row->GetStatus()]));
    panels_[4]->setText(ToQString(row->GetComment()));
    const int language = document_->GetCurrentLanguageIndex();
    const TTranslation* translation = language >= 0 ? row->FindTranslation(language) : nullptr;
    panels_[5]->setText(translation ? ToQString(TranslationStatusNames[translation->GetStatus()])
                                    : ToQString(TranslationStatusNames[tsNotReady]));
    panels_[6]->setText(translation ? ToQString(translation->GetComment()) : QString());
  } else {
    for (int i : {0, 3, 4, 5, 6}) panels_[static_cast<std::size_t>(i)]->clear();
  }
  UpdateCommands();
}

void TMainForm::ShowTaskProgress() {
  const int percent = task_->GetPercent();
  panels_[2]->setText(percent == 0 ? QString() : ToQString(Format(SMainPercent, {percent})));
  static_cast<TProgressPanel*>(progressPanel_)->Percent = percent;
  progressPanel_->repaint();
  statusBar()->repaint();
}

void TMainForm::UpdateCommands() {
  const bool open = document_ != nullptr;
  const bool idle = open && document_->GetState() == dsIdle;
  saveAction_->setEnabled(idle && !document_->IsReadOnly());
  saveAsAction_->setEnabled(idle);
  closeAction_->setEnabled(idle);
  newAction_->setEnabled(false);
  openAction_->setEnabled(!open || idle);
  editMenu_->menuAction()->setVisible(open);
  viewMenu_->menuAction()->setVisible(open);
  editMenu_->setEnabled(!open || idle);
  viewMenu_->setEnabled(!open || idle);
  const TUndoStack* stack = open ? &document_->UndoStack() : nullptr;
  const bool canUndo = idle && stack->CanUndo();
  const bool canRedo = idle && stack->CanRedo();
  undoAction_->setEnabled(canUndo);
  redoAction_->setEnabled(canRedo);
  undoAction_->setText(canUndo ? ToQString(Format(SMainUndo, {stack->GetUndoEvent()->GetCaption()}))
                               : ToQString(SMenuEditUndo));
  redoAction_->setText(canRedo ? ToQString(Format(SMainRedo, {stack->GetRedoEvent()->GetCaption()}))
                               : ToQString(SMenuEditRedo));
  toolBarAction_->setChecked(toolBar_->isVisibleTo(this));
  statusBarAction_->setChecked(statusBar()->isVisibleTo(this));
  infoPageAction_->setChecked(view_->GetInfoPageVisible());
  guideAction_->setEnabled(static_cast<bool>(startPage_->OnHelp));
}

// ---------------------------------------------------------------------------
// Placement and desktop

void TMainForm::RestoreWindowPlacement() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  if (environment_.WindowState == wsNormal) {
    const TWindowRect rect = RestoredWindowRect(environment_, area.width(), area.height());
    if (!rect.Empty()) setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
  }
  switch (environment_.WindowState) {
    case wsMinimized: setWindowState(Qt::WindowMinimized); break;
    case wsMaximized: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
  }
  toolBar_->setVisible(environment_.ToolBar);
  statusBar()->setVisible(environment_.StatusBar);
  view_->ApplyEnvironment(environment_);
  UpdateCommands();
}

void TMainForm::SaveWindowPlacement() {
  const Qt::WindowStates state = windowState();
  environment_.WindowState = (state & Qt::WindowMinimized)   ? wsMinimized
                             : (state & Qt::WindowMaximized) ? wsMaximized
                                                             : wsNormal;
  if (environment_.WindowState == wsNormal) {
    const QRect g = geometry();
    environment_.Left = g.x();
    environment_.Top = g.y();
    environment_.Width = g.width();
    environment_.Height = g.height();
  }
  environment_.ToolBar = !toolBar_->isHidden();
  environment_.StatusBar = !statusBar()->isHidden();
  view_->StoreEnvironment(environment_);
}

void TMainForm::RestoreDesktop() {
  if (!document_ || !desktop_) return;
  desktop_->FileName = document_->GetDesktopFileName();
  try {
    desktop_->Load();
  } catch (const ECancelException&) {
    throw;
  } catch (const std::exception&) {
    // A damaged desktop is no reason to keep the project closed.
    return;
  }
  if (!desktop_->Language.empty()) {
    document_->BeginUpdate(false);
    document_->SetCurrentLanguageCode(desktop_->Language);
    document_->EndUpdate();
  }
  view_->ApplyDesktop(*desktop_);
}

void TMainForm::SaveDesktop() {
  if (!document_ || !desktop_) return;
  view_->StoreDesktop(*desktop_);
  desktop_->Language = document_->GetCurrentLanguage() ? document_->GetCurrentLanguageCode() : AnsiString();
  desktop_->FileName = document_->GetDesktopFileName();
  desktop_->Save();
}

// ---------------------------------------------------------------------------
// Shut-down

void TMainForm::closeEvent(QCloseEvent* event) {
  if (!CanCloseProject()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void TMainForm::FormClose() {
  closed_ = true;
  SaveDesktop();
  SaveWindowPlacement();
  options_.TranslationMemories.List.CloseCurrent();
  StoreEnvironmentInOptions(environment_, options_);
  options_.Save();
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (document_) view_->GetTree()->setFocus();
  UpdateCommands();
}

void TMainForm::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

}  // namespace gs
