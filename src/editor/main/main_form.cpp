/*
 * Builds the main window, holds the open project and keeps menus, tool bar, status bar and title
 * in step with it. A menu choice passes through RunCommand to its handler; afterwards
 * UpdateCommands gathers a fresh TCommandState, ComputeCommands turns it into looks, and
 * ApplyCommands writes them to the actions by name. SetDocument swaps projects, wiring the
 * project's callbacks to the same refresh. It also drops the desktop, so the desktop has to be
 * saved before a project is let go. Settings travel from the views to the environment, then to the
 * options, which are written to disk on shut-down.
 */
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
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "editor/exchange/tm_dialogs.h"
#include "editor/main/about_dialog.h"
#include "editor/main/main_strings.h"
#include "editor/main/preview_form.h"
#include "editor/main/system_information.h"
#include "editor/options/languages_dialogs.h"
#include "editor/options/options_dialog.h"
#include "editor/main/splash_form.h"
#include "editor/main/start_page.h"
#include "editor/views/document_view.h"
#include "editor/views/info_views.h"
#include "editor/views/task_view.h"
#include "editor/wizard/project_wizard.h"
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
#include "project/document/document_commands.h"
#include "project/document/document_dialogs.h"
#include "project/document/project_strings.h"
#include "project/document/tree_dialogs.h"
#include "project/document/task.h"
#include "project/document/translation_commands.h"
#include "project/document/undo.h"
#include "project/options/options.h"
#include "project/options/translation_memory.h"
#include "project/targets/targets.h"
#include "uikit/filter_formatter.h"
#include "uikit/forms.h"
#include "uikit/html_help.h"
#include "uikit/qt_services.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// The task's progress, filled navy over its share of the panel.
class TProgressPanel : public QWidget {
 public:
  explicit TProgressPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProgressPanel"));
    // The width equals entry 1 of the table in CreateStatusBar, but that entry is not read: the
    // loop takes the branch for this panel first. A new width belongs here.
    setFixedWidth(150);
  }
  // Written by ShowTaskProgress, which then repaints. Values outside 0 to 100 are allowed, as
  // painting clamps them.
  int Percent = 0;

 protected:
  // The frame of 2 pixels leaves 146 of the 150 pixels to fill: 50 percent gives 73, and 1 percent
  // gives 1.46, rounded to 1. At 0 nothing is drawn.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect r = rect().adjusted(2, 2, -2, -2);
    const int filled = static_cast<int>(std::lround(r.width() * std::clamp(Percent, 0, 100) / 100.0));
    if (filled > 0) painter.fillRect(QRect(r.left(), r.top(), filled, r.height()), QColor(0, 0, 128));
  }
};

// The product's support pages.
constexpr const char* kSupportPageAddress = "https://www.glossant.org/support";

// Makes a path absolute against the current directory and resolves dots as text, without following
// links: "/a/b/../c.gpr" becomes "/a/c.gpr". The error-code overload returns the given path on
// failure instead of throwing. The recent projects are stored in this form, so that they hold
// regardless of the directory the program starts in.
std::string AbsolutePathOf(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

// Decides where the window opens. A stored placement is used as it stands while it is on the
// screen; otherwise the window is centred over 80 percent of the screen. On 1920 x 1080 that gives
// left 192, top 108, width 1536 and height 864.
TWindowRect RestoredWindowRect(const TEnvironment& environment, int screenWidth, int screenHeight) {
  TWindowRect rect;
  // Without a stored size the default rectangle goes back; the caller tests it with Empty() and
  // leaves the window as it is.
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
  // The environment is read before the rest because the view is handed a pointer to it and
  // RestoreWindowPlacement takes the window's state from it.
  LoadEnvironmentFromOptions(environment_, options_);
  // This global points into a member of the window, so the destructor has to set it back to null.
  SetEnvironmentGraph(&environment_.Graph.Values);

  // The handlers made here reach view_ and document_ through the window when they run, so it does
  // not matter that neither exists yet. The status bar likewise has to be there before the grid's
  // callbacks can write to its panels.
  CreateMenus();
  CreateStatusBar();

  pages_ = new QStackedWidget(this);
  setCentralWidget(pages_);
  startPage_ = new TStartPage(pages_);
  // An empty path stands for a request to pick a file, any other for a project from the list. Both
  // ask about unsaved changes before they go on.
  startPage_->OnOpen = [this](const std::string& path) {
    if (path.empty()) {
      if (CanCloseProject()) OpenProjectDialog();
    } else if (CanCloseProject()) {
      OpenProject(path);
    }
  };
  startPage_->OnNew = [this] {
    if (CanCloseProject()) NewProject();
  };
  startPage_->OnRemove = [this](const std::string& path) {
    // The options hold the list and the start page shows a copy, so the page is refilled after the
    // entry has gone.
    options_.Projects.RemoveRecent(path);
    LoadRecentProjects();
  };
  {
    std::error_code ec;
    // The help handler is set when the manual exists on disk and otherwise left empty;
    // UpdateHelpButton runs afterwards, once that is settled.
    if (std::filesystem::exists(ManualFileName(), ec))
      startPage_->OnHelp = [this] { OpenDocument(ManualFileName(), WideString()); };
    startPage_->UpdateHelpButton();
  }
  pages_->addWidget(startPage_);
  view_ = new TDocumentView(pages_);
  view_->SetEnvironment(&environment_);
  pages_->addWidget(view_);
  // UpdateStatusPanels ends in UpdateCommands, so a move to another cell refreshes the commands
  // too, without a call here.
  view_->GetGrid()->OnCurrentCellChanged = [this] {
    view_->GetPage()->GetStatusView()->UpdateSelectedRow();
    UpdateStatusPanels();
  };
  view_->GetGrid()->OnChange = [this] { UpdateCommands(); };

  task_ = std::make_unique<TTask>(taskHost_);
  task_->SetPage(view_->GetPage());
  task_->OnProgress = [this](TTask&) { ShowTaskProgress(); };
  // Published for code that reaches the task through the global. The destructor withdraws it,
  // provided that the global still holds this window's task.
  SetGlobalTask(task_.get());

  // The menus and items have had no text until now. This has to follow the making of the start
  // page and the view, since both are translated here and the commands are computed from the view.
  Retranslate();
  // The size a first start opens with; a stored placement replaces it.
  resize(1024, 720);
  RestoreWindowPlacement();
  // With no project this brings the start page to the front and sets the title, the language menus
  // and the commands to their empty state.
  SetDocument(nullptr);
  LoadRecentProjects();
}

TMainForm::~TMainForm() {
  // FormClose has already run if the window was closed through closeEvent, and closed_ keeps the
  // settings from being stored twice. It comes before the teardown because it reads the project,
  // the view and the bars.
  if (!closed_) FormClose();
  // The view lets go of the document before either is freed, and the task
  // of the view's log page before the page goes.
  if (view_) view_->SetDocument(nullptr);
  task_->SetPage(nullptr);
  // The view is deleted by hand because Qt would delete it as a child in the base class
  // destructor, which runs after this class's members, such as the environment and the task, are
  // gone.
  delete view_;
  view_ = nullptr;
  TDocument::Release(std::move(document_));
  // SetDocument leaves this to a timer, but the event loop may not turn again by now, so the
  // waiting projects are freed directly.
  FreeReleasedDocuments();
  if (GlobalTask() == task_.get()) SetGlobalTask(nullptr);
  task_->SetPage(nullptr);
  // The environment whose values this points to is destroyed right after this body.
  SetEnvironmentGraph(nullptr);
}

// Makes a menu without a title and registers it three ways: by name for ApplyCommands, with the
// address of its caption for Retranslate and, when it has no parent, in topMenus_, whose order
// sets the help numbers. The address is kept, so the caption has to outlive the window.
QMenu* TMainForm::AddMenu(QMenu* parent, const char* name, const ResourceString& caption) {
  QMenu* menu = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
  menu->setObjectName(QString::fromUtf8(name));
  menu->menuAction()->setObjectName(QString::fromUtf8(name));
  actions_[name] = menu->menuAction();
  menuCaptions_.emplace_back(menu, &caption);
  if (!parent) topMenus_.push_back(menu);
  return menu;
}

// Makes an item, appends it to the menu and registers it by name and by the address of its
// caption. The text stays empty until Retranslate. A handler is wrapped in RunCommand, which gives
// it error reporting and the refresh of the commands; an empty handler connects nothing. Names
// have to be unique, as a second item of the same name would take the first one's place in
// actions_.
QAction* TMainForm::AddItem(QMenu* menu, const char* name, const ResourceString& caption, const QKeySequence& shortcut,
                            std::function<void()> handler) {
  auto* item = new QAction(this);
  item->setObjectName(QString::fromUtf8(name));
  if (!shortcut.isEmpty()) item->setShortcut(shortcut);
  menu->addAction(item);
  if (handler) connect(item, &QAction::triggered, this, [this, handler] { RunCommand(handler); });
  actions_[name] = item;
  captions_.emplace_back(item, &caption);
  return item;
}

// Gives null for an unknown name, which ApplyCommands uses to skip it. The lookups through
// actions_.at elsewhere throw instead, so the names used there have to be registered first.
QAction* TMainForm::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

// The wrapper around the menu handlers. Qt does not support exceptions that leave a slot, so
// failures end here as messages. Cancelling comes first among the handlers and shows nothing. The
// refresh follows failure as well as success, since a command may have changed something before it
// threw.
void TMainForm::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const ECancelException&) {
  } catch (const Exception& e) {
    ShowError(e.Message());
  } catch (const std::exception& e) {
    ShowError(Utf8ToWide(e.what()));
  }
  UpdateCommands();
}

