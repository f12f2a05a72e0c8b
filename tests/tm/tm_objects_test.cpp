/*
 * Checks the row classes of a memory in two settings: against a real test database, and alone
 * through their XML, SQL and field lists. Fill gives an object non-default values, which are then
 * written as a table row or a backup element and read into a fresh object that must compare equal.
 * CopyKey gives such an object the key it needs to find its row, and WriteXml makes the backup
 * form. Loops over the table index take in the row classes together, so a new class also needs its
 * values in Fill and its key in CopyKey. OmitDefaultAttributes is shared by the whole process, so
 * the tests that change it put it back.
 */
#include "tm/engine/tm_objects.h"
#include "tm/engine/tm_passwords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/debug_log.h"
#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "tm/engine/tm_common.h"
#include "tm/tm_test_schema.h"
#include "tools/test_files.h"

namespace gs {
namespace {

const TGsDateTime kWhen = EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 123);
const TGsDateTime kLater = EncodeDate(2025, 1, 2) + EncodeTime(23, 59, 58, 7);
// Mixes a quote, a percent sign, a backslash, a parameter marker, a statement end and a comment
// start, which would break SQL built by pasting text. The last character lies beyond U+FFFF and
// takes two UTF-16 units.
const WideString kHostile = u"It's 100% \\ :NAME '; DROP TABLE GSSEGMENT; -- \U0001F600";

// Non-default values in every field the class has.
void Fill(TTmBaseObject& o, int index) {
  // The casts stand as separate ifs, not an else chain, because one object can match several of
  // them, for its base classes and for its own class.
  if (auto* x = dynamic_cast<TTmIdObject*>(&o)) x->Id = 1000 + index;
  if (auto* x = dynamic_cast<TTmLinkObject*>(&o)) {
    // Left and right never hold the same number, so a mix-up of the two columns shows.
    x->Left = 7;
    x->Right = 9 + index;
  }
  if (auto* x = dynamic_cast<TTmAuthoredObject*>(&o)) {
    x->AuthorId = 3;
    x->Created = kWhen;
  }
  if (auto* x = dynamic_cast<TTmEditObject*>(&o)) {
    x->SetEditorId(4);
    x->SetChanged(kLater);
  }
  if (auto* x = dynamic_cast<TTmMapObject*>(&o)) {
    // The length is given because the text holds a zero byte: 4 + 1 + 5 = 10 bytes. Without it the
    // string would end after "page".
    x->Data = std::string("page\0bytes", 10);
    x->HeaderId = 5;
  }
  if (auto* x = dynamic_cast<TTmStemObject*>(&o)) x->Data = kHostile;
  if (auto* x = dynamic_cast<TTmRuleObject*>(&o)) {
    x->Name = u"Rule \u00e9";
    x->StopChar = u'.';
    x->LeadingChars = 1;
    x->LeadingWords = 2;
    x->TrailingSpaces = 3;
    x->Flags = 4;
  }
  if (auto* x = dynamic_cast<TTmLanguageObject*>(&o)) {
    x->Lang = "de";
    x->Script = "Latn";
  }
  if (auto* x = dynamic_cast<TTmMapHeaderObject*>(&o)) x->PageCount = 12;
  if (auto* x = dynamic_cast<TTmStemmedObject*>(&o)) {
    x->Node = 11;
    x->LangId = 2;
    x->Status = tmsReady;
    x->Native = true;
    x->SetData(kHostile);
  }
  if (auto* x = dynamic_cast<TTmSegmentObject*>(&o)) {
    // A segment also matches the stemmed block above, so this must come later to replace the text
    // set there. The "&" is taken out of the data and makes F the hotkey.
    x->SetData(u"&File \U0001F600");
    x->SetLongData(u"long text");
    x->Mapped = true;
  }
  if (auto* x = dynamic_cast<TTmUserObject*>(&o)) {
    x->Name = u"anna";
    x->FullName = u"Anna \u00d6";
    // Stores a salted hash, so filling two users gives two different values; compare a user only
    // with what was read from its own row.
    x->SetPassword(u"geheim");
    x->Active = true;
    x->Policy = kPolicyReadWrite;
  }
  if (auto* x = dynamic_cast<TTmLDependentObject*>(&o)) {
    x->LangId = 2;
    x->Name = kHostile;
    x->Description = u"line\r\nbreak";
  }
  if (auto* x = dynamic_cast<TTmConnectedUserObject*>(&o)) {
    x->UserId = 5;
    x->Created = kWhen;
  }
  if (auto* x = dynamic_cast<TTmInformationObject*>(&o)) {
    // The name decides whether a row goes into the backup form: "OPTIONS" has the tag kind xkNone,
    // while "VERSION" gives the one element the backup tests expect.
    x->Name = "VERSION";
    x->Data = "6.2.0";
  }
  if (auto* x = dynamic_cast<TTmBlockWordObject*>(&o)) {
    x->LangId = 2;
    x->Data = kHostile;
    x->Count = 3;
  }
}

// The key fields Locate uses, copied to an empty object.
void CopyKey(const TTmBaseObject& from, TTmBaseObject& to) {
  // The pointer cast picks the keys that fit the target. The reference cast throws std::bad_cast
  // if the source is not of that kind, so both objects should be of one class.
  if (auto* x = dynamic_cast<TTmIdObject*>(&to)) x->Id = dynamic_cast<const TTmIdObject&>(from).Id;
  if (auto* x = dynamic_cast<TTmLinkObject*>(&to)) {
    x->Left = dynamic_cast<const TTmLinkObject&>(from).Left;
    x->Right = dynamic_cast<const TTmLinkObject&>(from).Right;
  }
  // A connected user has no ID of its own here and is found by user and time together.
  if (auto* x = dynamic_cast<TTmConnectedUserObject*>(&to)) {
    x->UserId = dynamic_cast<const TTmConnectedUserObject&>(from).UserId;
    x->Created = dynamic_cast<const TTmConnectedUserObject&>(from).Created;
  }
  if (auto* x = dynamic_cast<TTmInformationObject*>(&to)) x->Name = dynamic_cast<const TTmInformationObject&>(from).Name;
  if (auto* x = dynamic_cast<TTmBlockWordObject*>(&to)) {
    x->LangId = dynamic_cast<const TTmBlockWordObject&>(from).LangId;
    x->Data = dynamic_cast<const TTmBlockWordObject&>(from).Data;
  }
}

// Wraps the row in a table element whose attributes name the class and its fields, as a reader
// needs them to make the object again. The attributes are collected before the start tag is
// written. A class that is not backed up leaves the element without children.
std::string WriteXml(const TTmBaseObject& o) {
  TGsXmlFile f;
  f.SetWriteBom(false);
  std::ostringstream out;
  f.BeginWriteStream(out);
  TGsXmlAttributes table;
  WriteTmTableAttributes(o, table);
  f.WriteStartTag(u"table", &table);
  o.WriteToXml(f);
  f.WriteEndTag();
  f.EndWrite();
  return out.str();
}

// Gives each test a new memory in its own folder. A failed ASSERT in SetUp makes gtest skip the
// test's body, so the tests use db_ without checking it.
class TmObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = tm_test::MakeTestMemory(folder_);
    ASSERT_NE(db_, nullptr);
  }
  std::filesystem::path folder_;
  std::unique_ptr<TGsDatabase> db_;
};

