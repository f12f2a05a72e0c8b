// The boundary between the program and its Qt module (libgs_qt_canvas.so),
// the only code that links Qt. The program opens the module the first time
// it measures or paints text, lists fonts or reads a picture, so the runs
// that never do (scanning a binary, building a text file) do not map Qt and
// the thirty libraries that come with it.
//
// Both sides are built together by one compiler, so standard types cross the
// boundary; our own types do not: every colour is plain (0x00BBGGRR), every
// font name is the substitute family already, and the module calls nothing
// of the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs::qt_module {

// Raised by a changed boundary: the program asks for this and the module
// answers only to its own.
constexpr int kVersion = 1;

constexpr const char* kFileName = "libgs_qt_canvas.so";
constexpr const char* kEntryPoint = "GsQtCanvasModule";

struct TFontSpec {
  std::u16string Family;  // the substitute family
  int PixelHeight = 1;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
};

struct TPenSpec {
  bool Clear = false;
  std::int32_t Color = 0;
  int Width = 1;
  bool Dotted = false;
  bool NotXor = false;
};

struct TClipSpec {
  bool Active = false;
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TFontMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Leading = 0;
  int AveCharWidth = 0;
};

// A picture's pixels, plain colours row by row.
struct TPixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::int32_t> Colors;
};

struct TFamily {
  std::u16string Name;
  std::uint8_t Charset = 0;
};

// An RGB image in memory. Every call paints with a painter of its own.
class IImage {
 public:
  virtual ~IImage() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual TFontMetrics Metrics(const TFontSpec& font) = 0;
  // The advance of the text and the font's ascent plus descent.
  virtual void Extent(const TFontSpec& font, std::u16string_view text, int& cx, int& cy) = 0;
  // The text's cell is filled with background first when opaque.
  virtual void Text(int x, int y, std::u16string_view text, const TFontSpec& font, std::int32_t color, bool opaque,
                    std::int32_t background, const TClipSpec& clip) = 0;
  virtual void Fill(int left, int top, int width, int height, std::int32_t color, const TClipSpec& clip) = 0;
  // The outline inside the rectangle, right and bottom edges excluded.
  virtual void Rectangle(int left, int top, int width, int height, bool filled, std::int32_t fill,
                         const TPenSpec& pen, const TClipSpec& clip) = 0;
  virtual void Ellipse(int left, int top, int width, int height, bool filled, std::int32_t fill, const TPenSpec& pen,
                       const TClipSpec& clip) = 0;
  virtual void Line(int x0, int y0, int x1, int y1, const TPenSpec& pen, const TClipSpec& clip) = 0;
  // False outside the image.
  virtual bool Pixel(int x, int y, std::int32_t& color) const = 0;
  // Ignored outside the image.
  virtual void SetPixel(int x, int y, std::int32_t color) = 0;
  virtual TPixels Pixels() const = 0;
  virtual bool SavePng(const std::string& fileName) const = 0;
};

class IModule {
 public:
  virtual ~IModule() = default;
  // The application object Qt needs before fonts can be used: headless
  // (QT_QPA_PLATFORM=offscreen unless set) when the program made none.
  virtual void EnsureApplication() = 0;
  virtual std::unique_ptr<IImage> NewImage(int width, int height, std::int32_t fill) = 0;

  // The installed fonts by Windows character set (1: every family, with the
  // first character set it covers).
  virtual std::vector<TFamily> Families(std::uint8_t charset) = 0;
  virtual bool HasFamily(std::u16string_view family) = 0;
  virtual bool IsScalable(std::u16string_view family) = 0;
  virtual std::vector<int> BitmapPointSizes(std::u16string_view family) = 0;
  // Per face of a bitmap font: 1 for bold, 2 for italic.
  virtual std::vector<int> BitmapStyles(std::u16string_view family) = 0;

  virtual bool LoadPicture(const std::string& fileName, TPixels& pixels) = 0;
  virtual bool DecodePicture(std::string_view bytes, TPixels& pixels) = 0;
  virtual bool SavePng(const TPixels& pixels, const std::string& fileName) = 0;
};

// The module's one exported function: its instance, or nullptr for another
// version than its own.
using TEntryPoint = IModule* (*)(int version);

}  // namespace gs::qt_module
