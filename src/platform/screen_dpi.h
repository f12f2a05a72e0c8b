// The one screen resolution of the program: the pixels per inch that forms
// scale to and that font heights are measured in. The form model and the
// user-interface toolkit both read it, so it lives here, once.
#pragma once

namespace gs {

// 96 until the program sets another.
int ScreenPixelsPerInch();
// Values below 1 return to 96.
void SetScreenPixelsPerInch(int pixelsPerInch);

}  // namespace gs