TEST_F(TmObjects, EveryRowClassRoundTripsThroughItsTable) {
  for (int i = 0; i < kTmTableCount; ++i) {
    SCOPED_TRACE(TmTableNames[i]);
    std::unique_ptr<TTmBaseObject> written = CreateTmObject(i);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->TableName, TmTableNames[i]);
    // The index goes into the ID, so the object of table 15 gets ID 1015.
    Fill(*written, i);
    auto table = db_->CreateTableDataSet(written->TableName, false);
    table->Open();
    table->Append();
    written->WriteRow(*table);
    db_->Post(*table);

    std::unique_ptr<TTmBaseObject> read = CreateTmObject(i);
    // Only the key is copied, so whatever else compares equal below must have come from the row.
    CopyKey(*written, *read);
    ASSERT_TRUE(read->Refresh(*table));
    // Compared both ways, since IsEqual should not depend on which object is asked.
    EXPECT_TRUE(read->IsEqual(*written));
    EXPECT_TRUE(written->IsEqual(*read));
    std::unique_ptr<TTmBaseObject> other = CreateTmObject(i);
    // A blank object must differ, or an IsEqual that accepts anything would pass the checks above.
    EXPECT_FALSE(other->IsEqual(*written));
    std::unique_ptr<TTmBaseObject> clone = CloneTmObject(*written);
    EXPECT_TRUE(clone->IsEqual(*written));
    EXPECT_STREQ(clone->ClassName(), written->ClassName());
  }
}

