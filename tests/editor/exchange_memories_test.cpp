// The Translation Memories dialog offscreen: a new embedded memory and one
// on the test's MariaDB server (a wrong password first, then the right
// one), the memory then serving translate-from-memory; the default memory
// that cannot be removed; the login and connecting windows; the user
// dialog's rights rules and the password dialogs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "editor/exchange/database_frames.h"
#include "editor/exchange/login_dialogs.h"
#include "editor/exchange/tm_dialogs.h"
#include "editor/exchange/tm_statistics_dialog.h"
#include "foundation/program_folders.h"
#include "exchange/program_classes.h"
#include "foundation/locales.h"
#include "foundation/xml_document.h"
#include "platform/dialog_registry.h"
#include "platform/unicode.h"
#include "project/document/document.h"
#include "project/document_test_support.h"
#include "project/model/rows.h"
#include "tm/bridge/default_memory.h"
#include "tm/bridge/engine_memory.h"
#include "tm/bridge/tm_front_end.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_passwords.h"
#include "tools/gui_test_support.h"
#include "tools/server_fixtures.h"

namespace gs::testing {
namespace {

namespace fs = std::filesystem;

// Fixture whose list of memories is both handed to the dialog under test and published as the
// program's global list, so what a dialog changes is what translating from memory then uses. The
// tests count on the built-in memory sitting at index 0, so the first memory a test adds is at
// index 1.
class MemoriesDialogTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RegisterProgramClasses();
    // The system languages are reached through a global accessor and can outlive one test, so they
    // are merged only while still empty.
    if (SystemLanguages().Count() == 0) {
      int added = 0, updated = 0;
      SystemLanguages().MergeSystemLocales(added, updated, false);
    }
    list = std::make_unique<TTranslationMemories>();
    // The default memory goes in before the list is published, so whoever reads the global list
    // finds it already there.
    EnsureDefaultTranslationMemory(*list);
    SetGlobalTranslationMemories(list.get());
  }
  // Undoes SetUp in reverse: the global pointer is cleared while the list still exists, because it
  // does not own the list and would otherwise dangle. The document goes before the list, and the
  // base fixture comes last.
  void TearDown() override {
    SetGlobalTranslationMemories(nullptr);
    // Only tests that call TranslateWelcome load a document; in the others doc is null and there
    // is nothing to release.
    if (doc) TDocument::Release(std::move(doc));
    list.reset();
    DocumentTest::TearDown();
  }
  // The new-memory dialog filled in and confirmed; the handler gives its result.
  static void FillNewMemory(TTranslationMemoryDialog& d, const char* name, TGsDatabaseType type,
                            const std::string& address, const std::string& database) {
    d.NameEdit()->setText(QString::fromUtf8(name));
    d.DatabaseFrame()->SetDatabaseType(type);
    d.DatabaseFrame()->AddressEdit()->setText(QString::fromStdString(address));
    d.DatabaseFrame()->NameEdit()->setText(QString::fromStdString(database));
    // QLineEdit sends textEdited only for typing, not for setText, so the signal is sent by hand
    // to run whatever the frame does when a user edits the name.
    emit d.DatabaseFrame()->NameEdit()->textEdited(d.DatabaseFrame()->NameEdit()->text());
    // Exact lookups only, and no users to log in as.
    d.MultiUserCheck()->setChecked(false);
    d.FuzzyCheck()->setChecked(false);
  }
  // A row "Welcome" translated from the memory into the project's German.
  WideString TranslateWelcome() {
    // The project is copied into the test's folder and loaded from there, so the case's input file
    // in the source tree is never the one opened.
    const fs::path project = folder / "P.gpr";
    fs::copy_file(fs::path(GS_SOURCE_DIR) / "tests/console/cases/import-csv-translate-toolkit/inputs/P.gpr", project,
                  fs::copy_options::overwrite_existing);
    doc = std::make_unique<TDocument>();
    doc->LoadFromFile(project.string());
    TranslateDocumentWithMemory(*doc, -1);
    TNode* target = doc->GetTarget(0);
    for (int i = 0; i < target->GetRowCount(); ++i) {
      TRow& row = *target->GetRow(i);
      // A row may have no native value, so that is checked before its text is read. The first row
      // whose native text is "Welcome" decides the result, and later rows are not looked at.
      if (row.GetNative() && row.GetNative()->GetAsText() == u"Welcome") {
        TTranslation* t = row.FindTranslation(0);
        // A missing translation and an empty one both come back as an empty string, as does a
        // project without the row, so a failed lookup shows up as a plain mismatch with
        // "Willkommen".
        return t && !t->IsValueEmpty() ? t->GetValue()->GetAsText() : WideString();
      }
    }
    return WideString();
  }
  // Stores the one English to German pair that TranslateWelcome looks for. The memory must be
  // open, and the pair is added between BeginDocument and EndDocument because it is recorded under
  // a document, here "seed.gpr".
  static void AddWelcome(TTranslationMemory& memory) {
    memory.BeginDocument("seed.gpr", "en");
    EXPECT_TRUE(memory.AddTranslation(u"Welcome", "en", tsReady, "de_DE", u"Willkommen"));
    memory.EndDocument();
  }

  // Owns the memories for the length of a test; the global list pointer and the references the
  // tests take with Items() only borrow from it.
  std::unique_ptr<TTranslationMemories> list;
  std::unique_ptr<TDocument> doc;
};

