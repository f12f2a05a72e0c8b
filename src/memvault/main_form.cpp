/*
 * Builds and runs the manager's main window: a tree of documents and native segments beside a tree
 * of translations, an editor panel and the commands on them. Each command is a named action whose
 * handler runs in a wrapper that shows errors and then calls UpdateControls, which sets the
 * enabled state of the commands. browser_ holds both trees and reads from the memory tm_, while
 * editor_ keeps edits that refer to nodes in those trees. LoadDocuments, ClearAll and
 * LoadOfflineContent therefore forget the edits before they touch the nodes. Connect and
 * Disconnect switch between online and offline work on the same trees.
 */
#include "memvault/main_form.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>

#include <cmath>
#include <filesystem>

#include "db/database.h"
#include "foundation/scope_exit.h"
#include "foundation/xml_document.h"
#include "gs_version.h"
#include "memvault/form_layout.h"
#include "memvault/about_dialog.h"
#include "memvault/block_list_dialog.h"
#include "memvault/connecting_dialog.h"
#include "memvault/customize_dialog.h"
#include "memvault/doc_select_dialog.h"
#include "memvault/find_dialog.h"
#include "memvault/preferences_dialog.h"
#include "memvault/language_editor.h"
#include "memvault/login_dialog.h"
#include "memvault/open_database_dialog.h"
#include "memvault/user_dialogs.h"
#include "memvault/memvault_strings.h"
#include "memvault/offline_content.h"
#include "platform/folders.h"
#include "platform/secret_store.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "platform/unicode_case.h"
#include "tm/engine/tm_handoff.h"
#include "tm/engine/stemmers.h"
#include "foundation/language_tables.h"
#include "tm/engine/tm_objects.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"
#include "platform/atomic_file.h"

