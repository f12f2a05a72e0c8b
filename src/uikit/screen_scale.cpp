/*
 * Converts design pixels to the screen's DPI, and swaps that DPI for an object's lifetime.
 */
#include "uikit/screen_scale.h"

#include "foundation/char_utils.h"
#include "foundation/file_strings.h"

namespace gs {
int ScaleToScreen(int pixels) {
  int product = 0;
  if (__builtin_mul_overflow(pixels, ScreenPixelsPerInch(), &product)) throw EIntOverflow(SIntOverflow);
  // Ten pixels at 144 DPI give 1440 / 96 = 15; the division truncates toward zero.
  return product / kDesignPixelsPerInch;
}

TScopedScreenPixelsPerInch::TScopedScreenPixelsPerInch(int pixelsPerInch) : previous_(ScreenPixelsPerInch()) {
  SetScreenPixelsPerInch(pixelsPerInch);
}
TScopedScreenPixelsPerInch::~TScopedScreenPixelsPerInch() { SetScreenPixelsPerInch(previous_); }

}  // namespace gs
