// The typed-value controls of the grid's current cell: the small button at
// its right end (opens the value list or the value's own dialog) and the
// drop-down list of a value's choices.
#pragma once

#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

#include "project/model/fields.h"

namespace gs {

class TGrid;

// A small push button that opens the editor of a typed value.
class TFieldButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TFieldButton(QWidget* parent = nullptr);
  std::function<void()> OnAction;

 protected:
  virtual void Action() {
    if (OnAction) OnAction();
  }
};

// A list of the values of its own field list, shown in one language.
class TFieldListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TFieldListBox(QWidget* parent = nullptr);
  ~TFieldListBox() override;
  TFieldList& List() { return *list_; }
  void SetList(const TFieldList& list);
  void Clear();
  int GetItemIndex() const { return currentRow(); }
  // Clamped to the list; scrolled into view.
  void SetItemIndex(int index);
  // nullptr without a selection.
  TField* GetSelectedValue() const;
  // The first equal value, else the first item.
  void SelectValue(const TField& value);
  void SetVisibleRows(int rows);

 private:
  void Rebuild();
  std::unique_ptr<TFieldList> list_;
};

// A borderless drop-down window around a value list; it closes itself
// with its result (true: take the selected value).
class TFieldDropList : public QWidget {
  Q_OBJECT

 public:
  explicit TFieldDropList(QWidget* parent = nullptr);
  TFieldListBox* ListBox() const { return listBox_; }
  virtual void CloseList(bool apply) { (void)apply; hide(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TFieldListBox* listBox_;
};

enum TCellButtonKind : std::uint8_t { cbNone, cbList, cbDialog };

class TCellButton : public TFieldButton {
  Q_OBJECT

 public:
  TCellButton(TGrid& grid, QWidget* parent);
  TCellButtonKind Kind = cbNone;

 protected:
  void Action() override;

 private:
  TGrid& grid_;
};

class TCellList : public TFieldDropList {
  Q_OBJECT

 public:
  TCellList(TGrid& grid, QWidget* parent);
  void CloseList(bool apply) override;

 private:
  TGrid& grid_;
};

}  // namespace gs