namespace gs {

namespace fs = std::filesystem;

TMemvaultFiles TMemvaultFiles::Default() {
  const fs::path folder = ProgramConfigFolder();
  return {(folder / "memvault.gso").string(), (folder / "toolbar").string()};
}

void InitMemvault() {
  RegisterLanguageStemmers();
  InitLocaleNames();
}

// ---- the hand-off file and the memory it names ----

std::string TakeHandOffFile(const std::string& fileName) {
  // An empty string is the answer for each refusal here: no name, a file that fails the test
  // below, or a hand-off that cannot be taken. ReadCommandLine stops on it without a message.
  if (fileName.empty()) return std::string();
  struct stat st {};
  // Only the editor's hand-off: a regular file of this user, never a link.
  if (::lstat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return std::string();
  try {
    return TakeManagerHandOff(fileName);
  } catch (const TmException&) {
    return std::string();
  }
}

// Builds a memory from a stored connection element without logging in to it. The database settings
// come from the attributes of the database child, the language from the element itself. The result
// is null when there is no such child, so callers must test it before use.
TTmPtr CreateMemoryFromElement(TGsXmlTag& element) {
  TGsXmlTag* database = element.FindTag(u"database");
  if (!database) return nullptr;
  TGsDatabase db;
  db.ReadFromAttributes(database->Attributes);
  // Two guards give English: the default here stands in for a missing attribute, and the test in
  // the call below for one that is present but empty.
  const AnsiString language = WideToUtf8(element.Attributes.ReadString(u"language", u"en"));
  return CreateTranslationMemory(language.empty() ? "en" : language, nullptr, db,
                                 GetDefaultTmOptions(db.GetDatabaseType()), false);
}

// ---- construction ----

struct TTmEditorDialog::TActionSpec {
  // Serves both as the action's object name and as its key in actions_, so the menus, bars and
  // handlers must spell it exactly this way.
  const char* Name;
  // A pointer and not the text itself, so that Retranslate can read the string again after a
  // change of language.
  const ResourceString* Caption;
  // An empty string, not null, means no shortcut: CreateActions looks at the first character
  // without testing the pointer.
  const char* Shortcut;
  // May be null; Retranslate then sets no tips and the action keeps the tool tip Qt makes from its
  // caption.
  const ResourceString* Hint;
  bool Checkable;
  // The state at start, before the settings are read. It has an effect only on a checkable action.
  bool Checked;
};

namespace {

// Actions in the order of the form; captions, shortcuts and hints.
const ResourceString* const kNoHint = nullptr;

}  // namespace

// Creates the actions from the table, then connects their handlers. It has to run before the
// menus, bars and popups are built, since those look the actions up by name. The handlers may
// mention widgets that do not exist yet, such as filterMenu_, because they read the members only
// when a command is triggered.
void TTmEditorDialog::CreateActions() {
  static const TActionSpec specs[] = {
      {"EditorDBOpenAction", &SActDBOpen, "F6", &SHintDBOpen, false, false},
      {"EditorConnectAction", &SActConnect, "F8", &SHintConnect, false, false},
      {"EditorDisconnectAction", &SActDisconnect, "Shift+F8", &SHintDisconnect, false, false},
      {"EditorFileOpenAction", &SActFileOpen, "Ctrl+O", &SHintFileOpen, false, false},
      {"EditorFileSaveAction", &SActFileSave, "Ctrl+S", &SHintFileSave, false, false},
      {"EditorExitAction", &SActExit, "Ctrl+X", &SHintExit, false, false},
      {"EditorUpdateAction", &SActUpdate, "Ctrl+P", &SHintUpdate, false, false},
      {"EditorUndoAction", &SActUndo, "Ctrl+Z", &SHintUndo, false, false},
      {"EditorSelectDocumentsAction", &SActSelectDocuments, "Ctrl+D", &SHintSelectDocuments, false, false},
      {"EditorClearAllAction", &SActClearAll, "", &SHintClearAll, false, false},
      {"EditorRefreshAction", &SActRefresh, "", &SHintRefresh, false, false},
      {"EditorFindAction", &SActFind, "Ctrl+F", &SHintFind, false, false},
      {"EditorFindNextAction", &SActFindNext, "F3", &SHintFindNext, false, false},
      {"EditorToggleBookmarkAction", &SActToggleBookmark, "F4", &SHintToggleBookmark, false, false},
      {"EditorNextBookmarkAction", &SActNextBookmark, "F5", &SHintNextBookmark, false, false},
      {"EditorClearAllBookmarksAction", &SActClearAllBookmarks, "", &SHintClearAllBookmarks, false, false},
      {"EditorAddTranslationAction", &SActAddTranslation, "Ctrl+Ins", &SHintAddTranslation, false, false},
      {"EditorDeleteTranslationAction", &SActDeleteTranslation, "Ctrl+Del", &SHintDeleteTranslation, false, false},
      {"EditorStatusInvalidateAction", &SActInvalidate, "Ctrl+I", &SHintInvalidate, false, false},
      {"EditorStatusTranslatedAction", &SActTranslated, "Ctrl+Alt+W", &SHintTranslated, false, false},
      {"EditorStatusQAAction", &SActQA, "Ctrl+Q", &SHintQA, false, false},
      {"EditorStatusReadyAction", &SActReady, "Ctrl+W", &SHintReady, false, false},
      {"EditorSelectAllAction", &SActSelectAll, "Ctrl+A", &SHintSelectAll, false, false},
      {"EditorClearSelectionAction", &SActClearSelection, "Ctrl+Alt+A", &SHintClearSelection, false, false},
      {"EditorFilterAction", &SActFilter, "", &SHintFilter, true, false},
      {"EditorHideDeletedAction", &SActHideDeleted, "", kNoHint, true, false},
      {"EditorHideEditedAction", &SActHideEdited, "", kNoHint, true, false},
      {"EditorHideInvalidAction", &SActHideInvalid, "", kNoHint, true, false},
      {"EditorHideTranslatedAction", &SActHideTranslated, "", kNoHint, true, false},
      {"EditorHideQAedAction", &SActHideQAed, "", kNoHint, true, false},
      {"EditorHideReadyAction", &SActHideReady, "", kNoHint, true, false},
      {"EditorHideUnusedLanguagesAction", &SActHideUnused, "", kNoHint, true, false},
      {"EditorStoreAction", &SActStore, "Ctrl+Alt+S", kNoHint, false, false},
      {"EditorEditorAction", &SActEditor, "Ctrl+E", &SHintEditor, true, true},
      {"EditorToggleNativeInfoAction", &SActNativeInfo, "", &SHintNativeInfo, true, true},
      {"EditorToggleTranslationInfoAction", &SActTranslationInfo, "", &SHintTranslationInfo, true, true},
      {"EditorHotkeyAction", &SActHotkeys, "", &SHintHotkeys, true, true},
      {"EditorUserAction", &SActUsers, "Ctrl+U", &SHintUsers, false, false},
      {"EditorLanguageAction", &SActLanguages, "Ctrl+L", &SHintLanguages, false, false},
      {"EditorBlockListAction", &SActBlockLists, "Ctrl+B", &SHintBlockLists, false, false},
      {"EditorSettingsAction", &SActSettings, "", &SHintSettings, false, false},
      {"EditorCustomizeAction", &SActCustomize, "", kNoHint, false, false},
      {"EditorHelpContentsAction", &SActHelpContents, "F1", &SHintHelpContents, false, false},
      {"EditorAboutAction", &SActAbout, "", kNoHint, false, false},
      {"EditorFindTranslationAction", &SActFindTranslation, "Ctrl+F3", &SHintFindTranslation, false, false},
      {"EditorSpellCheckerAction", &SActSpellChecker, "F7", kNoHint, false, false},
      {"EditorReplaceAction", &SActReplace, "Ctrl+R", kNoHint, false, false},
  };
  for (const TActionSpec& s : specs) {
    auto* a = new QAction(this);
    a->setObjectName(s.Name);
    // The resource pointers travel as const void* properties. Retranslate reads them back with the
    // same type; a different type on either side would yield null there.
    a->setProperty("caption", QVariant::fromValue(static_cast<const void*>(s.Caption)));
    a->setProperty("hint", QVariant::fromValue(static_cast<const void*>(s.Hint)));
    if (*s.Shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(s.Shortcut)));
    // Together with addAction below, this makes the shortcut work anywhere in the window, also for
    // an action that sits in no visible menu or bar.
    a->setShortcutContext(Qt::WindowShortcut);
    a->setCheckable(s.Checkable);
    // The handlers below listen to triggered, which setChecked does not emit. Code can therefore
    // correct a check mark without running the command, while trigger() flips the mark first and
    // then runs it.
    a->setChecked(s.Checked);
    addAction(a);
    actions_[s.Name] = a;
  }
  // Wraps a handler for the event loop, which an exception must not cross. A cancel ends the
  // command silently, another Exception is shown, and in both cases UpdateControls still runs, so
  // handlers need not call it themselves.
  auto on = [this](const char* name, auto handler) {
    connect(Action(name), &QAction::triggered, this, [this, handler](bool) {
      try {
        handler();
      } catch (const ECancelException&) {
      } catch (const Exception& e) {
        UserInterface().ShowError(e.Message());
      }
      UpdateControls();
    });
  };
  on("EditorConnectAction", [this] { Connect(); });
  on("EditorDisconnectAction", [this] { Disconnect(); });
  // Disconnect comes first, so the close query finds the window offline and offers to save pending
  // changes to a file instead of committing them. If Disconnect throws, close is not reached and
  // the window stays.
  on("EditorExitAction", [this] {
    Disconnect();
    close();
  });
  on("EditorSelectDocumentsAction", [this] { SelectDocuments(); });
  on("EditorClearAllAction", [this] { ClearAll(); });
  on("EditorRefreshAction", [this] { Refresh(); });
  on("EditorFindAction", [this] { ShowFindDialog(); });
  on("EditorFindNextAction", [this] { FindText(0); });
  // Acts on the tree that SearchFrame gives, then reports the first selected node as changed so
  // its row is drawn anew. Clearing all bookmarks touches many rows and refreshes the whole frame
  // instead.
  on("EditorToggleBookmarkAction", [this] {
    TTmVirtualTreeFrame* frame = SearchFrame();
    browser_.ToggleBookmark(frame->Model()->Tree(), nullptr);
    if (TTmEditNode* n = frame->Model()->Tree().FirstSelected()) frame->Model()->NodeChanged(n);
  });
  on("EditorNextBookmarkAction", [this] { NextBookmark(); });
  on("EditorClearAllBookmarksAction", [this] {
    browser_.ClearAllBookmarks(SearchFrame()->Model()->Tree());
    SearchFrame()->Refresh();
  });
  on("EditorSelectAllAction", [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    translationFrame_->VT()->selectAll();
    // The view and the nodes each keep a selection. UpdateControls reads the nodes, so the view's
    // new selection has to be copied to them before the wrapper calls it.
    translationFrame_->SyncSelectionToNodes();
    QApplication::restoreOverrideCursor();
  });
  on("EditorClearSelectionAction", [this] {
    translationFrame_->VT()->clearSelection();
    translationFrame_->SyncSelectionToNodes();
  });
  // The click has already flipped the check mark, but this command only opens a menu. The mark is
  // set back to what it stands for: checked while at least one hide bit is set.
  on("EditorFilterAction", [this] {
    Action("EditorFilterAction")->setChecked(browser_.HideSet != 0);
    filterMenu_->popup(QCursor::pos());
  });
  // The number each command passes on as its hide bit: the status itself for the status commands,
  // and 9 for the unused languages.
  const std::pair<const char*, int> hides[] = {
      {"EditorHideEditedAction", esEdited},         {"EditorHideDeletedAction", esDeleted},
      {"EditorHideInvalidAction", esInvalid},       {"EditorHideTranslatedAction", esTranslated},
      {"EditorHideQAedAction", esQAed},             {"EditorHideReadyAction", esReady},
      {"EditorHideUnusedLanguagesAction", 9},
  };
  for (const auto& [name, bit] : hides) {
    QAction* a = Action(name);
    // A plain copy, because a structured binding such as bit cannot be captured by a lambda before
    // C++20.
    const int b = bit;
    on(name, [this, a, b] { HideActionExecute(a, b); });
  }
  on("EditorEditorAction", [this] { ToggleEditor(); });
  on("EditorToggleNativeInfoAction",
     [this] { nativeGroupBox_->setVisible(Action("EditorToggleNativeInfoAction")->isChecked()); });
  on("EditorToggleTranslationInfoAction",
     [this] { translationGroupBox_->setVisible(Action("EditorToggleTranslationInfoAction")->isChecked()); });
  on("EditorHotkeyAction", [this] {
    // Both trees read this flag from browser_ when they draw, so repainting the viewports is
    // enough and the models need no refresh.
    browser_.ShowHotkeys = Action("EditorHotkeyAction")->isChecked();
    nativeFrame_->VT()->viewport()->update();
    translationFrame_->VT()->viewport()->update();
  });
  on("EditorUserAction", [this] {
    // Only a user with the administrator right gets the dialog. Afterwards the user list is loaded
    // again, because the info boxes take their names from it.
    if (tm_ && (tm_->GetUserRights() & tmrAdministrator)) {
      TTmUserDialog dialog(tm_.get(), this);
      dialog.SetFontName(font().family());
      ExecModal(dialog);
      browser_.LoadUsers();
    } else
      UserInterface().ShowInformation(LoadResString(SOnlyAdministrators));
  });
  on("EditorBlockListAction", [this] { BlockLists(); });
  on("EditorLanguageAction", [this] {
    if (!tm_) return;
    TTmEditorLangDialog dialog(tm_.get(), this);
    dialog.SetFontName(font().family());
    ExecModal(dialog);
    // Goes through the action and not straight to Refresh, so the reload gets its own error
    // handling. Refresh leaves the rows alone while there are edits to undo.
    if (dialog.LanguagesChanged()) Action("EditorRefreshAction")->trigger();
  });
  on("EditorDBOpenAction", [this] { OpenDatabase(); });
  on("EditorAboutAction", [this] {
    TTmEditorAboutDialog about(this);
    if (tm_) {
      about.SetTmVersion(tm_->GetVersionText());
      about.SetTmOptions(tm_->GetOptionsText());
    }
    ExecModal(about);
  });
  on("EditorSettingsAction", [this] { EditSettings(); });
  on("EditorCustomizeAction", [this] { ShowCustomizeDialog(); });
  on("EditorUpdateAction", [this] { Update(); });
  on("EditorUndoAction", [this] { Undo(); });
  on("EditorAddTranslationAction", [this] { AddTranslation(); });
  on("EditorDeleteTranslationAction", [this] { DeleteTranslations(); });
  on("EditorStatusInvalidateAction", [this] { ChangeSelectedStatus(esInvalid); });
  on("EditorStatusTranslatedAction", [this] { ChangeSelectedStatus(esTranslated); });
  on("EditorStatusQAAction", [this] { ChangeSelectedStatus(esQAed); });
  on("EditorStatusReadyAction", [this] { ChangeSelectedStatus(esReady); });
  on("EditorStoreAction", [this] { Store(); });
  on("EditorHelpContentsAction", [this] { ShowHelpTopic(objectName().toStdString()); });
  on("EditorFileSaveAction", [this] {
    // The command's caption is reused as the dialog title, without the ampersand that marks its
    // access key. An empty result means the user cancelled.
    const QString file = QFileDialog::getSaveFileName(this, ToQString(SActFileSave).remove(u'&'), QString(),
                                                      QStringLiteral("*.tmc"));
    if (!file.isEmpty()) SaveOfflineContent(QStringToUtf8(file));
  });
  on("EditorFileOpenAction", [this] {
    const QString file = QFileDialog::getOpenFileName(this, ToQString(SActFileOpen).remove(u'&'), QString(),
                                                      QStringLiteral("*.tmc"));
    if (!file.isEmpty()) LoadOfflineContent(QStringToUtf8(file));
  });
}

// Opens the block lists of one language: the one of the current session, or the memory's own if
// there is no session. Codes are compared without regard to case, so "EN-us" finds "en-US". The
// first match ends the search; with no match nothing opens.
void TTmEditorDialog::BlockLists() {
  if (!tm_) return;
  const TMemvaultSession* session = settings_.Current();
  const AnsiString code = session ? session->Language : tm_->GetLanguage();
  for (const auto& entry : browser_.Languages()) {
    if (!entry.Language || CompareTextNoCase(Utf8ToWide(entry.Language->GetLocaleCode()), Utf8ToWide(code)) != 0)
      continue;
    TTmBlockListDialog dialog(tm_.get(), entry.Language->Id, this);
    dialog.SetFontName(font().family());
    dialog.setWindowTitle(ToQString(Format(SBlockListCaption, {entry.Text})));
    ExecModal(dialog);
    return;
  }
}

// Chooses another database for the manager. Pending changes are asked about first, then the trees
// are emptied, and only an accepted dialog disconnects and replaces the memory. The new memory is
// not logged in here; that is left to the Connect command.
void TTmEditorDialog::OpenDatabase() {
  if (UndoCount() > 0) {
    const bool online = IsConnected();
    QMessageBox box(QMessageBox::Question, ToQString(SConfirmCaption),
                    ToQString(online ? SAskCommitChanges : SAskSaveChanges).replace(u'\r', u'\n'),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    const int answer = ExecModal(box);
    if (answer == QMessageBox::Cancel) return;
    if (answer == QMessageBox::Yes) {
      if (online)
        Update();
      else
        Action("EditorFileSaveAction")->trigger();
    }
  }
  // The session from the command line takes precedence over the stored one, as in Connect, so both
  // functions work on the same connection.
  TMemvaultSession* session = commandLineSession_ ? commandLineSession_.get() : settings_.Current();
  // Runs before the dialog opens, so the trees are empty from here on even if the user then
  // cancels; the memory and its connection stay in that case.
  ClearAll();
  TTmOpenDBDialog dialog(this);
  dialog.SetFontName(font().family());
  // The dialog starts from the memory in use. Without one it shows the last session's database,
  // provided restoring is switched on; the memory built for that serves only to read its database
  // and is dropped at once.
  if (tm_ && tm_->GetDatabase()) {
    dialog.DatabaseFrame()->SetDatabase(*tm_->GetDatabase());
  } else if (settings_.Restore && session && session->HasConnection) {
    if (TTmPtr stored = CreateMemoryFromElement(*session->Connection); stored && stored->GetDatabase())
      dialog.DatabaseFrame()->SetDatabase(*stored->GetDatabase());
  }
  if (ExecModal(dialog) != mrOk) {
    UpdateControls();
    return;
  }
  if (IsConnected()) Disconnect();
  // The dialog gives up ownership of the database here, so it must not be asked for it again. It
  // is closed before it is compared and used for a new memory.
  std::unique_ptr<TGsDatabase> chosen = dialog.DatabaseFrame()->TakeDatabase();
  chosen->Close();
  // Choosing the database already in use keeps the present memory object. Another one, or having
  // no memory yet, leads to a new memory in the session's language, or in English if that is
  // empty.
  if (!tm_ || !tm_->GetDatabase() || !tm_->GetDatabase()->IsEqual(*chosen)) {
    const AnsiString language = session ? session->Language : AnsiString("en");
    SetMemory(CreateTranslationMemory(language.empty() ? "en" : language, nullptr, *chosen,
                                      GetDefaultTmOptions(chosen->GetDatabaseType()), true));
  }
  if (session) session->StoreConnection(tm_.get());
  UpdateControls();
}

// Builds the menu bar and the filter popup from the shared actions; an empty name stands for a
// separator. The menus have no titles yet: Retranslate finds them by object name, so a name
// changed here must be changed there too.
void TTmEditorDialog::CreateMenus() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName("MainMenu");
  // The layout keeps room for the menu bar above the content. The base form must have set a layout
  // by now, since it is used without a test.
  layout()->setMenuBar(menuBar_);
  auto menu = [this](const char* name) {
    QMenu* m = menuBar_->addMenu(QString());
    m->setObjectName(name);
    return m;
  };
  auto add = [this](QMenu* m, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (!*n)
        m->addSeparator();
      else
        m->addAction(Action(n));
    }
  };
  add(menu("FileMenu"), {"EditorDBOpenAction", "EditorConnectAction", "EditorDisconnectAction", "",
                         "EditorFileOpenAction", "EditorFileSaveAction", "", "EditorExitAction"});
  add(menu("EditMenu"), {"EditorUpdateAction", "EditorUndoAction", "", "EditorSelectDocumentsAction",
                         "EditorClearAllAction"});
  add(menu("SearchMenu"), {"EditorFindAction", "EditorFindNextAction", "", "EditorToggleBookmarkAction",
                           "EditorNextBookmarkAction", "EditorClearAllBookmarksAction"});
  add(menu("ToolsMenu"), {"EditorBlockListAction", "EditorLanguageAction", "EditorUserAction"});
  add(menu("ViewMenu"), {"EditorToggleNativeInfoAction", "EditorToggleTranslationInfoAction", "",
                         "EditorEditorAction"});
  QMenu* translations = menu("TranslationsMenu");
  add(translations, {"EditorAddTranslationAction", "EditorDeleteTranslationAction", "", "EditorStatusQAAction",
                     "EditorStatusTranslatedAction", "EditorStatusReadyAction", "EditorStatusInvalidateAction", "",
                     "EditorSelectAllAction", "EditorClearSelectionAction"});
  // The filter popup and the submenu below hold the same action objects, so a check mark set in
  // one shows in the other.
  filterMenu_ = new QMenu(this);
  filterMenu_->setObjectName("FilterPopupMenu");
  add(filterMenu_, {"EditorHideDeletedAction", "EditorHideEditedAction", "EditorHideInvalidAction",
                    "EditorHideQAedAction", "EditorHideReadyAction", "EditorHideTranslatedAction", "",
                    "EditorHideUnusedLanguagesAction"});
  QMenu* filterSub = translations->addMenu(QString());
  filterSub->setObjectName("FilterMenu");
  add(filterSub, {"EditorHideDeletedAction", "EditorHideEditedAction", "EditorHideInvalidAction",
                  "EditorHideQAedAction", "EditorHideReadyAction", "EditorHideTranslatedAction", "",
                  "EditorHideUnusedLanguagesAction"});
  add(menu("PreferencesMenu"), {"EditorSettingsAction", "EditorCustomizeAction", "", "EditorHotkeyAction"});
  add(menu("HelpMenu"), {"EditorHelpContentsAction", "", "EditorAboutAction"});
}

