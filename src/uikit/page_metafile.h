// A recorded page: the drawing calls made on a canvas, kept with the font,
// pen and brush each used, and replayed onto any canvas at an offset. The
// print preview keeps its pages so and draws them at any scale without
// running the report again.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/canvas.h"
#include "uikit/painter_canvas.h"

namespace gs {

class TMetafile {
 public:
  enum class TKind : std::uint8_t { Text, Fill, Rectangle, Line, Pixel, Bitmap, Ellipse, Save, Restore, Clip };
  struct TCommand {
    TKind Kind = TKind::Text;
    TRect Rect;      // the figure; a line runs from (Left, Top) to (Right, Bottom)
    WideString Text;
    TCanvasFont Font;
    TBrush Brush;
    TPen Pen;
    bool OpaqueText = true;
    TColor Color = clBlack;
    TBitmap Bitmap;
  };

  const std::vector<TCommand>& Commands() const { return commands_; }
  bool Empty() const { return commands_.empty(); }
  void Add(TCommand command) { commands_.push_back(std::move(command)); }
  void Clear() { commands_.clear(); }

  // Draws every call again, shifted by (dx, dy); the target's font, pen and
  // brush are left as the last call set them.
  void Play(TCanvas& target, int dx, int dy) const;

 private:
  std::vector<TCommand> commands_;
};

// A canvas that records into a metafile and measures text as a painter
// canvas does (TQtPainterCanvas without a painter); it may be used on any
// thread. One canvas may record page after page: its target changes, the
// canvas stays (callers keep a reference across pages).
class TMetafileCanvas : public TCanvas {
 public:
  explicit TMetafileCanvas(TMetafile& metafile) : metafile_(&metafile) {}
  void SetMetafile(TMetafile& metafile) { metafile_ = &metafile; }
  // The resolution of the page: fonts are sized in points on it whatever
  // PixelsPerInch a font assigned to the canvas brought along (0 keeps the
  // font's own).
  int DevicePixelsPerInch = 0;

  TTextMetrics GetTextMetrics() override;

  TSize TextExtent(std::u16string_view text) override;
  void TextOut(int x, int y, std::u16string_view text) override;
  void FillRect(const TRect& rect) override;
  void Rectangle(const TRect& rect) override;
  void LineTo(int x, int y) override;
  TColor GetPixel(int x, int y) override;
  void SetPixel(int x, int y, TColor color) override;
  void Draw(int x, int y, const TBitmap& bitmap) override;
  void Ellipse(const TRect& rect) override;
  bool SaveState() override;
  void RestoreState() override;
  void IntersectClipRect(const TRect& rect) override;

 private:
  TMetafile::TCommand Command(TMetafile::TKind kind) const;
  TCanvasFont DeviceFont() const;

  TMetafile* metafile_;
  TQtPainterCanvas measure_;
};

}  // namespace gs
