// The Properties window of the form editor: one line per row-bound link of
// a component with its name, its native value and its translation in the
// current language, edited in place, picked from a drop-down list of the
// value's choices or changed in the value's own dialog. The value list and
// button controls are the grid's.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "editor/grid/grid_value_list.h"
#include "project/model/fields.h"

namespace gs {

class TLanguage;
class TLink;
class TPropertyGrid;

// One column of the property grid (the translation grid has a column class
// of the other name).
struct TPropertyGridCol {
  WideString Caption;
  int Left = 0;
  int Width = 0;
};

class TPropertyEdit : public QLineEdit {
 public:
  explicit TPropertyEdit(TPropertyGrid& grid);
  TLink* Link = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TPropertyGrid& grid_;
};

// The button of the selected line: kind 1 (a value list) paints a small
// down triangle, kind 2 (a dialog) an ellipsis.
class TPropertyButton : public TFieldButton {
 public:
  explicit TPropertyButton(TPropertyGrid& grid);
  int Kind = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TPropertyList : public TFieldDropList {
 public:
  explicit TPropertyList(TPropertyGrid& grid);
  void CloseList(bool apply) override;

 private:
  TPropertyGrid& grid_;
};

class TPropertyGrid : public QWidget {
 public:
  static constexpr int kSpacing = 2;
  static constexpr int kMargin = 3;
  static constexpr int kMaxDropRows = 8;

  explicit TPropertyGrid(QWidget* parent = nullptr);
  ~TPropertyGrid() override;

  // Links without a row are not shown.
  void AddLink(TLink* link);
  int LinkCount() const { return static_cast<int>(links_.size()); }
  TLink* Link(int index) const { return links_.at(static_cast<std::size_t>(index)); }
  // The language index whose translations are shown and edited; its name
  // heads the third column.
  void SetLanguage(TLanguage* language, int index);
  void SelectLine(int index);
  void SelectPrevious();
  void SelectNext();
  int GetSelected() const { return selected_; }
  TLink* GetSelectedLink() const;
  // The current translation's value of the selected link's row (made when
  // missing); nil without a selection or row.
  TField* GetSelectedValue() const;
  // -1 without lines; a point in the header gives line 0.
  int LineAt(int y) const;
  int HeaderHeight() const { return textHeight_ + 4; }
  int LineHeight() const { return textHeight_ + 2 * kSpacing; }
  const TPropertyGridCol& Column(int index) const { return columns_.at(static_cast<std::size_t>(index)); }

  TPropertyEdit* Editor() const { return editor_; }
  TPropertyButton* Button() const { return button_; }
  TPropertyList* DropList() const { return dropList_; }
  bool IsDropped() const { return dropped_; }
  // The rows the drop list shows: its choices, eight at most.
  int DropRows() const { return dropRows_; }
  // Kind 1: opens or closes the drop list; kind 2: the value's dialog.
  void ButtonClicked();
  void CloseDropList(bool accept);
  // Stores a modified editor text as the translation.
  void CommitEdit();
  // Escape: the link's text again.
  void ReloadEdit();
  // Routed here by the editor; true when the key was taken.
  bool HandleKey(int key);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  friend class TPropertyEdit;
  void LayoutColumns();
  void PlaceEditor();
  void PlaceButton();
  void EditorTextChanged(const QString& text);
  WideString TranslationText(TLink& link) const;
  bool IsTranslated(TLink& link) const;

  std::vector<TPropertyGridCol> columns_;
  std::vector<TLink*> links_;
  int selected_ = -1;
  TLanguage* language_ = nullptr;
  int languageIndex_ = 0;
  int textHeight_ = 0;
  TPropertyEdit* editor_;
  TPropertyButton* button_;
  TPropertyList* dropList_;
  bool dropped_ = false;
  int dropRows_ = 0;
  bool loading_ = false;
};

class TPropertiesForm : public QDialog {
 public:
  explicit TPropertiesForm(QWidget* parent = nullptr);
  TPropertyGrid* Grid() const { return grid_; }
  QLabel* ObjectPanel() const { return objectPanel_; }
  WideString ComponentName;
  WideString ComponentClassName;
  WideString ComponentTypeName;
  void Retranslate();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* objectPanel_;
  TPropertyGrid* grid_;
};

}  // namespace gs
