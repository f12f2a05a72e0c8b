/*
 * Keeps the user's changes in a list where index_ marks the last applied event: events up to it
 * can be undone, later ones redone. Push takes an event as already applied, while Undo and Redo
 * move the index and run the event; the three notify the document after a change. Apart from that,
 * a mutex-guarded queue holds the documents given to ReleaseDocumentLater until
 * FreeReleasedDocuments takes them.
 */
#include "project/document/undo.h"

#include <mutex>

#include "project/document/document.h"

namespace gs {

TDocument* TUndoEvent::GetDocument() const { return stack_ ? stack_->GetDocument() : nullptr; }

WideString TUndoEvent::ShortenText(const WideString& text) {
  if (text.size() <= 20) return text;
  return text.substr(0, 20) + u"...";
}

TUndoEvent* TUndoStack::GetUndoEvent() const {
  return index_ >= 0 && index_ < Count() ? GetEvent(index_) : nullptr;
}

TUndoEvent* TUndoStack::GetRedoEvent() const { return index_ + 1 < Count() ? GetEvent(index_ + 1) : nullptr; }

void TUndoStack::Clear() {
  while (!events_.empty()) events_.pop_back();
  index_ = -1;
}

void TUndoStack::Notify() {
  if (document_) document_->NotifyChange();
}

// Undone events are dropped first, as they no longer fit the new state: with five events and
// index_ 2, events 3 and 4 go and the new one gets index 3.
void TUndoStack::Push(std::unique_ptr<TUndoEvent> event) {
  if (!event || event->IsEmpty()) return;
  while (Count() - 1 > index_) events_.pop_back();
  event->stack_ = this;
  events_.push_back(std::move(event));
  index_ = Count() - 1;
  Notify();
}

void TUndoStack::Undo() {
  if (index_ < 0) return;
  TUndoEvent* event = GetEvent(index_);
  --index_;
  event->Undo();
  Notify();
}

void TUndoStack::Redo() {
  if (index_ >= Count() - 1) return;
  ++index_;
  GetEvent(index_)->Redo();
  Notify();
}

void TDocumentBookmark::Clear() {
  Path.clear();
  Column = 0;
  Row = 0;
  Context.clear();
}

namespace {
std::mutex& QueueLock() {
  static std::mutex lock;
  return lock;
}
std::vector<std::unique_ptr<TDocument>>& Queue() {
  static std::vector<std::unique_ptr<TDocument>> queue;
  return queue;
}
}  // namespace

void ReleaseDocumentLater(std::unique_ptr<TDocument> document) {
  if (!document) return;
  document->SetView(nullptr);
  std::lock_guard<std::mutex> guard(QueueLock());
  Queue().push_back(std::move(document));
}

int FreeReleasedDocuments() {
  std::vector<std::unique_ptr<TDocument>> pending;
  {
    std::lock_guard<std::mutex> guard(QueueLock());
    // The queue is emptied under the lock but released after it, because a release that queued
    // another document would otherwise deadlock on the non-recursive mutex.
    pending.swap(Queue());
  }
  int count = static_cast<int>(pending.size());
  for (auto& document : pending) TDocument::Release(std::move(document));
  return count;
}

int PendingReleasedDocuments() {
  std::lock_guard<std::mutex> guard(QueueLock());
  return static_cast<int>(Queue().size());
}

}  // namespace gs
