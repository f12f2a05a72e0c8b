/*
 * Records drawing calls as a list of commands and plays them back on another canvas. The drawing
 * methods of TMetafileCanvas pack their arguments and the current drawing tools into a command and
 * add it to the metafile; Play walks the list in order and moves everything by an offset. Order
 * matters, because a recorded save, restore or clip affects the commands after it.
 */
#include "uikit/page_metafile.h"

namespace gs {

void TMetafile::Play(TCanvas& target, int dx, int dy) const {
  auto shifted = [dx, dy](const TRect& r) { return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy}; };
  // Each kind sets only the tools it uses, and they are not put back, so the target ends up with
  // those of the last commands played.
  for (const TCommand& c : commands_) {
    switch (c.Kind) {
      case TKind::Text:
        target.Font = c.Font;
        target.Brush = c.Brush;
        target.OpaqueText = c.OpaqueText;
        target.TextOut(c.Rect.Left + dx, c.Rect.Top + dy, c.Text);
        break;
      case TKind::Fill:
        target.Brush = c.Brush;
        target.FillRect(shifted(c.Rect));
        break;
      case TKind::Rectangle:
        target.Brush = c.Brush;
        target.Pen = c.Pen;
        target.Rectangle(shifted(c.Rect));
        break;
      case TKind::Line:
        target.Pen = c.Pen;
        // For a line the rectangle holds its two end points, so Right may be less than Left.
        target.MoveTo(c.Rect.Left + dx, c.Rect.Top + dy);
        target.LineTo(c.Rect.Right + dx, c.Rect.Bottom + dy);
        break;
      case TKind::Pixel: target.SetPixel(c.Rect.Left + dx, c.Rect.Top + dy, c.Color); break;
      case TKind::Bitmap: target.Draw(c.Rect.Left + dx, c.Rect.Top + dy, c.Bitmap); break;
      case TKind::Ellipse:
        target.Brush = c.Brush;
        target.Pen = c.Pen;
        target.Ellipse(shifted(c.Rect));
        break;
      case TKind::Save: target.SaveState(); break;
      case TKind::Restore: target.RestoreState(); break;
      case TKind::Clip: target.IntersectClipRect(shifted(c.Rect)); break;
    }
  }
}

// Takes the brush and pen as they are at the time of the call; the caller fills in what its kind
// needs besides.
TMetafile::TCommand TMetafileCanvas::Command(TMetafile::TKind kind) const {
  TMetafile::TCommand c;
  c.Kind = kind;
  c.Brush = Brush;
  c.Pen = Pen;
  return c;
}

// A positive DevicePixelsPerInch replaces the font's own resolution. Recording and measuring both
// use this font, so measured widths fit the recorded text.
TCanvasFont TMetafileCanvas::DeviceFont() const {
  TCanvasFont font = Font;
  if (DevicePixelsPerInch > 0) font.PixelsPerInch = DevicePixelsPerInch;
  return font;
}

TTextMetrics TMetafileCanvas::GetTextMetrics() {
  // Set before each measurement, since Font may have changed since the last one.
  measure_.Font = DeviceFont();
  return measure_.GetTextMetrics();
}

TSize TMetafileCanvas::TextExtent(std::u16string_view text) {
  measure_.Font = DeviceFont();
  return measure_.TextExtent(text);
}

void TMetafileCanvas::TextOut(int x, int y, std::u16string_view text) {
  TMetafile::TCommand c = Command(TMetafile::TKind::Text);
  c.Rect = {x, y, x, y};
  c.Text = WideString(text);
  c.Font = DeviceFont();
  c.OpaqueText = OpaqueText;
  metafile_->Add(std::move(c));
  // The pen moves to the right end of the text, where a following LineTo begins.
  penPos_ = {x + TextExtent(text).cx, y};
}

void TMetafileCanvas::FillRect(const TRect& rect) {
  TMetafile::TCommand c = Command(TMetafile::TKind::Fill);
  c.Rect = rect;
  metafile_->Add(std::move(c));
}

void TMetafileCanvas::Rectangle(const TRect& rect) {
  TMetafile::TCommand c = Command(TMetafile::TKind::Rectangle);
  c.Rect = rect;
  metafile_->Add(std::move(c));
}

void TMetafileCanvas::LineTo(int x, int y) {
  TMetafile::TCommand c = Command(TMetafile::TKind::Line);
  // The start comes from the pen position, so no separate move needs recording; Play issues its
  // own MoveTo.
  c.Rect = {penPos_.X, penPos_.Y, x, y};
  metafile_->Add(std::move(c));
  penPos_ = {x, y};
}

// Recording paints nothing that could be read back, so every position reads as white.
TColor TMetafileCanvas::GetPixel(int, int) { return clWhite; }

void TMetafileCanvas::SetPixel(int x, int y, TColor color) {
  TMetafile::TCommand c = Command(TMetafile::TKind::Pixel);
  c.Rect = {x, y, x + 1, y + 1};
  c.Color = color;
  metafile_->Add(std::move(c));
}

void TMetafileCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  TMetafile::TCommand c = Command(TMetafile::TKind::Bitmap);
  c.Rect = {x, y, x + bitmap.Width(), y + bitmap.Height()};
  c.Bitmap = bitmap;
  metafile_->Add(std::move(c));
}

void TMetafileCanvas::Ellipse(const TRect& rect) {
  TMetafile::TCommand c = Command(TMetafile::TKind::Ellipse);
  c.Rect = rect;
  metafile_->Add(std::move(c));
}

// The state is saved twice: as a command for playback and in this canvas itself. RestoreState
// mirrors both.
bool TMetafileCanvas::SaveState() {
  metafile_->Add(Command(TMetafile::TKind::Save));
  return TCanvas::SaveState();
}

void TMetafileCanvas::RestoreState() {
  metafile_->Add(Command(TMetafile::TKind::Restore));
  TCanvas::RestoreState();
}

void TMetafileCanvas::IntersectClipRect(const TRect& rect) {
  TMetafile::TCommand c = Command(TMetafile::TKind::Clip);
  c.Rect = rect;
  // Later drawing outside the clip is still recorded; the target cuts it off during playback.
  metafile_->Add(std::move(c));
  TCanvas::IntersectClipRect(rect);
}

}  // namespace gs