// Follows one embedded memory from creation to use: AddMemory opens the new-memory dialog, the
// scripted handler fills it in and accepts it, and the memory then takes a TMX file, becomes the
// current one and translates a project.
TEST_F(MemoriesDialogTest, NewEmbeddedMemoryIsCreatedShownAndTranslates) {
  TTranslationMemoriesDialog dialog(*list);
  dialog.ReadFromList();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_FALSE(dialog.RemoveButton()->isEnabled()) << "the built-in memory stays";
  const fs::path place = folder / "local-tm";
  ui.answers = {true};  // create it
  {
    // The handler has to be queued before AddMemory, because that call runs a modal dialog and
    // returns only once the dialog has a result. The handler's return value is that result.
    gui_testing::TModalScript script;
    script.Then([&](QDialog& d) {
      auto& tm = static_cast<TTranslationMemoryDialog&>(d);
      EXPECT_EQ(tm.windowTitle().toStdString(), "New Translation Memory");
      FillNewMemory(tm, "Local", dtDBISAM, std::string(), place.string());
      gui_testing::GrabToGallery(tm, "editor", "tm_new_memory");
      EXPECT_TRUE(gui_testing::AcceptDialog(tm));
      return tm.ModalResult();
    });
    dialog.AddMemory();
  }
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(dialog.ListBox()->currentRow(), 1);
  // The reference is kept so that its address can later be compared with list->Current(), which
  // proves that the same object was made current and not merely one of the same name.
  TTranslationMemory& local = list->Items(1);
  EXPECT_TRUE(local.IsOpen());
  EXPECT_EQ(dialog.LineText(1).toStdString(), "Local (online)");
  EXPECT_TRUE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpDocuments));
  EXPECT_TRUE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpMaintenance));
  EXPECT_TRUE(dialog.RemoveButton()->isEnabled());
  gui_testing::GrabToGallery(dialog, "editor", "tm_memories_general");
  // A TMX file becomes a document of the memory.
  EXPECT_TRUE(dialog.AddTmxButton()->isEnabled());
  EXPECT_EQ(dialog.DocumentsListView()->topLevelItemCount(), 0);
  dialog.AddTmxFile(
      (fs::path(GS_SOURCE_DIR) / "tests/console/cases/import-tmx-region-into-language/inputs/de.tmx").string());
  ASSERT_EQ(dialog.DocumentsListView()->topLevelItemCount(), 1);
  // The document is listed under the bare file name, without the folder it was imported from.
  EXPECT_EQ(dialog.DocumentsListView()->topLevelItem(0)->text(1).toStdString(), "de.tmx");
  dialog.Pages()->setCurrentIndex(TTranslationMemoriesDialog::tpDocuments);
  gui_testing::GrabToGallery(dialog, "editor", "tm_memories_documents");
  // Closing with OK makes the selected memory the current one.
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
  dialog.WriteToList();
  EXPECT_EQ(list->Current(), &local);
  AddWelcome(local);
  EXPECT_EQ(TranslateWelcome(), u"Willkommen");
}

// Creates a memory on a real server, with the login refused once and then accepted. Without a
// server the test is skipped with the reason the fixture gives, not failed.
TEST_F(MemoriesDialogTest, MariaDbMemoryWithWrongThenRightPassword) {
  std::string why;
  const testing_tools::TServerInfo* server = testing_tools::MariaDbServer(&why);
  if (!server) GTEST_SKIP() << why;
  {
    // The test's database starts empty of memory tables.
    TGsDatabase db(dtMySQL, "", Utf8ToWide(server->database), Utf8ToWide(server->host + ":" + std::to_string(server->port)),
                   Utf8ToWide(server->user), Utf8ToWide(server->password), u"", false);
    ASSERT_TRUE(db.Open());
    // The names are gathered into a vector before the first drop, so the listing is complete
    // before the tables change. Every table listed is dropped, so the database must be one that
    // belongs to the tests alone. The surrounding block closes this connection before the dialog
    // makes its own.
    std::vector<std::string> tables;
    db.GetTableNames(tables);
    for (const std::string& t : tables) {
      auto ds = db.CreateTableDataSet(t, false);
      db.DropTable(*ds);
    }
  }
  // While this object is in scope, a request for the login interface gets the real login dialog,
  // which the scripted handlers below then fill in.
  TScopedDialog<IGsPasswordDialog> login([] { return std::make_unique<TGsPasswordDialog>(); });
  TTranslationMemoriesDialog dialog(*list);
  dialog.ReadFromList();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  ui.answers = {true};
  bool refused = false;
  {
    gui_testing::TModalScript script;
    // Builds a handler for one login window. The password is captured by value because the
    // parameter is gone by the time the handler runs; the server details outlive the script and
    // are taken by reference.
    auto typeLogin = [&](const std::string& password) {
      return [&, password](QDialog& d) {
        auto& box = static_cast<TGsPasswordDialog&>(d);
        EXPECT_EQ(box.windowTitle().toStdString(), "Login");
        EXPECT_EQ(box.PasswordEdit()->echoMode(), QLineEdit::Password) << "a password is never shown";
        box.UserNameEdit()->setText(QString::fromStdString(server->user));
        box.PasswordEdit()->setText(QString::fromStdString(password));
        EXPECT_TRUE(gui_testing::AcceptDialog(box));
        return box.ModalResult();
      };
    };
    // Handlers are queued in the order their windows open. The memory dialog is first; each of its
    // two OKs starts a connection, which opens a login window inside the still running handler and
    // uses up the next entry.
    script.Then([&](QDialog& d) {
      auto& tm = static_cast<TTranslationMemoryDialog&>(d);
      // The dialog is really shown, as the later check that it is still visible after the refused
      // login would mean nothing otherwise.
      EXPECT_TRUE(gui_testing::ShowForTest(tm));
      FillNewMemory(tm, "Team", dtMySQL, server->host + ":" + std::to_string(server->port), server->database);
      // The wrong password: the connection's error, and the dialog stays.
      EXPECT_FALSE(gui_testing::AcceptDialog(tm));
      // The result is noted right here, while the refusal is still the last message; the second
      // attempt may add others behind it.
      refused = !ui.shown.empty() && ui.shown.back().kind == "error";
      EXPECT_TRUE(tm.isVisible());
      // The right one: the memory is made on the server.
      EXPECT_TRUE(gui_testing::AcceptDialog(tm));
      return tm.ModalResult();
    });
    // A prefix makes the password wrong whatever the real one is. Since the wrong one still
    // contains the right one as its tail, the search through the messages below would also catch
    // the mistyped password being echoed.
    script.Then(typeLogin("not-" + server->password));
    script.Then(typeLogin(server->password));
    dialog.AddMemory();
  }
  EXPECT_TRUE(refused) << "the refused log-in is reported";
  ASSERT_EQ(list->Count(), 2);
  TTranslationMemory& team = list->Items(1);
  ASSERT_TRUE(team.IsOpen());
  EXPECT_EQ(dialog.LineText(1).toStdString(), "Team (online)");
  for (const auto& shown : ui.shown)
    EXPECT_EQ(WideToUtf8(shown.message).find(server->password), std::string::npos) << "no password in a message";
  // The options file keeps the password through the secret store only.
  std::ostringstream out;
  // The item is written to a string stream instead of a file, so the whole output can be searched.
  // The text is read only after EndWrite has finished the document.
  TGsXmlFile xml(u"tms");
  xml.BeginWriteStream(out);
  team.WriteItem(xml);
  xml.EndWrite();
  EXPECT_EQ(out.str().find(server->password), std::string::npos) << out.str();
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
  dialog.WriteToList();
  ASSERT_EQ(list->Current(), &team);
  AddWelcome(team);
  EXPECT_EQ(TranslateWelcome(), u"Willkommen");
}

