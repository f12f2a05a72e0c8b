// The database fields tree on an SQLite database: a table named after
// another with a language suffix becomes its language table, a field named
// after another with a known language's suffix its language column, and a
// suffix of no known language leaves a plain field.

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <memory>
#include <string>

#include "db/database.h"
#include "editor/wizard/fields_frame.h"
#include "project/document_test_support.h"
#include "tools/expect_throw.h"
#include "tools/gui_test_support.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

TEST(MatchLanguageSuffixTest, FormsOfTheSuffix) {
  const struct {
    const char* base;
    const char* name;
    const char* code;
  } cases[] = {
      {"Name", "Name_de", "de"},     {"Name", "NameFR", "fr"},       {"Name", "Name_ptbr", "pt_BR"},
      {"Name", "Name_pt_br", "pt_BR"}, {"Name", "Name", ""},         {"Name", "Name_deu", ""},
      {"Name", "Name_d1", ""},       {"Name", "Title_de", ""},       {"Products", "Products_fr", "fr"},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchLanguageSuffix(c.base, c.name), c.code) << c.base << " " << c.name;
}

class FieldsFrameTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    database = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
    database->Connect(nullptr);
    ASSERT_TRUE(database->IsConnected());
    database->ExecuteSQL("CREATE TABLE Products (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Name_de VARCHAR(40), "
                         "Name_xx VARCHAR(40), Price INTEGER)");
    database->ExecuteSQL("CREATE TABLE Products_fr (Id INTEGER PRIMARY KEY, Name VARCHAR(40))");
  }
  void TearDown() override {
    database->Close();
    DocumentTest::TearDown();
  }
  std::unique_ptr<TGsDatabase> database;
  TFieldsFrame frame;
};

TEST_F(FieldsFrameTest, ClassifiesLanguageTableLanguageColumnAndPlainField) {
  frame.Database = database.get();
  frame.Analyze();
  EXPECT_TRUE(frame.Loaded());
  ASSERT_EQ(frame.Tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* root = frame.Tree()->topLevelItem(0);
  EXPECT_EQ(TFieldsFrame::KindOf(root), fnDatabase);
  ASSERT_EQ(root->childCount(), 1) << "the French table stands under the native one";
  QTreeWidgetItem* products = root->child(0);
  EXPECT_EQ(TFieldsFrame::KindOf(products), fnTable);
  EXPECT_EQ(products->text(0).toStdString(), "Products table");

  QTreeWidgetItem* french = TFieldsFrame::Find(products, "Products_fr");
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(french->parent(), products);
  EXPECT_EQ(TFieldsFrame::KindOf(french), fnLanguageTable);
  EXPECT_EQ(TFieldsFrame::LanguageOf(french), "fr");

  QTreeWidgetItem* name = TFieldsFrame::Find(products, "Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->parent(), products);
  QTreeWidgetItem* german = TFieldsFrame::Find(products, "Name_de");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->parent(), name);
  EXPECT_EQ(TFieldsFrame::KindOf(german), fnLanguageColumn);
  EXPECT_EQ(TFieldsFrame::LanguageOf(german), "de");

  QTreeWidgetItem* unknown = TFieldsFrame::Find(products, "Name_xx");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->parent(), products) << "xx is no language";
  EXPECT_EQ(TFieldsFrame::KindOf(unknown), fnField);
  EXPECT_EQ(TFieldsFrame::Find(products, "Price"), nullptr) << "only text fields are listed";
}

TEST_F(FieldsFrameTest, CloningArchitectureDetectsNothingAndNoDatabaseRaises) {
  frame.MultilingualArchitecture = false;
  frame.Database = database.get();
  frame.Analyze();
  QTreeWidgetItem* root = frame.Tree()->topLevelItem(0);
  EXPECT_EQ(root->childCount(), 2);
  EXPECT_EQ(TFieldsFrame::Find(root, "Name_de")->parent()->parent(), root);
  TFieldsFrame empty;
  auto error = testing_tools::ExpectThrows<Exception>([&] { empty.Analyze(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(WideToUtf8(error->Message()), "No database set!");
}

}  // namespace
}  // namespace gs::testing