// An update writes only the columns a stored row may change: a segment's
// node, language and long text stay as the row was added.
TEST_F(TmObjects, AnUpdateWritesOnlyTheColumnsARowMayChange) {
  auto segment = CreateTmObject<TTmSegmentObject>();
  segment->Id = 7;
  segment->Node = 1;
  segment->LangId = 2;
  segment->Status = 3;
  segment->SetData(u"Open");
  segment->SetLongData(u"long");
  auto table = db_->CreateTableDataSet(segment->TableName, false);
  table->Open();
  table->Append();
  segment->WriteRow(*table);
  db_->Post(*table);

  // Changes the fixed fields along with the free ones; the row must take over only the free ones.
  segment->Node = 11;
  segment->LangId = 12;
  segment->Status = 13;
  segment->SetData(u"Close");
  segment->SetLongData(u"longer");
  segment->Mapped = true;
  segment->Update(*table);
  db_->Post(*table);

  auto read = CreateTmObject<TTmSegmentObject>();
  read->Id = 7;
  ASSERT_TRUE(read->Refresh(*table));
  // Still the values from the insert, though the object in memory now holds 11, 12 and "longer".
  EXPECT_EQ(read->Node, 1);
  EXPECT_EQ(read->LangId, 2);
  EXPECT_EQ(read->LongData(), u"long");
  EXPECT_EQ(read->Status, 13);
  EXPECT_EQ(read->Data(), u"Close");
  // The hash is derived from the text, so it has to be stored together with the new text.
  EXPECT_EQ(read->HashValue, segment->HashValue);
  EXPECT_TRUE(read->Mapped);

  // A class whose rows never change refuses an update.
  auto stem = CreateTmObject<TTmStemObject>();
  stem->Id = 1;
  stem->Data = u"open";
  auto stems = db_->CreateTableDataSet(stem->TableName, false);
  stems->Open();
  stems->Append();
  stem->WriteRow(*stems);
  db_->Post(*stems);
  // The row exists, so the refusal comes from the class and not from a missing record.
  EXPECT_THROW(stem->Update(*stems), EAssertionFailed);
}

TEST_F(TmObjects, EveryRowClassRoundTripsThroughItsBackupForm) {
  for (bool omitDefaults : {true, false}) {
    // Kept to restore the setting after the loop, because later tests in the process share it.
    const bool before = OmitDefaultAttributes;
    OmitDefaultAttributes = omitDefaults;
    for (int i = 0; i < kTmTableCount; ++i) {
      SCOPED_TRACE(std::string(TmTableNames[i]) + (omitDefaults ? " omit" : " full"));
      std::unique_ptr<TTmBaseObject> written = CreateTmObject(i);
      Fill(*written, i);
      // What the backup form does not carry.
      if (auto* map = dynamic_cast<TTmMapObject*>(written.get())) {
        map->Data.clear();
        // -1 is the value of an unset reference, which the object read back will also have.
        map->HeaderId = -1;
      }
      if (auto* header = dynamic_cast<TTmMapHeaderObject*>(written.get())) header->PageCount = 0;
      const std::string xml = WriteXml(*written);
      TGsXmlFile file;
      ASSERT_TRUE(file.LoadFromString(xml)) << xml;
      TGsXmlTag* table = file.Root;
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(WideToUtf8(table->Attributes.ReadString(u"class")), written->ClassName());
      EXPECT_EQ(WideToUtf8(table->Attributes.ReadString(u"fields")), written->FieldNamesText());
      // Connected users are never backed up: the table element is written, but it has no rows.
      if (i == tiConnectedUser) {
        EXPECT_EQ(table->ChildCount(), 0) << xml;
        continue;
      }
      ASSERT_EQ(table->ChildCount(), 1) << xml;
      // The class comes back from its name through the object registry.
      std::unique_ptr<TGsObject> made = TGsObject::CreateGsObject(WideToUtf8(table->Attributes.ReadString(u"class")));
      // Borrowed from made, which stays the owner until the end of this pass.
      auto* read = dynamic_cast<TTmBaseObject*>(made.get());
      ASSERT_NE(read, nullptr);
      // Loads into a new object, whose own defaults stand in for the attributes that were left
      // out.
      read->LoadFromTag(table->GetChild(0));
      EXPECT_TRUE(read->IsEqual(*written)) << xml;
    }
    OmitDefaultAttributes = before;
  }
}

