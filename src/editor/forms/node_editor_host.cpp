/*
 * Hosts a node's editor in a Qt widget: Qt events go in as mouse, key, focus and size calls, and
 * the editor's requests to repaint, scroll or change the cursor come back through THost. SetNode
 * tears down the old editor with its helper windows before it builds the next. UpdateScrollBars
 * makes the bars and the editor agree on the visible area, and shares updatingBars_ with the bar
 * handlers to stop echoes. Form editors also get a popup menu and a properties window.
 */
#include "editor/forms/node_editor_host.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "editor/forms/accelerator_windows.h"
#include "editor/forms/forms_strings.h"
#include "editor/forms/property_grid.h"
#include "editor/grid/painter_canvas.h"
#include "editor/views/popup_adapter.h"
#include "formmodel/components/components.h"
#include "formmodel/graph/form_model.h"
#include "formmodel/graph/menu_editor.h"
#include "formmodel/graph/node_editors.h"
#include "project/document/document.h"
#include "project/model/links.h"
#include "targets/windows/resources/accelerator_editor.h"
#include "uikit/qt_text.h"

namespace gs {

// Builds a bit set, so Ctrl+Shift gives kShiftKey | kCtrlKey. Other modifiers, such as the keypad
// flag, are dropped.
int ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= kShiftKey;
  if (modifiers & Qt::ControlModifier) shift |= kCtrlKey;
  if (modifiers & Qt::AltModifier) shift |= kAltKey;
  return shift;
}

// Zero means that the editors have no use for the key, and keyPressEvent then leaves it to
// QWidget. Return and the keypad's Enter give the same code.
int VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
  }
}

namespace {

TMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    default: return mbLeft;
  }
}

