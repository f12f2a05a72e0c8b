// The XML tag tree of the wizard: shared nodes for repeated elements, key
// rules from the marks and back, the languages of xml:lang, and an XML file
// taken through the wizard and scanned without any rule written by hand.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/properties/progress_dialog.h"
#include "editor/wizard/project_wizard.h"
#include "editor/wizard/source_code_frames.h"
#include "editor/wizard/xml_element_dialog.h"
#include "editor/wizard/xml_frame.h"
#include "project/document_test_support.h"
#include "targets/other/xml/xml_target.h"
#include "tools/gui_test_support.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

// Builds XML files of a chosen shape and size and loads them into TXmlFrame, by itself or as a
// page of the wizard. The frame turns a file into a tree, GetKey turns the tree's marks and data
// types into nested TXmlTagKey rules, and SetKey goes the other way. The wizard tests click
// through the pages and look for those rules in the TXmlTarget. The progress tests exchange the
// user interface, which a long load asks about Escape, for one that records the progress window at
// each call.
std::string ItemList(int count) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<list>\n";
  for (int i = 0; i < count; ++i) text += "  <item id=\"" + std::to_string(i) + "\">Item " + std::to_string(i) + "</item>\n";
  return text + "</list>\n";
}

class XmlFrameTest : public DocumentTest {
 protected:
  // Null while the tree is empty, so a test may use it only after a load that succeeded. It is
  // asked for anew after a reload, as the old items do not outlast it.
  QTreeWidgetItem* Top() const { return frame.Tree()->topLevelItem(0); }
  TXmlFrame frame;
};

TEST_F(XmlFrameTest, RepeatedElementsShareOneNodeAndAMarkGivesOneRule) {
  // Without sharing, the list node would get a thousand children instead of one.
  WriteFile(Path("list.xml"), ItemList(1000));
  frame.LoadFile(Path("list.xml"));
  ASSERT_EQ(frame.Tree()->topLevelItemCount(), 1);
  ASSERT_EQ(Top()->text(0).toStdString(), "list");
  ASSERT_EQ(Top()->childCount(), 1);
  QTreeWidgetItem* item = Top()->child(0);
  EXPECT_EQ(item->text(0).toStdString(), "item");
  ASSERT_EQ(item->childCount(), 1);
  EXPECT_EQ(item->child(0)->text(0).toStdString(), "id attribute");
  EXPECT_FALSE(frame.IsMultilingual());
  EXPECT_EQ(frame.MarkCount(), 0);
  // Nothing marked: no rule.
  EXPECT_EQ(frame.GetKey().TagKeyCount(), 0);

  // The rules still start at list, as an unchecked key that merely leads down to the checked item.
  // The unmarked id attribute adds no attribute key.
  item->setCheckState(0, Qt::Checked);
  const TXmlTagKey& key = frame.GetKey();
  EXPECT_EQ(WideToUtf8(key.Name), "list");
  EXPECT_FALSE(key.Checked);
  ASSERT_EQ(key.TagKeyCount(), 1);
  EXPECT_EQ(WideToUtf8(key.GetTagKey(0)->Name), "item");
  EXPECT_TRUE(key.GetTagKey(0)->Checked);
  EXPECT_EQ(key.GetTagKey(0)->AttributeKeyCount(), 0);

  // The rule marks a freshly read tree the same way.
  TXmlTagKey copy;
  // The copy keeps the rules apart from the frame, so they outlast the reload that follows.
  copy.Assign(key);
  frame.LoadFile(Path("list.xml"));
  // The reloaded tree starts without marks, so the ones seen after SetKey come from the key alone.
  EXPECT_EQ(frame.MarkCount(), 0);
  frame.SetKey(copy);
  EXPECT_EQ(Top()->checkState(0), Qt::Unchecked) << "a container without text of its own keeps no mark";
  EXPECT_EQ(Top()->child(0)->checkState(0), Qt::Checked);
}

