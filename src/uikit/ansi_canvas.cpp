#include "uikit/ansi_canvas.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/code_pages.h"
#include "foundation/language_tables.h"
#include "platform/folders.h"
#include "uikit/painter_canvas.h"

namespace gs {

namespace {

// The rectangle DrawText computes for an ANSI text in the canvas's character set.
TRect AnsiTextRect(TCanvas& canvas, const AnsiString& text) {
  if (text.empty()) return {};
  const WideString wide = AnsiToWideCP(text, CharsetCodePage(canvas.Font.Charset));
  return canvas.DrawText(wide, TRect{0, 0, 0, 0}, dtCalcRect | dtSingleLine);
}

// How deep below a font folder fonts are looked for: Debian's own folders
// go three deep (truetype/<family>/<file>); more is no font folder.
constexpr int kMaxFontFolderDepth = 4;

bool FileInFolder(const std::filesystem::path& folder, const std::string& fileName, int depth) {
  std::error_code ec;
  const std::filesystem::path candidate = folder / fileName;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(candidate, ec))) return true;
  if (depth >= kMaxFontFolderDepth) return false;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec) && FileInFolder(it->path(), fileName, depth + 1)) return true;
  }
  return false;
}

}  // namespace

int TextWidthInCharset(TCanvas& canvas, const AnsiString& text, std::uint8_t charset) {
  canvas.Font.Charset = charset;
  return AnsiTextRect(canvas, text).Width();
}

int TextHeightInCharset(TCanvas& canvas, const AnsiString& text, std::uint8_t charset) {
  canvas.Font.Charset = charset;
  return AnsiTextRect(canvas, text).Height();
}

AnsiString ShortenPathToWidth(TCanvas& canvas, const AnsiString& path, int maxWidth) {
  AnsiString text = path;
  // The first separator at or after the fourth character (a drive «C:\» is
  // passed over), then the character after it (0-based indexes here).
  std::size_t i = 3;
  while (i + 1 < text.size() && text[i] != '\\' && text[i] != '/') ++i;
  ++i;
  while (TextWidthInCharset(canvas, text, kAnsiCharset) > maxWidth) {
    // Three dots need three characters and one to drop behind them.
    if (i + 3 >= text.size()) break;
    text[i] = text[i + 1] = text[i + 2] = '.';
    text.erase(i + 3, 1);
  }
  return text;
}

int DrawWideTextInRect(TCanvas& canvas, const WideString& text, TRect& rect, std::uint32_t, unsigned format) {
  const TRect result = canvas.DrawText(text, rect, format);
  if (format & dtCalcRect) {
    rect = result;
    return result.Height();
  }
  return canvas.DrawText(text, rect, format | dtCalcRect).Height();
}

TBitmap CreateDisabledBitmap(const TBitmap& glyph, TColor backColor) {
  TBitmap result(glyph.Width(), glyph.Height(), ColorToRGB(backColor));
  if (glyph.Empty()) return result;
  const TColor transparent = glyph.Pixel(0, glyph.Height() - 1);
  auto inMask = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= glyph.Width() || y >= glyph.Height()) return false;
    const TColor c = glyph.Pixel(x, y);
    // The mask is the glyph made monochrome: its dark pixels.
    return c != transparent && (RedOf(c) + GreenOf(c) + BlueOf(c)) < 3 * 0xC0;
  };
  const TColor highlight = ColorToRGB(SystemColor(20));  // clBtnHighlight
  const TColor shadow = ColorToRGB(SystemColor(16));     // clBtnShadow
  for (int y = 0; y < glyph.Height(); ++y)
    for (int x = 0; x < glyph.Width(); ++x)
      if (inMask(x - 1, y - 1)) result.SetPixel(x, y, highlight);
  for (int y = 0; y < glyph.Height(); ++y)
    for (int x = 0; x < glyph.Width(); ++x)
      if (inMask(x, y)) result.SetPixel(x, y, shadow);
  return result;
}

int TextWidthEx(const AnsiString& text, TCanvas& canvas) { return AnsiTextRect(canvas, text).Width(); }

int TextWidthInFont(const AnsiString& text, const WideString& fontName, int size, TFontStyles style) {
  TQtPainterCanvas canvas;
  canvas.Font.Name = fontName;
  canvas.Font.Size = size;
  canvas.Font.Style = style;
  return TextWidthEx(text, canvas);
}

std::vector<std::string> FontFolders() {
  std::vector<std::string> folders;
  folders.push_back((std::filesystem::path(UserDataHome()) / "fonts").string());
  if (const char* home = std::getenv("HOME"); home && *home)
    folders.push_back((std::filesystem::path(home) / ".fonts").string());
  folders.push_back("/usr/local/share/fonts");
  folders.push_back("/usr/share/fonts");
  return folders;
}

bool FontFileExists(const std::string& fileName) {
  if (fileName.empty() || fileName.find('/') != std::string::npos) return false;
  for (const std::string& folder : FontFolders())
    if (FileInFolder(folder, fileName, 0)) return true;
  return false;
}

}  // namespace gs
