// Local changes of translations in the manager's translation tree: the
// undo stack, the edits that record on it (text, status, new and deleted
// translations), the pending list they are flushed to, and the commit that
// writes the pending nodes to the memory in one pass.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "memvault/tm_edit_node.h"
#include "platform/text_types.h"

namespace gs {

class IGsTranslationMemory;
class TTmBrowser;

enum TTmUndoKind : std::uint8_t { ukStatus = 0, ukText = 1, ukDelete = 2, ukNewText = 3 };

struct TTmEditNodeData {
  TTmUndoKind Kind = ukStatus;
  TTmEditNode* Node = nullptr;
  TTmEditStatus OldStatus = esNone;
  WideString OldText;
  char16_t OldHotkey = 0;
};

class TTmEditorUndoStack {
 public:
  // Refused while an entry taken by Pop has not been released.
  bool Push(const TTmEditNodeData& entry);
  // The newest entry; nullptr when empty. The caller releases it.
  std::unique_ptr<TTmEditNodeData> Pop();
  void Release(std::unique_ptr<TTmEditNodeData> entry);
  bool IsEmpty() const { return entries_.empty(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::unique_ptr<TTmEditNodeData>> entries_;
  bool undoing_ = false;
};

// The editing operations on a browser's translation tree. Progress gets
// the share done and answers false to stop.
class TTmTranslationEditor {
 public:
  using TProgress = std::function<bool(double fraction)>;

  explicit TTmTranslationEditor(TTmBrowser& browser) : browser_(browser) {}

  TTmEditorUndoStack& UndoStack() { return undo_; }
  const TTmEditorUndoStack& UndoStack() const { return undo_; }
  const std::vector<TTmEditNode*>& Pending() const { return pending_; }
  // Nodes are about to go (trees rebuilt without a commit): every entry
  // that refers to them is dropped.
  void Forget();

  void SetTranslationStatus(TTmEditNode& node, TTmEditStatus status);
  void ChangeStatus(TTmEditNode& node, TTmEditStatus status);
  // A new in-place text; false when nothing changed (an empty text).
  bool NewText(TTmEditNode& node, const WideString& text);
  // A New translation of the language node for the native segment.
  TTmEditNode* AddTranslation(TTmEditNode& languageNode, const TTmEditNode& native, int editorId,
                              double now);
  // Marks every given translation deleted; stops when progress says so.
  void DeleteTranslations(const std::vector<TTmEditNode*>& nodes, const TProgress& progress);
  void SetStatuses(const std::vector<TTmEditNode*>& nodes, TTmEditStatus status, const TProgress& progress);
  // Undoes the newest entry; the node concerned, or nullptr when it went
  // (a New translation) or the stack was empty.
  TTmEditNode* Undo(bool* removed = nullptr);
  void FlushUndoStack();
  // Writes the pending nodes; true when every node was written (false:
  // stopped, the rest stays pending).
  bool CommitChanges(IGsTranslationMemory& tm, bool fromOffline, const TProgress& progress);
  // The document of the first native segment of a group key; -1 for none.
  int NativeDocumentOfNode(int key) const;
  // Removes a node from its tree.
  void RemoveNode(TTmEditNode* node);
  // A node read with Modified set from offline content.
  void AddPending(TTmEditNode* node);

 private:
  TTmBrowser& browser_;
  TTmEditorUndoStack undo_;
  std::vector<TTmEditNode*> pending_;
};

}  // namespace gs
