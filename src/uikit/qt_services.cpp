/*
 * Answers the model's requests to the user interface with Qt: message boxes, event processing
 * during long work, the wait cursor, help and the clipboard. The boxes are built by MakeMessageBox
 * and run modally, in a loop where Help is offered. While events are let through, Dispatch puts
 * one shared application-wide filter in place, which holds back input and notes Escape in a flag
 * that outlives the call. The clipboard setters go through ReplaceFormat, which rebuilds the
 * clipboard's data around the one form that changes. TQtServices registers the services on
 * construction and takes them out before they are destroyed.
 */
#include "uikit/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include "foundation/code_pages.h"
#include "platform/system_code_page.h"
#include "uikit/browse_dialogs.h"
#include "uikit/forms.h"
#include "uikit/html_help.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {
namespace {

// Dynamic property that AllowInputWhileBusy sets on a window and the filter reads; where it was
// never set it reads as false.
const char kInputWhileBusyProperty[] = "gsInputWhileBusy";

// Mouse moves, timers, repaints and queued calls fall under the default and still run during a
// dispatch. Close counts as input, so that a window is not closed under the running operation.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// While a long operation lets events through, user input waits: the
// operation runs inside one command, and a click must not start another.
// Escape is kept for the operation to see; windows marked to take input
// while busy (a progress box with its own Cancel) get theirs.
class TBusyInputFilter : public QObject {
 public:
  bool escapePending = false;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsUserInput(event->type())) return false;
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
      const QWidget* window = widget->window();
      if (window && window->property(kInputWhileBusyProperty).toBool()) return false;
    }
    // Escape is noted and then swallowed like other input, so it does not also act on the focused
    // control.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
      escapePending = true;
    // True ends the event here: it is dropped, not delivered once the operation is over.
    return true;
  }
};

TBusyInputFilter& InputFilter() {
  static TBusyInputFilter* filter = new TBusyInputFilter;  // lives as long as the program
  return *filter;
}

// A modal dialog comes first, so that a box raised from inside it belongs to it and not to the
// window behind. With no active window the result is null and the box has no parent.
QWidget* BoxParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

QString BoxText(const WideString& message) {
  QString text = ToQString(message);
  // The pair has to go first: "a\r\nb" then gives one line break, where replacing the single '\r'
  // first would leave two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

QPushButton* AddBoxButton(QMessageBox& box, const ResourceString& caption, QMessageBox::ButtonRole role,
                          const char* name) {
  QPushButton* button = box.addButton(ToQString(caption), role);
  // The object name does not change with the language of the caption; AskYesNo recognises the
  // answer by it.
  button->setObjectName(name);
  SetAccessibleName(button, ToQString(caption));
  return button;
}

// Shows the box until a button other than Help closes it: Help, offered
// when there is a topic, shows the topic and leaves the box open.
void ExecOfferingHelp(QMessageBox& box, const std::string& helpTopic) {
  QPushButton* help =
      helpTopic.empty() ? nullptr : AddBoxButton(box, SHelpButton, QMessageBox::HelpRole, "HelpButton");
  for (;;) {
    ExecModal(box);
    // Without a topic help is null, so the first closing of the box ends the loop.
    if (!help || box.clickedButton() != help) return;
    gs::ShowHelpTopic(helpTopic);
  }
}

}  // namespace

void AllowInputWhileBusy(QWidget* window, bool allow) { window->setProperty(kInputWhileBusyProperty, allow); }