TEST_F(TmObjects, NullAndDollarConventionsInTheRows) {
  // The stem and lock references are left unset, which is -1 in the object and NULL in the row.
  auto segment = CreateTmObject<TTmSegmentObject>();
  segment->Id = 1;
  segment->SetData(u"x");
  auto segments = db_->CreateTableDataSet("GSSEGMENT", false);
  segments->Open();
  segments->Append();
  segment->WriteRow(*segments);
  segments->Post();
  EXPECT_TRUE(segments->FieldByName("STEMID").IsNull());
  EXPECT_TRUE(segments->FieldByName("LOCKID").IsNull());
  segment->LockId = 8;
  segment->Update(*segments);
  segments->Post();
  EXPECT_EQ(segments->FieldByName("LOCKID").AsInteger(), 8);
  // Going back to -1 must clear the column again, not store the number -1.
  segment->LockId = -1;
  segment->Update(*segments);
  segments->Post();
  EXPECT_TRUE(segments->FieldByName("LOCKID").IsNull());

  auto language = CreateTmObject<TTmLanguageObject>();
  language->Id = 1;
  language->Lang = "de";
  language->Script = "Latn";
  auto languages = db_->CreateTableDataSet("GSLANGUAGE", false);
  languages->Open();
  languages->Append();
  language->WriteRow(*languages);
  languages->Post();
  // An empty country or variant is stored as "$"; reading turns it back into an empty text, as the
  // last check of this test shows.
  EXPECT_EQ(languages->FieldByName("COUNTRY").AsString(), "$");
  EXPECT_EQ(languages->FieldByName("VARIANT").AsString(), "$");
  auto found = CreateTmObject<TTmLanguageObject>();
  // Written in other case than the stored "de" and "Latn", so a match shows that the search
  // ignores case. The result is the ID of the language found.
  found->Lang = "DE";
  found->Script = "latn";
  EXPECT_EQ(found->FindLanguage(*languages), 1);
  EXPECT_EQ(found->Country, "");
}