void TMainForm::CreateMenus() {
  using K = QKeySequence;
  // Dereferences document_ without a test, so an item that uses it has to be disabled while no
  // project is open. The project is looked up at each call, which lets the same handlers serve one
  // project after another.
  auto doc = [this]() -> TDocument& { return *document_; };
  // Turns a grid command into a handler. The command is captured by value and the grid is fetched
  // when the handler runs, because the view is made after the menus.
  auto gridRun = [this](TGridCommand command) {
    return [this, command] { view_->GetGrid()->RunCommand(command); };
  };
  auto task = [this]() -> TTaskView& { return *view_->GetPage()->GetTaskView(); };

  // ---- File
  fileMenu_ = AddMenu(nullptr, "FileMenu", SMenuFile);
  // New, Open, Reopen and Close replace or drop the project, so each asks CanCloseProject first; a
  // refusal leaves the present project open.
  newAction_ = AddItem(fileMenu_, "FileNewMenu", SMenuFileNew, K(Qt::CTRL | Qt::Key_N), [this] {
    if (CanCloseProject()) NewProject();
  });
  openAction_ = AddItem(fileMenu_, "FileOpenMenu", SMenuFileOpen, K(Qt::CTRL | Qt::Key_O), [this] {
    if (CanCloseProject()) OpenProjectDialog();
  });
  // Filled by UpdateReopenMenu, again after each reading of the recent projects.
  reopenMenu_ = AddMenu(fileMenu_, "FileReopenMenu", SMenuFileReopen);
  saveAction_ = AddItem(fileMenu_, "FileSaveMenu", SMenuFileSave, K(Qt::CTRL | Qt::Key_S), [this] { SaveProject(); });
  saveAsAction_ = AddItem(fileMenu_, "FileSaveAsMenu", SMenuFileSaveAs, K(Qt::Key_F12), [this] { SaveProjectAs(); });
  AddItem(fileMenu_, "FileSaveToTranslationMemoryMenu", SMenuFileSaveToMemory, K(Qt::CTRL | Qt::Key_F12),
          [doc] { doc().SaveToTranslationMemory(); });
  closeAction_ = AddItem(fileMenu_, "FileCloseMenu", SMenuFileClose, K(), [this] {
    if (CanCloseProject()) CloseProject();
  });
  fileMenu_->addSeparator();
  AddItem(fileMenu_, "FileImportMenu", SMenuFileImport, K(), [doc] { doc().Import(); });
  AddItem(fileMenu_, "FileExportMenu", SMenuFileExport, K(), [doc] { doc().Export(); });
  AddItem(fileMenu_, "FileExchangeMenu", SMenuFileExchange, K(), [doc] { doc().Exchange(); });
  fileMenu_->addSeparator();
  QMenu* log = AddMenu(fileMenu_, "FileLogMenu", SMenuFileLog);
  AddItem(log, "FileLogSaveMenu", SMenuFileLogSave, K(), [task] { task().SaveAs(); });
  AddItem(log, "FileLogPrintMenu", SMenuFileLogPrint, K(), [task] { task().PrintWithDialog(); });
  AddItem(log, "FileLogCopyToClipboardMenu", SMenuFileLogCopy, K(), [task] { task().CopyToClipboard(); });
  AddItem(log, "FileLogClearMenu", SMenuFileLogClear, K(), [task] { task().Clear(); });
  AddItem(fileMenu_, "FileProjectReportMenu", SMenuFileProjectReport, K(), [doc] { doc().Report(); });
  fileMenu_->addSeparator();
  AddItem(fileMenu_, "FilePrintPreviewMenu", SMenuFilePrintPreview, K(), [this] { ShowPrintPreview(); });
  AddItem(fileMenu_, "FilePrintMenu", SMenuFilePrint, K(Qt::CTRL | Qt::Key_P), [doc] { doc().Print(); });
  fileMenu_->addSeparator();
  // close() sends a close event, so leaving by this item also asks about unsaved changes and
  // stores the settings, through closeEvent.
  exitAction_ = AddItem(fileMenu_, "FileExitMenu", SMenuFileExit, K(), [this] { close(); });

  // ---- Edit
  editMenu_ = AddMenu(nullptr, "EditMenu", SMenuEdit);
  // The caption and hint given to undo and redo are the plain ones; ApplyCommands replaces them
  // with the caption of the next event while there is one.
  undoAction_ = AddItem(editMenu_, "EditUndoMenu", SMenuEditUndo, K(Qt::CTRL | Qt::Key_Z), [doc] {
    doc().UndoStack().Undo();
  });
  redoAction_ = AddItem(editMenu_, "EditRedoMenu", SMenuEditRedo, K(Qt::CTRL | Qt::Key_Y), [doc] {
    doc().UndoStack().Redo();
  });
  editMenu_->addSeparator();
  AddItem(editMenu_, "EditCutMenu", SMenuEditCut, K(Qt::CTRL | Qt::Key_X), [this] { view_->CutToClipboard(); });
  AddItem(editMenu_, "EditCopyMenu", SMenuEditCopy, K(Qt::CTRL | Qt::Key_C), [this] { view_->CopyToClipboard(); });
  AddItem(editMenu_, "EditPasteMenu", SMenuEditPaste, K(Qt::CTRL | Qt::Key_V), [this] { view_->PasteFromClipboard(); });
  AddItem(editMenu_, "EditPasteNativeMenu", SMenuEditPasteNative, K(Qt::CTRL | Qt::ALT | Qt::Key_V),
          [this] { view_->PasteNative(); });
  AddItem(editMenu_, "EditClearMenu", SMenuEditClear, K(), [this] { view_->ClearSelection(); });
  editMenu_->addSeparator();
  AddItem(editMenu_, "EditFindMenu", SMenuEditFind, K(Qt::CTRL | Qt::Key_F), gridRun(gcFind));
  AddItem(editMenu_, "EditReplaceMenu", SMenuEditReplace, K(Qt::CTRL | Qt::Key_H), gridRun(gcReplace));
  // Ctrl+L belongs to Locate; Project, Languages is reached through its menu.
  AddItem(editMenu_, "EditLocateMenu", SMenuEditLocate, K(Qt::CTRL | Qt::Key_L), gridRun(gcLocate));
  AddItem(editMenu_, "EditSearchAgainMenu", SMenuEditSearchAgain, K(Qt::Key_F3), gridRun(gcSearchAgain));
  AddItem(editMenu_, "EditNextUntranslatedItemMenu", SMenuEditNextUntranslated, K(Qt::CTRL | Qt::Key_G),
          gridRun(gcNextUntranslated));

  // ---- View
  viewMenu_ = AddMenu(nullptr, "ViewMenu", SMenuView);
  // isVisibleTo(this) tells whether the bar would show with the window, so the switch works from
  // the bar's own setting even while the window is hidden.
  toolBarAction_ = AddItem(viewMenu_, "ViewToolbarMenu", SMenuViewToolBar, K(), [this] {
    toolBar_->setVisible(!toolBar_->isVisibleTo(this));
  });
  statusBarAction_ = AddItem(viewMenu_, "ViewStatusbarMenu", SMenuViewStatusBar, K(), [this] {
    statusBar()->setVisible(!statusBar()->isVisibleTo(this));
  });
  infoPageAction_ = AddItem(viewMenu_, "ViewInfopageMenu", SMenuViewInfoPage, K(), [this] {
    view_->SetInfoPageVisible(!view_->GetInfoPageVisible());
  });
  // ApplyCommands sets check marks on checkable items alone. Qt flips the mark at the click, and
  // the refresh after the command then sets it to what is really shown.
  for (QAction* toggle : {toolBarAction_, statusBarAction_, infoPageAction_}) toggle->setCheckable(true);
  viewMenu_->addSeparator();
  AddItem(viewMenu_, "ViewColumnsMenu", SMenuViewColumns, K(), gridRun(gcColumnsDialog));
  AddItem(viewMenu_, "ViewLanguagesMenu", SMenuViewLanguages, K(), gridRun(gcLanguagesDialog));
  AddItem(viewMenu_, "ViewFilterMenu", SMenuViewFilter, K(), gridRun(gcFilterDialog));
  AddItem(viewMenu_, "ViewDefaultFilterMenu", SMenuViewDefaultFilter, K(), gridRun(gcDefaultFilter));
  AddItem(viewMenu_, "ViewRefreshMenu", SMenuViewRefresh, K(Qt::Key_F5), [this] { view_->GetGrid()->Reload(); });
  viewMenu_->addSeparator();
  // Filled by UpdateLanguageMenus with one radio item for each language of the project.
  editLanguageMenu_ = AddMenu(viewMenu_, "ViewEditLanguageMenu", SMenuEditLanguage);
  // The last fixed entry of the View menu: UpdateLanguageMenus appends the items that show or hide
  // a language, so they come to stand below this line.
  languageSeparator_ = viewMenu_->addSeparator();

  // ---- Project
  QMenu* project = AddMenu(nullptr, "ProjectMenu", SMenuProject);
  AddItem(project, "ProjectScanMenu", SMenuProjectScan, K(Qt::Key_F7), [doc] { doc().Scan(); });
  AddItem(project, "ProjectBuildLocalizedItemMenu", SMenuProjectBuild, K(Qt::Key_F8), [doc] { doc().Build(); });
  AddItem(project, "ProjectBuildLocalizedItemsMenu", SMenuProjectBuildAll, K(Qt::CTRL | Qt::Key_F8),
          [doc] { doc().BuildAll(); });
  project->addSeparator();
  AddItem(project, "ProjectClearNewStatusMenu", SMenuProjectClearNew, K(),
          [doc] { doc().ClearStatuses(false, TRowStatuses{rsNew}); });
  AddItem(project, "ProjectClearChangedStatusMenu", SMenuProjectClearChanged, K(),
          [doc] { doc().ClearStatuses(false, TRowStatuses{rsChanged}); });
  AddItem(project, "ProjectRemoveUnusedItemsMenu", SMenuProjectRemoveUnused, K(), [doc] {
    // The question comes first and No leaves the project as it is. The second argument is the name
    // of the menu item.
    if (UserInterface().AskYesNo(LoadResString(SMainAskRemoveUnused), "ProjectRemoveUnusedItemsMenu"))
      doc().RemoveUnused(false);
  });
  project->addSeparator();
  AddItem(project, "ProjectExcludedContextsMenu", SMenuProjectExcludedContexts, K(),
          [doc] { doc().EditExcludedContexts(); });
  AddItem(project, "ProjectExcludedNativesMenu", SMenuProjectExcludedNatives, K(),
          [doc] { doc().EditExcludedNatives(); });
  project->addSeparator();
  QMenu* translate = AddMenu(project, "ProjectTranslateMenu", SMenuTranslate);
  // -1 is no language's index: the Translate items of the Project menu are not tied to one
  // language, while those of the Column menu pass the index of the current one.
  AddItem(translate, "ProjectTranslateUsingTranslationMemoryMenu", SMenuTranslateMemory, K(),
          [doc] { doc().TranslateWithMemory(-1); });
  AddItem(translate, "ProjectTranslateUsingMachineTranslationMenu", SMenuTranslateMachine, K(),
          [doc] { doc().MachineTranslate(-1); });
  AddItem(translate, "ProjectTranslateDuplicatesMenu", SMenuTranslateDuplicates, K(),
          [doc] { doc().TranslateDuplicates(-1, TRowStatuses{}); });
  project->addSeparator();
  AddItem(project, "ProjectValidateMenu", SMenuProjectValidate, K(Qt::Key_F6), [doc] { doc().ValidateCommand(); });
  AddItem(project, "ProjectValidationOptionsMenu", SMenuProjectValidationOptions, K(Qt::CTRL | Qt::Key_F6),
          [doc] { doc().ValidateDialog(); });
  AddItem(project, "ProjectValidationReportMenu", SMenuProjectValidationReport, K(),
          [doc] { doc().Validator().ShowReport(); });
  AddItem(project, "ProjectFixAllMenu", SMenuProjectFixAll, K(), [doc] { doc().Validator().FixAll(); });
  AddItem(project, "ProjectClearValidationsMenu", SMenuProjectClearValidations, K(),
          [doc] { doc().Validator().ClearResults(); });
  AddItem(project, "ProjectExcludedValidationsMenu", SMenuProjectExcludedValidations, K(),
          [doc] { doc().EditExcludedValidations(); });
  project->addSeparator();
  AddItem(project, "ProjectRunNativeMenu", SMenuProjectRunNative, K(Qt::CTRL | Qt::Key_F9), [doc] { doc().RunOriginal(); });
  AddItem(project, "ProjectRunTranslatedMenu", SMenuProjectRunTranslated, K(Qt::Key_F9),
          [doc] { doc().RunLocalized(); });
  project->addSeparator();
  AddItem(project, "ProjectTargetsMenu", SMenuProjectTargets, K(), [doc] { doc().EditTargets(); });
  AddItem(project, "ProjectLanguagesMenu", SMenuProjectLanguages, K(), [doc] { doc().EditLanguages(); });
  // Without a current target there is nothing to edit and the command ends quietly.
  AddItem(project, "ProjectComponentsMenu", SMenuProjectComponents, K(), [doc] {
    if (TTarget* target = doc().GetCurrentTarget()) target->EditComponents();
  });
  AddItem(project, "ProjectOptionsMenu", SMenuProjectOptions, K(), [doc] { doc().EditOptions(); });

  // ---- Column
  QMenu* column = AddMenu(nullptr, "ColMenu", SMenuColumn);
  QMenu* colTranslate = AddMenu(column, "ColTranslateMenu", SMenuTranslate);
  // The language index is read when the command runs, so it follows the language chosen since the
  // menu was made.
  AddItem(colTranslate, "ColTranslateUsingTranslationMemoryMenu", SMenuTranslateMemory, K(),
          [doc] { doc().TranslateWithMemory(doc().GetCurrentLanguageIndex()); });
  AddItem(colTranslate, "ColTranslateUsingMachineTranslationMenu", SMenuTranslateMachine, K(),
          [doc] { doc().MachineTranslate(doc().GetCurrentLanguageIndex()); });
  AddItem(colTranslate, "ColTranslateDuplicatesMenu", SMenuTranslateDuplicates, K(),
          [doc] { doc().TranslateDuplicates(doc().GetCurrentLanguageIndex(), TRowStatuses{}); });
  AddItem(column, "ColFillPseudoTranslationMenu", SMenuColFillPseudo, K(), [doc] { doc().FillPseudoTranslation(); });
  AddItem(column, "ColRemovePseudoTranslationMenu", SMenuColRemovePseudo, K(),
          [doc] { doc().RemovePseudoTranslation(); });
  AddItem(column, "ColSpellCheckMenu", SMenuColSpellCheck, K(), nullptr);
  AddItem(column, "ColPropertiesMenu", SMenuColProperties, K(), [doc] { doc().EditLanguageProperties(nullptr); });
  column->addSeparator();
  // The three sort items do not share an action group. Which of them is marked comes from the
  // computed looks after each change.
  AddItem(column, "ColSortNoneMenu", SMenuColSortNone, K(), gridRun(gcSortNone))->setCheckable(true);
  AddItem(column, "ColSortAscMenu", SMenuColSortAsc, K(), gridRun(gcSortAscending))->setCheckable(true);
  AddItem(column, "ColSortDescMenu", SMenuColSortDesc, K(), gridRun(gcSortDescending))->setCheckable(true);
  column->addSeparator();
  AddItem(column, "ColSelectAllMenu", SMenuSelectAll, K(Qt::CTRL | Qt::Key_A), gridRun(gcSelectColumn));

  // ---- Row
  QMenu* row = AddMenu(nullptr, "RowMenu", SMenuRow);
  AddItem(row, "RowEditMenu", SMenuRowEdit, K(), [this] {
    if (TRow* current = CurrentRow()) current->EditValue();
  });
  AddItem(row, "RowCommentMenu", SMenuRowComment, K(Qt::CTRL | Qt::Key_M), [this] {
    TRow* current = CurrentRow();
    if (!current) return;
    // The native column edits the row's comment, a translation column that
    // translation's.
    const int language = document_->GetCurrentLanguageIndex();
    IGridView* grid = view_->GetGrid();
    TTranslation* translation =
        grid->GetColumnKind(grid->GetCurrentColumn()) == gckTranslation && language >= 0
            ? current->FindTranslation(language)
            : nullptr;
    // The translation is null in another column than a translation column, without a current
    // language and when the row has no translation for it. In all three cases the row's own
    // comment is edited.
    if (translation)
      translation->EditComment();
    else
      current->EditComment();
  });
  AddItem(row, "RowDoNotTranslateMenu", SMenuRowDoNotTranslate, K(Qt::CTRL | Qt::Key_D), [this] {
    TRow* current = CurrentRow();
    if (!current) return;
    // Decided once, from the current row, and then given to the whole selection, so a mixed
    // selection ends up uniform. If the current row is enabled, all selected rows become disabled,
    // including those that already were.
    const bool enable = !current->IsEnabled();
    ForSelectedRows([enable](TRow& r) { r.SetEnabled(enable); });
  })->setCheckable(true);
  AddItem(row, "RowMaxCharactersMenu", SMenuRowMaxChars, K(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [this] {
    if (TRow* current = CurrentRow()) current->EditMaxChars();
  });
  AddItem(row, "RowMaxPixelsMenu", SMenuRowMaxPixels, K(Qt::CTRL | Qt::SHIFT | Qt::Key_P), [this] {
    if (TRow* current = CurrentRow()) current->EditMaxPixels();
  });
  // Left empty here, as is the status menu below. CreateRowSubmenus finds both by name and fills
  // them.
  AddMenu(row, "RowMessageStringMenu", SMenuRowMessageString);
  row->addSeparator();
  AddItem(row, "RowClearNewStatusMenu", SMenuRowClearNew, K(), [this] {
    ForSelectedRows([](TRow& r) {
      // The test keeps the other selected rows untouched: a row marked as changed stays so when
      // the new ones are cleared.
      if (r.GetStatus() == rsNew) r.SetStatus(rsInUse);
    });
  });
  AddItem(row, "RowClearChangedStatusMenu", SMenuRowClearChanged, K(), [this] {
    ForSelectedRows([](TRow& r) {
      if (r.GetStatus() == rsChanged) r.SetStatus(rsInUse);
    });
  });
  AddMenu(row, "RowStatusMenu", SMenuRowStatus);
  AddItem(row, "RowToggleTranslationStatusMenu", SMenuRowToggleStatus, K(Qt::CTRL | Qt::Key_T), [this] {
    const int language = document_->GetCurrentLanguageIndex();
    // Without a current language there is no translation to cycle. Selected rows that have none
    // for the language are passed over below.
    if (language < 0) return;
    ForSelectedRows([language](TRow& r) {
      if (TTranslation* translation = r.FindTranslation(language)) translation->CycleStatus();
    });
  });
  AddItem(row, "RowClearMenu", SMenuRowClear, K(Qt::SHIFT | Qt::Key_Delete), [this] { ClearSelectedRows(); });
  row->addSeparator();
  // The captions of the four exclusion items are placeholders: UpdateRowCaptions replaces them
  // with the texts for the current row.
  AddItem(row, "RowExcludeComponentMenu", SExcludeComponentTitle, K(), [this] {
    if (TRow* current = CurrentRow()) current->ExcludeComponent();
  });
  AddItem(row, "RowExcludePropertyMenu", SExcludePropertyTitle, K(), [this] {
    if (TRow* current = CurrentRow()) current->ExcludeProperty();
  });
  AddItem(row, "RowExcludeContextMenu", SExcludeContexts, K(), [this] { ExcludeSelectedContexts(); });
  AddItem(row, "RowExcludeNativeMenu", SExcludeNatives, K(Qt::CTRL | Qt::Key_Delete), [this] { ExcludeSelectedNatives(); });
  row->addSeparator();
  AddItem(row, "RowSelectAllMenu", SMenuSelectAll, K(), gridRun(gcSelectRow));
  // Has to follow the making of the two submenus it fills, and come before AssignMenuHelp so that
  // their items are given help numbers.
  CreateRowSubmenus();

  // ---- Tools
  QMenu* tools = AddMenu(nullptr, "ToolsMenu", SMenuTools);
  AddItem(tools, "ToolsLanguagesAndLocalesMenu", SMenuToolsLanguages, K(),
          [] { ExecuteLanguagesAndLocalesDialog(SystemLanguages(), Dialogs()); });
  AddItem(tools, "ToolsTranslationMemoriesMenu", SMenuToolsMemories, K(),
          [this] { EditTranslationMemories(options_.TranslationMemories.List, this); });
  AddItem(tools, "ToolsOptionsMenu", SMenuToolsOptions, K(), [this] {
    // The pages start from the views as they are; OK gives the views the
    // settings back.
    view_->StoreEnvironment(environment_);
    // The dialog works on the options, so what the views have now must be in there before it
    // opens. After Cancel the views are left alone.
    StoreEnvironmentInOptions(environment_, options_);
    if (!ExecuteOptionsDialog(options_, Dialogs())) return;
    // The section was stored whole above: what it leaves out is a default.
    environment_.SetDefaults();
    LoadEnvironmentFromOptions(environment_, options_);
    view_->ApplyEnvironment(environment_);
    UpdateCommands();
  });

  // ---- Help
  helpMenu_ = AddMenu(nullptr, "HelpMenu", SMenuHelp);
  AddItem(helpMenu_, "HelpContentsMenu", SMenuHelpContents, K(Qt::Key_F1), [] { ShowHelpTopic("MainForm"); });
  guideAction_ = AddItem(helpMenu_, "HelpLocalizationGuideMenu", SMenuHelpGuide, K(Qt::CTRL | Qt::Key_F1),
                         [this] { OpenDocument(ManualFileName(), WideString()); });
  AddItem(helpMenu_, "HelpSupportPagesMenu", SMenuHelpSupport, K(),
          [] { OpenDocument(kSupportPageAddress, WideString()); });
  AddItem(helpMenu_, "HelpSystemInformationMenu", SMenuHelpSystemInfo, K(), [this] {
    TSystemInformationDialog dialog(SystemInformation(), this);
    dialog.ShowModal();
  });
  AddItem(helpMenu_, "HelpAboutMenu", SMenuHelpAbout, K(), [this] {
    TAboutDialog about(this);
    about.ShowModal();
  });

  // ---- Tool bar: the buttons take their items' handlers and states.
  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(24, 24));
  // One entry of the tool bar. Without a button name it is a separator; with a button but no item
  // it is the button that is held down; otherwise it shows the named menu item.
  struct TButton {
    const char* button;
    const char* item;
    const ResourceString* hint;
  };
  // The order here is the order on the bar. Each item has to be registered already, as actions_.at
  // throws for an unknown name. Of the hints, the loop reads the one of NativeButton; Retranslate
  // sets the tool tips of the others.
  const TButton buttons[] = {
      {"NewButton", "FileNewMenu", &SHintNew},
      {"OpenButton", "FileOpenMenu", &SHintOpen},
      {"SaveButton", "FileSaveMenu", &SHintSave},
      {nullptr, nullptr, nullptr},
      {"PreviewButton", "FilePrintPreviewMenu", &SHintPreview},
      {"PrintButton", "FilePrintMenu", &SHintPrint},
      {nullptr, nullptr, nullptr},
      {"UndoButton", "EditUndoMenu", &SHintUndo},
      {"RedoButton", "EditRedoMenu", &SHintRedo},
      {nullptr, nullptr, nullptr},
      {"CutButton", "EditCutMenu", &SHintCut},
      {"CopyButton", "EditCopyMenu", &SHintCopy},
      {"PasteButton", "EditPasteMenu", &SHintPaste},
      {nullptr, nullptr, nullptr},
      {"FindButton", "EditFindMenu", &SHintFind},
      {"FilterButton", "ViewFilterMenu", &SHintFilter},
      {"RefreshButton", "ViewRefreshMenu", &SHintRefresh},
      {"NativeButton", nullptr, &SHintNative},
      {nullptr, nullptr, nullptr},
      {"ScanButton", "ProjectScanMenu", &SHintScan},
      {"BuildButton", "ProjectBuildLocalizedItemMenu", &SHintBuild},
      {nullptr, nullptr, nullptr},
      {"ClearNewStatusButton", "ProjectClearNewStatusMenu", &SHintClearNew},
      {"ClearChangedStatusButton", "ProjectClearChangedStatusMenu", &SHintClearChanged},
      {"RemoveUnusedItemsButton", "ProjectRemoveUnusedItemsMenu", &SHintRemoveUnused},
      {"ValidateButton", "ProjectValidateMenu", &SHintValidate},
      {nullptr, nullptr, nullptr},
      {"RunNativeButton", "ProjectRunNativeMenu", &SHintRunNative},
  };
  for (const TButton& b : buttons) {
    if (!b.button) {
      toolBar_->addSeparator();
      continue;
    }
    if (!b.item) {
      // While it is held down the grid shows the native texts.
      nativeButton_ = new QToolButton(toolBar_);
      nativeButton_->setObjectName(QString::fromUtf8(b.button));
      nativeButton_->setText(ToQString(*b.hint));
      // Bound to pressed and released, not to a click, because the mode lasts just as long as the
      // button is down. Without a project both do nothing.
      connect(nativeButton_, &QToolButton::pressed, this, [this] {
        if (document_) document_->SetViewNatives(true);
      });
      connect(nativeButton_, &QToolButton::released, this, [this] {
        if (document_) document_->SetViewNatives(false);
      });
      nativeButtonAction_ = toolBar_->addWidget(nativeButton_);
      continue;
    }
    // The button shares the menu item's QAction, so its handler, enabled state and tool tip follow
    // without further code. The widget that Qt makes for it is then given a name of its own.
    QAction* item = actions_.at(b.item);
    toolBar_->addAction(item);
    if (QWidget* button = toolBar_->widgetForAction(item)) button->setObjectName(QString::fromUtf8(b.button));
  }
  languageCombo_ = new QComboBox(toolBar_);
  languageCombo_->setObjectName(QStringLiteral("LanguageComboBox"));
  languageCombo_->setMaxVisibleItems(16);
  // Picking a language leaves the keyboard focus where it was, for example in the grid.
  languageCombo_->setFocusPolicy(Qt::NoFocus);
  languageCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  languageComboAction_ = toolBar_->addWidget(languageCombo_);
  // activated comes from a choice by the user, not from setCurrentIndex. The index can be passed
  // on as a language index because UpdateLanguageMenus adds the entries in language order.
  connect(languageCombo_, &QComboBox::activated, this, [this](int index) {
    if (updatingLanguages_ || !document_) return;
    RunCommand([this, index] { document_->SelectLanguage(index); });
  });
  // Added apart from the table because it stands to the right of the language box, which is made
  // in between.
  toolBar_->addAction(actions_.at("ProjectRunTranslatedMenu"));
  if (QWidget* button = toolBar_->widgetForAction(actions_.at("ProjectRunTranslatedMenu")))
    button->setObjectName(QStringLiteral("RunTranslatedButton"));
  // Walks the finished menus, so any item added to them in this method has to come before it.
  AssignMenuHelp();
}

