// The memory on the remote translation-memory server: the wire forms of the
// client, and the client against the test server (tests/tools) registered
// in a private naming service.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include <unistd.h>

#include <cstdlib>

#include "foundation/debug_log.h"
#include "platform/process.h"
#include "platform/ui_services.h"
#include "platform/unicode.h"
#include "tm/engine/stemmers.h"
#include "tm/engine/tm_interface.h"
#include "tm/remote/tm_broker.h"
#include "tm/remote/tm_corba.h"
#include "tools/corba_fixture.h"
#include "tools/expect_throw.h"

namespace gs {
namespace {

// Insert, update, delete, administrator and drop have bits of their own on the wire, so 0xFF
// becomes 1+2+4+8+16 = 31. Read, map and lock have none and are added again on the way back. The
// two conversions are therefore not inverses: read alone goes out as 0 and returns as read, map
// and lock.
TEST(RemoteWire, RightsTravelAsTheServersBitSet) {
  struct Case {
    std::uint8_t policy;
    std::int32_t wire;
  } sent[] = {
      {tmrRead, 0},
      {tmrInsert, 1},
      {tmrUpdate, 2},
      {tmrDelete, 4},
      {tmrAdministrator, 8},
      {tmrDrop, 16},
      {tmrMap | tmrLock, 0},
      {0xFF, 31},
  };
  for (const Case& c : sent) {
    SCOPED_TRACE(c.policy);
    EXPECT_EQ(PolicyToWire(c.policy), c.wire);
  }
  EXPECT_EQ(PolicyFromWire(0), tmrRead | tmrMap | tmrLock);
  EXPECT_EQ(PolicyFromWire(31), 0xFF);
  EXPECT_EQ(PolicyFromWire(1 | 8), tmrRead | tmrMap | tmrLock | tmrInsert | tmrAdministrator);
}

// Only a minimum of 1.0 is sent as mode 0, and the lower ones here use mode 2. The percentage is
// cut, not rounded: 0.995 gives 99, and 0.29 gives 28 because 0.29 times 100 is slightly below 29
// in a double.
TEST(RemoteWire, TheMinimumTravelsAsAModeAndATruncatedPercentage) {
  struct Case {
    double minimum;
    std::int32_t mode, percent;
  } cases[] = {{1.0, 0, 100}, {0.995, 2, 99}, {0.7, 2, 70}, {0.29, 2, 28}, {0.0, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minimum);
    const TWireMinimum wire = MinimumToWire(c.minimum);
    EXPECT_EQ(wire.MatchMode, c.mode);
    EXPECT_EQ(wire.Percent, c.percent);
  }
}

// The remote names do not follow one pattern, as REF and COUNT_ show, so a new column needs its
// own entry. An empty answer means there is no remote name. A search by such a column is refused,
// as the DOCUMENTID case further down shows.
TEST(RemoteWire, ColumnsHaveTheirRemoteNamesAndOthersNone) {
  EXPECT_EQ(RemoteFieldName("LANGID"), "LANGUAGEID_");
  EXPECT_EQ(RemoteFieldName("PASS2"), "PASSWORD_");
  EXPECT_EQ(RemoteFieldName("DATA_L"), "DATAL_");
  EXPECT_EQ(RemoteFieldName("REF"), "COUNT_");
  EXPECT_EQ(RemoteFieldName("DOCUMENTID"), "");
  EXPECT_EQ(RemoteFieldName("USERID"), "");
}

TEST(RemoteWire, ARecordReadsItsFieldsAndEmptyForOthers) {
  // Names and values are two lists matched by position. The literal is split after the two UTF-8
  // bytes because the letters ff would otherwise be read as part of the hex escape.
  const TRemoteRecord record({"ID_", "NAME_"}, {"7", "Datei \xc3\xb6" "ffnen"});
  EXPECT_EQ(record.Value("NAME_"), u"Datei \u00f6ffnen");
  EXPECT_EQ(record.Value("DESCRIPTION_"), u"");
  EXPECT_TRUE(record.Has("ID_"));
  EXPECT_EQ(record.Lines(), (std::vector<WideString>{u"ID_=7", u"NAME_=Datei \u00f6ffnen"}));
  const TRemoteRecord empty({}, {});
  EXPECT_TRUE(empty.Lines().empty());
}

// For this type the database name holds the port and the address holds the host. There is no SQL
// behind it, so CreateQuery answers null and a caller must not use the result unchecked.
TEST(RemoteWire, TheServersConnectionIsAlwaysConnectedAndHasNoTables) {
  TGsDatabase db(dtTMServer, "", u"2809", u"tmhost", u"", u"", u"", false);
  EXPECT_TRUE(db.IsConnected());
  EXPECT_EQ(db.GetDisplayName(), u"tmhost:2809");
  EXPECT_EQ(db.CreateQuery("SELECT 1", false), nullptr);
  EXPECT_TRUE(db.Open());
}

// A naming service without anything on the port: the broker finds no
// naming context there.
TEST(RemoteClient, NoNamingServiceFailsWithItsMessage) {
  TGsDatabase db(dtTMServer, "", Utf8ToWide(std::to_string(testing_tools::server_detail::FreePort())),
                 u"127.0.0.1", u"", u"", u"", false);
  auto e = testing_tools::ExpectThrows<Exception>([&] { CreateTranslationMemory("en", nullptr, db, 0, true); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), u"Could not get the Name Service");
  EXPECT_EQ(BrokerThread(), nullptr) << "a failed start leaves no broker";
  // The same condition that makes the factory throw is a plain false here.
  EXPECT_FALSE(TranslationMemoryExists(db));
}

// One match, held as copies of the values so that a test can look at them after Translate has
// returned.
struct TRemoteFound {
  WideString source, translation;
  WideChar hotkey;
  double score;
  TTmStatus status;
};

// Starts a server for each test and logs one memory in, so a test begins with an empty memory and
// the administrator's session. Further sessions come from Open, and Lookup turns the callback
// search into a list.
class RemoteMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLanguageStemmers();
    SetUserInterface(&ui_);
    std::string why;
    if (!server_.Start(&why)) GTEST_SKIP() << why;
    tm_ = Open();
    ASSERT_TRUE(tm_);
  }
  void TearDown() override {
    // The memory is released while the server is still running and the user interface is still
    // set. After a skipped setup it is null, and the reset does nothing.
    tm_.reset();
    SetUserInterface(nullptr);
  }
  TGsDatabase Database() const {
    return TGsDatabase(dtTMServer, "", Utf8ToWide(std::to_string(server_.Port())), Utf8ToWide(server_.Host()), u"",
                       u"", u"", false);
  }
  // Answers null when the login is refused, but lets an exception from the factory through. The
  // tests rely on the difference: a wrong password is compared with null, a missing server is
  // expected to throw.
  TTmPtr Open(const char* user = testing_tools::TRemoteMemoryServer::kUser,
              const char* password = testing_tools::TRemoteMemoryServer::kPassword) {
    TTmPtr tm = CreateTranslationMemory("en", nullptr, Database(), 0, true);
    WideString n = Utf8ToWide(user), p = Utf8ToWide(password);
    if (!tm || !tm->Login(n, p, false)) return nullptr;
    return tm;
  }
  // A second document of the same name is refused by the server with an exception, so a test calls
  // this once for each name.
  std::unique_ptr<TTmDocumentObject> Document(IGsTranslationMemory& tm, const WideString& name = u"setup.rc") {
    return tm.AddDocument(name, "en", u"the setup", 0);
  }
  // Collects the matches in the order the server reports them. With stopAfter at 0 there is no
  // limit. Otherwise the match is stored first and the handler then answers false, so a limit of 1
  // returns one match and not none.
  static std::vector<TRemoteFound> Lookup(IGsTranslationMemory& tm, const WideString& text, double minimum,
                                    const AnsiString& target = "de", int stopAfter = 0) {
    std::vector<TRemoteFound> found;
    tm.Translate(
        text, target, fmtPercentage, minimum, tmsInvalid, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject& s, const TTmSegmentObject& t, double score) {
          found.push_back({s.SegmentDisplayText(), t.SegmentDisplayText(), s.Hotkey, score,
                           static_cast<TTmStatus>(t.Status)});
          return stopAfter == 0 || static_cast<int>(found.size()) < stopAfter;
        },
        false, false);
    return found;
  }

  TScriptedUserInterface ui_;
  testing_tools::TRemoteMemoryServer server_;
  // Declared after the server, so it is destroyed before it even if TearDown has not released it.
  TTmPtr tm_;
};