TEST_F(XmlFrameTest, LanguageAttributesMarkTheirLeavesAndMakeTheFileMultilingual) {
  // Three titles in two languages: the second en adds nothing to the count, and the languages
  // stand in the order in which they first appear.
  WriteFile(Path("m.xml"),
            "<doc><title xml:lang=\"en\">Hi</title><title xml:lang=\"de\">Hallo</title>"
            "<title xml:lang=\"en\">Again</title><body>x</body></doc>");
  frame.LoadFile(Path("m.xml"));
  ASSERT_EQ(frame.LanguageCount(), 2);
  EXPECT_EQ(WideToUtf8(frame.GetLanguage(0)), "en");
  EXPECT_EQ(WideToUtf8(frame.GetLanguage(1)), "de");
  EXPECT_EQ(WideToUtf8(frame.GetFirstLanguage()), "en");
  EXPECT_TRUE(frame.IsMultilingual());
  ASSERT_EQ(Top()->childCount(), 2) << "xml:lang is no attribute node";
  EXPECT_EQ(Top()->child(0)->text(0).toStdString(), "title");
  EXPECT_EQ(Top()->child(0)->childCount(), 0);
  // title comes marked because it carries xml:lang; body has no such attribute and stays unmarked.
  EXPECT_EQ(Top()->child(0)->checkState(0), Qt::Checked);
  EXPECT_EQ(Top()->child(1)->checkState(0), Qt::Unchecked);
}

TEST_F(XmlFrameTest, MarkingAContainerClearsTheMarksBelowAndSelectAllSkipsContainers) {
  WriteFile(Path("c.xml"), "<root><group><a>1</a><b>2</b></group></root>");
  frame.LoadFile(Path("c.xml"));
  QTreeWidgetItem* group = Top()->child(0);
  EXPECT_FALSE(frame.MayBeMarked(Top()));
  EXPECT_FALSE(frame.MayBeMarked(group));
  group->child(0)->setCheckState(0, Qt::Checked);
  // setCheckState marks the group from code although MayBeMarked says no to it. The mark on a,
  // just set, has to go, so that an element and one inside it are not marked together.
  group->setCheckState(0, Qt::Checked);
  EXPECT_EQ(group->child(0)->checkState(0), Qt::Unchecked);
  // The group's own mark is taken off first, so the two marks counted next are those of a and b.
  group->setCheckState(0, Qt::Unchecked);
  frame.SelectAll();
  EXPECT_EQ(frame.MarkCount(), 2);
  // A file that does not parse, or is not there, leaves the tree empty.
  WriteFile(Path("bad.xml"), "<root><open></root>");
  // The tree still held the nodes of c.xml, so finding it empty shows that a failed load also
  // drops the former content.
  frame.LoadFile(Path("bad.xml"));
  EXPECT_EQ(frame.Tree()->topLevelItemCount(), 0);
  frame.LoadFile(Path("none.xml"));
  EXPECT_EQ(frame.Tree()->topLevelItemCount(), 0);
}

TEST_F(XmlFrameTest, PopupChecksTheNodesDataTypeAndSetsAnother) {
  WriteFile(Path("a.xml"), ItemList(2));
  frame.LoadFile(Path("a.xml"));
  QTreeWidgetItem* item = Top()->child(0);
  EXPECT_EQ(TXmlFrame::PictureOf(item).toStdString(), "String");
  EXPECT_TRUE(TXmlFrame::PictureOf(Top()).isEmpty()) << "a container without text has no picture";
  // PreparePopup tells whether a menu may open at this node. When it may, it sets the check marks
  // of the actions for that node, so it has to run again after the type has changed before action
  // 4 shows as checked.
  EXPECT_FALSE(frame.PreparePopup(nullptr));
  ASSERT_TRUE(frame.PreparePopup(item));
  const QList<QAction*> actions = frame.PopupMenu()->actions();
  ASSERT_EQ(actions.size(), 15) << "thirteen types, a separator and Properties...";
  // The type actions stand in the order of the data type index: actions[4] sets type 4. The
  // separator and Properties... come after them, at 13 and 14.
  EXPECT_TRUE(actions[0]->isChecked());
  EXPECT_EQ(actions[4]->text().toStdString(), "Base64 encoded image data");
  actions[4]->trigger();
  EXPECT_EQ(frame.GetDataTypeIndex(item), 4);
  EXPECT_EQ(TXmlFrame::PictureOf(item).toStdString(), "Bitmap");
  ASSERT_TRUE(frame.PreparePopup(item));
  EXPECT_TRUE(frame.PopupMenu()->actions()[4]->isChecked());
  // A data type other than text makes a rule even without a mark.
  const TXmlTagKey& key = frame.GetKey();
  ASSERT_EQ(key.TagKeyCount(), 1);
  // The key is there to carry the data type alone. Whether the element is marked has to be read
  // from Checked and not from the key's presence.
  EXPECT_FALSE(key.GetTagKey(0)->Checked);
  EXPECT_EQ(key.GetTagKey(0)->Data().GetChoiceIndex(), 4);
  item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  EXPECT_FALSE(frame.PreparePopup(item)) << "no popup on a disabled node";
}