void TTmEditorDialog::CreateToolbars() {
  coolBar_ = new QWidget(ClientPanel());
  coolBar_->setObjectName("CoolBar");
  auto* rows = new QVBoxLayout(coolBar_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  // The bars carry their captions, so the translation bar takes a row of
  // its own between the file and the search rows.
  auto* row1 = new QHBoxLayout;
  auto* rowT = new QHBoxLayout;
  auto* row2 = new QHBoxLayout;
  rows->addLayout(row1);
  rows->addLayout(rowT);
  rows->addLayout(row2);
  // Makes one bar, puts it in the given row and registers it. The name is object name and map key
  // at once, and Retranslate and the popups look bars up by it with the index operator, which
  // would insert a null pointer for an unknown name.
  auto bar = [this](const char* name, QHBoxLayout* row, std::initializer_list<const char*> names, bool breakBefore) {
    auto* t = new QToolBar(coolBar_);
    t->setObjectName(name);
    t->setProperty("bandBreak", breakBefore);
    t->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* n : names) {
      if (!*n)
        t->addSeparator();
      else
        t->addAction(Action(n));
    }
    row->addWidget(t);
    toolbars_[name] = t;
    SetLayoutTag(t, kLayoutVisible);
  };
  bar("Standard", row1, {"EditorExitAction", "", "EditorDBOpenAction", "EditorConnectAction", "",
                         "EditorFileOpenAction", "EditorFileSaveAction"}, false);
  bar("Tools", row1, {"EditorBlockListAction", "EditorLanguageAction", "EditorUserAction"}, false);
  bar("Native", row1, {"EditorSelectDocumentsAction", "EditorRefreshAction"}, false);
  bar("Translation", rowT, {"EditorAddTranslationAction", "EditorDeleteTranslationAction", "",
                            "EditorStatusInvalidateAction", "EditorStatusTranslatedAction", "EditorStatusQAAction",
                            "EditorStatusReadyAction", "", "EditorUndoAction", "EditorUpdateAction",
                            "EditorFilterAction"}, true);
  bar("Find", row2, {"EditorFindAction", "EditorFindNextAction", "", "EditorToggleBookmarkAction",
                     "EditorNextBookmarkAction", "EditorClearAllBookmarksAction"}, true);
  bar("View", row2, {"EditorToggleNativeInfoAction", "EditorToggleTranslationInfoAction", "", "EditorEditorAction",
                     "EditorHotkeyAction"}, false);
  // The stretches take the spare width at the end of each row, so the bars stay packed at the
  // left.
  row1->addStretch(1);
  rowT->addStretch(1);
  row2->addStretch(1);
}

namespace {

// Builds a box of caption and value pairs and enters both labels in the map under their object
// names. The box owns the labels; the map only points to them. Both boxes of the window share one
// map, so a name may not occur twice.
QGroupBox* InfoBox(QWidget* parent, const char* name, std::initializer_list<std::pair<const char*, const char*>> rows,
                   std::map<std::string, QLabel*>& labels) {
  auto* box = new QGroupBox(parent);
  box->setObjectName(name);
  auto* form = new QFormLayout(box);
  form->setContentsMargins(6, 2, 6, 2);
  form->setVerticalSpacing(1);
  for (const auto& [caption, value] : rows) {
    auto* c = new QLabel(box);
    c->setObjectName(caption);
    auto* v = new QLabel(box);
    v->setObjectName(value);
    // Lets the user mark a value with the mouse and copy it, though it cannot be edited.
    v->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(c, v);
    labels[caption] = c;
    labels[value] = v;
  }
  return box;
}

}  // namespace

