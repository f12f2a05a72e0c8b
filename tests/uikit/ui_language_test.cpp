/*
 * Checks how files of translated texts are named, found, loaded, refused and dropped, and how open
 * forms follow a change of language. WriteGerman puts the German texts beside a throw-away program
 * file under a chosen extension and version, and Cancel() then shows which texts are in use. The
 * loaded file, the thread locale, the format settings and the program's version outlive a single
 * test, so the fixture's TearDown puts them back, while a scripted interface or registry store is
 * taken out by the test that set it. The last tests build a dialog and a wizard and read their
 * captions, geometry and counters after a switch.
 */
#include "uikit/ui_language.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/folders.h"
#include "platform/format.h"
#include "platform/registry_store.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"
#include "uikit/locale_formats.h"
#include "uikit/uikit_strings.h"
#include "uikit/uikit_test_support.h"
#include "uikit/wizard.h"

namespace gs {
namespace {

using gui_testing::ShowForTest;
using uikit_testing::GermanFixture;

class UiLanguageTest : public uikit_testing::TProgramFolder {
 protected:
  // The base class goes back to the built-in texts with SetUiLanguage(0, false), which leaves the
  // formats alone. A thread locale or decimal separator changed by a test therefore has to be
  // restored here.
  void TearDown() override {
    // The overload with an error code does not throw when the file is missing, which is the usual
    // case, as only SetDocumentsFolder writes it.
    std::error_code ignored;
    std::filesystem::remove(UserConfigHome() + "/user-dirs.dirs", ignored);
    SetThreadLocale(UserDefaultLocale());
    FormatSettings() = TFormatSettings();
    TProgramFolder::TearDown();
  }
  // Looks the text up anew at each call, so the same call gives "Cancel" or "Abbrechen" depending
  // on the language loaded at that moment.
  std::string Cancel() { return WideToUtf8(LoadResString(SCancelButton)); }
  // The documents folder of the user's XDG folders, for the fallback.
  std::filesystem::path SetDocumentsFolder() {
    const std::filesystem::path docs = testing_tools::MakeUniqueTestDir("uikit-docs");
    testing_tools::WriteFileBytes(UserConfigHome() + "/user-dirs.dirs",
                                  "# written by the test\nXDG_DOCUMENTS_DIR=\"" + docs.string() + "\"\n");
    return docs;
  }
};

// A locale id holds the primary language in its low ten bits and the country above them: 3084 is
// 12 + 3 * 1024, French in Canada. An id with a country gives three letters, a primary id alone
// two, and 0 none.
TEST_F(UiLanguageTest, FileNamesTakeTheLanguagesAbbreviation) {
  struct Case {
    std::uint32_t lcid;
    const char* extension;
  } cases[] = {{0, ""}, {1031, "DEU"}, {7, "DE"}, {1036, "FRA"}, {3084, "FRC"}, {12, "FR"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    EXPECT_EQ(LocaleFileExtension(c.lcid), c.extension);
  }
  // The extension takes the place of ".exe" if there is one and is appended otherwise. For locale
  // 0 the old extension goes and no dot is left behind.
  EXPECT_EQ(ResourceFileName("/opt/gs/glossant", 1031), "/opt/gs/glossant.DEU");
  EXPECT_EQ(ResourceFileName("/opt/gs/Glossant.exe", 7), "/opt/gs/Glossant.DE");
  EXPECT_EQ(ResourceFileName("/opt/gs/Glossant.exe", 0), "/opt/gs/Glossant");
}

TEST_F(UiLanguageTest, FindResourceLocalePrefersTheCountrysFile) {
  WriteGerman("DEU");
  // The last argument allows a step from the country's locale to its primary language. The result
  // is the locale of the file found, or 0.
  EXPECT_EQ(FindResourceLocale(program_, 1031, false), 1031u);
  EXPECT_EQ(FindResourceLocale(program_, 2055, true), 0u);  // Swiss German: no .DES, no .DE
  // The step goes one way only: asking for 7 does not find the file of 1031, even with the
  // argument set.
  EXPECT_EQ(FindResourceLocale(program_, 7, true), 0u);
  WriteGerman("DE");
  EXPECT_EQ(FindResourceLocale(program_, 2055, false), 0u);
  // 2055 is 7 + 2 * 1024, so without a file of its own it ends at 7, whose .DE file now exists.
  EXPECT_EQ(FindResourceLocale(program_, 2055, true), 7u);
  EXPECT_EQ(FindResourceLocale(program_, 7, false), 7u);
  EXPECT_EQ(FindResourceLocale(program_, 0, true), 0u);
}

TEST_F(UiLanguageTest, LoadingALanguageReplacesTheTextsAndZeroBringsThemBack) {
  EXPECT_EQ(Cancel(), "Cancel");
  EXPECT_FALSE(LoadResourceModule(1031));  // no file yet
  EXPECT_FALSE(ResourceModuleLoaded());
  const std::string deu = WriteGerman("DEU");
  ASSERT_TRUE(LoadResourceModule(1031));
  EXPECT_TRUE(ResourceModuleLoaded());
  EXPECT_EQ(UiLocale(), 1031u);
  EXPECT_EQ(LoadedResourceModule()->FileName, deu);
  EXPECT_EQ(Cancel(), "Abbrechen");
  // A missing language keeps the texts in use.
  EXPECT_FALSE(LoadResourceModule(1036));
  EXPECT_EQ(Cancel(), "Abbrechen");
  EXPECT_EQ(UiLocale(), 1031u);
  // Locale 0 needs no file: it drops the loaded one and reports success.
  EXPECT_TRUE(LoadResourceModule(0));
  EXPECT_FALSE(ResourceModuleLoaded());
  EXPECT_EQ(UiLocale(), 0u);
  EXPECT_EQ(Cancel(), "Cancel");
}

TEST_F(UiLanguageTest, TheOrderOfTheTwoFiles) {
  // Only the language's file: a country's locale takes it as the primary id.
  const std::string de = WriteGerman("DE");
  ASSERT_TRUE(LoadResourceModule(1031));
  // The locale reported is that of the file taken, 7, and not the 1031 that was asked for.
  EXPECT_EQ(UiLocale(), 7u);
  EXPECT_EQ(LoadedResourceModule()->FileName, de);
  // A primary id prefers the two-letter file, then takes the three-letter one.
  const std::string deu = WriteGerman("DEU");
  ASSERT_TRUE(LoadResourceModule(7));
  EXPECT_EQ(LoadedResourceModule()->FileName, de);
  std::filesystem::remove(de);
  ASSERT_TRUE(LoadResourceModule(7));
  EXPECT_EQ(LoadedResourceModule()->FileName, deu);
  // Here the file is the three-letter one, yet the locale stays the 7 that was asked for.
  // LoadResourceModule thus accepts a file that FindResourceLocale does not report for a primary
  // id.
  EXPECT_EQ(UiLocale(), 7u);
  ASSERT_TRUE(LoadResourceModule(1031));
  EXPECT_EQ(UiLocale(), 1031u);
}

TEST_F(UiLanguageTest, AFileOnlyInTheFallbackFolderIsLoadedFromThere) {
  const std::filesystem::path docs = SetDocumentsFolder();
  EXPECT_EQ(ResourceFallbackFolder(), (docs / "Glossant").string());
  // Nothing lies beside the program in this test, so the file can only come from the documents
  // folder. Passing no version gives it the program's own, as WriteGerman does by default.
  const std::string fallback = WriteGerman("DEU", std::nullopt, docs / "Glossant");
  ASSERT_TRUE(LoadResourceModule(1031));
  EXPECT_EQ(LoadedResourceModule()->FileName, fallback);
  EXPECT_EQ(Cancel(), "Abbrechen");
  std::vector<std::uint32_t> locales;
  EXPECT_EQ(GetAvailableUiLocales(locales, "", false), 1);
  EXPECT_EQ(locales, std::vector<std::uint32_t>{1031});
}

TEST_F(UiLanguageTest, AvailableLanguagesAreTheFilesBesideTheProgram) {
  // All four files hold the same German texts; what counts for the list is the extension alone.
  WriteGerman("DEU");
  WriteGerman("DE");
  WriteGerman("FRA");
  WriteGerman("RUS");
  std::vector<std::uint32_t> locales;
  GetAvailableUiLocales(locales, "", false);
  for (std::uint32_t lcid : {1031u, 7u, 1036u, 1049u}) {
    SCOPED_TRACE(lcid);
    // A count of exactly one also rules out a locale listed twice.
    EXPECT_EQ(std::count(locales.begin(), locales.end(), lcid), 1);
  }
  // A language is listed as a whole only with its two-letter file.
  EXPECT_EQ(std::count(locales.begin(), locales.end(), 12u), 0);
  // Emptied first, so that the counts below cannot come from the first call.
  locales.clear();
  GetAvailableUiLocales(locales, "", true);
  EXPECT_EQ(std::count(locales.begin(), locales.end(), 1049u), 0);  // Cyrillic, not the system's page
  EXPECT_EQ(std::count(locales.begin(), locales.end(), 1031u), 1);
}

TEST_F(UiLanguageTest, VersionsMustBeEqualInAllFourNumbers) {
  const TModuleVersion program = *ProgramResourceVersion();
  TModuleVersion otherBuild = program;
  // A difference in the last of the four numbers is enough for a refusal.
  otherBuild[3] += 1;
  WriteGerman("DEU");
  EXPECT_TRUE(ResourceFileVersionMatches(1031));
  WriteGerman("DEU", otherBuild);
  EXPECT_FALSE(ResourceFileVersionMatches(1031));
  EXPECT_TRUE(ResourceFileVersionMatches(1036));  // no file, nothing to refuse
  // A file without a version, or a program without one, fits.
  TResourceStringFile file;
  EXPECT_TRUE(ResourceVersionMatches(file));
  // The file on disk still carries the other build number, so the match below comes only from the
  // program having no version.
  SetProgramResourceVersion(std::nullopt);
  EXPECT_TRUE(ResourceFileVersionMatches(1031));
  SetProgramResourceVersion(program);
  // Loading does not compare versions. A file that does not match is loaded all the same, and the
  // caller has to ask afterwards.
  ASSERT_TRUE(LoadResourceModule(1031));
  EXPECT_FALSE(LoadedResourceVersionMatches());
  // With nothing loaded there is nothing to compare, which counts as a match.
  LoadResourceModule(0);
  EXPECT_TRUE(LoadedResourceVersionMatches());
  // A damaged file is refused too.
  testing_tools::WriteFileBytes(folder_ / "glossant.DEU", "<resources version=\"1.0.0.0\"><string");
  EXPECT_FALSE(ResourceFileVersionMatches(1031));
  EXPECT_FALSE(LoadResourceModule(1031));
}

TEST_F(UiLanguageTest, AFileOfAnotherVersionIsRefusedWithTheMessage) {
  TScriptedUserInterface ui;
  SetUserInterface(&ui);
  WriteGerman("DEU");
  ASSERT_TRUE(SetUiLanguageChecked(1031));
  EXPECT_EQ(Cancel(), "Abbrechen");
  TModuleVersion other = *ProgramResourceVersion();
  other[1] += 1;
  WriteGerman("DE", other);
  // Unlike a missing file, which keeps the texts in use, a refused version drops the German texts
  // loaded before and ends at the built-in ones.
  EXPECT_FALSE(SetUiLanguageChecked(7));
  // The interface is a local object, so it is taken out before it goes out of scope. What it
  // recorded can still be read below.
  SetUserInterface(nullptr);
  EXPECT_EQ(Cancel(), "Cancel");
  EXPECT_EQ(UiLocale(), 0u);
  // One message in all: the matching file loaded first showed none.
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "information");
  const std::string file = program_ + ".DE";
  EXPECT_EQ(WideToUtf8(ui.shown[0].message),
            "The resource DLL file \"" + file + "\" does not have the same\r\nversion number as the application file \"" +
                program_ +
                "\".\r\nIt is not safe to run the application because the old resource DLL may cause an application "
                "error.\r\nTo fix this close the application and update the resource DLL file or delete it, or\r\n"
                "Press OK to use the original English user interface instead the localized one.");
}

TEST_F(UiLanguageTest, TheFormatsFollowTheLanguageWhenAsked) {
  WriteGerman("DEU");
  ASSERT_TRUE(SetUiLanguage(1031, false));
  EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
  // The language is already loaded, yet the call still has to set the thread locale and the
  // formats.
  ASSERT_TRUE(SetUiLanguage(1031, true));
  EXPECT_EQ(ThreadLocale(), 1031u);
  EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
  // A language without a file fails before the formats are touched, so the German locale stays.
  EXPECT_FALSE(SetUiLanguage(1036, true));
  EXPECT_EQ(ThreadLocale(), 1031u);
  ASSERT_TRUE(SetUiLanguage(0, true));
  EXPECT_EQ(ThreadLocale(), UserDefaultLocale());
}

TEST_F(UiLanguageTest, TheRegisteredLanguageWinsAtStartUpWhenItsFileExists) {
  TMemoryRegistryStore store;
  SetDefaultRegistryStore(&store);
  {
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("\\Software\\Borland\\Locales", true));
    // The value is named after the program's full path and holds the file extension, not the
    // locale id. Another program's path therefore finds nothing.
    registry.WriteString(program_, "DEU");
  }
  EXPECT_EQ(GetRegisteredUiLocale(), 1031u);
  EXPECT_EQ(ReadRegisteredLocale("/elsewhere/other"), 0u);
  // Its file is missing: the thread locale's language decides.
  WriteGerman("FR");
  // 1036 has no .FRA file here, so its primary language 12 is taken through the .FR file.
  SetThreadLocale(1036);
  EXPECT_EQ(GetStartupUiLocale(9), 12u);
  EXPECT_EQ(UiLocale(), 12u);
  // The start-up locale is kept once it is found, so without this reset the new file would not be
  // noticed.
  ResetUiLanguageState();
  WriteGerman("DEU");
  EXPECT_EQ(GetStartupUiLocale(9), 1031u);
  // Computed once.
  std::filesystem::remove(folder_ / "glossant.DEU");
  EXPECT_EQ(GetStartupUiLocale(9), 1031u);
  ResetUiLanguageState();
  SetThreadLocale(1049);
  // Neither the registered language nor Russian has a file now, so the argument comes back as the
  // default. The French file that still exists is not picked.
  EXPECT_EQ(GetStartupUiLocale(9), 9u);
  SetDefaultRegistryStore(nullptr);
}

TEST_F(UiLanguageTest, StartingUpLoadsTheLanguageOfTheUsersLocale) {
  TModuleVersion other = *ProgramResourceVersion();
  other[2] += 1;
  WriteGerman("DEU", other);
  SetThreadLocale(1031);
  EXPECT_EQ(InitUiLanguage(), 1031u);
  EXPECT_EQ(Cancel(), "Abbrechen");
  // The program checks what was loaded.
  EXPECT_FALSE(LoadedResourceVersionMatches());
  ResetUiLanguageState();
  SetThreadLocale(1036);
  // The German file is still there, but it does not serve a French locale, so the built-in texts
  // stay.
  EXPECT_EQ(InitUiLanguage(), 0u);
  EXPECT_EQ(Cancel(), "Cancel");
}

TEST(ResourceStringFileTest, TextsKeepTheirBlanksBreaksAndMarkup) {
  TResourceStringFile file;
  file.Version = TModuleVersion{6, 2, 17, 3};
  file.Strings["SBlanks"] = u" Script ";
  // Mixed breaks are the hard case, since an XML parser turns a plain \r\n into \n when it reads.
  file.Strings["SBreaks"] = u"one\r\ntwo\nthree";
  file.Strings["SMarkup"] = u"<b>&Save & \"quit\"</b> ünicode";
  // An empty text must come back as an entry of its own; comparing the whole maps would show it
  // missing.
  file.Strings["SEmpty"] = u"";
  const std::string text = file.SaveToString();
  TResourceStringFile read;
  read.LoadFromString(text, "test");
  EXPECT_EQ(read.Version, file.Version);
  EXPECT_EQ(read.Strings, file.Strings);
  const std::filesystem::path path = testing_tools::MakeUniqueTestDir("uikit-file") / "glossant.DEU";
  file.SaveToFile(path.string());
  TResourceStringFile fromDisk;
  fromDisk.LoadFromFile(path.string());
  EXPECT_EQ(fromDisk.Strings, file.Strings);
}

TEST(ResourceStringFileTest, DamagedFilesRaise) {
  // In order: a wrong root element, too few version numbers, a version part that is no number, a
  // text without an id, and no markup at all.
  const char* damaged[] = {
      "<other/>",
      "<resources version=\"6.2\"/>",
      "<resources version=\"6.2.x.0\"/>",
      "<resources><string>no id</string></resources>",
      "plain text",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TResourceStringFile file;
    EXPECT_THROW(file.LoadFromString(text, "damaged"), Exception);
  }
  // The fixture of the tests holds every text of the toolkit.
  TResourceStringFile german;
  german.LoadFromFile(GermanFixture().string());
  for (const ResourceString* rs : UikitStrings()) EXPECT_EQ(german.Strings.count(rs->id), 1u) << rs->id;
  // With every id found above, equal sizes also rule out left-over entries that the toolkit no
  // longer has.
  EXPECT_EQ(german.Strings.size(), UikitStrings().size());
}

// ---- retranslating open forms ---------------------------------------------------------------

class TLanguageTestFrame : public TGsFrame {
 public:
  explicit TLanguageTestFrame(QWidget* parent, const char* name) : TGsFrame(parent), label(new QLabel(this)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addStretch(1);
    label->setObjectName(QString(name) + "Label");
    // Virtual calls do not reach a derived class during construction, and the qualified name says
    // so. The label must already exist, and this call brings the counter to 1.
    TLanguageTestFrame::Retranslate();
  }
  void Retranslate() override {
    TGsFrame::Retranslate();
    SetCaption(label, ToQString(SFontSizeLabel));
    ++retranslated;
  }
  QLabel* label;
  int retranslated = 0;
};

// A dialog with nested frames at fixed positions, to show that a switch reaches inner frames and
// moves nothing.
class TLanguageTestDialog : public TGsStandardDialog {
 public:
  TLanguageTestDialog() {
    setObjectName("LanguageTestDialog");
    // Frames placed by hand, one inside the other.
    outer = new TLanguageTestFrame(ClientArea(), "OuterFrame");
    outer->move(12, 16);
    inner = new TLanguageTestFrame(outer, "InnerFrame");
    inner->move(4, 30);
    // Children placed by hand add nothing to a size hint, so the area needs a minimum size to have
    // room for them.
    ClientArea()->setMinimumSize(200, 150);
    TLanguageTestDialog::Retranslate();
  }
  void Retranslate() override {
    TGsStandardDialog::Retranslate();
    setWindowTitle(ToQString(SFontDialogCaption));
  }
  // Only counts the calls, so that a switch can be seen to refresh the state of the controls.
  void UpdateControls() override { ++updates; }
  TLanguageTestFrame* outer;
  TLanguageTestFrame* inner;
  int updates = 0;
};

TEST_F(UiLanguageTest, ASwitchRetranslatesAnOpenDialogInPlace) {
  WriteGerman("DEU");
  TLanguageTestDialog dialog;
  ASSERT_TRUE(ShowForTest(dialog));
  dialog.move(50, 60);
  dialog.resize(500, 320);
  // Lets the move and resize take effect before the geometry is recorded for comparison.
  QApplication::processEvents();
  const QRect geometry = dialog.geometry();
  const int updates = dialog.updates;

  ASSERT_TRUE(SetUiLanguage(1031, false));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Schriftart");
  EXPECT_EQ(dialog.CancelButton()->text().toStdString(), "Abbrechen");
  EXPECT_EQ(dialog.HelpButton()->text().toStdString(), "&Hilfe");
  // The accessible name leaves out the ampersand that marks the shortcut letter in the caption.
  EXPECT_EQ(dialog.HelpButton()->accessibleName().toStdString(), "Hilfe");
  EXPECT_EQ(dialog.OkButton()->text().toStdString(), "OK");
  EXPECT_EQ(dialog.inner->label->text().toStdString(), "Schrift&grad:");
  // The same dialog, where it was, as large as it was, its frames in place.
  EXPECT_EQ(dialog.geometry(), geometry);
  EXPECT_EQ(dialog.outer->pos(), QPoint(12, 16));
  EXPECT_EQ(dialog.inner->pos(), QPoint(4, 30));
  EXPECT_EQ(dialog.inner->objectName().toStdString(), "InnerFrame");
  // One call from the constructor and one from the switch. A third would mean that the inner frame
  // was reached both directly and through the outer one.
  EXPECT_EQ(dialog.inner->retranslated, 2);
  EXPECT_GT(dialog.updates, updates);
  EXPECT_TRUE(gui_testing::FindCutOffTexts(dialog).empty()) << ::testing::PrintToString(gui_testing::FindCutOffTexts(dialog));

  ASSERT_TRUE(SetUiLanguage(0, false));
  EXPECT_EQ(dialog.CancelButton()->text().toStdString(), "Cancel");
  EXPECT_EQ(dialog.inner->label->text().toStdString(), "&Size:");
}

TEST_F(UiLanguageTest, AWizardKeepsItsPageWhenTheLanguageChanges) {
  WriteGerman("DEU");
  TGsWizardDialog wizard;
  for (const char* name : {"FirstPage", "SecondPage", "LastPage"}) wizard.AddPage(name);
  ASSERT_TRUE(ShowForTest(wizard));
  // Goes to the middle page, index 1 of 0 to 2, where both Back and Next have a use.
  wizard.NextButton()->click();
  ASSERT_TRUE(SetUiLanguage(1031, false));
  EXPECT_EQ(wizard.Wizard()->PageIndex(), 1);
  EXPECT_EQ(wizard.NextButton()->text().toStdString(), "&Weiter >");
  EXPECT_EQ(wizard.BackButton()->text().toStdString(), "< &Zurück");
  EXPECT_TRUE(wizard.BackButton()->isEnabled());
  wizard.NextButton()->click();
  // On the last page the same button changes its caption, and that text too must come from the new
  // language.
  EXPECT_EQ(wizard.NextButton()->text().toStdString(), "&Fertig stellen");
}

}  // namespace
}  // namespace gs
