// The Qt side of the canvas, the font system and picture files, built as a
// module of its own (see platform/qt_module.h). Nothing here calls the
// program: colours arrive plain and font names as their substitutes.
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

#include "platform/qt_module.h"

namespace gs::qt_module {

namespace {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// Plain colours are 0x00BBGGRR.
QColor ToQColor(std::int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
std::int32_t FromQRgb(QRgb rgb) { return qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16); }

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

QFont ToQFont(const TFontSpec& font) {
  QFont f(ToQString(font.Family));
  f.setPixelSize(std::max(1, font.PixelHeight));
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  f.setStrikeOut(font.StrikeOut);
  f.setKerning(false);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// Every drawing call paints with its own painter: aliasing off, the
// canvas's clip applied.
void Begin(QPainter& p, const TClipSpec& clip) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  if (clip.Active) p.setClipRect(clip.Left, clip.Top, clip.Right - clip.Left, clip.Bottom - clip.Top);
}

// The canvas's pen as a Qt pen, and its raster mode on the painter; false
// for a clear pen.
bool ApplyPen(QPainter& p, const TPenSpec& pen) {
  if (pen.Clear) {
    p.setPen(Qt::NoPen);
    return false;
  }
  QPen q(ToQColor(pen.Color), std::max(1, pen.Width));
  if (pen.Dotted) {
    q.setStyle(Qt::CustomDashLine);
    q.setDashPattern({1.0, 1.0});
  }
  p.setPen(q);
  if (pen.NotXor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  return true;
}

TPixels FromQImage(const QImage& image) {
  TPixels pixels;
  pixels.Width = image.width();
  pixels.Height = image.height();
  pixels.Colors.reserve(static_cast<std::size_t>(pixels.Width) * static_cast<std::size_t>(pixels.Height));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels.Colors.push_back(FromQRgb(image.pixel(x, y)));
  return pixels;
}

class TQtImage : public IImage {
 public:
  TQtImage(int width, int height, std::int32_t fill)
      : image_(std::max(1, width), std::max(1, height), QImage::Format_RGB32) {
    image_.fill(ToQColor(fill));
  }

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  TFontMetrics Metrics(const TFontSpec& font) override {
    QFontMetrics m(ToQFont(font), &image_);
    return {m.ascent(), m.descent(), m.leading(), m.averageCharWidth()};
  }

  void Extent(const TFontSpec& font, std::u16string_view text, int& cx, int& cy) override {
    QFontMetrics m(ToQFont(font), &image_);
    cx = m.horizontalAdvance(ToQString(text));
    cy = m.ascent() + m.descent();
  }

  void Text(int x, int y, std::u16string_view text, const TFontSpec& font, std::int32_t color, bool opaque,
            std::int32_t background, const TClipSpec& clip) override {
    QFont f = ToQFont(font);
    QFontMetrics m(f, &image_);
    QString s = ToQString(text);
    QPainter p(&image_);
    Begin(p, clip);
    if (opaque) p.fillRect(x, y, m.horizontalAdvance(s), m.ascent() + m.descent(), ToQColor(background));
    p.setFont(f);
    p.setPen(ToQColor(color));
    p.drawText(QPoint(x, y + m.ascent()), s);
  }

  void Fill(int left, int top, int width, int height, std::int32_t color, const TClipSpec& clip) override {
    QPainter p(&image_);
    Begin(p, clip);
    p.fillRect(left, top, width, height, ToQColor(color));
  }

  void Rectangle(int left, int top, int width, int height, bool filled, std::int32_t fill, const TPenSpec& pen,
                 const TClipSpec& clip) override {
    QPainter p(&image_);
    Begin(p, clip);
    if (filled) p.fillRect(left, top, width, height, ToQColor(fill));
    if (!ApplyPen(p, pen)) return;
    p.setBrush(Qt::NoBrush);
    p.drawRect(left, top, width - 1, height - 1);
  }

  void Ellipse(int left, int top, int width, int height, bool filled, std::int32_t fill, const TPenSpec& pen,
               const TClipSpec& clip) override {
    QPainter p(&image_);
    Begin(p, clip);
    bool outline = ApplyPen(p, pen);
    if (filled)
      p.setBrush(ToQColor(fill));
    else
      p.setBrush(Qt::NoBrush);
    if (!outline && !filled) return;
    p.drawEllipse(left, top, width - 1, height - 1);
  }

  void Line(int x0, int y0, int x1, int y1, const TPenSpec& pen, const TClipSpec& clip) override {
    QPainter p(&image_);
    Begin(p, clip);
    if (ApplyPen(p, pen)) p.drawLine(x0, y0, x1, y1);
  }

  bool Pixel(int x, int y, std::int32_t& color) const override {
    if (!image_.valid(x, y)) return false;
    color = FromQRgb(image_.pixel(x, y));
    return true;
  }

  void SetPixel(int x, int y, std::int32_t color) override {
    if (image_.valid(x, y)) image_.setPixel(x, y, ToQColor(color).rgb());
  }

  TPixels Pixels() const override { return FromQImage(image_); }

  bool SavePng(const std::string& fileName) const override {
    return image_.save(QString::fromStdString(fileName), "PNG");
  }

 private:
  QImage image_;
};

class TQtModule : public IModule {
 public:
  void EnsureApplication() override {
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

  std::unique_ptr<IImage> NewImage(int width, int height, std::int32_t fill) override {
    EnsureApplication();
    return std::make_unique<TQtImage>(width, height, fill);
  }

  std::vector<TFamily> Families(std::uint8_t charset) override {
    EnsureApplication();
    std::vector<TFamily> result;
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
    EnsureApplication();
    return !RealFamily(family).isEmpty();
  }

  bool IsScalable(std::u16string_view family) override {
    EnsureApplication();
    QString real = RealFamily(family);
    return !real.isEmpty() && QFontDatabase::isScalable(real);
  }

  std::vector<int> BitmapPointSizes(std::u16string_view family) override {
    EnsureApplication();
    std::vector<int> sizes;
    QString real = RealFamily(family);
    if (real.isEmpty() || QFontDatabase::isScalable(real)) return sizes;
    for (int size : QFontDatabase::pointSizes(real)) sizes.push_back(size);
    return sizes;
  }

  std::vector<int> BitmapStyles(std::u16string_view family) override {
    EnsureApplication();
    std::vector<int> styles;
    QString real = RealFamily(family);
    if (real.isEmpty() || QFontDatabase::isScalable(real)) return styles;
    for (const QString& style : QFontDatabase::styles(real))
      styles.push_back((QFontDatabase::weight(real, style) >= QFont::Bold ? 1 : 0) |
                       (QFontDatabase::italic(real, style) ? 2 : 0));
    return styles;
  }

  bool LoadPicture(const std::string& fileName, TPixels& pixels) override {
    EnsureApplication();
    QImage image;
    if (!image.load(QString::fromStdString(fileName))) return false;
    pixels = FromQImage(image.convertToFormat(QImage::Format_RGB32));
    return true;
  }

  bool DecodePicture(std::string_view bytes, TPixels& pixels) override {
    EnsureApplication();
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
      return false;
    pixels = FromQImage(image.convertToFormat(QImage::Format_RGB32));
    return true;
  }

  bool SavePng(const TPixels& pixels, const std::string& fileName) override {
    EnsureApplication();
    QImage image(std::max(1, pixels.Width), std::max(1, pixels.Height), QImage::Format_RGB32);
    for (int y = 0; y < pixels.Height; ++y)
      for (int x = 0; x < pixels.Width; ++x) {
        const std::int32_t c = pixels.Colors[static_cast<std::size_t>(y) * pixels.Width + x];
        image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
    return image.save(QString::fromStdString(fileName), "PNG");
  }
};

}  // namespace

}  // namespace gs::qt_module

extern "C" __attribute__((visibility("default"))) gs::qt_module::IModule* GsQtCanvasModule(int version) {
  if (version != gs::qt_module::kVersion) return nullptr;
  static gs::qt_module::TQtModule module;
  return &module;
}
