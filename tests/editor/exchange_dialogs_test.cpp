// The small windows of import and exchange: the information box's size and
// help, the language tree and its dialog, the field frames, the database
// frame's rows, the service frames against the built-in local service, and
// the gallery of every window of memories, import, export and exchange with
// captions that fit.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <filesystem>
#include <string>

#include "db/dataset.h"
#include "editor/exchange/database_frames.h"
#include "editor/exchange/exchange_windows.h"
#include "editor/exchange/exchange_wizard.h"
#include "editor/exchange/export_wizard.h"
#include "editor/exchange/import_wizard.h"
#include "editor/exchange/information_dialogs.h"
#include "editor/exchange/login_dialogs.h"
#include "editor/exchange/service_frames.h"
#include "editor/exchange/tm_dialogs.h"
#include "editor/exchange/tm_statistics_dialog.h"
#include "exchange/package/service_project_manager.h"
#include "exchange/program_classes.h"
#include "foundation/locales.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"
#include "project/document/document_commands.h"
#include "project/document/document.h"
#include "project/document_test_support.h"
#include "tm/bridge/default_memory.h"
#include "tools/gui_test_support.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Exercises the import and exchange windows from code: widgets are shown and read directly, while
// dialogs run through Execute are answered by a modal script set up beforehand. The fixture
// registers the program's classes and makes sure the system languages are loaded, which happens
// once, since a filled list is left as it is. Services live in a global list, so each test's
// tear-down empties it. A gallery test then checks captions for cut-off text, and a separate test
// at the end checks the dialog registry, putting the earlier factories back afterwards.
void EnsureSystemLanguages() {
  if (SystemLanguages().Count() > 0) return;
  int added = 0, updated = 0;
  SystemLanguages().MergeSystemLocales(added, updated, false);
}

class ExchangeDialogsTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterProgramClasses();
    EnsureSystemLanguages();
  }
  void TearDown() override {
    // The list outlives the test. A service left in it would be found by the next one, and the
    // service frame test counts on its own being at index 0.
    GlobalServices().Clear();
    DocumentTest::TearDown();
  }
};

