// The main form's editing commands: in-place texts, Store, new and deleted
// translations, status changes, Undo and Update (the commit).
#include <QApplication>
#include <QDateTime>

#include "memvault/connecting_dialog.h"
#include "memvault/main_form.h"
#include "memvault/memvault_strings.h"
#include "platform/format.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/tm_objects.h"
#include "uikit/qt_text.h"

namespace gs {

namespace {

// Days since 1899-12-30, the memory's date-time.
double NowAsDays() { return QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0; }

// Holds the wait cursor for one scope. Qt stacks override cursors, so the restore in the
// destructor pairs with the push even when an exception leaves the scope, as in Update.
struct TBusyCursor {
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Finds the id by comparing the memory's user name with the browser's user list; -1 means no
// memory is set or no name matches.
int TTmEditorDialog::LoggedInUserId() const {
  if (!tm_) return -1;
  const WideString name = tm_->GetUserName();
  for (const auto& user : browser_.Users())
    if (user->Name == name) return user->Id;
  return -1;
}

// Undo needs an entry on the undo stack, while Update is also enabled by pending edits alone.
void TTmEditorDialog::UpdateUndoActions() {
  Action("EditorUndoAction")->setEnabled(!editor_.UndoStack().IsEmpty());
  Action("EditorUpdateAction")->setEnabled(!editor_.Pending().empty() || !editor_.UndoStack().IsEmpty());
  translationFrame_->VT()->viewport()->update();
}

// Texts that arrive while an offline file is loading are ignored. When the editor turns the text
// down, neither the tree nor the actions are touched.
void TTmEditorDialog::TranslationNewText(TTmEditNode* node, const WideString& text) {
  if (loadingOffline_ || !node || node->Kind != nkTranslation) return;
  if (!editor_.NewText(*node, text)) return;
  translationFrame_->Model()->NodeChanged(node);
  UpdateControls();
  UpdateUndoActions();
}

void TTmEditorDialog::Store() {
  TTmEditNode* current = browser_.CurrentTranslation();
  const QString text = outplaceEditor_->toPlainText();
  // An empty editor stores nothing, so clearing it does not blank the translation.
  if (text.isEmpty() || !current || current->Kind != nkTranslation) return;
  // The editor's own line break at the end is not part of the text.
  QString stored = text;
  // The two-character break is tested first, because it also ends in a line feed and would
  // otherwise leave its carriage return behind. Just one break goes: "abc\n\n" is stored as
  // "abc\n".
  if (stored.endsWith(QStringLiteral("\r\n")))
    stored.chop(2);
  else if (stored.endsWith(u'\n'))
    stored.chop(1);
  TranslationNewText(current, FromQString(stored));
}

void TTmEditorDialog::AddTranslation() {
  TTmEditNode* language = browser_.TranslationTree().FirstSelected();
  TTmEditNode* native = browser_.NativeTree().FirstSelected();
  // A new translation needs both a language node selected in the translation tree and a native
  // node selected in the other.
  if (!language || language->Kind != nkLanguage || !native || native->Kind != nkNative) return;
  TTmEditNode* node = editor_.AddTranslation(*language, *native, LoggedInUserId(), NowAsDays());
  translationFrame_->Refresh();
  translationFrame_->EditNode(node);
  UpdateControls();
}

void TTmEditorDialog::DeleteTranslations() {
  TBusyCursor busy;
  // At least 1, since it divides the progress below. The editor's own fraction is ignored and
  // callbacks are counted instead: with 4 visible translations the second call reports 0.5.
  const int visible = std::max(1, browser_.VisibleTranslationCount());
  int visited = 0;
  std::vector<TTmEditNode*> selected = browser_.TranslationTree().SelectedNodes();
  editor_.DeleteTranslations(selected, [&](double) { return ReportProgress(static_cast<double>(++visited) / visible); });
  translationFrame_->Refresh();
  UpdateUndoActions();
  UpdateControls();
}

void TTmEditorDialog::ChangeSelectedStatus(TTmEditStatus status) {
  std::vector<TTmEditNode*> selected = browser_.TranslationTree().SelectedNodes();
  if (selected.empty()) return;
  TBusyCursor busy;
  editor_.SetStatuses(selected, status, [this](double f) { return ReportProgress(f); });
  translationFrame_->Refresh();
  UpdateUndoActions();
  UpdateControls();
}

void TTmEditorDialog::Undo() {
  if (!editor_.UndoStack().IsEmpty()) {
    bool removed = false;
    TTmEditNode* node = editor_.Undo(&removed);
    translationFrame_->Refresh();
    // Undo may hand back no node, and then there is nothing to bring into view.
    if (node) translationFrame_->ShowNode(node);
  }
  UpdateUndoActions();
  UpdateControls();
}

void TTmEditorDialog::Update() {
  translationFrame_->VT()->viewport()->update();
  bool fromOffline = false;
  if (!IsConnected()) {
    if (!UserInterface().AskYesNo(LoadResString(SAskConnectForUpdate), "EditorUpdateAction")) return;
    Connect();
    // Remembers that the connection was opened just for this commit, so that it is closed again at
    // the end.
    fromOffline = true;
    // Without a connection there is nothing to commit into; the edits stay.
    if (!IsConnected()) {
      UpdateUndoActions();
      return;
    }
  }
  bool whole = true;
  {
    // The inner scope ends the wait window and the busy cursor before a message box opens.
    TBusyCursor busy;
    TTmPleaseWait wait(this, LoadResString(SCommittingChanges));
    try {
      whole = editor_.CommitChanges(*tm_, fromOffline, [this](double f) { return ReportProgress(f); });
    } catch (...) {
      // Brings the tree and the actions in line with what the editor holds after the failure, then
      // lets the caller see the exception.
      translationFrame_->Refresh();
      UpdateUndoActions();
      throw;
    }
    translationFrame_->Refresh();
    // The offline file is written again so that it matches the state after the commit.
    if (fromOffline && !offlineFileName_.empty()) SaveOfflineContent(WideToUtf8(offlineFileName_));
  }
  if (whole)
    UserInterface().ShowInformation(LoadResString(SCommitSucceeded));
  else
    UserInterface().ShowInformation(Format(SCommitPartial, {PendingCount()}));
  if (fromOffline) Disconnect();
  UpdateUndoActions();
  UpdateControls();
}

}  // namespace gs
