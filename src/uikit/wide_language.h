// What the Unicode editor and the grid need for text in any language: the
// language of a text (its id, charset, code page and reading order) with
// its conversions and measuring; one clipboard every user goes through,
// with 8-bit text, Unicode text and the program's named formats; and the
// input-method state of one editor.
#pragma once

#include <QFont>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/text_types.h"

class QPainter;
class QWidget;

namespace gs {

class IClipboard;

class TWideLanguage {
 public:
  int LanguageId() const { return languageId_; }
  // Public as the grid overwrites them with the project language's values.
  std::uint8_t Charset = 0;
  std::uint32_t CodePage = 0;
  int ReadingOrder = 0;  // 1 right to left, 0 left to right
  std::function<void()> OnChange;

  // Copies the id, charset, code page and reading order (not OnChange).
  void Assign(const TWideLanguage& source);
  void SetLanguage(int id);
  // The primary ids of Chinese, Japanese and Korean.
  bool IsFarEast() const { return languageId_ == 4 || languageId_ == 17 || languageId_ == 18; }
  bool IsRightToLeft() const { return ReadingOrder == 1; }

  AnsiString ToAnsi(const WideString& text) const;
  WideString ToWide(const AnsiString& text) const;

  QSize TextExtent(const QFont& font, const WideString& text) const;
  int TextWidth(const QFont& font, const WideString& text) const { return TextExtent(font, text).width(); }
  int TextHeight(const QFont& font, const WideString& text) const { return TextExtent(font, text).height(); }
  // Text at a point whose top-left is (x, y), in the painter's font and pen.
  void TextOut(QPainter& canvas, int x, int y, const WideString& text) const;

  // Keyboard layouts cannot be switched by a program on this platform: the
  // request is kept (the last id asked for) and nothing else happens.
  void ActivateKeyboard();
  int KeyboardRequests() const { return keyboardRequests_; }

 private:
  int languageId_ = 0;
  int keyboardRequests_ = 0;
};

// The one clipboard of the program, over the installed clipboard service.
// Named formats stand for the Windows format numbers.
class TWideClipboard {
 public:
  ~TWideClipboard() { Close(); }
  bool IsOpen() const { return isOpen_; }
  void Open() { isOpen_ = true; }
  void Close() { isOpen_ = false; }
  // "Clipboard has not opened" unless open.
  void CheckOpen() const;

  bool HasFormat(const std::string& format) const;
  bool HasText() const;
  bool HasWideText() const;
  bool HasAnyText() const { return HasText() || HasWideText(); }
  std::size_t GetDataSize(const std::string& format) const;
  // The buffer calls need Open; the rest open and close themselves.
  std::string GetBuffer(const std::string& format) const;
  void SetBuffer(const std::string& format, const std::string& data);
  void Clear();
  AnsiString GetAsText();
  void SetAsText(const AnsiString& text);
  WideString GetAsWideText();
  void SetAsWideText(const WideString& text);
  std::string GetToStream(const std::string& format);
  void SetFromStream(const std::string& format, const std::string& data);
  // The name is the format here; kept for callers that register first.
  std::string RegisterClipboardFormatName(const std::string& name) { return name; }

 private:
  IClipboard& Board() const;
  bool isOpen_ = false;
};

TWideClipboard& WideClipboard();

// The input-method state of one editor: whether an input method is open for
// it and where its composition window goes (placed once per composition).
class TWideIme {
 public:
  void Attach(QWidget* edit);
  QWidget* Window() const { return window_; }
  bool GetOpen() const { return open_; }
  void SetOpen(bool value);
  void OpenIme() { SetOpen(true); }
  void SetCompositionPos(int x, int y, const QFont& font);
  void ResetComposition() { compositionPlaced_ = false; }
  bool CompositionPlaced() const { return compositionPlaced_; }
  QPoint CompositionPos() const { return compositionPos_; }
  QFont CompositionFont() const { return compositionFont_; }

 private:
  QWidget* window_ = nullptr;
  bool open_ = false;
  bool compositionPlaced_ = false;
  QPoint compositionPos_;
  QFont compositionFont_;
};

}  // namespace gs
