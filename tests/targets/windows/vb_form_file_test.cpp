// Visual Basic form files: the model a form file reads into, the copy a
// build writes (the same bytes without translations, only the translated
// lines changed with them, the side file beside it) and the errors of
// malformed files.
#include <gtest/gtest.h>

#include "formmodel/components/platform_properties.h"
#include "formmodel/graph/menu_model.h"
#include "targets/windows/vb_test_support.h"
#include "tools/expect_throw.h"
#include "tools/winres_test_support.h"

namespace gs::testing {
namespace {

// Fixture for Visual Basic forms. A test adds a form file, scans it, looks at the model or
// translates its links, then builds and compares the files written.
class VbFormFileTest : public VbTargetTest {
 protected:
  TVisualBasicFormTarget* AddMainForm() {
    // Both files are on disk before the target is added, as the form's lines refer to the side
    // file by name.
    WriteFile(Path("frmMain.frm"), MainFormText());
    WriteFile(Path("frmMain.frx"), SideFileBytes());
    return AddFileTarget<TVisualBasicFormTarget>(Path("frmMain.frm"));
  }
  // Searches the whole tree below the parent. The result is null when nothing has that name or
  // when the object found is not a component, and the tests use the null to prove that a name is
  // absent.
  static TRadComponent* Find(TRadComponent& parent, const char16_t* name) {
    return dynamic_cast<TRadComponent*>(parent.FindGraphDeep(name));
  }
};

TEST_F(VbFormFileTest, ReadsNestedControlsArraysAndGroupsIntoTheModel) {
  TVisualBasicFormTarget* target = AddMainForm();
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  TVbForm& form = target->Form();
  EXPECT_EQ(form.GetName(), u"frmMain");
  EXPECT_EQ(form.GetTypeName(), "VB.Form");
  // A quote inside a value is doubled in the file: "Main ""Window""" is read as Main "Window".
  EXPECT_EQ(form.GetCaptionLink()->GetNative(), u"Main \"Window\"");

  // Control-array elements take their index into the name.
  TRadComponent* cancel = Find(form, u"Command12");
  TRadComponent* ok = Find(form, u"Command11");
  ASSERT_TRUE(cancel && ok);
  EXPECT_EQ(cancel->GetCaptionLink()->GetNative(), u"Cancel");
  EXPECT_EQ(ok->GetCaptionLink()->GetNative(), u"OK");
  // With the index joined to the name, the bare array name must not find anything.
  EXPECT_EQ(Find(form, u"Command1"), nullptr);

  // The check box sits inside the frame.
  TRadComponent* frame = Find(form, u"fraOptions");
  ASSERT_TRUE(frame);
  // The search starts at the frame and not at the form, so a check box placed beside the frame
  // would not be found.
  TRadComponent* check = frame->FindComponent(u"chkSave");
  ASSERT_TRUE(check);
  EXPECT_EQ(check->GetCaptionLink()->GetNative(), u"&Save on exit");

  // A caption kept in the side file is no row.
  TRadComponent* label = Find(form, u"lblInfo");
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->GetCaptionLink()->GetNative().empty());

  // Menu items go below the form's "Menu", nested as in the file.
  auto* menu = dynamic_cast<TRadMenu*>(form.FindComponent(u"Menu"));
  ASSERT_TRUE(menu);
  auto* file = dynamic_cast<TRadMenuItem*>(menu->FindComponent(u"mnuFile"));
  ASSERT_TRUE(file);
  // The search starts at mnuFile, which shows that the exit item hangs below it.
  ASSERT_TRUE(file->FindComponent(u"mnuFileExit"));
  EXPECT_EQ(file->GetCaptionLink()->GetNative(), u"&File");

  // The code's string is a row of the "Source" node.
  auto* source = dynamic_cast<TVbSourceNode*>(target->FindNode(u"Source"));
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->RootItem().FindLinkOf<TStringLink>(u"Hello world"));
  // The menu has a node of its own (the form's only other child is its
  // source), listing the rows of the items' captions.
  auto* menuNode = dynamic_cast<TVbMenuNode*>(target->FindNode(u"Menu"));
  ASSERT_TRUE(menuNode);
  // The node must hand out the very menu object found in the form, not a second one built for
  // display.
  EXPECT_EQ(menuNode->GetMenu(), menu);
  const std::vector<TRow*> rows = menuNode->MenuRows();
  // Rows are compared by address: the list has to hold the row of the caption link itself, not one
  // with equal text.
  EXPECT_NE(std::find(rows.begin(), rows.end(), file->GetCaptionLink()->GetRow()), rows.end());
}