std::unique_ptr<QMessageBox> MakeMessageBox(const std::string& kind, const WideString& message, QWidget* parent) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setObjectName(QString::fromStdString(kind) + "Box");
  box->setText(BoxText(message));
  if (kind == "question") {
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(ToQString(SConfirmCaption));
    QPushButton* yes = AddBoxButton(*box, SYesButton, QMessageBox::YesRole, "YesButton");
    QPushButton* no = AddBoxButton(*box, SNoButton, QMessageBox::NoRole, "NoButton");
    box->setDefaultButton(yes);
    // Escape and the window's close button count as No, so dismissing the question never confirms
    // it.
    box->setEscapeButton(no);
  } else {
    // Any kind other than "question" and "error" gets the information icon and caption.
    const bool error = kind == "error";
    box->setIcon(error ? QMessageBox::Critical : QMessageBox::Information);
    box->setWindowTitle(ToQString(error ? SErrorCaption : SInformationCaption));
    QPushButton* ok = AddBoxButton(*box, SOkButton, QMessageBox::AcceptRole, "OkButton");
    box->setDefaultButton(ok);
    // Set explicitly because ExecOfferingHelp may add a second button; with OK and Help side by
    // side Qt would find no escape button by itself.
    box->setEscapeButton(ok);
  }
  return box;
}

// ---- user-interface services -----------------------------------------------------------

TQtUserInterface::TQtUserInterface() = default;

// Gives back a wait cursor that is still set. From depth 2 the first step only counts down to 1;
// the second reaches 0 and restores the cursor.
TQtUserInterface::~TQtUserInterface() {
  while (busyDepth_ > 0) SetBusyCursor(false);
}

void TQtUserInterface::ShowError(const WideString& message) {
  std::unique_ptr<QMessageBox> box = MakeMessageBox("error", message, BoxParent());
  ExecModal(*box);
}

void TQtUserInterface::ShowInformation(const WideString& message) {
  std::unique_ptr<QMessageBox> box = MakeMessageBox("information", message, BoxParent());
  ExecModal(*box);
}

void TQtUserInterface::ShowInformationWithHelp(const WideString& message, const std::string& helpTopic) {
  std::unique_ptr<QMessageBox> box = MakeMessageBox("information", message, BoxParent());
  ExecOfferingHelp(*box, helpTopic);
}

bool TQtUserInterface::AskYesNo(const WideString& message, const std::string& helpTopic) {
  std::unique_ptr<QMessageBox> box = MakeMessageBox("question", message, BoxParent());
  ExecOfferingHelp(*box, helpTopic);
  // Compared by object name, since the buttons are local to MakeMessageBox. A box closed by Escape
  // reports its escape button, No, and so gives false.
  return box->clickedButton() && box->clickedButton()->objectName() == u"YesButton";
}

bool TQtUserInterface::Dispatch() {
  TBusyInputFilter& filter = InputFilter();
  // A call made while events are let through (from a handler of one of
  // them) lets nothing through itself.
  if (!dispatching_ && qApp) {
    dispatching_ = true;
    // The filter is in place only around processEvents; outside a dispatch, input reaches the
    // program as usual.
    qApp->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&filter);
    dispatching_ = false;
  }
  // The flag may also come from an earlier dispatch: it stays set until
  // DispatchMessagesUntilEscape clears it. A nested call returns it without processing anything.
  return filter.escapePending;
}

void TQtUserInterface::DispatchPendingMessages() { Dispatch(); }

void TQtUserInterface::DispatchMessagesUntilEscape(bool& escaped) {
  escaped = Dispatch();
  // Clearing the flag after reporting it makes one press of Escape count once. An Escape that came
  // in during DispatchPendingMessages is reported here too.
  InputFilter().escapePending = false;
}