// Builds the client area and connects the frames and browser_ with the window. It needs the bars
// from CreateToolbars, as coolBar_ becomes its first row. The status labels are made here too, and
// UpdateControls does nothing until they exist.
void TTmEditorDialog::CreateLayout() {
  auto* client = new QVBoxLayout(ClientPanel());
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);
  client->addWidget(coolBar_);

  hSplitter_ = new QSplitter(Qt::Vertical, ClientPanel());
  hSplitter_->setObjectName("HSplitter");
  hSplitter_->setHandleWidth(8);
  vSplitter_ = new QSplitter(Qt::Horizontal, hSplitter_);
  vSplitter_->setObjectName("TopPanel");
  vSplitter_->setHandleWidth(8);

  nativePanel_ = new QWidget(vSplitter_);
  nativePanel_->setObjectName("NativePanel");
  nativePanel_->setMinimumWidth(100);
  auto* np = new QVBoxLayout(nativePanel_);
  np->setContentsMargins(0, 0, 0, 0);
  // The frame shows a tree that browser_ owns and does not copy it. Changes made through browser_
  // therefore have to be followed by a refresh or a notice to the model.
  nativeFrame_ = new TTmVirtualTreeFrame(browser_, browser_.NativeTree(), false, nativePanel_);
  np->addWidget(nativeFrame_, 1);
  nativeGroupBox_ = InfoBox(nativePanel_, "NativeGroupBox",
                            {{"AuthorLabel", "AuthorLabelValue"},
                             {"DocumentLabel", "DocumentLabelValue"},
                             {"CreatedLabel", "CreatedLabelValue"}},
                            labels_);
  np->addWidget(nativeGroupBox_);

  translationPanel_ = new QWidget(vSplitter_);
  translationPanel_->setObjectName("TranslationPanel");
  translationPanel_->setMinimumWidth(100);
  auto* tp = new QVBoxLayout(translationPanel_);
  tp->setContentsMargins(0, 0, 0, 0);
  translationFrame_ = new TTmVirtualTreeFrame(browser_, browser_.TranslationTree(), true, translationPanel_);
  tp->addWidget(translationFrame_, 1);
  translationGroupBox_ = InfoBox(translationPanel_, "TranslationGroupBox",
                                 {{"EditorLabel", "EditorLabelValue"},
                                  {"EditedLabel", "EditedLabelValue"},
                                  {"StatusLabel", "StatusLabelValue"}},
                                 labels_);
  tp->addWidget(translationGroupBox_);
  // Adding the panels in this order settles which is left and which is right; the sizes below
  // follow the same order.
  vSplitter_->addWidget(nativePanel_);
  vSplitter_->addWidget(translationPanel_);
  // Together 900, the design width. A splitter of another width shares its space in this
  // proportion, so the native side gets about 45 percent.
  vSplitter_->setSizes({408, 492});

  editorPanel_ = new QWidget(hSplitter_);
  editorPanel_->setObjectName("TranslationEditorPanel");
  editorPanel_->setMinimumHeight(60);
  auto* ep = new QVBoxLayout(editorPanel_);
  ep->setContentsMargins(0, 0, 0, 0);
  outplaceEditor_ = new QPlainTextEdit(editorPanel_);
  outplaceEditor_->setObjectName("OutplaceEditor");
  outplaceEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ep->addWidget(outplaceEditor_);
  hSplitter_->addWidget(vSplitter_);
  hSplitter_->addWidget(editorPanel_);
  hSplitter_->setSizes({500, 100});
  client->addWidget(hSplitter_, 1);

  statusPanel0_ = new QLabel(StatusBar());
  statusPanel0_->setObjectName("StatusPanel0");
  statusPanel1_ = new QLabel(StatusBar());
  statusPanel1_->setObjectName("StatusPanel1");
  StatusBar()->addWidget(statusPanel0_);
  StatusBar()->addWidget(statusPanel1_, 1);

  // The layout bits of what the settings file keeps.
  SetLayoutTag(this, 0x30000);
  // Both panels lie in splitters, which decide their real size. LoadSettings therefore takes the
  // restored width and height from the panels' properties and hands them to the splitters.
  SetLayoutTag(nativePanel_, kLayoutSize);
  SetLayoutTag(editorPanel_, kLayoutSize);
  SetLayoutTag(outplaceEditor_, kLayoutVisible | kLayoutFont);
  SetLayoutTag(nativeFrame_, kLayoutFont);
  SetLayoutTag(translationFrame_, kLayoutFont);
  SetLayoutTag(nativeGroupBox_, kLayoutVisible);
  SetLayoutTag(translationGroupBox_, kLayoutVisible);
  SetLayoutTag(coolBar_, kLayoutBands | kLayoutSize | kLayoutBreak);

  // A focus change in the native tree refills the translation tree, and one in the translation
  // tree fills the editor and shows the matching native row. The selection callbacks below only
  // update the info boxes and commands.
  nativeFrame_->OnFocusChanged = [this](TTmEditNode* n) { NativeFocusChanged(n); };
  translationFrame_->OnFocusChanged = [this](TTmEditNode* n) { TranslationFocusChanged(n); };
  nativeFrame_->OnSelectionChanged = [this] {
    UpdateNativeInfo();
    UpdateControls();
  };
  translationFrame_->OnSelectionChanged = [this] {
    UpdateTranslationInfo();
    UpdateControls();
  };
  // The tree clicked last is the one that the find and bookmark commands work on. A click among
  // the translations also drops the last hit of the search.
  nativeFrame_->OnClicked = [this] { searchFrame_ = nativeFrame_; };
  translationFrame_->OnClicked = [this] {
    searchFrame_ = translationFrame_;
    browser_.ForgetLastFound();
  };
  // Rows that browser_ reads later are announced from their first index on, so the view gains the
  // new ones without a full refresh that would rebuild it.
  browser_.OnNativeRowsAdded = [this](TTmEditNode* parent, int first) {
    nativeFrame_->Model()->RowsAppended(parent, first);
  };
  browser_.OnTreesReloaded = [this] { RefreshTrees(); };
  translationFrame_->Model()->OnNewText = [this](TTmEditNode* node, const WideString& text) {
    TranslationNewText(node, text);
  };
  translationFrame_->OnEditCancelled = [this] {
    // A translation added but never given a text disappears.
    TTmEditNode* first = browser_.TranslationTree().FirstSelected();
    // All four conditions matter: a translation that already existed and merely has an empty text
    // does not have the new status, and cancelling its edit must not remove it.
    if (first && first->Kind == nkTranslation && first->Text.empty() && first->Status == esNew) {
      editor_.RemoveNode(first);
      translationFrame_->Refresh();
      UpdateControls();
    }
  };
}

// Builds the context menus of the trees, their headers and the tool bars. It runs after
// CreateToolbars and CreateLayout because it connects to the bars and frames they create.
void TTmEditorDialog::CreatePopups() {
  auto menuOf = [this](const char* name, std::initializer_list<const char*> names) {
    auto* m = new QMenu(this);
    m->setObjectName(name);
    for (const char* n : names) {
      if (!*n)
        m->addSeparator();
      else
        m->addAction(Action(n));
    }
    return m;
  };
  QMenu* translationPopup = menuOf("TranslationPopupMenu",
                                   {"EditorAddTranslationAction", "EditorDeleteTranslationAction", "",
                                    "EditorStatusInvalidateAction", "EditorStatusTranslatedAction",
                                    "EditorStatusQAAction", "EditorStatusReadyAction", "", "EditorSelectAllAction",
                                    "EditorClearSelectionAction", "", "EditorToggleBookmarkAction",
                                    "EditorClearAllBookmarksAction"});
  QMenu* nativePopup = menuOf("NativePopupMenu", {"EditorToggleBookmarkAction", "EditorClearAllBookmarksAction"});
  auto popupOn = [this](TTmVirtualTreeFrame* frame, QMenu* menu, bool native) {
    frame->VT()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frame->VT(), &QWidget::customContextMenuRequested, this, [this, frame, menu, native](const QPoint& at) {
      // A right click may come without a left click before it, so the tree under the pointer
      // becomes the search tree here. The bookmark commands in the menu then act on that tree.
      searchFrame_ = frame;
      // The native tree's items show only while it has nodes.
      if (native)
        for (QAction* a : menu->actions()) a->setVisible(browser_.NativeTree().TopCount() > 0);
      // For a scroll area the signal gives the position relative to the viewport, so it is mapped
      // from there and not from the tree widget, whose header would shift the menu.
      menu->popup(frame->VT()->viewport()->mapToGlobal(at));
    });
    // The header's menu hides and shows the bookmark column.
    auto* header = new QMenu(this);
    header->setObjectName(native ? "NativeHeaderPopupMenu" : "TranslationHeaderPopupMenu");
    QAction* hide = header->addAction(QString());
    hide->setObjectName("HideBookmarkColumnItem");
    hide->setCheckable(true);
    // The item says hide while the frame asks for visible, hence the negation. With toggled, the
    // column also follows when code changes the mark.
    connect(hide, &QAction::toggled, frame, [frame](bool hidden) { frame->SetBookmarkColumnVisible(!hidden); });
    frame->VT()->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(frame->VT()->header(), &QWidget::customContextMenuRequested, this, [frame, header](const QPoint& at) {
      header->popup(frame->VT()->header()->mapToGlobal(at));
    });
  };
  popupOn(nativeFrame_, nativePopup, true);
  popupOn(translationFrame_, translationPopup, false);
  // The tool bars' menu: one check item a bar, then Customize.
  toolbarsMenu_ = new QMenu(this);
  toolbarsMenu_->setObjectName("ToolbarsPopupMenu");
  for (const char* name : {"Standard", "Native", "Translation", "Find", "Tools", "View"}) {
    QAction* item = toolbarsMenu_->addAction(QString());
    // The suffix gives "StandardTbItem" for the bar "Standard". Retranslate and the update before
    // the menu opens find the items by this name.
    item->setObjectName(QString::fromLatin1(name) + QStringLiteral("TbItem"));
    item->setCheckable(true);
    QToolBar* bar = toolbars_[name];
    item->setChecked(ToolbarShown(bar));
    // Uses triggered, so that setting the marks when the menu opens does not show or hide a bar.
    connect(item, &QAction::triggered, bar, [bar](bool checked) { bar->setVisible(checked); });
  }
  toolbarsMenu_->addSeparator();
  toolbarsMenu_->addAction(Action("EditorCustomizeAction"));
  // Bars can also change in the customize dialog or by the restored settings, so the marks are
  // read from the bars each time the menu opens.
  connect(toolbarsMenu_, &QMenu::aboutToShow, this, [this] {
    for (const auto& [name, bar] : toolbars_)
      if (auto* item = toolbarsMenu_->findChild<QAction*>(QString::fromStdString(name) + QStringLiteral("TbItem")))
        item->setChecked(ToolbarShown(bar));
  });
  coolBar_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(coolBar_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { toolbarsMenu_->popup(coolBar_->mapToGlobal(at)); });
}

// The order is fixed by what each step uses: actions, then the menus and bars that hold them, then
// the layout and popups. The command line comes before the stored settings and may connect at
// once. RestoreSession needs the settings and does nothing when the command line has supplied a
// session. Texts are set last, when all the objects they belong to exist.
TTmEditorDialog::TTmEditorDialog(const std::string& commandLine, TMemvaultFiles files, QWidget* parent)
    : TTmForm(parent), files_(std::move(files)) {
  setObjectName("TmEditorDialog");
  setWindowFlags(Qt::Window);
  CreateActions();
  CreateMenus();
  CreateToolbars();
  CreateLayout();
  CreatePopups();
  SetDesignSize(900, 633);
  // The design's Unicode font where the system has it; else the
  // application's font stays.
  if (QFontDatabase::families().contains(QStringLiteral("Arial Unicode MS")))
    setFont(QFont(QStringLiteral("Arial Unicode MS"), font().pointSize()));
  ReadCommandLine(commandLine);
  LoadSettings();
  // The Editor command set against the restored editor and run once, so
  // its check mark, the editor, its panel and the splitter agree.
  editorHeight_ = editorPanel_->height() > 0 ? editorPanel_->height() : 100;
  // The mark is set to the opposite of what is wanted because trigger() flips it. A visible editor
  // gives unchecked, the trigger makes it checked, and ToggleEditor then shows the editor at the
  // remembered height.
  Action("EditorEditorAction")->setChecked(outplaceEditor_->isHidden());
  Action("EditorEditorAction")->trigger();
  // Features that do not exist: their commands are hidden.
  for (const char* name : {"EditorFindTranslationAction", "EditorSpellCheckerAction", "EditorReplaceAction"}) {
    // UpdateControls does not name these three actions, so nothing shows or enables them again
    // later.
    Action(name)->setVisible(false);
    Action(name)->setEnabled(false);
  }
  Action("EditorStoreAction")->setVisible(false);
  RestoreSession();
  browser_.ShowHotkeys = Action("EditorHotkeyAction")->isChecked();
  // Called by class name because virtual dispatch does not reach a derived class during
  // construction anyway. It also fills the menus and labels that were created without text.
  TTmEditorDialog::Retranslate();
  UpdateControls();
}

