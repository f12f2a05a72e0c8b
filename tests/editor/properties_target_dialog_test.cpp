// The target dialog family's bases: the file filter, finding a node's dialog,
// the load/save protocol through the node's edit command, the OK checks, the
// encodings page and the output page.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "editor/properties/localized_file_frame.h"
#include "editor/properties/project_dialogs.h"
#include "editor/properties/property_dialogs.h"
#include "editor/properties/target_dialog.h"
#include "editor_test_support.h"
#include "foundation/file_strings.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document/task.h"
#include "project/targets/file_targets.h"
#include "targets/other/text/ini_target.h"
#include "targets/other/text/key_target.h"
#include "tools/gui_test_support.h"
#include "uikit/combo_routines.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using gui_testing::AcceptDialog;
using gui_testing::Click;
using gui_testing::TModalScript;

// TFileData is given the addresses of these strings, not copies, so they sit at namespace scope
// and outlive each target that reads them.
const ResourceString SSampleTypeAB{"SSampleTypeAB", u"AB files"};
const ResourceString SSampleTypeC{"SSampleTypeC", u"C files"};

// A file target with the file types and encoding families a test gives it.
class TSampleFileTarget : public TFileTarget {
  GS_OBJECT(TSampleFileTarget)
 public:
  // These settings are static because AddTarget builds its targets with no arguments, and a test
  // can change them while a dialog is already open. They outlive a test, so SetUp puts them back.
  // GetFileType returns a reference into this vector, which assigning new types makes invalid, and
  // an index out of range throws from at().
  static inline std::vector<TFileData> Types;
  // An empty set does not mean no encodings: EncodingChoices answers 0 with the Unicode encodings
  // and code pages together.
  static inline TGsEncodingFamilies Families = 0;
  static inline TOutputItems Outputs{oiLocalizedFile};
  std::uint16_t GetFileCategories() const override { return 1; }
  int GetFileTypeCount() const override { return static_cast<int>(Types.size()); }
  const TFileData& GetFileType(int index) const override { return Types.at(static_cast<std::size_t>(index)); }
  TGsEncodingFamilies GetEncodingFamilies() const override { return Families; }
  TOutputItems GetOutputItems() const override { return Outputs; }
};

// It has no GS_OBJECT line of its own, unlike the sample target above, and its dialog lookup is
// expected to end at the name TCustomNodeDialog.
class TSampleCustomNode : public TCustomNode {
 public:
  AnsiString GetXliffDataType() const override { return "x"; }
};

// Each test gets a document with German as language 0 and Japanese as language 1, and the encoding
// rows of a dialog follow that order: RowEncoding(0) is German, RowEncoding(1) Japanese. Most
// tests drive a dialog directly with LoadFromNode, a change to its controls, and then AcceptDialog
// or SaveToNode; others go through EditProperties or AddTargetDialog and answer the modal dialogs
// with a script.
class PropertiesTest : public editor_testing::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    SetGlobalTask(&task_);
    SetGlobalOptions(options_.get());
    RegisterPropertyDialogs();
    TSampleFileTarget::Types = {{&SFileType55, "ini"}};
    TSampleFileTarget::Families = 0;
    TSampleFileTarget::Outputs = {oiLocalizedFile};
    doc_ = std::make_unique<TDocument>();
    doc_->AddLanguageCode("de");
    doc_->AddLanguageCode("ja");
    doc_->SetCurrentLanguage(0);
  }
  // The document goes first, while the dialogs, options and task it was set up with are still
  // registered. The global task points at a member of this fixture, so it must be cleared before
  // the fixture is destroyed.
  void TearDown() override {
    doc_.reset();
    UnregisterPropertyDialogs();
    SetGlobalOptions(nullptr);
    SetGlobalTask(nullptr);
    EditorTest::TearDown();
  }
  // The name may hold folders, as in "keys/a.txt", since the parent folders are made first. Binary
  // mode keeps "\n" as one byte on Windows too. The stream is a temporary that closes at the end
  // of its statement, so the file is complete when the path is returned.
  std::string Write(const std::string& name, const std::string& text = "[a]\nb=c\n") {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  // The document takes ownership, so the returned pointer is only borrowed and ends with doc_. The
  // cast is unchecked and relies on AddTargetFile returning the very object passed in.
  template <class T>
  T* AddTarget(const std::string& fileName) {
    return static_cast<T*>(doc_->AddTargetFile(fileName, std::make_unique<T>()));
  }

  TTask task_;
  std::unique_ptr<TDocument> doc_;
};

