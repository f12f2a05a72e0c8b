// What the Visual Basic target tests share: a German project with the
// Visual Basic classes registered, a form file written after the format
// (control arrays, nested containers, property groups, side-file values,
// menus, comments and code), and helpers over lines and the stand-in tool.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "targets/other/file_target_test_support.h"
#include "targets/windows/vb/vb_targets.h"

namespace gs::testing {

// Lines of a CRLF text.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A main form: the form's own properties with a Font group and a side-file
// icon, a frame holding a check box, two elements of the control array
// Command1, a label whose caption lies in the side file, a menu with a
// sub-item, the attribute lines and code with a string.
inline std::string MainFormText() {
  return CrLf({
      "VERSION 5.00",
      "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"",
      "Begin VB.Form frmMain ",
      "   Caption         =   \"Main \"\"Window\"\"\"",
      "   ClientHeight    =   3195",
      "   ClientLeft      =   60",
      "   ClientTop       =   345",
      "   ClientWidth     =   4680",
      "   Icon            =   \"frmMain.frx\":0000",
      "   LinkTopic       =   \"Form1\"",
      "   StartUpPosition =   3  'Windows Default",
      "   BeginProperty Font ",
      "      Name            =   \"MS Sans Serif\"",
      "      Size            =   8.25",
      "      Charset         =   0",
      "      Weight          =   400",
      "      Underline       =   0   'False",
      "   EndProperty",
      "   Begin VB.Frame fraOptions ",
      "      Caption         =   \"Options\"",
      "      Height          =   1215",
      "      Left            =   120",
      "      TabIndex        =   2",
      "      Top             =   120",
      "      Width           =   2415",
      "      Begin VB.CheckBox chkSave ",
      "         Caption         =   \"&Save on exit\"",
      "         Height          =   255",
      "         Left            =   120",
      "         TabIndex        =   3",
      "         Top             =   360",
      "         Width           =   1935",
      "      End",
      "   End",
      "   Begin VB.CommandButton Command1 ",
      "      Caption         =   \"Cancel\"",
      "      BeginProperty Font ",
      "         Name            =   \"Arial\"",
      "         Size            =   9",
      "      EndProperty",
      "      Height          =   375",
      "      Index           =   2",
      "      Left            =   1560",
      "      TabIndex        =   1",
      "      Top             =   2640",
      "      Width           =   1215",
      "   End",
      "   Begin VB.CommandButton Command1 ",
      "      Caption         =   \"OK\"",
      "      Height          =   375",
      "      Index           =   1",
      "      Left            =   240",
      "      TabIndex        =   0",
      "      Top             =   2640",
      "      Width           =   1215",
      "   End",
      "   Begin VB.Label lblInfo ",
      "      Caption         =   \"frmMain.frx\":0442",
      "      Height          =   615",
      "      Left            =   2640",
      "      TabIndex        =   4",
      "      Top             =   240",
      "      Width           =   1815",
      "   End",
      "   Begin VB.Menu mnuFile ",
      "      Caption         =   \"&File\"",
      "      Begin VB.Menu mnuFileExit ",
      "         Caption         =   \"E&xit\"",
      "         Shortcut        =   ^Q",
      "      End",
      "   End",
      "End",
      "Attribute VB_Name = \"frmMain\"",
      "Attribute VB_GlobalNameSpace = False",
      "Attribute VB_Creatable = False",
      "Attribute VB_PredeclaredId = True",
      "Attribute VB_Exposed = False",
      "Option Explicit",
      "",
      "Private Sub Command1_Click(Index As Integer)",
      "    MsgBox \"Hello world\"",
      "End Sub",
  });
}

// The side file's bytes: an icon at 0 and a long caption at 0x442, as the
// IDE keeps them (the content is opaque to the reader).
inline std::string SideFileBytes() {
  std::string bytes(0x442, '\x01');
  bytes += std::string("\x0c\x00\x00\x00Long caption", 16);
  return bytes;
}

// Compares a dump with tests/targets/windows/<name>.expected.txt; gtest
// shows the difference line by line.
inline void ExpectVbGolden(const std::string& name, const std::string& dump) {
  const std::string path = std::string(GS_SOURCE_DIR) + "/tests/targets/windows/" + name + ".expected.txt";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << "missing " << path << "; the dump is:\n" << dump;
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(dump, expected) << "golden file " << path;
}

class VbTargetTest : public FileTargetTest {
 protected:
  void RegisterClasses() override { RegisterVisualBasicTargets(); }

  // The stand-in's log: one "cwd <folder>" line, the arguments, "--".
  std::string StandInLog() const { return Path("standin.log"); }
  void UseStandIn() {
    ::setenv("GS_STANDIN_LOG", StandInLog().c_str(), 1);
    ::unsetenv("GS_STANDIN_EXIT");
    ::unsetenv("GS_STANDIN_OUTPUT");
    ::unsetenv("GS_STANDIN_HSX");
  }
  void TearDown() override {
    ::unsetenv("GS_STANDIN_LOG");
    ::unsetenv("GS_STANDIN_EXIT");
    ::unsetenv("GS_STANDIN_OUTPUT");
    ::unsetenv("GS_STANDIN_HSX");
    FileTargetTest::TearDown();
  }
  // The runs the stand-in recorded, each its lines without the "--".
  std::vector<std::vector<std::string>> StandInRuns() const {
    std::vector<std::vector<std::string>> runs(1);
    for (const std::string& line : SplitLines(ReadFile(StandInLog()))) {
      if (line == "--") {
        runs.emplace_back();
        continue;
      }
      runs.back().push_back(line);
    }
    runs.pop_back();
    return runs;
  }
};

}  // namespace gs::testing