TEST_F(TmObjects, FindsAndDeletes) {
  auto documents = db_->CreateTableDataSet("GSDOCUMENT", false);
  documents->Open();
  for (int id : {1, 2}) {
    auto d = CreateTmObject<TTmDocumentObject>();
    d->Id = id;
    d->Name = id == 1 ? u"Stra\u00dfe" : u"\u00c4rger";
    // Gives the documents the authors 11 and 12, so a search by author 11 must end at document 1.
    d->AuthorId = 10 + id;
    documents->Append();
    d->WriteRow(*documents);
    documents->Post();
  }
  auto probe = CreateTmObject<TTmDocumentObject>();
  probe->Name = u"\u00e4RGER";  // case-insensitive beyond ASCII
  EXPECT_EQ(probe->FindByName(*documents), 2);
  // The probe still stands for document 2 from the search by name, so the ID checked next shows
  // that it was loaded anew.
  EXPECT_TRUE(probe->LocateByAuthor(11, *documents));
  EXPECT_EQ(probe->Id, 1);

  std::vector<int> handled;
  auto victim = CreateTmObject<TTmDocumentObject>();
  victim->Id = 2;
  // The handler gets the row's ID and the two numbers passed through unchanged, here 2, 5 and 6.
  // Its result decides whether the row itself is deleted.
  const bool deleted = victim->DeleteCascade(*documents, 5, 6, [&](TTmBaseObject&, int id, int a, int b) {
    handled = {id, a, b};
    return true;
  });
  EXPECT_TRUE(deleted);
  EXPECT_EQ(handled, (std::vector<int>{2, 5, 6}));
  EXPECT_EQ(documents->RecordCount(), 1);
  auto keep = CreateTmObject<TTmDocumentObject>();
  keep->Id = 1;
  // A handler that returns false keeps the row, so the count stays at 1.
  EXPECT_FALSE(keep->DeleteCascade(*documents, 0, 0, [](TTmBaseObject&, int, int, int) { return false; }));
  EXPECT_EQ(documents->RecordCount(), 1);
  // Deletes directly, with no handler to ask.
  keep->DeleteRow(*documents);
  EXPECT_EQ(documents->RecordCount(), 0);

  // A link is found by its two values in the table's column order.
  auto links = db_->CreateTableDataSet("GSSTEMLINK", false);
  links->Open();
  auto link = CreateTmObject<TTmStemLinkObject>();
  link->Left = 3;
  link->Right = 4;
  links->Append();
  link->WriteRow(*links);
  links->Post();
  // The same two numbers the other way round are a different link and must not be found.
  auto swapped = CreateTmObject<TTmStemLinkObject>();
  swapped->Left = 4;
  swapped->Right = 3;
  EXPECT_FALSE(swapped->Locate(*links));
  EXPECT_TRUE(link->Locate(*links));
}

TEST(TmObjectModel, TablesAndClasses) {
  EXPECT_STREQ(TmTableNames[18], "GSSTEMLINK");
  EXPECT_STREQ(TmTableNames[19], "GSSTEM");
  // Table names are looked up without regard to case; an unknown name gives -1.
  EXPECT_EQ(TmTableIndexOfName("gssegment"), 15);
  EXPECT_EQ(TmTableIndexOfName("GSNOTHING"), -1);
  EXPECT_EQ(TmTableIndexOfClass("TTmSegmentStemObject"), 17);
  EXPECT_EQ(TmTableIndexOfClass("TTmStemObject"), 19);
  // A base class shared by several row classes has no table of its own.
  EXPECT_EQ(TmTableIndexOfClass("TTmIdObject"), kNoTmTable);
  EXPECT_EQ(TmTableNameOfClass("TGsDatabase"), "");
  // An index with no row class gives a null pointer instead of an exception, so callers have to
  // check the result.
  EXPECT_EQ(CreateTmObject(23), nullptr);
  EXPECT_STREQ(TmQueryNames[9], "SEGMENT_MINIMAL");
  // Connected users are the one row class left out of the registry, so they cannot be made from a
  // class name. That fits their absence from the backup.
  for (int i = 0; i < kTmTableCount; ++i)
    EXPECT_EQ(TGsObject::ClassRegistry().IsRegistered(CreateTmObject(i)->ClassName()), i != tiConnectedUser);
}

TEST(TmObjectModel, FieldLists) {
  // Both the names and their order count, because this text goes into the "fields" attribute of
  // the backup's table element. The empty list belongs to the connected user, which has no backup
  // fields.
  struct Case {
    int table;
    const char* fields;
  } cases[] = {
      {tiSegment, "id;editor;changed;data;lang;lock;native;node;status;stem;hash;data_l;mapped;hotkey"},
      {tiWord, "id;editor;changed;data;lang;lock;native;node;status;stem"},
      {tiUser, "id;active;name;fullname;password;policy"},
      {tiDocument, "id;author;created;description;lang;name;rulelist"},
      {tiRule, "id;name;char;rulelist;leadingchars;leadingwords;trailingspaces;flags"},
      {tiLanguage, "id;lang;country;script;variant"},
      {tiMap, "id;data;header"},
      {tiMapsHeader, "id;editor;changed"},
      {tiSegmentLink, "left;right"},
      {tiConnectedUser, ""},
      {tiInformation, "name;data"},
      {tiBlockWord, "lang;data;count"},
  };
  for (const Case& c : cases) EXPECT_EQ(CreateTmObject(c.table)->FieldNamesText(), c.fields) << c.table;
}

