// The target option frames: flag sets read back as the targets store them,
// the Symbian copy box that needs compiling, the Windows resource types of
// a resource script, and the source-language frame with its custom
// definition and sample.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <string>

#include "editor/wizard/source_code_frames.h"
#include "editor/wizard/target_option_frames.h"
#include "platform/unicode.h"
#include "project/document_test_support.h"
#include "targets/windows/rc/rc_target.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

TEST(OptionFramesTest, FlagSetsAndDefaults) {
  TWindowsBinaryOutputFilesFrame binary;
  binary.SetItems({oiResourceLibrary, oiMultilingualFile});
  EXPECT_FALSE(binary.LocalizedCheck()->isChecked());
  EXPECT_TRUE(binary.ResourceCheck()->isChecked());
  // The localized file is bit 1, and the two chosen items make up 2 + 4 = 6. Clicking the
  // localized box below adds its bit and gives 7.
  EXPECT_EQ(binary.GetItems().Bits(), 6u);
  EXPECT_EQ(binary.ItemCount(), 2);
  int changes = 0;
  // Attached after SetItems, so the count covers the click alone.
  binary.OnChange = [&](TGsFrame&) { ++changes; };
  binary.LocalizedCheck()->click();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(binary.GetItems().Bits(), 7u);

  TLocalizedMultilingualOutputFilesFrame xmlOutputs;
  xmlOutputs.SetItems({oiLocalizedFile, oiResourceLibrary});
  // A flag without a box in the frame is lost on the way: 1 + 2 goes in and 1 comes back.
  EXPECT_EQ(xmlOutputs.GetItems().Bits(), 1u) << "the frame has no resource-file box";

  TVclOptionsFrame vcl;
  EXPECT_EQ(vcl.GetOptions(), 3u);
  EXPECT_EQ(vcl.GetScaling(), 0);
  vcl.SetOptions(4);
  vcl.SetScaling(2);
  EXPECT_TRUE(vcl.ScalingRadio(2)->isChecked());
  // SetOptions replaces the whole set. Were 4 added to the default 3, this would read 7.
  EXPECT_EQ(vcl.GetOptions(), 4u);
  vcl.SetDefaults();
  EXPECT_EQ(vcl.GetOptions(), 3u);
  EXPECT_EQ(vcl.GetScaling(), 0);

  TXmlOptionsFrame xml;
  EXPECT_EQ(xml.GetOptions(), 1u);
  EXPECT_EQ(xml.GetEntities(), 3u);
  // Bit n belongs to box n: 4 checks box 2 and clears boxes 0 and 1, which made up the default 3.
  xml.SetEntities(4);
  EXPECT_TRUE(xml.EntityCheck(2)->isChecked());
  EXPECT_FALSE(xml.EntityCheck(0)->isChecked());
}

TEST(OptionFramesTest, CopyingTheResourceNeedsCompilingButKeepsItsCheck) {
  TSymbianTasksFrame tasks;
  EXPECT_EQ(tasks.GetFlags(), 15u);
  EXPECT_TRUE(tasks.CopyRscCheck()->isEnabled());
  tasks.CompileCheck()->click();
  EXPECT_FALSE(tasks.CopyRscCheck()->isEnabled());
  EXPECT_TRUE(tasks.CopyRscCheck()->isChecked());
  // Only the compile bit is gone, 15 - 1 = 14. The copy box is disabled but still checked, so its
  // bit goes on counting.
  EXPECT_EQ(tasks.GetFlags(), 14u);
  // The value 3 contains the compile bit, so setting flags from code has to enable the copy box
  // again just as a click does.
  tasks.SetFlags(3);
  EXPECT_TRUE(tasks.CopyRscCheck()->isEnabled());
}

TEST(OptionFramesTest, NetProjectFileReportsOnlyARealChange) {
  TNetProjectFileFrame frame;
  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  frame.SetFileName("app.csproj");
  frame.SetFileName("app.csproj");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(frame.GetFileName(), "app.csproj");
  const std::string filter = WideToUtf8(TNetProjectFileFrame::DialogFilter());
  EXPECT_NE(filter.find("C# project files (*.csproj;*.csdproj)"), std::string::npos) << filter;
  EXPECT_NE(filter.find("*.bdsproj"), std::string::npos) << filter;
}

class WindowsResourcesFrameTest : public DocumentTest {};