TEST_F(VbFormFileTest, TheModelOfTheMainFormDumpsAsExpected) {
  TVisualBasicFormTarget* target = AddMainForm();
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  // The dump covers the whole model, so it also catches changes in properties that the test above
  // does not look at.
  ExpectVbGolden("vb_main_form", DumpFormModel(target->Form()));
}

TEST_F(VbFormFileTest, UntranslatedBuildWritesTheSameBytesAndCopiesTheSideFile) {
  TVisualBasicFormTarget* target = AddMainForm();
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const std::string output = OutputFor(*target, 0);
  // If the output path were the source path, the comparison below would read the input back and
  // pass without a build having written anything.
  ASSERT_NE(output, target->GetFileName());
  EXPECT_EQ(ReadFile(output), MainFormText());
  // The side file keeps its name in the output folder, because the form's lines still refer to it
  // as frmMain.frx.
  const std::string side = (std::filesystem::path(output).parent_path() / "frmMain.frx").string();
  EXPECT_EQ(ReadFile(side), SideFileBytes());
}

TEST_F(VbFormFileTest, TranslationsChangeOnlyTheirLines) {
  TVisualBasicFormTarget* target = AddMainForm();
  Scan();
  TVbForm& form = target->Form();
  // The quotes in this translation test the way back: Haupt"fenster" has to be written as
  // "Haupt""fenster""", each inner quote doubled.
  Translate(form.GetCaptionLink(), u"Haupt\"fenster\"");
  Translate(Find(form, u"Command12")->GetCaptionLink(), u"Abbrechen");
  Translate(Find(form, u"mnuFile")->GetCaptionLink(), u"&Datei");
  auto* source = dynamic_cast<TVbSourceNode*>(target->FindNode(u"Source"));
  ASSERT_TRUE(source);
  Translate(source->RootItem().FindLinkOf<TStringLink>(u"Hello world"), u"Hallo Welt");
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());

  const std::vector<std::string> before = SplitLines(MainFormText());
  const std::vector<std::string> after = SplitLines(ReadFile(OutputFor(*target, 0)));
  // Equal line counts are needed before the loop, which uses one index for both lists.
  ASSERT_EQ(after.size(), before.size());
  // Collecting each differing pair in file order checks two things at once: the four translations
  // arrive in their lines, and no other line changes, not even in its spacing.
  std::vector<std::pair<std::string, std::string>> changed;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) changed.emplace_back(before[i], after[i]);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"   Caption         =   \"Main \"\"Window\"\"\"", "   Caption         =   \"Haupt\"\"fenster\"\"\""},
      {"      Caption         =   \"Cancel\"", "      Caption         =   \"Abbrechen\""},
      {"      Caption         =   \"&File\"", "      Caption         =   \"&Datei\""},
      {"    MsgBox \"Hello world\"", "    MsgBox \"Hallo Welt\""},
  };
  EXPECT_EQ(changed, expected);
  // The side file's offsets hold: it is copied as it was.
  const std::string side = (std::filesystem::path(OutputFor(*target, 0)).parent_path() / "frmMain.frx").string();
  EXPECT_EQ(ReadFile(side), SideFileBytes());
}