// Qt names the diagonal cursors by the way they lean: SizeBDiagCursor runs from bottom left to top
// right and so matches NESW, while SizeFDiagCursor matches NWSE. Cursors not listed become the
// arrow.
Qt::CursorShape ShapeOf(TCursor cursor) {
  switch (static_cast<int>(cursor)) {
    case static_cast<int>(crSizeNESW): return Qt::SizeBDiagCursor;
    case static_cast<int>(crSizeNS): return Qt::SizeVerCursor;
    case static_cast<int>(crSizeNWSE): return Qt::SizeFDiagCursor;
    case static_cast<int>(crSizeWE): return Qt::SizeHorCursor;
    case static_cast<int>(crHandPoint): return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

// The model's side of the window: the canvas the editor paints on and the
// editor itself.
class TNodeEditorWidget::THost : public INodeEditorHost {
 public:
  // The canvas starts without a painter and gets one only while paintEvent runs.
  explicit THost(TNodeEditorWidget& widget) : widget_(widget), canvas_(nullptr, widget.palette()) {}
  TCanvas& EditorCanvas() override { return canvas_; }
  void InvalidateEditor(TNodeEditor&) override { widget_.EditorInvalidated(); }
  void EditorCursorChanged(TNodeEditor&, TCursor cursor) override { widget_.setCursor(ShapeOf(cursor)); }
  void FocusEditor(TNodeEditor&) override { widget_.setFocus(); }
  void EditorScrollBarsChanged(TNodeEditor&) override { widget_.UpdateScrollBars(); }
  TPainterCanvas& Canvas() { return canvas_; }
  // Declared before canvas_, so by member order it would be destroyed after the canvas it paints
  // on. The widget's destructor therefore resets it explicitly while the host is still whole.
  std::unique_ptr<TNodeEditor> Editor;

 private:
  TNodeEditorWidget& widget_;
  TPainterCanvas canvas_;
};

// The bars stay out of the layout, because UpdateScrollBars places them by hand along the edges.
// Mouse tracking delivers moves without a pressed button, which the editor needs to change the
// cursor on hover.
TNodeEditorWidget::TNodeEditorWidget(QWidget* parent) : QWidget(parent), host_(std::make_unique<THost>(*this)) {
  setObjectName(QStringLiteral("NodeEditor"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  vbar_->setObjectName(QStringLiteral("VerticalScrollBar"));
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  hbar_->setObjectName(QStringLiteral("HorizontalScrollBar"));
  for (QScrollBar* bar : {vbar_, hbar_}) {
    bar->hide();
    bar->setFocusPolicy(Qt::NoFocus);
  }
  QObject::connect(vbar_, &QScrollBar::valueChanged, this, [this](int value) {
    // When UpdateScrollBars sets a range or value, the bar emits this signal too. The flag keeps
    // that echo from going back to the editor as if the user had scrolled.
    if (!updatingBars_ && host_->Editor) host_->Editor->SetVertPos(value);
  });
  QObject::connect(hbar_, &QScrollBar::valueChanged, this, [this](int value) {
    if (!updatingBars_ && host_->Editor) host_->Editor->SetHorzPos(value);
  });
}

// The order matters: the properties window shows links of a component and the accelerator list
// refers to the editor, so both go before it. A form editor is detached from its form before it is
// destroyed.
TNodeEditorWidget::~TNodeEditorWidget() {
  delete properties_.data();
  delete acceleratorList_;
  acceleratorList_ = nullptr;
  if (auto* form = GetFormEditor()) form->SetForm(nullptr);
  host_->Editor.reset();
}

// Passing null just clears the widget. The result is false then, and also when CreateNodeEditor
// yields no editor for the node.
bool TNodeEditorWidget::SetNode(TNode* node) {
  delete properties_.data();
  delete acceleratorList_;
  acceleratorList_ = nullptr;
  if (auto* form = GetFormEditor()) form->SetForm(nullptr);
  host_->Editor.reset();
  if (node) host_->Editor = CreateNodeEditor(*node, *host_);
  if (auto* accelerators = dynamic_cast<TWinAcceleratorEditor*>(host_->Editor.get())) {
    // The table's lines are a list of the toolkit's.
    acceleratorList_ = new TWinAcceleratorList(*accelerators, this);
    layout()->addWidget(acceleratorList_);
    // With the proxy set, focus given to this widget lands on the list, so the keyboard works on
    // the table's lines.
    setFocusProxy(acceleratorList_);
  } else {
    setFocusProxy(nullptr);
  }
  if (host_->Editor) {
    UpdateScrollBars();
    if (auto* form = GetFormEditor()) {
      form->OnPopup = [this](int x, int y) { ShowPopup(x, y); };
      form->OnChange = [this](TGraphView&) { update(); };
      form->OnSelectionChange = [this](TGraphView&) { update(); };
    }
  }
  // The branch above has already done this when there is an editor. Here the bars left by the
  // previous one are hidden.
  if (!host_->Editor) UpdateScrollBars();
  update();
  return host_->Editor != nullptr;
}

// The accelerator list is a widget with lines of its own, so repainting this one would not refresh
// it. For other editors the pointer is null.
void TNodeEditorWidget::EditorInvalidated() {
  if (acceleratorList_) acceleratorList_->Reload();
  update();
}

TNodeEditor* TNodeEditorWidget::GetEditor() const { return host_->Editor.get(); }

// Null both when there is no editor and when the editor is of another kind, so callers need a
// single test.
TRadFormEditor* TNodeEditorWidget::GetFormEditor() const { return dynamic_cast<TRadFormEditor*>(host_->Editor.get()); }

// Returns null unless a form editor with a document is active. At most one properties window is
// open: the former one is deleted first. The window does not block and deletes itself on closing,
// so a caller should not hold on to the pointer.
TPropertiesForm* TNodeEditorWidget::ShowProperties(TRadComponent& component) {
  TRadFormEditor* form = GetFormEditor();
  TDocument* document = form ? form->GetViewDocument() : nullptr;
  if (!document) return nullptr;
  delete properties_.data();
  properties_ = new TPropertiesForm(this);
  properties_->setAttribute(Qt::WA_DeleteOnClose);
  properties_->ComponentName = component.GetName();
  properties_->ComponentClassName = Utf8ToQString(component.ClassName()).toStdU16String();
  properties_->ComponentTypeName = Utf8ToQString(component.GetTypeName()).toStdU16String();
  TPropertyGrid* grid = properties_->Grid();
  grid->SetLanguage(document->GetCurrentLanguage(), document->GetCurrentLanguageIndex());
  for (int i = 0; i < component.LinkCount(); ++i) grid->AddLink(component.GetLink(i));
  properties_->show();
  return properties_;
}

// The coordinates are relative to this widget. The properties command is added only when the
// single selection is a component; the form editor's own commands follow.
void TNodeEditorWidget::ShowPopup(int x, int y) {
  TRadFormEditor* form = GetFormEditor();
  if (!form) return;
  QMenu menu(this);
  if (auto* component = dynamic_cast<TRadComponent*>(form->GetSingleSelection())) {
    menu.addAction(ToQString(SFormEditorProperties), this, [this, component]() { ShowProperties(*component); });
    menu.addSeparator();
  }
  TPopupMenuAdapter adapter(menu);
  form->FillPopupMenu(adapter);
  menu.exec(mapToGlobal(QPoint(x, y)));
}

void TNodeEditorWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!host_->Editor) {
    painter.fillRect(rect(), palette().color(QPalette::Base));
    return;
  }
  host_->Canvas().SetPainter(&painter);
  host_->Editor->PaintControl();
  // The painter is local to this call, so the canvas must not keep its address after the return.
  host_->Canvas().SetPainter(nullptr);
}

void TNodeEditorWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateScrollBars();
}

// Decides which bars are needed, tells the editor its remaining room and then copies the editor's
// position into the bars. The flag also stops recursion, as SetClientSize may report changed
// scroll bars and so lead back here.
void TNodeEditorWidget::UpdateScrollBars() {
  if (updatingBars_) return;
  updatingBars_ = true;
  TNodeEditor* editor = host_->Editor.get();
  const TScrollStyle style = editor ? editor->GetScrollBars() : ssNone;
  const bool canVert = style == ssVertical || style == ssBoth;
  const bool canHorz = style == ssHorizontal || style == ssBoth;
  const int barWidth = vbar_->sizeHint().width(), barHeight = hbar_->sizeHint().height();
  int clientWidth = width(), clientHeight = height();
  bool showVert = false, showHorz = false;
  if (editor) {
    // A bar takes room from the other direction: two rounds settle it.
    for (int round = 0; round < 2; ++round) {
      editor->SetClientSize(clientWidth, clientHeight);
      showVert = canVert && editor->GetVertCount() > editor->GetVertPageSize();
      showHorz = canHorz && editor->GetHorzCount() > editor->GetHorzPageSize();
      clientWidth = width() - (showVert ? barWidth : 0);
      clientHeight = height() - (showHorz ? barHeight : 0);
    }
    editor->SetClientSize(clientWidth, clientHeight);
  }
  auto fill = [](QScrollBar* bar, bool shown, int count, int page, int step, int position) {
    bar->setVisible(shown);
    if (!shown) return;
    // The last position shows the final page: 100 lines with a page of 30 give 0 to 70. The range
    // is set before the value because the bar clamps a value to its current range.
    bar->setRange(0, std::max(0, count - page));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(std::max(1, step));
    bar->setValue(position);
  };
  if (editor) {
    fill(vbar_, showVert, editor->GetVertCount(), editor->GetVertPageSize(), editor->GetVertLineStep(),
         editor->GetVertPos());
    fill(hbar_, showHorz, editor->GetHorzCount(), editor->GetHorzPageSize(), editor->GetHorzLineStep(),
         editor->GetHorzPos());
  } else {
    vbar_->hide();
    hbar_->hide();
  }
  vbar_->setGeometry(clientWidth, 0, barWidth, clientHeight);
  hbar_->setGeometry(0, clientHeight, clientWidth, barHeight);
  // Raised so that a child placed by the layout, such as the accelerator list, cannot cover the
  // bars.
  vbar_->raise();
  hbar_->raise();
  updatingBars_ = false;
}

void TNodeEditorWidget::mousePressEvent(QMouseEvent* event) {
  if (!host_->Editor) return;
  const QPoint at = event->position().toPoint();
  setFocus();
  // Graph views take the modifier keys along with the button; the other editors get the plain
  // call.
  if (auto* graph = dynamic_cast<TGraphView*>(host_->Editor.get()))
    graph->MouseDownShift(ButtonOf(event->button()), ShiftStateOf(event->modifiers()), at.x(), at.y());
  else
    host_->Editor->MouseDown(ButtonOf(event->button()), at.x(), at.y());
  update();
}

void TNodeEditorWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!host_->Editor) return;
  const QPoint at = event->position().toPoint();
  // There is no update() here, so a move repaints only when the editor asks for it through the
  // host or its callbacks.
  host_->Editor->MouseMove(at.x(), at.y());
}

void TNodeEditorWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!host_->Editor) return;
  const QPoint at = event->position().toPoint();
  if (auto* graph = dynamic_cast<TGraphView*>(host_->Editor.get()))
    graph->MouseUpShift(ButtonOf(event->button()), ShiftStateOf(event->modifiers()), at.x(), at.y());
  else
    host_->Editor->MouseUp(ButtonOf(event->button()), at.x(), at.y());
  update();
}

void TNodeEditorWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a component opens its properties.
  TRadFormEditor* form = GetFormEditor();
  if (form && event->button() == Qt::LeftButton) {
    if (auto* component = dynamic_cast<TRadComponent*>(form->GetSingleSelection())) {
      ShowProperties(*component);
      return;
    }
  }
  // QWidget's version passes the event to mousePressEvent, so elsewhere the second click of a
  // double click counts as another press.
  QWidget::mouseDoubleClickEvent(event);
}

// A key without a code goes to QWidget, which ignores it so that the parent may handle it.
void TNodeEditorWidget::keyPressEvent(QKeyEvent* event) {
  int key = VirtualKeyOf(event->key());
  if (!host_->Editor || key == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int shift = ShiftStateOf(event->modifiers());
  if (auto* graph = dynamic_cast<TGraphView*>(host_->Editor.get()))
    graph->KeyDown(key, shift);
  else if (auto* menu = dynamic_cast<TMenuEditor*>(host_->Editor.get()))
    menu->KeyDown(key, shift);
  update();
}

void TNodeEditorWidget::wheelEvent(QWheelEvent* event) {
  // Editors that scroll (the text views) move three lines a notch; Shift
  // turns the wheel sideways.
  TNodeEditor* editor = host_->Editor.get();
  if (!editor || (editor->GetVertCount() <= 0 && editor->GetHorzCount() <= 0)) {
    QWidget::wheelEvent(event);
    return;
  }
  // A notch is 120 units, so a delta of 240 gives 2 notches and 6 line steps. Turning the wheel
  // away from the user is positive and is subtracted, which moves towards the start: with a step
  // of 1, position 10 becomes 4.
  const int notches = event->angleDelta().y() / 120;
  if (event->modifiers() & Qt::ShiftModifier)
    editor->SetHorzPos(editor->GetHorzPos() - notches * 3 * editor->GetHorzLineStep());
  else
    editor->SetVertPos(editor->GetVertPos() - notches * 3 * editor->GetVertLineStep());
  // Accepting the event keeps a scrolling parent from moving as well.
  event->accept();
}

// Together with focusOutEvent this keeps the editor's focused flag in step with the widget. When a
// focus proxy is set, the accelerator list receives the focus instead.
void TNodeEditorWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (host_->Editor) host_->Editor->SetFocused(true);
  update();
}

void TNodeEditorWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (host_->Editor) host_->Editor->SetFocused(false);
  update();
}

}  // namespace gs