TEST(TmObjectModel, HashAndHotkeys) {
  EXPECT_EQ(HashText(u"ab"), 1821);
  // Case is folded before hashing, beyond ASCII too, so texts that differ only in case share a
  // hash.
  EXPECT_EQ(HashText(u"AB"), 1821);
  EXPECT_EQ(HashText(u""), 0);
  EXPECT_EQ(HashText(u"\u00e9"), HashText(u"\u00c9"));
  // A long text must not drive the hash below zero.
  EXPECT_GE(HashText(std::u16string(100, u'z')), 0);
  auto s = CreateTmObject<TTmSegmentObject>();
  // The mark is split off on setting and put back for display: "&File" becomes the data "File"
  // with the hotkey F and is shown as "&File" again.
  s->SetData(u"&File");
  EXPECT_EQ(s->Data(), u"File");
  EXPECT_EQ(s->Hotkey, u'F');
  EXPECT_EQ(s->SegmentDisplayText(), u"&File");
  // With no short text, the hash and the display text are taken from the long one.
  s->SetData(u"");
  s->SetLongData(u"long");
  EXPECT_EQ(s->HashValue, HashText(u"long"));
  EXPECT_EQ(s->SegmentDisplayText(), u"long");
  // Setting a text computes its hash at once, so a missing hash function is refused there.
  s->HashFunction = nullptr;
  EXPECT_THROW(s->SetLongData(u"x"), EAssertionFailed);
}

TEST(TmObjectModel, StatementsBindEveryValue) {
  auto s = CreateTmObject<TTmSegmentObject>();
  s->Id = 7;
  // The quote must reach the parameter as it is, not doubled as it would be in an SQL literal.
  s->SetData(u"It's");
  std::string sql;
  TGsValues params;
  s->GetInsertSql(sql, params);
  EXPECT_EQ(sql,
            "INSERT INTO GSSEGMENT (ID,EDITORID,CHANGED,NODE,STEMID,LANGID,DATA,STATUS,HOTKEY,MAPPED,NATIVE,"
            "HASHVALUE,DATA_L) VALUES (:ID,:EDITORID,:CHANGED,:NODE,:STEMID,:LANGID,:DATA,:STATUS,:HOTKEY,:MAPPED,"
            ":NATIVE,:HASHVALUE,:DATA_L)");
  // The values stand in the order of the columns, counted from 0: STEMID is number 4 and DATA
  // number 6.
  ASSERT_EQ(params.size(), 13u);
  EXPECT_TRUE(params[4].IsNull());  // StemId -1
  EXPECT_EQ(params[6].AsText(), "It's");
  s->GeneratedId = true;
  // The same variables are passed again, so the call has to replace their old contents: 12 values
  // remain of 13 once the engine gives the ID.
  s->GetInsertSql(sql, params);
  EXPECT_EQ(sql.find("(ID,"), std::string::npos);
  EXPECT_EQ(params.size(), 12u);
  s->GetUpdateSql(sql, params);
  EXPECT_EQ(sql,
            "UPDATE GSSEGMENT SET EDITORID=:EDITORID,CHANGED=:CHANGED,STEMID=:STEMID,DATA=:DATA,STATUS=:STATUS,"
            "LOCKID=:LOCKID,NATIVE=:NATIVE,HOTKEY=:HOTKEY,MAPPED=:MAPPED,HASHVALUE=:HASHVALUE,DATA_L=:DATA_L "
            "WHERE ID=:ID");
  EXPECT_TRUE(params[5].IsNull());  // LockId -1
  // The ID is bound last, because the WHERE clause follows the SET list.
  EXPECT_EQ(params.back().AsInteger(), 7);

  // Left and right get the column names of this link's table, and a link has no ID column.
  auto link = CreateTmObject<TTmSegmentLinkObject>();
  link->GetInsertSql(sql, params);
  EXPECT_EQ(sql, "INSERT INTO GSSEGMENTLINK (DOCUMENTID,SEGMENTID) VALUES (:DOCUMENTID,:SEGMENTID)");
  auto stem = CreateTmObject<TTmStemObject>();
  stem->GeneratedId = true;
  stem->GetInsertSql(sql, params);
  EXPECT_EQ(sql, "INSERT INTO GSSTEM (DATA) VALUES (:DATA)");
  auto user = CreateTmObject<TTmUserObject>();
  // Users cannot be written through these statements; asking for one is an error in the caller.
  EXPECT_THROW(user->GetInsertSql(sql, params), EAssertionFailed);
  EXPECT_THROW(user->GetUpdateSql(sql, params), EAssertionFailed);
}