// ConnectMemory works as a switch: it opens a closed memory and closes an open one, and the
// button's caption names what the next click will do. With the memory closed, the pages that need
// its contents are hidden.
TEST_F(MemoriesDialogTest, AClosedMemoryShowsOnlyTheGeneralPage) {
  TTranslationMemoriesDialog dialog(*list);
  dialog.ReadFromList();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  TTranslationMemory& first = list->Items(0);
  // The default memory may start out open or closed. It is brought to open first, so that the next
  // call to ConnectMemory is certain to be the one that closes it.
  if (!first.IsOpen()) dialog.ConnectMemory();
  ASSERT_TRUE(first.IsOpen());
  EXPECT_EQ(dialog.ConnectButton()->text().toStdString(), "&Disconnect");
  dialog.ConnectMemory();
  EXPECT_FALSE(first.IsOpen());
  EXPECT_EQ(dialog.ConnectButton()->text().toStdString(), "&Connect");
  EXPECT_TRUE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpGeneral));
  EXPECT_FALSE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpDocuments));
  EXPECT_FALSE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpUsers));
  EXPECT_FALSE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpMaintenance));
  EXPECT_EQ(dialog.InfoLabel(0)->text().toStdString(), "Version: N/A");
  // "Never" clears and disables the log; the status combo follows its radio.
  dialog.OverwriteRadio(toNever)->setChecked(true);
  EXPECT_FALSE(dialog.OverwriteLogCheck()->isEnabled());
  EXPECT_FALSE(dialog.OverwriteStatusCombo()->isEnabled());
  dialog.OverwriteRadio(toStatus)->setChecked(true);
  EXPECT_TRUE(dialog.OverwriteStatusCombo()->isEnabled());
  dialog.MatchTrackBar()->setValue(70);
  EXPECT_EQ(dialog.MatchLabel()->text().toStdString(), "Matching percentage (70%)");
  // WriteToList is not called in this test, so the value can only have reached the list straight
  // from the edit's change.
  dialog.MaxImportLengthEdit()->setValue(1024);
  EXPECT_EQ(list->MaxImportLength, 1024) << "acts at once";
}

// A memory of the user's own: removed after the question, the default mark
// going back to the first; cleared, it is left closed.
TEST_F(MemoriesDialogTest, RemovingTheDefaultMovesTheMarkAndClearingClosesTheMemory) {
  TTranslationMemoriesDialog dialog(*list);
  dialog.ReadFromList();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  // Adds an embedded memory through the dialog. The Yes is appended for the question about
  // creating it, and each memory gets a folder of its own name, so the two never share a database.
  auto add = [&](const char* name) {
    ui.answers.push_back(true);
    gui_testing::TModalScript script;
    script.Then([&, name](QDialog& d) {
      auto& tm = static_cast<TTranslationMemoryDialog&>(d);
      FillNewMemory(tm, name, dtDBISAM, std::string(), (folder / name).string());
      EXPECT_TRUE(gui_testing::AcceptDialog(tm));
      return tm.ModalResult();
    });
    dialog.AddMemory();
  };
  add("First");
  add("Second");
  // The built-in memory is at 0, "First" at 1 and "Second" at 2.
  ASSERT_EQ(list->Count(), 3);
  TTranslationMemory& second = list->Items(2);
  ASSERT_TRUE(second.IsOpen());
  AddWelcome(second);
  // Assigning replaces the whole queue of answers, so a Yes left over from adding the memories
  // cannot answer a later question.
  ui.answers = {true};
  dialog.ClearMemory();
  EXPECT_FALSE(second.IsOpen()) << "a cleared memory is left closed";
  EXPECT_EQ(ui.shown.back().kind, "information");
  EXPECT_EQ(WideToUtf8(ui.shown.back().message), "Second cleared successfully");
  // The mark is put on the memory about to be removed, so the removal has to move it: the default
  // index goes from 1 to 0, while "Second" slides from 2 to 1 and takes over the selected row.
  dialog.ListBox()->setCurrentRow(1);
  dialog.SetAsDefault();
  EXPECT_EQ(list->GetDefaultIndex(), 1);
  ui.answers = {false};
  dialog.RemoveMemory();
  EXPECT_EQ(list->Count(), 3) << "No keeps it";
  ui.answers = {true};
  dialog.RemoveMemory();
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetDefaultIndex(), 0) << "the mark goes back to the first memory";
  EXPECT_EQ(list->Items(1).Name, u"Second");
  EXPECT_EQ(dialog.ListBox()->currentRow(), 1) << "the next line is selected";
  dialog.ListBox()->setCurrentRow(0);
  EXPECT_FALSE(dialog.RemoveButton()->isEnabled());
  // A Yes is ready on purpose: even if the question were asked and agreed to, the count must stay
  // at 2.
  ui.answers = {true};
  dialog.RemoveMemory();
  EXPECT_EQ(list->Count(), 2) << "the built-in memory is never removed";
}