TTmEditorDialog::~TTmEditorDialog() {
  // closeEvent normally saves the settings. This covers a window destroyed without being closed,
  // and a save that failed at closing.
  if (!settingsSaved_) {
    try {
      SaveSettings();
    } catch (const Exception&) {
      // A settings file that cannot be written is not worth keeping the
      // program from ending.
    }
  }
  // browser_ points to the memory without owning it, so it gives up its rows and the pointer
  // before the memory is released.
  browser_.ClearAll();
  browser_.SetMemory(nullptr);
  tm_.reset();
}

// Starts the window with the memory that a hand-off file names. The memory becomes the command
// line session, which Connect prefers to the stored one, and is connected at once. If connecting
// throws, the session is dropped, so RestoreSession can still bring back the last one.
void TTmEditorDialog::ReadCommandLine(const std::string& fileName) {
  const std::string text = TakeHandOffFile(fileName);
  if (text.empty()) return;
  try {
    TGsXmlFile xml;
    xml.LoadFromString(text);
    TGsXmlTag* element = nullptr;
    // Accepts the tm element as a top node or inside a top element, and takes the first it meets.
    // Comments and other nodes that are not elements are passed over.
    for (int i = 0; i < xml.NodeCount() && !element; ++i) {
      TGsXmlTag* node = xml.GetNode(i);
      if (node->Name == u"tm") element = node;
      else if (node->Kind == xnElement) element = node->FindTag(u"tm");
    }
    if (!element) return;
    auto session = std::make_unique<TMemvaultSession>();
    // A copy, because the session outlives the document, which is destroyed when this function
    // returns.
    session->Connection = element->CloneTag();
    session->HasConnection = true;
    // Makes Connect try the user named in the hand-off silently before it shows the log-in dialog.
    session->Login = true;
    TTmPtr tm = CreateMemoryFromElement(*element);
    if (!tm) return;
    // Must be set before Connect runs, which would otherwise take its user and password from the
    // stored settings.
    commandLineSession_ = std::move(session);
    SetMemory(std::move(tm));
    Connect();
  } catch (const ECancelException&) {
    commandLineSession_.reset();
  } catch (const Exception&) {
    // A hand-off that names no usable memory starts the manager offline.
    commandLineSession_.reset();
  }
}

// Brings back the last session's memory, unless the command line gave one, restoring is off or no
// connection is stored. Errors and cancels are swallowed, since starting offline is a normal
// outcome here.
void TTmEditorDialog::RestoreSession() {
  if (commandLineSession_ || !settings_.Restore || !settings_.Current() || !settings_.Current()->HasConnection)
    return;
  try {
    TTmPtr tm = CreateMemoryFromElement(*settings_.Current()->Connection);
    if (!tm) return;
    SetMemory(std::move(tm));
    // Without this flag the memory is set but stays offline until the user gives the Connect
    // command.
    if (settings_.Current()->Login) Connect();
  } catch (const ECancelException&) {
  } catch (const Exception&) {
    // The last session's memory is gone: the manager starts offline.
  }
}

// Reads the settings and applies the saved layout to the widgets, so it can only run once all of
// them exist. The layout is restored in a callback, while the settings document is still loaded.
void TTmEditorDialog::LoadSettings() {
  settings_.Load(files_.SettingsFile, files_.ToolbarFile, [this](TGsXmlFile& xml) {
    LoadFormLayout(this, xml);
    const int nativeWidth = nativePanel_->property("layoutWidth").toInt();
    // The rest of the width goes to the translations, but at least 100. At a width of 900, a saved
    // 408 gives 408 and 492, while a saved 850 gives 850 and 100, which the splitter then scales
    // to fit.
    if (nativeWidth > 0) vSplitter_->setSizes({nativeWidth, std::max(100, width() - nativeWidth)});
    const int editorHeight = editorPanel_->property("layoutHeight").toInt();
    // The same for the height, with at least 60 for the trees: at a height of 633 and a saved 100
    // the sizes are 533 and 100.
    if (editorHeight > 0) hSplitter_->setSizes({std::max(60, height() - editorHeight), editorHeight});
  });
  // One line a bar: "name 0|1" and the commands taken off it.
  std::string bytes;
  // Zero means the file was read. Without it the bars keep the design's commands and visibility.
  if (ReadFileContents(files_.ToolbarFile, bytes) == 0) {
    std::vector<QToolBar*> bars;
    for (const auto& [name, bar] : toolbars_) bars.push_back(bar);
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find('\n', start);
      // A last line without a line break still counts. For "a\nb" the second pass takes "b" up to
      // the end, and start becomes 4, beyond the 3 bytes, which ends the loop.
      if (end == std::string::npos) end = bytes.size();
      ApplyToolbarLayoutLine(bars, bytes.substr(start, end - start));
      start = end + 1;
    }
  }
}

// Writes the bars' state to one file and the settings with the window layout to another. It may
// throw, and both callers catch that.
void TTmEditorDialog::SaveSettings() {
  std::string toolbar;
  for (const auto& [name, bar] : toolbars_) toolbar += ToolbarLayoutLine(bar) + "\n";
  std::error_code ec;
  // With the error code this call does not throw, and a folder that already exists is no error.
  fs::create_directories(fs::path(files_.SettingsFile).parent_path(), ec);
  WriteFileAtomically(files_.ToolbarFile, toolbar);
  settings_.Version = std::to_string(kProgramVersionMajor) + "." + std::to_string(kProgramVersionMinor) + "." +
                      std::to_string(kProgramVersionBuild) + ".0";
  settings_.Save(files_.SettingsFile, [this](TGsXmlFile& xml) { SaveFormLayout(this, xml); });
  // Set only after both files have been handled. If saving throws, the flag stays false and the
  // destructor tries once more.
  settingsSaved_ = true;
}

// Sets every text of the window from the string resources, so it can run again after a change of
// language. Objects are found by the names given when they were created. The info boxes are
// updated at the end because their values include translated words, such as the status.
void TTmEditorDialog::Retranslate() {
  TTmForm::Retranslate();
  setWindowTitle(ToQString(SMemvaultCaption));
  for (const auto& [name, a] : actions_) {
    const auto* caption = static_cast<const ResourceString*>(a->property("caption").value<const void*>());
    const auto* hint = static_cast<const ResourceString*>(a->property("hint").value<const void*>());
    a->setText(ToQString(*caption));
    if (hint) {
      a->setToolTip(ToQString(*hint).section(u'|', -1));
      a->setStatusTip(ToQString(*hint).section(u'|', 0, 0));
    }
  }
  const std::pair<const char*, const ResourceString*> menus[] = {
      {"FileMenu", &SMenuFile},       {"EditMenu", &SMenuEdit},
      {"SearchMenu", &SMenuSearch},   {"ToolsMenu", &SMenuTools},
      {"ViewMenu", &SMenuView},       {"TranslationsMenu", &SMenuTranslations},
      {"PreferencesMenu", &SMenuPreferences}, {"HelpMenu", &SMenuHelp},
      {"FilterMenu", &SMenuFilter}};
  for (const auto& [name, caption] : menus)
    if (auto* m = findChild<QMenu*>(name)) m->setTitle(ToQString(*caption));
  const std::pair<const char*, const ResourceString*> bars[] = {
      {"Standard", &SToolbarStandardHint}, {"Tools", &SToolbarToolsHint}, {"Native", &SToolbarNativeHint},
      {"Translation", &SToolbarTranslationHint}, {"Find", &SToolbarFindHint}, {"View", &SToolbarViewHint}};
  // The names must match those in CreateToolbars: an unknown one would insert a null bar, which is
  // then used.
  for (const auto& [name, hint] : bars) toolbars_[name]->setToolTip(ToQString(*hint));
  nativeGroupBox_->setTitle(ToQString(SNativeInformation));
  translationGroupBox_->setTitle(ToQString(STranslationInformation));
  const std::pair<const char*, const ResourceString*> captions[] = {
      {"AuthorLabel", &SAuthorLabel}, {"DocumentLabel", &SDocumentLabel}, {"CreatedLabel", &SCreatedLabel},
      {"EditorLabel", &SLastEditedByLabel}, {"EditedLabel", &SEditedLabel}, {"StatusLabel", &SStatusLabel}};
  for (const auto& [name, caption] : captions) labels_[name]->setText(ToQString(*caption));
  outplaceEditor_->setPlaceholderText(ToQString(SEditorHint));
  for (const char* name : {"NativeHeaderPopupMenu", "TranslationHeaderPopupMenu"})
    if (auto* m = findChild<QMenu*>(name)) m->actions().front()->setText(ToQString(SHideBookmarkColumn));
  const std::pair<const char*, const ResourceString*> items[] = {
      {"StandardTbItem", &SToolbarStandard}, {"NativeTbItem", &SToolbarNative},
      {"TranslationTbItem", &SToolbarTranslation}, {"FindTbItem", &SToolbarFind},
      {"ToolsTbItem", &SToolbarTools}, {"ViewTbItem", &SToolbarView}};
  for (const auto& [name, caption] : items)
    if (auto* a = toolbarsMenu_->findChild<QAction*>(name)) a->setText(ToQString(*caption));
  UpdateNativeInfo();
  UpdateTranslationInfo();
}

