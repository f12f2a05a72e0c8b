/*
 * Checks what the database target keeps in a project and how it reads it back, without a scan or
 * build. The tests set up targets and tables in memory or as XML text, pass them through the
 * project file or the readers, and compare names, keys, types, methods and sort order. Others
 * cover the language read from a column name, the modified flag of the document and the file
 * names.
 */
#include "targets/database/database_target.h"

#include <gtest/gtest.h>

#include <sstream>

#include "database_test_support.h"
#include "foundation/xml_document.h"
#include "db/dataset.h"

namespace gs::testing {
namespace {

class DatabaseProjectTest : public DatabaseTargetTest {
 protected:
  // Saves the document, releases it and loads a new one from the file. Pointers into the old
  // document, such as the target from AddTarget, must not be used afterwards. The result is null
  // if no target was loaded or it has another class, so callers check it first.
  TDatabaseTarget* Reload() {
    EXPECT_TRUE(doc->SaveToFile(Path("project.gpr")));
    TDocument::Release(std::move(doc));
    doc = std::make_unique<TDocument>();
    doc->LoadFromFile(Path("project.gpr"));
    // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void; the
    // next line copes with an empty document.
    EXPECT_EQ(doc->GetTargetCount(), 1);
    return doc->GetTargetCount() > 0 ? dynamic_cast<TDatabaseTarget*>(doc->GetTarget(0)) : nullptr;
  }
  // Cuts the text from the first target element to just before its closing tag. Without such an
  // element the whole file is returned, so that a failed check prints it. If the closing tag is
  // missing, substr stops at the end of the text.
  std::string TargetElement() const {
    const std::string project = ReadFile(Path("project.gpr"));
    const std::size_t start = project.find("<target");
    return start == std::string::npos ? project : project.substr(start, project.find("</target>") - start);
  }
};

TEST_F(DatabaseProjectTest, ProjectFormRoundTrips) {
  TGsDatabaseField* title = Localized(u"Title", u"Title_de", u"de");
  title->Type = ftString;
  title->GetField(0)->Type = ftWideString;
  TGsDatabaseTable* products = Table(u"Products", dmLocalizedColumns, {title, Field(u"Note", false)});
  products->SetKey(u"ID");
  products->Comment = u"Note";
  TGsDatabaseTable* messages = Table(u"messages", dmLanguageRows, {Field(u"Text")});
  messages->LangId = u"LANG";
  messages->SetKey(u"ID;LANG");
  TGsDatabaseTable* items = Table(u"Items", dmLanguageTable, {Field(u"Name")});
  auto* itemsDe = new TGsDatabaseTable;
  itemsDe->Name = u"Items_de";
  itemsDe->Lang = u"de";
  itemsDe->AddChild(std::unique_ptr<TGsDatabaseObject>(Field(u"Name")));
  items->AddChild(std::unique_ptr<TGsDatabaseObject>(itemsDe));
  TDatabaseTarget* target = AddTarget({products, messages, items});
  target->SetFileName(Path("shop.db"));
  target->SetRescanAction(2);
  target->SetIncompleteRowAction(1);
  TGsDatabaseTables expected;
  // Copied before Reload, which releases the document that the target belongs to.
  expected.CopyFrom(target->Tables());

  TDatabaseTarget* back = Reload();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Tables().IsEqualTo(expected));
  EXPECT_EQ(back->GetRescanAction(), 2);
  EXPECT_EQ(back->GetIncompleteRowAction(), 1);
  EXPECT_EQ(back->GetFileName(), Path("shop.db"));
  EXPECT_EQ(ConnectionName(*back), DbFolder());
  EXPECT_EQ(back->FindTable(u"MESSAGES")->KeyList(), (std::vector<WideString>{u"ID", u"LANG"}));
  const std::string element = TargetElement();
  EXPECT_NE(element.find("<connection "), std::string::npos) << element;
  EXPECT_NE(element.find("type=\"ftWideString\""), std::string::npos) << element;
  EXPECT_NE(element.find("<table name=\"Items_de\" lang=\"de\">"), std::string::npos) << element;
  // Sorted without regard to case: Items, messages, Products.
  EXPECT_LT(element.find("name=\"Items\""), element.find("name=\"messages\"")) << element;
  // By character code the capital P of Products (80) would come before the small m of messages
  // (109), so this order holds only when case is ignored.
  EXPECT_LT(element.find("name=\"messages\""), element.find("name=\"Products\"")) << element;
}

// Zero, empty and untagged values leave no trace in the file, and loading has to supply them
// again: both actions come back as 0.
TEST_F(DatabaseProjectTest, ZeroActionsAndEmptyValuesAreNotWritten) {
  TDatabaseTarget* target = AddTarget({Table(u"T", dmExcluded, {Field(u"A", false)})});
  (void)target;
  TDatabaseTarget* back = Reload();
  ASSERT_NE(back, nullptr);
  const std::string element = TargetElement();
  for (const char* absent : {"rescan_a", "incomplete_row_a", "filename", "method=", "tagged", "type=\"ft", "lang="})
    EXPECT_EQ(element.find(absent), std::string::npos) << absent << " in " << element;
  EXPECT_EQ(back->GetRescanAction(), 0);
  EXPECT_EQ(back->GetIncompleteRowAction(), 0);
}

// Four tables are read and three kept. ALPHA differs from Alpha by case alone, so Add drops it and
// the method stays 2 and does not become 3.
TEST(DatabaseTables, ReadingKeepsTheSortedOrderAndDropsCaseDuplicates) {
  TGsXmlFile file;
  file.LoadFromString(
      "<target class=\"TDatabaseTarget\">"
      "<table name=\"zeta\" method=\"1\"/>"
      "<table name=\"Alpha\" method=\"2\"><field name=\"F\" tagged=\"yes\" type=\"ftNoSuchType\"/></table>"
      "<table name=\"ALPHA\" method=\"3\"/>"
      "<table name=\"beta\"><field name=\"G\" tagged=\"1\" type=\"ftMemo\"><field name=\"G_de\" lang=\"de\"/></field>"
      "<other/></table>"
      "</target>");
  TGsDatabaseTables tables;
  for (int i = 0; i < file.Root->ChildCount(); ++i) {
    auto table = std::make_unique<TGsDatabaseTable>();
    table->ReadFromTag(*file.Root->GetChild(i));
    tables.Add(std::move(table));
  }
  ASSERT_EQ(tables.Count(), 3);
  EXPECT_EQ(tables.GetTable(0)->Name, u"Alpha");
  EXPECT_EQ(tables.GetTable(0)->Method, 2);  // the first of the two spellings
  EXPECT_EQ(tables.GetTable(1)->Name, u"beta");
  EXPECT_EQ(tables.GetTable(2)->Name, u"zeta");
  const TGsDatabaseField* f = tables.GetTable(0)->FindField(u"F");
  EXPECT_FALSE(f->Tagged);  // only "1" is true
  EXPECT_EQ(f->Type, 0);    // an unknown type name keeps the type
  const TGsDatabaseField* g = tables.GetTable(1)->FindField(u"g");
  EXPECT_TRUE(g->Tagged);
  EXPECT_EQ(g->Type, ftMemo);
  ASSERT_EQ(g->ChildCount(), 1);
  EXPECT_EQ(g->FindLanguageColumn(u"de")->Name, u"G_de");
  EXPECT_EQ(tables.FindTable(u"BETA"), tables.GetTable(1));
}

// Quotes hold Order Line together as one name and are removed in the list, while GetKey returns
// the text just as it was set.
TEST(DatabaseTables, KeyListSplitsAtSemicolonsAndBlanksButNotInsideQuotes) {
  TGsDatabaseTable table;
  table.SetKey(u"ID;\"Order Line\" LANG");
  EXPECT_EQ(table.KeyList(), (std::vector<WideString>{u"ID", u"Order Line", u"LANG"}));
  EXPECT_EQ(table.GetKey(), u"ID;\"Order Line\" LANG");
}

// The older form names no method, so reading derives it from the elements: a field inside a field
// gives localized columns, a language id field gives language rows, a table inside a table gives a
// table per language, and a name excluded directly under the tables gives dmExcluded.
TEST_F(DatabaseProjectTest, OlderProjectFormLoads) {
  TGsXmlFile file;
  file.LoadFromString(
      "<TARGET>"
      "<DATABASE><type>DBISAM</type><name>/data/shop</name></DATABASE>"
      "<TABLES>"
      "<TABLE><NAME>Products</NAME>"
      "<FIELD><NAME>Title</NAME><FIELD><NAME>Title_de</NAME></FIELD></FIELD>"
      "<EXCLUDED>Price</EXCLUDED>"
      "<COMMENTFIELD>Note</COMMENTFIELD>"
      "<IDXFIELDS>ID</IDXFIELDS>"
      "</TABLE>"
      "<TABLE><NAME>Messages</NAME>"
      "<TAGFIELD><NAME>Text</NAME></TAGFIELD>"
      "<LANGIDFIELD>LANG</LANGIDFIELD>"
      "<IDXFIELDS>ID;LANG</IDXFIELDS>"
      "</TABLE>"
      "<TABLE><NAME>Items</NAME>"
      "<TAGFIELD><NAME>Name</NAME></TAGFIELD>"
      "<TABLE><NAME>Items_de</NAME><TAGFIELD><NAME>Name</NAME></TAGFIELD></TABLE>"
      "</TABLE>"
      "<EXCLUDED>Log</EXCLUDED>"
      "</TABLES>"
      "</TARGET>");
  TDatabaseTarget target;
  target.ReadDatabase(*file.Root);
  EXPECT_EQ(ConnectionName(target), "/data/shop");
  EXPECT_EQ(target.GetName(), u"/data/shop");
  ASSERT_EQ(target.TableCount(), 4);
  const TGsDatabaseTable* products = target.FindTable(u"Products");
  EXPECT_EQ(products->Method, dmLocalizedColumns);
  EXPECT_EQ(products->Comment, u"Note");
  EXPECT_EQ(products->GetKey(), u"ID");
  ASSERT_NE(products->FindField(u"Title"), nullptr);
  EXPECT_EQ(products->FindField(u"Title")->GetField(0)->Name, u"Title_de");
  // A column excluded inside a table and the comment column both become fields of that table.
  EXPECT_NE(products->FindField(u"Price"), nullptr);
  EXPECT_NE(products->FindField(u"Note"), nullptr);
  const TGsDatabaseTable* messages = target.FindTable(u"Messages");
  EXPECT_EQ(messages->Method, dmLanguageRows);
  EXPECT_EQ(messages->LangId, u"LANG");
  EXPECT_TRUE(messages->FindField(u"Text")->Tagged);
  // A language table child makes the table-per-language method, whatever
  // came before it.
  const TGsDatabaseTable* items = target.FindTable(u"Items");
  EXPECT_EQ(items->Method, dmLanguageTable);
  ASSERT_EQ(items->ChildCount(), 2);
  EXPECT_EQ(target.FindTable(u"Log")->Method, dmExcluded);
}

// A column has a language when its name is the base name followed by a code, with or without an
// underscore and in either case: Titleenus gives en_US. After Title_German the code is emptied, as
// the rest is no code. Name lacks the base and Title has no rest, so there the code stays 'kept'.
TEST(DatabaseTarget, ColumnLanguage) {
  struct Case {
    const char16_t* base;
    const char16_t* column;
    bool found;
    const char* code;
  } cases[] = {
      {u"Title", u"Title_EN_us", true, "en_US"}, {u"Title", u"TitleDE", true, "de"},
      {u"Title", u"Titleenus", true, "en_US"},   {u"Title", u"Title_German", false, ""},
      {u"Title", u"Name", false, "kept"},        {u"Title", u"Title", false, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.column));
    AnsiString code = "kept";
    EXPECT_EQ(TDatabaseTarget::GetColumnLanguage(c.base, c.column, code), c.found);
    EXPECT_EQ(code, c.code);
  }
}