// A memory with fuzzy matching offers its block words: added lower-cased
// and trimmed, imported from a file (the part before '='), removed.
TEST_F(MemoriesDialogTest, BlockWordsOfAFuzzyMemory) {
  // FillNewMemory switches fuzzy matching off, so this memory is built directly with the fuzzy
  // option. It is opened before it joins the list, because the dialog shows the block word page
  // only for an open memory.
  auto fuzzy = std::make_unique<TEngineTranslationMemory>(
      std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((folder / "fuzzy").string()), u"", u"", u"", u"", false),
      tmoFuzzy, false);
  fuzzy->Name = u"Fuzzy";
  fuzzy->Mapped = false;
  fuzzy->Open(true, false);
  ASSERT_TRUE(fuzzy->IsOpen());
  AddWelcome(*fuzzy);
  list->Add(std::move(fuzzy));
  // Making the memory current before ReadFromList lets the dialog start on it, so its pages can be
  // checked without selecting a row.
  list->SetCurrentIndex(1);
  TTranslationMemoriesDialog dialog(*list);
  dialog.ReadFromList();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  ASSERT_TRUE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpBlockWords));
  EXPECT_TRUE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpMatch));
  ASSERT_GE(dialog.BlockLanguageCombo()->findData(QStringLiteral("en")), 0);
  dialog.BlockLanguageCombo()->setCurrentIndex(dialog.BlockLanguageCombo()->findData(QStringLiteral("en")));
  // QComboBox sends activated only when a user picks an entry, not for setCurrentIndex, so the
  // signal is sent by hand to load the words of the chosen language.
  emit dialog.BlockLanguageCombo()->activated(dialog.BlockLanguageCombo()->currentIndex());
  // A memory may already hold block words of its own, so the checks count from this number and not
  // from zero.
  const int before = dialog.BlockListBox()->count();
  EXPECT_FALSE(dialog.AddWordButton()->isEnabled()) << "no word typed";
  dialog.NewWordEdit()->setText("  The ");
  dialog.AddBlockWord();
  EXPECT_EQ(dialog.BlockListBox()->count(), before + 1);
  EXPECT_FALSE(dialog.BlockListBox()->findItems("the", Qt::MatchExactly).isEmpty());
  EXPECT_TRUE(dialog.NewWordEdit()->text().isEmpty());
  // "AND=1" gives "and", "the" is already listed, the blank line gives nothing and " Of = x" gives
  // "of" once cut at '=' and trimmed. With the word typed before, that makes one plus two, so
  // three more than at the start.
  WriteFile((folder / "words.txt").string(), "AND=1\nthe\n\n Of = x\n");
  dialog.ImportBlockWords((folder / "words.txt").string());
  EXPECT_EQ(dialog.BlockListBox()->count(), before + 3) << "and, of; the once";
  // The words are read back from the memory and not from the list box, which shows that the import
  // was stored and not only displayed.
  std::vector<WideString> stored;
  list->Items(1).GetBlockWords("en", stored);
  EXPECT_NE(std::find(stored.begin(), stored.end(), u"of"), stored.end());
  dialog.Pages()->setCurrentIndex(TTranslationMemoriesDialog::tpBlockWords);
  gui_testing::GrabToGallery(dialog, "editor", "tm_memories_block_words");
  ui.answers = {true};
  dialog.ClearBlockWords();
  EXPECT_EQ(dialog.BlockListBox()->count(), 0);
}

// Block words imported from a file are what the open memory's lookups
// pass over at once: the engine takes the stored list again, without the
// memory being closed and opened.
TEST_F(MemoriesDialogTest, ImportedBlockWordsTakeEffectWithoutReopening) {
  auto fuzzy = std::make_unique<TEngineTranslationMemory>(
      std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((folder / "fuzzy").string()), u"", u"", u"", u"", false),
      tmoFuzzy, false);
  fuzzy->Name = u"Fuzzy";
  fuzzy->Mapped = false;
  fuzzy->Open(true, false);
  ASSERT_TRUE(fuzzy->IsOpen());
  AddWelcome(*fuzzy);
  // The raw pointer is taken before the memory is moved into the list. Moving a unique_ptr leaves
  // the object where it is, so the pointer stays good as long as the list keeps the memory.
  auto* engine = dynamic_cast<TTmTranslationMemory*>(fuzzy->Engine());
  ASSERT_NE(engine, nullptr);
  list->Add(std::move(fuzzy));
  list->SetCurrentIndex(1);
  // The stemmer is fetched again on each call, so one that the import puts in place of the old one
  // is seen too. The answer is also false when the engine has no such stemmer, so a false counts
  // only together with the true results after the import.
  auto blocked = [&](const WideString& word) {
    auto* stemmer = dynamic_cast<TTmStemmer*>(engine->Stemmer().get());
    return stemmer && stemmer->BlockList().IsBlocked(word);
  };
  ASSERT_FALSE(blocked(u"welcome"));
  TTranslationMemoriesDialog dialog(*list);
  dialog.ReadFromList();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  QComboBox* languages = dialog.BlockLanguageCombo();
  // The words are imported for the language chosen here, so it must be the engine's own, or its
  // lookups would not be the ones affected. If the combo lacks that language, findData gives -1
  // and the next check stops the test.
  languages->setCurrentIndex(languages->findData(QString::fromStdString(engine->Language)));
  ASSERT_GE(languages->currentIndex(), 0) << engine->Language;
  emit languages->activated(languages->currentIndex());
  WriteFile((folder / "words.txt").string(), "Welcome=3\nthe\n");
  dialog.ImportBlockWords((folder / "words.txt").string());
  EXPECT_TRUE(list->Items(1).IsOpen());
  EXPECT_TRUE(blocked(u"welcome")) << "the import's words reach the lookups";
  EXPECT_TRUE(blocked(u"the"));
  // "world" is not in the file, which shows that the import blocks the listed words and not simply
  // everything.
  EXPECT_FALSE(blocked(u"world"));
}