TEST_F(RemoteMemoryTest, LogsInWithTheServersRightsAndNotWithAWrongPassword) {
  EXPECT_TRUE(tm_->IsConnected());
  EXPECT_EQ(tm_->GetUserName(), u"translator");
  EXPECT_EQ(tm_->GetUserRights(), 0xFF) << "the server's administrator";
  EXPECT_EQ(tm_->GetOptions(), tmoMultiUser | tmoFuzzy) << "whatever the factory was given";
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the text and leaves the rest of the version open.
  EXPECT_EQ(WideToUtf8(tm_->GetVersionText()).rfind("Glossant test server", 0), 0u);
  // Only the case of the last letter differs, so passwords must be compared with case.
  EXPECT_EQ(Open("translator", "remote secreT"), nullptr);
  EXPECT_EQ(Open("nobody", "remote secret"), nullptr);
  tm_->Disconnect(true);
  EXPECT_FALSE(tm_->IsConnected());
}

TEST_F(RemoteMemoryTest, ExactAndFuzzyLookupsWithHotkeysAndStatuses) {
  auto document = Document(*tm_);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Name, u"setup.rc");
  // The three pairs carry different statuses, so a status that comes back from the wrong pair or
  // as a fixed value would show.
  ASSERT_TRUE(tm_->AddTranslation(u"Could not open the configuration file for writing",
                                  u"Konfigurationsdatei nicht schreibbar", document.get(), "de", tmsQA, -1));
  ASSERT_TRUE(tm_->AddTranslation(u"&Save", u"&Speichern", document.get(), "de", tmsReady, -1));
  ASSERT_TRUE(tm_->AddTranslation(u"Open(&x)", u"\u00d6ffnen(&x)", document.get(), "de", tmsTranslated, -1));

  const auto exact = Lookup(*tm_, u"&Save", 1.0);
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_EQ(exact[0].source, u"&Save");
  // The text comes back with its mark in place, and the letter after the mark is also given on its
  // own.
  EXPECT_EQ(exact[0].hotkey, u'S');
  EXPECT_EQ(exact[0].translation, u"&Speichern");
  EXPECT_DOUBLE_EQ(exact[0].score, 1.0);
  EXPECT_EQ(exact[0].status, tmsReady);
  // A hotkey that is not a letter of the text comes back in its own form.
  const auto bracketed = Lookup(*tm_, u"Open(&x)", 1.0);
  ASSERT_EQ(bracketed.size(), 1u);
  EXPECT_EQ(bracketed[0].source, u"Open(&x)");
  EXPECT_EQ(bracketed[0].status, tmsTranslated);

  // The texts differ in one word, writing against reading. At 1.0 nothing may be found, and at 0.7
  // the pair must appear with a score below 1.
  EXPECT_TRUE(Lookup(*tm_, u"Could not open the configuration file for reading", 1.0).empty());
  const auto fuzzy = Lookup(*tm_, u"Could not open the configuration file for reading", 0.7);
  ASSERT_EQ(fuzzy.size(), 1u);
  EXPECT_GE(fuzzy[0].score, 0.7);
  EXPECT_LT(fuzzy[0].score, 1.0);
  EXPECT_EQ(fuzzy[0].translation, u"Konfigurationsdatei nicht schreibbar");
  // Two counterchecks: an unrelated sentence must stay out at the same minimum, and a pair stored
  // for German must not answer a search for French.
  EXPECT_TRUE(Lookup(*tm_, u"Unable to save my new photographs anywhere", 0.7).empty());
  EXPECT_TRUE(Lookup(*tm_, u"&Save", 1.0, "fr").empty());
}