// User and password belong to the settings. The modified flag is cleared before each change, so
// every check sees the effect of one call, and setting the same values again must not mark the
// document.
TEST_F(DatabaseProjectTest, ChangedCredentialsAreAChangedSetting) {
  TDatabaseTarget* target = AddTarget({});
  TDatabaseTarget copy;
  copy.Assign(*target);
  EXPECT_TRUE(copy.HasSameSettings(*target));
  doc->SetModified(false);
  SetLocalConnection(*target, DbFolder(), "admin", "");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_FALSE(copy.HasSameSettings(*target));
  doc->SetModified(false);
  SetLocalConnection(*target, DbFolder(), "admin", "secret");
  EXPECT_TRUE(doc->IsModified());
  doc->SetModified(false);
  SetLocalConnection(*target, DbFolder(), "admin", "secret");
  EXPECT_FALSE(doc->IsModified());
}

// Without a file name no project file name is offered; with one, its extension is replaced, so
// shop.db gives shop.gpr in the same folder.
TEST(DatabaseTarget, KindAndFileNames) {
  TDatabaseTarget target;
  EXPECT_EQ(target.GetFileCategories(), 128);
  EXPECT_EQ(target.GetFileTypeCount(), 0);
  EXPECT_EQ(target.GetKindName(), u"Database");
  EXPECT_EQ(target.GetDefaultProjectFileName(), "");
  target.SetFileName("/data/shop.db");
  EXPECT_EQ(target.GetDefaultProjectFileName(), "/data/shop.gpr");
}

}  // namespace
}  // namespace gs::testing
