// The options-file form of an engine memory: what the default memory writes
// back, how an item becomes a memory again, and that no password is stored
// in the clear. Then the upkeep the editor does on an open memory: its
// documents, block words, users, clearing and repairing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "foundation/xml_document.h"
#include "platform/dialog_registry.h"
#include "platform/ui_services.h"
#include "db/login_dialogs.h"
#include "platform/secret_store.h"
#include "platform/unicode.h"
#include "db/password_cipher.h"
#include "tm/bridge/engine_memory.h"
#include "tm/engine/tm_local.h"
#include "tools/event_waits.h"
#include "tools/expect_throw.h"
#include "tools/test_files.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Points XDG_DATA_HOME at a test folder and keeps secrets in memory, so neither the default
// memory's folder nor a stored password touches the user's own. Written and Read turn a memory
// into its options item and back.
class TmFrontEndItems : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = testing_tools::MakeUniqueTestDir("tm-items-");
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may invalidate the pointer getenv returned. had_
    // keeps a variable that was set but empty apart from one that was not set, so TearDown can put
    // back either state.
    if (old) saved_ = old, had_ = true;
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    SetSecretStore(std::make_unique<TMemorySecretStore>());
  }
  void TearDown() override {
    SetSecretStore(nullptr);
    if (had_)
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }

  // Writes one item as a document of its own. The text is taken after EndWrite, when the writer
  // has finished.
  static std::string Written(const TTranslationMemory& memory) {
    TGsXmlFile xml;
    std::ostringstream out;
    xml.BeginWriteStream(out);
    memory.WriteItem(xml);
    xml.EndWrite();
    return out.str();
  }
  // "first" tells whether the item stands first in the options list. It matters because only then
  // can the item become the default memory.
  static std::unique_ptr<TEngineTranslationMemory> Read(const std::string& text, bool first) {
    TGsXmlFile xml;
    EXPECT_TRUE(xml.LoadFromString(text));
    EXPECT_NE(xml.Root, nullptr);
    return TEngineTranslationMemory::ReadItem(*xml.Root, first);
  }

  fs::path home_;
  std::string saved_;
  bool had_ = false;
};

// Writes the default memory, reads it back and writes it again. An attribute equal to its default
// is left out, so the item is bare, and reading has to supply the name, language, user and options
// by itself.
TEST_F(TmFrontEndItems, TheDefaultMemoryWritesOnlyItsConnection) {
  auto memory = CreateDefaultTranslationMemory();
  EXPECT_EQ(memory->Name, u"Embedded");
  const std::string text = Written(*memory);
  EXPECT_NE(text.find("<item>"), std::string::npos) << text << "\nno attribute equals its default";
  EXPECT_NE(text.find("<database type=\"DBISAM\" name=\"" + DefaultMemoryFolder() + "\"/>"), std::string::npos)
      << text;
  auto back = Read(text, true);
  EXPECT_TRUE(back->IsDefaultMemory());
  EXPECT_EQ(back->Name, u"Embedded");
  EXPECT_EQ(back->Language, "en");
  EXPECT_EQ(back->UserName, u"glossant");
  EXPECT_TRUE(back->Mapped);
  EXPECT_EQ(back->GetOptions(), tmoFuzzy);
  EXPECT_EQ(Written(*back), text) << "read and written again it is the same";
  EXPECT_FALSE(Read(text, false)->IsDefaultMemory()) << "only as the list's first item";
}

