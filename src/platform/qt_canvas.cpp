// The canvas, font system and picture files over the Qt module, opened the
// first time any of them is used (see platform/qt_module.h).
#include "platform/qt_canvas.h"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/exception.h"
#include "platform/qt_module.h"
#include "platform/shared_library.h"
#include "platform/unicode.h"

namespace gs {

namespace {

// The module beside the executable (an installed program), else the one of
// the build tree the program was built in.
std::vector<std::string> QtModuleCandidates() {
#ifdef GS_QT_MODULE_PATH
  return ProgramModuleCandidates(qt_module::kFileName, GS_QT_MODULE_PATH);
#else
  return ProgramModuleCandidates(qt_module::kFileName, nullptr);
#endif
}

qt_module::IModule& QtModule() {
  // The initialiser runs once for the process. When it throws, the pointer stays unset and the
  // next call tries again.
  static qt_module::IModule* const module = [] {
    // Static, so the library object outlives this lambda: the module pointer returned below leads
    // to code inside that library.
    static TSharedLibrary library(QtModuleCandidates());
    qt_module::TEntryPoint entry = nullptr;
    library.Bind(entry, qt_module::kEntryPoint);
    // Asking with our own version comes before any virtual call, because the two sides must agree
    // on the layout of IModule and IImage. Another version answers with nullptr.
    qt_module::IModule* m = entry(qt_module::kVersion);
    if (!m) throw Exception(Utf8ToWide("The library " + library.Name() + " is of another version"));
    return m;
  }();
  return *module;
}

qt_module::TFontSpec QtFontSpec(const TCanvasFont& font) {
  qt_module::TFontSpec spec;
  spec.Family = SubstituteFontFamily(font.Name);
  // A height of 0 or less becomes 1, so the module is given a positive pixel height.
  spec.PixelHeight = std::max(1, font.PixelHeight());
  spec.Bold = font.Style.Has(fsBold);
  spec.Italic = font.Style.Has(fsItalic);
  spec.Underline = font.Style.Has(fsUnderline);
  spec.StrikeOut = font.Style.Has(fsStrikeOut);
  return spec;
}

// Only psClear and psDot are told apart. Any other style arrives with neither flag set and is left
// to Color and Width.
qt_module::TPenSpec QtPenSpec(const TPen& pen) {
  qt_module::TPenSpec spec;
  spec.Clear = pen.Style == psClear;
  spec.Color = ColorToRGB(pen.Color);
  spec.Width = pen.Width;
  spec.Dotted = pen.Style == psDot;
  spec.NotXor = pen.Mode == pmNotXor;
  return spec;
}

// Without a clip rectangle the specification stays inactive and its four zeros mean nothing, so
// Active must be looked at first.
qt_module::TClipSpec QtClipSpec(const TCanvas& canvas) {
  qt_module::TClipSpec spec;
  if (const TRect* clip = canvas.ClipRect()) {
    spec.Active = true;
    spec.Left = clip->Left;
    spec.Top = clip->Top;
    spec.Right = clip->Right;
    spec.Bottom = clip->Bottom;
  }
  return spec;
}

// Needs Width * Height entries in Colors. In a picture 4 wide, the pixel x = 1, y = 2 is entry 2 *
// 4 + 1 = 9. The cast makes the product a size_t, so a large picture does not overflow int.
TBitmap PixelsToBitmap(const qt_module::TPixels& pixels) {
  TBitmap bitmap(pixels.Width, pixels.Height);
  for (int y = 0; y < pixels.Height; ++y)
    for (int x = 0; x < pixels.Width; ++x)
      bitmap.SetPixel(x, y, pixels.Colors[static_cast<std::size_t>(y) * pixels.Width + x]);
  return bitmap;
}

class TQtFontSystem : public IFontSystem {
 public:
  std::vector<TInstalledFont> Families(std::uint8_t charset) override {
    std::vector<TInstalledFont> result;
    // The returned vector lives until the loop ends and belongs to nobody else, so the names can
    // be moved out of it.
    for (qt_module::TFamily& family : QtModule().Families(charset))
      result.push_back({std::move(family.Name), family.Charset});
    return result;
  }
  bool HasFamily(std::u16string_view family) override { return QtModule().HasFamily(family); }
  bool IsScalable(std::u16string_view family) override { return QtModule().IsScalable(family); }
  std::vector<int> BitmapPointSizes(std::u16string_view family) override {
    return QtModule().BitmapPointSizes(family);
  }
  std::vector<TFontStyles> BitmapStyles(std::u16string_view family) override {
    std::vector<TFontStyles> styles;
    // Each face is a set of bits: 0 gives an empty style set, 3 gives bold and italic together.
    for (int face : QtModule().BitmapStyles(family)) {
      TFontStyles s;
      if (face & 1) s.Include(fsBold);
      if (face & 2) s.Include(fsItalic);
      styles.push_back(s);
    }
    return styles;
  }
};

}  // namespace

void EnsureGuiApplication() { QtModule().EnsureApplication(); }

IFontSystem& QtFontSystem() {
  static TQtFontSystem system;
  return system;
}

struct TQtImageCanvas::Impl {
  std::unique_ptr<qt_module::IImage> image;
};

// The image is made by the module, so the first canvas opens the Qt library, or throws when that
// fails.
TQtImageCanvas::TQtImageCanvas(int width, int height, TColor fill) : impl_(std::make_unique<Impl>()) {
  impl_->image = QtModule().NewImage(width, height, ColorToRGB(fill));
}

// Defined here because the unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
TQtImageCanvas::~TQtImageCanvas() = default;

int TQtImageCanvas::Width() const { return impl_->image->Width(); }
int TQtImageCanvas::Height() const { return impl_->image->Height(); }

TTextMetrics TQtImageCanvas::GetTextMetrics() {
  const qt_module::TFontSpec font = QtFontSpec(Font);
  const qt_module::TFontMetrics m = impl_->image->Metrics(font);
  TTextMetrics result;
  result.Ascent = m.Ascent;
  result.Descent = m.Descent;
  result.Height = m.Ascent + m.Descent;
  // The part of the cell above the requested height, never negative: ascent 12 and descent 4 give
  // height 16, and with a pixel height of 13 the internal leading is 3.
  result.InternalLeading = std::max(0, result.Height - font.PixelHeight);
  result.ExternalLeading = m.Leading;
  result.AveCharWidth = m.AveCharWidth;
  return result;
}

TSize TQtImageCanvas::TextExtent(std::u16string_view text) {
  TSize size;
  impl_->image->Extent(QtFontSpec(Font), text, size.cx, size.cy);
  return size;
}

void TQtImageCanvas::TextOut(int x, int y, std::u16string_view text) {
  // The brush colour counts only when OpaqueText is set. The brush style plays no part here,
  // unlike in the shapes below.
  impl_->image->Text(x, y, text, QtFontSpec(Font), ColorToRGB(Font.Color), OpaqueText, ColorToRGB(Brush.Color),
                     QtClipSpec(*this));
}

void TQtImageCanvas::FillRect(const TRect& rect) {
  if (Brush.Style == bsClear) return;
  impl_->image->Fill(rect.Left, rect.Top, rect.Width(), rect.Height(), ColorToRGB(Brush.Color), QtClipSpec(*this));
}

// A clear brush only switches off the filling; the outline still follows the pen. FillRect has no
// outline and so returns early instead.
void TQtImageCanvas::Rectangle(const TRect& rect) {
  impl_->image->Rectangle(rect.Left, rect.Top, rect.Width(), rect.Height(), Brush.Style != bsClear,
                          ColorToRGB(Brush.Color), QtPenSpec(Pen), QtClipSpec(*this));
}

void TQtImageCanvas::Ellipse(const TRect& rect) {
  impl_->image->Ellipse(rect.Left, rect.Top, rect.Width(), rect.Height(), Brush.Style != bsClear,
                        ColorToRGB(Brush.Color), QtPenSpec(Pen), QtClipSpec(*this));
}

void TQtImageCanvas::LineTo(int x, int y) {
  impl_->image->Line(penPos_.X, penPos_.Y, x, y, QtPenSpec(Pen), QtClipSpec(*this));
  // The pen moves even when clipping hid the line, so successive calls join up: from (0,0),
  // LineTo(10,0) and LineTo(10,5) draw two sides of a corner.
  penPos_ = {x, y};
}

TColor TQtImageCanvas::GetPixel(int x, int y) {
  std::int32_t color = 0;
  // A point outside the image reads as white, not as an error.
  return impl_->image->Pixel(x, y, color) ? color : clWhite;
}

void TQtImageCanvas::SetPixel(int x, int y, TColor color) {
  // The module's SetPixel takes no clip, so the test is made here. Right and bottom are excluded:
  // a clip from 0 to 10 lets x = 9 through and stops x = 10.
  if (const TRect* clip = ClipRect())
    if (x < clip->Left || y < clip->Top || x >= clip->Right || y >= clip->Bottom) return;
  impl_->image->SetPixel(x, y, ColorToRGB(color));
}

// Goes through SetPixel for each point, so the clip applies and parts beyond the image are
// dropped. The cost is one module call per visible pixel.
void TQtImageCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  for (int row = 0; row < bitmap.Height(); ++row)
    for (int col = 0; col < bitmap.Width(); ++col) SetPixel(x + col, y + row, bitmap.Pixel(col, row));
}