namespace {

// Searches depth first, starting with the tag itself, so it finds the first match in document
// order at any depth. A null tag gives null, which lets calls be nested without checks in between.
TGsXmlTag* FirstElement(TGsXmlTag* tag, const WideString& name) {
  if (!tag) return nullptr;
  if (tag->Name == name) return tag;
  for (int i = 0; i < tag->ChildCount(); ++i)
    if (TGsXmlTag* found = FirstElement(tag->GetChild(i), name)) return found;
  return nullptr;
}

// Looks at direct children only, unlike FirstElement, so "item" elements nested deeper are not
// counted. A null tag gives an empty list.
std::vector<TGsXmlTag*> ChildElements(TGsXmlTag* tag, const WideString& name) {
  std::vector<TGsXmlTag*> out;
  for (int i = 0; tag && i < tag->ChildCount(); ++i)
    if (tag->GetChild(i)->Name == name) out.push_back(tag->GetChild(i));
  return out;
}

// A missing element and a missing attribute give different marker texts, so a failed comparison
// tells which of the two was absent.
std::string AttributeOf(const TGsXmlTag* tag, const char16_t* name) {
  return tag ? WideToUtf8(tag->Attributes.ReadString(name, u"<none>")) : "<no element>";
}

}  // namespace

// "&Statistics" on an embedded memory with a few segments: the dialog
// proposes the program folder's "<name>_Statistics.xml", and OK writes the
// report of the memory's languages, documents and counts where the user
// chose, with the legend as chosen.
TEST_F(MemoriesDialogTest, StatisticsButtonWritesTheMemorysReport) {
  auto memory = std::make_unique<TEngineTranslationMemory>(
      std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((folder / "stats").string()), u"", u"", u"", u"", false), 0,
      false);
  memory->Name = u"Stats";
  memory->Open(true, false);
  ASSERT_TRUE(memory->IsOpen());
  memory->BeginDocument("setup.gpr", "en");
  EXPECT_TRUE(memory->AddTranslation(u"Open", "en", tsReady, "de_DE", u"Öffnen"));
  EXPECT_TRUE(memory->AddTranslation(u"Close", "en", tsQAed, "de_DE", u"Schließen"));
  // "Close" is stored a second time as a native text, now for French. The report must still count
  // it once, so English has two natives while German has two translations and French one.
  EXPECT_TRUE(memory->AddTranslation(u"Close", "en", tsTranslated, "fr", u"Fermer"));
  memory->EndDocument();
  list->Add(std::move(memory));
  list->SetCurrentIndex(1);
  TTranslationMemoriesDialog dialog(*list);
  dialog.ReadFromList();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  ASSERT_TRUE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpMaintenance));
  QPushButton* button = dialog.MaintenanceButton("StatisticsButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text().toStdString(), "&Statistics");
  EXPECT_TRUE(button->isEnabled());

  const std::string report = (folder / "out" / "tm.xml").string();
  fs::create_directories(folder / "out");
  // The same script serves both runs of the report; each Then covers one opening of the statistics
  // dialog.
  gui_testing::TModalScript script;
  script.Then([&](QDialog& d) {
    auto& s = static_cast<TTmStatisticsDialog&>(d);
    EXPECT_EQ(s.windowTitle().toStdString(), "Translation Memory Statistics");
    EXPECT_EQ(s.GetFileName(), (fs::path(ProgramDir()) / "Stats_Statistics.xml").string());
    EXPECT_EQ(s.GetOptions(), TTmStatisticsDialog::kLegend | TTmStatisticsDialog::kView);
    gui_testing::GrabToGallery(s, "editor", "tm_statistics_dialog");
    s.FileNameEdit()->setText(QString::fromStdString(report));
    s.SetOptions(0);  // no legend, and no viewer started by the test
    EXPECT_TRUE(gui_testing::AcceptDialog(s));
    return s.ModalResult();
  });
  // The click returns only after the dialog has been accepted and the report written, so the file
  // can be read straight away.
  button->click();
  EXPECT_TRUE(ui.shown.empty()) << WideToUtf8(ui.shown.empty() ? WideString() : ui.shown[0].message);
  EXPECT_FALSE(dialog.findChild<QProgressBar*>()->isVisible()) << "the progress goes with the operation";

  TGsXmlFile xml;
  ASSERT_TRUE(xml.LoadFromFile(report));
  TGsXmlTag* top = FirstElement(xml.Root, u"gsstatistics");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(AttributeOf(top, u"type"), "tmstatistics");
  EXPECT_EQ(AttributeOf(top, u"title"), "Glossant Translation Memory statistics");
  EXPECT_EQ(AttributeOf(FirstElement(top, u"tm"), u"type"), "DBISAM");
  EXPECT_EQ(AttributeOf(FirstElement(top, u"options"), u"legend"), "0");
  // Keyed by locale, so the order of the languages in the report does not matter. Each pair holds
  // the natives first and the translations second.
  std::map<std::string, std::pair<std::string, std::string>> counts;
  for (TGsXmlTag* l : ChildElements(FirstElement(top, u"languages"), u"item"))
    counts[AttributeOf(l, u"locale")] = {AttributeOf(l, u"natives"), AttributeOf(l, u"translations")};
  const std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"de_DE", {"0", "2"}}, {"en", {"2", "0"}}, {"fr", {"0", "1"}}};
  EXPECT_EQ(counts, expected);
  std::vector<TGsXmlTag*> documents = ChildElements(FirstElement(top, u"documents"), u"item");
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(AttributeOf(documents[0], u"name"), "setup.gpr");
  EXPECT_EQ(AttributeOf(documents[0], u"native"), "en");
  EXPECT_EQ(AttributeOf(FirstElement(documents[0], u"segments"), u"natives"), "2");

  // Esc during the report, confirmed: it stops after the language it was
  // on, with no documents or users written.
  const std::string stopped = (folder / "out" / "stopped.xml").string();
  script.Then([&](QDialog& d) {
    auto& s = static_cast<TTmStatisticsDialog&>(d);
    s.FileNameEdit()->setText(QString::fromStdString(stopped));
    s.SetOptions(0);
    EXPECT_TRUE(gui_testing::AcceptDialog(s));
    return s.ModalResult();
  });
  // One Esc is left waiting for the report to find, and the Yes below answers the question it
  // raises.
  ui.pendingEscapes = 1;
  ui.answers = {true};
  button->click();
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "question");
  EXPECT_EQ(WideToUtf8(ui.shown[0].message), "Are you sure you want to cancel this operation?");
  // A stopped report must still be well-formed XML that loads, not a file broken off in the
  // middle.
  TGsXmlFile cut;
  ASSERT_TRUE(cut.LoadFromFile(stopped));
  TGsXmlTag* cutTop = FirstElement(cut.Root, u"gsstatistics");
  ASSERT_NE(cutTop, nullptr);
  EXPECT_NE(FirstElement(cutTop, u"tm"), nullptr);
  // Of the three languages in the memory only the first was written before the stop took effect;
  // the "tm" element is there because it comes ahead of the languages.
  EXPECT_EQ(ChildElements(FirstElement(cutTop, u"languages"), u"item").size(), 1u);
  EXPECT_EQ(FirstElement(cutTop, u"documents"), nullptr);
  EXPECT_EQ(FirstElement(cutTop, u"users"), nullptr);
}