// Uses values that all differ from the defaults, so each has to come from the item's attributes.
// The password is then followed through the secret store: the item holds a reference, and reading
// that item gives the password back.
TEST_F(TmFrontEndItems, AnItemKeepsItsFieldsAndItsPasswordGoesToTheSecretStore) {
  const std::string folder = (home_ / "team").string();
  const std::string text = "<item name=\"Team\" language=\"de_DE\" username=\"ann\" mapped=\"0\">"
                           "<database type=\"DBISAM\" name=\"" + folder + "\"/></item>";
  auto memory = Read(text, true);
  EXPECT_FALSE(memory->IsDefaultMemory()) << "another folder is not the default memory";
  EXPECT_EQ(memory->Name, u"Team");
  EXPECT_EQ(memory->Language, "de_DE");
  EXPECT_EQ(memory->UserName, u"ann");
  EXPECT_FALSE(memory->Mapped);
  EXPECT_TRUE(memory->Password.empty()) << "a missing attribute reads as empty";
  EXPECT_EQ(Written(*memory).find("password"), std::string::npos);

  memory->Password = u"s3cret!";
  const std::string withPassword = Written(*memory);
  EXPECT_EQ(withPassword.find("s3cret"), std::string::npos) << withPassword;
  // The item and the store belong together: "secret:" marks a reference, and the next line can
  // resolve it because the same in-memory store is still set.
  EXPECT_NE(withPassword.find("password=\"secret:"), std::string::npos) << withPassword;
  EXPECT_EQ(Read(withPassword, true)->Password, u"s3cret!");
}

TEST_F(TmFrontEndItems, TheOlderEncipheredPasswordIsStillRead) {
  // The name given here is the same "ann" as the item's username. An item with the enciphered form
  // is read as before, but writing it again does not bring that form back.
  const std::string stored = EncryptString("old-pass", "ann", 48, true);
  const std::string text = "<item username=\"ann\" password=\"" + stored + "\"><database type=\"DBISAM\" name=\"" +
                           (home_ / "x").string() + "\"/></item>";
  auto memory = Read(text, false);
  EXPECT_EQ(memory->Password, u"old-pass");
  EXPECT_EQ(Written(*memory).find(stored), std::string::npos) << "it is written back as a reference";
}

// Without a database element the item falls back to the data folder. As the first item it is then
// the default memory, even under a name of its own.
TEST_F(TmFrontEndItems, AnItemWithoutConnectionIsTheDataFolderMemory) {
  auto memory = Read("<item name=\"Mine\"/>", true);
  EXPECT_TRUE(memory->IsDefaultMemory());
  EXPECT_EQ(memory->Name, u"Mine");
}

// ---- upkeep of an open memory ----

class TmFrontEndUpkeep : public TmFrontEndItems {
 protected:
  // The base class goes first, so the data folder and the secret store are in place before a
  // memory is opened.
  void SetUp() override {
    TmFrontEndItems::SetUp();
    SetUserInterface(&ui_);
  }
  // Undoes SetUp in reverse: the memories are closed while the interface, the data folder and the
  // secret store are still there.
  void TearDown() override {
    for (int i = 0; i < list_.Count(); ++i) list_.Items(i).Close();
    SetUserInterface(nullptr);
    TmFrontEndItems::TearDown();
  }
  // Opens a memory in a subfolder of the test's data folder; list_ owns it. A multi-user memory is
  // opened with a log-in, so its password has to be set before Open.
  TEngineTranslationMemory& Memory(const std::string& name, TTmOptions options = tmoFuzzy) {
    auto db = std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide((home_ / name).string()), u"", u"", u"", u"",
                                            false);
    auto& memory = static_cast<TEngineTranslationMemory&>(
        list_.Add(std::make_unique<TEngineTranslationMemory>(std::move(db), options, false)));
    memory.Name = Utf8ToWide(name);
    if (options & tmoMultiUser) memory.Password = u"quenbarofy";
    memory.Open(true, false);
    return memory;
  }
  // Lookups wait for the stem map the memory rebuilds in the background.
  static void WaitForMaps(TEngineTranslationMemory& memory) {
    auto& engine = dynamic_cast<TTmTranslationMemory&>(*memory.Engine());
    testing_tools::WaitUntil([&] { return !engine.IsMapping(); });
  }
  static int Count(TEngineTranslationMemory& memory, int table) { return memory.Engine()->Count(table, "", "", {}); }
  // Sorted, so a test can compare the names without depending on the order in which the engine
  // lists them.
  static std::vector<WideString> DocumentNames(TEngineTranslationMemory& memory) {
    TTmDocumentList documents;
    memory.GetDocuments(documents);
    std::vector<WideString> names;
    for (const TTmDocument& d : documents) names.push_back(d.Name);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Gives -1 for a name that is not there. Real ids are 0 or more, which is what the callers'
  // checks rely on.
  static int DocumentId(TEngineTranslationMemory& memory, const WideString& name) {
    TTmDocumentList documents;
    memory.GetDocuments(documents);
    for (const TTmDocument& d : documents)
      if (d.Name == name) return d.Id;
    return -1;
  }

  TScriptedUserInterface ui_;
  TTranslationMemories list_;
};