TEST_F(WindowsResourcesFrameTest, TypesOfTheScriptCheckedUnlessExcluded) {
  RegisterWinRcTarget();
  // Three kinds of resource, an icon, a string table and a menu, give the three entries expected
  // below. The test writes no app.ico, so listing the types must not depend on it.
  WriteFile(Path("app.rc"),
            "1 ICON \"app.ico\"\n"
            "STRINGTABLE\nBEGIN\n  1 \"Hello\"\nEND\n"
            "100 MENU\nBEGIN\n  MENUITEM \"&Open\", 1\nEND\n");
  TWinRcTarget target;
  target.SetFileName(Path("app.rc"));
  TWindowsResourcesFrame frame;
  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  frame.LoadTypes(target);
  // Loading fills the whole list but reports a single change, not one for each entry.
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(frame.ListBox()->count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame.ListBox()->item(i)->checkState(), Qt::Checked);
  // Sorted by caption.
  EXPECT_LT(frame.ListBox()->item(0)->text(), frame.ListBox()->item(1)->text());

  TWinResourceItems excluded;
  // An unchecked entry is an excluded type, so unchecking one gives a set with one item.
  frame.ListBox()->item(1)->setCheckState(Qt::Unchecked);
  frame.GetExcluded(excluded);
  ASSERT_EQ(excluded.Count(), 1u);
  EXPECT_TRUE(frame.SameAsExcluded(excluded));
  TWinResourceItems none;
  EXPECT_FALSE(frame.SameAsExcluded(none));
  frame.SetDefaults();
  // The defaults exclude nothing, so every entry is checked again and the frame matches the empty
  // set.
  EXPECT_TRUE(frame.SameAsExcluded(none));
  frame.SetExcluded(excluded);
  EXPECT_EQ(frame.ListBox()->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(frame.ListBox()->item(0)->checkState(), Qt::Checked);
}

// ---- source language ---------------------------------------------------------------------

TEST(SourceCodeFrameTest, CustomDefinitionShowsOnlyForCustomSourceAndDrawsItsMarkers) {
  TSourceCodeFrame frame;
  frame.resize(400, 400);
  // Needed for the visibility checks: a child of a hidden window reports itself as not visible, so
  // the check on the custom frame would pass for the wrong reason.
  ASSERT_TRUE(gui_testing::ShowForTest(frame));
  EXPECT_EQ(frame.GetLanguage(), sclCpp);
  EXPECT_FALSE(frame.CustomFrame().isVisible());
  // Alphabetical by display name.
  QComboBox* combo = frame.LanguageCombo();
  // The strict comparison also rules out two entries with the same name.
  for (int i = 1; i < combo->count(); ++i) EXPECT_LT(combo->itemText(i - 1), combo->itemText(i));
  EXPECT_NE(frame.SamplePanel()->text().indexOf("/* This is a block comment */"), -1);

  int changes = 0;
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  // The entry is found by its value, since its position depends on the sorted names. Setting the
  // index from code does not raise activated, which Qt sends for a choice by the user, so the
  // signal is emitted by hand.
  combo->setCurrentIndex(combo->findData(static_cast<int>(sclCustom)));
  emit combo->activated(combo->currentIndex());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(frame.CustomFrame().isVisible());
  EXPECT_GT(frame.SampleGroup()->y(), frame.CustomFrame().y()) << "the sample moves below the definition";
  const std::string sample = WideToUtf8(frame.SampleText());
  EXPECT_EQ(sample.rfind("/* This is a block comment */\r\n", 0), 0u) << sample;
  EXPECT_NE(sample.find("// This is a comment"), std::string::npos);
  EXPECT_NE(sample.find("\"<b>This is a string</b>\""), std::string::npos);

  // Without an end marker there is no block comment line.
  frame.CustomFrame().EndCommentEdit()->setText("");
  // With the block comment line gone, the sample has to begin with its first line of code.
  EXPECT_EQ(WideToUtf8(frame.SampleText()).rfind("if (i > 0)", 0), 0u);
  // The two quotes treat an empty box differently: the string quote falls back to the double
  // quote, while the character quote is stored as 0, meaning none.
  frame.CustomFrame().StringEdit()->setText("");
  frame.CustomFrame().CharEdit()->setText("");
  frame.CustomFrame().EscapeEdit()->setText("\\");
  frame.CustomFrame().LineCommentEdit()->setText("#");
  const TSourceCode& code = frame.GetSourceCode();
  EXPECT_EQ(code.Language, sclCustom);
  EXPECT_EQ(code.StringChar, u'"') << "an empty string quote stores the double quote";
  EXPECT_EQ(code.CharChar, 0);
  EXPECT_EQ(code.EscapeChar, u'\\');
  EXPECT_EQ(WideToUtf8(code.LineComment), "#");
  EXPECT_TRUE(code.EndComment.empty());
  gui_testing::GrabToGallery(frame, "editor", "source_code_frame_custom");
}

TEST(SourceCodeFrameTest, LoadsALanguageAndTheLanguageOfAFileName) {
  TSourceCodeFrame frame;
  TSourceCode pascal;
  pascal.Language = sclPascal;
  frame.SetSourceCode(pascal);
  EXPECT_EQ(frame.GetLanguage(), sclPascal);
  EXPECT_EQ(WideToUtf8(frame.SampleText()).rfind("{ This is a block comment }", 0), 0u);
  // Only the name is given and no such file is written, so the language has to come from the
  // extension.
  frame.SetLanguageFromFileName("main.java");
  EXPECT_EQ(frame.GetSourceCode().Language, sclJava);

  TSourceCode custom;
  custom.Language = sclCustom;
  custom.StringChar = u'`';
  custom.CharChar = 0;
  custom.LineComment = u"--";
  frame.SetSourceCode(custom);
  EXPECT_EQ(frame.CustomFrame().StringEdit()->text().toStdString(), "`");
  EXPECT_TRUE(frame.CustomFrame().CharEdit()->text().isEmpty()) << "a character 0 shows empty";
  EXPECT_EQ(frame.CustomFrame().LineCommentEdit()->text().toStdString(), "--");
  // Resets the custom definition along with the language: the line comment goes from "--" back to
  // "//", even though the definition is no longer in use.
  frame.SetDefaults();
  EXPECT_EQ(frame.GetLanguage(), sclCpp);
  EXPECT_EQ(frame.CustomFrame().LineCommentEdit()->text().toStdString(), "//");
}

}  // namespace
}  // namespace gs::testing