// The statistics dialog alone: Default brings back the first name given
// and both options; an existing file is overwritten only on Yes, No keeps
// the dialog open on the file name.
TEST_F(MemoriesDialogTest, StatisticsDialogDefaultsAndOverwriteQuestion) {
  const std::string existing = (folder / "old.xml").string();
  WriteFile(existing, "<old/>");
  TTmStatisticsDialog d;
  // The first call also fixes the name that SetDefaults returns to; the second changes only the
  // current name.
  d.SetFileName((folder / "first.xml").string());
  d.SetFileName(existing);
  d.StyleSheetEdit()->setText("my.xsl");
  // SetOptions replaces the whole set, so passing the view option alone also switches the legend
  // off.
  d.SetOptions(TTmStatisticsDialog::kView);
  EXPECT_EQ(d.GetStyleSheet(), u"my.xsl");
  EXPECT_EQ(d.GetOptions(), TTmStatisticsDialog::kView);
  ASSERT_TRUE(gui_testing::ShowForTest(d));
  ui.answers = {false};
  EXPECT_FALSE(gui_testing::AcceptDialog(d)) << "No keeps the dialog open";
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(WideToUtf8(ui.shown[0].message), "\"" + existing + "\" already exists.\r\nDo you want to overwrite it?");
  ui.answers = {true};
  d.show();
  EXPECT_TRUE(gui_testing::AcceptDialog(d)) << "Yes overwrites";
  d.SetDefaults();
  EXPECT_EQ(d.GetFileName(), (folder / "first.xml").string());
  EXPECT_TRUE(d.GetStyleSheet().empty());
  EXPECT_EQ(d.GetOptions(), TTmStatisticsDialog::kLegend | TTmStatisticsDialog::kView);
}

