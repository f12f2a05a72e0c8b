#include "uikit/html_help.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"
#include "uikit/forms.h"
#include "uikit/uikit_test_support.h"

namespace gs {
namespace {

// Help beside the test's program, with a recorder in place of the viewer.
class HtmlHelpTest : public uikit_testing::TProgramFolder {
 protected:
  void SetUp() override {
    TProgramFolder::SetUp();
    SetUserInterface(&ui_);
    // The recorder stores the path before it answers, so a page whose viewer fails to start is
    // still listed. It captures the fixture, which is why TearDown has to remove it.
    SetHelpOpener([this](const std::string& path) {
      opened_.push_back(path);
      return viewerStarts_;
    });
    // The shared help object outlives a test, so the switch is put back to a known state here.
    HtmlHelp().CopyTopic = false;
  }
  void TearDown() override {
    // Both hooks point into this fixture and are cleared before the base takes the folder down.
    SetHelpOpener(nullptr);
    SetUserInterface(nullptr);
    TProgramFolder::TearDown();
  }
  // A help file with its pages beside it.
  std::string MakeHelp(const std::string& name, std::initializer_list<const char*> topics) {
    // Builds the layout the help code looks for: name.chm, and beside it a folder name.help with
    // one topic.htm for each topic. Page() composes the same path for the expected values.
    const std::filesystem::path file = folder_ / (name + ".chm");
    testing_tools::WriteFileBytes(file, "ITSF");
    const std::filesystem::path pages = folder_ / (name + ".help");
    std::filesystem::create_directories(pages);
    for (const char* topic : topics) testing_tools::WriteFileBytes(pages / (std::string(topic) + ".htm"), "<html/>");
    return file.string();
  }
  std::string Page(const std::string& help, const std::string& topic) {
    return (folder_ / (help + ".help") / (topic + ".htm")).string();
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> errors;
    for (const auto& s : ui_.shown)
      if (s.kind == "error") errors.push_back(WideToUtf8(s.message));
    return errors;
  }

  TScriptedUserInterface ui_;
  std::vector<std::string> opened_;
  bool viewerStarts_ = true;
};

TEST_F(HtmlHelpTest, TheHelpFileFollowsTheUserInterfaceLanguage) {
  EXPECT_EQ(HtmlHelp().HelpFile, program_ + ".chm");
  WriteGerman("DEU");
  ASSERT_TRUE(SetUiLanguage(1031, false));
  EXPECT_EQ(HtmlHelp().HelpFile, program_ + ".chm");  // no German help
  // The German file appears after the switch, so SetHelpFileName has to look again. Going back to
  // language 0 below needs no such call, because the switch itself chooses the file.
  MakeHelp("glossant_DEU", {});
  HtmlHelp().SetHelpFileName();
  EXPECT_EQ(HtmlHelp().HelpFile, program_ + "_DEU.chm");
  SetUiLanguage(0, false);
  EXPECT_EQ(HtmlHelp().HelpFile, program_ + ".chm");
}

TEST_F(HtmlHelpTest, TheMapSkipsCommentsAndFindsNamesIgnoringCase) {
  TGsHtmlHelp help;
  // The text mixes both kinds of line end, a blank line and comments, and its last line has no
  // line end at all.
  help.LoadMapFromText("// File menu\r\nFileOpenMenu=102\r\n\r\nFileMenu=100\nEditMenu=200\n// done");
  EXPECT_EQ(help.ContextOfTopic("FileOpenMenu"), 102);
  EXPECT_EQ(help.ContextOfTopic("fileopenmenu"), 102);
  EXPECT_EQ(help.ContextOfTopic("ViewMenu"), 0);
  EXPECT_EQ(help.TopicOfContext(200), "EditMenu");
  EXPECT_EQ(help.TopicOfContext(300), "");
  ASSERT_EQ(help.MapByNumber().size(), 3u);
  // The list is ordered by number, not by place in the text: FileMenu with 100 comes before
  // FileOpenMenu with 102, although it was read later.
  EXPECT_EQ(help.MapByNumber().front().name, "FileMenu");
  // A number followed by other characters and a line without an equals sign both raise, rather
  // than being skipped like a comment.
  EXPECT_THROW(help.LoadMapFromText("Broken=1x"), EConvertError);
  EXPECT_THROW(help.LoadMapFromText("NoNumber"), EConvertError);
  EXPECT_THROW(help.LoadMap("NOSUCHMAP", "GLOSSANT"), Exception);
}

TEST_F(HtmlHelpTest, MenuItemsGetTheirContextAndF1OpensTheirPage) {
  HtmlHelp().HelpFile = MakeHelp("glossant", {"FileOpenMenu"});
  HtmlHelp().LoadMapFromText("FileMenu=100\nFileOpenMenu=102\n");
  QMenuBar bar;
  QMenu* file = bar.addMenu("&File");
  file->menuAction()->setObjectName("FileMenu");
  QAction* open = file->addAction("&Open");
  open->setObjectName("FileOpenMenu");
  QAction* other = file->addAction("Other");
  // Contexts are found by looking up each action's object name in the map, so names and map must
  // be in place before this call. The item "Other" has no name and gets 0.
  HtmlHelp().AssignMenuHelp(&bar);
  EXPECT_EQ(ActionHelpContext(file->menuAction()), 100);
  EXPECT_EQ(ActionHelpContext(open), 102);
  EXPECT_EQ(ActionHelpContext(other), 0);
  // F1 asks for the highlighted item. The key is then sent straight to the menu, which was not
  // popped up: context 102 leads back to FileOpenMenu and its page.
  file->setActiveAction(open);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(file, &f1);
  EXPECT_EQ(opened_, std::vector<std::string>{Page("glossant", "FileOpenMenu")});
  EXPECT_TRUE(Errors().empty());
}

// Three failures in turn: the help file is absent, the page is absent from the folder beside it,
// and the page exists but the viewer does not start. The last two give the same message, but only
// the last gets as far as the opener.
TEST_F(HtmlHelpTest, MissingFilesAndTopicsAreToldInAnErrorBox) {
  const std::string missing = (folder_ / "none.chm").string();
  TGsHtmlHelp::DisplayTopic(missing, "Topic", false, nullptr);
  const std::string help = MakeHelp("glossant", {"Known"});
  TGsHtmlHelp::DisplayTopic(help, "Unknown", false, nullptr);
  viewerStarts_ = false;
  TGsHtmlHelp::DisplayTopic(help, "Known", false, nullptr);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Help file \"" + missing + "\" does not exist",
                                                 "Unknown topic: " + help + "->Unknown.htm",
                                                 "Unknown topic: " + help + "->Known.htm"}));
  EXPECT_EQ(opened_, std::vector<std::string>{Page("glossant", "Known")});
}

