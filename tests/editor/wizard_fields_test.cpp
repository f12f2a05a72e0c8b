// The database fields tree on an SQLite database: a table named after
// another with a language suffix becomes its language table, a field named
// after another with a known language's suffix its language column, and a
// suffix of no known language leaves a plain field.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QMimeData>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "db/client_libraries.h"
#include "db/database.h"
#include "db/login_dialogs.h"
#include "platform/dialog_registry.h"
#include "editor/options/environment_pages.h"
#include "editor/wizard/database_frame.h"
#include "editor/wizard/fields_frame.h"
#include "editor/wizard/project_wizard.h"
#include "targets/database/database_target.h"
#include "project/document_test_support.h"
#include "tools/expect_throw.h"
#include "tools/gui_test_support.h"
#include "platform/unicode.h"

namespace gs::testing {
namespace {

TEST(MatchLanguageSuffixTest, FormsOfTheSuffix) {
  // Each row gives a base name, a candidate and the expected code, where an empty code means no
  // match. The underscore is optional and case does not matter, as NameFR shows; ptbr and pt_br
  // both become pt_BR. Three letters (deu), a digit (d1) or another base (Title) do not match.
  const struct {
    const char* base;
    const char* name;
    const char* code;
  } cases[] = {
      {"Name", "Name_de", "de"},     {"Name", "NameFR", "fr"},       {"Name", "Name_ptbr", "pt_BR"},
      {"Name", "Name_pt_br", "pt_BR"}, {"Name", "Name", ""},         {"Name", "Name_deu", ""},
      {"Name", "Name_d1", ""},       {"Name", "Title_de", ""},       {"Products", "Products_fr", "fr"},
  };
  // The names are printed because all rows share this line, and a failure would otherwise not tell
  // which one it was.
  for (const auto& c : cases) EXPECT_EQ(MatchLanguageSuffix(c.base, c.name), c.code) << c.base << " " << c.name;
}

class FieldsFrameTest : public DocumentTest {
 protected:
  // Sets up one case of each kind: Name_de is Name plus a known language, Name_xx is Name plus an
  // unknown one, Price is no text field, and Products_fr is Products plus a language. The tests
  // rely on exactly these names and counts.
  void SetUp() override {
    DocumentTest::SetUp();
    // The dtDBISAM type runs on SQLite here and takes a folder as the database name.
    database = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
    database->Connect(nullptr);
    ASSERT_TRUE(database->IsConnected());
    database->ExecuteSQL("CREATE TABLE Products (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Name_de VARCHAR(40), "
                         "Name_xx VARCHAR(40), Price INTEGER)");
    database->ExecuteSQL("CREATE TABLE Products_fr (Id INTEGER PRIMARY KEY, Name VARCHAR(40))");
  }
  // Closes the connection before the base class tears down, since the database lies in the folder
  // of the base class. One test has closed it already, so this call also has to work on a closed
  // connection.
  void TearDown() override {
    database->Close();
    DocumentTest::TearDown();
  }
  std::unique_ptr<TGsDatabase> database;
  // Holds a plain pointer to the database once a test sets it. Being declared after the database,
  // the frame is destroyed before it, so keep this order.
  TFieldsFrame frame;
};

TEST_F(FieldsFrameTest, ClassifiesLanguageTableLanguageColumnAndPlainField) {
  frame.Database = database.get();
  frame.Analyze();
  EXPECT_TRUE(frame.Loaded());
  ASSERT_EQ(frame.Tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* root = frame.Tree()->topLevelItem(0);
  EXPECT_EQ(TFieldsFrame::KindOf(root), fnDatabase);
  // Without detection there would be two children here, as the cloning test shows.
  ASSERT_EQ(root->childCount(), 1) << "the French table stands under the native one";
  QTreeWidgetItem* products = root->child(0);
  EXPECT_EQ(TFieldsFrame::KindOf(products), fnTable);
  EXPECT_EQ(products->text(0).toStdString(), "Products table");

  // Find takes the bare name from the database, not the displayed text, which for a table reads
  // like "Products table".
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
  // The full path is database, Products, Name, Name_de: a language column hangs below its native
  // column, not below the table.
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
  // Has to be set before Analyze, because the language tables and columns are detected there. On a
  // tree already read, SetMultilingualArchitecture does the change.
  frame.MultilingualArchitecture = false;
  frame.Database = database.get();
  frame.Analyze();
  QTreeWidgetItem* root = frame.Tree()->topLevelItem(0);
  EXPECT_EQ(root->childCount(), 2);
  // Name_de now lies directly in Products, so its grandparent is the database. With detection on,
  // Name would stand between and the grandparent would be Products.
  EXPECT_EQ(TFieldsFrame::Find(root, "Name_de")->parent()->parent(), root);
  TFieldsFrame empty;
  // The frame has no Database pointer at all, and that raises. A database that is set but closed
  // is another case: Analyze then returns without reading.
  auto error = testing_tools::ExpectThrows<Exception>([&] { empty.Analyze(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(WideToUtf8(error->Message()), "No database set!");
}

TEST_F(FieldsFrameTest, TablesWithoutTextFieldsAreLeftOut) {
  // The table is created before Analyze, which reads the database at the time of the call. Both
  // its fields are integers, so nothing is left to list and the table drops out.
  database->ExecuteSQL("CREATE TABLE Counts (Id INTEGER PRIMARY KEY, Amount INTEGER)");
  frame.Database = database.get();
  frame.Analyze();
  EXPECT_EQ(frame.FindTable("Counts"), nullptr);
  EXPECT_NE(frame.FindTable("Products"), nullptr);
}

// The "Please wait..." window as the frame drives it.
class TRecordedWait : public IGsConnectingDialog {
 public:
  // Keeps references, so the log and the frame have to outlive the window. The log is a local of
  // the test, declared before the scoped dialog and therefore destroyed after it.
  explicit TRecordedWait(std::vector<std::string>& log, const TFieldsFrame& frame) : log_(log), frame_(frame) {}
  void Show() override { log_.push_back("show"); }
  void SetMessage(const WideString& text) override { log_.push_back(WideToUtf8(text)); }
  void Close() override {
    // The tree is whole (sorted and expanded) before the window goes.
    const QTreeWidgetItem* root = frame_.Tree()->topLevelItem(0);
    log_.push_back(root && root->isExpanded() ? "close after expanding" : "close");
  }

 private:
  std::vector<std::string>& log_;
  const TFieldsFrame& frame_;
};

TEST_F(FieldsFrameTest, PleaseWaitWindowNamesEachTableWhileTheTreeIsRead) {
  std::vector<std::string> log;
  // While this object lives, the frame gets its window from this factory. Each request makes a new
  // recorder, but all of them write to the same log.
  TScopedDialog<IGsConnectingDialog> wait([&] { return std::make_unique<TRecordedWait>(log, frame); });
  database->ExecuteSQL("CREATE TABLE Counts (Id INTEGER PRIMARY KEY, Amount INTEGER)");
  frame.Database = database.get();
  frame.Analyze();
  // Six entries: show, one for each of the three tables, the update message, and close.
  ASSERT_EQ(log.size(), 6u) << ::testing::PrintToString(log);
  EXPECT_EQ(log.front(), "show");
  std::vector<std::string> tables(log.begin() + 1, log.begin() + 4);
  // Sorting makes the comparison independent of the order in which the entries were logged. The
  // numbers are part of the texts, so Counts still has to be 1 of 3 and Products_fr 3 of 3.
  std::sort(tables.begin(), tables.end());
  EXPECT_EQ(tables, (std::vector<std::string>{"Analyzing Counts (1 of 3)", "Analyzing Products (2 of 3)",
                                              "Analyzing Products_fr (3 of 3)"}))
      << "every table is named, also one without text fields";
  EXPECT_EQ(log[4], "Updating tree");
  EXPECT_EQ(log[5], "close after expanding");

  // Showing a stored configuration reads the tree under the same window.
  log.clear();
  TGsDatabaseTables stored;
  // A separate copy is passed back, so the configuration SetTables reads cannot change while the
  // frame rebuilds its own.
  stored.CopyFrom(frame.GetTables());
  frame.SetTables(stored);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "show");
  EXPECT_EQ(log.back(), "close after expanding");
  // Without a connection nothing is read and no window shows.
  log.clear();
  database->Close();
  frame.Analyze();
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(FieldsFrameTest, ConfigurationFromTheTreeAndBack) {
  frame.Database = database.get();
  frame.Analyze();
  // Language columns alone make a valid configuration of method 1.
  EXPECT_TRUE(frame.IsValid());
  const TGsDatabaseTables& tables = frame.GetTables();
  const TGsDatabaseTable* products = tables.FindTable(u"Products");
  ASSERT_NE(products, nullptr);
  // The method follows from the tree: Name has a language column below it, so the table is stored
  // as localized columns.
  EXPECT_EQ(products->Method, dmLocalizedColumns);
  const TGsDatabaseField* name = products->FindField(u"Name");
  ASSERT_NE(name, nullptr);
  // Only Name_de counts as a child. Name_xx is a field of the table itself, as checked below.
  ASSERT_EQ(name->ChildCount(), 1);
  EXPECT_EQ(WideToUtf8(name->GetField(0)->Name), "Name_de");
  EXPECT_EQ(WideToUtf8(name->GetField(0)->Lang), "de");
  EXPECT_NE(products->FindField(u"Name_xx"), nullptr) << "plain fields are written in method 1";
  EXPECT_EQ(tables.FindTable(u"Products_fr"), nullptr) << "a language table is no table of its own";

  // Shown again, the stored configuration gives itself back.
  TGsDatabaseTables stored;
  stored.CopyFrom(tables);
  TFieldsFrame other;
  other.Database = database.get();
  // Analyze is not called on this frame: SetTables reads the database by itself, so Database has
  // to be set first.
  other.SetTables(stored);
  EXPECT_TRUE(other.GetTables().IsEqualTo(stored));
}

TEST_F(FieldsFrameTest, LocalizableFieldsGiveLanguageRowsOrTheClonedTable) {
  // None of the three text fields is named after another with a language suffix, so they start as
  // plain fields and get their roles by the toggles below.
  database->ExecuteSQL("CREATE TABLE Notes (Id INTEGER PRIMARY KEY, Body VARCHAR(80), Lang VARCHAR(8), "
                       "Remark VARCHAR(80))");
  frame.Database = database.get();
  frame.Analyze();
  QTreeWidgetItem* notes = frame.FindTable("Notes");
  ASSERT_NE(notes, nullptr);
  QTreeWidgetItem* body = TFieldsFrame::Find(notes, "Body");
  QTreeWidgetItem* lang = TFieldsFrame::Find(notes, "Lang");
  QTreeWidgetItem* remark = TFieldsFrame::Find(notes, "Remark");
  const TFieldMenuItems items = frame.MenuItemsFor(body);
  EXPECT_TRUE(items.Localizable);
  EXPECT_TRUE(items.LanguageId);
  EXPECT_TRUE(items.Comment);
  // Delete undoes a placement, and this field has none. The language table in the next test does
  // offer it.
  EXPECT_FALSE(items.Delete);
  int changes = 0;
  // Attached after Analyze, so that the counter sees the toggle alone.
  frame.OnChange = [&](TGsFrame&) { ++changes; };
  frame.ToggleLocalizable(body);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(TFieldsFrame::KindOf(body), fnLocalizableField);
  EXPECT_TRUE(frame.IsIncompleteTable(notes)) << "localizable fields without a language-id field";
  // A single localizable field turns the table to language rows at once. The configuration stays
  // invalid until a field holding the language id is named.
  EXPECT_EQ(frame.GetTables().FindTable(u"Notes")->Method, dmLanguageRows);
  EXPECT_FALSE(frame.IsValid()) << "language rows need a language-id field";
  frame.ToggleLanguageId(lang);
  frame.ToggleComment(remark);
  EXPECT_FALSE(frame.IsIncompleteTable(notes));
  const TGsDatabaseTable* table = frame.GetTables().FindTable(u"Notes");
  EXPECT_EQ(WideToUtf8(table->LangId), "Lang");
  EXPECT_EQ(WideToUtf8(table->Comment), "Remark");
  // Lang and Remark are reported through LangId and Comment and are not tagged fields, which
  // leaves Body alone in the list.
  ASSERT_EQ(table->TaggedFields().size(), 1u);
  EXPECT_EQ(WideToUtf8(table->TaggedFields()[0]->Name), "Body");
  EXPECT_TRUE(frame.IsValid());
  // A second language-id field takes the role from the first.
  frame.ToggleLanguageId(remark);
  EXPECT_EQ(TFieldsFrame::KindOf(lang), fnField);
  EXPECT_EQ(TFieldsFrame::KindOf(remark), fnLanguageIdField);

  // Cloning resets every table and undoes every assignment.
  frame.SetMultilingualArchitecture(false);
  EXPECT_EQ(TFieldsFrame::KindOf(body), fnField);
  QTreeWidgetItem* root = frame.Tree()->topLevelItem(0);
  EXPECT_EQ(TFieldsFrame::Find(root, "Products_fr")->parent(), root);
  EXPECT_EQ(TFieldsFrame::Find(root, "Name_de")->parent(), frame.FindTable("Products"));
  EXPECT_FALSE(frame.MenuItemsFor(body).LanguageId) << "no language-id field when cloning";
  // The same toggle now gives another method: the database is copied for each language, so the
  // table is valid without a language-id field.
  frame.ToggleLocalizable(body);
  EXPECT_EQ(frame.GetTables().FindTable(u"Notes")->Method, dmDatabaseCopy);
  EXPECT_TRUE(frame.IsValid());
}

TEST_F(FieldsFrameTest, DroppingAndUndoingPlacements) {
  frame.Database = database.get();
  frame.Analyze();
  QTreeWidgetItem* products = frame.FindTable("Products");
  QTreeWidgetItem* french = frame.FindTable("Products_fr");
  QTreeWidgetItem* root = frame.Tree()->topLevelItem(0);
  const TFieldMenuItems items = frame.MenuItemsFor(french);
  EXPECT_TRUE(items.Language && items.Delete);
  EXPECT_TRUE(frame.CanDrop(french, root));
  // Continue with the item Drop returns and not with the one passed in; the same goes for
  // UndoPlacement below.
  french = frame.Drop(french, root);
  EXPECT_EQ(french->parent(), root);
  EXPECT_EQ(TFieldsFrame::KindOf(french), fnTable);
  // Moving the table out from under Products takes away its language along with its kind, although
  // the name still ends in _fr.
  EXPECT_TRUE(TFieldsFrame::LanguageOf(french).empty());
  EXPECT_FALSE(frame.CanDrop(products, products)) << "never on itself";
  // Products has language columns: no table may become its language table.
  EXPECT_FALSE(frame.CanDrop(french, products));
  QTreeWidgetItem* unknown = TFieldsFrame::Find(products, "Name_xx");
  QTreeWidgetItem* name = TFieldsFrame::Find(products, "Name");
  // Possible only because Products_fr was moved away above: a table has either a language table or
  // language columns, not both.
  ASSERT_TRUE(frame.CanDrop(unknown, name));
  unknown = frame.Drop(unknown, name);
  EXPECT_EQ(TFieldsFrame::KindOf(unknown), fnLanguageColumn);
  // The suffix xx names no language, so dropping makes the field a language column but leaves the
  // language to be chosen.
  EXPECT_EQ(unknown->text(0).toStdString(), "Name_xx (Language not specified)");
  frame.SetNodeLanguage(unknown, "sr_RS.Latn");
  EXPECT_EQ(TFieldsFrame::LanguageOf(unknown), "sr_RS") << "kept without its script";
  unknown = frame.UndoPlacement(unknown);
  EXPECT_EQ(unknown->parent(), products);
  EXPECT_EQ(TFieldsFrame::KindOf(unknown), fnField);
}

TEST_F(FieldsFrameTest, MouseDropsFollowTheDropRules) {
  frame.Database = database.get();
  frame.Analyze();
  frame.resize(400, 400);
  // The tree has to be shown and laid out, since the drops below aim at the rectangles of its
  // items.
  ASSERT_TRUE(gui_testing::ShowForTest(frame));
  QTreeWidget* tree = frame.Tree();
  QTreeWidgetItem* products = frame.FindTable("Products");
  QTreeWidgetItem* unknown = TFieldsFrame::Find(products, "Name_xx");
  QTreeWidgetItem* name = TFieldsFrame::Find(products, "Name");
  // Imitates the end of a drag without a real one. The mime data is empty, so the frame has to
  // take the moved item from the current item, which is set first. The event goes straight to the
  // event filter, and its accepted flag tells whether the drop was taken.
  auto dropOn = [&](QTreeWidgetItem* moved, QTreeWidgetItem* target) {
    tree->setCurrentItem(moved);
    QMimeData data;
    QDropEvent event(tree->visualItemRect(target).center(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    frame.eventFilter(tree->viewport(), &event);
    return event.isAccepted();
  };
  // A field on a table is no placement.
  EXPECT_FALSE(dropOn(unknown, frame.Tree()->topLevelItem(0)));
  EXPECT_EQ(TFieldsFrame::KindOf(unknown), fnField);
  // While Products has a language table its fields take no language columns.
  EXPECT_FALSE(dropOn(unknown, name));
  EXPECT_TRUE(dropOn(frame.FindTable("Products_fr"), frame.Tree()->topLevelItem(0)));
  EXPECT_EQ(frame.FindTable("Products_fr")->parent(), frame.Tree()->topLevelItem(0));
  // Looked up again after the tree has changed, because a move may replace items. The dropped
  // column is likewise found by name below.
  name = TFieldsFrame::Find(products, "Name");
  // The very drop that was refused above is now accepted, the only difference being that
  // Products_fr has left Products.
  EXPECT_TRUE(dropOn(unknown, name));
  QTreeWidgetItem* column = TFieldsFrame::Find(products, "Name_xx");
  EXPECT_EQ(column->parent(), TFieldsFrame::Find(products, "Name"));
  EXPECT_EQ(TFieldsFrame::KindOf(column), fnLanguageColumn);
}

TEST_F(FieldsFrameTest, OtherLanguageOffersOnlyLanguagesNotListedYet) {
  frame.Database = database.get();
  frame.Analyze();
  // Detection added the languages it placed.
  EXPECT_EQ(frame.Languages(), (std::vector<AnsiString>{"fr", "de"}));
  QTreeWidgetItem* german = TFieldsFrame::Find(frame.FindTable("Products"), "Name_de");
  gui_testing::TModalScript script;
  // The step is set up before ChooseOtherLanguage is called, because that call opens a modal
  // dialog and does not return until it is closed.
  script.Then([](QDialog& dialog) {
    auto& languages = static_cast<TGsLanguageCodeDialog&>(dialog);
    EXPECT_EQ(languages.windowTitle().toStdString(), "Language");
    // findData returns -1 for a value the list does not hold.
    EXPECT_EQ(languages.Combo()->findData(QStringLiteral("de")), -1) << "listed already";
    EXPECT_NE(languages.Combo()->findData(QStringLiteral("it")), -1);
    languages.SetCode("it");
    return gui_testing::Click("OkButton")(dialog);
  });
  ASSERT_TRUE(frame.ChooseOtherLanguage(german));
  // The choice replaces the language found from the name, so Name_de now counts as Italian, and
  // the new language goes to the end of the list.
  EXPECT_EQ(TFieldsFrame::LanguageOf(german), "it");
  EXPECT_EQ(frame.Languages().back(), "it");
}

// ---- the database pages of the wizard ----------------------------------------------------

TEST_F(FieldsFrameTest, WizardMakesADatabaseTargetFromTheConnectionAndTheTree) {
  // The wizard opens a connection of its own to the same folder. The frame of the fixture is not
  // used here, and the fixture's connection stays open beside it.
  TProjectWizard wizard;
  wizard.resize(600, 460);
  ASSERT_TRUE(gui_testing::ShowForTest(wizard));
  wizard.PageControl()->Page(pwTargetType)->findChild<QPushButton*>("DatabaseButton")->click();
  ASSERT_EQ(wizard.Wizard()->PageIndex(), pwDatabase);
  EXPECT_FALSE(wizard.NextButton()->isEnabled()) << "not connected";
  TDatabaseFrame& connection = wizard.DatabaseFrame();
  // Only the name is filled in. The test relies on the frame starting with the SQLite type.
  connection.NameEdit()->setText(QString::fromStdString(folder.string()));
  ASSERT_TRUE(connection.Connect());
  EXPECT_TRUE(wizard.NextButton()->isEnabled());
  EXPECT_TRUE(wizard.DatabaseFieldsFrame().Loaded()) << "connecting reads the tables";
  gui_testing::GrabToGallery(wizard, "editor", "project_wizard_database");
  wizard.NextButton()->click();
  ASSERT_EQ(wizard.Wizard()->PageIndex(), pwTables);
  // The expected value comes from the connection itself: the choice between the architectures is
  // offered only where the database can be cloned.
  EXPECT_EQ(wizard.DatabaseArchitectureGroup()->isVisibleTo(&wizard), connection.CanCloneDatabase());
  EXPECT_TRUE(wizard.NextButton()->isEnabled()) << "the language columns make a valid table";
  gui_testing::GrabToGallery(wizard, "editor", "project_wizard_tables");
  wizard.NextButton()->click();
  ASSERT_EQ(wizard.Wizard()->PageIndex(), pwInformation);
  auto* target = dynamic_cast<TDatabaseTarget*>(wizard.FirstTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->GetFirstScan());
  ASSERT_NE(target->Tables().FindTable(u"Products"), nullptr);
  EXPECT_EQ(target->Tables().FindTable(u"Products")->Method, dmLocalizedColumns);
  EXPECT_FALSE(target->GetName().empty()) << "named after the database";
  wizard.NextButton()->click();
  ASSERT_EQ(wizard.Wizard()->PageIndex(), pwLanguages);
  wizard.AddLanguage("de");
  wizard.SetNativeLanguage("en");
  wizard.NextButton()->click();
  EXPECT_EQ(wizard.Wizard()->PageIndex(), pwFinish) << "a database target has no import page";
  // Back to the first page and a file discards the database target.
  while (wizard.Wizard()->PageIndex() != pwTargetType) wizard.BackButton()->click();
  // Arriving at the first page is enough to empty the document; no file is chosen here.
  EXPECT_EQ(wizard.OwnDocument().GetTargetCount(), 0);
  // Ends the wizard's connection before the fixture closes its own.
  connection.Disconnect();
}

// ---- the database types offered -------------------------------------------------------

class DatabaseTypesTest : public DocumentTest {
 protected:
  // The probe is global and may refer to locals of the test that set it. Resetting it here covers
  // a test that ends early and keeps the probe from reaching the next one.
  void TearDown() override {
    SetClientLibraryProbe(nullptr);
    DocumentTest::TearDown();
  }
  static std::vector<std::string> Listed(const QComboBox* combo) {
    std::vector<std::string> names;
    for (int i = 0; i < combo->count(); ++i) names.push_back(combo->itemText(i).toStdString());
    return names;
  }
  // What the loader of this machine finds, asked without our back ends.
  static bool Loads(const std::string& library) {
    // Asks the system loader directly, so the expected lists do not depend on the code under test.
    // The handle is closed only when there is one.
    void* handle = dlopen(library.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }
};

TEST_F(DatabaseTypesTest, EachBackEndNamesTheLibraryItLoads) {
  // An empty name stands for a type without a back end. Some types share a library, as dtMySQL and
  // dtMySQL323 do.
  const struct {
    TGsDatabaseType type;
    const char* library;
  } cases[] = {{dtDBISAM, "libsqlite3.so.0"}, {dtInterbase, "libfbclient.so.2"}, {dtMySQL, "libmariadb.so.3"},
               {dtMySQL323, "libmariadb.so.3"}, {dtADO, "libodbc.so.2"},       {dtAccess, "libodbc.so.2"},
               {dtOracle, ""},                  {dtDB2, ""},                    {dtParadox, ""},
               {dtBDE, ""},                     {dtDirect, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClientLibraryOf(c.type), c.library) << int(c.type);
    // Availability is checked just for the types without a library. For the others the answer
    // depends on the machine.
    if (!*c.library) {
      EXPECT_FALSE(IsDatabaseTypeAvailable(c.type)) << int(c.type) << " has no back end here";
    }
  }
}

TEST_F(DatabaseTypesTest, FrameListsTheTypesWhoseLibraryIsFoundInThePartsOrder) {
  // Built in the order the frame has to show. On a machine with only the ODBC library besides
  // SQLite, the list is DBISAM and then "Any ADO/ODBC compatible".
  std::vector<std::string> expected{"DBISAM"};
  if (Loads("libfbclient.so.2")) expected.push_back("Interbase");
  if (Loads("libmariadb.so.3")) expected.push_back("MySQL");
  if (Loads("libodbc.so.2")) expected.push_back("Any ADO/ODBC compatible");
  ASSERT_TRUE(Loads("libsqlite3.so.0")) << "the local databases need SQLite";
  TDatabaseFrame frame;
  EXPECT_EQ(Listed(frame.TypeCombo()), expected);
  // The options' Database page offers the same types.
  TOptionsDatabaseFrame page;
  std::vector<std::string> offered = Listed(page.DefaultDatabaseTypeCombo);
  // The options page is compared as a set, its order being left open. Expected is sorted in place
  // too, so this has to come after the comparison with the frame, where the order counts.
  std::sort(offered.begin(), offered.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(offered, expected);
}

TEST_F(DatabaseTypesTest, AMissingLibraryTakesItsTypesOffBothLists) {
  std::vector<std::string> asked;
  // Stands in for the loader: it denies two libraries and grants all others, so the result is the
  // same on any machine. The names asked for are recorded to show that the list is really built
  // through the probe.
  SetClientLibraryProbe([&](const std::string& library) {
    asked.push_back(library);
    return library != "libfbclient.so.2" && library != "libmariadb.so.3";
  });
  // Set before the frame is made, since the frame takes its first selection from the options.
  // MySQL is missing from the list, so the frame falls back to DBISAM.
  options->Database.DatabaseType = odtMySQL;
  TDatabaseFrame frame;
  EXPECT_EQ(Listed(frame.TypeCombo()), (std::vector<std::string>{"DBISAM", "Any ADO/ODBC compatible"}));
  EXPECT_EQ(frame.TypeCombo()->currentText().toStdString(), "DBISAM") << "the options' type is not there";
  EXPECT_NE(std::find(asked.begin(), asked.end(), "libfbclient.so.2"), asked.end());
  TOptionsDatabaseFrame page;
  EXPECT_EQ(page.DefaultDatabaseTypeCombo->findText("MySQL"), -1);
  EXPECT_EQ(page.DefaultDatabaseTypeCombo->findText("Interbase"), -1);
  page.LoadOptions(*options);
  EXPECT_EQ(page.DefaultDatabaseTypeCombo->currentIndex(), -1) << "a stored type the list lacks selects nothing";

  // Without the probe the libraries of this machine count again.
  SetClientLibraryProbe(nullptr);
  // A new frame is needed to see the change, as the lists above were filled under the probe.
  TDatabaseFrame again;
  EXPECT_EQ(again.TypeCombo()->findText("MySQL") >= 0, Loads("libmariadb.so.3"));
}

}  // namespace
}  // namespace gs::testing
