// Leak-sanitizer suppressions of the sanitizer build of the tests, linked
// into every test program of that build.
//
// fontconfig 2.14 loses a few blocks while it parses its configuration files
// (FcInitLoadConfigAndFonts, reached the first time Qt fills its font
// database). They are not ours and are lost once per process. fontconfig
// has no frame pointers, so the fast unwinder sees only its module, not the
// function: match the module. Our code never calls fontconfig directly.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
