#include "platform/qt_canvas.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace gs {

namespace {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
WideString FromQString(const QString& text) {
  return WideString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

QColor ToQColor(TColor color) {
  TColor rgb = ColorToRGB(color);
  return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}
TColor FromQRgb(QRgb rgb) { return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

struct CharsetWritingSystem {
  std::uint8_t Charset;
  QFontDatabase::WritingSystem System;
};

// Windows character sets and the Qt writing systems that stand for them. The
// order decides the character set a family is listed with when all are asked.
constexpr std::array<CharsetWritingSystem, 18> kCharsetSystems{{
    {0, QFontDatabase::Latin},                 // ANSI_CHARSET
    {238, QFontDatabase::Latin},               // EASTEUROPE_CHARSET
    {162, QFontDatabase::Latin},               // TURKISH_CHARSET
    {186, QFontDatabase::Latin},               // BALTIC_CHARSET
    {77, QFontDatabase::Latin},                // MAC_CHARSET
    {255, QFontDatabase::Latin},               // OEM_CHARSET
    {204, QFontDatabase::Cyrillic},            // RUSSIAN_CHARSET
    {161, QFontDatabase::Greek},               // GREEK_CHARSET
    {177, QFontDatabase::Hebrew},              // HEBREW_CHARSET
    {178, QFontDatabase::Arabic},              // ARABIC_CHARSET
    {222, QFontDatabase::Thai},                // THAI_CHARSET
    {163, QFontDatabase::Vietnamese},          // VIETNAMESE_CHARSET
    {128, QFontDatabase::Japanese},            // SHIFTJIS_CHARSET
    {129, QFontDatabase::Korean},              // HANGEUL_CHARSET
    {130, QFontDatabase::Korean},              // JOHAB_CHARSET
    {134, QFontDatabase::SimplifiedChinese},   // GB2312_CHARSET
    {136, QFontDatabase::TraditionalChinese},  // CHINESEBIG5_CHARSET
    {2, QFontDatabase::Symbol},                // SYMBOL_CHARSET
}};

constexpr std::uint8_t kAllCharsets = 1;  // DEFAULT_CHARSET

bool IsGenericAlias(const QString& family) {
  static const std::array<const char*, 8> kAliases{"Sans Serif", "Serif", "Monospace", "Sans", "Mono",
                                                   "System-ui", "Cursive", "Fantasy"};
  for (const char* alias : kAliases)
    if (family.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString RealFamily(std::u16string_view family) {
  QString name = ToQString(family);
  for (const QString& f : QFontDatabase::families())
    if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
  return QString();
}

class TQtFontSystem : public IFontSystem {
 public:
  std::vector<TInstalledFont> Families(std::uint8_t charset) override {
    EnsureGuiApplication();
    std::vector<TInstalledFont> result;
    if (charset == kAllCharsets) {
      for (const QString& family : QFontDatabase::families()) {
        if (IsGenericAlias(family)) continue;
        QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        std::uint8_t first = kAllCharsets;
        for (const CharsetWritingSystem& entry : kCharsetSystems)
          if (systems.contains(entry.System)) {
            first = entry.Charset;
            break;
          }
        result.push_back({FromQString(family), first});
      }
      return result;
    }
    for (const CharsetWritingSystem& entry : kCharsetSystems) {
      if (entry.Charset != charset) continue;
      for (const QString& family : QFontDatabase::families(entry.System))
        if (!IsGenericAlias(family)) result.push_back({FromQString(family), charset});
      break;
    }
    return result;
  }

  bool HasFamily(std::u16string_view family) override {
    EnsureGuiApplication();
    return !RealFamily(family).isEmpty();
  }

  bool IsScalable(std::u16string_view family) override {
    EnsureGuiApplication();
    QString real = RealFamily(family);
    return !real.isEmpty() && QFontDatabase::isScalable(real);
  }

  std::vector<int> BitmapPointSizes(std::u16string_view family) override {
    EnsureGuiApplication();
    std::vector<int> sizes;
    QString real = RealFamily(family);
    if (real.isEmpty() || QFontDatabase::isScalable(real)) return sizes;
    for (int size : QFontDatabase::pointSizes(real)) sizes.push_back(size);
    return sizes;
  }

  std::vector<TFontStyles> BitmapStyles(std::u16string_view family) override {
    EnsureGuiApplication();
    std::vector<TFontStyles> styles;
    QString real = RealFamily(family);
    if (real.isEmpty() || QFontDatabase::isScalable(real)) return styles;
    for (const QString& style : QFontDatabase::styles(real)) {
      TFontStyles s;
      if (QFontDatabase::weight(real, style) >= QFont::Bold) s.Include(fsBold);
      if (QFontDatabase::italic(real, style)) s.Include(fsItalic);
      styles.push_back(s);
    }
    return styles;
  }
};

QFont ToQFont(const TCanvasFont& font) {
  QFont f(ToQString(SubstituteFontFamily(font.Name)));
  f.setPixelSize(std::max(1, font.PixelHeight()));
  f.setBold(font.Style.Has(fsBold));
  f.setItalic(font.Style.Has(fsItalic));
  f.setUnderline(font.Style.Has(fsUnderline));
  f.setStrikeOut(font.Style.Has(fsStrikeOut));
  f.setKerning(false);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

}  // namespace

void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char arg0[] = "glossant";
  static char* argv[] = {arg0, nullptr};
  // Lives for the rest of the process, as the application object of a
  // program does.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

IFontSystem& QtFontSystem() {
  static TQtFontSystem system;
  return system;
}

struct TQtImageCanvas::Impl {
  QImage image;
};

namespace {

// Every drawing call paints with its own painter: aliasing off, the
// canvas's clip applied.
void Begin(QPainter& p, const TCanvas& canvas) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (const TRect* clip = canvas.ClipRect()) p.setClipRect(clip->Left, clip->Top, clip->Width(), clip->Height());
}

// The canvas's pen as a Qt pen, and its raster mode on the painter; false
// for a clear pen.
bool ApplyPen(QPainter& p, const TPen& pen) {
  if (pen.Style == psClear) {
    p.setPen(Qt::NoPen);
    return false;
  }
  QPen q(ToQColor(pen.Color), std::max(1, pen.Width));
  if (pen.Style == psDot) {
    q.setStyle(Qt::CustomDashLine);
    q.setDashPattern({1.0, 1.0});
  }
  p.setPen(q);
  if (pen.Mode == pmNotXor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  return true;
}

}  // namespace

TQtImageCanvas::TQtImageCanvas(int width, int height, TColor fill) : impl_(std::make_unique<Impl>()) {
  EnsureGuiApplication();
  impl_->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  impl_->image.fill(ToQColor(fill));
}

TQtImageCanvas::~TQtImageCanvas() = default;

int TQtImageCanvas::Width() const { return impl_->image.width(); }
int TQtImageCanvas::Height() const { return impl_->image.height(); }

TTextMetrics TQtImageCanvas::GetTextMetrics() {
  QFont f = ToQFont(Font);
  QFontMetrics m(f, &impl_->image);
  TTextMetrics result;
  result.Ascent = m.ascent();
  result.Descent = m.descent();
  result.Height = m.ascent() + m.descent();
  result.InternalLeading = std::max(0, result.Height - f.pixelSize());
  result.ExternalLeading = m.leading();
  result.AveCharWidth = m.averageCharWidth();
  return result;
}

TSize TQtImageCanvas::TextExtent(std::u16string_view text) {
  QFontMetrics m(ToQFont(Font), &impl_->image);
  return {m.horizontalAdvance(ToQString(text)), m.ascent() + m.descent()};
}

void TQtImageCanvas::TextOut(int x, int y, std::u16string_view text) {
  QFont f = ToQFont(Font);
  QFontMetrics m(f, &impl_->image);
  QString s = ToQString(text);
  QPainter p(&impl_->image);
  Begin(p, *this);
  if (OpaqueText) p.fillRect(x, y, m.horizontalAdvance(s), m.ascent() + m.descent(), ToQColor(Brush.Color));
  p.setFont(f);
  p.setPen(ToQColor(Font.Color));
  p.drawText(QPoint(x, y + m.ascent()), s);
}

void TQtImageCanvas::FillRect(const TRect& rect) {
  if (Brush.Style == bsClear) return;
  QPainter p(&impl_->image);
  Begin(p, *this);
  p.fillRect(rect.Left, rect.Top, rect.Width(), rect.Height(), ToQColor(Brush.Color));
}

void TQtImageCanvas::Rectangle(const TRect& rect) {
  QPainter p(&impl_->image);
  Begin(p, *this);
  if (Brush.Style != bsClear) p.fillRect(rect.Left, rect.Top, rect.Width(), rect.Height(), ToQColor(Brush.Color));
  if (!ApplyPen(p, Pen)) return;
  p.setBrush(Qt::NoBrush);
  // The outline lies inside the rectangle, right and bottom edges excluded.
  p.drawRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
}

void TQtImageCanvas::Ellipse(const TRect& rect) {
  QPainter p(&impl_->image);
  Begin(p, *this);
  bool outline = ApplyPen(p, Pen);
  if (Brush.Style != bsClear)
    p.setBrush(ToQColor(Brush.Color));
  else
    p.setBrush(Qt::NoBrush);
  if (!outline && Brush.Style == bsClear) return;
  p.drawEllipse(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1);
}

void TQtImageCanvas::LineTo(int x, int y) {
  QPainter p(&impl_->image);
  Begin(p, *this);
  if (ApplyPen(p, Pen)) p.drawLine(penPos_.X, penPos_.Y, x, y);
  penPos_ = {x, y};
}

TColor TQtImageCanvas::GetPixel(int x, int y) {
  if (!impl_->image.valid(x, y)) return clWhite;
  return FromQRgb(impl_->image.pixel(x, y));
}

void TQtImageCanvas::SetPixel(int x, int y, TColor color) {
  if (!impl_->image.valid(x, y)) return;
  if (const TRect* clip = ClipRect())
    if (x < clip->Left || y < clip->Top || x >= clip->Right || y >= clip->Bottom) return;
  impl_->image.setPixel(x, y, ToQColor(color).rgb());
}

void TQtImageCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  for (int row = 0; row < bitmap.Height(); ++row)
    for (int col = 0; col < bitmap.Width(); ++col) SetPixel(x + col, y + row, bitmap.Pixel(col, row));
}

namespace {

TBitmap FromQImage(const QImage& image) {
  TBitmap bitmap(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) bitmap.SetPixel(x, y, FromQRgb(image.pixel(x, y)));
  return bitmap;
}

}  // namespace

TBitmap TQtImageCanvas::ToBitmap() const { return FromQImage(impl_->image); }

bool TQtImageCanvas::SavePng(const std::string& fileName) const {
  return impl_->image.save(QString::fromStdString(fileName), "PNG");
}

bool LoadBitmapFile(const std::string& fileName, TBitmap& bitmap) {
  EnsureGuiApplication();
  QImage image;
  if (!image.load(QString::fromStdString(fileName))) return false;
  bitmap = FromQImage(image.convertToFormat(QImage::Format_RGB32));
  return true;
}

bool SaveBitmapPng(const TBitmap& bitmap, const std::string& fileName) {
  EnsureGuiApplication();
  QImage image(std::max(1, bitmap.Width()), std::max(1, bitmap.Height()), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) {
      TColor c = bitmap.Pixel(x, y);
      image.setPixel(x, y, qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  return image.save(QString::fromStdString(fileName), "PNG");
}

bool DecodeBitmap(std::string_view bytes, TBitmap& bitmap) {
  EnsureGuiApplication();
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) return false;
  bitmap = FromQImage(image.convertToFormat(QImage::Format_RGB32));
  return true;
}

}  // namespace gs