// Stores two documents, removes one and checks that the other keeps its pair and can still be
// looked up. Then a third removal is cancelled through the progress handler.
TEST_F(TmFrontEndUpkeep, DocumentsAreListedAndRemovedWithTheirTranslations) {
  TEngineTranslationMemory& memory = Memory("docs");
  memory.BeginDocument("/projects/app.gpr", "en");
  EXPECT_TRUE(memory.AddTranslation(u"Open", "en", tsReady, "de", u"\u00d6ffnen"));
  EXPECT_TRUE(memory.AddTranslation(u"Close", "en", tsReady, "de", u"Schlie\u00dfen"));
  memory.EndDocument();
  memory.BeginDocument("tools.gpr", "en");
  EXPECT_TRUE(memory.AddTranslation(u"Save", "en", tsReady, "de", u"Speichern"));
  memory.EndDocument();
  // The first document was begun with a full path but is listed by its file name alone.
  EXPECT_EQ(DocumentNames(memory), (std::vector<WideString>{u"app.gpr", u"tools.gpr"}));

  const int app = DocumentId(memory, u"app.gpr");
  ASSERT_GE(app, 0);
  std::vector<int> positions;
  memory.OnProgress = [&](const WideString&, int position, int maximum) {
    // The document has two pairs, each with a source and a translation segment, which makes four
    // steps.
    EXPECT_EQ(maximum, 4);
    positions.push_back(position);
    return true;
  };
  // An unknown id is answered with false before the progress handler is called, as the empty list
  // of positions shows.
  EXPECT_FALSE(memory.RemoveDocument(app + 100)) << "no document of that id";
  EXPECT_TRUE(positions.empty());
  EXPECT_TRUE(memory.RemoveDocument(app));
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4})) << "one step per segment of the document";
  EXPECT_EQ(DocumentNames(memory), (std::vector<WideString>{u"tools.gpr"}));
  EXPECT_EQ(Count(memory, tiSegment), 2) << "only the other document's pair is left";
  // Lookups go through the stem map, which the removal has put out of date, so they wait until it
  // is built again.
  WaitForMaps(memory);
  TTmTranslationList found;
  EXPECT_EQ(memory.Lookup(u"Open", "en", found, "de"), 0);
  EXPECT_EQ(memory.Lookup(u"Save", "en", found, "de"), 1);

  // A removal cancelled by its progress handler stops.
  memory.BeginDocument("big.gpr", "en");
  for (const char16_t* text : {u"One", u"Two", u"Three"})
    EXPECT_TRUE(memory.AddTranslation(text, "en", tsReady, "fr", WideString(text) + u" (fr)"));
  memory.EndDocument();
  // Takes the place of the handler above, which expects a maximum of 4 and would not fit this
  // document's six segments. Position 1 is not below 1, so the first step already cancels, and the
  // removal reports false.
  memory.OnProgress = [](const WideString&, int position, int) { return position < 1; };
  EXPECT_FALSE(memory.RemoveDocument(DocumentId(memory, u"big.gpr")));
}

