// The look that draws every control kind as Windows draws it, with the
// platform's 3-D edges and theme-less control parts, mirrored for
// right-to-left languages.
#pragma once

#include "formmodel/graph/look.h"

namespace gs {

// System colours the look uses besides those of the canvas.
constexpr TColor clScrollBar = SystemColor(0);
// The arguments are Win32 system colour indices (2 is COLOR_ACTIVECAPTION, 3
// COLOR_INACTIVECAPTION). A constexpr value cannot hold the colour the user has set, so these
// constants name an entry of the scheme and not an RGB value.
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clBtnHighlight = SystemColor(20);

// Scroll bars are this thick and their arrow buttons this long.
constexpr int kScrollBarSize = 16;
// The three channels are equal (0xEA, 234), so the value reads the same in RGB and BGR order.
// Unlike the constants above it does not follow the user's colour scheme.
constexpr TColor kScrollTrackColor = 0xEAEAEA;

// Adds no data members, so what a method needs comes in its arguments or from TLook. The canvas is
// such a case: TGraphView::GetLook sets Canvas and Owner each time it hands the look out, so fetch
// the look again for every paint. No drawing method takes a caption or other text.
class TWindowsLook : public TLook {
 public:
  // Static, so the name can be had without an instance, while ClassName gives the same answer
  // through a base pointer. A subclass has to redefine both, or it goes on reporting this name.
  static const char* StaticClassName() { return "TWindowsLook"; }
  const char* ClassName() const override { return StaticClassName(); }

  WideString GetName() const override;
  void DrawComponent(int x, int y, int w, int h) override;
  // The run borderWidth, color, flags keeps this order wherever a method takes all three. The
  // parameters after it are mostly int and bool, which convert silently, so swapped arguments
  // still compile.
  void DrawControl(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars) override;
  void DrawButtonFrame(int x, int y, int w, int h, int buttonFlags) override;
  void DrawArrowButton(int x, int y, int w, int h, int buttonFlags, int direction) override;
  void DrawLabel(int x, int y, int w, int h, int borderWidth, TColor color, int flags) override;
  void DrawEdit(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars) override;
  // Both flags and buttonFlags are plain ints but separate sets; DrawButtonFrame and
  // DrawArrowButton take the second kind only.
  void DrawButton(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int buttonFlags) override;
  // A bool carries just two states, so a greyed check box cannot be asked for through this call.
  void DrawCheckBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int alignment, int boxSize,
                    bool checked, bool pushLike) override;
  void DrawRadioButton(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int alignment,
                       int boxSize, bool checked, bool pushLike) override;
  void DrawListBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, bool integralHeight,
                   int itemHeight) override;
  // The edit part and the list items have separate heights, both int and next to each other here.
  void DrawComboBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, bool integralHeight,
                    int itemHeight, int editHeight, int style) override;
  // There is no mayShorten here, although DrawScrollBarParts needs one, so a caller cannot choose
  // it.
  void DrawScrollBar(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int kind, bool showThumb,
                     int buttonSize) override;
  void DrawGroupBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int captionOffset) override;
  // Mind the order: kind stands between inner and outer, while DrawPanel takes its two bevels side
  // by side.
  void DrawBevel(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int sides, int inner, int kind,
                 int outer) override;
  void DrawPanel(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int bevelInner, int bevelOuter,
                 int bevelWidth) override;
  void DrawImage(int x, int y, int w, int h, int borderWidth, TColor color, int flags) override;
  void DrawGrid(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars) override;
  void DrawSplitter(int x, int y, int w, int h, TColor color) override;
  void DrawControlBar(int x, int y, int w, int h, TColor color, int edgeBorders) override;
  void DrawTrackBar(int x, int y, int w, int h, TColor color, bool enableSelection, int orientation,
                    int tickMarks) override;
  void DrawProgressBar(int x, int y, int w, int h, TColor color, int min, int max, int position, bool smooth) override;
  void DrawUpDown(int x, int y, int w, int h, TColor color) override;
  void DrawTreeView(int x, int y, int w, int h, int borderWidth, TColor color, int flags) override;
  void DrawListView(int x, int y, int w, int h, int borderWidth, TColor color, int flags) override;
  void DrawHeaderSection(int x, int y, int w, int h, int style, bool isFiller) override;
  void DrawStatusBar(int x, int y, int w, int h, TColor color) override;
  void DrawStatusPanel(int x, int y, int w, int h) override;
  void DrawEdgeBar(int x, int y, int w, int h, TColor color, int edgeBorders) override;
  void DrawToolButton(int x, int y, int w, int h, bool flat, int style) override;
  void DrawTab(int x, int y, int w, int h, TColor color, bool active, int style, int position) override;
  void DrawTabControl(int x, int y, int w, int h, TColor color) override;
  // The caller supplies frameWidth and captionHeight, so code that places children inside the
  // frame must use the same two values.
  void DrawForm(int x, int y, int w, int h, TColor color, int borderIcons, int borderStyle, int frameWidth,
                int captionHeight, bool active, bool showCaption) override;
  void DrawDataModule(int x, int y, int w, int h, int frameWidth, int captionHeight, bool active) override;
  void DrawFrame(int x, int y, int w, int h) override;
  void DrawReport(int x, int y, int w, int h) override;

 protected:
  // Takes a size instead of a right and bottom edge. Win32 rectangles exclude those edges, so x 10
  // with w 20 covers pixels 10 to 29.
  void EdgeXYWH(int x, int y, int w, int h, unsigned edge, unsigned sides);
  // In Win32's DrawFrameControl the state bits are read according to the kind, so the same number
  // means one thing for a button and another for a scroll arrow; pass the two as a pair.
  void FrameControlXYWH(int x, int y, int w, int h, unsigned kind, unsigned state);
  // The track, arrow buttons and thumb of a scroll bar; Kind 0 horizontal,
  // 1 vertical. Vertical buttons may be shortened to fit a short bar.
  void DrawScrollBarParts(int x, int y, int w, int h, int kind, bool showThumb, bool mayShorten, int buttonSize);
  // A 3-D frame of a width: top and left in one colour, bottom and right in
  // the other; the rectangle shrinks by the width.
  void Frame3D(TRect& rect, TColor topLeft, TColor bottomRight, int width);
};

}  // namespace gs