TEST_F(VbFormFileTest, GroupPropertiesAreNamedWithTheirGroup) {
  // A stream over the lines alone: the property the component sees is
  // Font.Name, the written line keeps the plain name.
  const std::string text = CrLf({"VERSION 5.00", "Begin VB.Form F ", "   BeginProperty Font ",
                                 "      Name            =   \"Arial\"", "   EndProperty", "End"});
  // The tests that compare Output() pass true as the last argument.
  TVbStream stream("F.frm", text, true);
  AnsiString className, name;
  // The calls must follow the order of the lines, as each one takes the next. The VERSION line
  // needs no call of its own, yet it has to turn up in the output.
  stream.ReadBeginLine(className, name);
  EXPECT_EQ(className, "VB.Form");
  EXPECT_EQ(name, "F");
  EXPECT_EQ(stream.ReadBeginProperty(), "Font");
  TVbProperty property;
  stream.ReadPropertyLine(property, 1252);
  property.Prefix = "Font";
  // The stream delivers the plain name; the caller adds the group. The short name must still be
  // "Name", since that is what belongs in the line when it is written back.
  property.SetName("Font." + property.GetName());
  EXPECT_EQ(property.GetShortName(), "Name");
  EXPECT_EQ(property.Value, u"Arial");
  EXPECT_EQ(property.Kind, vbkString);
  stream.WritePropertyLine(property, 1252);
  // The begin and end lines are only read here, with no write call for them, so the output
  // compared below can match only if reading them also passes them on.
  stream.ReadEndProperty();
  stream.ReadEndLine();
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(stream.Output(), text);
}