// Returns null for an unknown name. The callers in this class use the result without a test, so a
// misspelt name fails at the first use and not with a message.
QAction* TTmEditorDialog::Action(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QLabel* TTmEditorDialog::InfoLabel(const char* name) const {
  auto it = labels_.find(name);
  return it == labels_.end() ? nullptr : it->second;
}

QString TTmEditorDialog::StatusText(int panel) const { return panel == 0 ? statusPanel0_->text() : statusPanel1_->text(); }

// ---- state ----

bool TTmEditorDialog::IsConnected() const { return tm_ && tm_->IsConnected() && connected_; }

// Replaces the memory; null is allowed and leaves the window without one. browser_ keeps a plain
// pointer, so it is emptied and detached before the old memory is let go, and gets the new one
// last. connected_ is cleared because a new memory still has to be logged in to.
void TTmEditorDialog::SetMemory(TTmPtr tm) {
  browser_.ClearAll();
  browser_.SetMemory(nullptr);
  connected_ = false;
  tm_ = std::move(tm);
  // Errors the memory reports itself go to the screen. Connect swaps this handler for a silent one
  // during its first attempt.
  if (tm_) tm_->SetOnError([](IGsTranslationMemory&, const WideString& message) { UserInterface().ShowError(message); });
  browser_.SetMemory(tm_.get());
}

// Logs in, with a dialog only for a memory that has users. The parameters carry the suggested
// values in and the user's entries out, but the password comes back empty unless it is to be
// saved.
bool TTmEditorDialog::LogIn(WideString& user, WideString& password) {
  if (!(tm_->GetOptions() & tmoMultiUser)) return tm_->Login(user, password, false);
  TTmLogDialog dialog(tm_.get(), this);
  dialog.SetFontName(font().family());
  TGsDatabase* db = tm_->GetDatabase();
  dialog.setWindowTitle(dialog.windowTitle() + u' ' + ToQString(db ? db->GetDisplayName() : WideString()));
  dialog.SetUserName(user);
  dialog.SetPassword(password);
  // The dialog has already checked name and password when it closes with OK, so a wrong entry does
  // not reach the log-in below; false here means the user gave up.
  if (ExecModal(dialog) != mrOk) return false;
  user = dialog.UserName();
  const WideString entered = dialog.Password();
  savePassword_ = dialog.SavePassword();
  // What is returned and what is used differ on purpose: the log-in below needs the password as
  // entered, even when it must not be kept.
  password = savePassword_ ? entered : WideString();
  // Login takes its strings by reference and could change them, so it gets copies and the caller
  // keeps what the user typed.
  WideString name = user, secret = entered;
  return tm_->Login(name, secret, false);
}

// Makes the window online: it builds the memory if needed, logs in, loads the lists and stores the
// connection for the next start. It returns false when there is no memory or the log-in is refused
// or cancelled; failures while loading the lists are thrown after the connection has been closed
// again.
bool TTmEditorDialog::Connect() {
  repaint();
  TMemvaultSession* session = commandLineSession_ ? commandLineSession_.get() : settings_.Current();
  // An existing memory is kept, for example one just chosen in OpenDatabase. The element may yield
  // none, which the next test catches.
  if (session && session->HasConnection && !tm_) SetMemory(CreateMemoryFromElement(*session->Connection));
  // Nothing to connect to: the command ends as if the log-in was cancelled.
  if (!tm_) return false;
  WideString user = session ? session->GetUserName() : WideString();
  WideString password = session ? session->GetPassword() : WideString();
  // The silent log-in asks nothing, so a stored password counts as the wish to keep it. LogIn
  // replaces this with the user's choice if its dialog is shown.
  savePassword_ = !password.empty();
  // The manager works without the in-memory stem map.
  tm_->SetProperty("Mapped", TGsValue::Integer(0));
  bool ok = false;
  if (session && session->Login) {
    // The stored user first, silently; a refusal falls back to the dialog.
    const TTmErrorEvent shown = tm_->GetOnError();
    // A refused first attempt must not show a message, as the dialog follows. The former handler
    // is put back on success, refusal and cancel.
    tm_->SetOnError([](IGsTranslationMemory&, const WideString&) {});
    try {
      // The attempt works on copies, so the dialog still starts with the stored name and password
      // if it fails.
      WideString u = user, p = password;
      ok = tm_->Login(u, p, false);
    } catch (const ECancelException&) {
      tm_->SetOnError(shown);
      // A cancel ends the whole command, where another error only leads to the dialog.
      throw;
    } catch (const Exception&) {
      ok = false;
    }
    tm_->SetOnError(shown);
  }
  if (!ok) ok = LogIn(user, password);
  // Both are required: a memory can accept the log-in and still not be connected.
  connected_ = ok && tm_->IsConnected();
  if (connected_) {
    try {
      browser_.LoadDocumentList();
      browser_.LoadLanguages();
      browser_.LoadUsers();
      browser_.LoadMyLocks();
      // The last session remembers the memory it reached, for the next start.
      if (!commandLineSession_ && session) {
        // The password is removed after this call, so that the removal acts on the connection as
        // it has just been stored.
        session->StoreConnection(tm_.get());
        if (!savePassword_) {
          // The user asked for no stored password: neither in the file nor
          // in the secret store.
          const std::string stored = WideToUtf8(session->Connection->Attributes.ReadString(u"password"));
          // The attribute can hold the password or a reference to the secret store. The stored
          // secret has to go before the attribute is emptied, since the reference is the only way
          // to it here.
          if (IsSecretReference(stored)) SecretStore().Remove(stored);
          session->Connection->Attributes.WriteString(u"password", WideString(), WideString(), false);
        }
      }
    } catch (...) {
      // Without its lists the window could not work online, so the connection is given up, with
      // the locks left in place, and the error goes on to the caller.
      tm_->Disconnect(false);
      connected_ = false;
      UpdateControls();
      throw;
    }
    // Stands outside the try block above: if loading the documents fails, the error is passed on
    // but the connection stays open.
    if (session && session->LoadSelected) {
      browser_.SelectAllDocuments();
      LoadDocuments();
    }
  }
  UpdateControls();
  return connected_;
}

// Takes the window offline but keeps the rows in the trees, so work can go on and be saved to a
// file. Without a memory it does nothing. The steps that need the memory, reading the remaining
// rows and counting the locks, come before the connection is closed.
void TTmEditorDialog::Disconnect() {
  if (!tm_) return;
  try {
    if (IsConnected() && browser_.CanFetchMore(nullptr)) {
      // The rows not read yet come now: offline there is no memory to
      // read them from.
      TTmPleaseWait wait(this, LoadResString(SInitializingLocalData));
      browser_.FetchAll();
      RefreshTrees();
    }
    // Asked again because the long read above may have ended with the connection gone.
    if (IsConnected()) {
      // Locks left in the memory keep others from these rows: the user says.
      bool release = false;
      const int locks = tm_->CountLockedSegments(-1);
      // With no locks there is no question and nothing to release. From one lock on, the answer
      // decides whether they are removed or left for a later session.
      if (locks >= 1) release = UserInterface().AskYesNo(Format(SAskRemoveLocks, {locks}), "EditorDisconnectAction");
      tm_->Disconnect(release);
    }
  } catch (...) {
    // Whatever failed, the window counts as offline from here, and the commands are updated before
    // the error is passed on.
    connected_ = false;
    UpdateControls();
    throw;
  }
  connected_ = false;
  UpdateControls();
}

// Reads the selected documents from the memory into the trees, replacing what is there. Callers
// have to make sure beforehand that pending edits may go; Refresh, for one, skips the call when
// there are any.
void TTmEditorDialog::LoadDocuments() {
  // The nodes the edits refer to are rebuilt: uncommitted edits go.
  editor_.Forget();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    browser_.LoadDocuments();
  } catch (...) {
    // The cursor is restored on both paths because override cursors stack up and one left over
    // would stay. The trees are refreshed as well, since a failed load may have changed the nodes.
    QApplication::restoreOverrideCursor();
    RefreshTrees();
    throw;
  }
  QApplication::restoreOverrideCursor();
  RefreshTrees();
  UpdateControls();
}

// Lets the user choose documents and filters, then loads them. The lists are read anew first, so
// the dialog shows the memory's present state, and earlier choices are checked again by document
// name.
void TTmEditorDialog::SelectDocuments() {
  browser_.LoadDocumentList();
  browser_.LoadLanguages();
  browser_.LoadUsers();
  TTmDocSelectDialog dialog(this);
  dialog.SetFontName(font().family());
  dialog.SetUsers(&browser_.Users());
  dialog.SetLanguages(&browser_.Languages());
  dialog.SetDocuments(browser_.Documents());
  std::vector<WideString> names;
  for (const auto& d : browser_.SelectedDocuments()) names.push_back(d.Name);
  dialog.CheckDocuments(names);
  // Packs three settings by position: status set, lock filter and lock on load. They are unpacked
  // below in the same order, and only after OK, so a cancelled dialog leaves browser_ as it was.
  TTmRetrievalOptions options = {browser_.StatusSet, browser_.LockFilter, static_cast<std::uint8_t>(browser_.LockOnLoad)};
  dialog.SetOptions(&options);
  if (ExecModal(dialog) != mrOk) return;
  dialog.GetSelected(browser_.SelectedDocuments());
  browser_.StatusSet = options[0];
  browser_.LockFilter = options[1];
  browser_.LockOnLoad = options[2] != 0;
  LoadDocuments();
}

// Empties the trees, the edits, the document choice and the editor, but leaves the memory and its
// connection alone. It does not ask about pending edits; OpenDatabase does so before calling it.
void TTmEditorDialog::ClearAll() {
  editor_.Forget();
  offlineFileName_.clear();
  browser_.SelectedDocuments().clear();
  browser_.ClearAll();
  outplaceEditor_->clear();
  RefreshTrees();
  UpdateControls();
}

void TTmEditorDialog::Refresh() {
  browser_.LoadLanguages();
  browser_.LoadUsers();
  // Loading the documents would throw edits away, so with something to undo only the languages and
  // users are refreshed.
  if (UndoCount() == 0) LoadDocuments();
}

void TTmEditorDialog::RefreshTrees() {
  nativeFrame_->Refresh();
  translationFrame_->Refresh();
  UpdateNativeInfo();
  UpdateTranslationInfo();
}

// Makes the translation tree follow the native node in focus. browser_ has to change the nodes
// before the view is refreshed, and the view must be refreshed before the scroll asks its model
// for an index.
void TTmEditorDialog::NativeFocusChanged(TTmEditNode* node) {
  nativeFrame_->FitColumns();
  browser_.NativeNodeChanged(node);
  // A document shows the number of its child rows in the column header; for other nodes the header
  // keeps the last caption.
  if (node && node->Kind == nkDocument)
    nativeFrame_->Model()->SetCaption(
        ToQString(Format(SNativeColumnCount, {static_cast<int>(node->Children.size())})));
  translationFrame_->Refresh();
  // Brings the first visible translation to the middle of the view. An empty tree gives null and
  // nothing is scrolled.
  if (TTmEditNode* first = browser_.TranslationTree().Next(nullptr, true))
    translationFrame_->VT()->scrollTo(translationFrame_->Model()->IndexOf(first, 1),
                                      QAbstractItemView::PositionAtCenter);
  UpdateNativeInfo();
  UpdateControls();
}

// Fills the editor from the translation in focus and shows its native row. A node of another kind
// clears the editor, while null, with no focus at all, leaves its text as it is.
void TTmEditorDialog::TranslationFocusChanged(TTmEditNode* node) {
  translationFrame_->FitColumns();
  browser_.TranslationNodeChanged(node);
  if (node && node->Kind == nkTranslation) {
    outplaceEditor_->setPlainText(ToQString(NodeDisplayText(*node, browser_.ShowHotkeys)));
    if (TTmEditNode* native = browser_.FindNative(node->Node)) nativeFrame_->ShowNode(native);
  } else if (node) {
    outplaceEditor_->clear();
  }
  UpdateTranslationInfo();
  UpdateControls();
}

