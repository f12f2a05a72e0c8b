// Pixel sizes of the forms are designed at 96 dots per inch and scaled to the
// screen's. Qt keeps its logical DPI at 96, so the DPI here is one the
// program sets (from its options or the screen) rather than one Qt reports.
#pragma once

#include "platform/screen_dpi.h"

namespace gs {

constexpr int kDesignPixelsPerInch = 96;

// The DPI the forms scale to is ScreenPixelsPerInch (platform/screen_dpi.h).

// Pixels x ScreenPixelsPerInch div 96; EIntOverflow when the product
// does not fit an int.
int ScaleToScreen(int pixels);

// Sets a DPI for the life of the object and puts the previous one back
// (tests, and a program previewing another screen).
class TScopedScreenPixelsPerInch {
 public:
  explicit TScopedScreenPixelsPerInch(int pixelsPerInch);
  ~TScopedScreenPixelsPerInch();
  TScopedScreenPixelsPerInch(const TScopedScreenPixelsPerInch&) = delete;
  TScopedScreenPixelsPerInch& operator=(const TScopedScreenPixelsPerInch&) = delete;

 private:
  int previous_;
};

}  // namespace gs