TEST_F(XmlFrameTest, PropertiesTakeTheDialogsTypeAndMark) {
  WriteFile(Path("a.xml"), ItemList(2));
  frame.LoadFile(Path("a.xml"));
  QTreeWidgetItem* item = Top()->child(0);
  // ShowProperties runs a modal dialog and returns only when that is closed, so the answers have
  // to be laid down before the call. The step runs with the dialog open and ends by clicking its
  // OK button.
  gui_testing::TModalScript script;
  script.Then([](QDialog& dialog) {
    auto& element = static_cast<TXmlElementDialog&>(dialog);
    EXPECT_FALSE(element.GetLocalize());
    EXPECT_EQ(element.GetTypeIndex(), 0);
    element.SetTypeIndex(8);
    element.SetLocalize(true);
    return gui_testing::Click("OkButton")(dialog);
  });
  ASSERT_TRUE(frame.ShowProperties(item));
  // Both answers land on the node: the localize flag becomes its check mark, and type 8 becomes
  // its data type with the picture Code.
  EXPECT_EQ(item->checkState(0), Qt::Checked);
  EXPECT_EQ(frame.GetDataTypeIndex(item), 8);
  EXPECT_EQ(TXmlFrame::PictureOf(item).toStdString(), "Code");
}

TEST(XmlElementDialogTest, CustomDefinitionOnlyForOtherSourceCodeAndItsSample) {
  TXmlElementDialog dialog;
  // In Qt a child widget is not visible while its window is hidden. Without showing the dialog,
  // the first check of the source code frame would pass for the wrong reason and the later one
  // would fail.
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "XML Element");
  EXPECT_EQ(dialog.ElementCombo()->count(), 13);
  EXPECT_FALSE(dialog.SourceCodeFrame().isVisible());
  // The sample is rich text: the escaped brackets show as the tags of the example, while the <b>
  // element is real markup that makes the string itself bold.
  EXPECT_EQ(WideToUtf8(dialog.SampleText()), "&lt;text&gt;<b>This is a string</b>&lt;/text&gt;");
  dialog.SetTypeIndex(2);
  // rfind with position 0 is a test for a prefix, as it can match only at the very start of the
  // sample.
  EXPECT_EQ(WideToUtf8(dialog.SampleText()).rfind("&lt;binary&gt;", 0), 0u);
  // Index 12 is the last of the thirteen types, the custom source code. Choosing it brings up the
  // source code frame, placed above the sample.
  dialog.SetTypeIndex(12);
  EXPECT_TRUE(dialog.SourceCodeFrame().isVisible());
  EXPECT_GT(dialog.SampleGroup()->y(), dialog.SourceCodeFrame().y());
  const std::string sample = WideToUtf8(dialog.SampleText());
  EXPECT_NE(sample.find("// This is a single line comment"), std::string::npos) << sample;
  EXPECT_NE(sample.find("/* This is a block comment */"), std::string::npos) << sample;
  EXPECT_NE(sample.find("str = \"<b>This is a string</b>\";"), std::string::npos) << sample;
  gui_testing::GrabToGallery(dialog, "editor", "xml_element_dialog");
  const TXmlData& data = dialog.GetData();
  EXPECT_EQ(data.GetChoiceIndex(), 12);
  EXPECT_EQ(data.SourceCode().Language, sclCustom);
  // Loading a custom definition shows it.
  TXmlData custom;
  custom.SetChoiceIndex(12);
  // The line comment is the part looked for: the sample has to be built anew with "--" where it
  // showed "//" before.
  custom.SourceCode().LineComment = u"--";
  dialog.SetData(custom);
  EXPECT_NE(WideToUtf8(dialog.SampleText()).find("-- This is a single line comment"), std::string::npos);
}

// ---- through the wizard --------------------------------------------------------------

class XmlWizardTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The target class is registered before the wizard is made, so it is known by the time files
    // are chosen.
    RegisterXmlTarget();
    wizard = std::make_unique<TProjectWizard>();
    wizard->resize(560, 420);
    ASSERT_TRUE(gui_testing::ShowForTest(*wizard));
  }
  void TearDown() override {
    if (document) TDocument::Release(std::move(document));
    wizard.reset();
    DocumentTest::TearDown();
  }
  int Page() const { return wizard->Wizard()->PageIndex(); }
  void Next() { wizard->NextButton()->click(); }
  // Goes from the target type page through the choice of files to whatever page comes next. No
  // page is checked on the way, so the caller has to assert Page() itself.
  void Start(const std::vector<std::string>& files) {
    wizard->PageControl()->Page(pwTargetType)->findChild<QPushButton*>("FileButton")->click();
    wizard->SetSelectedFiles(files);
    Next();
  }
  std::unique_ptr<TProjectWizard> wizard;
  std::unique_ptr<TDocument> document;
};

TEST_F(XmlWizardTest, TwoXmlFilesSkipTheTypePageAndNeedATag) {
  WriteFile(Path("a.xml"), ItemList(3));
  WriteFile(Path("b.xml"), ItemList(2));
  Start({Path("a.xml"), Path("b.xml")});
  ASSERT_EQ(Page(), pwXml);
  EXPECT_EQ(wizard->OwnDocument().GetTargetCount(), 2);
  // With nothing marked the click must be refused: the page stays the same and the user gets a
  // message.
  Next();
  EXPECT_EQ(Page(), pwXml);
  // The messages are recorded by the scripted user interface. This has to be an ASSERT, because
  // back() on an empty vector is undefined.
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(WideToUtf8(ui.shown.back().message),
            "You have not selected any tags from the XML file to be localized. You must select at least one tag.");
  // One mark on item, the only child of list, is enough to get past the page.
  wizard->XmlFrame().Tree()->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
  Next();
  EXPECT_EQ(Page(), pwInformation);
  auto* first = dynamic_cast<TXmlTarget*>(wizard->FirstTarget());
  ASSERT_NE(first, nullptr);
  // The rule has reached the first target by the time the information page is shown, without
  // waiting for the end of the wizard.
  EXPECT_EQ(first->Key().TagKeyCount(), 1);
}

TEST_F(XmlWizardTest, AppStreamMetainfoScansItsTranslatableElements) {
  const std::filesystem::path source = "/usr/share/metainfo/org.freedesktop.appstream.cli.metainfo.xml";
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "the appstream package is not installed";
  const std::string file = Path("org.freedesktop.appstream.cli.metainfo.xml");
  // The wizard gets a copy in the test's own folder, so the installed file stays as it is.
  std::filesystem::copy_file(source, file);
  Start({file});
  ASSERT_EQ(Page(), pwXml);
  EXPECT_TRUE(wizard->XmlFrame().IsMultilingual());
  EXPECT_GT(wizard->XmlFrame().MarkCount(), 0) << "elements with xml:lang come marked";
  gui_testing::GrabToGallery(*wizard, "editor", "project_wizard_xml_appstream");
  Next();
  ASSERT_EQ(Page(), pwInformation);
  Next();
  ASSERT_EQ(Page(), pwLanguages);
  wizard->AddLanguage("de");
  wizard->SetNativeLanguage("en");
  // Two clicks, because one more page stands between the languages and the finish page here. It is
  // passed with its preset values.
  Next();
  Next();
  ASSERT_EQ(Page(), pwFinish);
  Next();
  document = wizard->CreateDocument();
  ASSERT_EQ(document->GetTargetCount(), 1);
  auto* target = dynamic_cast<TXmlTarget*>(document->GetTarget(0));
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->IsMultilingual());
  document->Scan();
  // How many rows there are depends on the installed file, so the test can ask only for more than
  // none.
  EXPECT_GT(target->TotalRowCount(), 0);
}

// ---- large files ------------------------------------------------------------------

// Records, at every look for Escape, what the progress window shows.
class TProgressWatchingUserInterface : public TScriptedUserInterface {
 public:
  struct TSeen {
    std::string Caption;
    int Value;
    int Maximum;
  };
  std::vector<TSeen> seen;
  std::string galleryName;  // the second sight is saved under it
  // LoadFile blocks until it is done, so this call from inside it is the moment at which a test
  // can see the progress window. The sight is recorded first; the answer about Escape is then left
  // to the base class.
  void DispatchMessagesUntilEscape(bool& escaped) override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<TGsProgressDialog*>(window); progress && progress->isVisible()) {
        seen.push_back({progress->windowTitle().toStdString(), progress->ProgressBar()->value(),
                        progress->ProgressBar()->maximum()});
        // seen grows by one at a time, so its size is 2 just once and a single picture is saved.
        if (!galleryName.empty() && seen.size() == 2) gui_testing::GrabToGallery(*progress, "editor", galleryName);
      }
    TScriptedUserInterface::DispatchMessagesUntilEscape(escaped);
  }
};