// A folder is accepted in place of a help file and its page is opened directly. A .chm with no
// page folder beside it is opened itself, and as the topic cannot be checked there, no error is
// shown.
TEST_F(HtmlHelpTest, PagesOpenFromAFolderOrAtTheStartOfACompiledFile) {
  const std::filesystem::path folder = folder_ / "pages";
  std::filesystem::create_directories(folder);
  testing_tools::WriteFileBytes(folder / "Topic.htm", "<html/>");
  TGsHtmlHelp::DisplayTopic(folder.string(), "Topic", false, nullptr);
  const std::string compiled = (folder_ / "compiled.chm").string();
  testing_tools::WriteFileBytes(compiled, "ITSF");
  TGsHtmlHelp::DisplayTopic(compiled, "Topic", false, nullptr);
  EXPECT_EQ(opened_, (std::vector<std::string>{(folder / "Topic.htm").string(), compiled}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(HtmlHelpTest, CopyTopicPutsThePageNameOnTheClipboard) {
  HtmlHelp().HelpFile = MakeHelp("glossant", {"MainForm"});
  // The clipboard is shared and may hold text from earlier, so it is emptied before checking that
  // nothing is copied while the switch is off.
  Clipboard().Clear();
  ShowHelpFileTopic(HtmlHelp().HelpFile, "MainForm", nullptr);
  EXPECT_FALSE(Clipboard().HasText());
  HtmlHelp().CopyTopic = true;
  ShowHelpTopic("MainForm");
  EXPECT_EQ(Clipboard().GetAsWideText(), u"MainForm.htm");
  HtmlHelp().CopyTopic = false;
}

TEST_F(HtmlHelpTest, HelpRequestsByContextAndByName) {
  HtmlHelp().HelpFile = MakeHelp("glossant", {"EditMenu", "InvalidFileName"});
  HtmlHelp().LoadMapFromText("EditMenu=200\n");
  // callHelp starts as true and is cleared when the request has been dealt with. It is set again
  // before each call so that an old false cannot pass for a new one.
  bool callHelp = true;
  THelpData byNumber;
  byNumber.Number = 200;
  EXPECT_TRUE(HtmlHelp().ApplicationHelp(kHelpContext, byNumber, callHelp));
  EXPECT_FALSE(callHelp);
  callHelp = true;
  EXPECT_TRUE(HtmlHelp().ApplicationHelp(kHelpKey, HelpTopicContext("InvalidFileName"), callHelp));
  EXPECT_FALSE(callHelp);
  callHelp = true;
  // Command 3 is neither of the two handled kinds: callHelp stays true and no page is opened,
  // though the return value is still true.
  EXPECT_TRUE(HtmlHelp().ApplicationHelp(3, byNumber, callHelp));
  EXPECT_TRUE(callHelp);
  EXPECT_EQ(opened_, (std::vector<std::string>{Page("glossant", "EditMenu"), Page("glossant", "InvalidFileName")}));
}

TEST_F(HtmlHelpTest, HelpButtonsAndF1OpenTheFormsTopic) {
  HtmlHelp().HelpFile = MakeHelp("glossant", {"GsStandardDialog", "NameEdit"});
  TGsStandardDialog dialog;
  // The button works before the dialog is shown, but the key press needs an active window, so
  // activation comes between them. Both lead to the topic named after the form.
  dialog.HelpButton()->click();
  ASSERT_TRUE(gui_testing::ActivateForTest(dialog));
  QTest::keyClick(&dialog, Qt::Key_F1);
  // A control with a keyword of its own opens its topic.
  auto* edit = new QLineEdit(dialog.ClientArea());
  edit->setProperty("helpKeyword", "NameEdit");
  // A child added to a visible parent stays hidden until it is shown, and a hidden control cannot
  // take the focus.
  edit->show();
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F1);
  EXPECT_EQ(opened_, (std::vector<std::string>{Page("glossant", "GsStandardDialog"), Page("glossant", "GsStandardDialog"),
                                                Page("glossant", "NameEdit")}));
}

}  // namespace
}  // namespace gs