TEST_F(VbFormFileTest, PropertyLinesSplitIntoTheirParts) {
  struct Case {
    const char* line;
    const char* name;
    TVbValueKind kind;
    const char16_t* value;
    const char16_t* comment;
    bool side;
  };
  // The table covers doubled quotes, a comment after an apostrophe, a quoted file name followed by
  // an offset, an empty string without spaces around the equals sign, and a bare value. For
  // "f.frx":0000 the value is only f.frx, while the offset must survive for the line to be written
  // back.
  const Case cases[] = {
      {"   Caption = \"a \"\"b\"\"\"", "Caption", vbkString, u"a \"b\"", u"", false},
      {"   Underline       =   0   'False", "Underline", vbkValue, u"0", u"False", false},
      {"   Icon            =   \"f.frx\":0000", "Icon", vbkString, u"f.frx", u"", true},
      {"   Tag=\"\"", "Tag", vbkString, u"", u"", false},
      {"   Shortcut        =   ^Q", "Shortcut", vbkValue, u"^Q", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = CrLf({"VERSION 5.00", c.line});
    // A new stream for each case keeps the side file reference of one line from showing up in the
    // next.
    TVbStream stream("F.frm", text, true);
    TVbProperty property;
    stream.ReadPropertyLine(property, 1252);
    EXPECT_EQ(property.GetName(), c.name);
    EXPECT_EQ(property.Kind, c.kind);
    EXPECT_EQ(property.Value, c.value);
    EXPECT_EQ(property.Comment, c.comment);
    EXPECT_EQ(stream.HasSideFileReference(), c.side);
    stream.WritePropertyLine(property, 1252);
    // An unchanged property must give back the line exactly, including its column spacing and the
    // trailing comment.
    EXPECT_EQ(stream.Output(), text);
  }
}

TEST_F(VbFormFileTest, MalformedFilesRaiseTheirErrors) {
  struct Case {
    std::vector<std::string> lines;
    const char16_t* message;  // a part of the message
  };
  const Case cases[] = {
      {{"VERSION 5.00", "Begin VB.Form F ", "   Caption \"x\"", "End"}, u"= expected in line 3"},
      {{"VERSION 5.00", "Begin VB.Form F ", "   BeginProperty Font ", "      Name = \"x\""}, u"List index"},
      {{"VERSION 5.00", "Begin VB.Form F "}, u"List index"},
      {{"VERSION 5.00", "Attribute VB_Name = \"F\""}, u"List index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.lines));
    TVbStream stream("F.frm", CrLf(c.lines), false);
    TVbForm form;
    try {
      form.ReadForm(stream);
      // ADD_FAILURE does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      // Only a part of the message is compared, so wording around it may change.
      EXPECT_NE(e.Message().find(c.message), WideString::npos) << e.what();
    }
  }
}

TEST_F(VbFormFileTest, DamagedFormsRaiseOnlyErrors) {
  const std::string text = MainFormText();
  testing_tools::ExpectOnlyFormatErrors(std::vector<std::uint8_t>(text.begin(), text.end()), [](ByteSpan data) {
    // The stream takes text, so the bytes are copied into a string for each run.
    TVbStream stream("F.frm", std::string(data.begin(), data.end()), true);
    TVbForm form;
    form.ReadForm(stream);
  });
}

TEST_F(VbFormFileTest, DeeplyNestedBlocksAreRefused) {
  std::vector<std::string> lines{"VERSION 5.00"};
  for (int i = 0; i < 200; ++i) lines.push_back("Begin VB.Frame f" + std::to_string(i) + " ");
  // Each Begin gets its End, so a missing End cannot be the reason for the error; the depth of 200
  // is what the form has to refuse.
  for (int i = 0; i < 200; ++i) lines.push_back("End");
  TVbStream stream("F.frm", CrLf(lines), false);
  TVbForm form;
  EXPECT_THROW(form.ReadForm(stream), Exception);
}

TEST_F(VbFormFileTest, SideFilesOutsideTheFormsFolderAreNotCopied) {
  // The file has to exist, or its absence from the output would prove nothing.
  WriteFile(Path("secret.bin"), "secret");
  std::filesystem::create_directories(folder / "forms");
  // One reference climbs out of the form's folder and the other is an absolute path. Neither may
  // turn the build into a failure.
  WriteFile(Path("forms/F.frm"), CrLf({"VERSION 5.00", "Begin VB.Form F ", "   Icon = \"../secret.bin\":0000",
                                       "   Picture = \"/etc/hostname\":0000", "End"}));
  TVisualBasicFormTarget* target = AddFileTarget<TVisualBasicFormTarget>(Path("forms/F.frm"));
  Scan();
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const std::filesystem::path out = std::filesystem::path(OutputFor(*target, 0)).parent_path();
  // A copy that followed "../secret.bin" from the output folder would land one level above it, so
  // that is the place to look.
  EXPECT_FALSE(std::filesystem::exists(out.parent_path() / "secret.bin"));
}

TEST_F(VbFormFileTest, AFormWithoutCodeHasNoSourceNode) {
  WriteFile(Path("F.frm"), CrLf({"VERSION 5.00", "Begin VB.Form F ", "   Caption = \"Form\"", "End",
                                 "Attribute VB_Name = \"F\"", ""}));
  TVisualBasicFormTarget* target = AddFileTarget<TVisualBasicFormTarget>(Path("F.frm"));
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  // The Attribute line after End does not count as code, so there is nothing to hang a source node
  // on.
  EXPECT_EQ(target->FindNode(u"Source"), nullptr);
  EXPECT_EQ(target->Form().GetCaptionLink()->GetNative(), u"Form");
}

TEST_F(VbFormFileTest, APatternGivesEachFileANodeOfItsOwn) {
  WriteFile(Path("a.frm"), CrLf({"VERSION 5.00", "Begin VB.Form A ", "   Caption = \"Alpha\"", "End"}));
  WriteFile(Path("b.frm"), CrLf({"VERSION 5.00", "Begin VB.Form B ", "   Caption = \"Beta\"", "End"}));
  // With a pattern the forms are reached through nodes named after the files, and not through the
  // target's own Form().
  TVisualBasicFormTarget* target = AddFileTarget<TVisualBasicFormTarget>(Path("*.frm"));
  Scan();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  auto* a = dynamic_cast<TVbFormNode*>(target->FindNode(u"a.frm"));
  auto* b = dynamic_cast<TVbFormNode*>(target->FindNode(u"b.frm"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Form().GetCaptionLink()->GetNative(), u"Alpha");
  EXPECT_EQ(b->Form().GetCaptionLink()->GetNative(), u"Beta");
  // Only the second form is translated, and its output is found by asking for the localized name
  // of that one source file.
  Translate(b->Form().GetCaptionLink(), u"Zweite");
  Build();
  ASSERT_EQ(ErrorCount(), 0) << ::testing::PrintToString(LogLines());
  const std::string built = ReadFile(target->LocalizedFile().GetFileNameFor(Path("b.frm"), false));
  // Index 2 is the third line, after VERSION and Begin.
  EXPECT_EQ(SplitLines(built).at(2), "   Caption = \"Zweite\"");
}

}  // namespace
}  // namespace gs::testing
