// The manager's main form: the native tree beside the translation tree,
// the information panels below them, the outplace editor, the menus and
// tool bars of every command with its enabling rule, the status bar, the
// start from a hand-off file or the last session, and the settings kept
// when it closes.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "memvault/control_rules.h"
#include "memvault/memvault_forms.h"
#include "memvault/memvault_session.h"
#include "memvault/tm_browser.h"
#include "memvault/translation_editing.h"
#include "memvault/tree_frame.h"
#include "tm/engine/tm_interface.h"

namespace gs {

class TFindDialogW;
class TTmCustomizeDialog;

// Where the manager keeps its files; tests point them at folders of their own.
struct TMemvaultFiles {
  std::string SettingsFile;  // memvault.gso
  std::string ToolbarFile;   // the tool-bar layout
  static TMemvaultFiles Default();
};

class TTmEditorDialog : public TTmForm {
  Q_OBJECT

 public:
  // commandLine: the program's first argument (may be empty).
  explicit TTmEditorDialog(const std::string& commandLine, TMemvaultFiles files = TMemvaultFiles::Default(),
                           QWidget* parent = nullptr);
  ~TTmEditorDialog() override;

  void UpdateControls() override;
  void Retranslate() override;
  bool IsConnected() const;
  // The progress of long operations in the status bar; false when the user
  // pressed Escape.
  bool ReportProgress(double fraction);

  // ---- what the commands do ----
  bool Connect();
  void Disconnect();
  // Sets the memory the form works on (it takes it) and the session it
  // came from; not yet connected.
  void SetMemory(TTmPtr tm);
  void LoadDocuments();
  void SelectDocuments();
  void ClearAll();
  void Refresh();
  bool FindText(int mode);
  void SaveOfflineContent(const std::string& fileName);
  void LoadOfflineContent(const std::string& fileName);

  QAction* Action(const std::string& name) const;
  TTmBrowser& Browser() { return browser_; }
  TTmVirtualTreeFrame* NativeFrame() const { return nativeFrame_; }
  TTmVirtualTreeFrame* TranslationFrame() const { return translationFrame_; }
  TMemvaultSettings& Settings() { return settings_; }
  TMemvaultSession* CommandLineSession() const { return commandLineSession_.get(); }
  IGsTranslationMemory* Memory() const { return tm_.get(); }
  QStatusBar* Status() const { return StatusBar(); }
  QString StatusText(int panel) const;
  QLabel* InfoLabel(const char* name) const;
  QPlainTextEdit* OutplaceEditor() const { return outplaceEditor_; }
  // The find text and options the next Find Next uses (the find dialog's).
  WideString SearchText;
  std::uint8_t SearchOptions = foDown;
  // The tree Find, bookmarks and Next Bookmark act on: the one clicked last.
  TTmVirtualTreeFrame* SearchFrame() const { return searchFrame_ ? searchFrame_ : nativeFrame_; }
  void SetSearchFrame(TTmVirtualTreeFrame* frame) { searchFrame_ = frame; }
  // Edits not yet committed (the undo stack and the pending list).
  TTmTranslationEditor& Editor() { return editor_; }
  int UndoCount() const { return editor_.UndoStack().Count(); }
  int PendingCount() const { return static_cast<int>(editor_.Pending().size()); }
  // The editing commands.
  void Update();
  void Undo();
  void AddTranslation();
  void DeleteTranslations();
  void ChangeSelectedStatus(TTmEditStatus status);
  void Store();
  void TranslationNewText(TTmEditNode* node, const WideString& text);
  void UpdateUndoActions();
  // Chooses the database of the memory (not yet connected).
  void OpenDatabase();
  // The find dialog, made the first time and then shown again.
  void ShowFindDialog();
  TFindDialogW* FindDialog() const { return findDialog_; }
  // The preferences; OK gives the trees and the editor their fonts.
  void EditSettings();
  // The tool bars' customizing window (stays on top, modeless).
  void ShowCustomizeDialog();
  TTmCustomizeDialog* CustomizeDialog() const { return customizeDialog_; }
  // The block list of the session's language.
  void BlockLists();
  void LoadSettings();
  void SaveSettings();

 protected:
  void FormCloseQuery(bool& canClose) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct TActionSpec;
  void CreateActions();
  void CreateMenus();
  void CreateToolbars();
  void CreateLayout();
  void CreatePopups();
  void ReadCommandLine(const std::string& fileName);
  void RestoreSession();
  void NativeFocusChanged(TTmEditNode* node);
  void TranslationFocusChanged(TTmEditNode* node);
  void HideActionExecute(QAction* action, int bit);
  void ToggleEditor();
  void UpdateNativeInfo();
  void UpdateTranslationInfo();
  void UpdateStatusBar();
  void RefreshTrees();
  void NextBookmark();
  int LoggedInUserId() const;
  // The log-in of a memory with users through the log-in dialog.
  bool LogIn(WideString& user, WideString& password);
  bool savePassword_ = true;
  bool loadingOffline_ = false;

  TMemvaultFiles files_;
  TTmPtr tm_;
  TTmBrowser browser_;
  TTmTranslationEditor editor_{browser_};
  TMemvaultSettings settings_;
  std::unique_ptr<TMemvaultSession> commandLineSession_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QToolBar*> toolbars_;
  QWidget* coolBar_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QMenu* filterMenu_ = nullptr;
  QMenu* toolbarsMenu_ = nullptr;
  QSplitter* vSplitter_ = nullptr;
  QSplitter* hSplitter_ = nullptr;
  QWidget* nativePanel_ = nullptr;
  QWidget* translationPanel_ = nullptr;
  QWidget* editorPanel_ = nullptr;
  QGroupBox* nativeGroupBox_ = nullptr;
  QGroupBox* translationGroupBox_ = nullptr;
  QPlainTextEdit* outplaceEditor_ = nullptr;
  TTmVirtualTreeFrame* nativeFrame_ = nullptr;
  TTmVirtualTreeFrame* translationFrame_ = nullptr;
  TTmVirtualTreeFrame* searchFrame_ = nullptr;
  QLabel* statusPanel0_ = nullptr;
  QLabel* statusPanel1_ = nullptr;
  std::map<std::string, QLabel*> labels_;
  WideString offlineFileName_;
  bool connected_ = false;
  int editorHeight_ = 100;
  TFindDialogW* findDialog_ = nullptr;
  TTmCustomizeDialog* customizeDialog_ = nullptr;
  bool settingsSaved_ = false;
};

// What the program sets up before its main form: the stemmers of the
// memory engine and the locale names its lists show.
void InitMemvault();

// Reads the memory named by a hand-off file: only a regular file of the
// user's own in the program's runtime folder, which is deleted once read.
// Empty when the file is not one (then it is left alone).
std::string TakeHandOffFile(const std::string& fileName);
// The memory a "tm" element describes, not yet connected; nullptr when it
// names none this system has an engine for.
TTmPtr CreateMemoryFromElement(TGsXmlTag& element);

}  // namespace gs
