// The document's undo stack of user changes (no depth limit), the bookmark
// that keeps the user's place in the tree and the grid across long
// operations, and the deferred freeing of documents that are no longer
// shown.
#pragma once

#include <memory>
#include <vector>

#include "platform/text_types.h"

namespace gs {

class TDocument;
class TUndoStack;

class TUndoEvent {
 public:
  virtual ~TUndoEvent() = default;
  virtual WideString GetCaption() const = 0;
  // An empty event changed nothing and is not kept.
  virtual bool IsEmpty() const { return false; }
  virtual void Undo() = 0;
  virtual void Redo() = 0;

  TUndoStack* GetStack() const { return stack_; }
  TDocument* GetDocument() const;
  // At most 20 characters; a longer text is cut and gets "...".
  static WideString ShortenText(const WideString& text);

 private:
  friend class TUndoStack;
  TUndoStack* stack_ = nullptr;
};

class TUndoStack {
 public:
  explicit TUndoStack(TDocument* document = nullptr) : document_(document) {}
  ~TUndoStack() { Clear(); }
  TUndoStack(const TUndoStack&) = delete;
  TUndoStack& operator=(const TUndoStack&) = delete;

  TDocument* GetDocument() const { return document_; }
  int Count() const { return static_cast<int>(events_.size()); }
  TUndoEvent* GetEvent(int index) const { return events_.at(static_cast<std::size_t>(index)).get(); }
  int GetIndex() const { return index_; }
  TUndoEvent* GetUndoEvent() const;
  TUndoEvent* GetRedoEvent() const;
  bool CanUndo() const { return index_ >= 0; }
  bool CanRedo() const { return index_ < Count() - 1; }
  void Clear();
  void Push(std::unique_ptr<TUndoEvent> event);
  void Undo();
  void Redo();

 private:
  void Notify();

  TDocument* document_;
  std::vector<std::unique_ptr<TUndoEvent>> events_;
  int index_ = -1;
};

class TDocumentBookmark {
 public:
  // The names from the document down to the selected node, the document's
  // own name first.
  std::vector<WideString> Path;
  int Column = 0;
  int Row = 0;
  WideString Context;

  void Clear();
};

// A document that nothing shows any more is released later on the thread
// that owns it (the views use the tree from that thread, so it is never
// freed from another one): at the next FreeReleasedDocuments, which the
// program's idle handling and its shut-down call.
void ReleaseDocumentLater(std::unique_ptr<TDocument> document);
int FreeReleasedDocuments();
int PendingReleasedDocuments();

}  // namespace gs
