// Every target dialog and settings frame grabbed into the gallery with
// fixture data, each checked for captions cut off by their widgets.
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>

#include "editor/target_dialogs/custom_resource_dialogs.h"
#include "editor/target_dialogs/data_format_frames.h"
#include "editor/target_dialogs/font_frames.h"
#include "editor/target_dialogs/java_frames.h"
#include "editor/target_dialogs/java_target_dialog.h"
#include "editor/target_dialogs/net_frames.h"
#include "editor/target_dialogs/net_target_dialogs.h"
#include "editor/target_dialogs/palm_frames.h"
#include "editor/target_dialogs/palm_target_dialog.h"
#include "editor/target_dialogs/symbian_frames.h"
#include "editor/target_dialogs/tag_frames.h"
#include "editor/target_dialogs/tag_target_dialogs.h"
#include "editor/target_dialogs/windows_target_dialogs.h"
#include "editor/target_dialogs/xml_target_dialog.h"
#include "project/targets/source_target.h"
#include "target_dialogs_fixture.h"
#include "targets/other/java/java_targets.h"
#include "targets/other/palm/palm_target.h"
#include "targets/windows/dotnet/net_project_targets.h"
#include "targets/windows/dotnet/net_resource_target.h"
#include "targets/other/symbian/symbian_target.h"
#include "targets/other/xml/xml_target.h"
#include "targets/windows/rc/rc_target.h"
#include "targets/windows/resources/platform_binary_targets.h"
#include "targets/windows/vcl/vcl_binary_targets.h"
#include "tools/gui_test_support.h"
#include "tools/pe_fixture_builder.h"