TBitmap TQtImageCanvas::ToBitmap() const { return PixelsToBitmap(impl_->image->Pixels()); }

bool TQtImageCanvas::SavePng(const std::string& fileName) const { return impl_->image->SavePng(fileName); }

bool LoadBitmapFile(const std::string& fileName, TBitmap& bitmap) {
  qt_module::TPixels pixels;
  // The pixels are read into a local first, so the caller's bitmap keeps its content when loading
  // fails.
  if (!QtModule().LoadPicture(fileName, pixels)) return false;
  bitmap = PixelsToBitmap(pixels);
  return true;
}

bool SaveBitmapPng(const TBitmap& bitmap, const std::string& fileName) {
  qt_module::TPixels pixels;
  pixels.Width = bitmap.Width();
  pixels.Height = bitmap.Height();
  // Handed over as they are, so they must already lie row by row as TPixels expects.
  pixels.Colors = bitmap.Pixels();
  return QtModule().SavePng(pixels, fileName);
}

bool DecodeBitmap(std::string_view bytes, TBitmap& bitmap) {
  qt_module::TPixels pixels;
  // Same rule as for a file: the bitmap is replaced only after the bytes were decoded.
  if (!QtModule().DecodePicture(bytes, pixels)) return false;
  bitmap = PixelsToBitmap(pixels);
  return true;
}

}  // namespace gs
