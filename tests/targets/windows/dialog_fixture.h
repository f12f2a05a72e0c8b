// Builds, with mingw-w64's windres and gcc, a program with dialogs, menus,
// accelerators and strings in English (en-US) and German (de-DE): dialog 100
// (DIALOGEX) holds a control of every window class the system registers,
// dialog 101 the classes of other libraries (Borland's, rich edit, hot key,
// extended combo box), dialog 102 is a standard DIALOG; menu 200 is a
// MENUEX with types, states and help identifiers, menu 201 a standard
// MENU; accelerator table 300 holds Ctrl+O. The program creates dialog 100
// and prints its title and the text of every control ("id=text", UTF-8),
// and with "--show" shows it for a few seconds first.
#pragma once

#include <filesystem>
#include <string>

#include "tools/pe_fixture_builder.h"
#include "tools/test_files.h"

namespace gs::testing_tools {

// Generates a resource script and a C program as text, compiles them together and hands out the
// path of the executable or the reason there is none. CachedDialogFixture checks for the tools and
// runs BuildDialogFixture once, which joins an English and a German DialogFixtureRc into one
// script and links it with kDialogFixtureMain. The tests of a process share that one result, so
// they work on copies of the executable. Identifiers, positions and item order in the script are
// expected values in the dialog tests, so a change here needs a matching one there.
struct DialogFixture {
  std::string exe;
  std::string error;  // why the build failed, empty on success
  // Judges by error alone, so a step that fails must fill error; exe may already hold a path when
  // the link fails.
  bool ok() const { return error.empty(); }
};

// The identifiers of dialog 100's controls whose texts the program prints.
inline constexpr int kDialogTextIds[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};

// Called once per language with the same identifiers, so that each resource has two variants
// differing in language and text. The German texts are spelled in plain ASCII ("Oeffnen"), so the
// script depends on no code page.
inline std::string DialogFixtureRc(bool german) {
  // The statement holds for the resources after it until the next LANGUAGE. Primary and
  // sublanguage combine as sub << 10 | primary: 0x07, 0x01 gives 0x407 and 0x09, 0x01 gives 0x409,
  // the numbers the tests look up.
  const std::string language = german ? "LANGUAGE 0x07, 0x01\n" : "LANGUAGE 0x09, 0x01\n";
  // Returns std::string rather than a pointer, because the literals around each call are joined to
  // it with +.
  auto t = [german](const char* en, const char* de) { return std::string(german ? de : en); };
  std::string rc = language;
  // The tests count 26 controls and find 1007 at index 8, so insert new ones with care. Cancel
  // sits at 185, 180 in both languages, which is why a scan finds no German translation of its
  // position. The two labels with identifier -1 have nothing to be named by and get counter names,
  // #static1 and #static2.
  rc += "100 DIALOGEX 10, 20, 240, 200, 7000\n"
        "STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE\n"
        "EXSTYLE WS_EX_CONTEXTHELP\n"
        "CAPTION \"" + t("Settings", "Einstellungen") + "\"\n"
        "FONT 8, \"MS Shell Dlg\", 400, 0, 1\n"
        "BEGIN\n"
        "  LTEXT \"" + t("&Name:", "&Name:") + "\", 1001, 7, 7, 50, 8\n"
        "  EDITTEXT 1100, 60, 5, 100, 12, ES_AUTOHSCROLL, 0, 7100\n"
        "  CTEXT \"" + t("Centered", "Zentriert") + "\", 1002, 7, 20, 50, 8\n"
        "  RTEXT \"" + t("Right", "Rechts") + "\", 1003, 60, 20, 50, 8\n"
        "  AUTOCHECKBOX \"" + t("&Remember", "&Merken") + "\", 1004, 7, 32, 80, 10\n"
        "  AUTORADIOBUTTON \"" + t("&One", "&Eins") + "\", 1005, 7, 44, 50, 10\n"
        "  GROUPBOX \"" + t("Options", "Optionen") + "\", 1006, 120, 30, 110, 40\n"
        "  DEFPUSHBUTTON \"OK\", IDOK, 130, 180, 50, 14\n"
        "  PUSHBUTTON \"" + t("Cancel", "Abbrechen") + "\", 1007, 185, 180, 50, 14, WS_DISABLED\n"
        "  LISTBOX 1101, 7, 60, 60, 30, LBS_NOINTEGRALHEIGHT | WS_VSCROLL\n"
        "  COMBOBOX 1102, 70, 60, 45, 60, CBS_DROPDOWNLIST\n"
        "  SCROLLBAR 1103, 7, 95, 60, 10\n"
        "  CONTROL \"\", 1104, \"Static\", SS_ETCHEDFRAME, 70, 95, 40, 10\n"
        "  CONTROL \"\", 1105, \"Static\", SS_GRAYRECT, 115, 95, 10, 10\n"
        "  ICON 1, 1106, 130, 95, 20, 20\n"
        "  CONTROL \"\", 1107, \"msctls_progress32\", 0, 7, 110, 60, 10\n"
        "  CONTROL \"\", 1108, \"msctls_trackbar32\", TBS_AUTOTICKS | TBS_BOTH, 70, 110, 60, 15\n"
        "  CONTROL \"\", 1109, \"msctls_updown32\", 0, 135, 110, 10, 14\n"
        "  CONTROL \"\", 1110, \"SysAnimate32\", 0, 150, 110, 20, 20\n"
        "  CONTROL \"\", 1111, \"SysDateTimePick32\", DTS_SHOWNONE, 7, 130, 80, 12\n"
        "  CONTROL \"\", 1112, \"SysIPAddress32\", 0, 90, 130, 80, 12\n"
        "  CONTROL \"\", 1113, \"SysListView32\", 0, 7, 145, 60, 30\n"
        "  CONTROL \"\", 1114, \"SysTabControl32\", 0, 70, 145, 60, 30\n"
        "  CONTROL \"\", 1115, \"SysTreeView32\", 0, 135, 145, 60, 30, WS_EX_CLIENTEDGE\n"
        "  LTEXT \"\", -1, 200, 7, 30, 8\n"
        "  LTEXT \"\", -1, 200, 17, 30, 8\n"
        "END\n\n";
  // The program does not create this dialog, so its classes need not be registered at run time;
  // only its template is read.
  rc += "101 DIALOGEX 0, 0, 200, 100\n"
        "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_THICKFRAME\n"
        "CAPTION \"" + t("Other classes", "Andere Klassen") + "\"\n"
        "FONT 8, \"MS Shell Dlg\"\n"
        "BEGIN\n"
        "  CONTROL \"" + t("Go", "Los") + "\", 2001, \"BorBtn\", 0, 5, 5, 40, 14\n"
        "  CONTROL \"" + t("Label", "Beschriftung") + "\", 2002, \"BorStatic\", 0, 50, 5, 40, 10\n"
        "  CONTROL \"" + t("Check", "Pruefen") + "\", 2003, \"BorCheck\", 0, 5, 25, 40, 10\n"
        "  CONTROL \"" + t("Radio", "Funk") + "\", 2004, \"BorRadio\", 0, 50, 25, 40, 10\n"
        "  CONTROL \"\", 2005, \"BorShade\", 0, 5, 40, 40, 10\n"
        "  CONTROL \"\", 2006, \"RICHEDIT\", 0, 50, 40, 40, 10\n"
        "  CONTROL \"\", 2007, \"msctls_hotkey32\", 0, 5, 55, 40, 10\n"
        "  CONTROL \"\", 2008, \"ComboBoxEx32\", CBS_DROPDOWN, 50, 55, 40, 40\n"
        "  CONTROL \"\", 2009, \"MyOwnClass\", 0, 5, 70, 40, 10\n"
        "END\n\n";
  // Has neither DS_SETFONT nor a FONT line, so this template carries no font.
  rc += "102 DIALOG 0, 0, 120, 40\n"
        "STYLE WS_POPUP | WS_BORDER\n"
        "CAPTION \"" + t("Plain", "Einfach") + "\"\n"
        "BEGIN\n"
        "  LTEXT \"" + t("Standard template", "Standardvorlage") + "\", 3001, 5, 5, 110, 8\n"
        "  PUSHBUTTON \"OK\", IDOK, 35, 20, 50, 14\n"
        "END\n\n";
  // The pop-ups and the separator share identifier 0, which makes the scan name them 0, #0_0 and
  // #0_1. The doubled backslash leaves \t in the script, which the resource compiler turns into
  // the tab before the shortcut text.
  rc += "200 MENUEX\n"
        "BEGIN\n"
        "  POPUP \"" + t("&File", "&Datei") + "\", 0, 0, 0, 9100\n"
        "  BEGIN\n"
        "    MENUITEM \"" + t("&Open\\tCtrl+O", "&Oeffnen\\tStrg+O") + "\", 201, MFT_STRING, MFS_DEFAULT\n"
        "    MENUITEM \"\", 0, MFT_SEPARATOR\n"
        "    MENUITEM \"" + t("&Recent", "&Zuletzt") + "\", 202, MFT_STRING | MFT_RADIOCHECK, MFS_CHECKED\n"
        "    MENUITEM \"" + t("E&xit", "&Beenden") + "\", 203, MFT_STRING, MFS_GRAYED\n"
        "  END\n"
        "  POPUP \"" + t("&Help", "&Hilfe") + "\", 0, 0, 0, 9200\n"
        "  BEGIN\n"
        "    MENUITEM \"" + t("&About", "&Info") + "\", 204\n"
        "  END\n"
        "END\n\n";
  // The grayed item comes last on purpose of the flags: the test expects 0x81 for it, grayed
  // (0x01) together with end of menu (0x80).
  rc += "201 MENU\n"
        "BEGIN\n"
        "  POPUP \"" + t("&Edit", "&Bearbeiten") + "\"\n"
        "  BEGIN\n"
        "    MENUITEM \"" + t("&Copy", "&Kopieren") + "\", 301\n"
        "    MENUITEM SEPARATOR\n"
        "    MENUITEM \"" + t("&Paste", "&Einfuegen") + "\", 302, GRAYED\n"
        "  END\n"
        "END\n\n";
  // Four entries of 8 bytes make the 32 bytes a test checks, with the end flag in the last one at
  // offset 24. Command 201 appears twice, so its second entry is named #201_0.
  rc += "300 ACCELERATORS\n"
        "BEGIN\n"
        "  \"O\", 201, VIRTKEY, CONTROL\n"
        "  VK_F1, 204, VIRTKEY\n"
        "  \"a\", 203, ASCII\n"
        "  \"O\", 201, VIRTKEY, ALT\n"
        "END\n\n";
  // Blocks hold 16 strings each and are numbered from 1, so strings 1 and 2 both lie in block 1.
  rc += "STRINGTABLE\n"
        "BEGIN\n"
        "  1 \"" + t("Hello, world", "Hallo, Welt") + "\"\n"
        "  2 \"" + t("Ready", "Bereit") + "\"\n"
        "END\n\n";
  return rc;
}

// Exits with 1 when the dialog cannot be created. The "cancel" line turns the button's corner from
// screen pixels into dialog units: MapDialogRect gives the pixels of 4 by 8 units, so with 6
// pixels per 4 units a left edge of 225 prints 225 * 4 / 6 = 150. Output is flushed before --show
// starts its six-second message loop, so the lines are out while the window is still up.
inline const char* kDialogFixtureMain = R"C(#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <string.h>
static INT_PTR CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) { (void)h; (void)w; (void)l; return m == WM_INITDIALOG; }
static void Print(const char* key, const WCHAR* text) {
  char out[1024];
  int m = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, NULL, NULL);
  if (m <= 0) out[0] = 0;
  printf("%s=%s\n", key, out);
}
int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES};
  InitCommonControlsEx(&icc);
  HWND dialog = CreateDialogParamW(GetModuleHandleW(NULL), MAKEINTRESOURCEW(100), NULL, Proc, 0);
  if (!dialog) { printf("error=%lu\n", GetLastError()); return 1; }
  WCHAR buf[512];
  GetWindowTextW(dialog, buf, 512);
  Print("title", buf);
  static const int ids[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
  for (unsigned i = 0; i < sizeof ids / sizeof *ids; ++i) {
    char key[16];
    GetDlgItemTextW(dialog, ids[i], buf, 512);
    snprintf(key, sizeof key, "%d", ids[i]);
    Print(key, buf);
  }
  RECT r;
  GetWindowRect(GetDlgItem(dialog, 1007), &r);
  MapWindowPoints(NULL, dialog, (POINT*)&r, 2);
  RECT units = {0, 0, 4, 8};
  MapDialogRect(dialog, &units);
  printf("cancel=%ld,%ld\n", r.left * 4 / units.right, r.top * 8 / units.bottom);
  LoadStringW(GetModuleHandleW(NULL), 1, buf, 512);
  Print("string1", buf);
  fflush(stdout);
  if (argc > 1 && strcmp(argv[1], "--show") == 0) {
    ShowWindow(dialog, SW_SHOW);
    DWORD end = GetTickCount() + 6000;
    MSG msg;
    while (GetTickCount() < end) {
      while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) { TranslateMessage(&msg); DispatchMessageW(&msg); }
      Sleep(20);
    }
  }
  DestroyWindow(dialog);
  return 0;
}
)C";