void TMainForm::CreateRowSubmenus() {
  // Made once: their captions follow the language the program started in.
  QMenu* messageString = actions_.at("RowMessageStringMenu")->menu();
  // The index is cast to TMessageString in the handler, so the names have to stand in the order of
  // the enumeration, from 0. The items are registered as "RowMessageString0" to
  // "RowMessageString2" for ApplyCommands to find.
  for (int i = 0; i < 3; ++i) {
    const std::string name = "RowMessageString" + std::to_string(i);
    QAction* item = messageString->addAction(ToQString(MessageStringNames[static_cast<std::size_t>(i)]));
    item->setObjectName(QString::fromStdString(name));
    item->setCheckable(true);
    item->setData(i);
    connect(item, &QAction::triggered, this, [this, i] {
      RunCommand([this, i] { ForSelectedRows([i](TRow& r) { r.SetMessageString(static_cast<TMessageString>(i)); }); });
    });
    actions_[name] = item;
  }
  QMenu* status = actions_.at("RowStatusMenu")->menu();
  // As above, with the index as a TRowStatus from 0 to 3. The handler sets the status of all
  // selected rows, whatever they had before.
  for (int i = 0; i < 4; ++i) {
    const std::string name = "RowStatus" + std::to_string(i);
    QAction* item = status->addAction(ToQString(RowStatusNames[static_cast<std::size_t>(i)]));
    item->setObjectName(QString::fromStdString(name));
    item->setCheckable(true);
    item->setData(i);
    connect(item, &QAction::triggered, this, [this, i] {
      RunCommand([this, i] { ForSelectedRows([i](TRow& r) { r.SetStatus(static_cast<TRowStatus>(i)); }); });
    });
    actions_[name] = item;
  }
}

