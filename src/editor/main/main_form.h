// The main window of Glossant: it owns the one open project and the
// document view that shows it, opens projects and translator packages,
// asks to save a changed project before it goes, keeps the recent projects
// and the window's placement, and runs the global task whose log the view
// shows.
#pragma once

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/main/main_commands.h"
#include "editor/main/qt_task_host.h"
#include "editor/views/desktop.h"
#include "editor/views/environment.h"
#include "platform/text_types.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace gs {

class TDocument;
class TDocumentView;
class TNode;
class TOptions;
class TRow;
class TStartPage;
class TTask;

// The window rectangle a stored placement restores to on a screen: the
// stored one when it lies wholly on it, else 10 % in from the top-left
// corner with 80 % of the screen's size. Empty when the stored size is not
// above 0 (the window keeps its own).
struct TWindowRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
  bool operator==(const TWindowRect&) const = default;
};
TWindowRect RestoredWindowRect(const TEnvironment& environment, int screenWidth, int screenHeight);

class TMainForm : public QMainWindow {
 public:
  // The options must outlive the window; they are saved when it closes.
  explicit TMainForm(TOptions& options, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Chooses the first project as start-up does: the first argument, or the
  // last project when the options say so.
  void OpenStartupProject(const std::vector<std::string>& arguments);

  TDocument* GetDocument() const { return document_.get(); }
  TDocumentView* GetDocumentView() const { return view_; }
  // File, Print Preview: the grid's pages in the preview window.
  void ShowPrintPreview();
  TStartPage* GetStartPage() const { return startPage_; }
  TEnvironment& Environment() { return environment_; }
  TDesktop* GetDesktop() const { return desktop_.get(); }
  TTask& Task() { return *task_; }

  bool CanCloseProject();
  void SetDocument(std::unique_ptr<TDocument> document);
  void OpenProject(const std::string& path);
  bool OpenProjectDialog();
  bool NewProject();
  bool SaveProject();
  bool SaveProjectAs();
  void SaveProjectTo(const std::string& path);
  void CloseProject();
  WideString GetFileFilter() const;
  void LoadRecentProjects();
  void UpdateReopenMenu();
  void UpdateCaption();
  void UpdateLanguageMenus();
  void ShowCurrentLanguage();
  void UpdateStatusPanels();
  void ShowTaskProgress();
  void RestoreWindowPlacement();
  void SaveWindowPlacement();
  void RestoreDesktop();
  void SaveDesktop();
  void SelectFirstTarget();
  TRow* CurrentRow() const;
  void UpdateCommands();
  // What UpdateCommands reads, and how it applies the rules to the items.
  TCommandState GatherCommandState() const;
  void ApplyCommands(const TCommandState& state);
  std::string ManualFileName() const;

  // ---- what tests and the start-up look at ----
  QAction* SaveAction() const { return saveAction_; }
  QAction* SaveAsAction() const { return saveAsAction_; }
  QAction* CloseAction() const { return closeAction_; }
  QAction* UndoAction() const { return undoAction_; }
  QAction* RedoAction() const { return redoAction_; }
  QMenu* ReopenMenu() const { return reopenMenu_; }
  QMenu* EditLanguageMenu() const { return editLanguageMenu_; }
  QMenu* ViewMenu() const { return viewMenu_; }
  QComboBox* LanguageComboBox() const { return languageCombo_; }
  QToolBar* ToolBar() const { return toolBar_; }
  QLabel* StatusPanel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }
  const std::vector<QAction*>& LanguageItems() const { return languageItems_; }
  // A menu item or sub-menu by component name ("ProjectScanMenu"); nullptr
  // when there is none.
  QAction* Action(const std::string& name) const;
  QToolButton* NativeButton() const { return nativeButton_; }
  void Retranslate();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateMenus();
  void CreateRowSubmenus();
  void AssignMenuHelp();
  void CreateStatusBar();
  QMenu* AddMenu(QMenu* parent, const char* name, const ResourceString& caption);
  QAction* AddItem(QMenu* menu, const char* name, const ResourceString& caption, const QKeySequence& shortcut,
                   std::function<void()> handler);
  // Runs a command: an error it raises is shown, a cancel passes quietly;
  // the commands are updated after it.
  void RunCommand(const std::function<void()>& command);
  // Applies a change to every selected row in one update of the document.
  void ForSelectedRows(const std::function<void(TRow&)>& change);
  void UpdateRowCaptions();
  void ExcludeSelectedContexts();
  void ExcludeSelectedNatives();
  void ClearSelectedRows();
  void FormClose();
  void ShowError(const WideString& message);

  TOptions& options_;
  TEnvironment environment_;
  TQtTaskHost taskHost_;
  std::unique_ptr<TTask> task_;
  std::unique_ptr<TDocument> document_;
  std::unique_ptr<TDesktop> desktop_;
  QStackedWidget* pages_ = nullptr;
  TStartPage* startPage_ = nullptr;
  TDocumentView* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QComboBox* languageCombo_ = nullptr;
  std::vector<QLabel*> panels_;
  QWidget* progressPanel_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QMenu* reopenMenu_ = nullptr;
  QMenu* editLanguageMenu_ = nullptr;
  QAction* newAction_ = nullptr;
  QAction* openAction_ = nullptr;
  QAction* saveAction_ = nullptr;
  QAction* saveAsAction_ = nullptr;
  QAction* closeAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QAction* undoAction_ = nullptr;
  QAction* redoAction_ = nullptr;
  QAction* toolBarAction_ = nullptr;
  QAction* statusBarAction_ = nullptr;
  QAction* infoPageAction_ = nullptr;
  QAction* guideAction_ = nullptr;
  QAction* languageSeparator_ = nullptr;
  std::vector<QAction*> languageItems_;
  std::map<std::string, QAction*> actions_;
  std::vector<std::pair<QAction*, const ResourceString*>> captions_;
  std::vector<std::pair<QMenu*, const ResourceString*>> menuCaptions_;
  std::vector<QMenu*> topMenus_;
  QToolButton* nativeButton_ = nullptr;
  QAction* nativeButtonAction_ = nullptr;
  QAction* languageComboAction_ = nullptr;
  bool closed_ = false;
  bool updatingLanguages_ = false;
};

}  // namespace gs