TEST_F(RemoteMemoryTest, AMatchHandlerThatAnswersFalseStopsTheServer) {
  auto document = Document(*tm_);
  ASSERT_TRUE(tm_->AddTranslation(u"Print the page", u"Seite drucken", document.get(), "de", tmsQA, -1));
  ASSERT_TRUE(tm_->AddTranslation(u"Print the pages", u"Seiten drucken", document.get(), "de", tmsQA, -1));
  // The misspelt word equals neither stored text, so both are fuzzy matches. Without proof that
  // two matches exist, the single one on the next line would not show that the server had stopped.
  ASSERT_EQ(Lookup(*tm_, u"Print the pagez", 0.5).size(), 2u);
  EXPECT_EQ(Lookup(*tm_, u"Print the pagez", 0.5, "de", 1).size(), 1u);
}

// What a handler raises reaches the caller after the call; a cancel stays a
// cancel.
TEST_F(RemoteMemoryTest, WhatAHandlerRaisesReachesTheCaller) {
  auto document = Document(*tm_);
  ASSERT_TRUE(tm_->AddTranslation(u"Cancel", u"Abbrechen", document.get(), "de", tmsQA, -1));
  // Throws a copy of the given exception from inside the match handler. The handler has no return
  // statement, so its bool result has to be written out, or it would be deduced as void.
  auto raise = [&](auto exception) {
    tm_->Translate(
        u"Cancel", "de", fmtPercentage, 1.0, tmsInvalid, nullptr,
        [&](void*, IGsTranslationMemory&, const TTmSegmentObject&, const TTmSegmentObject&, double) -> bool {
          throw exception;
        },
        false, false);
  };
  auto e = testing_tools::ExpectThrows<Exception>([&] { raise(Exception(u"no room left")); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), u"no room left");
  // The exception type is the whole check here: a cancel must not arrive as a general error.
  testing_tools::ExpectThrows<ECancelException>([&] { raise(ECancelException()); });
  EXPECT_EQ(Lookup(*tm_, u"Cancel", 1.0).size(), 1u) << "the memory goes on";
}

