/*
 * Converts and measures text by the code page of one language, fronts the program's clipboard and
 * keeps the input-method state of one editor. Setting a language id derives charset, code page and
 * reading order from it and then notifies the owner. The clipboard calls share one open flag: the
 * buffer calls demand that it is set, while the text, stream and clear calls set it for their own
 * duration through a session object. The input method holds on to one widget and one composition
 * position, which stays fixed until it is reset.
 */
#include "uikit/wide_language.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QWidget>

#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "platform/dialog_registry.h"
#include "platform/exception.h"
#include "uikit/qt_text.h"
#include "uikit/uikit_strings.h"

namespace gs {

// ---- the language ------------------------------------------------------------------------

void TWideLanguage::Assign(const TWideLanguage& source) {
  languageId_ = source.languageId_;
  Charset = source.Charset;
  CodePage = source.CodePage;
  ReadingOrder = source.ReadingOrder;
}

void TWideLanguage::SetLanguage(int id) {
  // Setting the id already held does nothing, so values written directly into Charset, CodePage or
  // ReadingOrder survive it and OnChange is not called.
  if (id == languageId_) return;
  languageId_ = id;
  const auto lcid = static_cast<std::uint32_t>(id);
  Charset = LocaleCharset(lcid);
  CodePage = LocaleCodePage(lcid);
  ReadingOrder = LocaleRightToLeft(lcid) ? 1 : 0;
  // Called last, since a handler such as the text area's reads ReadingOrder to choose its
  // alignment and direction.
  if (OnChange) OnChange();
}

AnsiString TWideLanguage::ToAnsi(const WideString& text) const {
  return text.empty() ? AnsiString() : WideToAnsiCP(text, CodePage);
}

WideString TWideLanguage::ToWide(const AnsiString& text) const {
  return text.empty() ? WideString() : AnsiToWideCP(text, CodePage);
}

QSize TWideLanguage::TextExtent(const QFont& font, const WideString& text) const {
  const QFontMetrics metrics(font);
  return QSize(metrics.horizontalAdvance(ToQString(text)), metrics.height());
}

void TWideLanguage::TextOut(QPainter& canvas, int x, int y, const WideString& text) const {
  // drawText takes the baseline, so the ascent is added to the top: with y = 10 and an ascent of
  // 12 the baseline is at 22.
  canvas.drawText(QPoint(x, y + QFontMetrics(canvas.font()).ascent()), ToQString(text));
}

void TWideLanguage::ActivateKeyboard() {
  ++keyboardRequests_;
  ActivateKeyboardLayoutFor(static_cast<std::uint32_t>(languageId_));
}

// ---- the clipboard -----------------------------------------------------------------------

IClipboard& TWideClipboard::Board() const { return Clipboard(); }

void TWideClipboard::CheckOpen() const {
  if (!isOpen_) throw Exception(SClipboardNotOpened);
}

bool TWideClipboard::HasFormat(const std::string& format) const { return Board().HasFormat(format); }
bool TWideClipboard::HasText() const { return Board().HasText(); }
bool TWideClipboard::HasWideText() const { return Board().HasWideText(); }

std::size_t TWideClipboard::GetDataSize(const std::string& format) const {
  // A closed clipboard gives 0 here, where GetBuffer throws.
  return isOpen_ ? Board().GetFormatData(format).size() : 0;
}

std::string TWideClipboard::GetBuffer(const std::string& format) const {
  CheckOpen();
  return Board().GetFormatData(format);
}

void TWideClipboard::SetBuffer(const std::string& format, const std::string& data) {
  CheckOpen();
  Board().SetFormatData(format, data);
}

namespace {
// Opens the clipboard for one operation and closes it on every path, unless
// it was open before.
class TClipboardSession {
 public:
  // The state is noted before Open, so a session begun while the caller holds the clipboard open
  // leaves it open at its end.
  explicit TClipboardSession(TWideClipboard& clipboard) : clipboard_(clipboard), wasOpen_(clipboard.IsOpen()) {
    clipboard_.Open();
  }
  ~TClipboardSession() {
    if (!wasOpen_) clipboard_.Close();
  }
  TClipboardSession(const TClipboardSession&) = delete;
  TClipboardSession& operator=(const TClipboardSession&) = delete;

 private:
  TWideClipboard& clipboard_;
  bool wasOpen_;
};
}  // namespace

void TWideClipboard::Clear() {
  TClipboardSession session(*this);
  Board().Clear();
}

AnsiString TWideClipboard::GetAsText() {
  TClipboardSession session(*this);
  AnsiString text = Board().GetAsText();
  // A text ends at its first zero, whatever follows in the block.
  if (const std::size_t zero = text.find('\0'); zero != AnsiString::npos) text.resize(zero);
  return text;
}

void TWideClipboard::SetAsText(const AnsiString& text) {
  // Empty text leaves the present content of the clipboard in place instead of clearing it.
  if (text.empty()) return;
  TClipboardSession session(*this);
  Board().SetAsText(text);
}

WideString TWideClipboard::GetAsWideText() {
  TClipboardSession session(*this);
  WideString text = Board().GetAsWideText();
  if (const std::size_t zero = text.find(u'\0'); zero != WideString::npos) text.resize(zero);
  return text;
}

void TWideClipboard::SetAsWideText(const WideString& text) {
  if (text.empty()) return;
  TClipboardSession session(*this);
  Board().SetAsWideText(text);
}

std::string TWideClipboard::GetToStream(const std::string& format) {
  TClipboardSession session(*this);
  // The session has set the flag that GetBuffer checks, and its destructor restores the flag even
  // if the read throws.
  return GetBuffer(format);
}

void TWideClipboard::SetFromStream(const std::string& format, const std::string& data) {
  TClipboardSession session(*this);
  SetBuffer(format, data);
}

TWideClipboard& WideClipboard() {
  static TWideClipboard clipboard;
  return clipboard;
}

// ---- the input method --------------------------------------------------------------------

void TWideIme::Attach(QWidget* edit) {
  // The first widget attached stays; later calls are ignored.
  if (window_) return;
  window_ = edit;
}

void TWideIme::SetOpen(bool value) {
  if (!window_ || value == open_) return;
  open_ = value;
  // The platform's input method follows the focused editor; asking it to
  // show is all a program can do.
  if (value && window_->hasFocus()) QGuiApplication::inputMethod()->show();
}

void TWideIme::SetCompositionPos(int x, int y, const QFont& font) {
  // The first call of a composition wins; later ones are ignored until ResetComposition.
  if (compositionPlaced_) return;
  compositionFont_ = font;
  compositionPos_ = QPoint(x, y);
  compositionPlaced_ = true;
  // Has the platform ask the editor again for its cursor rectangle and font.
  if (window_) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont);
}

}  // namespace gs