// The users of a multi-user memory: a new one added through the user
// dialog (a second of the same name refused), and lowering one's own
// policy asked about first.
TEST_F(MemoriesDialogTest, UsersOfAMultiUserMemory) {
  auto team = std::make_unique<TEngineTranslationMemory>(
      std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((folder / "team").string()), u"", u"", u"", u"", false),
      tmoMultiUser, false);
  team->Name = u"Team";
  team->Mapped = false;
  // A multi-user memory has to be logged in to, so the built-in user's password is set before
  // Open.
  team->Password = DefaultUserPassword();
  team->Open(true, false);
  ASSERT_TRUE(team->IsOpen());
  // The reference is taken before the unique_ptr is moved into the list and stays valid, since
  // only the ownership changes hands.
  TEngineTranslationMemory& memory = *team;
  list->Add(std::move(team));
  list->SetCurrentIndex(1);
  TTranslationMemoriesDialog dialog(*list);
  dialog.ReadFromList();
  ASSERT_TRUE(gui_testing::ShowForTest(dialog));
  ASSERT_TRUE(dialog.IsPageVisible(TTranslationMemoriesDialog::tpUsers)) << "the built-in user administers";
  const int users = dialog.UsersListView()->topLevelItemCount();
  // Runs the user dialog once with the given name and passwords. The arguments are copied into the
  // handler, which runs later, from inside AddUser.
  auto addUser = [&](const char* name, const char* password, const char* confirm) {
    gui_testing::TModalScript script;
    script.Then([=](QDialog& d) {
      auto& u = static_cast<TTmUserDialog&>(d);
      EXPECT_EQ(u.windowTitle().toStdString(), "Add new translation memory user");
      u.UserNameEdit()->setText(name);
      u.PasswordEdit()->setText(password);
      u.ConfirmEdit()->setText(confirm);
      u.PolicyRadio(1)->click();
      const bool closed = gui_testing::AcceptDialog(u);
      // A refused entry leaves the dialog open, so it is cancelled by hand; without a result
      // AddUser would never return.
      if (!closed) u.SetModalResult(mrCancel);
      return u.ModalResult();
    });
    dialog.AddUser();
  };
  addUser("anna", "an-na", "an-nb");
  EXPECT_EQ(WideToUtf8(ui.shown.back().message), "Please verify the password");
  addUser("anna", "an-na", "an-na");
  ASSERT_EQ(dialog.UsersListView()->topLevelItemCount(), users + 1);
  // The two passwords agree this time, so the name is the only thing left to refuse.
  addUser("anna", "x", "x");
  EXPECT_EQ(WideToUtf8(ui.shown.back().message), "A user with the same name already exists");
  EXPECT_EQ(dialog.UsersListView()->topLevelItemCount(), users + 1);
  std::unique_ptr<TTmUserObject> anna = memory.Engine()->FindUser(u"anna", u"an-na");
  ASSERT_NE(anna, nullptr) << "the password is stored so that it checks";
  EXPECT_EQ(anna->Policy, kPolicyReadWrite);
  // The logged-in administrator lowers himself: asked, and No keeps it.
  std::vector<std::unique_ptr<TTmUserObject>> all;
  memory.Engine()->GetUsers(all);
  // Finds the entry of whoever is logged in to the engine, because the question about lowering a
  // policy concerns only one's own account.
  auto self = std::find_if(all.begin(), all.end(), [&](const auto& u) { return u->Name == memory.Engine()->GetUserName(); });
  ASSERT_NE(self, all.end());
  TTmUserDialog edit;
  edit.Engine = memory.Engine();
  edit.SetMode(TTmUserDialog::umEdit);
  edit.SetUser(**self);
  EXPECT_FALSE(edit.UserNameEdit()->isEnabled());
  // Radio 1 is read/write and radio 2 the administrator, so this is a step down. After the No,
  // radio 2 must be the checked one again.
  edit.PolicyRadio(1)->click();
  ui.answers = {false};
  EXPECT_FALSE(gui_testing::AcceptDialog(edit));
  EXPECT_NE(WideToUtf8(ui.shown.back().message).find("lower security policy"), std::string::npos);
  EXPECT_TRUE(edit.PolicyRadio(2)->isChecked()) << "the policy comes back";
  gui_testing::GrabToGallery(dialog, "editor", "tm_memories_users");
}

// ---- the user dialog's rights ---------------------------------------------------------

TEST(TmUserDialogTest, RightsBoxesFollowWhatTheyNeed) {
  // One click on a rights box: the rights before it, the box, its new state and the rights that
  // must result once the dependent boxes have followed.
  struct Case {
    std::uint8_t Start;
    int Bit;
    bool Check;
    std::uint8_t Expected;
  };
  // The 33 stays in every result, and the boxes add update 2, insert 4, delete 8, drop 16, lock 64
  // and administrator 128. Ticking drop on a read-only user gives 33 + 2 + 4 + 8 + 16 = 63;
  // clearing update on an administrator takes 2, 16, 64 and 128 from 255 and leaves 45.
  const Case cases[] = {
      {kPolicyReadOnly, tmrDrop, true, 33 | 2 | 4 | 8 | 16},         // drop needs update, insert, delete
      {kPolicyAdministrator, tmrUpdate, false, 33 | 4 | 8},          // update goes with drop, lock, admin
      {kPolicyReadOnly, tmrLock, true, 33 | 2 | 4 | 8 | 64},         // lock needs read/write
      {kPolicyReadWrite, tmrDelete, false, 33 | 2 | 4},              // delete alone
      {kPolicyReadOnly, tmrAdministrator, true, 255},                // everything
      {kPolicyAdministrator, tmrAdministrator, false, 255 & ~128},   // only the administrator bit
  };
  for (const Case& c : cases) {
    // The rights are cast to int because a std::uint8_t would be printed as a character.
    SCOPED_TRACE(::testing::Message() << "start " << int(c.Start) << " bit " << c.Bit << " check " << c.Check);
    TTmUserDialog dialog;
    // A named policy fixes the boxes, so Custom is chosen first. The starting rights are set after
    // it, so that nothing done by the change of policy can wipe them.
    dialog.PolicyRadio(3)->setChecked(true);
    dialog.SetRights(c.Start);
    QCheckBox* box = dialog.RightsCheck(c.Bit);
    ASSERT_NE(box, nullptr);
    box->setChecked(c.Check);
    // setChecked does not send the clicked signal, so the handler is called directly, after the
    // box already has its new state, just as a real click would leave it.
    dialog.RightsCheckClick(box);
    EXPECT_EQ(dialog.GetRights(), c.Expected);
  }
}