// Remote calls are one at a time in a process; a handler that calls the
// server while its own call waits for the reply does not wait for itself.
TEST_F(RemoteMemoryTest, AHandlerMayCallTheServerDuringItsCall) {
  auto document = Document(*tm_);
  ASSERT_TRUE(tm_->AddTranslation(u"Cancel", u"Abbrechen", document.get(), "de", tmsQA, -1));
  std::vector<WideString> names;
  tm_->Translate(
      u"Cancel", "de", fmtPercentage, 1.0, tmsInvalid, nullptr,
      [&](void*, IGsTranslationMemory& tm, const TTmSegmentObject&, const TTmSegmentObject&, double) {
        // This second call goes to the server while Translate has not yet returned. If calls were
        // simply locked one after another, the handler would wait for a lock its own caller holds.
        tm.Enumerate("TTmDocumentObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
          names.push_back(static_cast<TTmDocumentObject&>(record).Name);
          return true;
        });
        return true;
      },
      false, false);
  // One entry shows that the outer search had one match and that the inner listing ran to its end.
  EXPECT_EQ(names, std::vector<WideString>{u"setup.rc"});
}

TEST_F(RemoteMemoryTest, TheServersExceptionsBecomeTheClientsMessages) {
  auto document = Document(*tm_);
  // Mapped: "Remote exception: " and the server's text.
  auto e = testing_tools::ExpectThrows<Exception>([&] { Document(*tm_); });
  ASSERT_TRUE(e);
  EXPECT_EQ(WideToUtf8(e->Message()).rfind("Remote exception: ", 0), 0u) << e->what();
  // This object exists only on the client. The server's answer quotes its name, so the name must
  // have travelled with the pair.
  auto missing = CreateTmObject<TTmDocumentObject>();
  missing->Name = u"missing.rc";
  e = testing_tools::ExpectThrows<Exception>(
      [&] { tm_->AddTranslation(u"Yes", u"Ja", missing.get(), "de", tmsQA, -1); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), u"Remote exception: No document missing.rc");
  // Passed as it came.
  tm_->Disconnect(false);
  // With no login the server's own exception keeps its type and its text, without the prefix that
  // the mapped ones above receive.
  auto passed = testing_tools::ExpectThrows<ETMRemoteException>([&] {
    std::vector<std::unique_ptr<TTmUserObject>> users;
    tm_->GetUsers(users);
  });
  ASSERT_TRUE(passed);
  EXPECT_EQ(passed->Message(), u"Not logged in");
}