// Writes the map from object names to help numbers as text and hands it to the help system. In the
// File menu "FileNewMenu" is 101 and "FileLogMenu" 111; its four items take 112 to 115, and
// "FileProjectReportMenu" goes on with 116. An item inserted into a menu therefore moves the
// numbers of all that follow it there, and a menu must stay below 100 items to keep clear of the
// next.
void TMainForm::AssignMenuHelp() {
  // Menus count File 100, Edit 200 ... Help 800; their items count up from
  // there in menu order, sub-menus' items included.
  std::ostringstream map;
  map << "MainForm=1\n";
  int base = 100;
  for (QMenu* menu : topMenus_) {
    int number = base;
    map << menu->objectName().toStdString() << '=' << number << '\n';
    // A std::function because it calls itself for submenus. The counter is captured by reference,
    // so a submenu's items continue the count and the parent resumes after them.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
      for (QAction* item : m->actions()) {
        // Items without an object name, such as those of the recent projects and the languages,
        // get no number; they come and go with the project.
        if (item->isSeparator() || item->objectName().isEmpty()) continue;
        map << item->objectName().toStdString() << '=' << ++number << '\n';
        if (item->menu()) walk(item->menu());
      }
    };
    walk(menu);
    base += 100;
  }
  // The numbers have to be loaded before the menu bar is assigned from them.
  HtmlHelp().LoadMapFromText(map.str());
  HtmlHelp().AssignMenuHelp(menuBar());
}

