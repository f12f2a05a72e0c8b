// The window around a node editor of the model: it gives the editor a
// canvas on the widget, passes the widget's size, mouse and keys to it and
// repaints when the editor asks. For a form, the window also opens the
// Properties window of the selected component.
#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <memory>

#include "editor/forms/property_grid.h"

namespace gs {

class TNode;
class TNodeEditor;
class TRadComponent;
class TRadFormEditor;
class TWinAcceleratorList;

// The model's editor headers are kept out of this one: the toolkit's
// scrolling model has names of its own that they would clash with.
class TNodeEditorWidget : public QWidget {
 public:
  explicit TNodeEditorWidget(QWidget* parent = nullptr);
  ~TNodeEditorWidget() override;

  // The editor the node gives (none for a node without one); true when
  // there is one.
  bool SetNode(TNode* node);
  TNodeEditor* GetEditor() const;
  // The form editor, when the node's editor is one.
  TRadFormEditor* GetFormEditor() const;

  // The Properties window of a component of the shown form, in the
  // document's current language; nil when the form editor shows nothing.
  TPropertiesForm* ShowProperties(TRadComponent& component);
  TPropertiesForm* GetPropertiesForm() const { return properties_; }
  // The list an accelerator editor's lines are shown in; nil for the other
  // editors.
  TWinAcceleratorList* GetAcceleratorList() const { return acceleratorList_; }
  // The bars of an editor that scrolls; shown while its content passes
  // the window.
  QScrollBar* VerticalBar() const { return vbar_; }
  QScrollBar* HorizontalBar() const { return hbar_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  class THost;
  void ShowPopup(int x, int y);
  void EditorInvalidated();
  // The bars from the editor's counts, pages and positions, and the
  // editor's client area beside them.
  void UpdateScrollBars();

  std::unique_ptr<THost> host_;
  QPointer<TPropertiesForm> properties_;
  TWinAcceleratorList* acceleratorList_ = nullptr;
  QScrollBar* vbar_;
  QScrollBar* hbar_;
  bool updatingBars_ = false;
};

// The shift bits of the model (kShiftKey, kCtrlKey, kAltKey) of Qt's
// keyboard modifiers.
int ShiftStateOf(Qt::KeyboardModifiers modifiers);
// The virtual key the model's editors take for a Qt key; 0 for the others.
int VirtualKeyOf(int qtKey);

}  // namespace gs