// These calls are refused with EAssertionFailed, a mistake of the caller and not a state of the
// server. The handlers may be null here because the call is expected to fail before one is needed.
// A case moves out of this table once its operation is supported.
TEST_F(RemoteMemoryTest, ClassesAndOperationsTheServerDoesNotOfferAreAssertions) {
  struct Case {
    const char* what;
    std::function<void()> body;
    const char16_t* message;
  } cases[] = {
      {"enumerate contexts", [&] { tm_->Enumerate("TTmContextObject", false, nullptr, nullptr); },
       u"Case not implemented for object search TTmContextObject"},
      {"documents by key",
       [&] { tm_->EnumerateByKey("TTmDocumentObject", "NAME", {TGsValue::Text("x")}, nullptr, nullptr, false, false); },
       u"Case not implemented for get objects TTmDocumentObject"},
      {"a column without a remote name",
       [&] {
         tm_->EnumerateByKey("TTmBlockWordObject", "DOCUMENTID", {TGsValue::Integer(1)}, nullptr, nullptr, false,
                             false);
       },
       u"Conversions from local to remote failed: DOCUMENTID"},
      {"locks", [&] { tm_->CountLockedSegments(-1); }, u"Not implemented in CORBA"},
      {"segments", [&] { tm_->AddSegment(0, 0, "de", u"x", tmsQA, -1); }, u"Not implemented yet in CORBA"},
      {"adding a document object",
       [&] {
         // A document is made through AddDocument. AddObject does take a user, as a later test
         // does.
         auto d = CreateTmObject<TTmDocumentObject>();
         tm_->AddObject(*d);
       },
       u"Add object not implemented for: TTmDocumentObject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = testing_tools::ExpectThrows<EAssertionFailed>(c.body);
    // A plain condition lets the loop go on to the remaining cases when one of them does not
    // throw. The pointer is null then and must not be read.
    if (e) {
      EXPECT_EQ(e->Message(), c.message);
    }
  }
  // The field is written in lower case here and nothing is found, without an error. The users test
  // finds a user with NAME.
  EXPECT_EQ(tm_->Find("TTmUserObject", "name", {TGsValue::Text("translator")}, false), nullptr)
      << "the field list is taken as it is written";
}

TEST_F(RemoteMemoryTest, DocumentsAreListedFoundAndDeletedWithProgress) {
  auto kept = Document(*tm_, u"keep.rc");
  auto gone = Document(*tm_, u"gone.rc");
  ASSERT_TRUE(tm_->AddTranslation(u"Keep this text", u"Behalten", kept.get(), "de", tmsQA, -1));
  ASSERT_TRUE(tm_->AddTranslation(u"Printing pages", u"Seiten drucken", gone.get(), "de", tmsQA, -1));
  std::vector<std::pair<int, WideString>> listed;
  tm_->Enumerate("TTmDocumentObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
    auto& d = static_cast<TTmDocumentObject&>(record);
    listed.emplace_back(d.Id, d.Name);
    EXPECT_EQ(d.Description, u"the setup");
    return true;
  });
  ASSERT_EQ(listed.size(), 2u);
  // Starting at -1 shows that GetProgress writes both numbers even when it answers false.
  int position = -1, maximum = -1;
  EXPECT_FALSE(tm_->GetProgress(position, maximum));
  EXPECT_EQ(position, 0);
  EXPECT_EQ(maximum, 0);
  // The id is picked by name, so the test does not depend on the order of the listing.
  const int goneId = listed[0].second == u"gone.rc" ? listed[0].first : listed[1].first;
  auto found = tm_->Find("TTmDocumentObject", "ID", {TGsValue::Integer(goneId)}, false);
  ASSERT_TRUE(found);
  EXPECT_EQ(static_cast<TTmDocumentObject&>(*found).Name, u"gone.rc");
  // An id that does not exist gives null, not an exception.
  EXPECT_EQ(tm_->Find("TTmDocumentObject", "ID", {TGsValue::Integer(9999)}, false), nullptr);
  ASSERT_TRUE(tm_->DeleteObject(*found, nullptr, nullptr));
  EXPECT_TRUE(tm_->GetProgress(position, maximum)) << "the server reported the end";
  EXPECT_EQ(position, 1);
  EXPECT_EQ(maximum, 1);
  // The document took its translations with it, and the pair of the other document is still found.
  EXPECT_TRUE(Lookup(*tm_, u"Printing pages", 1.0).empty());
  EXPECT_EQ(Lookup(*tm_, u"Keep this text", 1.0).size(), 1u);
  auto unknown = CreateTmObject<TTmDocumentObject>();
  unknown->Id = 9999;
  EXPECT_FALSE(tm_->DeleteObject(*unknown, nullptr, nullptr)) << "the server refused nothing, deleted nothing";
}

