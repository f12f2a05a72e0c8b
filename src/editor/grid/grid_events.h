// The undo events of the translation grid: an in-place edit, a clear, cut
// or paste of the selection, a column hidden or resized. An event keeps no
// grid of its own: it finds the grid that shows its document each time it
// runs, and brings it back to the node and cell of the change first.
#pragma once

#include "platform/text_types.h"
#include "project/document/undo.h"

namespace gs {

class TGrid;
class TGridCol;
class TNode;

class TGridEvent : public TUndoEvent {
 protected:
  TGrid* Grid() const;
};

class TGridEditEvent : public TGridEvent {
 public:
  TGridEditEvent(TNode* node, WideString newText, WideString oldText, int row, int col)
      : node_(node), col_(col), row_(row), oldText_(std::move(oldText)), newText_(std::move(newText)) {}
  WideString GetCaption() const override;
  void Undo() override { Apply(oldText_); }
  void Redo() override { Apply(newText_); }
  const WideString& OldText() const { return oldText_; }
  const WideString& NewText() const { return newText_; }

 private:
  void Apply(const WideString& text);
  TNode* node_;
  int col_;
  int row_;
  WideString oldText_;
  WideString newText_;
};

class TGridSelectionEvent : public TGridEvent {
 public:
  TGridSelectionEvent(TNode* node, int top, int left) : node_(node), col_(left), row_(top) {}

 protected:
  // Back at the node and the cell, then the stored cells written.
  void Restore(const AnsiString& data);
  TNode* node_;
  int col_;
  int row_;
};

class TGridClearEvent : public TGridSelectionEvent {
 public:
  TGridClearEvent(TNode* node, AnsiString data, int top, int left)
      : TGridSelectionEvent(node, top, left), data_(std::move(data)) {}
  WideString GetCaption() const override;
  void Undo() override { Restore(data_); }
  void Redo() override;

 protected:
  AnsiString data_;
};

class TGridCutEvent : public TGridClearEvent {
 public:
  using TGridClearEvent::TGridClearEvent;
  WideString GetCaption() const override;
};

class TGridPasteEvent : public TGridSelectionEvent {
 public:
  TGridPasteEvent(TNode* node, AnsiString afterData, AnsiString beforeData, int top, int left)
      : TGridSelectionEvent(node, top, left), after_(std::move(afterData)), before_(std::move(beforeData)) {}
  WideString GetCaption() const override;
  void Undo() override { Restore(before_); }
  void Redo() override { Restore(after_); }

 private:
  AnsiString after_;
  AnsiString before_;
};

class TColumnEvent : public TGridEvent {
 public:
  explicit TColumnEvent(TGridCol& column) : column_(column) {}

 protected:
  TGridCol& column_;
};

class TColumnHideEvent : public TColumnEvent {
 public:
  using TColumnEvent::TColumnEvent;
  WideString GetCaption() const override;
  void Undo() override;
  void Redo() override;
};

class TColumnResizeEvent : public TColumnEvent {
 public:
  TColumnResizeEvent(TGridCol& column, int newWidth, int oldWidth)
      : TColumnEvent(column), oldWidth_(oldWidth), newWidth_(newWidth) {}
  WideString GetCaption() const override;
  void Undo() override;
  void Redo() override;

 private:
  int oldWidth_;
  int newWidth_;
};

}  // namespace gs