class XmlFrameProgressTest : public XmlFrameTest {
 protected:
  void SetUp() override {
    XmlFrameTest::SetUp();
    // The base SetUp has to run first, or the user interface it installs would replace this one.
    SetUserInterface(&watching);
  }
  void TearDown() override {
    // watching is a member of this fixture and ends with it, so ui is put back before the rest of
    // the tear-down runs.
    SetUserInterface(&ui);
    XmlFrameTest::TearDown();
  }
  // Visibility is left out on purpose of the check: a window that was merely hidden and not
  // destroyed is found too.
  bool ProgressWindowShown() const {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (qobject_cast<TGsProgressDialog*>(window)) return true;
    return false;
  }
  TProgressWatchingUserInterface watching;
};

TEST_F(XmlFrameProgressTest, SmallFileIsReadWithoutProgressWindow) {
  // About 33,000 bytes, well below the 100,000 asserted next.
  const std::string text = ItemList(1000);
  ASSERT_LT(text.size(), 100000u);
  WriteFile(Path("small.xml"), text);
  frame.LoadFile(Path("small.xml"));
  EXPECT_EQ(frame.Tree()->topLevelItemCount(), 1);
  EXPECT_TRUE(watching.seen.empty());
  // No call at all means that a small load does not even look for Escape, and so cannot be stopped
  // by it.
  EXPECT_EQ(watching.dispatchCount, 0);
}

TEST_F(XmlFrameProgressTest, LargeFileShowsReadingAt95PerCentThenTheTree) {
  // Each item line takes 27 characters plus its number twice, which makes about 1.46 million bytes
  // for 40000 items.
  const std::string text = ItemList(40000);
  ASSERT_GT(text.size(), 1000000u) << "several chunks of the reader";
  WriteFile(Path("large.xml"), text);
  watching.galleryName = "xml_frame_progress";
  frame.LoadFile(Path("large.xml"));
  ASSERT_EQ(frame.Tree()->topLevelItemCount(), 1);
  EXPECT_EQ(Top()->child(0)->text(0).toStdString(), "item");
  ASSERT_GE(watching.seen.size(), 3u);
  // Lower than any value of the bar, so the first sight passes the comparison below.
  int last = -1;
  bool reading = false;
  bool building = false;
  for (const auto& seen : watching.seen) {
    EXPECT_EQ(seen.Caption, "Analyzing the the file. Press Esc to cancel...");
    EXPECT_EQ(seen.Maximum, 100);
    EXPECT_GE(seen.Value, last) << "the bar never goes back";
    EXPECT_LE(seen.Value, 100);
    // The bar is shared by two steps: reading fills it up to 95 and building the tree takes the
    // rest. A value of 0 or exactly 95 proves neither step and sets neither flag.
    reading = reading || (seen.Value > 0 && seen.Value < 95);
    building = building || seen.Value > 95;
    last = seen.Value;
  }
  EXPECT_TRUE(reading) << "the reader's share shows below 95";
  EXPECT_TRUE(building) << "building the tree takes the bar above 95";
  EXPECT_FALSE(ProgressWindowShown()) << "the window goes with the load";
  EXPECT_FALSE(watching.busy);
}

TEST_F(XmlFrameProgressTest, EscapeStopsTheReadingAndLeavesTheTreeEmpty) {
  WriteFile(Path("large.xml"), ItemList(40000));
  // The Escape is waiting before the load starts, so it is found while the file is still being
  // read. Nothing of the half-read file may remain, neither nodes nor languages.
  watching.pendingEscapes = 1;
  frame.LoadFile(Path("large.xml"));
  EXPECT_EQ(frame.Tree()->topLevelItemCount(), 0);
  EXPECT_EQ(frame.LanguageCount(), 0);
  ASSERT_FALSE(watching.seen.empty());
  for (const auto& seen : watching.seen) EXPECT_LT(seen.Value, 95) << "stopped while reading";
  EXPECT_TRUE(watching.shown.empty()) << "a stop is no error";
  EXPECT_FALSE(ProgressWindowShown());
  EXPECT_FALSE(watching.busy);
  // The next load is not stopped by the old Escape.
  frame.LoadFile(Path("large.xml"));
  EXPECT_EQ(frame.Tree()->topLevelItemCount(), 1);
}

}  // namespace
}  // namespace gs::testing