TEST_F(ExchangeDialogsTest, InformationBoxSizesToItsTextUpTo400Pixels) {
  TInformationDialog small;
  small.SetText(u"One line");
  EXPECT_LT(small.Memo()->height(), 100);
  EXPECT_EQ(small.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  WideString text;
  // Sixty lines need more than 400 pixels, so the memo stops at the limit and turns its scroll bar
  // on. The one-line box above stays below 100 pixels without one.
  for (int i = 0; i < 60; ++i) text += u"Line " + Utf8ToWide(std::to_string(i)) + u"\r\n";
  TInformationDialog tall;
  tall.SetText(text);
  EXPECT_EQ(tall.Memo()->height(), 400);
  EXPECT_EQ(tall.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  tall.setWindowTitle("Upgrade Information");
  tall.SetCancelVisible(false);
  ASSERT_TRUE(gui_testing::ShowForTest(tall));
  EXPECT_FALSE(tall.CancelButton()->isVisible());
  // The row of buttons stands centred below the memo.
  const int left = tall.OkButton()->geometry().left();
  const int right = tall.width() - tall.HelpButton()->geometry().right();
  // With Cancel hidden the row runs from OK to Help. The free space on both sides may differ by up
  // to two spacings, which leaves room for rounding in the layout.
  EXPECT_LE(std::abs(left - right), 2 * TGsForm::Spacing());
  EXPECT_GT(tall.OkButton()->geometry().top(), tall.Memo()->geometry().bottom());
  gui_testing::GrabToGallery(tall, "editor", "information_dialog");
}

TEST_F(ExchangeDialogsTest, InformationHelpOpensADocumentOrATopic) {
  struct Case {
    const char* HelpName;
    bool Document;
  };
  for (const Case& c : {Case{"602_VCL_Migration_Tutorial.pdf", true}, Case{"UpgradeProject", false}}) {
    SCOPED_TRACE(c.HelpName);
    TInformationDialog box;
    // Both strings start empty, so a handler that was not called shows as an empty string. Each
    // name must reach one handler and leave the other alone.
    std::string opened, topic;
    box.OnOpenDocument = [&](const std::string& name) { opened = name; };
    box.OnShowTopic = [&](const std::string& name) { topic = name; };
    box.HelpName = c.HelpName;
    box.HelpButton()->click();
    EXPECT_EQ(opened, c.Document ? c.HelpName : "");
    EXPECT_EQ(topic, c.Document ? "" : c.HelpName);
  }
}

TEST_F(ExchangeDialogsTest, InformationExecuteAnswersOkOrCancel) {
  TInformationDialog box;
  gui_testing::TModalScript script;
  // The answer has to be queued before Execute, which does not return until the dialog is closed.
  script.Then(gui_testing::Click("CancelButton"));
  // The last argument becomes the caption of the OK button, and cancelling makes the result false.
  EXPECT_FALSE(box.Execute(u"Caption", u"Text", "Topic", true, u"Go on"));
  EXPECT_EQ(box.OkButton()->text().toStdString(), "Go on");
  EXPECT_EQ(box.windowTitle().toStdString(), "Caption");
}

TEST_F(ExchangeDialogsTest, LanguageTreeListsGivenLanguagesOrTheSystemsOnes) {
  // Built without a code. It serves twice: as an entry to be skipped among others, and alone,
  // where skipping it leaves the frame with nothing to list.
  TGsProjectLanguage noCode;
  auto german = TGsProjectLanguage::CreateFromCode("de_DE");
  auto french = TGsProjectLanguage::CreateFromCode("fr");
  {
    TGsLanguageFrame frame;
    frame.AddLanguage(*german);
    frame.AddLanguage(noCode);
    frame.AddLanguage(*french);
    frame.Fill();
    EXPECT_EQ(frame.Languages()->topLevelItemCount(), 2) << "a language without a code is not listed";
    frame.SelectLanguage("de_DE");
    EXPECT_EQ(frame.GetLanguageCode(), "de_DE");
    frame.SelectLanguage("xx_YY");
    // Choosing an unknown code drops the earlier choice of de_DE instead of keeping it, so both
    // getters answer empty.
    EXPECT_EQ(frame.GetLanguage(), nullptr);
    EXPECT_EQ(frame.GetLanguageCode(), "");
  }
  {
    TGsLanguageFrame frame;
    frame.AddLanguage(noCode);
    frame.Fill();
    EXPECT_GT(frame.Languages()->topLevelItemCount(), 50) << "only code-less languages: every system language";
    // A language with one locale is chosen by its own node.
    for (int i = 0; i < frame.Languages()->topLevelItemCount(); ++i)
      EXPECT_NE(frame.Languages()->topLevelItem(i)->childCount(), 1);
    // This locale was not added by the test, so it can be found only in the system's list.
    frame.SelectLanguage("de_AT");
    EXPECT_EQ(frame.GetLanguageCode(), "de_AT");
  }
  TSelectLanguageDialog dialog;
  gui_testing::TModalScript script;
  // Runs while Execute below is waiting, so the dialog is open and already holds the two languages
  // passed in.
  script.Then([](QDialog& d) {
    auto& select = static_cast<TSelectLanguageDialog&>(d);
    EXPECT_TRUE(gui_testing::ShowForTest(select));
    select.LanguageFrame()->SelectLanguage("fr");
    gui_testing::GrabToGallery(select, "editor", "select_language_dialog");
    // A double click chooses.
    QTreeWidgetItem* item = select.LanguageFrame()->Languages()->currentItem();
    // The signal is emitted directly in place of a mouse double click. Its handler must already
    // have set the modal result that the next line returns.
    emit select.LanguageFrame()->Languages()->itemDoubleClicked(item, 0);
    return select.ModalResult();
  });
  // The dialog gets plain pointers. The languages stay owned by the test and are declared before
  // the dialog, so they outlive it.
  EXPECT_TRUE(dialog.Execute({german.get(), french.get()}));
  ASSERT_NE(dialog.GetLanguage(), nullptr);
  EXPECT_EQ(dialog.LanguageFrame()->GetLanguageCode(), "fr");
}

TEST_F(ExchangeDialogsTest, FieldFramesHideTheEncodingOfWideFieldsAndGuessTheLanguage) {
  TLanguageFieldFrame frame;
  // Starts from an empty list, so the indexes used below follow the order of adding: 0 Text_de, 1
  // Wide, 2 German, 3 Plain.
  frame.ClearFields();
  frame.AddField("Text_de", ftString);
  frame.AddField("Wide", ftWideString);
  frame.AddField("German", ftString);
  frame.AddField("Plain", ftString);
  frame.SelectFirst();
  ASSERT_TRUE(gui_testing::ShowForTest(frame));
  EXPECT_EQ(frame.GetLanguage(), "de") << "the text after the first '_'";
  EXPECT_TRUE(frame.EncodingCombo()->isVisible());
  // Kept for comparison after the detour through the wide field, whose own encoding is empty.
  const AnsiString encoding = frame.GetEncoding();
  EXPECT_FALSE(encoding.empty());
  frame.FieldCombo()->setCurrentIndex(1);
  // Qt sends activated for a user's choice but not for setCurrentIndex, so the test emits it after
  // each change of index.
  emit frame.FieldCombo()->activated(1);
  EXPECT_FALSE(frame.EncodingCombo()->isVisible());
  EXPECT_EQ(frame.GetField().Encoding, "") << "a wide field has no encoding";
  frame.FieldCombo()->setCurrentIndex(0);
  emit frame.FieldCombo()->activated(0);
  EXPECT_TRUE(frame.EncodingCombo()->isVisible());
  EXPECT_EQ(frame.GetEncoding(), encoding) << "the encoding chosen before comes back";
  // "Plain" has no '_' and names no language, so the guess made from Text_de stays in force.
  frame.FieldCombo()->setCurrentIndex(3);
  emit frame.FieldCombo()->activated(3);
  EXPECT_EQ(frame.GetLanguage(), "de") << "a name that is neither keeps the language";
  EXPECT_EQ(frame.EncodingCombo()->itemData(0).toString().toStdString(), "utf-8");
  EXPECT_EQ(frame.GetField().Name, "Plain");
  // A language set from code must reach both the getter and the combo box. It also moves the frame
  // off "de", so the change to de_AT below is plain to see.
  frame.SetLanguage("de_DE");
  EXPECT_EQ(frame.GetLanguage(), "de_DE");
  EXPECT_EQ(frame.LanguageCombo()->currentData().toString().toStdString(), "de_DE");
  EXPECT_EQ(frame.LanguageCombo()->currentText().toStdString(), "German (Germany)");
  // A field named like a locale selects it.
  frame.AddField("German (Austria)", ftString);
  // The field was just added and stands last. Its name equals a locale's display name, which gives
  // de_AT without any '_' in it.
  frame.FieldCombo()->setCurrentIndex(frame.FieldCombo()->count() - 1);
  emit frame.FieldCombo()->activated(frame.FieldCombo()->currentIndex());
  EXPECT_EQ(frame.GetLanguage(), "de_AT");
}

TEST_F(ExchangeDialogsTest, DatabaseFrameShowsTheRowsOfTheType) {
  TConnectionFrame frame;
  // The frame is shown first because isVisible is false for children of a hidden window, which
  // would make the checks for hidden rows pass for nothing.
  ASSERT_TRUE(gui_testing::ShowForTest(frame));
  // The two types are opposites: DBISAM offers browsing without address or connect button, MySQL
  // the reverse. Switching on the same frame shows that rows come back as well as disappear.
  frame.SetDatabaseType(dtDBISAM);
  EXPECT_FALSE(frame.AddressEdit()->isVisible());
  EXPECT_FALSE(frame.ConnectButton()->isVisible());
  EXPECT_TRUE(frame.BrowseButton()->isVisible());
  frame.SetDatabaseType(dtMySQL);
  EXPECT_TRUE(frame.AddressEdit()->isVisible());
  EXPECT_TRUE(frame.ConnectButton()->isVisible());
  EXPECT_FALSE(frame.BrowseButton()->isVisible());
}

TEST_F(ExchangeDialogsTest, ServiceFramesConnectChooseAProjectAndWarnOfAPackage) {
  const fs::path store = folder / "pm";
  // The service takes its projects from the folders in its store, so this one folder is the
  // project Alpha.
  fs::create_directories(store / "Alpha");
  auto pm = std::make_unique<TProjectManagerService>(store.string());
  // Set before the move, since pm is empty once the global list owns the service.
  pm->StepDelayMs = 0;
  GlobalServices().Add(std::move(pm));
  TSelectUploadPackageFrame frame;
  // With this option the project box is visible from the start, but it and the package name stay
  // disabled until a connection is made.
  frame.SetOptions(TSelectServiceFrame::soShowProject);
  ASSERT_TRUE(gui_testing::ShowForTest(frame));
  EXPECT_TRUE(frame.ProjectCombo()->isVisible()) << "shown before Connect";
  EXPECT_FALSE(frame.ProjectCombo()->isEnabled());
  EXPECT_FALSE(frame.PackageEdit()->isEnabled());
  frame.ConnectButtonClick();
  ASSERT_TRUE(frame.IsConnected());
  EXPECT_EQ(frame.GetProject(), u"Alpha") << "the one project is chosen";
  EXPECT_TRUE(frame.PackageEdit()->isEnabled());
  // A package the project holds.
  TGsService& service = GlobalServices().Get(0);
  const fs::path local = folder / "x.gpk";
  WriteFile(local.string(), "PK");
  // Uploaded as "Pack" and then asked for as "pack": the check for an existing package ignores
  // case, and the warning repeats the name as typed.
  ASSERT_TRUE(service.Upload(u"Alpha", u"Pack", local.string(), sfkPackage));
  frame.SetPackageName(u"pack");
  EXPECT_TRUE(frame.PackageExistsLabel()->isVisibleTo(&frame));
  EXPECT_EQ(frame.PackageExistsLabel()->text().toStdString(), "pack package already exists. Enter some other name.");
  EXPECT_FALSE(frame.IsValidUpload());
  gui_testing::GrabToGallery(frame, "editor", "select_upload_package_frame");
  // An empty name clears the warning. After that a free name is accepted for upload.
  frame.SetPackageName(u"");
  EXPECT_FALSE(frame.PackageExistsLabel()->isVisibleTo(&frame));
  frame.SetPackageName(u"Other");
  EXPECT_TRUE(frame.IsValidUpload());
}

TEST_F(ExchangeDialogsTest, ServiceDialogHidesTheApplicationAddressWithoutTheFeature) {
  // The dialog works on a reference to the service, which is declared first and so outlives it.
  TProjectManagerService service(folder.string());
  TServiceDialog dialog;
  dialog.SetService(service);
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  // The expected visibility is asked from the service itself, so the check follows the feature
  // whichever way it is set.
  EXPECT_EQ(dialog.Frame()->ApplicationAddressEdit()->isVisible(), service.HasFeature(sfApplicationAddress));
  EXPECT_EQ(dialog.Frame()->PasswordEdit()->echoMode(), QLineEdit::Password);
  // Text is typed in first so that SetDefaults has something to clear.
  dialog.Frame()->UserNameEdit()->setText("anna");
  dialog.SetDefaults();
  EXPECT_TRUE(dialog.Frame()->UserNameEdit()->text().isEmpty());
  gui_testing::GrabToGallery(dialog, "editor", "service_dialog");
}

// Every window once in the gallery, its captions fitting their controls.
TEST_F(ExchangeDialogsTest, GalleryWithCaptionsThatFit) {
  const fs::path project = folder / "P.gpr";
  fs::copy_file(fs::path(GS_SOURCE_DIR) / "tests/console/cases/export_tmx/inputs/P.gpr", project);
  auto doc = std::make_unique<TDocument>();
  doc->LoadFromFile(project.string());
  TTranslationMemories list;
  // The list needs a memory in it before the current one can be opened.
  EnsureDefaultTranslationMemory(list);
  list.OpenCurrent(true, false);
  // Saves a picture of the window and then fails if a text does not fit its control, naming the
  // window and the texts. Sizes are set before the call, because whether a caption fits depends on
  // them.
  auto check = [](QWidget& w, const std::string& name) {
    gui_testing::GrabToGallery(w, "editor", name);
    const std::vector<std::string> cut = gui_testing::FindCutOffTexts(w);
    EXPECT_TRUE(cut.empty()) << name << ": " << ::testing::PrintToString(cut);
  };
  {
    TImportWizard w;
    w.SetDocument(*doc);
    w.resize(620, 460);
    check(w, "import_wizard_source");
    w.ChooseDatabase();
    check(w, "import_wizard_database");
  }
  {
    TExportWizard w;
    w.SetDocument(*doc);
    w.resize(620, 480);
    check(w, "export_wizard_target");
  }
  {
    TExchanger exchanger(doc.get());
    TExchangeWizard w;
    w.SetExchanger(exchanger);
    w.resize(620, 460);
    check(w, "exchange_wizard_delivery");
    // The file choice comes first, and three steps forward from there reach the application page.
    w.ChooseFile();
    for (int i = 0; i < 3; ++i) w.NextButton()->click();
    check(w, "exchange_wizard_application");
  }
  {
    TTranslationMemoriesDialog d(list);
    // The dialog is filled from the list before its pages are visited. Each page is checked
    // separately, with its number in the picture's name.
    d.ReadFromList();
    d.resize(760, 560);
    for (int page : {TTranslationMemoriesDialog::tpGeneral, TTranslationMemoriesDialog::tpDocuments,
                     TTranslationMemoriesDialog::tpMaintenance, TTranslationMemoriesDialog::tpMatch}) {
      d.Pages()->setCurrentIndex(page);
      check(d, "tm_memories_page" + std::to_string(page));
    }
  }
  {
    TTmUserDialog d;
    d.SetMode(TTmUserDialog::umAdd);
    check(d, "tm_user_dialog");
  }
  {
    TGsChangePasswordDialog d;
    d.SetUserName(u"glossant");
    check(d, "change_password_dialog");
  }
  {
    TTranslationMemoryDialog d;
    check(d, "tm_memory_dialog");
  }
  {
    TGsPasswordDialog d;
    check(d, "login_dialog_empty");
  }
  {
    TTmStatisticsDialog d;
    d.SetFileName((folder / "Memory_Statistics.xml").string());
    check(d, "tm_statistics_dialog_gallery");
  }
  // Each window stands in a block of its own and is gone by now, so none still refers to the
  // document when it is handed over for release.
  TDocument::Release(std::move(doc));
}

}  // namespace
}  // namespace gs::testing