// Changes one hide bit and, if a native node is selected, runs its focus change again so the
// translations are rebuilt with the new filter. The filter command stays checked until the last
// bit is off.
void TTmEditorDialog::HideActionExecute(QAction* action, int bit) {
  browser_.SetHidden(bit, action->isChecked());
  if (TTmEditNode* first = browser_.NativeTree().FirstSelected()) NativeFocusChanged(first);
  Action("EditorFilterAction")->setChecked(browser_.HideSet != 0);
}

// Shows or hides the editor according to the action's mark, which must be set before the call. The
// panel's height is remembered on hiding and given back on showing.
void TTmEditorDialog::ToggleEditor() {
  const bool shown = Action("EditorEditorAction")->isChecked();
  outplaceEditor_->setVisible(shown);
  if (shown) {
    editorPanel_->setMinimumHeight(60);
    editorPanel_->show();
    // The trees keep at least 60. With a splitter of 500 and a remembered height of 100 the sizes
    // are 400 and 100.
    hSplitter_->setSizes({std::max(60, hSplitter_->height() - editorHeight_), editorHeight_});
  } else {
    // Read before the panel is hidden. A height of zero, as before a first layout, does not
    // overwrite the remembered one.
    editorHeight_ = editorPanel_->height() > 0 ? editorPanel_->height() : editorHeight_;
    editorPanel_->setMinimumHeight(0);
    editorPanel_->hide();
  }
}

void TTmEditorDialog::NextBookmark() {
  TTmVirtualTreeFrame* frame = SearchFrame();
  const bool native = frame == nativeFrame_;
  TTmEditNode* current = native ? browser_.CurrentNative() : browser_.CurrentTranslation();
  TTmEditNode* found = browser_.NextBookmark(frame->Model()->Tree(), current);
  frame->ShowNode(found);
  if (native) {
    // A jump to another native row changes which translations belong to it, so that tree and the
    // native box are updated; a jump among translations only touches their own box.
    translationFrame_->Refresh();
    UpdateNativeInfo();
  } else {
    UpdateTranslationInfo();
  }
}

// Creates the find dialog on first use and keeps it, with its text and options, for later. It is
// not modal, so the trees can be worked in while it is open.
void TTmEditorDialog::ShowFindDialog() {
  if (!findDialog_) {
    findDialog_ = new TFindDialogW(this);
    QFont f = findDialog_->font();
    f.setFamily(font().family());
    findDialog_->setFont(f);
    findDialog_->SetFindNextAction(Action("EditorFindNextAction"));
    // It opens in the middle of the screen.
    if (QScreen* screen = this->screen()) {
      // The size has to be settled first, since the centre of the dialog's rectangle is used to
      // place it.
      findDialog_->adjustSize();
      findDialog_->move(screen->availableGeometry().center() - findDialog_->rect().center());
    }
    // This call comes from the dialog and not from an action, so it does not pass the wrapper in
    // CreateActions and needs its own error handling.
    findDialog_->OnFind = [this](TFindDialogW&, bool markAll) {
      try {
        FindText(markAll ? 1 : 0);
      } catch (const Exception& e) {
        UserInterface().ShowError(e.Message());
      }
    };
    // The state given to ComputeControls includes whether this dialog exists, so the commands are
    // updated once it does.
    UpdateControls();
  }
  if (findDialog_->isVisible() && findDialog_->isActiveWindow()) return;
  findDialog_->show();
  findDialog_->raise();
  findDialog_->activateWindow();
  findDialog_->FindTextEdit()->setFocus();
}

// Shows the preferences with the present fonts and settings and applies the chosen fonts. After a
// cancel the fonts stay as they are.
void TTmEditorDialog::EditSettings() {
  TTmEditorPreferencesDialog dialog(this);
  dialog.SetFontName(font().family());
  dialog.SetNativeFont(nativeFrame_->VT()->font());
  dialog.SetTranslationFont(translationFrame_->VT()->font());
  dialog.SetEditorFont(outplaceEditor_->font());
  // The languages the engine stems, by name.
  std::vector<AnsiString> codes;
  // A code with no row in the locale table is left out, as there would be no name to show for it.
  TTmStemmerFactory::Instance().EnumerateLanguages(codes);
  std::vector<std::pair<WideString, AnsiString>> languages;
  for (const AnsiString& code : codes)
    if (const TGsLocaleData* row = FindLocaleData(code, "", "", 0))
      languages.emplace_back(Utf8ToWide(row->LanguageName), code);
  dialog.SetLanguages(languages);
  dialog.SetSettings(&settings_);
  if (ExecModal(dialog) != mrOk) return;
  using E = TTmEditorPreferencesDialog;
  // An empty result means no new font was chosen for that part, and the present one stays.
  if (const auto& native = dialog.ChosenFont(E::feNative)) nativeFrame_->VT()->setFont(*native);
  if (dialog.ApplyToAll()) {
    // Copies the native tree's font as it now is, so the option works even when no new native font
    // was chosen.
    translationFrame_->VT()->setFont(nativeFrame_->VT()->font());
    outplaceEditor_->setFont(nativeFrame_->VT()->font());
  } else {
    if (const auto& f = dialog.ChosenFont(E::feTranslation)) translationFrame_->VT()->setFont(*f);
    if (const auto& f = dialog.ChosenFont(E::feEditor)) outplaceEditor_->setFont(*f);
  }
  // The rows follow the new fonts (their default height comes from them).
  nativeFrame_->Refresh();
  translationFrame_->Refresh();
  UpdateControls();
}

void TTmEditorDialog::ShowCustomizeDialog() {
  if (!customizeDialog_) {
    std::vector<QToolBar*> bars;
    for (const char* name : {"Standard", "Native", "Translation", "Find", "Tools", "View"})
      bars.push_back(toolbars_[name]);
    customizeDialog_ = new TTmCustomizeDialog(bars, this);
    customizeDialog_->OnClose = [this] { UpdateControls(); };
  }
  // The dialog is kept between uses while the bars can change through their own menu, so it is
  // filled anew each time it is shown.
  customizeDialog_->Reload();
  customizeDialog_->show();
  customizeDialog_->raise();
  customizeDialog_->activateWindow();
}

void TTmEditorDialog::changeEvent(QEvent* event) {
  TTmForm::changeEvent(event);
  // The find dialog stays in sight, lighter, while the trees are worked in.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && findDialog_ && findDialog_->isVisible()) {
    findDialog_->SetInactiveOpacity(200);
    // Without this attribute the show below could take the focus back from the window that has
    // just been activated.
    findDialog_->setAttribute(Qt::WA_ShowWithoutActivating);
    findDialog_->show();
  }
}

// Searches the tree clicked last. Mode 0 goes to the next hit and shows it; mode 1, sent by the
// find dialog for marking all, leaves the view where it is. The return value says whether anything
// was found.
bool TTmEditorDialog::FindText(int mode) {
  // The dialog's text and options are copied to the members. Without a dialog the search uses what
  // the members already hold.
  if (findDialog_) {
    SearchText = findDialog_->SearchText();
    SearchOptions = findDialog_->Options();
  }
  TTmVirtualTreeFrame* frame = SearchFrame();
  const bool found = browser_.FindText(frame->Model()->Tree(), SearchText, SearchOptions, mode);
  frame->Refresh();
  if (found && mode == 0) frame->ShowNode(browser_.LastFound());
  // An empty search text ends quietly, since nothing was looked for.
  if (!found && !SearchText.empty()) UserInterface().ShowInformation(LoadResString(SFinishedSearching));
  return found;
}

void TTmEditorDialog::SaveOfflineContent(const std::string& fileName) {
  // An empty name means the file used last; if there is none either, the function returns without
  // saving.
  if (!fileName.empty()) offlineFileName_ = Utf8ToWide(fileName);
  if (offlineFileName_.empty()) return;
  statusPanel1_->setText(ToQString(SPreparingToSave));
  repaint();
  editor_.FlushUndoStack();
  // What the open documents hold beyond the rows read so far goes along.
  if (IsConnected() && browser_.CanFetchMore(nullptr)) {
    browser_.FetchAll();
    RefreshTrees();
  }
  // The file is written only if at least one top node of the native tree is visible.
  bool anyVisible = false;
  for (const auto& top : browser_.NativeTree().Root().Children) anyVisible = anyVisible || top->Visible;
  if (anyVisible) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor also when writing throws, so no catch block is needed here.
    const TGsScopeExit restore([] { QApplication::restoreOverrideCursor(); });
    SaveOfflineContentFile(WideToUtf8(offlineFileName_), browser_.NativeTree(), browser_.TranslationTree(),
                           [this](double f) { return ReportProgress(f); });
  }
  UpdateControls();
}

// Replaces the trees by the content of an offline file. Edits are forgotten before the nodes they
// refer to are cleared, and afterwards the translations marked as modified become pending again,
// so they can still be committed.
void TTmEditorDialog::LoadOfflineContent(const std::string& fileName) {
  editor_.Forget();
  browser_.ClearAll();
  loadingOffline_ = true;
  try {
    LoadOfflineContentFile(fileName, browser_.NativeTree(), browser_.TranslationTree());
  } catch (...) {
    // The flag must not stay set after a failure. The trees are refreshed too, as they are already
    // cleared and perhaps partly filled.
    loadingOffline_ = false;
    RefreshTrees();
    throw;
  }
  loadingOffline_ = false;
  // Changes kept offline come back as pending ones.
  browser_.TranslationTree().ForEach([this](TTmEditNode& n) {
    if (n.Kind == nkTranslation && n.Modified) editor_.AddPending(&n);
  });
  // Taken over only after a successful load, so a failed one leaves the former file name in place.
  offlineFileName_ = Utf8ToWide(fileName);
  RefreshTrees();
  UpdateControls();
}

// ---- what the form shows ----

