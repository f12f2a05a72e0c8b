/*
 * Draws controls as plain black outlines wherever a look does not override an operation, and keeps
 * the registry that makes looks by name. Many operations end in Frame or FilledFrame, which leave
 * the pen and brush they set in place, so a later Frame fills with the brush of an earlier call.
 * Operations with an empty body paint nothing. The two look classes are entered during static
 * initialisation.
 */
#include "formmodel/graph/look.h"

#include "formmodel/graph/formmodel_strings.h"
#include "formmodel/graph/windows_look.h"
#include "platform/exception.h"
#include "project/document/document.h"

namespace gs {

bool TLook::IsRightToLeft() const { return Owner && Owner->IsRightToLeft(); }

// The edges add up, except that a client edge replaces a static one: modal frame, client edge and
// single border (8 + 4 + 1 = 13) give 3 + 2 + 1 = 6, while client and static edge together (6)
// give 2.
int TLook::GetBorderWidth(int flags) const {
  int width = (flags & kStyleModalFrame) ? 3 : 0;
  if (flags & kStyleClientEdge)
    width += 2;
  else if (flags & kStyleStaticEdge)
    width += 1;
  if (flags & kStyleSingleBorder) width += 1;
  return width;
}

void TLook::Frame(int x, int y, int w, int h) {
  TPen& pen = GetPen();
  pen.Color = clBlack;
  pen.Style = psSolid;
  pen.Width = 1;
  RectangleXYWH(x, y, w, h);
}

void TLook::FilledFrame(int x, int y, int w, int h, TColor color) {
  GetBrush().Color = color;
  GetBrush().Style = bsSolid;
  Frame(x, y, w, h);
}

void TLook::DrawComponent(int x, int y, int w, int h) { Frame(x, y, w, h); }

void TLook::DrawControl(int x, int y, int w, int h, int, TColor color, int, int) { FilledFrame(x, y, w, h, color); }

void TLook::DrawButtonFrame(int, int, int, int, int) {}

void TLook::DrawArrowButton(int, int, int, int, int, int) {}

void TLook::DrawLabel(int x, int y, int w, int h, int, TColor color, int) { FilledFrame(x, y, w, h, color); }

void TLook::DrawEdit(int x, int y, int w, int h, int, TColor color, int, int) { FilledFrame(x, y, w, h, color); }

void TLook::DrawButton(int x, int y, int w, int h, int, TColor color, int, int) { FilledFrame(x, y, w, h, color); }

namespace {

// In a right-to-left language the box sits at the right end of the control: x = 10, w = 100 and a
// box of 13 give 97, so it ends at 110.
int BoxLeft(const TLook& look, int x, int w, int boxSize) { return look.IsRightToLeft() ? x + w - boxSize : x; }

}  // namespace

void TLook::DrawCheckBox(int x, int y, int w, int h, int, TColor, int, int, int boxSize, bool, bool) {
  GetBrush().Color = clWhite;
  GetBrush().Style = bsSolid;
  Frame(BoxLeft(*this, x, w, boxSize), y + (h - boxSize) / 2, boxSize, boxSize);
}

void TLook::DrawRadioButton(int x, int y, int w, int h, int, TColor, int, int, int boxSize, bool, bool) {
  GetBrush().Color = clWhite;
  GetBrush().Style = bsSolid;
  GetPen().Color = clBlack;
  GetPen().Style = psSolid;
  GetPen().Width = 1;
  int left = BoxLeft(*this, x, w, boxSize);
  int top = y + (h - boxSize) / 2;
  // Ellipse takes two corners, not a width and height as Frame does; the pen is set above because
  // Frame is not called here.
  Ellipse(left, top, left + boxSize, top + boxSize);
}

void TLook::DrawListBox(int x, int y, int w, int h, int, TColor color, int, bool, int) {
  FilledFrame(x, y, w, h, color);
}

void TLook::DrawComboBox(int x, int y, int w, int h, int, TColor color, int, bool, int, int, int) {
  FilledFrame(x, y, w, h, color);
}

void TLook::DrawScrollBar(int x, int y, int w, int h, int, TColor, int, int, bool, int) { Frame(x, y, w, h); }

void TLook::DrawGroupBox(int x, int y, int w, int h, int, TColor color, int, int captionOffset) {
  // The top edge moves down by the caption offset and the height shrinks by as much, so the bottom
  // stays at y + h.
  FilledFrame(x, y + captionOffset, w, h - captionOffset, color);
}

void TLook::DrawBevel(int x, int y, int w, int h, int, TColor, int, int, int, int, int) { Frame(x, y, w, h); }

void TLook::DrawPanel(int x, int y, int w, int h, int, TColor color, int, int, int, int) {
  FilledFrame(x, y, w, h, color);
}

void TLook::DrawImage(int x, int y, int w, int h, int, TColor color, int) { FilledFrame(x, y, w, h, color); }

void TLook::DrawGrid(int x, int y, int w, int h, int, TColor color, int, int) { FilledFrame(x, y, w, h, color); }

void TLook::DrawSplitter(int x, int y, int w, int h, TColor) { Frame(x, y, w, h); }

void TLook::DrawControlBar(int, int, int, int, TColor, int) {}

void TLook::DrawTrackBar(int, int, int, int, TColor, bool, int, int) {}

void TLook::DrawProgressBar(int, int, int, int, TColor, int, int, int, bool) {}

void TLook::DrawUpDown(int, int, int, int, TColor) {}

void TLook::DrawTreeView(int, int, int, int, int, TColor, int) {}

void TLook::DrawListView(int, int, int, int, int, TColor, int) {}

void TLook::DrawHeaderSection(int x, int y, int w, int h, int, bool) { Frame(x, y, w, h); }

void TLook::DrawStatusBar(int, int, int, int, TColor) {}

void TLook::DrawStatusPanel(int x, int y, int w, int h) { Frame(x, y, w, h); }

void TLook::DrawEdgeBar(int, int, int, int, TColor, int) {}

void TLook::DrawToolButton(int x, int y, int w, int h, bool, int) { Frame(x, y, w, h); }

void TLook::DrawTab(int x, int y, int w, int h, TColor color, bool, int, int) {
  FillRectXYWH(x, y, w, h, color);
  TPen& pen = GetPen();
  pen.Color = clBlack;
  pen.Style = psSolid;
  pen.Width = 1;
  // Running up the left side, across and down the right, the outline leaves the bottom of the tab
  // open.
  Polyline({{x, y + h - 1}, {x, y}, {x + w, y}, {x + w, y + h - 1}});
}

void TLook::DrawTabControl(int, int, int, int, TColor) {}

void TLook::DrawForm(int x, int y, int w, int h, TColor color, int, int, int frameWidth, int captionHeight, bool,
                     bool) {
  // Only the client area is filled, without an outline: 200 x 150 with a frame of 4 and a caption
  // of 20 leaves 192 x 122 at (x + 4, y + 24).
  FillRectXYWH(x + frameWidth, y + frameWidth + captionHeight, w - 2 * frameWidth,
               h - 2 * frameWidth - captionHeight, color);
}

void TLook::DrawDataModule(int x, int y, int w, int h, int, int, bool) { Frame(x, y, w, h); }

void TLook::DrawFrame(int x, int y, int w, int h) { Frame(x, y, w, h); }

void TLook::DrawReport(int x, int y, int w, int h) { Frame(x, y, w, h); }

// ---------------------------------------------------------------------------

TLookFactory::TLookFactory() : registry_(SLookAllreadyRegistered) {}

TLookFactory& TLookFactory::Instance() {
  // Made at the first registration, freed at shut-down.
  static TLookFactory factory;
  return factory;
}

void TLookFactory::Register(const TLookClass& lookClass) {
  // The function pointer is copied because the registered lambda outlives lookClass, which
  // RegisterLooks passes as a temporary. A null pointer yields an empty result, which is how a
  // base class is entered.
  auto create = lookClass.Create;
  registry_.Register(lookClass.Name, [create] { return create ? create() : std::unique_ptr<TLook>(); });
}

// Register raises on a name entered before, so both names are checked first; that lets the static
// registration and a later start-up call both run.
void RegisterLooks() {
  TLookFactory& factory = TLookFactory::Instance();
  // TLook is abstract: it is entered as a base without a way to make one.
  if (!factory.IsRegistered(TLook::StaticClassName())) factory.Register({TLook::StaticClassName(), nullptr});
  if (!factory.IsRegistered(TWindowsLook::StaticClassName())) factory.Register(LookClassOf<TWindowsLook>());
}

namespace {

struct TLookRegistration {
  TLookRegistration() { RegisterLooks(); }
} gLookRegistration;

}  // namespace

}  // namespace gs
