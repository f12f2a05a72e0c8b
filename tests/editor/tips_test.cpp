/*
 * Exercises the tip dialog and the system information report, mostly on made-up input so that the
 * expected texts are fixed. Tip lists are put into a resource module in memory, which the dialog
 * reads when it is constructed; paging, the stored index and the choice of list by locale are then
 * checked on it. The report is built from a filled-in structure, first as lines and then through
 * the dialog, which copies it to the clipboard. Each half ends with real data: the program's own
 * tips, and the facts of the machine running the test.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <regex>
#include <string>

#include <QApplication>
#include <QClipboard>

#include "editor/main/system_information.h"
#include "editor/main/tip_dialog.h"
#include "foundation/text_file.h"
#include "platform/library_versions.h"
#include "platform/unicode.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// A module holding a tip list of the given lines.
std::unique_ptr<TMemoryResourceModule> TipModule(const std::string& text) {
  auto module = std::make_unique<TMemoryResourceModule>();
  // Type and name must match what the dialog asks for, and language 0 with the plain name makes
  // this the list used when no locale has its own.
  module->Add("GLOSSANT", "TipText", 0, text);
  return module;
}

// Each line has a tag, a tab and the text, so a count of 2 gives "Tip number 1" and "Tip number 2"
// once the tags are dropped. Numbering starts at 1, like the label in the dialog.
std::string NumberedTips(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "tag" + std::to_string(i) + "\tTip number " + std::to_string(i) + "\r\n";
  return text;
}

// Only the part up to the first tab goes: "two", tab, "tabs", tab, "stay" keeps its second tab,
// and a line without a tab is kept whole. The closing line break of the module's text adds no
// empty third tip.
TEST(TipDialogTest, TagsBeforeTheFirstTabAreDropped) {
  const std::vector<WideString> tips =
      ParseTips({u"welcome\tPress F2 to edit", u"two\ttabs\tstay", u"no tab at all", u""});
  EXPECT_EQ(tips, (std::vector<WideString>{u"Press F2 to edit", u"tabs\tstay", u"no tab at all", u""}));

  const auto module = TipModule("intro\tThe <b>first</b> tip\r\nA plain tip\r\n");
  TTipDialog dialog(nullptr, *module);
  ASSERT_EQ(dialog.TipCount(), 2);
  EXPECT_EQ(dialog.GetTip(0), u"The <b>first</b> tip");
  EXPECT_EQ(dialog.GetTip(1), u"A plain tip");
}

TEST(TipDialogTest, AStoredIndexPastTheEndStartsAtTheFirstTipAndPagingWraps) {
  const auto module = TipModule(NumberedTips(17));
  TTipDialog dialog(nullptr, *module);
  ASSERT_EQ(dialog.TipCount(), 17);
  // The main window shows the tip after the one stored: 16 + 1 is past the end.
  dialog.ShowTip(16 + 1);
  EXPECT_EQ(dialog.CurrentTip(), 0);
  EXPECT_EQ(dialog.TipLabel()->text(), QStringLiteral("Tip 1/17"));
  // Going back from index 0 wraps to 16, the last of 17, and the next click wraps forward again.
  // The label counts from 1, so index 16 reads 17/17.
  dialog.PreviousButton()->click();
  EXPECT_EQ(dialog.CurrentTip(), 16);
  EXPECT_EQ(dialog.TipLabel()->text(), QStringLiteral("Tip 17/17"));
  dialog.NextButton()->click();
  EXPECT_EQ(dialog.TipLabel()->text(), QStringLiteral("Tip 1/17"));
  // An index below zero gets the same treatment as one past the end: the first tip is shown.
  dialog.ShowTip(-3);
  EXPECT_EQ(dialog.CurrentTip(), 0);

  EXPECT_TRUE(dialog.ShowTips());
  dialog.findChild<QCheckBox*>(QStringLiteral("ShowCheck"))->setChecked(false);
  EXPECT_FALSE(dialog.ShowTips());
  EXPECT_EQ(dialog.GetHelpTopic(), "TipDialog");
}

TEST(TipDialogTest, NoTipsAtAllDoesNotCrash) {
  // Two different cases: an empty text is a list that exists but holds nothing, while the null
  // pointer stands for a module without the resource.
  for (const char* text : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(text ? "empty list" : "no list");
    TMemoryResourceModule module;
    if (text) module.Add("GLOSSANT", "TipText", 0, text);
    TTipDialog dialog(nullptr, module);
    EXPECT_EQ(dialog.TipCount(), 0);
    EXPECT_EQ(dialog.TipLabel()->text(), QString());
    // With a count of 0 there is nothing to wrap around, so both buttons must leave the index at
    // 0.
    dialog.NextButton()->click();
    dialog.PreviousButton()->click();
    EXPECT_EQ(dialog.CurrentTip(), 0);
    ASSERT_TRUE(gui_testing::ShowForTest(dialog));
    // Forces painting at once, so drawing with no current tip is covered too.
    dialog.TipBox()->repaint();
  }
}

// The locale picks a suffixed name if the module has such a list and falls back to the plain name
// otherwise, also for locale 0.
TEST(TipDialogTest, ALocaleWithoutItsOwnListShowsTheEnglishTips) {
  TMemoryResourceModule module;
  module.Add("GLOSSANT", "TipText", 0, "English tip\r\n");
  module.Add("GLOSSANT", "TipTextFI", 0, "Suomalainen vinkki\r\n");
  EXPECT_EQ(TipResourceName(module, 0x040B), "TipTextFI");  // Finnish
  EXPECT_EQ(TipResourceName(module, 0x0407), "TipText");    // German: no list of its own
  EXPECT_EQ(TipResourceName(module, 0), "TipText");
}

TEST(TipDialogTest, TheProgramShipsItsTipsAndTheyAreShown) {
  TTipDialog dialog;
  ASSERT_GT(dialog.TipCount(), 5);
  // A tab left in a tip would mean a tag still in front of it or a stray tab in the shipped text.
  for (int i = 0; i < dialog.TipCount(); ++i) EXPECT_EQ(dialog.GetTip(i).find(u'\t'), WideString::npos);
  // The Finnish list is in the western ANSI code page, as every tip list.
  TTipDialog finnish(nullptr, ProgramModule());
  const std::string name = TipResourceName(ProgramModule(), 0x040B);
  EXPECT_EQ(name, "TipTextFI");
  TGsTextFile file;
  // Set before the resource is opened, so that the first line is already decoded with it; the
  // accented letters checked below depend on that.
  file.SetCodePage(0);
  file.OpenResource(name, "GLOSSANT");
  EXPECT_NE(file.ReadLine().find(u"k\u00e4\u00e4nn\u00f6st\u00e4"), WideString::npos);

  dialog.resize(442, 247);
  dialog.ShowTip(0);
  gui_testing::GrabToGallery(dialog, "editor", "tip_dialog");
  EXPECT_TRUE(gui_testing::FindCutOffTexts(dialog).empty());
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// The three locales differ on purpose, so lines that took each other's value would be noticed. In
// the report they appear in decimal: 0x0407 is 1031, 0x0409 is 1033 and 0x040B is 1035.
TGsSystemInformation FixedInformation() {
  TGsSystemInformation info;
  info.OsName = u"Debian GNU/Linux 12 (bookworm)";
  info.OsBuild = u"6.1.0-18-amd64";
  info.UiLanguage = 0x0407;
  info.SystemLocale = 0x0409;
  info.UserLocale = 0x040B;
  info.CodePage = 1252;
  info.Components = {{u"Qt", u"6.4.2"}, {u"ICU", u"72.1"}};
  return info;
}

TEST(SystemInformationTest, ReportLinesInTheirOrder) {
  const TGsSystemInformation info = FixedInformation();
  std::vector<WideString> lines;
  info.AddTo(lines);
  // One line for the system, three for the locales, one for the code page and one for each of the
  // two components.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], u"OS: Debian GNU/Linux 12 (bookworm) (Build 6.1.0-18-amd64)");
  // A reverse search limited to position 0 is a test for the beginning of the line. The locale's
  // name after the comma is left open.
  EXPECT_EQ(lines[1].rfind(u"User interface locale: 1031, ", 0), 0u) << WideToUtf8(lines[1]);
  EXPECT_EQ(lines[2].rfind(u"System locale: 1033, ", 0), 0u);
  EXPECT_EQ(lines[3].rfind(u"User locale: 1035, ", 0), 0u);
  EXPECT_EQ(lines[4], u"Code page: 1252, Windows Western Europe");
  EXPECT_EQ(lines[5], u"Component #1: Qt 6.4.2");
  EXPECT_EQ(lines[6], u"Component #2: ICU 72.1");
  EXPECT_EQ(info.GetComponentsText(), u"Qt 6.4.2\r\nICU 72.1");

  // Works on a copy so the shared values stay as they are; a code page without a known name must
  // still give a word.
  TGsSystemInformation unknown = info;
  unknown.CodePage = 12345;
  EXPECT_EQ(unknown.GetCodePageName(), u"unknown");
}

TEST(SystemInformationTest, TheDialogPutsTheReportOnTheClipboardWhenItOpens) {
  const TGsSystemInformation info = FixedInformation();
  // Emptied first, so the text found below can only have come from the dialog. It is read before
  // the dialog is ever shown, which means the constructor does the copying.
  QApplication::clipboard()->clear();
  TSystemInformationDialog dialog(info);
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Glossant version: 6.2.17\r\nOS: Debian"))) << text.toStdString();
  // In the copied report the last line ends with a line break too, unlike the components label,
  // where breaks stand only between entries.
  EXPECT_TRUE(text.endsWith(QStringLiteral("Component #2: ICU 72.1\r\n"))) << text.toStdString();
  EXPECT_EQ(dialog.OsLabel()->text(), QStringLiteral("Debian GNU/Linux 12 (bookworm) (Build 6.1.0-18-amd64)"));
  EXPECT_EQ(dialog.ComponentsLabel()->text(), QStringLiteral("Qt 6.4.2\r\nICU 72.1"));
  EXPECT_EQ(dialog.GetHelpTopic(), "SystemInformationDialog");
  gui_testing::GrabToGallery(dialog, "editor", "system_information");

  // This machine's facts: a name, the Qt version the program runs on.
  const TGsSystemInformation& here = SystemInformation();
  EXPECT_FALSE(here.OsName.empty());
  ASSERT_FALSE(here.Components.empty());
  // The version of the Qt library loaded at run time is expected, which may differ from the one
  // the program was built with.
  EXPECT_EQ(here.Components[0].Version, Utf8ToWide(qVersion()));
  // ICU and SQLite as the loaded libraries report them, "72.1", "3.40.1".
  ASSERT_EQ(here.Components.size(), 3u);
  EXPECT_EQ(here.Components[1].Name, u"ICU");
  EXPECT_EQ(here.Components[1].Version, Utf8ToWide(IcuVersion()));
  EXPECT_EQ(here.Components[2].Name, u"SQLite");
  // Needs at least two numbers joined by a dot: "72.1" and "3.40.1" match, a bare "72" or a
  // version with letters doesn't.
  const std::regex dotted(R"(\d+\.\d+(\.\d+)*)");
  EXPECT_TRUE(std::regex_match(IcuVersion(), dotted)) << IcuVersion();
  EXPECT_TRUE(std::regex_match(SqliteVersion(), dotted)) << SqliteVersion();
  EXPECT_EQ(WideToUtf8(here.Components[2].Version), SqliteVersion());
}

}  // namespace
}  // namespace gs