// Makes the seven panels from left to right. Position in panels_ is what the other methods go by:
// ShowTaskProgress writes to 2, UpdateStatusPanels to 0 and 3 to 6.
void TMainForm::CreateStatusBar() {
  // Row position, progress, percentage, row status, row comment,
  // translation status, translation comment.
  const int widths[] = {100, 150, 50, 90, 170, 90, 170};
  for (int i = 0; i < 7; ++i) {
    if (i == 1) {
      progressPanel_ = new TProgressPanel(statusBar());
      statusBar()->addWidget(progressPanel_);
      // Holds the place of the progress panel, which is no label, so that the later panels keep
      // their numbers. Code that goes through panels_ has to leave out index 1.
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

// Sets all texts from the resource strings. This also puts the plain captions back on undo, redo
// and the exclusion items, so the call of UpdateCommands at the end is needed to restore the ones
// that depend on the project. The items of the row submenus are not in captions_ and stay as they
// are.
void TMainForm::Retranslate() {
  for (const auto& [menu, caption] : menuCaptions_) menu->setTitle(ToQString(*caption));
  for (const auto& [item, caption] : captions_) item->setText(ToQString(*caption));
  struct THint {
    const char* item;
    const ResourceString* hint;
  };
  // The hints go to the actions, and the tool bar's buttons show them from there. Undo and redo
  // are missing because ApplyCommands sets theirs on each refresh.
  for (const THint& h : std::initializer_list<THint>{{"FileNewMenu", &SHintNew},
                                                     {"FileOpenMenu", &SHintOpen},
                                                     {"FileSaveMenu", &SHintSave},
                                                     {"FilePrintPreviewMenu", &SHintPreview},
                                                     {"FilePrintMenu", &SHintPrint},
                                                     {"EditCutMenu", &SHintCut},
                                                     {"EditCopyMenu", &SHintCopy},
                                                     {"EditPasteMenu", &SHintPaste},
                                                     {"EditFindMenu", &SHintFind},
                                                     {"ViewFilterMenu", &SHintFilter},
                                                     {"ViewRefreshMenu", &SHintRefresh},
                                                     {"ProjectScanMenu", &SHintScan},
                                                     {"ProjectBuildLocalizedItemMenu", &SHintBuild},
                                                     {"ProjectClearNewStatusMenu", &SHintClearNew},
                                                     {"ProjectClearChangedStatusMenu", &SHintClearChanged},
                                                     {"ProjectRemoveUnusedItemsMenu", &SHintRemoveUnused},
                                                     {"ProjectValidateMenu", &SHintValidate},
                                                     {"ProjectRunNativeMenu", &SHintRunNative},
                                                     {"ProjectRunTranslatedMenu", &SHintRunTranslated}})
    actions_.at(h.item)->setToolTip(ToQString(*h.hint));
  // This button has no entry in actions_, so its text and hint are set directly.
  if (nativeButton_) {
    nativeButton_->setText(ToQString(SHintNative));
    nativeButton_->setToolTip(ToQString(SHintNative));
  }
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
  // Without arguments the first recent project is reopened, provided that restoring is switched
  // on, a project was active and the file is still there. CloseProject clears Active, so a project
  // closed before the program was left does not come back.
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
      // The first argument is the project; further ones are ignored.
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

// Puts a project in place of the present one, or closes it when given null. The caller has already
// dealt with unsaved changes and with the desktop. The order is to detach the view, cut the
// callbacks, hand over the old project, wire the new one and then refresh the window.
void TMainForm::SetDocument(std::unique_ptr<TDocument> document) {
  if (document_) {
    view_->SetDocument(nullptr);
    // The old project lives on for a while after this, and without clearing the callbacks it could
    // still refresh the window on behalf of a project that is no longer shown.
    document_->OnChange = nullptr;
    document_->OnCopy = nullptr;
    document_->OnClipboardChange = nullptr;
    document_->OnLanguageChange = nullptr;
    document_->OnLanguagesChange = nullptr;
    // The replaced project is freed later, outside whatever handler runs now.
    ReleaseDocumentLater(std::move(document_));
    // A delay of zero runs this once control is back in the event loop, when the handler that led
    // here has returned.
    QTimer::singleShot(0, [] { FreeReleasedDocuments(); });
  }
  document_ = std::move(document);
  // The desktop belongs to the old project. SaveDesktop does nothing without it, hence callers
  // that want it kept save it before they come here.
  desktop_.reset();
  if (document_) {
    // Starts out empty; RestoreDesktop fills it from the project's desktop file if there is one.
    desktop_ = std::make_unique<TDesktop>();
    document_->OnChange = [this](TDocument&) { UpdateCommands(); };
    document_->OnCopy = [this](TDocument&) { UpdateCommands(); };
    document_->OnClipboardChange = [this](TDocument&) { UpdateCommands(); };
    // A change of language made anywhere, by menu, box or grid, comes back through here, so the
    // controls need not inform each other.
    document_->OnLanguageChange = [this](TDocument&) {
      ShowCurrentLanguage();
      UpdateCommands();
    };
    document_->OnLanguagesChange = [this](TDocument&) { UpdateLanguageMenus(); };
    view_->SetDocument(document_.get());
  }
  // The casts give both branches the same type, which the conditional operator needs for two
  // unrelated widget classes.
  pages_->setCurrentWidget(document_ ? static_cast<QWidget*>(view_) : static_cast<QWidget*>(startPage_));
  UpdateLanguageMenus();
  UpdateCaption();
  UpdateCommands();
}

// Opens a project file or a package, which is expanded first. The new project is loaded completely
// before it takes the place of the old one. A failure is reported here and not thrown on, and it
// ends on the start page. The callers ask CanCloseProject beforehand; this method does not.
void TMainForm::OpenProject(const std::string& given) {
  UserInterface().SetBusyCursor(true);
  std::string path = given;
  std::unique_ptr<TDocument> fresh;
  try {
    if (SameAsciiText(std::filesystem::path(path).extension().string(), ".gpk")) {
      TExpander expander;
      path = expander.Expand(path);
      // An empty path means that the package gave no project to open. The present project stays,
      // and the busy cursor has to be taken back on this way out too.
      if (path.empty()) {
        UserInterface().SetBusyCursor(false);
        return;
      }
    }
    path = AbsolutePathOf(path);
    fresh = std::make_unique<TDocument>();
    fresh->LoadFromFile(path);
    // Comes after loading, so a file that cannot be read does not enter the list.
    options_.Projects.AddRecent(path);
    SetDocument(std::move(fresh));
    // The desktop goes first: SelectFirstTarget selects something just when the desktop has left
    // no node selected.
    if (environment_.Restore) RestoreDesktop();
    SelectFirstTarget();
    LoadRecentProjects();
    UpdateCommands();
  } catch (...) {
    // The failure may have come after SetDocument, with the new project already in the window, so
    // whatever is open is closed. A project not yet handed over is still in fresh and is dropped
    // on the next line; after the hand-over that line does nothing.
    CloseProject();
    fresh.reset();
    // Before the messages below, so that they do not appear under a busy cursor.
    UserInterface().SetBusyCursor(false);
    try {
      // Throws the exception being handled again, so that one cleanup serves all kinds and the
      // handlers below just choose the message. Cancelling shows none.
      throw;
    } catch (const ECancelException&) {
    } catch (const EMigrationException& e) {
      std::unique_ptr<IInformationDialog> box = Dialogs().TryCreate<IInformationDialog>();
      // The richer box is used if the program has it registered; otherwise the plain error message
      // carries the same text.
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

// The result tells whether a file was chosen, not whether it could be opened, since OpenProject
// deals with its failures itself. It does not ask about unsaved changes; the callers do that
// first.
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
  std::unique_ptr<TDocument> document = RunNewProjectWizard(this);
  // Null means that the wizard gave no project, and the present one stays. A new project enters
  // the recent list when it is saved.
  if (!document) return false;
  SetDocument(std::move(document));
  return true;
}

WideString TMainForm::GetFileFilter() const {
  TGsFilterFormater formatter(LoadResString(SMainFileFilterGroup));
  formatter.Add(LoadResString(SMainFileFilterProject), u"gpr");
  formatter.Add(LoadResString(SMainFileFilterPackage), u"gpk");
  return formatter.GetFilter();
}

// Asks whether the present project may be let go, saving it if the user wishes. The order of the
// tests matters: a read-only project may go whatever its state, a busy one may not and is refused
// without a message, and an unmodified one goes without a question.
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
  // Makes the Escape key and the closing of the box count as Cancel.
  box->setEscapeButton(cancel);
  ExecModal(*box);
  const QAbstractButton* clicked = box->clickedButton();
  // The answer is read from the button's object name, which does not change with the language. No
  // button at all counts as Cancel.
  const QString answer = clicked ? clicked->objectName() : QStringLiteral("CancelButton");
  if (answer == u"NoButton") return true;
  // Yes lets the project go just when saving reports success, so a cancelled Save As keeps it
  // open.
  if (answer == u"YesButton") return SaveProject();
  return false;
}

// Saves under the present name, or asks for one if the project has none yet. CanCloseProject
// relies on the result before it lets the project go.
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
  // Stops at the first target that proposes a name. If none does, the proposal is the untitled
  // name in the last used folder.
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

// Both ways of saving end here. The title is refreshed because Save As may have changed the name,
// and the commands because they depend on the modified state and on whether there is a path.
void TMainForm::SaveProjectTo(const std::string& path) {
  if (!document_) return;
  document_->SaveToFile(path);
  options_.Projects.AddRecent(AbsolutePathOf(path));
  UpdateCaption();
  UpdateCommands();
}

void TMainForm::CloseProject() {
  // Desktop and placement are read from the view while it still shows the project; after
  // SetDocument(nullptr) the desktop is gone. With no project open the first call does nothing.
  SaveDesktop();
  SaveWindowPlacement();
  SetDocument(nullptr);
  options_.Projects.Active = false;
  // UpdateReopenMenu leaves out the open project, so the one just closed has to be brought back
  // into the menu by this reading.
  LoadRecentProjects();
  UpdateLanguageMenus();
}

void TMainForm::SelectFirstTarget() {
  // A node that is already selected, for instance by the restored desktop, is kept.
  if (!document_ || view_->GetTree()->GetSelectedNode()) return;
  if (TTarget* target = document_->GetCurrentTarget()) document_->SelectNode(target);
}

// Null without a project and also when the grid has no current row, so the row handlers test one
// pointer for both.
TRow* TMainForm::CurrentRow() const { return document_ ? view_->GetGrid()->GetCurrentRowObject() : nullptr; }

// ---------------------------------------------------------------------------
// Recent projects, caption, languages, status bar

void TMainForm::LoadRecentProjects() {
  // The start page is filled first because UpdateReopenMenu takes its paths from there and not
  // from the options.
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
    // The open project is skipped before the number goes up, so the menu has no gap: with A, B and
    // C in the list and B open, A is 1 and C is 2.
    if (path == open) continue;
    ++number;
    // Literal text: the paths' own ampersands are no hot keys.
    QString caption = ToQString(Format(SMainReopenItem, {number, Utf8ToWide(path)}));
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    QAction* item = reopenMenu_->addAction(caption);
    // The path is captured by value, since opening a project rebuilds this menu. The item needs no
    // RunCommand, as OpenProject reports its own errors and refreshes the commands.
    connect(item, &QAction::triggered, this, [this, path] {
      if (CanCloseProject()) OpenProject(path);
    });
  }
  // GatherCommandState also reads whether this menu is empty, so it has to be current before the
  // commands are refreshed.
  reopenMenu_->setEnabled(!reopenMenu_->isEmpty());
}

void TMainForm::UpdateCaption() {
  // The title is built in layers, each format taking the result of the one before: program and
  // version, then the project's name, then the read-only mark.
  WideString caption = Format(SMainCaption, {kProgramVersionMajor, kProgramVersionMinor});
  if (document_) {
    const WideString name =
        document_->GetFileNameValue().empty() ? LoadResString(SMainUntitled) : document_->GetFileName();
    caption = Format(SMainProjectCaption, {caption, name});
    if (document_->IsReadOnly()) caption = Format(SMainReadOnlyCaption, {caption, LoadResString(SMainReadOnly)});
  }
  setWindowTitle(ToQString(caption));
}

// Rebuilds the three lists of languages: the radio items for the language being edited, the check
// items for the visible columns and the box on the tool bar. All three keep the project's order,
// because position is used as language index here, in ShowCurrentLanguage and in ApplyCommands.
void TMainForm::UpdateLanguageMenus() {
  updatingLanguages_ = true;
  editLanguageMenu_->clear();
  // These items share the View menu with the fixed ones, so they are taken out one by one where
  // the submenu above could simply be cleared.
  for (QAction* item : languageItems_) {
    viewMenu_->removeAction(item);
    delete item;
  }
  languageItems_.clear();
  languageCombo_->clear();
  if (document_) {
    // The group makes the items exclusive: checking one unchecks the one before.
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
      // The argument is the mark after the click, so it is the wanted visibility itself.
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
  // Taken back before the next call, because ShowCurrentLanguage sets and clears the same flag; it
  // is a plain switch and does not count nested uses.
  updatingLanguages_ = false;
  ShowCurrentLanguage();
}

// Marks the current language in the submenu and the box without rebuilding either. With no project
// or no current language both are left as they are.
void TMainForm::ShowCurrentLanguage() {
  if (!document_) return;
  const int index = document_->GetCurrentLanguageIndex();
  if (index < 0) return;
  const QList<QAction*> items = editLanguageMenu_->actions();
  // The bound covers a submenu that has fewer entries than the index asks for. setChecked does not
  // emit triggered, so this does not set the language once more.
  if (index < items.size()) items[index]->setChecked(true);
  updatingLanguages_ = true;
  languageCombo_->setCurrentIndex(index);
  updatingLanguages_ = false;
}

void TMainForm::UpdateStatusPanels() {
  IGridView* grid = view_->GetGrid();
  TRow* row = document_ ? grid->GetCurrentRowObject() : nullptr;
  if (row && grid->GetCurrentRow() >= 0) {
    // Rows count from 0 in the grid and from 1 for the reader: row 4 of 200 is shown with the
    // numbers 5 and 200.
    panels_[0]->setText(ToQString(Format(SMainRowPosition, {grid->GetCurrentRow() + 1, grid->GetRowCount()})));
    panels_[3]->setText(ToQString(RowStatusNames[row->GetStatus()]));
    panels_[4]->setText(ToQString(row->GetComment()));
    const int language = document_->GetCurrentLanguageIndex();
    // Without a current language, or without a translation for it, the panel shows the name of
    // tsNotReady and the comment stays empty.
    const TTranslation* translation = language >= 0 ? row->FindTranslation(language) : nullptr;
    panels_[5]->setText(translation ? ToQString(TranslationStatusNames[translation->GetStatus()])
                                    : ToQString(TranslationStatusNames[tsNotReady]));
    panels_[6]->setText(translation ? ToQString(translation->GetComment()) : QString());
  } else {
    // Leaves out 1 and 2, which belong to the task's progress and do not depend on the row.
    for (int i : {0, 3, 4, 5, 6}) panels_[static_cast<std::size_t>(i)]->clear();
  }
  UpdateCommands();
}

void TMainForm::ShowTaskProgress() {
  const int percent = task_->GetPercent();
  // At 0 percent the text is empty, just as the bar next to it draws nothing.
  panels_[2]->setText(percent == 0 ? QString() : ToQString(Format(SMainPercent, {percent})));
  // CreateStatusBar made this widget as a TProgressPanel, which is what the cast rests on.
  static_cast<TProgressPanel*>(progressPanel_)->Percent = percent;
  // repaint() draws at once, where update() would wait for the event loop and could show the
  // progress late during a long task.
  progressPanel_->repaint();
  statusBar()->repaint();
}

// Applies one change to all selected rows within a single update of the project, then redraws the
// grid. Without a project or a selection nothing happens, and no update is begun.
void TMainForm::ForSelectedRows(const std::function<void(TRow&)>& change) {
  if (!document_) return;
  // The rows are collected before the first change, so a change that affects the selection does
  // not disturb the loop.
  const std::vector<TRow*> rows = view_->GetGrid()->GetSelectedRows();
  if (rows.empty()) return;
  document_->BeginUpdate();
  // BeginUpdate has to be matched by EndUpdate even if a row throws. The rows before it keep their
  // change, the rest are not reached, and the exception goes on to RunCommand, which reports it.
  try {
    for (TRow* row : rows) change(*row);
  } catch (...) {
    document_->EndUpdate();
    throw;
  }
  document_->EndUpdate();
  view_->GetGrid()->Refresh();
}

void TMainForm::ExcludeSelectedContexts() {
  ForSelectedRows([](TRow& row) { row.ExcludeContext(); });
  // Notice and question follow the loop, so they come once for the whole selection and not for
  // each row.
  document_->NotifyChange();
  document_->AskRescan();
}

void TMainForm::ExcludeSelectedNatives() {
  ForSelectedRows([](TRow& row) {
    // The current row need not speak for the selection: rows that are no strings are passed over.
    if (row.IsString()) row.ExcludeNative();
  });
  document_->NotifyChange();
  document_->AskRescan();
}

void TMainForm::ClearSelectedRows() {
  if (!UserInterface().AskYesNo(LoadResString(SMainAskClearRows), "RowClearMenu")) return;
  // Below 0 means no current language, and then the translations of all languages are cleared.
  // With three languages and index 1, just translation 1 goes; with -1, 0 to 2 all go.
  const int language = document_->GetCurrentLanguageIndex();
  ForSelectedRows([language](TRow& row) {
    for (int i = 0; i < row.GetDocument()->LanguageCount(); ++i)
      if (language < 0 || i == language)
        if (TTranslation* translation = row.FindTranslation(i)) translation->Clear();
  });
}

void TMainForm::UpdateRowCaptions() {
  TRow* row = CurrentRow();
  // Without a current row the items keep their last captions.
  if (!row) return;
  const int selected = static_cast<int>(view_->GetGrid()->GetSelectedRows().size());
  // Doubles ampersands, as the menu would take a single one for a hot key mark: a context "A&B" is
  // set as "A&&B" and shown as written.
  auto literal = [](const WideString& text) { return ToQString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); };
  const TRowExcludeCaptions captions = RowExcludeCaptions(*row, selected);
  actions_.at("RowExcludeComponentMenu")->setText(literal(captions.Component));
  actions_.at("RowExcludePropertyMenu")->setText(literal(captions.Property));
  actions_.at("RowExcludeContextMenu")->setText(literal(captions.Context));
  actions_.at("RowExcludeNativeMenu")->setText(literal(captions.Native));
}

// Reads everything the rules need into a plain structure and changes nothing. The first part holds
// without a project; the rest is filled in after the test for one, so without it those fields keep
// the defaults of TCommandState.
TCommandState TMainForm::GatherCommandState() const {
  TCommandState s;
  s.Open = document_ != nullptr;
  s.RecentProjects = !reopenMenu_->isEmpty();
  // isVisibleTo gives the bar's own setting even while the window is not shown, as during
  // construction.
  s.ToolBarShown = toolBar_->isVisibleTo(this);
  s.StatusBarShown = statusBar()->isVisibleTo(this);
  s.InfoPageShown = view_->GetInfoPageVisible();
  s.MemoryOpen = options_.TranslationMemories.List.IsCurrentOpen();
  const TTaskView* log = view_->GetPage()->GetTaskView();
  // The log view may have no task, which counts as a log without lines.
  s.LogHasLines = log->GetTask() && log->GetTask()->GetLineCount() > 0;

  // Commands whose dialog or worker is not part of this program.
  auto missing = [&](bool available, const char* name) {
    if (!available) s.Unavailable.insert(name);
  };
  // The workers are callables that may be unset; the casts below test whether there is one to
  // call.
  const TDocumentWorkerCommands& workers = GetDocumentWorkerCommands();
  missing(static_cast<bool>(workers.Import), "FileImportMenu");
  missing(static_cast<bool>(workers.Export), "FileExportMenu");
  missing(static_cast<bool>(workers.Exchange), "FileExchangeMenu");
  missing(Dialogs().IsAvailable<IDocumentReportDialog>(), "FileProjectReportMenu");
  missing(Dialogs().IsAvailable<IPagePrinter>(), "FilePrintPreviewMenu");
  missing(Dialogs().IsAvailable<IPagePrinter>(), "FilePrintMenu");
  missing(Dialogs().IsAvailable<IExcludedContextsDialog>(), "ProjectExcludedContextsMenu");
  missing(Dialogs().IsAvailable<IExcludedNativesDialog>(), "ProjectExcludedNativesMenu");
  missing(Dialogs().IsAvailable<IExcludedValidationsDialog>(), "ProjectExcludedValidationsMenu");
  missing(Dialogs().IsAvailable<IValidationOptionsDialog>(), "ProjectValidationOptionsMenu");
  missing(Dialogs().IsAvailable<ITargetsDialog>(), "ProjectTargetsMenu");
  missing(Dialogs().IsAvailable<ILanguagesDialog>(), "ProjectLanguagesMenu");
  missing(Dialogs().IsAvailable<IDocumentDialog>(), "ProjectOptionsMenu");
  missing(Dialogs().IsAvailable<ILanguageDialog>(), "ColPropertiesMenu");
  missing(Dialogs().IsAvailable<ICommentDialog>(), "RowCommentMenu");
  missing(Dialogs().IsAvailable<IIntegerValueDialog>(), "RowMaxCharactersMenu");
  missing(Dialogs().IsAvailable<IIntegerValueDialog>(), "RowMaxPixelsMenu");
  missing(Dialogs().IsAvailable<IOptionsDialog>(), "ToolsOptionsMenu");
  missing(Dialogs().IsAvailable<ILanguagesAndLocalesDialog>(), "ToolsLanguagesAndLocalesMenu");
  std::error_code ec;
  // Looked up on disk at each refresh. With the error code a failed lookup counts as no manual
  // instead of throwing.
  missing(std::filesystem::exists(ManualFileName(), ec), "HelpLocalizationGuideMenu");
  if (!document_) return s;

  s.Idle = document_->GetState() == dsIdle;
  s.ReadOnly = document_->IsReadOnly();
  s.Exchanged = document_->IsExchanged();
  s.Modified = document_->IsModified();
  s.HasPath = !document_->GetFileNameValue().empty();
  s.LanguageCount = document_->GetLanguageCount();
  s.CanUndo = document_->UndoStack().CanUndo();
  s.CanRedo = document_->UndoStack().CanRedo();
  // Both steps are needed: the view must be the page in front, and the grid must be shown within
  // the view.
  s.GridShown = view_->isVisibleTo(this) && view_->GetGrid()->Widget()->isVisibleTo(view_);
  s.CanCut = view_->CanCut();
  s.CanCopy = view_->CanCopy();
  s.CanPaste = view_->CanPaste();
  // Validating without the options dialog needs a report file name.
  missing(Dialogs().IsAvailable<IValidationOptionsDialog>() || !document_->Validator().GetReportFileName().empty(),
          "ProjectValidateMenu");

  IGridView* grid = view_->GetGrid();
  // Asks the grid about each of its commands, so the array is indexed by TGridCommand.
  for (int c = 0; c < gcCount; ++c)
    s.GridCan[static_cast<std::size_t>(c)] = grid->CanRunCommand(static_cast<TGridCommand>(c));
  s.GridRowCount = grid->GetRowCount();
  // Without a current row the column, sort order and row fields keep their defaults, and so the
  // column counts as gckNone.
  if (TRow* row = grid->GetCurrentRowObject()) {
    s.HasCurrentRow = true;
    const int column = grid->GetCurrentColumn();
    s.Column = grid->GetColumnKind(column);
    s.ColumnReadOnly = grid->IsColumnReadOnly(column);
    s.Sort = grid->GetSortOrder(column);
    s.RowIsString = row->IsString();
    s.RowEnabled = row->IsEnabled();
    s.RowTranslated = row->IsTranslated();
    s.RowHasData = row->HasData();
    s.RowStatus = row->GetStatus();
    s.RowMessageString = row->GetMessageString();
    // Here the set depends on the row as well as on the program: a row that cannot exclude its
    // component or property disables the item, even if the dialog exists.
    missing(Dialogs().IsAvailable<IExcludeItemDialog>() && row->CanExcludeComponent(), "RowExcludeComponentMenu");
    missing(Dialogs().IsAvailable<IExcludeItemDialog>() && row->CanExcludeProperty(), "RowExcludePropertyMenu");
  }
  s.HasFindings = document_->Validator().GetValidationCount() > 0;
  s.HasReportFile = !document_->Validator().GetReportFileName().empty();
  if (const TTarget* target = document_->GetCurrentTarget()) {
    s.CanRunOriginal = target->CanRunOriginal();
    s.CanRunLocalized = target->CanRunLocalized();
    s.HasComponents = target->HasComponents() != 0;
  }
  return s;
}

// Writes a computed state to the window: first the named items, then what the rules do not cover,
// such as the menu bar, the language box, the undo captions and the language marks. The state has
// to describe the present project, since the project itself is used again below.
void TMainForm::ApplyCommands(const TCommandState& state) {
  const TCommandLooks looks = ComputeCommands(state);
  for (const auto& [name, look] : looks) {
    QAction* item = Action(name);
    // The rules may name a command that has no item in this window.
    if (!item) continue;
    item->setVisible(look.Visible);
    item->setEnabled(look.Enabled);
    // setChecked does not emit triggered, so setting a mark does not run the item's command.
    if (item->isCheckable()) item->setChecked(look.Checked);
  }
  // The busy project takes the whole menu bar.
  menuBar()->setEnabled(!state.Open || state.Idle);
  const bool idle = state.Open && state.Idle;
  if (nativeButton_) nativeButton_->setEnabled(idle);
  languageCombo_->setEnabled(idle);
  if (nativeButtonAction_) nativeButtonAction_->setVisible(state.Open);
  if (languageComboAction_) languageComboAction_->setVisible(state.Open);
  // The button carries the changed filter as a dynamic property, which can be read from the widget
  // by its name.
  if (QWidget* filter = toolBar_->widgetForAction(actions_.at("ViewFilterMenu")))
    filter->setProperty("indeterminate", state.Open && view_->GetGrid()->IsFilterChanged());

  const TUndoStack* stack = state.Open ? &document_->UndoStack() : nullptr;
  // The order of the tests protects the pointer: idle is false without a project, so a null stack
  // is not touched. The event itself is tested too, as its caption is read below.
  const bool canUndo = idle && state.CanUndo && stack->GetUndoEvent();
  const bool canRedo = idle && state.CanRedo && stack->GetRedoEvent();
  undoAction_->setText(canUndo ? ToQString(Format(SMainUndo, {stack->GetUndoEvent()->GetCaption()}))
                               : ToQString(SMenuEditUndo));
  redoAction_->setText(canRedo ? ToQString(Format(SMainRedo, {stack->GetRedoEvent()->GetCaption()}))
                               : ToQString(SMenuEditRedo));
  undoAction_->setToolTip(canUndo ? ToQString(Format(SMainUndoHint, {stack->GetUndoEvent()->GetCaption()}))
                                  : ToQString(SHintUndo));
  redoAction_->setToolTip(canRedo ? ToQString(Format(SMainRedoHint, {stack->GetRedoEvent()->GetCaption()}))
                                  : ToQString(SHintRedo));
  // The grid's own dialog can also show and hide languages, so the marks are taken from the grid
  // at each refresh. Position in languageItems_ is the language index.
  if (state.Open && idle) {
    for (std::size_t i = 0; i < languageItems_.size(); ++i)
      languageItems_[i]->setChecked(view_->GetGrid()->IsLanguageVisible(static_cast<int>(i)));
  }
  if (state.Open) UpdateRowCaptions();
}

// The whole state is gathered anew each time, with nothing kept from the last call, so callers
// need not know which commands their change affects.
void TMainForm::UpdateCommands() { ApplyCommands(GatherCommandState()); }

// ---------------------------------------------------------------------------
// Placement and desktop

void TMainForm::RestoreWindowPlacement() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // The stored rectangle is applied for a normal window. For a minimized or maximized one the size
  // set in the constructor stays as the one to return to.
  if (environment_.WindowState == wsNormal) {
    const TWindowRect rect = RestoredWindowRect(environment_, area.width(), area.height());
    if (!rect.Empty()) setGeometry(rect.Left, rect.Top, rect.Width, rect.Height);
  }
  switch (environment_.WindowState) {
    case wsMinimized: setWindowState(Qt::WindowMinimized); break;
    case wsMaximized: setWindowState(Qt::WindowMaximized); break;
    default: setWindowState(Qt::WindowNoState); break;
  }
  // The bars are set before the refresh at the end, which takes their check marks from what is
  // shown.
  toolBar_->setVisible(environment_.ToolBar);
  statusBar()->setVisible(environment_.StatusBar);
  view_->ApplyEnvironment(environment_);
  UpdateCommands();
}

void TMainForm::SaveWindowPlacement() {
  const Qt::WindowStates state = windowState();
  // Minimized is tested first, so a window that is both counts as minimized.
  environment_.WindowState = (state & Qt::WindowMinimized)   ? wsMinimized
                             : (state & Qt::WindowMaximized) ? wsMaximized
                                                             : wsNormal;
  // A minimized or maximized window does not overwrite the stored rectangle, so the last normal
  // placement survives.
  if (environment_.WindowState == wsNormal) {
    const QRect g = geometry();
    environment_.Left = g.x();
    environment_.Top = g.y();
    environment_.Width = g.width();
    environment_.Height = g.height();
  }
  // isHidden() is true for a bar that was hidden itself. Testing isVisible() would store both bars
  // as off whenever the window is not on the screen, for instance when it is destroyed.
  environment_.ToolBar = !toolBar_->isHidden();
  environment_.StatusBar = !statusBar()->isHidden();
  view_->StoreEnvironment(environment_);
}

void TMainForm::RestoreDesktop() {
  if (!document_ || !desktop_) return;
  desktop_->FileName = document_->GetDesktopFileName();
  // Without a desktop file the grid keeps the columns the project gives it:
  // an empty desktop would hide every language but the current one.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(desktop_->FileName, ec)) return;
  try {
    desktop_->Load();
  } catch (const ECancelException&) {
    // Goes up to OpenProject, which closes the project without a message.
    throw;
  } catch (const std::exception&) {
    // A damaged desktop is no reason to keep the project closed.
    return;
  }
  // An empty code means that none was current when the desktop was saved, and the project's own
  // choice stands. The language is set before the view takes over the desktop.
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
  // Stored as empty without a current language, which RestoreDesktop understands as nothing to
  // restore.
  desktop_->Language = document_->GetCurrentLanguage() ? document_->GetCurrentLanguageCode() : AnsiString();
  // Asked for again at each saving, since Save As may have given the project another file.
  desktop_->FileName = document_->GetDesktopFileName();
  desktop_->Save();
}

// ---------------------------------------------------------------------------
// Shut-down

void TMainForm::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open, whether the user cancelled, saving failed or the
  // project is busy.
  if (!CanCloseProject()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

// Stores everything on the way out. The placement goes into the environment, the environment into
// the options and the options to disk, so the last three steps but the memory's closing cannot
// change places. closed_ tells the destructor that this is done.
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
  // The splash window goes once the main window appears, so there is no gap between them. This
  // event also comes at later showings.
  FreeSplashForm();
  if (document_) view_->GetTree()->setFocus();
  UpdateCommands();
}

void TMainForm::resizeEvent(QResizeEvent* event) { QMainWindow::resizeEvent(event); }

// The preview of the grid's pages, in a window of its own; it goes when it
// is closed.
void TMainForm::ShowPrintPreview() {
  if (!document_ || !view_) return;
  // Made on the heap and not run as a modal dialog, so this method returns while the preview stays
  // open. WA_DeleteOnClose frees it, and the main window as its parent frees it if it is still
  // open at the end.
  auto* form = new TPreviewForm(this);
  // Needed because a widget with a parent would otherwise be placed inside the main window.
  form->setWindowFlags(Qt::Window);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->resize(800, 640);
  // The pages come from the view, so it has to be set before the preview is opened below.
  form->SetGrid(view_);
  form->OnClose = [form] { form->close(); };
  form->show();
  form->Preview().Open();
}

}  // namespace gs