TEST_F(RemoteMemoryTest, BlockWordsAreAddedFoundByKeyAndDeletedByTheirLanguage) {
  auto document = Document(*tm_);
  ASSERT_TRUE(tm_->AddTranslation(u"Cancel", u"Abbrechen", document.get(), "de", tmsQA, -1));
  tm_->AddBlockWord("en", u"the", 3);
  // A word outside ASCII, used as the key below, so the search value has to survive the conversion
  // to the wire and back.
  tm_->AddBlockWord("en", u"\u00e4rger", 1);
  std::vector<WideString> words;
  tm_->EnumerateByKey("TTmBlockWordObject", "DATA", {TGsValue::Wide(u"\u00e4rger")}, nullptr,
                      [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
                        words.push_back(static_cast<TTmBlockWordObject&>(record).Data);
                        return true;
                      },
                      false, false);
  EXPECT_EQ(words, std::vector<WideString>{u"\u00e4rger"});
  std::vector<std::unique_ptr<TTmBaseObject>> all;
  tm_->Enumerate("TTmBlockWordObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
    // The record is handed over by reference for the length of the handler, so a copy is kept for
    // the deletion later on.
    all.push_back(CloneTmObject(record));
    return true;
  });
  ASSERT_EQ(all.size(), 2u);
  // The language cache holds the server's languages once they are loaded.
  std::vector<std::unique_ptr<TTmLanguageObject>> languages;
  // This must come before the deletion. A block word holds only the number of its language, and
  // the client looks that up in its cache. With the language missing there, DeleteObject answers
  // false, as the last check shows.
  tm_->GetLanguages(languages, true);
  EXPECT_FALSE(languages.empty());
  // Casting to a reference throws if the factory made another class, so the test fails here and
  // not on a null pointer.
  auto& client = dynamic_cast<TTranslationMemoryClient&>(*tm_);
  EXPECT_NE(client.CachedLocales().size(), 0u);
  ASSERT_TRUE(tm_->DeleteObject(*all[0], nullptr, nullptr));
  int left = 0;
  tm_->Enumerate("TTmBlockWordObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject&) {
    ++left;
    return true;
  });
  EXPECT_EQ(left, 1);
  auto stranger = CreateTmObject<TTmBlockWordObject>();
  stranger->LangId = 4242;
  stranger->Data = u"x";
  EXPECT_FALSE(tm_->DeleteObject(*stranger, nullptr, nullptr)) << "a language not in the cache sends nothing";
}

