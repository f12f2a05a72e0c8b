// The language editor on an embedded memory: a system locale added to the
// memory at once and refused a second time, a dropped language taking its
// documents, natives and translations along, and the counts of Info.
#include "memvault/language_editor.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDropEvent>

#include "foundation/byte_reader.h"

#include "memvault/memory_fixture.h"
#include "memvault/memvault_strings.h"
#include "tools/gui_test_support.h"

namespace gs {
namespace {

// Searches the top nodes and their children and returns the first match. A top node with children
// is passed over even if its code fits, since it is a group and not a language of its own. The
// result points into the tree, which keeps owning it.
const TTmLangNode* FindCode(const TTmLangTree& tree, const AnsiString& code) {
  for (const auto& top : tree) {
    if (top->Code == code && top->Children.empty()) return top.get();
    for (const auto& c : top->Children)
      if (c->Code == code) return c.get();
  }
  return nullptr;
}

// One document with English texts: "Open" in French, "Close" in French and German. French thus has
// two translations and German one, which the counts below build on.
class LanguageEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetUserInterface(&ui_);
    auto doc = memory_.Document(u"setup.rc");
    memory_.Add(*doc, u"Open", u"Ouvrir", "fr_FR");
    memory_.Add(*doc, u"Close", u"Fermer", "fr_FR");
    memory_.Add(*doc, u"Close", u"Schließen", "de");
  }
  void TearDown() override { SetUserInterface(nullptr); }

  TScriptedUserInterface ui_;
  memvault_test::TMemoryFixture memory_{"memvault-lang-"};
};