// Follows the block words of two languages through adding, removing and clearing. Each call to
// GetBlockWords replaces the content of the list passed in, so one vector serves for the whole
// test.
TEST_F(TmFrontEndUpkeep, BlockWordsOfALanguage) {
  TEngineTranslationMemory& memory = Memory("words");
  std::vector<WideString> words{u"stale"};
  memory.GetBlockWords("en", words);
  EXPECT_TRUE(words.empty()) << "the list is cleared first";
  memory.AddBlockWord("en", u"the");
  memory.AddBlockWord("en", u"and");
  memory.AddBlockWord("de_AT", u"und");
  memory.GetBlockWords("en", words);
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<WideString>{u"and", u"the"}));
  // No text in de_AT was ever stored here; the language came in with its first block word.
  memory.GetBlockWords("de_AT", words);
  EXPECT_EQ(words, (std::vector<WideString>{u"und"})) << "adding a word adds its language";
  memory.GetBlockWords("de", words);
  EXPECT_TRUE(words.empty()) << "a language is found by its exact code";

  memory.RemoveBlockWord("en", u"the");
  memory.GetBlockWords("en", words);
  EXPECT_EQ(words, (std::vector<WideString>{u"and"}));
  // A language the memory does not have: nothing happens.
  memory.RemoveBlockWord("xx", u"and");
  memory.ClearBlockWords("xx");
  memory.ClearBlockWords("en");
  memory.GetBlockWords("en", words);
  EXPECT_TRUE(words.empty());
  memory.GetBlockWords("de_AT", words);
  EXPECT_EQ(words.size(), 1u) << "clearing keeps the other languages' words";
}

// The log-in dialog as a user fills it in.
class TypedLogin : public IGsPasswordDialog {
 public:
  // Static, because the factory creates the dialog inside the log-in and the object is not in the
  // test's hands. The test sets the password to type beforehand and reads the other two
  // afterwards.
  static inline WideString typedPassword;
  static inline WideString shownUser;
  static inline int shown = 0;
  void SetUserName(const WideString& name) override { user_ = shownUser = name; }
  WideString GetUserName() const override { return user_; }
  // Drops the password offered to the dialog, so the log-in gets what the user types and not a
  // value filled in ahead.
  void SetPassword(const WideString&) override {}
  WideString GetPassword() const override { return typedPassword; }
  void SetSavePassword(bool) override {}
  // The user does not ask to save the password, which is why the memory's Password is empty after
  // the switch.
  bool GetSavePassword() const override { return false; }
  // Counts the showing and returns true, as if the user had pressed OK.
  bool Execute() override { return ++shown, true; }

 private:
  WideString user_;
};

// Takes a multi-user memory through a refused switch, a switch with log-in and a change of
// password. Each step builds on the user the one before it left logged in.
TEST_F(TmFrontEndUpkeep, SwitchingUserAndChangingThePassword) {
  TEngineTranslationMemory& memory = Memory("team", tmoMultiUser | tmoFuzzy);
  ASSERT_TRUE(memory.IsOpen());
  EXPECT_TRUE(memory.IsAdministrator()) << "the built-in user";
  // Adds an ordinary user with read and write rights. Adding is done through the engine while the
  // built-in administrator is still logged in, and an id of 0 or more means the row was stored.
  auto anna = CreateTmObject<TTmUserObject>();
  anna->Name = u"anna";
  anna->SetPassword(u"an-na");
  anna->Active = true;
  anna->Policy = kPolicyReadWrite;
  ASSERT_GE(memory.Engine()->AddObject(*anna), 0);

  // The wrong password is tried before the scripted dialog is registered, so the refusal does not
  // depend on a log-in dialog.
  EXPECT_FALSE(memory.SetDefaultUser(u"anna", u"wrong"));
  EXPECT_EQ(memory.Engine()->GetUserName(), u"glossant") << "a refused switch keeps the user";

  TScopedDialog<IGsPasswordDialog> dialog([] { return std::make_unique<TypedLogin>(); });
  TypedLogin::typedPassword = u"an-na";
  // The counter is static and outlives each dialog, so it starts from zero for the switch that is
  // measured.
  TypedLogin::shown = 0;
  EXPECT_TRUE(memory.SetDefaultUser(u"anna", u"an-na"));
  EXPECT_EQ(TypedLogin::shown, 1) << "the log-in asks for the password";
  EXPECT_EQ(TypedLogin::shownUser, u"anna");
  ASSERT_TRUE(memory.IsOpen());
  EXPECT_EQ(memory.Engine()->GetUserName(), u"anna");
  EXPECT_EQ(memory.UserName, u"anna");
  EXPECT_TRUE(memory.Password.empty()) << "not kept: the user did not ask to save it";
  EXPECT_FALSE(memory.IsAdministrator());

  // ChangePassword throws if the old password is wrong. The correct call after it still works, so
  // the refused attempt changed nothing.
  EXPECT_THROW(memory.ChangePassword(u"not-hers", u"x"), TmException);
  EXPECT_TRUE(memory.ChangePassword(u"an-na", u"new-pass"));
  memory.Close();
  // The password has to be set by hand before reopening, because it was not kept at the log-in.
  // The old one must now fail, which proves the change was stored in the memory and not just held
  // by the open object.
  memory.Password = u"an-na";
  EXPECT_THROW(memory.Open(false, false), TmException) << "the old password no longer opens it";
  memory.Password = u"new-pass";
  memory.Open(false, false);
  EXPECT_TRUE(memory.IsOpen());
  EXPECT_EQ(memory.Engine()->GetUserName(), u"anna");
}