TEST_F(RemoteMemoryTest, UsersAreMadeFoundAndRefusedByTheServersRights) {
  auto reader = CreateTmObject<TTmUserObject>();
  reader->Name = u"Reader";
  reader->FullName = u"R\u00f6del Reader";
  reader->SetPassword(u"read only");
  reader->Active = true;
  reader->Policy = tmrRead;
  const int id = tm_->AddObject(*reader);
  EXPECT_GT(id, 0);
  std::vector<std::unique_ptr<TTmUserObject>> users;
  tm_->GetUsers(users);
  ASSERT_EQ(users.size(), 2u);
  // Index 1 counts on the administrator being listed first and the new user after it.
  EXPECT_EQ(users[1]->Name, u"Reader");
  EXPECT_EQ(users[1]->FullName, u"R\u00f6del Reader");
  EXPECT_EQ(users[1]->Policy, tmrRead | tmrMap | tmrLock) << "Read alone is sent as 0";
  EXPECT_TRUE(users[1]->Active);
  EXPECT_TRUE(users[1]->Password.empty()) << "the server keeps what it stores of a password";
  // The name was stored as Reader, so the search by name ignores case in the value.
  auto found = tm_->Find("TTmUserObject", "NAME", {TGsValue::Text("READER")}, false);
  ASSERT_TRUE(found);
  EXPECT_EQ(static_cast<TTmUserObject&>(*found).Id, id);

  TTmPtr asReader = Open("Reader", "read only");
  ASSERT_TRUE(asReader);
  EXPECT_EQ(asReader->GetUserRights(), tmrRead | tmrMap | tmrLock);
  // A reader may log in but not add a document. The refusal comes from the server at the call, as
  // a mapped exception.
  auto e = testing_tools::ExpectThrows<Exception>([&] { Document(*asReader, u"mine.rc"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), u"Remote exception: You don't have permission for this operation");

  // The administrator gives the reader the right to insert; a new session
  // has it.
  auto changed = CreateTmObject<TTmUserObject>();
  changed->Id = id;
  changed->SetPassword(u"read only");
  changed->Active = true;
  changed->Policy = tmrRead | tmrInsert;
  EXPECT_TRUE(tm_->UpdateObject(*changed));
  asReader = Open("Reader", "read only");
  ASSERT_TRUE(asReader);
  EXPECT_TRUE(Document(*asReader, u"mine.rc"));
  EXPECT_TRUE(asReader->ChangePassword(u"read only", u"new words"));
  // Both sides are tried: the old password must stop working and the new one must be accepted by a
  // fresh session.
  EXPECT_EQ(Open("Reader", "read only"), nullptr);
  EXPECT_TRUE(Open("Reader", "new words"));
}

TEST_F(RemoteMemoryTest, RegisteredLocalesAndClearingTheMemory) {
  std::vector<AnsiString> locales;
  tm_->GetRegisteredLocales(locales);
  EXPECT_FALSE(locales.empty());
  for (const AnsiString& l : locales) {
    EXPECT_FALSE(l.empty());
  }
  auto document = Document(*tm_);
  ASSERT_TRUE(tm_->AddTranslation(u"Cancel", u"Abbrechen", document.get(), "de", tmsQA, -1));
  // On this memory the call removes the stored pairs but leaves the session usable, so the search
  // after it finds nothing and does not fail.
  tm_->DropTables(0, nullptr, nullptr);
  EXPECT_TRUE(Lookup(*tm_, u"Cancel", 1.0).empty());
}

// Eight clients of one process, each with its own memory object, add at the
// same time through one server: every pair arrives.
TEST_F(RemoteMemoryTest, EightClientsAddingAtOnceLoseNothing) {
  // Created once, before the threads. A document of the same name added by each client would be
  // refused, so the threads only refer to it by name.
  ASSERT_TRUE(Document(*tm_, u"shared.rc"));
  constexpr int kClients = 8, kPairs = 25;
  std::vector<TTmPtr> clients;
  for (int c = 0; c < kClients; ++c) {
    // The sessions are opened here one after another, so the threads start with their logins done
    // and their additions overlap.
    clients.push_back(Open());
    ASSERT_TRUE(clients.back());
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c)
    threads.emplace_back([&, c] {
      // The thread number is captured by value because the loop changes it while earlier threads
      // run. The rest is captured by reference, which holds because the threads are joined before
      // those locals go.
      auto shared = CreateTmObject<TTmDocumentObject>();
      shared->Name = u"shared.rc";
      for (int i = 0; i < kPairs; ++i) {
        const std::string n = std::to_string(c) + " " + std::to_string(i);
        try {
          if (!clients[c]->AddTranslation(Utf8ToWide("Pair number " + n), Utf8ToWide("Paar Nummer " + n), shared.get(),
                                          "de", tmsQA, -1))
            ++failures;
        } catch (const std::exception&) {
          // An exception that left the thread function would end the whole process, so it is
          // counted as a failure instead.
          ++failures;
        }
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  int found = 0;
  for (int c = 0; c < kClients; ++c)
    for (int i = 0; i < kPairs; ++i) {
      const std::string n = std::to_string(c) + " " + std::to_string(i);
      const auto matches = Lookup(*tm_, Utf8ToWide("Pair number " + n), 1.0);
      // The size is tested first, so the first element is read only when there is one. A pair
      // counts as 1 if it was found exactly once with its own translation, and 8 times 25 makes
      // 200.
      found += matches.size() == 1 && matches[0].translation == Utf8ToWide("Paar Nummer " + n);
    }
  EXPECT_EQ(found, kClients * kPairs);
  // The fixture's own memory is still open at this point, and that is what keeps the broker
  // running until the reset below.
  clients.clear();
  EXPECT_NE(BrokerThread(), nullptr) << "the broker lives while a client does";
  tm_.reset();
  EXPECT_EQ(BrokerThread(), nullptr) << "and stops with the last one";
}

// One of the clients of the next test, run as a process of its own: adds
// the pairs of its number to the memory of the server it is given.
TEST(RemoteClientProcess, AddsItsPairs) {
  // Both variables are set by the parent test. In an ordinary run they are missing and the test
  // skips itself.
  const char* port = std::getenv("GS_TM_REMOTE_PORT");
  const char* number = std::getenv("GS_TM_REMOTE_CLIENT");
  if (!port || !number) GTEST_SKIP() << "run by EightProcessesAddingAtOnceLoseNothing";
  RegisterLanguageStemmers();
  TGsDatabase db(dtTMServer, "", Utf8ToWide(port), u"127.0.0.1", u"", u"", u"", false);
  TTmPtr tm = CreateTranslationMemory("en", nullptr, db, 0, true);
  WideString user = Utf8ToWide(testing_tools::TRemoteMemoryServer::kUser);
  WideString password = Utf8ToWide(testing_tools::TRemoteMemoryServer::kPassword);
  // A failed assertion gives this process a non-zero exit code, which is how the parent learns of
  // it.
  ASSERT_TRUE(tm->Login(user, password, false));
  auto shared = CreateTmObject<TTmDocumentObject>();
  shared->Name = u"shared.rc";
  // The count and the texts must agree with the loops in the parent test, which builds the same
  // strings to look the pairs up.
  for (int i = 0; i < 25; ++i) {
    const std::string n = std::string(number) + " " + std::to_string(i);
    ASSERT_TRUE(tm->AddTranslation(Utf8ToWide("Pair number " + n), Utf8ToWide("Paar Nummer " + n), shared.get(), "de",
                                   tmsQA, -1));
  }
}

// Eight client processes add at the same time through one server: the
// server meets them at once, and every pair arrives.
TEST_F(RemoteMemoryTest, EightProcessesAddingAtOnceLoseNothing) {
  ASSERT_TRUE(Document(*tm_, u"shared.rc"));
  char self[4096];
  // The link leads to the running test program, which is started again as the client. readlink
  // writes no closing zero, so one byte is kept free and the zero is set by hand.
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  self[length] = 0;
  std::vector<std::thread> threads;
  // Sized before the threads start, so each one writes to its own element and the vector never
  // moves.
  std::vector<TProcessResult> runs(8);
  for (int c = 0; c < 8; ++c)
    threads.emplace_back([&, c] {
      // ExecuteProcess waits for its process, so each client needs a thread for them to overlap.
      // Without -i the environment is passed on and the two variables are added. The filter limits
      // the child to the one client test; otherwise it would run this test too and start clients
      // of its own.
      runs[c] = ExecuteProcess("/usr/bin/env",
                               {"GS_TM_REMOTE_PORT=" + std::to_string(server_.Port()),
                                "GS_TM_REMOTE_CLIENT=" + std::to_string(c), self,
                                "--gtest_filter=RemoteClientProcess.AddsItsPairs"},
                               "", rpWait, true);
    });
  for (std::thread& t : threads) t.join();
  for (const TProcessResult& run : runs) EXPECT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
  int found = 0;
  for (int c = 0; c < 8; ++c)
    for (int i = 0; i < 25; ++i) {
      const std::string n = std::to_string(c) + " " + std::to_string(i);
      const auto matches = Lookup(*tm_, Utf8ToWide("Pair number " + n), 1.0);
      found += matches.size() == 1 && matches[0].translation == Utf8ToWide("Paar Nummer " + n);
    }
  EXPECT_EQ(found, 8 * 25);
}

// The naming service goes away while a memory is open: the open memory
// keeps its server, a new one cannot resolve the server, and once the
// server is gone too the next call fails with the broker's reason; with no
// memory left, the next one finds no naming service.
TEST_F(RemoteMemoryTest, TheNamingServiceStoppedMidSession) {
  auto document = Document(*tm_);
  ASSERT_TRUE(tm_->AddTranslation(u"Cancel", u"Abbrechen", document.get(), "de", tmsQA, -1));
  // Shows that the server can be found before the naming service stops, so the later false is due
  // to the stop.
  EXPECT_TRUE(TranslationMemoryExists(Database()));
  server_.StopNameService();
  EXPECT_EQ(Lookup(*tm_, u"Cancel", 1.0).size(), 1u) << "the resolved server still answers";
  // The open memory keeps the broker running, so this attempt gets past the start and fails at
  // finding the server. That is why the message differs from the one at the end of the test.
  auto unresolved = testing_tools::ExpectThrows<Exception>([&] { Open(); });
  ASSERT_TRUE(unresolved);
  EXPECT_EQ(unresolved->Message(), u"Translation memory implementation not found");
  server_.StopServer();
  auto e = testing_tools::ExpectThrows<ETmBrokerException>([&] { Lookup(*tm_, u"Cancel", 1.0); });
  ASSERT_TRUE(e);
  // Only the beginning is compared, because the rest depends on which error the broker reports.
  EXPECT_EQ(WideToUtf8(e->Message()).rfind("CORBA::", 0), 0u) << e->what();
  // Releasing the last memory stops the broker. The next Open has to start a new one and now fails
  // at the earlier step, the naming service itself.
  tm_.reset();
  EXPECT_EQ(BrokerThread(), nullptr);
  auto none = testing_tools::ExpectThrows<Exception>([&] { Open(); });
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Message(), u"Could not get the Name Service");
  EXPECT_FALSE(TranslationMemoryExists(Database()));
}

TEST(RemoteClient, ANamingServiceWithoutTheServerIsReported) {
  testing_tools::TRemoteMemoryServer server;
  std::string why;
  // The second argument leaves the memory server out, so the naming service runs with nothing to
  // find in it.
  if (!server.Start(&why, false)) GTEST_SKIP() << why;
  TGsDatabase db(dtTMServer, "", Utf8ToWide(std::to_string(server.Port())), u"127.0.0.1", u"", u"", u"", false);
  auto e = testing_tools::ExpectThrows<Exception>([&] { CreateTranslationMemory("en", nullptr, db, 0, true); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Message(), u"Translation memory implementation not found");
  EXPECT_FALSE(TranslationMemoryExists(db));
  // The factory got as far as the naming service before it failed, and the broker it needed for
  // that must be gone again.
  EXPECT_EQ(BrokerThread(), nullptr);
}

}  // namespace
}  // namespace gs
