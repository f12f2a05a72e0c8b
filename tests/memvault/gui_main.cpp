// The memory manager's tests run offscreen in one QApplication (see
// tools/gui_test_support.h).
#include "tools/gui_test_support.h"

GS_GUI_TEST_MAIN()