TEST(TmObjectModel, UsersAndPolicies) {
  auto u = CreateTmObject<TTmUserObject>();
  u->Name = u"anna";
  u->SetPassword(u"p\u00e4ss");
  EXPECT_TRUE(IsPasswordHash(u->Password));
  // The bytes are the UTF-8 form of the password, which must not show up inside the stored hash.
  EXPECT_EQ(u->Password.find("p\xc3\xa4ss"), std::string::npos);
  // Starts as true, so the check shows that CheckPassword itself clears it for a hash that is up
  // to date.
  bool rehash = true;
  EXPECT_TRUE(u->CheckPassword(u"p\u00e4ss", rehash));
  EXPECT_FALSE(rehash);
  // Unlike the text searches, passwords are compared with their case.
  EXPECT_FALSE(u->CheckPassword(u"P\u00c4SS", rehash));
  // Salted: the same password hashes differently each time.
  const AnsiString first = u->Password;
  u->SetPassword(u"p\u00e4ss");
  EXPECT_NE(u->Password, first);
  struct Case {
    std::uint8_t policy;
    // Only exact values have a name: 35 differs from the read-only 33 by one added bit and is
    // already "Custom".
    const char16_t* name;
  } cases[] = {{33, u"Read only"}, {47, u"Read/Write"}, {255, u"Administrator"}, {35, u"Custom"}};
  for (const Case& c : cases) {
    u->Policy = c.policy;
    EXPECT_EQ(u->PolicyName(), c.name);
  }
  // 0x21 is 33, the value named "Read only" above. It has two bits set, and each gives one word of
  // the text.
  u->Policy = 0x21;
  EXPECT_EQ(u->RightsText(), u"Read, Map");
}

TEST(TmObjectModel, EditEventsAndRuleUpdates) {
  auto w = CreateTmObject<TTmWordObject>();
  int fired = 0;
  w->OnChange = [&](TTmEditObject&) { ++fired; };
  // The first call changes the editor and fires. The second sets the same value and stays silent,
  // and so does SetChanged while Loading is on, which leaves the count at 1.
  w->SetEditorId(3);
  w->SetEditorId(3);
  w->Loading = true;
  w->SetChanged(kWhen);
  EXPECT_EQ(fired, 1);
  auto copy = CreateTmObject<TTmWordObject>();
  copy->OnChange = [&](TTmEditObject&) { ++fired; };
  // Copying sets the fields without reporting an edit, though the copy has a handler of its own.
  copy->Assign(*w);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(copy->EditorId(), 3);

  auto rule = CreateTmObject<TTmRuleObject>();
  TGsXmlFile unusedFile;
  (void)unusedFile;
  // A data set without records that does the least the base class asks for, so WriteChanges can be
  // tried with no row behind it.
  class Empty : public TGsDataSet {
   public:
    void Open() override {}
    void Close() override {}
    void First() override {}
    void Next() override {}
    int RecordCount() override { return 0; }
    std::string LockKey() const override { return "x"; }
  } empty;
  EXPECT_THROW(rule->WriteChanges(empty), EAssertionFailed);
  auto info = CreateTmObject<TTmInformationObject>();
  info->Name = "OPTIONS";
  // The tag kind follows the entry's name: options stay out of the backup form, the version is
  // written as an empty element.
  EXPECT_EQ(info->GetTagKind(), xkNone);
  info->Name = "VERSION";
  EXPECT_EQ(info->GetTagKind(), xkEmpty);
}