// ---- file filter -------------------------------------------------------------------------

TEST_F(PropertiesTest, FileFilterListsTheTypesAfterACombinedEntryWhenThereAreTwoOrMore) {
  // Two types with "a;b" and "c" give a first entry that joins their patterns in order,
  // *.a;*.b;*.c, followed by one entry for each type. One type gets no combined entry, and no
  // types leave just the entry for all files.
  struct Case {
    std::vector<TFileData> types;
    const char16_t* filter;
  } cases[] = {
      {{{&SFileType55, "ini"}}, u"Ini files (*.ini)|*.ini|All files (*.*)|*.*"},
      {{{&SSampleTypeAB, "a;b"}, {&SSampleTypeC, "c"}},
       u"Supported files (*.a;*.b;*.c)|*.a;*.b;*.c|AB files (*.a;*.b)|*.a;*.b|C files (*.c)|*.c|All files (*.*)|*.*"},
      {{}, u"All files (*.*)|*.*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.filter));
    TSampleFileTarget::Types = c.types;
    TSampleFileTarget target;
    EXPECT_EQ(BuildFileFilter(target), c.filter);
  }
}

// ---- finding and running a node's dialog ----------------------------------------------------

TEST_F(PropertiesTest, ANodeFindsTheDialogRegisteredUnderItsClassNameAndOtherwiseNone) {
  TSampleCustomNode custom;
  TNodeDialogClass found = custom.GetDialogClass();
  ASSERT_TRUE(found);
  EXPECT_EQ(found.Name, "TCustomNodeDialog");
  // The object returned by Create lives until the end of this statement, which keeps the raw
  // pointer valid for the cast.
  EXPECT_NE(dynamic_cast<TCustomNodeDialog*>(found.Create().get()), nullptr);
  EXPECT_FALSE(FindNodeDialogClass("TNoSuchNodeDialog"));
  TSampleFileTarget target;
  EXPECT_FALSE(target.GetDialogClass()) << "nothing is registered for the sample kind";
}

TEST_F(PropertiesTest, EditPropertiesLoadsShowsAndSavesOnceWithExistingSet) {
  TSampleFileTarget* target = AddTarget<TSampleFileTarget>(Write("app.ini"));
  // Building the project may already have marked it as modified, so the flag is cleared to let the
  // last check see the effect of the dialog alone.
  doc_->SetModified(false);
  // A registration of the sample kind's dialog for this test.
  bool existingAtSave = false;
  int saves = 0;
  // The probe reports through pointers because the edit command creates the dialog from the
  // registration, so the test holds no dialog to ask afterwards.
  struct TProbeDialog : TFileTargetDialog {
    bool* existing;
    int* saves;
    TProbeDialog(bool* e, int* s) : existing(e), saves(s) {}
    void SaveToNode(TNode& node) override {
      TFileTargetDialog::SaveToNode(node);
      // Only a save into the edited target counts; a call with another node passes through to the
      // base and leaves the counter alone.
      if (&node == EditedTarget()) {
        *existing = Existing;
        ++*saves;
      }
    }
  };
  // The name is the target's class name followed by "Dialog", the same pattern that leads a custom
  // node to TCustomNodeDialog. The factory refers to locals of the test, so it must not be used
  // after they are gone.
  TScopedDialog<INodeDialog> scoped([&] { return std::make_unique<TProbeDialog>(&existingAtSave, &saves); },
                                    "TSampleFileTargetDialog");
  TModalScript script;
  // The step has to be queued before EditProperties, which does not return until the modal dialog
  // has been answered.
  script.Then([](QDialog& dialog) {
    auto& form = static_cast<TFileTargetDialog&>(dialog);
    EXPECT_EQ(form.FileEdit()->text().toStdString(), (fs::path(form.GetFileName())).string());
    EXPECT_TRUE(AcceptDialog(form));
    return form.ModalResult();
  });
  EXPECT_TRUE(target->EditProperties());
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(existingAtSave);
  EXPECT_FALSE(doc_->IsModified()) << "writing back unchanged settings leaves the project alone";
}

// ---- OK checks ----------------------------------------------------------------------------

TEST_F(PropertiesTest, OkRefusesAnEmptyNameAndWildcardsAndAcceptsAMissingFileAfterTheWarning) {
  TIniTarget* target = AddTarget<TIniTarget>(Write("app.ini"));
  // Showing a box and refusing to close are separate outcomes: the missing file brings up a
  // warning, yet the dialog closes once that is confirmed. A null box means that no message may
  // appear.
  struct Case {
    std::string fileName;
    bool closes;
    const char* box;
  } cases[] = {
      {"", false, "You must give a file name!"},
      {(dir_ / "*.ini").string(), false, "The file name can't contain any wild cards (* or ?)!"},
      {(dir_ / "missing.ini").string(), true, "File does not exist!"},
      {(dir_ / "app.ini").string(), true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    // A fresh dialog for each case keeps a name or result from the previous one out of the check.
    TFileTargetDialog dialog;
    dialog.LoadFromNode(*target);
    dialog.FileEdit()->setText(QString::fromStdString(c.fileName));
    TModalScript script;
    // The click is queued before OK is pressed, because the box opens inside AcceptDialog and
    // would block it.
    if (c.box) script.Then(Click("OkButton"));
    EXPECT_EQ(AcceptDialog(dialog), c.closes);
    if (c.box) {
      ASSERT_EQ(script.BoxTexts().size(), 1u);
      EXPECT_EQ(script.BoxTexts()[0], c.box);
    }
  }
}

// The duplicate check compares more than the path. With the first target's file name the second is
// refused, and the same path passes once the native language differs.
TEST_F(PropertiesTest, OkRefusesASecondTargetWithTheSameFileAndSettingsWhileTheFileExists) {
  const std::string file = Write("app.ini");
  AddTarget<TIniTarget>(file);
  TIniTarget* second = AddTarget<TIniTarget>(Write("other.ini"));
  TFileTargetDialog dialog;
  dialog.LoadFromNode(*second);
  dialog.SetFileName(file);
  TModalScript script;
  script.Then(Click("OkButton"));
  EXPECT_FALSE(AcceptDialog(dialog));
  EXPECT_EQ(script.BoxTexts(), std::vector<std::string>{"The target list already contains this target!"});
  // Another native language makes it a target of its own.
  SetComboValue(dialog.NativeLanguageCombo(), "fr", kComboAddMissing);
  // The script's one click is already used up, so this time OK is expected to close the dialog
  // without a message.
  EXPECT_TRUE(AcceptDialog(dialog));
}

// A pattern is accepted by a files dialog when its first match is a file.
TEST_F(PropertiesTest, AFilesDialogAcceptsAPatternWhoseFirstMatchIsAFile) {
  Write("keys/a.txt", "a=1\n");
  Write("keys/b.txt", "b=1\n");
  TKeyTarget* target = AddTarget<TKeyTarget>((dir_ / "keys" / "a.txt").string());
  TFilesTargetDialog dialog;
  dialog.LoadFromNode(*target);
  // The same kind of wildcard that TFileTargetDialog refuses is accepted here, with a.txt and
  // b.txt in the folder to match it.
  dialog.SetFileName((dir_ / "keys" / "*.txt").string());
  TModalScript script;  // no box
  EXPECT_TRUE(AcceptDialog(dialog));
}

// ---- encodings page -----------------------------------------------------------------------

TEST_F(PropertiesTest, AUtf16NativeEncodingIsShownAgainAndKept) {
  // UTF-16 has to be among the families for the box to offer it. The stored name is "unicode",
  // while the user sees "UTF-16, little endian"; both forms are checked.
  TSampleFileTarget::Families = FamilySet({efUtf8, efUtf16Le, efAnsi});
  TSampleFileTarget* target = AddTarget<TSampleFileTarget>(Write("app.ini"));
  target->SetEncoding("unicode");
  target->SetLanguageEncoding("ja", "utf-8");
  doc_->SetModified(false);
  TFileTargetDialog dialog;
  dialog.LoadFromNode(*target);
  EXPECT_EQ(GetComboValue(dialog.NativeEncodingCombo()), "unicode");
  EXPECT_EQ(dialog.NativeEncodingCombo()->currentText(), "UTF-16, little endian");
  EXPECT_EQ(dialog.RowEncoding(1), "utf-8");
  // Saving straight after loading must write the same names back and must not mark the project as
  // modified.
  dialog.SaveToNode(*target);
  EXPECT_EQ(target->GetNativeEncoding(), "unicode");
  EXPECT_EQ(target->GetEncoding("ja"), "utf-8");
  EXPECT_FALSE(doc_->IsModified());
}

TEST_F(PropertiesTest, AnEmptyFamilySetOffersTheFourUnicodeEncodingsFirst) {
  std::vector<TEncodingChoice> all = EncodingChoices(kScriptLatin, 0);
  // This guards the indexing below, which reads entries 0 to 4; with fewer, the test stops here
  // instead of reading past the end.
  ASSERT_GE(all.size(), 5u);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < 4; ++i) names.push_back(all[i].Name);
  EXPECT_EQ(names, (std::vector<std::string>{"utf-8", "unicode", "unicodeFFFE", "unicode-escape"}));
  // Code pages show their number after the description.
  const std::string page = WideToUtf8(all[4].Text);
  EXPECT_EQ(page.back(), ')');
  // The number is worked out from the entry's own name, so the check holds whichever code page
  // comes fifth. For windows-1252 the text would have to contain " (1252)".
  EXPECT_NE(page.find(" (" + std::to_string(CodePageFromName(all[4].Name)) + ")"), std::string::npos) << page;
  // Only UTF-8 and the ANSI pages of the script.
  for (const TEncodingChoice& choice : EncodingChoices(kScriptLatin, FamilySet({efUtf8, efAnsi})))
    EXPECT_TRUE(choice.Name == "utf-8" || EncodingFamilyOfName(choice.Name) == efAnsi) << choice.Name;
}

TEST_F(PropertiesTest, ASingleEncodingDisablesTheNativeEncodingBox) {
  TSampleFileTarget::Families = FamilySet({efUtf8});
  TSampleFileTarget* target = AddTarget<TSampleFileTarget>(Write("app.ini"));
  target->SetEncoding("utf-8");
  TFileTargetDialog dialog;
  dialog.LoadFromNode(*target);
  // The dialog is never shown, so the controls are updated by hand before their enabled state is
  // read.
  dialog.UpdateControls();
  EXPECT_EQ(dialog.NativeEncodingCombo()->count(), 1);
  EXPECT_FALSE(dialog.NativeEncodingCombo()->isEnabled());
  EXPECT_FALSE(dialog.NativeEncodingLabel()->isEnabled());
}

TEST_F(PropertiesTest, ChangingTheNativeLanguageResetsEveryLanguageEncodingChosenByHand) {
  TSampleFileTarget::Families = FamilySet({efAnsi});
  TSampleFileTarget* target = AddTarget<TSampleFileTarget>(Write("app.ini"));
  TFileTargetDialog dialog;
  dialog.LoadFromNode(*target);
  // With only the ANSI family allowed, the default of the German row is its Windows code page. It
  // is kept to show later that the row returns to it.
  const AnsiString germanDefault = dialog.RowEncoding(0);
  EXPECT_EQ(germanDefault, "windows-1252");
  // The popup offers the row language's encodings with the current one checked.
  dialog.EncodingList()->setCurrentItem(dialog.EncodingList()->topLevelItem(0));
  QMenu menu;
  dialog.FillEncodingsMenu(menu);
  // One action is the current encoding, so at least two are needed for a different one to choose.
  ASSERT_GE(menu.actions().size(), 2);
  int checked = 0;
  QAction* other = nullptr;
  for (QAction* action : menu.actions()) {
    checked += action->isChecked() ? 1 : 0;
    if (!action->isChecked() && !other) other = action;
  }
  EXPECT_EQ(checked, 1);
  ASSERT_NE(other, nullptr);
  // Triggering the action stands in for the user's click and changes the encoding of the current
  // row, German.
  other->trigger();
  EXPECT_NE(dialog.RowEncoding(0), germanDefault);
  SetComboValue(dialog.NativeLanguageCombo(), "ru", kComboAddMissing);
  // Qt emits activated only when the user picks an entry, not when code changes the index, so the
  // signal is sent by hand to run the dialog's reaction.
  emit dialog.NativeLanguageCombo()->activated(dialog.NativeLanguageCombo()->currentIndex());
  // The hand-picked encoding is dropped and German is back at windows-1252, while the native
  // encoding follows Russian to windows-1251.
  EXPECT_EQ(dialog.RowEncoding(0), germanDefault);
  EXPECT_EQ(GetComboValue(dialog.NativeEncodingCombo()), "windows-1251");
}

TEST_F(PropertiesTest, AnUnknownEncodingNameIsShownAndStoredAsWindows1252) {
  // The name is a plain variable because EncodingDisplayText takes it by reference and replaces an
  // unknown name, besides returning the text to show.
  AnsiString name = "no-such-encoding";
  const std::string text = WideToUtf8(EncodingDisplayText(name));
  EXPECT_EQ(name, "windows-1252");
  EXPECT_NE(text.find("(1252)"), std::string::npos) << text;
}

// ---- output page ----------------------------------------------------------------------------

TEST_F(PropertiesTest, DefaultKeepsTheFileNameAndResetsTheOutputPage) {
  TIniTarget* target = AddTarget<TIniTarget>(Write("app.ini"));
  TLocalizedFile settings;
  // Both the folder and the kind are set before loading, so the reset has stored settings to
  // replace.
  settings.OutputDir = (dir_ / "out").string();
  settings.Kind = lfkExtension;
  target->SetLocalizedFile(settings);
  TFileTargetDialog dialog;
  dialog.LoadFromNode(*target);
  EXPECT_EQ(dialog.LocalizedFileFrame()->OutputDirEdit()->text().toStdString(), (dir_ / "out").string());
  dialog.DefaultButton()->click();
  EXPECT_EQ(dialog.GetFileName(), (dir_ / "app.ini").string());
  // An empty output folder is shown as the target's own directory. The edit therefore holds a path
  // after the reset while the setting read from the frame, checked last, is "".
  EXPECT_EQ(dialog.LocalizedFileFrame()->OutputDirEdit()->text().toStdString(), target->GetDirectory());
  TLocalizedFile preset;
  // The expected kind comes from applying the target's preset to fresh settings, so the test
  // follows the preset instead of naming a kind.
  preset.ApplyPreset(target->GetLocalizedFilePreset());
  EXPECT_EQ(dialog.LocalizedFileFrame()->GetKind(), preset.Kind);
  EXPECT_EQ(dialog.LocalizedFileFrame()->GetLocalizedFile().OutputDir, "");
}

TEST_F(PropertiesTest, ANewFileNameMovesTheOutputBaseFolderAndKeepsTheFolderText) {
  TIniTarget* target = AddTarget<TIniTarget>(Write("app.ini"));
  TFileTargetDialog dialog;
  dialog.LoadFromNode(*target);
  const QString shown = dialog.LocalizedFileFrame()->OutputDirEdit()->text();
  dialog.FileEdit()->setText(QString::fromStdString((dir_ / "sub" / "x.ini").string()));
  // The base folder is taken from the typed path alone; this test writes no sub/x.ini.
  EXPECT_EQ(dialog.LocalizedFileFrame()->BaseFolder, (dir_ / "sub").string());
  EXPECT_EQ(dialog.LocalizedFileFrame()->OutputDirEdit()->text(), shown);
}

TEST_F(PropertiesTest, TheOutputFileNameGroupFollowsTheDialogKindAndTheOutputItems) {
  TSampleFileTarget* target = AddTarget<TSampleFileTarget>(Write("app.ini"));
  TFileTargetDialog file;
  file.LoadFromNode(*target);
  file.UpdateControls();
  // isVisible would be false for every control of a dialog that was never shown, so the group's
  // own hidden flag is read instead.
  EXPECT_TRUE(file.LocalizedFileFrame()->LocalizedFileNameGroup()->isHidden() == false);
  TSampleFileTarget::Outputs = {oiResourceLibrary};
  file.UpdateControls();
  EXPECT_FALSE(file.LocalizedFileFrame()->LocalizedFileNameGroup()->isHidden() == false);
  // The localized file is put back among the outputs, so that the group hidden below is due to the
  // dialog kind and not to the output items.
  TSampleFileTarget::Outputs = {oiLocalizedFile};
  TProjectTargetDialog project;
  project.LoadFromNode(*target);
  project.UpdateControls();
  EXPECT_FALSE(project.LocalizedFileFrame()->LocalizedFileNameGroup()->isHidden() == false);
  TBundleTargetDialog bundle;
  bundle.LoadFromNode(*target);
  bundle.UpdateControls();
  EXPECT_FALSE(bundle.LocalizedFileFrame()->LocalizedFileNameGroup()->isHidden() == false);
  EXPECT_EQ(project.FileGroup()->title().toStdString(), "&Project file");
}


// ---- adding a target ------------------------------------------------------------------------

// "Add Target" picks the INI kind; its dialog is then run on the new target.
TEST_F(PropertiesTest, AddingATargetRunsItsDialogAndInsertsItOnlyOnOk) {
  const std::string existing = Write("app.ini");
  const std::string missing = (dir_ / "missing.ini").string();
  auto chooseIni = [](QDialog& dialog) {
    auto& select = static_cast<TSelectTargetDialog&>(dialog);
    select.Preselect(TTargetFactory::Instance()->FindClass("TIniTarget"));
    EXPECT_TRUE(AcceptDialog(select));
    return select.ModalResult();
  };
  // The returned step runs after fill has ended, so it captures the name and the flag by value. On
  // cancel the file name has already been entered, which shows that entered data does not reach
  // the project.
  auto fill = [](const std::string& fileName, bool accept) {
    return [fileName, accept](QDialog& dialog) {
      auto& form = static_cast<TStorageTargetDialog&>(dialog);
      EXPECT_EQ(form.windowTitle(), "Ini Target");
      form.SetFileName(fileName);
      // Both returns of the lambda must have the same type, hence the cast to int.
      if (!accept) return static_cast<int>(mrCancel);
      AcceptDialog(form);
      return form.ModalResult();
    };
  };
  doc_->SetModified(false);
  {
    TModalScript script;
    script.Then(chooseIni).Then(fill(existing, false));
    EXPECT_FALSE(doc_->AddTargetDialog(false));
  }
  EXPECT_EQ(doc_->GetTargetCount(), 0) << "cancel leaves the project as it was";
  EXPECT_FALSE(doc_->IsModified());
  {
    TModalScript script;
    script.Then(chooseIni).Then(fill(existing, true));
    EXPECT_TRUE(doc_->AddTargetDialog(false));
  }
  ASSERT_EQ(doc_->GetTargetCount(), 1);
  EXPECT_EQ(static_cast<TStorageTarget*>(doc_->GetTarget(0))->GetFileName(), existing);
  {
    TModalScript script;
    // The third step answers the warning, which opens while the second step is still inside
    // AcceptDialog.
    script.Then(chooseIni).Then(fill(missing, true)).Then(Click("OkButton"));
    EXPECT_TRUE(doc_->AddTargetDialog(false));
    EXPECT_EQ(script.BoxTexts(), std::vector<std::string>{"File does not exist!"});
  }
  // The count includes the target added in the block before.
  EXPECT_EQ(doc_->GetTargetCount(), 2) << "a missing file is accepted after the warning";
}

}  // namespace
}  // namespace gs