namespace gs {
namespace {

// Opens target dialogs and settings frames on small fixture files, saves a picture of each to the
// gallery and fails when a widget cuts off its text. Grab takes the picture and makes the check,
// GrabPages repeats that for the visible tabs of a dialog, and GrabFrame first puts a bare frame
// into a host window. The Dialogs test mostly fills its dialogs from targets through LoadFromNode,
// while the second test sets frames and small dialogs up by hand. Each block has its own scope, so
// its widgets are gone before the next block starts.
class TargetDialogsGallery : public editor_testing::TargetDialogTest {
 protected:
  void Grab(QWidget& form, const std::string& name) {
    SCOPED_TRACE(name);
    // The larger of hint and minimum is taken for width and height separately: a hint of 400 by
    // 500 gives 520 by 500. The resize comes before both checks, because the room a caption gets
    // depends on it.
    form.resize(form.sizeHint().expandedTo(QSize(520, 360)));
    // Both checks are EXPECTs, so one bad form is reported under its trace name and the remaining
    // forms are still grabbed.
    EXPECT_FALSE(gui_testing::GrabToGallery(form, "editor", "target_" + name).empty());
    EXPECT_EQ(gui_testing::FindCutOffTexts(form), std::vector<std::string>{});
  }
  // Each page of a dialog in turn.
  void GrabPages(TTargetDialog& dialog, const std::string& name) {
    QTabWidget* pages = dialog.PageControl();
    for (int i = 0; i < pages->count(); ++i) {
      // Hidden tabs are pages the dialog does not offer for the loaded target, so they get no
      // picture.
      if (!pages->isTabVisible(i)) continue;
      pages->setCurrentIndex(i);
      // The page's object name ends the picture name, so pages of one dialog are told apart only
      // as long as their object names differ.
      Grab(dialog, name + "_" + pages->widget(i)->objectName().toStdString());
    }
  }
  // A frame inside a plain window.
  void GrabFrame(QWidget* frame, const std::string& name) {
    // The host lives on the stack and becomes the frame's parent, so the frame is deleted when
    // this method returns. Callers pass a frame made with new and must not touch it afterwards.
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    frame->setParent(&host);
    layout->addWidget(frame);
    Grab(host, name);
  }
};

TEST_F(TargetDialogsGallery, Dialogs) {
  {
    auto* target = AddTarget<TXmlTarget>(Write("help.xml", "<doc><title>Hello</title><p a=\"x\">One. Two</p></doc>"));
    TXmlTargetDialog dialog;
    dialog.LoadFromNode(*target);
    // setChecked raises toggled but not clicked, the signal of a real click, so UpdateControls is
    // called explicitly before the pages are grabbed.
    dialog.UseSegmentationCheck->setChecked(true);
    dialog.UpdateControls();
    GrabPages(dialog, "xml");
  }
  {
    auto* target = AddTarget<TSourceTarget>(Write("src/app.pas", "s := 'Hello'; //gsz\n"));
    TSourceTargetDialog dialog;
    dialog.LoadFromNode(*target);
    GrabPages(dialog, "source");
  }
  {
    // The project file below names app.rss, so that file is written first and is already on disk
    // when the target is added.
    Write("app.rss", "#ifdef LANGUAGE_01\n#endif\n");
    auto* target = AddTarget<TSymbianTarget>(Write("app.mmp", "RESOURCE app.rss\r\n"));
    TSymbianTargetDialog dialog;
    dialog.LoadFromNode(*target);
    GrabPages(dialog, "symbian");
  }
  {
    // Two letters, not a whole archive: the load and the grabs have to work without any readable
    // entries.
    auto* target = AddTarget<TJavaBinaryTarget>(Write("app.jar", "PK"));
    TJavaBinaryTargetDialog dialog;
    dialog.LoadFromNode(*target);
    GrabPages(dialog, "java_binary");
  }
  {
    auto* target = AddTarget<TWinRcTarget>(Write("app.rc", "STRINGTABLE\nBEGIN\n  1, \"Hello\"\nEND\n"));
    TWinRcTargetDialog dialog;
    dialog.LoadFromNode(*target);
    GrabPages(dialog, "winrc");
  }
  // An empty result means that no build tool is missing. Otherwise the two binary dialogs are left
  // out and the rest of the test goes on.
  if (testing_tools::Missing(testing_tools::PeArch::kX64).empty()) {
    const testing_tools::PeFixture program = testing_tools::CopyOrBuild(testing_tools::PeArch::kX64, dir_ / "pe");
    // A failed ASSERT leaves the whole test, so the blocks after this one are not run either.
    ASSERT_TRUE(program.ok()) << program.error;
    TWindowsResourceBinaryTargetDialog dialog;
    dialog.LoadFromNode(*AddTarget<TWindowsResourceBinaryTarget>(program.exe));
    GrabPages(dialog, "windows_binary");
    // The one fixture serves both dialogs: its exe feeds the Windows dialog and its dll feeds this
    // one.
    TDelphiBinaryTargetDialog delphi;
    delphi.LoadFromNode(*AddTarget<TDelphiBinaryTarget>(program.dll));
    GrabPages(delphi, "delphi");
  }
  {
    auto* target = AddTarget<TVisualStudioNetProjectTarget>(Write(
        "App/App.csproj",
        "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\"><PropertyGroup>"
        "<ProductVersion>8.0.50727</ProductVersion><RootNamespace>App</RootNamespace></PropertyGroup></Project>\n"));
    TVisualStudioNetProjectTargetDialog dialog;
    dialog.LoadFromNode(*target);
    GrabPages(dialog, "net_project");
  }
  {
    auto* target = AddTarget<TNetResourceTarget>(Write("App/Strings.resx", "<root></root>\n"));
    TNetResourceTargetDialog dialog;
    dialog.LoadFromNode(*target);
    GrabPages(dialog, "net_resource");
  }
  {
    auto* target = AddTarget<TPalmPRCTarget>(Write("app.prc", "prc"));
    // The session file is only listed and not written by this test; it gives the emulator settings
    // one entry.
    target->Emulator().AddFile("/s/default.psf", u"");
    TPalmPRCTargetDialog dialog;
    dialog.LoadFromNode(*target);
    GrabPages(dialog, "palm");
  }
  {
    TWinCustomFolderDialog dialog;
    // No target is loaded into these two dialogs, so the kind is set by hand here and the node
    // dialog is grabbed just as constructed.
    dialog.Frame->SetKind(dfkText);
    Grab(dialog, "custom_folder");
    TWinCustomNodeDialog node;
    Grab(node, "custom_node");
  }
}

TEST_F(TargetDialogsGallery, FramesAndSmallDialogs) {
  {
    // A frame made with new has no owner until GrabFrame gives it to the host, so an early return
    // between the two would leak it. The same holds for the frames and pages below.
    auto* frame = new TFontsChangeFrame;
    frame->ShowDocumentScripts(doc_.get());
    TChangeFonts fonts(fpWindows);
    frame->SetFonts(fonts);
    GrabFrame(frame, "fonts_change_frame");
  }
  {
    auto* frame = new TImeModesFrame;
    frame->EnableForDocument(doc_.get());
    GrabFrame(frame, "ime_frame");
  }
  {
    auto* frame = new TAllTagsFrame;
    frame->SetDefaults();
    frame->SetSourceLanguage(sclPascal);
    GrabFrame(frame, "tags_frame");
  }
  {
    TStringListDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Comment tags"));
    dialog.SetGroupCaption(u"List of comment tags");
    dialog.SetText(u"gsz;todo");
    Grab(dialog, "string_list_dialog");
  }
  {
    // Three frames are stacked on one plain page to share a picture. The layout makes the page
    // their parent, and GrabFrame then makes the host the parent of the page.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new TNetOptionsFrame);
    layout->addWidget(new TNetLanguageParameterFrame);
    auto* al = new TAlParametersFrame;
    // The action puts a company name parameter into the frame, so the check sees a field with text
    // in it.
    al->AddCompanyNameMenu->trigger();
    layout->addWidget(al);
    GrabFrame(page, "net_settings");
  }
  {
    auto* frame = new TNetExcludePropertiesFrame;
    frame->Toggle(u"*.Image");
    frame->Toggle(u"Font.*");
    GrabFrame(frame, "net_exclude_properties");
    TTargetExcludeDialog dialog;
    Grab(dialog, "target_exclude_dialog");
  }
  {
    auto* frame = new TDataFormatsFrame;
    frame->SetKind(dfkText);
    GrabFrame(frame, "data_formats_frame");
  }
  {
    TJ2MeRunDialog dialog;
    // Nothing is started here, so the emulator path does not have to exist.
    dialog.EmulatorFrame->SetEmulator(u"/opt/wtk/bin/emulator");
    Grab(dialog, "j2me_run_application");
    // Page 0 is the application and page 1 the emulator. The pages are switched by hand because
    // GrabPages takes a TTargetDialog and asks it for PageControl(), while this dialog has
    // PageControl as a member.
    dialog.PageControl->setCurrentIndex(1);
    Grab(dialog, "j2me_run_emulator");
    TJ2SeRunDialog se;
    Grab(se, "j2se_run");
  }
  {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The frame is made without a parent and gets one from the layout. It also needs the fixture's
    // options, which must outlive the grab.
    layout->addWidget(new TSymbianSdkNameFrame(nullptr, options_.get()));
    auto* defines = new TSymbianNativeLanguageDefineFrame;
    defines->SetDefines({u"LANGUAGE_01", u"LANGUAGE_03"});
    layout->addWidget(defines);
    GrabFrame(page, "symbian_choices");
    TSymbianSdkDialog dialog;
    Grab(dialog, "symbian_sdk_dialog");
  }
  {
    TPalmPRCRunDialog dialog;
    Grab(dialog, "palm_run_options");
    TPalmItemDialog item(ptmEmulator);
    item.SetDefaultMode(true);
    Grab(item, "palm_session_dialog");
  }
}

}  // namespace
}  // namespace gs