namespace gs::testing {
namespace {

// Start-up puts every window of this family into the registry, and File |
// Export gets its worker.
TEST(ExchangeWindowsRegistration, EveryInterfaceHasItsWindow) {
  // Holds the factories registered at the moment it is built and registers them again when the
  // test ends, however it ends. It must therefore be created before RegisterExchangeWindows
  // replaces them, or it would save the new ones.
  struct TSaved {
    TDialogFactory<IGsPasswordDialog> Login = Dialogs().Find<IGsPasswordDialog>();
    TDialogFactory<IServiceLoginDialog> ServiceLogin = Dialogs().Find<IServiceLoginDialog>();
    TDialogFactory<IGsConnectingDialog> Connecting = Dialogs().Find<IGsConnectingDialog>();
    TDialogFactory<IInformationDialog> Information = Dialogs().Find<IInformationDialog>();
    TDialogFactory<ISelectLanguageDialog> Language = Dialogs().Find<ISelectLanguageDialog>();
    TDialogFactory<IImportWizard> Import = Dialogs().Find<IImportWizard>();
    TDialogFactory<IExchangeWizard> Exchange = Dialogs().Find<IExchangeWizard>();
    ~TSaved() {
      Dialogs().Register<IGsPasswordDialog>(Login);
      Dialogs().Register<IServiceLoginDialog>(ServiceLogin);
      Dialogs().Register<IGsConnectingDialog>(Connecting);
      Dialogs().Register<IInformationDialog>(Information);
      Dialogs().Register<ISelectLanguageDialog>(Language);
      Dialogs().Register<IImportWizard>(Import);
      Dialogs().Register<IExchangeWizard>(Exchange);
    }
  } saved;
  // The worker commands are not part of the dialog registry, so they are kept separately.
  const TDocumentWorkerCommands before = GetDocumentWorkerCommands();
  RegisterExchangeWindows();
  EXPECT_TRUE(Dialogs().IsAvailable<IGsPasswordDialog>());
  EXPECT_TRUE(Dialogs().IsAvailable<IServiceLoginDialog>());
  EXPECT_TRUE(Dialogs().IsAvailable<IGsConnectingDialog>());
  EXPECT_TRUE(Dialogs().IsAvailable<IInformationDialog>());
  EXPECT_TRUE(Dialogs().IsAvailable<ISelectLanguageDialog>());
  EXPECT_TRUE(Dialogs().IsAvailable<IImportWizard>());
  EXPECT_TRUE(Dialogs().IsAvailable<IExchangeWizard>());
  EXPECT_TRUE(static_cast<bool>(GetDocumentWorkerCommands().Export));
  // Being available proves only that a factory is set. Creating one wizard shows that the factory
  // yields the real window class, and the temporary is destroyed at the end of the statement.
  EXPECT_NE(dynamic_cast<TImportWizard*>(Dialogs().Create<IImportWizard>().get()), nullptr);
  // The earlier commands go back only if they had an export worker. Otherwise the newly registered
  // ones stay.
  if (before.Export) SetDocumentWorkerCommands(before);
}

}  // namespace
}  // namespace gs::testing
