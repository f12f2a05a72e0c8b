// The XML tag tree of the wizard: shared nodes for repeated elements, key
// rules from the marks and back, the languages of xml:lang, and an XML file
// taken through the wizard and scanned without any rule written by hand.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/wizard/project_wizard.h"
#include "editor/wizard/xml_frame.h"
#include "project/document_test_support.h"
#include "targets/other/xml/xml_target.h"
#include "tools/gui_test_support.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

std::string ItemList(int count) {
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<list>\n";
  for (int i = 0; i < count; ++i) text += "  <item id=\"" + std::to_string(i) + "\">Item " + std::to_string(i) + "</item>\n";
  return text + "</list>\n";
}

class XmlFrameTest : public DocumentTest {
 protected:
  QTreeWidgetItem* Top() const { return frame.Tree()->topLevelItem(0); }
  TXmlFrame frame;
};

TEST_F(XmlFrameTest, RepeatedElementsShareOneNodeAndAMarkGivesOneRule) {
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
  copy.Assign(key);
  frame.LoadFile(Path("list.xml"));
  EXPECT_EQ(frame.MarkCount(), 0);
  frame.SetKey(copy);
  EXPECT_EQ(Top()->checkState(0), Qt::Unchecked) << "a container without text of its own keeps no mark";
  EXPECT_EQ(Top()->child(0)->checkState(0), Qt::Checked);
}

TEST_F(XmlFrameTest, LanguageAttributesMarkTheirLeavesAndMakeTheFileMultilingual) {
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
  group->setCheckState(0, Qt::Checked);
  EXPECT_EQ(group->child(0)->checkState(0), Qt::Unchecked);
  group->setCheckState(0, Qt::Unchecked);
  frame.SelectAll();
  EXPECT_EQ(frame.MarkCount(), 2);
  // A file that does not parse, or is not there, leaves the tree empty.
  WriteFile(Path("bad.xml"), "<root><open></root>");
  frame.LoadFile(Path("bad.xml"));
  EXPECT_EQ(frame.Tree()->topLevelItemCount(), 0);
  frame.LoadFile(Path("none.xml"));
  EXPECT_EQ(frame.Tree()->topLevelItemCount(), 0);
}

// ---- through the wizard --------------------------------------------------------------

class XmlWizardTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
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
  Next();
  EXPECT_EQ(Page(), pwXml);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(WideToUtf8(ui.shown.back().message),
            "You have not selected any tags from the XML file to be localized. You must select at least one tag.");
  wizard->XmlFrame().Tree()->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
  Next();
  EXPECT_EQ(Page(), pwInformation);
  auto* first = dynamic_cast<TXmlTarget*>(wizard->FirstTarget());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Key().TagKeyCount(), 1);
}

TEST_F(XmlWizardTest, AppStreamMetainfoScansItsTranslatableElements) {
  const std::filesystem::path source = "/usr/share/metainfo/org.freedesktop.appstream.cli.metainfo.xml";
  if (!std::filesystem::exists(source)) GTEST_SKIP() << "the appstream package is not installed";
  const std::string file = Path("org.freedesktop.appstream.cli.metainfo.xml");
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
  EXPECT_GT(target->TotalRowCount(), 0);
}

}  // namespace
}  // namespace gs::testing
