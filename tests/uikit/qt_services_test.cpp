/*
 * Drives the Qt services through real message boxes, posted events, the cursor and the clipboard.
 * A modal box blocks the call that opens it, so a test queues its steps on a TModalScript first
 * and calls the service after; the steps run while the box is up, and the script keeps titles and
 * texts for the checks that follow. The help opener and the right to take input while busy are set
 * outside the service objects, so tests that set them take them back at their end.
 */
#include "uikit/qt_services.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <sstream>

#include "platform/unicode.h"
#include "tools/gui_test_support.h"
#include "uikit/html_help.h"

namespace gs {
namespace {

using gui_testing::Click;
using gui_testing::TModalScript;

TEST(QtServicesTest, TheyAreInstalledForTheirLifetime) {
  // Taken before the services exist, so the check after the block proves that the destructor puts
  // back this very object.
  IUserInterfaceServices* before = &UserInterface();
  {
    TQtServices services;
    EXPECT_EQ(&UserInterface(), &services.UserInterface());
    EXPECT_EQ(&Clipboard(), &services.Clipboard());
    EXPECT_TRUE(Dialogs().IsAvailable<IFileDialog>());
  }
  EXPECT_EQ(&UserInterface(), before);
  EXPECT_FALSE(Dialogs().IsAvailable<IFileDialog>());
}

TEST(QtServicesTest, BoxesShowTheirTextWithTheProgramsCaptions) {
  TQtUserInterface ui;
  TModalScript script;
  // The step receives a plain QDialog; the cast holds only as long as ShowError puts up a
  // QMessageBox.
  script.Then([](QDialog& dialog) {
    auto& box = static_cast<QMessageBox&>(dialog);
    EXPECT_EQ(box.windowTitle().toStdString(), "Error");
    EXPECT_EQ(box.icon(), QMessageBox::Critical);
    EXPECT_EQ(box.buttons().size(), 1);
    EXPECT_EQ(box.buttons()[0]->text().toStdString(), "OK");
    // Click returns a step of its own, called here on the same dialog, so the box is checked
    // before it closes.
    return Click("OkButton")(dialog);
  });
  script.Then(Click("OkButton"));
  // The line end goes in as two characters and is expected back from the box as a single newline.
  ui.ShowError(u"Cannot read\r\nthe file");
  ui.ShowInformation(u"Done");
  EXPECT_EQ(script.Titles(), (std::vector<std::string>{"Error", "Information"}));
  EXPECT_EQ(script.BoxTexts(), (std::vector<std::string>{"Cannot read\nthe file", "Done"}));
}

TEST(QtServicesTest, QuestionsAnswerYesOrNoAndHelpShowsItsTopic) {
  const std::filesystem::path help = testing_tools::MakeUniqueTestDir("uikit-box-help");
  // A topic is the page's name without folder or extension: it is looked up as topic + .htm in the
  // folder given as HelpFile.
  testing_tools::WriteFileBytes(help / "LanguageVsSublanguage.htm", "<html/>");
  HtmlHelp().HelpFile = help.string();
  std::vector<std::string> opened;
  SetHelpOpener([&](const std::string& page) {
    opened.push_back(page);
    return true;
  });
  TQtUserInterface ui;
  TModalScript script;
  script.Then([](QDialog& dialog) {
    auto& box = static_cast<QMessageBox&>(dialog);
    EXPECT_EQ(box.windowTitle().toStdString(), "Confirm");
    // An empty topic gives no Help button, which leaves Yes and No.
    EXPECT_EQ(box.buttons().size(), 2);
    EXPECT_EQ(box.defaultButton()->objectName().toStdString(), "YesButton");
    return Click("YesButton")(dialog);
  });
  script.Then(Click("NoButton"));
  // The third question needs two steps: Help shows the page but answers nothing, so the box waits
  // for Yes.
  script.Then(Click("HelpButton")).Then(Click("YesButton"));
  EXPECT_TRUE(ui.AskYesNo(u"Replace?", ""));
  EXPECT_FALSE(ui.AskYesNo(u"Replace?", ""));
  EXPECT_TRUE(ui.AskYesNo(u"Use the sub-language?", "LanguageVsSublanguage"));
  EXPECT_EQ(opened, std::vector<std::string>{(help / "LanguageVsSublanguage.htm").string()});
  // The services' own help request goes the same way.
  EXPECT_TRUE(ui.ShowHelpTopic(help.string(), "LanguageVsSublanguage"));
  EXPECT_EQ(opened.size(), 2u);
  // The opener holds a reference to the local vector, so it has to be removed before the test
  // returns.
  SetHelpOpener(nullptr);
}

TEST(QtServicesTest, InformationWithHelpShowsItsTopicAndStaysOpenUntilOk) {
  const std::filesystem::path help = testing_tools::MakeUniqueTestDir("uikit-info-help");
  testing_tools::WriteFileBytes(help / "DrcFile.htm", "<html/>");
  HtmlHelp().HelpFile = help.string();
  std::vector<std::string> opened;
  SetHelpOpener([&](const std::string& page) {
    opened.push_back(page);
    return true;
  });
  TQtUserInterface ui;
  TModalScript script;
  script.Then([](QDialog& dialog) {
    auto& box = static_cast<QMessageBox&>(dialog);
    EXPECT_EQ(box.windowTitle().toStdString(), "Information");
    EXPECT_EQ(box.icon(), QMessageBox::Information);
    EXPECT_EQ(box.buttons().size(), 2);
    EXPECT_EQ(box.defaultButton()->objectName().toStdString(), "OkButton");
    return Click("HelpButton")(dialog);
  });
  script.Then(Click("OkButton"));
  // Without a topic it is the plain box.
  script.Then([](QDialog& dialog) {
    EXPECT_EQ(static_cast<QMessageBox&>(dialog).buttons().size(), 1);
    return Click("OkButton")(dialog);
  });
  ui.ShowInformationWithHelp(u"No .drc file", "DrcFile");
  ui.ShowInformationWithHelp(u"Plain", "");
  // The script notes the text once a step, so the first box, met by two steps, appears twice.
  EXPECT_EQ(script.BoxTexts(), (std::vector<std::string>{"No .drc file", "No .drc file", "Plain"}))
      << "Help leaves the box open";
  EXPECT_EQ(opened, std::vector<std::string>{(help / "DrcFile.htm").string()});
  SetHelpOpener(nullptr);
}

TEST(QtServicesTest, ServicesWithoutAHelpBoxShowThePlainOne) {
  std::ostringstream out;
  std::istringstream in;
  TConsoleUserInterface console(in, out);
  IUserInterfaceServices& services = console;
  services.ShowInformationWithHelp(u"No .drc file", "DrcFile");
  // The console has no use for the topic: only the text and a newline come out.
  EXPECT_EQ(out.str(), "No .drc file\n");
  TScriptedUserInterface scripted;
  scripted.ShowInformationWithHelp(u"No project", "NetProjectFile");
  ASSERT_EQ(scripted.shown.size(), 1u);
  EXPECT_EQ(scripted.shown[0].kind, "information");
  EXPECT_EQ(scripted.shown[0].detail, "NetProjectFile");
}

TEST(QtServicesTest, PumpingLetsEventsThroughButHoldsBackInput) {
  TQtUserInterface ui;
  QPushButton button("Start");
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  ASSERT_TRUE(gui_testing::ShowForTest(button));
  // Posted events stay in the queue until something pumps it, so it is the pump under test that
  // decides whether the button sees them. A click sent directly would bypass it.
  auto postClick = [&button] {
    const QPointF at(5, 5);
    QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonPress, at, button.mapToGlobal(at),
                                                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(&button, new QMouseEvent(QEvent::MouseButtonRelease, at, button.mapToGlobal(at),
                                                         Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  };
  bool queued = false;
  // A queued call is an event but not input, so it must run in the same pump that holds the click
  // back.
  QMetaObject::invokeMethod(qApp, [&] { queued = true; }, Qt::QueuedConnection);
  postClick();
  ui.DispatchPendingMessages();
  EXPECT_TRUE(queued);
  EXPECT_EQ(clicks, 0);
  // A window that takes input meanwhile gets it.
  AllowInputWhileBusy(&button);
  postClick();
  ui.DispatchPendingMessages();
  // Two clicks were posted and one counts: the click held back earlier is not replayed once input
  // is allowed.
  EXPECT_EQ(clicks, 1);
  AllowInputWhileBusy(&button, false);
}

TEST(QtServicesTest, EscapeIsKeptUntilAnOperationAsksForIt) {
  TQtUserInterface ui;
  QWidget window;
  ASSERT_TRUE(gui_testing::ShowForTest(window));
  // The plain pump has no way to report the key, so the interface object must remember it for the
  // next call that asks.
  QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  ui.DispatchPendingMessages();
  bool escaped = false;
  ui.DispatchMessagesUntilEscape(escaped);
  EXPECT_TRUE(escaped);
  // The flag is still true from the call before, so false afterwards shows that the call writes it
  // either way and that one key press is reported once.
  ui.DispatchMessagesUntilEscape(escaped);
  EXPECT_FALSE(escaped);
}

TEST(QtServicesTest, ACallFromAnEventLetsNothingThroughItself) {
  TQtUserInterface ui;
  std::vector<std::string> order;
  QMetaObject::invokeMethod(
      qApp,
      [&] {
        order.push_back("first");
        // The second call is already queued here. If this nested pump delivered it, the order
        // would be first, second, first done.
        ui.DispatchPendingMessages();
        order.push_back("first done");
      },
      Qt::QueuedConnection);
  QMetaObject::invokeMethod(qApp, [&] { order.push_back("second"); }, Qt::QueuedConnection);
  ui.DispatchPendingMessages();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first done", "second"}));
}

TEST(QtServicesTest, TheBusyCursorNests) {
  TQtUserInterface ui;
  ui.SetBusyCursor(true);
  ui.SetBusyCursor(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui.SetBusyCursor(false);
  // Two requests and one release leave a depth of 1, so the wait cursor must stay.
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  ui.SetBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ui.SetBusyCursor(false);  // one too many changes nothing
  // The depth stops at 0; at -1 the next request would only bring it back to 0.
  EXPECT_EQ(ui.BusyDepth(), 0);
}

TEST(QtServicesTest, TheClipboardKeepsTextAndNamedFormatsApart) {
  TQtClipboard clipboard;
  // The clipboard is shared by the whole application, so earlier content has to go first.
  clipboard.Clear();
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_EQ(clipboard.GetAsWideText(), u"");
  clipboard.SetAsWideText(u"Grüße");
  EXPECT_TRUE(clipboard.HasWideText());
  EXPECT_EQ(clipboard.GetAsWideText(), u"Grüße");
  // The literal is split because a hex escape takes in every hex digit that follows, and the e
  // would be read as one.
  EXPECT_EQ(clipboard.GetAsText(), "Gr\xFC\xDF" "e");  // in the system code page
  // An empty text leaves the clipboard as it was.
  clipboard.SetAsWideText(u"");
  clipboard.SetAsText("");
  EXPECT_EQ(clipboard.GetAsWideText(), u"Grüße");
  // The length is passed because the data holds a zero byte; built from the pointer alone, the
  // string would end after the opening tag.
  const std::string cells("<cells>\0\x01</cells>", 16);
  clipboard.SetFormatData("Glossant6", cells);
  EXPECT_TRUE(clipboard.HasFormat("Glossant6"));
  EXPECT_FALSE(clipboard.HasFormat("Other"));
  EXPECT_EQ(clipboard.GetFormatData("Glossant6"), cells);
  EXPECT_EQ(clipboard.GetAsWideText(), u"Grüße");
  clipboard.SetAsText("caf\xE9");
  EXPECT_EQ(clipboard.GetAsWideText(), u"café");
  // New text replaces the old text only; the named format beside it survives until Clear.
  EXPECT_EQ(clipboard.GetFormatData("Glossant6"), cells);
  clipboard.Clear();
  EXPECT_FALSE(clipboard.HasFormat("Glossant6"));
  EXPECT_FALSE(clipboard.HasText());
}

}  // namespace
}  // namespace gs