TEST(TmUserDialogTest, PoliciesSetTheBoxesAndCustomClearsThem) {
  TTmUserDialog dialog;
  dialog.PolicyRadio(2)->click();
  EXPECT_EQ(dialog.GetRights(), 255);
  dialog.PolicyRadio(3)->click();
  EXPECT_EQ(dialog.GetRights(), 33) << "Custom clears every box";
  EXPECT_TRUE(dialog.RightsGroup()->isEnabled());
  dialog.PolicyRadio(1)->click();
  EXPECT_EQ(dialog.GetRights(), 47);
  EXPECT_FALSE(dialog.RightsGroup()->isEnabled()) << "a named policy fixes the boxes";
  // 35 is 33 + 2, update without insert or delete. That matches none of the three named policies,
  // so the dialog has to fall back to Custom, radio 3.
  for (auto [rights, index] : {std::pair{33, 0}, std::pair{47, 1}, std::pair{255, 2}, std::pair{35, 3}}) {
    dialog.SetPolicyFromRights(static_cast<std::uint8_t>(rights));
    EXPECT_TRUE(dialog.PolicyRadio(index)->isChecked()) << rights;
  }
  dialog.PasswordOnly = true;
  // PasswordOnly is a plain field; the groups are disabled only when UpdateControls runs after it
  // is set.
  dialog.UpdateControls();
  EXPECT_FALSE(dialog.PolicyGroup()->isEnabled());
  EXPECT_FALSE(dialog.FullNameEdit()->isEnabled());
  EXPECT_FALSE(dialog.RightsGroup()->isEnabled());
}

// The password and login dialogs need no list of memories, so the plain document fixture is
// enough.
class PasswordDialogsTest : public DocumentTest {};

TEST_F(PasswordDialogsTest, ChangePasswordNeedsAConfirmedNewPassword) {
  TGsChangePasswordDialog dialog;
  dialog.SetUserName(u"anna");
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Change password for anna");
  EXPECT_FALSE(gui_testing::AcceptDialog(dialog)) << "an empty new password";
  dialog.NewPasswordEdit()->setText("one");
  dialog.ConfirmPasswordEdit()->setText("two");
  EXPECT_FALSE(gui_testing::AcceptDialog(dialog));
  // Each of the two refusals showed one message: first for the empty password, then for the two
  // that differ.
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(WideToUtf8(ui.shown[1].message), "Please verify the password");
  // Only the confirmation is corrected: the new password "one" has stayed in its field through the
  // refusal.
  dialog.ConfirmPasswordEdit()->setText("one");
  dialog.OldPasswordEdit()->setText("old");
  EXPECT_TRUE(gui_testing::AcceptDialog(dialog));
  EXPECT_EQ(dialog.GetNewPassword(), u"one");
  EXPECT_EQ(dialog.GetOldPassword(), u"old");
}

TEST_F(PasswordDialogsTest, Tm51ImportRefusesADatabaseOfAnotherKind) {
  TTm51ImportDialog dialog;
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Import 5.1 Translation Memory");
  // The folder exists but holds no tables, so the refusal is about what is in the database and not
  // about a missing path.
  fs::create_directories(folder / "empty");
  dialog.DatabaseFrame()->SetDatabaseType(dtDBISAM);
  dialog.DatabaseFrame()->NameEdit()->setText(QString::fromStdString((folder / "empty").string()));
  emit dialog.DatabaseFrame()->NameEdit()->textEdited(dialog.DatabaseFrame()->NameEdit()->text());
  EXPECT_FALSE(gui_testing::AcceptDialog(dialog));
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(WideToUtf8(ui.shown.back().message), "This is not a 5.1 version translation memory");
  gui_testing::GrabToGallery(dialog, "editor", "tm51_import_dialog");
}

TEST_F(PasswordDialogsTest, LoginFocusesThePasswordWhenTheUserIsKnown) {
  TGsPasswordDialog dialog;
  dialog.SetUserName(u"anna");
  dialog.SetPassword(u"secret");
  // The dialog chooses its first field from the name it already has, so the name is set before it
  // is shown. The window must also be active, as Qt reports a focus widget only for the active
  // window.
  ASSERT_TRUE(gui_testing::ActivateForTest(dialog));
  EXPECT_EQ(QApplication::focusWidget(), dialog.PasswordEdit());
  EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.GetPassword(), u"secret");
  gui_testing::GrabToGallery(dialog, "editor", "login_dialog");
  // The first dialog is hidden so that it does not compete with the second for the focus.
  dialog.hide();
  TGsPasswordDialog empty;
  ASSERT_TRUE(gui_testing::ActivateForTest(empty));
  EXPECT_EQ(QApplication::focusWidget(), empty.UserNameEdit());
  // Tab goes from the user name through the password and the check box to
  // OK, Cancel and Help.
  std::vector<std::string> chain = gui_testing::FocusChain(empty);
  // The focus chain is a ring that may be reported from any widget, so it is turned to start at
  // the user name before the comparison. The check in between keeps std::rotate from being run
  // when that field is not in the chain.
  const auto first = std::find(chain.begin(), chain.end(), "UserNameEdit");
  ASSERT_NE(first, chain.end());
  std::rotate(chain.begin(), first, chain.end());
  EXPECT_EQ(chain, (std::vector<std::string>{"UserNameEdit", "PasswordEdit", "SavePasswordCheck", "OkButton",
                                             "CancelButton", "HelpButton"}));
}

TEST_F(PasswordDialogsTest, ConnectingWindowCannotBeClosedByTheUser) {
  TGsConnectingDialog wait;
  wait.SetMessage(u"Connecting to the server");
  wait.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wait));
  EXPECT_TRUE(wait.IsAnimating());
  EXPECT_FALSE(wait.windowFlags() & Qt::WindowCloseButtonHint);
  // QWidget::close returns false when the window ignores the close event, which is how a user's
  // attempt ends. The program's own Close() further down does hide the window and stop its
  // animation.
  EXPECT_FALSE(wait.close()) << "the user cannot close it";
  EXPECT_TRUE(wait.isVisible());
  wait.SetMessage(u"Opening the memory");
  EXPECT_EQ(wait.MsgLabel()->text().toStdString(), "Opening the memory");
  gui_testing::GrabToGallery(wait, "editor", "connecting_dialog");
  wait.Close();
  EXPECT_FALSE(wait.isVisible());
  EXPECT_FALSE(wait.IsAnimating());
}

}  // namespace
}  // namespace gs::testing
