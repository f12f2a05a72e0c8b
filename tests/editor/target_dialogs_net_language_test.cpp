// The .NET language-parameter dialog behind running a localized .NET
// application: what it shows, the format it hands back, Cancel and Default,
// and the application started with the format it gave.
#include <QLabel>
#include <QLineEdit>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "editor/target_dialogs/net_frames.h"
#include "editor/target_dialogs/net_language_dialog.h"
#include "editor_test_support.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "targets/windows/dotnet/net_satellite.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

namespace fs = std::filesystem;
using namespace gui_testing;

// Starts a localized .NET application through RunNetApplication and checks the dialog that asks
// for its language parameter. The format is a text in which % stands for the culture name; an
// empty one makes the dialog open, and the confirmed one comes back through the reference.
// WriteRecorder supplies a program that saves its arguments, and Recorded waits for them, so the
// tests see what was really passed. The last two tests use the dialog without starting anything.
class NetLanguageDialogTest : public editor_testing::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The dialog is looked up by its interface in the registry, so it has to be registered before
    // a test runs an application or calls TryCreate.
    RegisterNetLanguageParameterDialog();
    doc_ = std::make_unique<TDocument>();
    // The document's code is written de_DE, while the started program is expected to get the .NET
    // form de-DE.
    doc_->AddLanguageCode("de_DE");
    doc_->SetCurrentLanguageIndex(0);
    // Adding a language may mark the document; with the mark cleared, IsModified later tells only
    // what the run did.
    doc_->SetModified(false);
  }
  void TearDown() override {
    // The document is given up through Release before the base fixture is torn down. The test for
    // null covers a SetUp that ended before the document was made.
    if (doc_) TDocument::Release(std::move(doc_));
    EditorTest::TearDown();
  }

  // A program that writes its arguments, one a line, beside itself.
  std::string WriteRecorder() {
    // Despite its name this is a shell script. $0 is the path it was started with, so the
    // arguments land in App.exe.args beside it.
    const fs::path script = dir_ / "run" / "App.exe";
    fs::create_directories(script.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the script is complete
    // and no longer open for writing when it is started.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }
  // The arguments the program got; "not started" when it did not run.
  static std::string Recorded(const std::string& program) {
    const std::string file = program + ".args";
    // Polls for at most 200 times 10 ms, two seconds. A program that is not started costs that
    // whole time.
    for (int i = 0; i < 200 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the output file before the loop writes to it, so a short extra pause lets
    // the lines arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!fs::exists(file)) return "not started";
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
  }

  static TNetLanguageParameterDialog& AsDialog(QDialog& dialog) {
    auto* form = qobject_cast<TNetLanguageParameterDialog*>(&dialog);
    EXPECT_NE(form, nullptr) << dialog.objectName().toStdString();
    return *form;
  }
  static QString Shown(QDialog& dialog) { return AsDialog(dialog).ParameterFrame->ValueEdit->text(); }

  std::unique_ptr<TDocument> doc_;
};

TEST_F(NetLanguageDialogTest, OkHandsBackTheEditedFormatAndTheApplicationGetsTheCulture) {
  const std::string program = WriteRecorder();
  QString shown;
  TModalScript script;
  script.Then([&](QDialog& dialog) {
    // The text is copied out while the dialog is open and before it is edited, then compared after
    // the run.
    shown = Shown(dialog);
    AsDialog(dialog).ParameterFrame->ValueEdit->setText(QStringLiteral("--culture %"));
    // Click returns a step that takes the dialog, so it is called at once here and its result ends
    // the dialog.
    return Click("OkButton")(dialog);
  });
  WideString parameter;
  // The parameter is passed in empty, which is what makes the dialog open; on OK it holds the
  // edited format.
  RunNetApplication(doc_.get(), program, parameter, doc_->GetCurrentLanguage());
  ASSERT_EQ(script.Titles(), std::vector<std::string>{".NET Language Parameter"});
  EXPECT_EQ(shown.toStdString(), "-lang:%");
  EXPECT_EQ(parameter, u"--culture %");
  EXPECT_TRUE(doc_->IsModified());
  // The format is split at the space and % becomes the culture name, so "--culture %" reaches the
  // program as two arguments, one on each line.
  EXPECT_EQ(Recorded(program), "--culture\nde-DE\n");
}

TEST_F(NetLanguageDialogTest, TheOfferedFormatConfirmedGivesLangAndTheCultureName) {
  const std::string program = WriteRecorder();
  TModalScript script;
  script.Then(Click("OkButton"));
  WideString parameter;
  RunNetApplication(doc_.get(), program, parameter, doc_->GetCurrentLanguage());
  EXPECT_EQ(parameter, u"-lang:%");
  // Without a space the format stays one argument: "-lang:%" becomes "-lang:de-DE".
  EXPECT_EQ(Recorded(program), "-lang:de-DE\n");
}

TEST_F(NetLanguageDialogTest, CancelStartsNothingAndChangesNothing) {
  const std::string program = WriteRecorder();
  TModalScript script;
  script.Then([&](QDialog& dialog) {
    // Text is typed first so that Cancel has something to discard.
    AsDialog(dialog).ParameterFrame->ValueEdit->setText(QStringLiteral("/typed:%"));
    return Click("CancelButton")(dialog);
  });
  WideString parameter;
  RunNetApplication(doc_.get(), program, parameter, doc_->GetCurrentLanguage());
  EXPECT_TRUE(parameter.empty());
  EXPECT_FALSE(doc_->IsModified());
  EXPECT_EQ(Recorded(program), "not started");
}

TEST_F(NetLanguageDialogTest, ExecuteShowsTheGivenFormatAndDefaultEmptiesIt) {
  std::unique_ptr<INetLanguageParameterDialog> dialog = Dialogs().TryCreate<INetLanguageParameterDialog>();
  ASSERT_NE(dialog, nullptr);
  {
    // A format passed in is shown as it stands; an empty one shows the default.
    TModalScript script;
    QString first, second;
    // The two steps answer the two Execute calls below in that order.
    script.Then([&](QDialog& d) { first = Shown(d); return Click("CancelButton")(d); })
        .Then([&](QDialog& d) { second = Shown(d); return Click("CancelButton")(d); });
    WideString format = u"/culture=%";
    EXPECT_FALSE(dialog->Execute(format));
    EXPECT_EQ(format, u"/culture=%");
    WideString empty;
    // The default format is only shown: after Cancel the caller's text is still empty.
    EXPECT_FALSE(dialog->Execute(empty));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(first.toStdString(), "/culture=%");
    EXPECT_EQ(second.toStdString(), "-lang:%");
  }
  {
    // Default resets the frame, and OK then hands back the empty format.
    TModalScript script;
    script.Then([](QDialog& d) {
      FindButton(d, "DefaultButton")->click();
      EXPECT_TRUE(Shown(d).isEmpty());
      return Click("OkButton")(d);
    });
    WideString format = u"-lang:%";
    // OK with an emptied field returns true and hands back an empty format, so callers must tell
    // Cancel by the return value and not by the text.
    EXPECT_TRUE(dialog->Execute(format));
    EXPECT_TRUE(format.empty());
  }
}

TEST_F(NetLanguageDialogTest, ShowsBothNotesAboveTheFrameUncutInTheGallery) {
  TNetLanguageParameterDialog dialog;
  dialog.SetDefaultFormat();
  EXPECT_EQ(dialog.GetFormat(), u"-lang:%");
  EXPECT_EQ(dialog.ParameterFrame->ValueLabel->text().toStdString(), "&Language parameter:");
  // The ampersand makes L the shortcut of the label, and the buddy is the field that gets the
  // focus from it.
  EXPECT_EQ(dialog.ParameterFrame->ValueLabel->buddy(), dialog.ParameterFrame->ValueEdit);
  EXPECT_TRUE(dialog.NeededLabel->text().startsWith(QStringLiteral("In order to run the application")));
  EXPECT_TRUE(dialog.HowToLabel->text().startsWith(QStringLiteral("If you have already implemented")));
  // The positions and heights compared below are settled by the layout only once the dialog is
  // shown.
  ASSERT_TRUE(ShowForTest(dialog));
  EXPECT_LT(dialog.HowToLabel->geometry().bottom(), dialog.ParameterFrame->geometry().top());
  // A wrapped label lower than its heightForWidth would lose its last lines.
  for (QLabel* note : {dialog.NeededLabel, dialog.HowToLabel})
    EXPECT_GE(note->height(), note->heightForWidth(note->width())) << note->objectName().toStdString();
  EXPECT_TRUE(FindCutOffTexts(dialog).empty()) << ::testing::PrintToString(FindCutOffTexts(dialog));
  EXPECT_FALSE(GrabToGallery(dialog, "editor", "NetLanguageParameterDialog").empty());
}

}  // namespace
}  // namespace gs