// Clears a memory holding one pair, fills it again, and then repairs it from the closed state. The
// count is 2 before clearing, 0 after, and 2 again with the new pair, and repairing must not
// change it.
TEST_F(TmFrontEndUpkeep, ClearingEmptiesTheMemoryAndRepairOpensAClosedOne) {
  TEngineTranslationMemory& memory = Memory("clear");
  memory.BeginDocument("app.gpr", "en");
  EXPECT_TRUE(memory.AddTranslation(u"Open", "en", tsReady, "de", u"\u00d6ffnen"));
  memory.EndDocument();
  ASSERT_EQ(Count(memory, tiSegment), 2);
  // Clear leaves the memory open, so the counts and the new document below need no second Open.
  memory.Clear();
  EXPECT_TRUE(memory.IsOpen());
  EXPECT_EQ(Count(memory, tiSegment), 0);
  EXPECT_EQ(Count(memory, tiDocument), 0);
  WaitForMaps(memory);
  TTmTranslationList found;
  EXPECT_EQ(memory.Lookup(u"Open", "en", found, "de"), 0);
  // The emptied memory takes new pairs.
  memory.BeginDocument("next.gpr", "en");
  EXPECT_TRUE(memory.AddTranslation(u"Save", "en", tsReady, "de", u"Speichern"));
  memory.EndDocument();
  EXPECT_EQ(Count(memory, tiSegment), 2);

  memory.Close();
  memory.Repair();
  ASSERT_TRUE(memory.IsOpen()) << "repairing opens the memory first";
  EXPECT_EQ(Count(memory, tiSegment), 2) << "and keeps its content";
}

// Tries the upkeep calls on a memory that was opened and closed again. They must all fail with the
// same message, whatever arguments they get, so the values passed here carry no meaning.
TEST_F(TmFrontEndUpkeep, AClosedMemoryOffersNoUpkeep) {
  TEngineTranslationMemory& memory = Memory("closed");
  memory.Close();
  TTmDocumentList documents;
  std::vector<WideString> words;
  // The calls have different signatures, so each is wrapped in a function without arguments, and
  // its label names it in the trace of a failure.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"documents", [&] { memory.GetDocuments(documents); }},
      {"remove document", [&] { memory.RemoveDocument(0); }},
      {"block words", [&] { memory.GetBlockWords("en", words); }},
      {"add block word", [&] { memory.AddBlockWord("en", u"the"); }},
      {"remove block word", [&] { memory.RemoveBlockWord("en", u"the"); }},
      {"clear block words", [&] { memory.ClearBlockWords("en"); }},
      {"switch user", [&] { memory.SetDefaultUser(u"glossant", u""); }},
      {"change password", [&] { memory.ChangePassword(u"a", u"b"); }},
      {"clear", [&] { memory.Clear(); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    // The result is empty if nothing was thrown. ExpectThrows has then reported that, and the
    // message is not looked at.
    if (auto e = testing_tools::ExpectThrows<TmException>([&] { call(); }, "no error")) {
      EXPECT_EQ(e->Message(), u"This translation memory is currently not available");
    }
  }
  // The one query that does not throw on a closed memory: without a logged-in user the answer is
  // simply no.
  EXPECT_FALSE(memory.IsAdministrator());
}

}  // namespace
}  // namespace gs
