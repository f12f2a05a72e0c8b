/*
 * Text, status and delete edits change a node in the tree at once and push its former state on the
 * undo stack; the memory is written only by CommitChanges. That call first drains the stack into
 * the pending list, after which those edits can't be undone, and then works through the list from
 * the front. Stack and list hold plain pointers to nodes the browser's tree owns, so Forget has to
 * run before the trees are rebuilt without a commit.
 */
#include "memvault/translation_editing.h"

#include <algorithm>

#include "memvault/tm_browser.h"
#include "tm/engine/tm_common.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_objects.h"

namespace gs {

// ---- the undo stack ----

bool TTmEditorUndoStack::Push(const TTmEditNodeData& entry) {
  // Between Pop and Release nothing is recorded, so restoring a node can't add a new entry to the
  // stack.
  if (undoing_) return false;
  entries_.push_back(std::make_unique<TTmEditNodeData>(entry));
  return true;
}

std::unique_ptr<TTmEditNodeData> TTmEditorUndoStack::Pop() {
  // An empty stack leaves undoing_ as it was, so a null result needs no Release.
  if (entries_.empty()) return nullptr;
  std::unique_ptr<TTmEditNodeData> entry = std::move(entries_.back());
  entries_.pop_back();
  undoing_ = true;
  return entry;
}

void TTmEditorUndoStack::Release(std::unique_ptr<TTmEditNodeData> entry) {
  entry.reset();
  undoing_ = false;
}

// ---- editing ----

void TTmTranslationEditor::Forget() {
  undo_.Clear();
  pending_.clear();
}

void TTmTranslationEditor::SetTranslationStatus(TTmEditNode& node, TTmEditStatus status) {
  node.Status = status;
  node.Modified = true;
}

void TTmTranslationEditor::ChangeStatus(TTmEditNode& node, TTmEditStatus status) {
  node.Modified = true;
  // Pushed before the status changes, because the entry has to hold the old one.
  undo_.Push({ukStatus, &node, node.Status, WideString(), 0});
  if (node.Kind == nkTranslation) SetTranslationStatus(node, status);
}

bool TTmTranslationEditor::NewText(TTmEditNode& node, const WideString& text) {
  if (text.empty()) return false;
  // The first text of an esNew node is recorded as ukNewText, and undoing it removes the node. The
  // status becomes esEdited below, so a second text is recorded as ukText, and undoing that only
  // brings back the first text.
  undo_.Push({node.Status == esNew ? ukNewText : ukText, &node, node.Status, node.Text, node.Hotkey});
  WideChar hotkey = 0;
  node.Text = StripHotkey(text, hotkey);
  node.Hotkey = hotkey;
  SetTranslationStatus(node, esEdited);
  return true;
}

TTmEditNode* TTmTranslationEditor::AddTranslation(TTmEditNode& languageNode, const TTmEditNode& native, int editorId,
                                                  double now) {
  auto node = std::make_unique<TTmEditNode>();
  // An Id of -1 marks a node the memory doesn't hold yet; CommitChanges adds such a node instead
  // of updating it.
  node->Id = -1;
  node->Kind = nkTranslation;
  node->Status = esNew;
  node->Node = native.Node;
  node->DocumentId = native.DocumentId;
  node->LanguageId = languageNode.LanguageId;
  node->EditorId = editorId;
  node->Changed = now;
  node->LockId = -1;
  node->Modified = false;
  languageNode.Visible = true;
  languageNode.Expanded = true;
  return languageNode.AddChild(std::move(node));
}

void TTmTranslationEditor::DeleteTranslations(const std::vector<TTmEditNode*>& nodes, const TProgress& progress) {
  const double n = nodes.empty() ? 1.0 : static_cast<double>(nodes.size());
  int visited = 0;
  for (TTmEditNode* node : nodes) {
    ++visited;
    if (node->Kind == nkTranslation) {
      undo_.Push({ukDelete, node, node->Status, WideString(), 0});
      // The node stays in the tree under this status until a commit removes it, which is why Undo
      // can bring it back by resetting the status.
      SetTranslationStatus(*node, esDeleted);
    }
    // Asked after the node was handled, so a stop keeps what is done: with 4 nodes, answering
    // false at 0.5 leaves the first two marked.
    if (progress && !progress(visited / n)) break;
  }
}

void TTmTranslationEditor::SetStatuses(const std::vector<TTmEditNode*>& nodes, TTmEditStatus status,
                                       const TProgress& progress) {
  const double n = nodes.empty() ? 1.0 : static_cast<double>(nodes.size());
  int count = 0;
  for (TTmEditNode* node : nodes) {
    ++count;
    if (node->Kind == nkTranslation) ChangeStatus(*node, status);
    if (progress && !progress(count / n)) break;
  }
}

void TTmTranslationEditor::RemoveNode(TTmEditNode* node) {
  if (!node || !node->Parent) return;
  // The pending list and the browser's current and found nodes are cleared of the pointer first,
  // since the erase below destroys the node.
  pending_.erase(std::remove(pending_.begin(), pending_.end(), node), pending_.end());
  if (browser_.CurrentTranslation() == node) browser_.TranslationNodeChanged(nullptr);
  if (browser_.LastFound() == node) browser_.ForgetLastFound();
  TTmEditNode* parent = node->Parent;
  auto& children = parent->Children;
  children.erase(std::remove_if(children.begin(), children.end(),
                                [node](const std::unique_ptr<TTmEditNode>& c) { return c.get() == node; }),
                 children.end());
  // The later siblings moved up by one, and the tree's Next depends on their Index.
  parent->Renumber();
}

TTmEditNode* TTmTranslationEditor::Undo(bool* removed) {
  if (removed) *removed = false;
  std::unique_ptr<TTmEditNodeData> entry = undo_.Pop();
  if (!entry) return nullptr;
  TTmEditNode* node = entry->Node;
  if (entry->Kind == ukNewText) {
    RemoveNode(node);
    undo_.Release(std::move(entry));
    // Tells a removed node from an empty stack, as both return nullptr.
    if (removed) *removed = true;
    return nullptr;
  }
  if (entry->Kind == ukText) {
    node->Text = entry->OldText;
    node->Hotkey = entry->OldHotkey;
  }
  SetTranslationStatus(*node, entry->OldStatus);
  undo_.Release(std::move(entry));
  return node;
}

void TTmTranslationEditor::AddPending(TTmEditNode* node) {
  if (std::find(pending_.begin(), pending_.end(), node) == pending_.end()) pending_.push_back(node);
}

void TTmTranslationEditor::FlushUndoStack() {
  while (std::unique_ptr<TTmEditNodeData> entry = undo_.Pop()) {
    // Entries come newest first, so the pending list starts with the latest edit. A node with
    // several entries is listed once, and its present state is what gets written.
    if (entry->Node->Modified) AddPending(entry->Node);
    undo_.Release(std::move(entry));
  }
}

int TTmTranslationEditor::NativeDocumentOfNode(int key) const {
  TTmNodeTree& tree = browser_.NativeTree();
  for (int i = 0; i < tree.TopCount(); ++i)
    for (const auto& child : tree.Top(i)->Children)
      if (child->Kind == nkNative && child->Node == key) return tree.Top(i)->DocumentId;
  return -1;
}

namespace {

AnsiString LanguageCodeOf(const TTmBrowser& browser, int languageId) {
  for (const auto& entry : browser.Languages())
    if (entry.Language && entry.Language->Id == languageId) return entry.Language->GetLocaleCode();
  return AnsiString();
}

}  // namespace

bool TTmTranslationEditor::CommitChanges(IGsTranslationMemory& tm, bool fromOffline, const TProgress& progress) {
  FlushUndoStack();
  // Taken before the loop because the list shrinks with every node; 4 pending nodes report 0.25,
  // 0.5, 0.75 and 1.
  const double n = pending_.empty() ? 1.0 : static_cast<double>(pending_.size());
  int i = 0;
  while (!pending_.empty()) {
    TTmEditNode* node = pending_.front();
    ++i;
    node->Modified = !fromOffline;
    if (node->Status == esDeleted) {
      // A translation that was never stored has nothing to delete in the memory and only leaves
      // the tree.
      if (node->Id != -1) {
        TGsValues key;
        key.push_back(TGsValue::Integer(node->Id));
        if (std::unique_ptr<TTmBaseObject> segment = tm.Find("TTmSegmentObject", "ID", key, false))
          tm.DeleteObject(*segment, nullptr, nullptr);
      }
      RemoveNode(node);  // leaves the pending list with it
    } else {
      const WideString text = InsertHotkey(node->Text, node->Hotkey);
      const TTmStatus status = TmStatusOfEdit(node->Status);
      if (node->Id == -1) {
        // The language group the node sits under decides; its own LanguageId serves only when it
        // has no parent.
        const int languageId = node->Parent ? node->Parent->LanguageId : node->LanguageId;
        const int id = tm.AddSegment(node->Node, NativeDocumentOfNode(node->Node), LanguageCodeOf(browser_, languageId),
                                     text, status, -1);
        // With the id kept, a later commit of this node takes the update branch.
        if (id != -1) node->Id = id;
      } else {
        tm.UpdateSegment(node->Id, text, status);
      }
      if (node->Status == esEdited) node->Status = esTranslated;
      pending_.erase(pending_.begin());
    }
    // A stop after the last node still returns true, as the list is empty by then.
    if (progress && !progress(i / n)) return pending_.empty();
  }
  return true;
}

}  // namespace gs
