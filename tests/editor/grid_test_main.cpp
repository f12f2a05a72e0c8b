// The editor's test program: the GUI frame (offscreen platform, one
// application, the XDG folders of the run).
#include "tools/gui_test_support.h"

GS_GUI_TEST_MAIN()