TEST_F(LanguageEditorTest, AddsASystemLocaleOnceAndDropsALanguageWithItsRows) {
  // The rows are checked with the sqlite3 tool, apart from the dialog, so that an error in the
  // dialog's own view of the memory cannot hide itself.
  if (!memvault_test::TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
  TTmEditorLangDialog dialog(&memory_.Tm());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Language Editor"));
  // There is nothing to confirm with an OK button: each add and drop is stored when it is made.
  EXPECT_EQ(dialog.OkBtn(), nullptr);
  const std::string before = memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE");
  // The first locale of a language stands for the bare code; a second
  // one carries its country.
  const TTmLangNode* italian = FindCode(dialog.SystemTree(), "it_CH");
  ASSERT_TRUE(italian);
  EXPECT_TRUE(dialog.CanAddLanguage(italian));
  dialog.AddLanguage(italian);
  EXPECT_TRUE(dialog.LanguagesChanged());
  EXPECT_FALSE(dialog.CanAddLanguage(italian)) << "now present";
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE WHERE LANG='it' AND COUNTRY='CH'"), "1");
  // Exactly one row more: adding a locale does not also store a row for its language.
  EXPECT_EQ(std::stoi(memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE")), std::stoi(before) + 1);
  ASSERT_TRUE(FindCode(dialog.DatabaseTree(), "it_CH"));

  const TTmLangNode* french = FindCode(dialog.DatabaseTree(), "fr_FR");
  ASSERT_TRUE(french);
  dialog.ShowInfo(french);
  // "Ouvrir" and "Fermer" make 2. The document count is 0 because documents count for their native
  // language, which is English here.
  EXPECT_EQ(dialog.SegmentValueLabel()->text(), QStringLiteral("2"));
  EXPECT_EQ(dialog.DocumentValueLabel()->text(), QStringLiteral("0"));
  // The scripted answers stand for the user's reply to the question: false is No, true is Yes.
  ui_.answers = {false};
  dialog.DropLanguage(french);
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Fermer'"), "1") << "No keeps it";
  ui_.answers = {true};
  // Looks the node up again instead of using the earlier pointer, so nothing depends on the tree
  // having kept the same node through the first question.
  dialog.DropLanguage(FindCode(dialog.DatabaseTree(), "fr_FR"));
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE WHERE LANG='fr'"), "0");
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA IN ('Fermer','Ouvrir')"), "0");
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE DATA='Schließen'"), "1") << "other languages stay";
  EXPECT_EQ(FindCode(dialog.DatabaseTree(), "fr_FR"), nullptr);

  // Dropping the native language takes its documents and natives along.
  ui_.answers = {true};
  // Only the German translation is left beside the English natives by now.
  const TTmLangNode* english = FindCode(dialog.DatabaseTree(), "en");
  ASSERT_TRUE(english);
  dialog.ShowInfo(english);
  EXPECT_EQ(dialog.DocumentValueLabel()->text(), QStringLiteral("1"));
  dialog.DropLanguage(english);
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSDOCUMENT"), "0");
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT WHERE NATIVE=1"), "0");
  // The German row went although German itself was not dropped: a translation cannot stay without
  // its native segment.
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSSEGMENT"), "0") << "the natives' translations went with them";
  gui_testing::GrabToGallery(dialog, "memvault", "language_editor");
}

TEST_F(LanguageEditorTest, GroupsCarryTheBareCodeTwice) {
  TTmEditorLangDialog dialog(&memory_.Tm());
  const TTmLangNode* german = dialog.FindTopNode(dialog.SystemTree(), "German");
  ASSERT_TRUE(german);
  // At least two entries with the bare code and one with a country.
  ASSERT_GE(german->Children.size(), 3u);
  // Adds up the comparisons, each counting as 0 or 1.
  int bare = 0;
  for (const auto& c : german->Children) bare += c->Code == "de";
  EXPECT_EQ(bare, 2) << "one labelled with the first country, one Neutral";
  EXPECT_FALSE(dialog.CanAddLanguage(german)) << "a group is never added";
  // The memory has "de" already: both bare entries are refused.
  for (const auto& c : german->Children)
    if (c->Code == "de") {
      // Whether a language can be added is judged by its code, so the label of the entry makes no
      // difference.
      EXPECT_FALSE(dialog.CanAddLanguage(c.get()));
    }
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// Looks only among the children of one group. A null group gives null, so a failed FindTopNode can
// be passed straight in and shows up at the caller's ASSERT.
const TTmLangNode* ChildOf(const TTmLangNode* group, const AnsiString& code) {
  if (!group) return nullptr;
  for (const auto& c : group->Children)
    if (c->Code == code) return c.get();
  return nullptr;
}

// The stream has no node count and no separators: nodes follow one another until the bytes run
// out. Each text is preceded by a four-byte length, so every length has to be checked against what
// is left.
TEST(LangDragStreamTest, RoundTripsAndRefusesBrokenStreams) {
  TTmLangNode node;
  // The name is not set, so the stream must also carry an empty text correctly.
  node.Id = -1;
  node.CountryName = "Switzerland";
  node.Script = 3;
  node.Code = "it_CH";
  node.Variant = "";
  std::string bytes;
  WriteLangDragNode(bytes, node);
  // Id, an empty name (its length only), the country, the script byte, then Code before Variant.
  EXPECT_EQ(bytes.size(), 4u + 4u + (4u + 11u) + 1u + (4u + 5u) + 4u);
  // Code starts after Id (4), the empty name's length (4), the country with its length (15), the
  // script byte (1) and its own length (4): 4 + 4 + 15 + 1 + 4 = 28.
  EXPECT_EQ(bytes.substr(28, 5), "it_CH");
  // Appends to the same string instead of replacing it, so the 37 bytes become 74 and the reader
  // must find two nodes.
  WriteLangDragNode(bytes, node);
  const auto nodes = ReadLangDragNodes(bytes);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[1]->Code, "it_CH");
  EXPECT_EQ(nodes[1]->CountryName, "Switzerland");
  EXPECT_EQ(nodes[1]->Script, 3);
  EXPECT_EQ(nodes[1]->Id, -1);

  // A good Id followed by a name length of -1, which must not be taken for a huge unsigned size.
  std::string negative = bytes.substr(0, 4) + std::string("\xFF\xFF\xFF\xFF", 4);
  // In little-endian order the length is 0x00100000, or 1048576, while only 16 bytes follow. The
  // string is built with an explicit length because it contains zero bytes.
  std::string oversized = bytes.substr(0, 4) + std::string("\x00\x00\x10\x00", 4) + std::string(16, 'x');
  // The first entry lacks its last byte, which breaks the second node's final length; the second
  // ends in the middle of the Id.
  const std::string broken[] = {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 2), negative, oversized};
  for (const std::string& b : broken) {
    SCOPED_TRACE(b.size());
    // Nothing is returned for a stream that is broken late: the first entry holds one whole node
    // and is still refused.
    EXPECT_THROW(ReadLangDragNodes(b), EFormatError);
  }
}

// CanDrop is asked directly here, without drag events, so the rules are tested apart from the
// mouse handling.
TEST_F(LanguageEditorTest, DropsFollowTheRulesOfTheLanguageAndItsLocales) {
  TTmEditorLangDialog dialog(&memory_.Tm());
  const TTmLangNode* systemFrench = dialog.FindTopNode(dialog.SystemTree(), "French");
  const TTmLangNode* systemItalian = dialog.FindTopNode(dialog.SystemTree(), "Italian");
  ASSERT_TRUE(systemFrench && systemItalian);
  const TTmLangNode* frCA = ChildOf(systemFrench, "fr_CA");
  const TTmLangNode* itCH = ChildOf(systemItalian, "it_CH");
  ASSERT_TRUE(frCA && itCH);
  const TTmLangNode* single = nullptr;
  // Takes a top node without children that the memory does not have yet; with several, the last
  // one stays. CanAddLanguage is part of the condition so that a refusal below can only come from
  // the target.
  for (const auto& top : dialog.SystemTree())
    if (top->Children.empty() && dialog.CanAddLanguage(top.get())) single = top.get();
  ASSERT_TRUE(single) << "a language without locales";
  const TTmLangNode* dbFrench = dialog.FindTopNode(dialog.DatabaseTree(), "French");
  // The memory has French only as fr_FR, so its tree must show a language node with that locale
  // beneath it.
  ASSERT_TRUE(dbFrench && dbFrench->IsGroup());
  const TTmLangNode* dbFrance = dbFrench->Children.front().get();

  struct Case {
    const char* what;
    const TTmLangNode* dragged;
    // Null stands for the top level, that is, a drop on no node.
    const TTmLangNode* target;
    bool accepted;
  };
  // A locale belongs under its own language: on that node if the memory has it, at the top only if
  // it does not. Locales take no children, and a language without locales can go only to the top.
  const Case cases[] = {
      {"a locale on its language", frCA, dbFrench, true},
      {"a locale at the top beside its language", frCA, nullptr, false},
      {"a locale on another language", itCH, dbFrench, false},
      {"a locale on a locale", frCA, dbFrance, false},
      {"a new language's locale at the top", itCH, nullptr, true},
      {"a single language on a node", single, dbFrench, false},
      {"a single language at the top", single, nullptr, true},
      {"nothing dragged", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dialog.CanDrop(c.dragged, c.target), c.accepted);
  }
  // Once dropped, the same locale is refused on its language.
  std::string bytes;
  WriteLangDragNode(bytes, *frCA);
  // Goes through the drag stream as a real drop does, so the dropped nodes are copies read from
  // bytes and not nodes of the system tree.
  dialog.DropNodes(ReadLangDragNodes(bytes), dbFrench, true);
  // The group is looked up anew after the drop, because the tree may have been rebuilt.
  EXPECT_FALSE(dialog.CanDrop(frCA, dialog.FindTopNode(dialog.DatabaseTree(), "French")));
  EXPECT_EQ(dialog.FindTopNode(dialog.DatabaseTree(), "French")->Children.size(), 2u);
}

// Sends a drag of the system node over the memory's tree at the point, and
// drops it there when it is accepted; whether it was.
bool DragOnto(TTmEditorLangDialog& dialog, const TTmLangNode* systemNode, QPoint at, bool fromSystem = true) {
  QTreeWidget* system = dialog.SystemView();
  // The dragged node is made the current item first, as it would be when a user starts the drag.
  system->setCurrentItem(dialog.ItemOf(system, systemNode));
  std::string bytes;
  WriteLangDragNode(bytes, *systemNode);
  TLangDragData data;
  // The source alone tells a drag from the system tree from any other. With fromSystem false the
  // bytes are the same, so a refusal is due to where they come from.
  data.Source = fromSystem ? system : nullptr;
  data.setData(QString::fromLatin1(kLangDragFormat), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // An item view receives its drag events through the viewport, and the point is in viewport
  // coordinates.
  QWidget* viewport = dialog.DatabaseView()->viewport();
  // Enter comes before move and move before drop, the order in which Qt delivers them.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  // Qt sends no drop after a refused move, so the helper stops here as well and reports the
  // refusal.
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return drop.isAccepted();
}

TEST_F(LanguageEditorTest, DraggingASystemLanguageOverStoresItAtOnce) {
  if (!memvault_test::TMemoryFixture::HasSqlTool()) GTEST_SKIP() << "sqlite3 is not installed";
  TTmEditorLangDialog dialog(&memory_.Tm());
  dialog.resize(531, 456);
  gui_testing::ShowForTest(dialog);
  QTreeWidget* db = dialog.DatabaseView();
  // Five pixels above the lower edge, which is below the last row at the size set above. The check
  // that follows fails first if the list ever grows that far.
  const QPoint empty(20, db->viewport()->height() - 5);
  ASSERT_EQ(db->itemAt(empty), nullptr);
  // Worked out again on each call, since a drop adds nodes and may move the row.
  auto frenchAt = [&] {
    return db->visualItemRect(dialog.ItemOf(db, dialog.FindTopNode(dialog.DatabaseTree(), "French"))).center();
  };
  const TTmLangNode* systemFrench = dialog.FindTopNode(dialog.SystemTree(), "French");
  const TTmLangNode* systemItalian = dialog.FindTopNode(dialog.SystemTree(), "Italian");

  EXPECT_FALSE(DragOnto(dialog, ChildOf(systemFrench, "fr_CA"), empty)) << "French is there already";
  EXPECT_FALSE(DragOnto(dialog, ChildOf(systemFrench, "fr_CA"), frenchAt(), false)) << "only from the system tree";
  // Neither refused drag may leave a trace, so the flag is checked before the first drop that
  // succeeds.
  EXPECT_FALSE(dialog.LanguagesChanged());
  EXPECT_TRUE(DragOnto(dialog, ChildOf(systemFrench, "fr_CA"), frenchAt()));
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE WHERE LANG='fr' AND COUNTRY='CA'"), "1");
  EXPECT_TRUE(dialog.LanguagesChanged());
  EXPECT_FALSE(DragOnto(dialog, ChildOf(systemFrench, "fr_CA"), frenchAt())) << "not twice";

  // A locale of a language the memory lacks, dropped at the top, comes
  // under a new node of its language.
  EXPECT_TRUE(DragOnto(dialog, ChildOf(systemItalian, "it_CH"), empty));
  const TTmLangNode* italian = dialog.FindTopNode(dialog.DatabaseTree(), "Italian");
  ASSERT_TRUE(italian);
  ASSERT_EQ(italian->Children.size(), 1u);
  // Only the locale is stored. The language node above it exists in the tree to group it, and -1
  // marks it as having no row of its own.
  EXPECT_EQ(italian->Id, -1) << "the language's node stands for no row";
  EXPECT_NE(italian->Children.front()->Id, -1);
  EXPECT_EQ(memory_.Sql("SELECT COUNT(*) FROM GSLANGUAGE WHERE LANG='it'"), "1");
  // The view must gain the new node together with the tree behind it, or rows and nodes would no
  // longer correspond.
  EXPECT_EQ(db->topLevelItemCount(), static_cast<int>(dialog.DatabaseTree().size()));
  gui_testing::GrabToGallery(dialog, "memvault", "language_editor_drop");
}

TEST_F(LanguageEditorTest, DropFollowsTheClickedTreeAndThePopupItsFocus) {
  TTmEditorLangDialog dialog(&memory_.Tm());
  QAction* drop = dialog.Action("LangEditorDropLanguageAction");
  ASSERT_TRUE(drop && drop->isEnabled()) << "enabled at the start";
  EXPECT_EQ(drop->toolTip(), QStringLiteral("Drop the selected language from the database"));
  QTreeWidget* db = dialog.DatabaseView();
  // The click is handled with no node selected, which is enough to turn the command off.
  dialog.TreeClick(db);
  EXPECT_FALSE(drop->isEnabled()) << "nothing selected";
  db->topLevelItem(0)->setSelected(true);
  dialog.TreeClick(db);
  EXPECT_TRUE(drop->isEnabled());
  // The node in the memory's tree is still selected, so it is the clicked tree that decides here.
  dialog.TreeClick(dialog.SystemView());
  EXPECT_FALSE(drop->isEnabled()) << "a click on the system tree";
  // Drop with nothing selected does nothing, from its shortcut as well.
  db->clearSelection();
  // In Qt the current item is separate from the selection, so both have to be cleared before
  // nothing is chosen.
  db->setCurrentItem(nullptr);
  // Enabled by hand because triggering a disabled action does nothing; the command's own check for
  // a missing node would otherwise not be reached.
  drop->setEnabled(true);
  const std::size_t before = dialog.DatabaseTree().size();
  drop->trigger();
  EXPECT_TRUE(ui_.shown.empty()) << "no question";
  EXPECT_EQ(dialog.DatabaseTree().size(), before);
  // Both trees share one popup menu, and its two items are shown or hidden by the tree it opens
  // for: add for the system tree, drop for the memory's.
  dialog.PopupMenuPopup(dialog.SystemView());
  EXPECT_TRUE(dialog.findChild<QAction*>("AddLanguageItem")->isVisible());
  EXPECT_FALSE(dialog.findChild<QAction*>("DropLanguageItem")->isVisible());
  dialog.PopupMenuPopup(db);
  EXPECT_FALSE(dialog.findChild<QAction*>("AddLanguageItem")->isVisible());
  EXPECT_TRUE(dialog.findChild<QAction*>("DropLanguageItem")->isVisible());
}

}  // namespace
}  // namespace gs