TEST(TmObjectModel, DefaultSegmentWritesOnlyChangedAttributes) {
  const bool before = OmitDefaultAttributes;
  OmitDefaultAttributes = true;
  auto s = CreateTmObject<TTmSegmentObject>();
  s->SetChanged(kWhen);
  s->Id = 5;
  s->Native = true;
  TGsXmlAttributes a;
  s->WriteAttributes(a);
  // Restored before the checks, so a failing one cannot leave the setting changed.
  OmitDefaultAttributes = before;
  // id, changed (always) and native, each under its field's name.
  std::vector<WideString> names;
  // The attributes come in the order of the field list, with the fields that kept their defaults
  // missing between them.
  for (int i = 0; i < a.Count(); ++i) names.push_back(a.GetItem(i)->Name);
  EXPECT_EQ(names, (std::vector<WideString>{u"id", u"changed", u"native"}));
}

// Every row class through its declared fields: each field set away from
// its default comes back from the backup form, and the form is XML that
// other tools accept, with or without the defaults written.
TEST(TmObjectModel, DeclaredFieldsRoundTripInWellFormedRows) {
  const std::filesystem::path dir = testing_tools::MakeUniqueTestDir("tm-rows-");
  for (bool omitDefaults : {true, false}) {
    const bool before = OmitDefaultAttributes;
    OmitDefaultAttributes = omitDefaults;
    for (int i = 0; i < kTmTableCount; ++i) {
      if (i == tiConnectedUser) continue;  // never part of a backup
      SCOPED_TRACE(std::string(TmTableNames[i]) + (omitDefaults ? " omit" : " full"));
      std::unique_ptr<TTmBaseObject> written = CreateTmObject(i);
      ASSERT_NE(written->GetFieldTable(), nullptr);
      // Sets the fields from the class's own table and not from a list kept here, so a newly
      // declared field is tested without a change to Fill.
      GsSetFieldsNonDefault(written->GetFieldTable(), *written);
      // Put back to a name that is part of the backup, since the value set above would not be one.
      if (auto* info = dynamic_cast<TTmInformationObject*>(written.get())) info->Name = "VERSION";
      std::unique_ptr<TTmBaseObject> blank = CreateTmObject(i);
      EXPECT_FALSE(blank->IsEqual(*written));
      // Cuts off what precedes the table element, because an XML declaration may stand only at the
      // start of a file and two texts are joined below.
      const auto table = [](const std::string& text) { return text.substr(text.find("<table")); };
      const std::filesystem::path file = dir / (std::string(TmTableNames[i]) + ".xml");
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete before the checker reads it. The blank row goes in as well, to cover the form
      // with few or no attributes.
      std::ofstream(file, std::ios::binary) << "<rows>" << table(WriteXml(*written)) << table(WriteXml(*blank))
                                            << "</rows>";
      EXPECT_TRUE(testing_tools::XmlLintAccepts(file.string())) << testing_tools::ReadFileBytes(file);

      TGsXmlFile parsed;
      ASSERT_TRUE(parsed.LoadFromString(WriteXml(*written)));
      ASSERT_EQ(parsed.Root->ChildCount(), 1);
      TGsXmlTag& row = *parsed.Root->GetChild(0);
      // An attribute whose name is not in the field list would go unnoticed in the round trip, so
      // the names are checked one by one.
      for (int a = 0; a < row.Attributes.Count(); ++a) {
        const std::string name = WideToUtf8(row.Attributes.GetItem(a)->Name);
        EXPECT_NE(std::find(written->FieldNames.begin(), written->FieldNames.end(), name), written->FieldNames.end())
            << name << " is not a field name";
      }
      // Starts from the defaults, so a field that was not written would differ from the
      // non-default value set above.
      std::unique_ptr<TTmBaseObject> read = CreateTmObject(i);
      read->LoadFromTag(&row);
      EXPECT_TRUE(read->IsEqual(*written)) << WriteXml(*written);
      std::unique_ptr<TTmBaseObject> copy = CloneTmObject(*written);
      EXPECT_TRUE(copy->IsEqual(*written));
    }
    OmitDefaultAttributes = before;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gs