namespace {

// Turns a date kept as a number of days into text in local time; 0 means no date and gives an
// empty string. Day 25569 is the start of Unix time, so 25570.5 gives 1.5 times 86400, or 129600
// seconds, which is noon UTC on 2 January 1970. Rounding keeps a tiny error in the fraction from
// losing a second, which at midnight would show the day before.
WideString LongDate(double days) {
  if (days == 0) return WideString();
  const std::time_t t = static_cast<std::time_t>(std::llround((days - 25569.0) * 86400.0));
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::strftime(text, sizeof text, "%A, %d %B %Y", &local);
  return Utf8ToWide(text);
}

const ResourceString* StatusName(TTmEditStatus s) {
  switch (s) {
    case esNew: return &SNodeStatusNew;
    case esEdited: return &SNodeStatusEdited;
    case esDeleted: return &SNodeStatusDeleted;
    case esInvalid: return &SNodeStatusInvalid;
    case esTranslated: return &SNodeStatusTranslated;
    case esQAed: return &SNodeStatusQAed;
    case esReady: return &SNodeStatusReady;
    // A status without a name gives null, which UpdateTranslationInfo shows as not available.
    default: return nullptr;
  }
}

}  // namespace

// Shows the document's data only when exactly one native node is selected; none or several give
// "not available" in all three fields.
void TTmEditorDialog::UpdateNativeInfo() {
  const QString na = ToQString(SNotAvailable);
  std::vector<TTmEditNode*> selected = browser_.NativeTree().SelectedNodes();
  if (selected.size() != 1) {
    for (const char* l : {"DocumentLabelValue", "AuthorLabelValue", "CreatedLabelValue"}) labels_[l]->setText(na);
    return;
  }
  // A selected segment stands for its document, which is its parent, so both show the same author
  // and date.
  TTmEditNode* doc = selected[0]->Kind == nkDocument ? selected[0] : selected[0]->Parent;
  labels_["DocumentLabelValue"]->setText(ToQString(doc->Text));
  // The author is stored as an id, and the name is looked up only while connected; the document's
  // name and date come from the node and also show offline.
  labels_["AuthorLabelValue"]->setText(IsConnected() ? ToQString(browser_.UserName(doc->AuthorId)) : na);
  labels_["CreatedLabelValue"]->setText(ToQString(LongDate(doc->Created)));
}

void TTmEditorDialog::UpdateTranslationInfo() {
  const QString na = ToQString(SNotAvailable);
  std::vector<TTmEditNode*> selected = browser_.TranslationTree().SelectedNodes();
  // A node of another kind, even if it is the only one selected, has no editor or status to show.
  if (selected.size() != 1 || selected[0]->Kind != nkTranslation) {
    for (const char* l : {"EditorLabelValue", "EditedLabelValue", "StatusLabelValue"}) labels_[l]->setText(na);
    return;
  }
  const TTmEditNode& t = *selected[0];
  labels_["EditorLabelValue"]->setText(IsConnected() ? ToQString(browser_.UserName(t.EditorId)) : na);
  labels_["EditedLabelValue"]->setText(ToQString(LongDate(t.Changed)));
  const ResourceString* status = StatusName(t.Status);
  labels_["StatusLabelValue"]->setText(status ? ToQString(*status) : na);
}

void TTmEditorDialog::UpdateStatusBar() {
  QString text;
  if (IsConnected()) {
    TGsDatabase* db = tm_->GetDatabase();
    text = ToQString(Format(SStatusOnline, {tm_->GetUserName(), db ? db->GetDisplayName() : WideString()}));
  } else {
    text = ToQString(Format(SStatusOffline, {offlineFileName_}));
  }
  statusPanel0_->setText(text);
  const int w = QFontMetrics(statusPanel0_->font()).horizontalAdvance(text);
  // The panel is at least 50 wide and otherwise 20 wider than its text: a text of 120 gives 140.
  // The fixed width leaves the rest of the bar to the second panel.
  statusPanel0_->setFixedWidth(w <= 50 ? 50 : w + 20);
  translationFrame_->Model()->SetCaption(
      ToQString(Format(STranslationColumnCount, {browser_.VisibleTranslationCount()})));
  // Sets the plain caption only while there is none. Otherwise it would overwrite the row count
  // that NativeFocusChanged puts there.
  if (nativeFrame_->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().isEmpty())
    nativeFrame_->Model()->SetCaption(ToQString(SNativeColumn));
}

// Gathers the window's state in a plain struct, lets ComputeControls decide, and applies the
// result to the actions. It has to run after each change of connection, selection or edits; the
// command wrapper and the selection callbacks see to most cases.
void TTmEditorDialog::UpdateControls() {
  // Calls that come before CreateLayout has made the status labels are ignored, as the rest would
  // use widgets that do not exist yet.
  if (!statusPanel0_) return;
  TMemvaultState s;
  s.HasMemory = tm_ != nullptr;
  s.Connected = IsConnected();
  // Options count only while connected; offline they are 0, as if the memory had none.
  s.MemoryOptions = tm_ && s.Connected ? tm_->GetOptions() : 0;
  s.NativeNodes = browser_.NativeTree().TopCount() > 0;
  s.TranslationNodes = browser_.TranslationTree().TopCount() > 0;
  s.FindDialog = findDialog_ != nullptr;
  const std::vector<TTmEditNode*> ts = browser_.TranslationTree().SelectedNodes();
  s.TranslationSelected = static_cast<int>(ts.size());
  if (!ts.empty()) {
    // With several translations selected, the first one alone stands for the selection in kind and
    // status.
    s.FirstTranslationKind = ts[0]->Kind;
    s.FirstTranslationStatus = ts[0]->Status;
  }
  const TTmEditNode* firstNative = browser_.NativeTree().FirstSelected();
  s.NativeSegmentSelected = firstNative && firstNative->Kind == nkNative;
  s.UndoCount = UndoCount();
  s.PendingCount = PendingCount();
  const TMemvaultControls c = ComputeControls(s);
  auto set = [this](const char* name, bool enabled) { Action(name)->setEnabled(enabled); };
  set("EditorDBOpenAction", c.OpenDatabase);
  set("EditorFileOpenAction", c.OpenOffline);
  set("EditorConnectAction", c.Connect);
  // Connect and Disconnect are also shown and hidden, unlike the other commands here, which are
  // only enabled or disabled.
  Action("EditorConnectAction")->setVisible(c.ConnectVisible);
  set("EditorDisconnectAction", c.Disconnect);
  Action("EditorDisconnectAction")->setVisible(c.DisconnectVisible);
  set("EditorSelectDocumentsAction", c.SelectDocuments);
  set("EditorLanguageAction", c.Languages);
  set("EditorBlockListAction", c.BlockLists);
  set("EditorUserAction", c.Users);
  set("EditorFileSaveAction", c.SaveOffline);
  set("EditorFilterAction", c.Filter);
  set("EditorSelectAllAction", c.SelectAll);
  set("EditorFindAction", c.Find);
  set("EditorNextBookmarkAction", c.NextBookmark);
  set("EditorToggleBookmarkAction", c.ToggleBookmark);
  set("EditorClearAllAction", c.ClearAll);
  set("EditorClearAllBookmarksAction", c.ClearAllBookmarks);
  set("EditorHotkeyAction", c.ShowHotkeys);
  set("EditorFindNextAction", c.FindNext);
  set("EditorRefreshAction", c.Refresh);
  set("EditorClearSelectionAction", c.ClearSelection);
  set("EditorUndoAction", c.Undo);
  set("EditorUpdateAction", c.Update);
  set("EditorAddTranslationAction", c.AddTranslation);
  set("EditorDeleteTranslationAction", c.DeleteTranslation);
  set("EditorStatusInvalidateAction", c.Invalidate);
  set("EditorStatusTranslatedAction", c.Translated);
  set("EditorStatusQAAction", c.QA);
  set("EditorStatusReadyAction", c.Ready);
  // The tip gives the number of pending changes, or the length of the undo list if none are
  // pending: 2 pending and 5 to undo show 2, while 0 and 3 show 3.
  Action("EditorUpdateAction")
      ->setToolTip(ToQString(Format(SUpdateHintPending, {PendingCount() > 0 ? PendingCount() : UndoCount()})));
  UpdateStatusBar();
}

// Shows progress for a fraction from 0 to 1 and returns false once the user presses Escape, which
// tells the writer to stop. Percentages are cut off, so 0.999 shows as 99 and 100 appears only at
// the end.
bool TTmEditorDialog::ReportProgress(double fraction) {
  statusPanel1_->setText(
      ToQString(Format(SWorkingDone, {static_cast<int>(std::trunc(fraction * 100)), WideString(u"%")})));
  bool escaped = false;
  // Pending events are handled here, in the middle of the work, because otherwise the key press
  // would not be noticed until the work is done.
  UserInterface().DispatchMessagesUntilEscape(escaped);
  if (escaped) {
    statusPanel1_->setText(ToQString(SAborted));
    return false;
  }
  StatusBar()->repaint();
  return true;
}

// Without edits the window closes at once. Otherwise the user is asked: No discards the changes,
// Yes commits them online or saves them to a file offline, and Cancel keeps the window open.
void TTmEditorDialog::FormCloseQuery(bool& canClose) {
  if (UndoCount() == 0) return;
  const WideString question = LoadResString(IsConnected() ? SAskCommitChanges : SAskSaveChanges);
  // The resource strings separate lines with a carriage return, which the message box needs as a
  // line feed.
  QMessageBox box(QMessageBox::Question, ToQString(SConfirmCaption), ToQString(question).replace(u'\r', u'\n'),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  const int answer = ExecModal(box);
  if (answer == QMessageBox::Cancel) {
    canClose = false;
  } else if (answer == QMessageBox::Yes) {
    if (IsConnected()) {
      Action("EditorUpdateAction")->trigger();
    } else {
      const QString file = QFileDialog::getSaveFileName(this, ToQString(SActFileSave).remove(u'&'), QString(),
                                                        QStringLiteral("*.tmc"));
      // Leaving the file dialog without a name counts as a change of mind about closing, so the
      // changes are not lost.
      if (file.isEmpty())
        canClose = false;
      else
        SaveOfflineContent(QStringToUtf8(file));
    }
  }
}

void TTmEditorDialog::closeEvent(QCloseEvent* event) {
  // The base asks FormCloseQuery and keeps the event when it says no.
  TTmForm::closeEvent(event);
  // A refused close must not save, because settingsSaved_ would then be set and the destructor
  // would skip its own save.
  if (!event->isAccepted()) return;
  try {
    SaveSettings();
  } catch (const Exception& e) {
    // The error is shown but the window still closes.
    UserInterface().ShowError(e.Message());
  }
}

}  // namespace gs
