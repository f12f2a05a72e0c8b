// The look that draws the controls of Palm OS forms as a Palm screen shows
// them: flat black outlines, rounded buttons, dotted fields and the form
// frame in the Palm form colour.
#pragma once

#include "formmodel/graph/look.h"

namespace gs {

class TPalmLook : public TLook {
 public:
  static const char* StaticClassName() { return "TPalmLook"; }
  const char* ClassName() const override { return StaticClassName(); }

  WideString GetName() const override { return u"Palm"; }
  int GetBorderWidth(int flags) const override;
  void DrawLabel(int x, int y, int w, int h, int borderWidth, TColor color, int flags) override;
  void DrawEdit(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int scrollBars) override;
  void DrawButton(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int buttonFlags) override;
  void DrawCheckBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int alignment, int boxSize,
                    bool checked, bool pushLike) override;
  void DrawComboBox(int x, int y, int w, int h, int borderWidth, TColor color, int flags, bool integralHeight,
                    int itemHeight, int editHeight, int style) override;
  // Vertical bars only (kind 1).
  void DrawScrollBar(int x, int y, int w, int h, int borderWidth, TColor color, int flags, int kind, bool showThumb,
                     int buttonSize) override;
  void DrawTrackBar(int x, int y, int w, int h, TColor color, bool enableSelection, int orientation,
                    int tickMarks) override;
  void DrawForm(int x, int y, int w, int h, TColor color, int borderIcons, int borderStyle, int frameWidth,
                int captionHeight, bool active, bool showCaption) override;

  // A rectangle with rounded corners whose ellipse is ew by eh.
  void RoundRect(int x, int y, int w, int h, int ew, int eh);
};

// Tick mark sides of a track bar: top or left, bottom or right, both.
constexpr int kTickMarksBottomRight = 0;
constexpr int kTickMarksTopLeft = 1;
constexpr int kTickMarksBoth = 2;

}  // namespace gs
