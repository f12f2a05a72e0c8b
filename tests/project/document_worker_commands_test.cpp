// The document's menu commands that hand over to the workers above the
// model (import, export, exchange), the validation command, the copy
// notification and the grid's filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_test_support.h"
#include "project/document/document.h"
#include "project/document/document_commands.h"
#include "project/document/validation_settings.h"

namespace gs::testing {
namespace {

// Adds a teardown to the shared fixture, because the worker commands are installed for the program
// and not for one document, so they outlast the test that set them.
class DocumentWorkerCommandsTest : public DocumentTest {
 protected:
  void TearDown() override {
    // Later tests find no workers, as a program that installed none.
    TDocumentWorkerCommands none;
    // Each of the three commands is given a function here, since installing a set leaves the
    // commands it does not fill as they were. An empty set would keep the lambdas of the finished
    // test, which hold references to its locals.
    none.Import = [](TDocument&, int) { return false; };
    none.Export = [](TDocument&) { return false; };
    none.Exchange = [](TDocument&) { return false; };
    SetDocumentWorkerCommands(none);
    DocumentTest::TearDown();
  }
};

TEST_F(DocumentWorkerCommandsTest, CommandsRunTheInstalledWorkersOnTheDocument) {
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.AddLanguageCode("fr");
  // Index 1 is "fr"; Import hands this index to the worker, while ImportAll hands over -1.
  doc.SetCurrentLanguage(1);
  std::vector<std::string> calls;
  TDocumentWorkerCommands commands;
  commands.Import = [&](TDocument& d, int language) {
    EXPECT_EQ(&d, &doc);
    calls.push_back("import " + std::to_string(language));
    // The worker's answer comes back through the document: language 1 makes Import true and -1
    // makes ImportAll false.
    return language >= 0;
  };
  commands.Export = [&](TDocument& d) {
    EXPECT_EQ(&d, &doc);
    calls.push_back("export");
    return true;
  };
  SetDocumentWorkerCommands(commands);
  EXPECT_TRUE(doc.Import());
  EXPECT_FALSE(doc.ImportAll());
  EXPECT_TRUE(doc.Export());
  EXPECT_EQ(calls, (std::vector<std::string>{"import 1", "import -1", "export"}));

  // Installing one command leaves the others in place.
  TDocumentWorkerCommands exchangeOnly;
  exchangeOnly.Exchange = [&](TDocument&) {
    calls.push_back("exchange");
    return true;
  };
  SetDocumentWorkerCommands(exchangeOnly);
  EXPECT_TRUE(doc.Exchange());
  EXPECT_TRUE(doc.Export());
  EXPECT_EQ(calls.back(), "export");
  // Three calls from the first part, then one exchange and a second export.
  EXPECT_EQ(calls.size(), 5u);
}

// Plays the options dialog: it sets a report file name only when it accepts. The count lives with
// the test, because the factory makes a new dialog for each showing.
class TScriptedValidationOptions : public IValidationOptionsDialog {
 public:
  TScriptedValidationOptions(bool ok, int& shown) : ok_(ok), shown_(shown) {}
  bool Execute(TValidator& validator) override {
    ++shown_;
    if (ok_) validator.SetReportFileName("report.xml");
    return ok_;
  }

 private:
  bool ok_;
  int& shown_;
};

TEST_F(DocumentWorkerCommandsTest, ValidateCommandAsksForOptionsOnlyWithoutAReportFile) {
  TDocument doc;
  doc.AddLanguageCode("de");
  AddTestTarget(doc, u"A", {{u"x", u"Open"}});
  doc.Scan();
  int shown = 0;
  {
    // The inner block keeps the refusing dialog apart from the accepting one registered after it.
    TScopedDialog<IValidationOptionsDialog> dialog(
        [&] { return std::make_unique<TScriptedValidationOptions>(false, shown); });
    doc.ValidateCommand();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(doc.Validator().GetReportFileName().empty());
    // A refused dialog leaves the report name empty, so the next request shows the dialog again
    // and returns its refusal.
    EXPECT_FALSE(doc.ValidateDialog());
    EXPECT_EQ(shown, 2);
  }
  TScopedDialog<IValidationOptionsDialog> dialog(
      [&] { return std::make_unique<TScriptedValidationOptions>(true, shown); });
  doc.ValidateCommand();
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(doc.Validator().GetReportFileName(), "report.xml");
  // With a report file the command validates at once.
  doc.ValidateCommand();
  EXPECT_EQ(shown, 3);
}

TEST_F(DocumentWorkerCommandsTest, CopyNotificationAndTheGridFilter) {
  TDocument doc;
  doc.NotifyCopy();  // no handler: nothing happens
  int copies = 0;
  doc.OnCopy = [&](TDocument& d) {
    EXPECT_EQ(&d, &doc);
    ++copies;
  };
  doc.NotifyCopy();
  EXPECT_EQ(copies, 1);
  doc.InvalidateTree();  // without a view it does nothing
  int clipboard = 0;
  doc.ClipboardChanged();
  // The handler is set after a first ClipboardChanged, which must pass without one; only the
  // second call is counted.
  doc.OnClipboardChange = [&](TDocument&) { ++clipboard; };
  doc.ClipboardChanged();
  EXPECT_EQ(clipboard, 1);
  EXPECT_EQ(copies, 1);

  TFilter filter;
  filter.Duplicates = 2;
  filter.DoNotTranslate = true;
  // Seen natives are gathered while filtering, so SetFilter must drop them while it keeps the two
  // settings above.
  filter.AddSeen(u"seen");
  doc.SetFilter(filter);
  EXPECT_EQ(doc.GetFilter().Duplicates, 2);
  EXPECT_TRUE(doc.GetFilter().DoNotTranslate);
  EXPECT_FALSE(doc.GetFilter().IsSeen(u"seen")) << "the natives of one pass are not settings";
}

TEST_F(DocumentWorkerCommandsTest, SelectLanguageByCodeIsUndoableAndIgnoresUnknownCodes) {
  TDocument doc;
  doc.AddLanguageCode("de");
  doc.AddLanguageCode("pt_BR");
  doc.SetCurrentLanguage(0);
  doc.SelectLanguageByCode("it");
  EXPECT_EQ(doc.GetCurrentLanguageIndex(), 0);
  doc.SelectLanguageByCode("pt");  // the full code is asked for
  EXPECT_EQ(doc.GetCurrentLanguageIndex(), 0);
  doc.SelectLanguageByCode("pt_BR");
  EXPECT_EQ(doc.GetCurrentLanguageIndex(), 1);
  // One undo takes the selection from index 1 back to 0.
  doc.UndoStack().Undo();
  EXPECT_EQ(doc.GetCurrentLanguageIndex(), 0);
}

}  // namespace
}  // namespace gs::testing
