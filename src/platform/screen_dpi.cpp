#include "platform/screen_dpi.h"

#include <atomic>

namespace gs {

namespace {
constexpr int kDefaultScreenPixelsPerInch = 96;
std::atomic<int> gScreenDpi{kDefaultScreenPixelsPerInch};
}  // namespace

int ScreenPixelsPerInch() { return gScreenDpi.load(); }

void SetScreenPixelsPerInch(int pixelsPerInch) {
  gScreenDpi = pixelsPerInch > 0 ? pixelsPerInch : kDefaultScreenPixelsPerInch;
}

}  // namespace gs