void TQtUserInterface::SetBusyCursor(bool busy) {
  if (busy) {
    // Only the step from 0 to 1 pushes an override cursor and only the step back to 0 pops it, so
    // nested operations leave exactly one on Qt's stack.
    if (busyDepth_++ == 0 && qApp) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else if (busyDepth_ > 0) {
    if (--busyDepth_ == 0 && qApp) QApplication::restoreOverrideCursor();
  }
}

bool TQtUserInterface::ShowHelpTopic(const std::string& fileName, const std::string& topic) {
  TGsHtmlHelp::DisplayTopic(fileName, topic, false, BoxParent());
  return true;
}

// ---- the clipboard -----------------------------------------------------------------------

namespace {

QClipboard* SystemClipboard() { return QGuiApplication::clipboard(); }

// The clipboard's data with one format replaced: every setter replaces only
// its own form.
void ReplaceFormat(const QString& mime, const QByteArray* data, const QString* text) {
  QClipboard* clipboard = SystemClipboard();
  // The clipboard's current data is read-only, so its formats are copied into a new object. This
  // must be finished before setMimeData, which replaces the current data.
  auto* next = new QMimeData;
  if (const QMimeData* current = clipboard->mimeData()) {
    for (const QString& format : current->formats()) {
      // New text also displaces variants such as "text/plain;charset=utf-8"; otherwise a reader
      // that prefers one of them would still get the old text.
      if (format == mime || (text && format.startsWith(u"text/plain"))) continue;
      next->setData(format, current->data(format));
    }
  }
  if (text)
    next->setText(*text);
  else if (data)
    next->setData(mime, *data);
  // The clipboard takes ownership of next, so it is not deleted here.
  clipboard->setMimeData(next);
}

std::uint32_t SystemPage() { return static_cast<std::uint32_t>(SystemAnsiCodePage()); }

}  // namespace

std::string TQtClipboard::MimeTypeOf(const std::string& format) { return "application/x-glossant-" + format; }

void TQtClipboard::Clear() { SystemClipboard()->clear(); }

void TQtClipboard::SetAsWideText(const WideString& text) {
  // Empty text leaves the clipboard as it is; emptying it is the work of Clear.
  if (text.empty()) return;
  const QString value = ToQString(text);
  ReplaceFormat(QStringLiteral("text/plain"), nullptr, &value);
}

void TQtClipboard::SetAsText(const AnsiString& text) {
  if (text.empty()) return;
  // 8-bit text is stored as Unicode, so GetAsWideText reads it as well. GetAsText converts back
  // through the same code page.
  const QString value = ToQString(AnsiToWideCP(text, SystemPage()));
  ReplaceFormat(QStringLiteral("text/plain"), nullptr, &value);
}

bool TQtClipboard::HasWideText() const {
  const QMimeData* data = SystemClipboard()->mimeData();
  return data && data->hasText();
}

bool TQtClipboard::HasText() const { return HasWideText(); }

WideString TQtClipboard::GetAsWideText() const {
  const QMimeData* data = SystemClipboard()->mimeData();
  return data && data->hasText() ? FromQString(data->text()) : WideString();
}

AnsiString TQtClipboard::GetAsText() const {
  const WideString text = GetAsWideText();
  return text.empty() ? AnsiString() : WideToAnsiCP(text, SystemPage());
}

bool TQtClipboard::HasFormat(const std::string& format) const {
  const QMimeData* data = SystemClipboard()->mimeData();
  return data && data->hasFormat(QString::fromStdString(MimeTypeOf(format)));
}

// A missing format gives an empty string, just as one stored without bytes does; HasFormat tells
// the two apart.
std::string TQtClipboard::GetFormatData(const std::string& format) const {
  const QMimeData* data = SystemClipboard()->mimeData();
  if (!data) return std::string();
  return data->data(QString::fromStdString(MimeTypeOf(format))).toStdString();
}

void TQtClipboard::SetFormatData(const std::string& format, const std::string& data) {
  // Built with an explicit length, so zero bytes inside the data are kept.
  const QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
  ReplaceFormat(QString::fromStdString(MimeTypeOf(format)), &bytes, nullptr);
}

// ---- installing ----------------------------------------------------------------------------

TQtServices::TQtServices()
    : fileDialog_([] { return std::make_unique<TQtFileDialog>(); }) {
  // The services are registered by address, so this object has to outlive their use by the model.
  SetUserInterface(&userInterface_);
  SetClipboard(&clipboard_);
}

// Runs before the members are destroyed, so the registered pointers are gone while the objects
// behind them still exist.
TQtServices::~TQtServices() {
  SetClipboard(nullptr);
  SetUserInterface(nullptr);
}

}  // namespace gs
