// The user-interface language the options name, applied once at start-up,
// and the tables of texts that follow it.
#include <string>

#include "editor/main/startup.h"
#include "editor/views/environment.h"
#include "project/options/options.h"
#include "tools/gui_test_support.h"
#include "uikit/qt_services.h"
#include "uikit/ui_language.h"
#include "uikit/uikit_test_support.h"

namespace gs {
namespace {

using gui_testing::Click;
using gui_testing::TModalScript;

// The umlaut is written as an escape, so the text does not depend on the encoding the source is
// read with.
const char16_t kGermanHint[] = u"Hinweis f\u00fcr unbenannte Komponenten";

class StartupLanguageTest : public uikit_testing::TProgramFolder {
 protected:
  void SetUp() override {
    TProgramFolder::SetUp();
    SetProgramResourceVersion(TModuleVersion{6, 2, 17, 0});
  }
  // The loaded texts are shared by the whole process, so English is restored before the next test.
  void TearDown() override {
    ReloadResourceTables(0);
    TProgramFolder::TearDown();
  }
  void WriteGermanLabels(TModuleVersion version) {
    TResourceStringFile file;
    file.Version = version;
    file.Strings["SOptShowUnnamedComponentHint"] = kGermanHint;
    // The same strings are saved under both extensions, so a lookup by either one finds them.
    for (const char* extension : {".DEU", ".DE"}) file.SaveToFile(program_ + extension);
  }
  TQtServices services_;
};

TEST_F(StartupLanguageTest, TheOptionsLanguageRelabelsTheViewOptions) {
  WriteGermanLabels(TModuleVersion{6, 2, 17, 0});
  TOptions options(omEditor);
  options.Languages.Ui = u"de";
  TModalScript script;  // nothing to tell
  SelectUiLanguage(options);
  EXPECT_NE(UiLocale(), 0u);
  EXPECT_EQ(ViewOptionLabel(GraphOptionTable, 8), kGermanHint);
  // Locale 0 brings back the built-in English label, which shows that the table looks its texts up
  // again instead of keeping the German one.
  ReloadResourceTables(0);
  EXPECT_EQ(ViewOptionLabel(GraphOptionTable, 8), u"Show unnamed component hint");
}

TEST_F(StartupLanguageTest, AFileOfAnotherVersionLeavesEnglishAndSaysSoOnce) {
  WriteGermanLabels(TModuleVersion{6, 1, 0, 0});
  TOptions options(omEditor);
  options.Languages.Ui = u"de";
  TModalScript script;
  // Queued ahead of the call, because the message box blocks SelectUiLanguage until it is closed.
  script.Then(Click("OkButton"));
  SelectUiLanguage(options);
  EXPECT_EQ(UiLocale(), 0u);
  EXPECT_EQ(ViewOptionLabel(GraphOptionTable, 8), u"Show unnamed component hint");
  ASSERT_EQ(script.BoxTexts().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message.
  EXPECT_EQ(script.BoxTexts()[0].rfind("The resource DLL file", 0), 0u) << script.BoxTexts()[0];
}

// No label file is written here, and no click is queued because no message is expected.
TEST_F(StartupLanguageTest, EnglishNeedsNoFile) {
  TOptions options(omEditor);
  options.Languages.Ui = u"en";
  TModalScript script;
  SelectUiLanguage(options);
  EXPECT_EQ(UiLocale(), 0u);
}

}  // namespace
}  // namespace gs