// Builds the program into dir (created when missing).
inline DialogFixture BuildDialogFixture(const std::filesystem::path& dir) {
  DialogFixture f;
  std::filesystem::create_directories(dir);
  const std::string d = dir.string();
  const std::string pre = MingwPrefix(PeArch::kX64);
  // The icon follows the German half and so falls under its LANGUAGE statement; it exists in one
  // language only. The headers supply the style names the script uses.
  WriteText(dir / "dialogs.rc", "#include <windows.h>\n#include <commctrl.h>\n" + DialogFixtureRc(false) +
                                    DialogFixtureRc(true) + "1 ICON \"one.ico\"\n");
  // Must exist before windres runs, since the script pulls it in as icon 1, which control 1106
  // shows.
  WriteBinary(dir / "one.ico", MakeIconFile(false));
  WriteText(dir / "main.c", kDialogFixtureMain);
  if (!RunTool(pre + "windres", {"-I", d, "-i", "dialogs.rc", "-o", "dialogs.res.o"}, d, f.error)) return f;
  f.exe = (dir / "dialogs.exe").string();
  // The library stands after the objects because the linker resolves symbols in order; it supplies
  // InitCommonControlsEx.
  if (!RunTool(pre + "gcc", {"-o", f.exe, "main.c", "dialogs.res.o", "-lcomctl32"}, d, f.error)) return f;
  return f;
}

// The program, built once per test process below the test folder; its
// error says why it is not there.
inline const DialogFixture& CachedDialogFixture() {
  // A static local is initialised once, even with several threads, and a failure is kept as well:
  // later calls return the same error without another build.
  static const DialogFixture built = [] {
    DialogFixture f;
    const std::string missing = Missing(PeArch::kX64);
    if (!missing.empty()) {
      // DIALOGS_REQUIRE_FIXTURE tests for this exact prefix: with it a test is skipped, while any
      // other error fails the test.
      f.error = "skipped: " + missing;
      return f;
    }
    return BuildDialogFixture(TestWorkDir("winres-dialogs"));
  }();
  return built;
}

}  // namespace gs::testing_tools
