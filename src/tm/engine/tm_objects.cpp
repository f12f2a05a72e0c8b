/*
 * Maps the rows of a translation memory database to objects and back, and carries the same objects
 * through backup tags. Field tables tie class members to column names, and one set of loops over a
 * class's chain of tables does the reading, writing and name listing, so a class overrides these
 * steps just where a column needs special handling. An object must have run Initialize before
 * TableName or FieldNames are used, since the SQL builders and the tag reader depend on them.
 * Operations on a dataset take a lock, locate the row by the object's key fields and then read,
 * edit or delete it. Parallel arrays give a table one number that links its name, its class and
 * its maker.
 */
#include "tm/engine/tm_objects.h"

#include <algorithm>
#include <typeinfo>

#include "platform/ascii_text.h"
#include "tm/engine/tm_passwords.h"

#include "foundation/char_utils.h"
#include "foundation/code_pages.h"
#include "foundation/debug_log.h"
#include "foundation/language_tables.h"
#include "foundation/xml_document.h"
#include "platform/unicode.h"
#include "db/database.h"
#include "db/password_cipher.h"
#include "tm/engine/tm_common.h"
#include "tm/engine/tm_common_strings.h"
#include "tm/engine/tm_locks.h"

namespace gs {

// The position here is the table index used throughout: kTableClasses lists the matching classes
// in the same order, so a table added, removed or moved in one array must be changed in the other
// too. For example, GSCONNECTEDUSER and TTmConnectedUserObject both stand at index 1.
const char* const TmTableNames[kTmTableCount] = {
    "GSBLOCKWORD", "GSCONNECTEDUSER", "GSCONTEXT",   "GSCONTEXTLINK", "GSDICTIONARY",  "GSDICTIONARYLANGUAGE",
    "GSDOCUMENT",  "GSDOCUMENTLANGUAGE", "GSINFORMATION", "GSLANGUAGE", "GSLOCK",     "GSMAP",
    "GSMAPSHEADER", "GSRULE",        "GSRULELIST",  "GSSEGMENT",     "GSSEGMENTLINK", "GSSEGMENTSTEM",
    "GSSTEMLINK",  "GSSTEM",         "GSUSER",      "GSWORD",        "GSWORDLINK"};

// Names for the statements in TmQueryTexts, matched by position alone; the two arrays must keep
// the same order and length.
const char* const TmQueryNames[kTmQueryCount] = {
    "SEGMENT_NEW_ID",           "STEM_NEW_ID",          "SEGMENTSTEM_NEW_ID",       "SEGMENT_DATALANGUAGE",
    "SEGMENT_DATANODELANGUAGE", "SEGMENT_BLOBLANGUAGE", "SEGMENT_BLOBNODELANGUAGE", "SEGMENT_NODELANGUAGE",
    "SEGMENT_NODE_LNAGUGESTATUS", "SEGMENT_MINIMAL",    "STEMLINK_SEGMENT"};

// The MAX(ID) queries give NULL, not 0, on an empty table. The two HASHVALUE queries can return
// rows whose long text differs from the one sought, since different texts may share a hash. The
// text with STEMID %s is a format that needs an operator filled in before it can run; the others
// are complete apart from their parameters.
const char* const TmQueryTexts[kTmQueryCount] = {
    "SELECT MAX(ID) FROM GSSEGMENT",
    "SELECT MAX(ID) FROM GSSTEM",
    "SELECT MAX(ID) FROM GSSEGMENTSTEM",
    "SELECT * FROM GSSEGMENT WHERE DATA=:DATA AND LANGID=:LANGID AND NATIVE=:NATIVE",
    "SELECT * FROM GSSEGMENT WHERE DATA=:DATA AND NODE=:NODE AND LANGID=:LANGID AND NATIVE=:NATIVE",
    "SELECT * FROM GSSEGMENT WHERE HASHVALUE=:HASHVALUE AND LANGID=:LANGID AND NATIVE=:NATIVE",
    "SELECT * FROM GSSEGMENT WHERE HASHVALUE=:HASHVALUE AND NODE=:NODE AND LANGID=:LANGID AND NATIVE=:NATIVE",
    "SELECT * FROM GSSEGMENT WHERE NODE=:NODE AND LANGID=:LANGID",
    "SELECT * FROM GSSEGMENT WHERE NODE=:NODE AND LANGID=:LANGID AND STATUS>=:STATUS",
    "SELECT GSSEGMENT.* FROM GSSEGMENT WHERE STEMID %s (SELECT ID FROM GSSEGMENTSTEM WHERE DATA=:DATA) AND "
    "LANGID=:LANGID",
    "SELECT * FROM GSSTEMLINK WHERE SEGMENTSTEMID=:SEGMENTSTEMID"};

namespace {

// ---- row access ----
std::int32_t GetInt(const TGsDataSet& ds, const char* column) {
  return static_cast<std::int32_t>(ds.FieldByName(column).AsInteger());
}
// A database NULL becomes -1, the value this model uses for "no id".
std::int32_t GetNullableId(const TGsDataSet& ds, const char* column) {
  const TGsDataField& f = ds.FieldByName(column);
  return f.IsNull() ? -1 : static_cast<std::int32_t>(f.AsInteger());
}
TGsDateTime GetDate(const TGsDataSet& ds, const char* column) { return ds.FieldByName(column).AsDateTime(); }
WideString GetUtf8(const TGsDataSet& ds, const char* column) { return ReadUTF8Field(ds, column); }
AnsiString GetAnsi(const TGsDataSet& ds, const char* column) { return ds.FieldByName(column).AsString(); }
void SetInt(TGsDataSet& ds, const char* column, std::int64_t v) { ds.FieldByName(column).SetInteger(v); }
void SetNullableId(TGsDataSet& ds, const char* column, std::int32_t v) {
  ds.FieldByName(column).SetValue(TGsValue::NullableId(v));
}
void SetDate(TGsDataSet& ds, const char* column, TGsDateTime v) { ds.FieldByName(column).SetDateTime(v); }
void SetUtf8(TGsDataSet& ds, const char* column, const WideString& v) { WriteUTF8Field(ds, column, v); }
void SetAnsi(TGsDataSet& ds, const char* column, const AnsiString& v) { ds.FieldByName(column).SetString(v); }

// The character 0 means "none" and becomes an empty string rather than a string holding a zero
// character. Reading an empty text gives 0 again, so the two directions agree.
WideString CharText(WideChar c) { return c ? WideString(1, c) : WideString(); }

// Empty language parts are stored as "$", so a lookup key has to go through Dollar just as a
// written column does. Country "BR" stays "BR", an empty country is stored as "$", and Undollar
// turns that back into an empty string on reading.
AnsiString Dollar(const AnsiString& v) { return v.empty() ? AnsiString("$") : v; }
AnsiString Undollar(const AnsiString& v) { return v == "$" ? AnsiString() : v; }

// Builds a statement with named parameters. Table GSSTEM with columns ID and DATA gives "INSERT
// INTO GSSTEM (ID,DATA) VALUES (:ID,:DATA)". The caller must list its parameter values in the same
// order as the columns.
std::string InsertStatement(const std::string& table, const std::vector<std::string>& columns) {
  std::string names, params;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    names += (i ? "," : "") + columns[i];
    params += (i ? ",:" : ":") + columns[i];
  }
  return "INSERT INTO " + table + " (" + names + ") VALUES (" + params + ")";
}

// ---- the declared fields as columns ----

// Over a chain, base table first; the stop table and those above it are
// left out.
template <class Fn>
void ForEachColumn(const TGsFieldTable* table, const TGsFieldTable* stop, Fn fn) {
  // The stop table is recognised by its address. That works because GetFieldTable returns the
  // address of a static table, the same one that derived tables hold as their Base.
  if (!table || table == stop) return;
  ForEachColumn(table->Base, stop, fn);
  for (std::size_t i = 0; i < table->Count; ++i)
    if (table->Fields[i].Column) fn(table->Fields[i]);
}

// Kind tells which of the member pointers in f is the one to use, and ColumnForm tells how the
// value is stored when the plain form does not fit. WriteColumn is the mirror image: a kind or
// form added to one needs its counterpart in the other, or values will not survive a round trip.
void ReadColumn(const TGsPersistentField& f, TGsObject& o, const TGsDataSet& ds) {
  const char* c = f.Column;
  switch (f.Kind) {
    case fkInteger: o.*f.Integer = f.ColumnForm == koNullableId ? GetNullableId(ds, c) : GetInt(ds, c); break;
    case fkBoolean: o.*f.Boolean = GetInt(ds, c) != 0; break;
    case fkEnum: f.SetOrdinal(o, GetInt(ds, c)); break;
    case fkWideString: o.*f.Wide = GetUtf8(ds, c); break;
    case fkAnsiString: o.*f.Utf8 = f.ColumnForm == koDollar ? Undollar(GetAnsi(ds, c)) : GetAnsi(ds, c); break;
    case fkDateTime: o.*f.Float = GetDate(ds, c); break;
    case fkWideChar:
      // With koCharCode the column holds the character's number, so '.' is stored as 46. Otherwise
      // it holds text, and its first UTF-16 unit is taken.
      if (f.ColumnForm == koCharCode) {
        o.*f.Char = static_cast<WideChar>(GetInt(ds, c));
      } else {
        // A reused object must not keep the character of the row read before.
        const WideString text = GetUtf8(ds, c);
        o.*f.Char = text.empty() ? 0 : text[0];
      }
      break;
    default: throw EAssertionFailed(u"A field kind without a column form");
  }
}

void WriteColumn(const TGsPersistentField& f, const TGsObject& o, TGsDataSet& ds) {
  const char* c = f.Column;
  switch (f.Kind) {
    case fkInteger:
      if (f.ColumnForm == koNullableId)
        SetNullableId(ds, c, o.*f.Integer);
      else
        SetInt(ds, c, o.*f.Integer);
      break;
    case fkBoolean: SetInt(ds, c, o.*f.Boolean ? 1 : 0); break;
    case fkEnum: SetInt(ds, c, f.GetOrdinal(o)); break;
    case fkWideString: SetUtf8(ds, c, o.*f.Wide); break;
    case fkAnsiString: SetAnsi(ds, c, f.ColumnForm == koDollar ? Dollar(o.*f.Utf8) : o.*f.Utf8); break;
    case fkDateTime: SetDate(ds, c, o.*f.Float); break;
    case fkWideChar:
      if (f.ColumnForm == koCharCode)
        SetInt(ds, c, o.*f.Char);
      else
        SetUtf8(ds, c, CharText(o.*f.Char));
      break;
    default: throw EAssertionFailed(u"A field kind without a column form");
  }
}

// No stop table is given, so the ID column of the base table is read as well.
void ReadColumns(const TGsFieldTable* table, TGsObject& o, const TGsDataSet& ds) {
  ForEachColumn(table, nullptr, [&](const TGsPersistentField& f) { ReadColumn(f, o, ds); });
}

// The columns an update writes (updatedOnly) or all of them; the number
// written.
int WriteColumns(const TGsFieldTable* table, const TGsObject& o, TGsDataSet& ds, bool updatedOnly,
                 const TGsFieldTable* stop = nullptr) {
  int written = 0;
  ForEachColumn(table, stop, [&](const TGsPersistentField& f) {
    // ColumnUpdated marks the columns that may change after the insert. Skipped columns are not
    // counted, which lets WriteChanges tell that a class has nothing to update.
    if (updatedOnly && !f.ColumnUpdated) return;
    WriteColumn(f, o, ds);
    ++written;
  });
  return written;
}

// The field names of a chain: each table's names in their listed places.
void ListFieldNames(const TGsFieldTable* table, std::vector<std::string>& names) {
  if (!table) return;
  ListFieldNames(table->Base, names);
  // A field without a list place uses its index in its own table. For TTmRuleObject the declared
  // order is name, rulelist, char, but the places 0, 2 and 1 make the list id, name, char,
  // rulelist, leadingchars and so on. Fields without a column are listed too, such as left and
  // right of a link.
  std::vector<std::pair<int, std::string>> own;
  for (std::size_t i = 0; i < table->Count; ++i) {
    const TGsPersistentField& f = table->Fields[i];
    own.emplace_back(f.ListPlace >= 0 ? f.ListPlace : static_cast<int>(i), WideToUtf8(f.Name));
  }
  std::sort(own.begin(), own.end());
  for (auto& entry : own) names.push_back(std::move(entry.second));
}

// Holds the class lock of an object for one operation.
TTmLock ClassLock(const TTmBaseObject& object, const TGsDataSet& dataset) {
  // The lock is named after the object's class, so operations on different classes of one database
  // ask for different locks. Callers keep the result in a local variable for the length of the
  // operation.
  return CreateTmLock(dataset.LockKey(), object.ClassName());
}

template <class T>
const T* Same(const TGsObject& other) {
  // Null when the other object is not a T, which the IsEqual methods turn into "not equal". An
  // object of a class derived from T passes.
  return dynamic_cast<const T*>(&other);
}

}  // namespace

// Defines the constructor that hands the factory token to the base, and CreateSameClass, which
// makes a new object of the class without copying this one. Classes with starting values to set
// are written out by hand below.
#define TM_DEFINE(Class, Base)                                                                          \
  Class::Class(TTmFactoryToken token) : Base(token) {}                                                  \
  std::unique_ptr<TGsObject> Class::CreateSameClass() const { return TTmFactory::Make<Class>(); }

TTmBaseObject::TTmBaseObject(TTmFactoryToken) {}
std::unique_ptr<TGsObject> TTmBaseObject::CreateSameClass() const { return TTmFactory::Make<TTmBaseObject>(); }
TM_DEFINE(TTmIdObject, TTmBaseObject)
TM_DEFINE(TTmLinkObject, TTmBaseObject)
TM_DEFINE(TTmSegmentLinkObject, TTmLinkObject)
TM_DEFINE(TTmStemLinkObject, TTmLinkObject)
TM_DEFINE(TTmContextLinkObject, TTmLinkObject)
TM_DEFINE(TTmDictionaryLanguageObject, TTmLinkObject)
TM_DEFINE(TTmDocumentLanguageObject, TTmLinkObject)
TM_DEFINE(TTmWordLinkObject, TTmLinkObject)
TM_DEFINE(TTmMapObject, TTmIdObject)
TM_DEFINE(TTmStemObject, TTmIdObject)
TM_DEFINE(TTmSegmentStemObject, TTmStemObject)
TM_DEFINE(TTmRuleObject, TTmIdObject)
TM_DEFINE(TTmLanguageObject, TTmIdObject)
TM_DEFINE(TTmLockObject, TTmAuthoredObject)
TM_DEFINE(TTmMapHeaderObject, TTmEditObject)
TM_DEFINE(TTmStemmedObject, TTmEditObject)
TM_DEFINE(TTmWordObject, TTmStemmedObject)
TM_DEFINE(TTmUserObject, TTmIdObject)
TM_DEFINE(TTmContextObject, TTmLDependentObject)
TM_DEFINE(TTmDictionaryObject, TTmLDependentObject)
TM_DEFINE(TTmRuleListObject, TTmLDependentObject)
TM_DEFINE(TTmDocumentObject, TTmLDependentObject)
TM_DEFINE(TTmInformationObject, TTmBaseObject)
TM_DEFINE(TTmBlockWordObject, TTmBaseObject)

TTmAuthoredObject::TTmAuthoredObject(TTmFactoryToken token) : TTmIdObject(token), Created(CurrentDateTime(false)) {}
std::unique_ptr<TGsObject> TTmAuthoredObject::CreateSameClass() const {
  return TTmFactory::Make<TTmAuthoredObject>();
}
// Sets the member directly rather than through SetChanged, so construction does not reach
// OnChange.
TTmEditObject::TTmEditObject(TTmFactoryToken token) : TTmIdObject(token), changed_(CurrentDateTime(false)) {}
std::unique_ptr<TGsObject> TTmEditObject::CreateSameClass() const { return TTmFactory::Make<TTmEditObject>(); }
TTmLDependentObject::TTmLDependentObject(TTmFactoryToken token) : TTmAuthoredObject(token) {}
std::unique_ptr<TGsObject> TTmLDependentObject::CreateSameClass() const {
  return TTmFactory::Make<TTmLDependentObject>();
}
// HashText is the starting hash function, so SetLongData works on a new object; a caller may put
// another function in its place.
TTmSegmentObject::TTmSegmentObject(TTmFactoryToken token) : TTmStemmedObject(token), HashFunction(HashText) {}
std::unique_ptr<TGsObject> TTmSegmentObject::CreateSameClass() const { return TTmFactory::Make<TTmSegmentObject>(); }
TTmConnectedUserObject::TTmConnectedUserObject(TTmFactoryToken token)
    : TTmBaseObject(token), Created(CurrentDateTime(false)) {}
std::unique_ptr<TGsObject> TTmConnectedUserObject::CreateSameClass() const {
  return TTmFactory::Make<TTmConnectedUserObject>();
}

// ---- base ----

// A class's table and field names are the same for each of its objects,
// and a memory makes several objects for every pair it adds: they are
// worked out once per class (and thread).
void TTmBaseObject::Initialize() {
  struct TClassShape {
    const std::type_info* type;
    std::uint8_t index;
    std::vector<std::string> fields;
  };
  // One cache for each thread, so no locking is needed around the search and the insertion.
  thread_local std::vector<TClassShape> shapes;
  const std::type_info& type = typeid(*this);
  auto known = std::find_if(shapes.begin(), shapes.end(), [&](const TClassShape& s) { return *s.type == type; });
  if (known == shapes.end()) {
    // The table index comes from testing the object against the table classes, and the field names
    // from the virtual DefineFields, which a class can extend.
    TClassShape shape{&type, TmTableIndexOfObject(*this), {}};
    DefineFields(shape.fields);
    shapes.push_back(std::move(shape));
    // push_back may move the elements and so invalidates the old iterator; it has to be taken
    // again.
    known = shapes.end() - 1;
  }
  // Base classes such as TTmStemmedObject match no table class and get an empty table name.
  TableName = known->index == kNoTmTable ? std::string() : TmTableNames[known->index];
  FieldNames = known->fields;
}

std::string TTmBaseObject::FieldNamesText() const { return JoinFieldNames(FieldNames); }


// Without key fields there is no row to find. For a class that keeps this version, Refresh answers
// false, while Update and DeleteRow do nothing.
bool TTmBaseObject::Locate(TGsDataSet&) { return false; }
// An update writes the declared columns that say so; a class with none
// cannot be updated.
void TTmBaseObject::WriteChanges(TGsDataSet& dataset) {
  // Zero columns written means that no field in the chain is marked for update. A stem is such a
  // class: neither ID nor DATA is marked, so updating a stem row that was found ends in this
  // exception.
  if (WriteColumns(GetFieldTable(), *this, dataset, true) == 0) throw EAssertionFailed(u"Abstract error");
}
void TTmBaseObject::DefineFields(std::vector<std::string>& names) { ListFieldNames(GetFieldTable(), names); }
void TTmBaseObject::ReadRow(const TGsDataSet& dataset) { ReadColumns(GetFieldTable(), *this, dataset); }
void TTmBaseObject::WriteRow(TGsDataSet& dataset) { WriteColumns(GetFieldTable(), *this, dataset, false); }
bool TTmBaseObject::BeforeDelete(int, int, const TTmDeleteHandler&) { return true; }

// Deletes the row alone, without asking BeforeDelete. A missing row is not an error.
void TTmBaseObject::DeleteRow(TGsDataSet& dataset) {
  TTmLock lock = ClassLock(*this, dataset);
  if (Locate(dataset)) dataset.Delete();
}

// Lets BeforeDelete refuse the deletion or deal with dependent rows first. The result is that
// answer: true means the deletion was not refused, even when no row was found to delete.
bool TTmBaseObject::DeleteCascade(TGsDataSet& dataset, int a, int b, const TTmDeleteHandler& handler) {
  // A null name instead of the class name, because the handler called under this lock may work on
  // rows of other classes.
  TTmLock lock = CreateTmLock(dataset.LockKey(), nullptr);
  const bool answer = BeforeDelete(a, b, handler);
  if (answer && Locate(dataset)) dataset.Delete();
  return answer;
}

// Throws for a class without its own statement. Links, stems and segments override the insert
// form, and segments also override the update form.
void TTmBaseObject::GetInsertSql(std::string&, TGsValues&) const {
  throw EAssertionFailed(Utf8ToWide(std::string("Unimplemented method for ") + ClassName()));
}
void TTmBaseObject::GetUpdateSql(std::string&, TGsValues&) const { throw EAssertionFailed(u"Unimplemented method"); }

// On false the object keeps its values, since nothing is read until the row has been found.
bool TTmBaseObject::Refresh(TGsDataSet& dataset) {
  TTmLock lock = ClassLock(*this, dataset);
  if (!Locate(dataset)) return false;
  ReadRow(dataset);
  return true;
}

// A row that no longer exists is passed over silently, so a caller who needs to know must check
// for itself, for example with Refresh.
void TTmBaseObject::Update(TGsDataSet& dataset) {
  TTmLock lock = ClassLock(*this, dataset);
  if (!Locate(dataset)) return;
  dataset.Edit();
  WriteChanges(dataset);
}

// ---- id ----

bool TTmIdObject::Locate(TGsDataSet& ds) { return ds.Locate("ID", {TGsValue::Integer(Id)}); }
// An empty handler counts as consent. Otherwise the handler gets the object, its Id and the two
// numbers from DeleteCascade unchanged, and its answer decides.
bool TTmIdObject::BeforeDelete(int a, int b, const TTmDeleteHandler& handler) {
  return handler ? handler(*this, Id, a, b) : true;
}
// A generated id is the database's to give.
void TTmIdObject::WriteRow(TGsDataSet& ds) {
  if (!GeneratedId) SetInt(ds, "ID", Id);
  // The id table is the stop, so the loop starts with the tables derived from it and cannot write
  // ID a second time, or write it at all when the id is generated.
  WriteColumns(GetFieldTable(), *this, ds, false, TTmIdObject::GetFieldTable());
}
void TTmIdObject::Assign(const TGsObject& source) {
  const auto& s = GsCast<TTmIdObject>(source);
  TTmBaseObject::Assign(source);
  // GeneratedId is not a declared field, so the copying of declared fields does not reach it.
  GeneratedId = s.GeneratedId;
}

// ---- link ----

bool TTmLinkObject::Locate(TGsDataSet& ds) {
  // The first two columns of the dataset are taken as the key, so they must be the left and the
  // right id in that order. A dataset with fewer columns cannot hold a link and gives false.
  if (ds.FieldCount() < 2) return false;
  return ds.Locate(ds.Field(0).FieldName() + ";" + ds.Field(1).FieldName(),
                   {TGsValue::Integer(Left), TGsValue::Integer(Right)});
}
// Left and Right are declared without columns because the column names differ between link
// classes. The loops over columns therefore skip them, and the names come from GetLeftField and
// GetRightField.
void TTmLinkObject::ReadRow(const TGsDataSet& ds) {
  Left = GetInt(ds, GetLeftField());
  Right = GetInt(ds, GetRightField());
}
void TTmLinkObject::WriteRow(TGsDataSet& ds) {
  SetInt(ds, GetLeftField(), Left);
  SetInt(ds, GetRightField(), Right);
}
void TTmLinkObject::GetInsertSql(std::string& statement, TGsValues& parameters) const {
  statement = InsertStatement(TableName, {GetLeftField(), GetRightField()});
  parameters = {TGsValue::Integer(Left), TGsValue::Integer(Right)};
}

// ---- authored ----

bool TTmAuthoredObject::LocateByAuthor(int authorId, TGsDataSet& ds) {
  if (!ds.Locate("AUTHORID", {TGsValue::Integer(authorId)})) return false;
  ReadRow(ds);
  return true;
}
// ---- edit ----

void TTmEditObject::SetEditorId(std::int32_t v) {
  if (v == editorId_) return;
  editorId_ = v;
  if (!Loading && OnChange) OnChange(*this);
}
// Follows the same rule as SetEditorId. A handler that sets an equal date from within OnChange
// therefore does not start another round.
void TTmEditObject::SetChanged(TGsDateTime v) {
  if (v == changed_) return;
  changed_ = v;
  if (!Loading && OnChange) OnChange(*this);
}
// ---- map ----

void TTmMapObject::DefineFields(std::vector<std::string>& n) {
  TTmIdObject::DefineFields(n);
  n.push_back("data");
  n.push_back("header");
}
void TTmMapObject::ReadRow(const TGsDataSet& ds) {
  TTmIdObject::ReadRow(ds);
  Data = GetAnsi(ds, "DATA");
  HeaderId = GetInt(ds, "HEADERID");
}
void TTmMapObject::WriteRow(TGsDataSet& ds) {
  TTmIdObject::WriteRow(ds);
  // The map's pages are bytes.
  ds.FieldByName("DATA").SetValue(TGsValue::Blob(Data));
  SetInt(ds, "HEADERID", HeaderId);
}
void TTmMapObject::Assign(const TGsObject& source) {
  TTmIdObject::Assign(source);
  const auto& s = GsCast<TTmMapObject>(source);
  Data = s.Data;
  HeaderId = s.HeaderId;
}
bool TTmMapObject::IsEqual(const TGsObject& other) const {
  const auto* o = Same<TTmMapObject>(other);
  return o && TTmIdObject::IsEqual(other) && o->Data == Data && o->HeaderId == HeaderId;
}

// ---- stem ----

int TTmStemObject::FindByData(TGsDataSet& ds) {
  TTmLock lock = ClassLock(*this, ds);
  if (!ds.Locate("DATA", {TGsValue::Wide(Data)})) return -1;
  ReadRow(ds);
  return Id;
}
// With a generated id the ID column is left out altogether, so the database can supply it: "INSERT
// INTO GSSTEM (DATA) VALUES (:DATA)". Otherwise the caller's Id goes first, and the values follow
// the same order.
void TTmStemObject::GetInsertSql(std::string& statement, TGsValues& parameters) const {
  if (GeneratedId) {
    statement = InsertStatement(TableName, {"DATA"});
    parameters = {TGsValue::Wide(Data)};
  } else {
    statement = InsertStatement(TableName, {"ID", "DATA"});
    parameters = {TGsValue::Integer(Id), TGsValue::Wide(Data)};
  }
}

// ---- rule ----

void TTmRuleObject::WriteChanges(TGsDataSet&) {
  throw EAssertionFailed(Utf8ToWide(std::string("Unimplemented method in ") + ClassName()));
}
// ---- language ----

int TTmLanguageObject::FindLanguage(TGsDataSet& ds) {
  TTmLock lock = ClassLock(*this, ds);
  // The optional parts must be searched in their stored form. For pt with country BR and no script
  // or variant the key is "pt", "BR", "$", "$"; with empty strings it would not match a row
  // written by WriteColumn.
  if (!ds.Locate("LANG;COUNTRY;SCRIPT;VARIANT",
                 {TGsValue::Text(Lang), TGsValue::Text(Dollar(Country)), TGsValue::Text(Dollar(Script)),
                  TGsValue::Text(Dollar(Variant))},
                 true))
    return -1;
  ReadRow(ds);
  return Id;
}
// Replaces the four parts at once. A script index of 0 means that the code named no script, and
// Script is then emptied rather than kept from the earlier value.
void TTmLanguageObject::SetLocaleCode(const AnsiString& code) {
  TGsScriptIndex script = 0;
  ParseLocaleCode(code, Lang, Country, Variant, script);
  Script = script ? GetScriptName(script) : AnsiString();
  UpdateDefaultCountry();
}
// The script is not part of the result, so two languages that differ in script alone give the same
// code.
AnsiString TTmLanguageObject::GetLocaleCode() const { return JoinLocaleCode(Lang, Country, Variant, "_"); }
// IsDefaultCountry is derived from Lang, Country and Script and has no column. Code that sets
// these members directly must call this afterwards, as ReadRow, ReadFromTag and SetLocaleCode do.
void TTmLanguageObject::UpdateDefaultCountry() {
  IsDefaultCountry = Country == GetDefaultCountryCode(Lang, ScriptFromName(Script, kScriptLatin));
}
void TTmLanguageObject::ReadRow(const TGsDataSet& ds) {
  TTmIdObject::ReadRow(ds);
  UpdateDefaultCountry();
}

// ---- map header ----

void TTmMapHeaderObject::WriteChanges(TGsDataSet& ds) {
  TTmEditObject::WriteChanges(ds);
  SetInt(ds, "N_PAGES", PageCount);
}
void TTmMapHeaderObject::ReadRow(const TGsDataSet& ds) {
  TTmEditObject::ReadRow(ds);
  // The member is cast to 16 bits, so page counts above 32767 do not fit.
  PageCount = static_cast<std::int16_t>(GetInt(ds, "N_PAGES"));
}
void TTmMapHeaderObject::WriteRow(TGsDataSet& ds) {
  TTmEditObject::WriteRow(ds);
  SetInt(ds, "N_PAGES", PageCount);
}
void TTmMapHeaderObject::Assign(const TGsObject& source) {
  TTmEditObject::Assign(source);
  PageCount = GsCast<TTmMapHeaderObject>(source).PageCount;
}
bool TTmMapHeaderObject::IsEqual(const TGsObject& other) const {
  const auto* o = Same<TTmMapHeaderObject>(other);
  return o && TTmEditObject::IsEqual(other) && o->PageCount == PageCount;
}

// ---- stemmed ----

void TTmStemmedObject::SetData(const WideString& text) { data_ = text; }
// The same text may exist in several languages, so the key is the pair of text and language; set
// LangId before calling. Returns -1 and leaves the object alone when there is no such row,
// otherwise loads the row and returns its id.
int TTmStemmedObject::FindByData(TGsDataSet& ds) {
  TTmLock lock = ClassLock(*this, ds);
  if (!ds.Locate("DATA;LANGID", {TGsValue::Wide(data_), TGsValue::Integer(LangId)}, true)) return -1;
  ReadRow(ds);
  return Id;
}
// ---- segment ----

void TTmSegmentObject::SetLongData(const WideString& text) {
  if (!HashFunction) throw EAssertionFailed(u"Hashing method unassigned");
  longData_ = text;
  HashValue = HashFunction(text);
}
// data_ holds the text as StripHotkey returns it, with the hotkey character kept beside it in
// Hotkey. HashValue is not touched here, as it belongs to the long text.
void TTmSegmentObject::SetData(const WideString& text) { data_ = StripHotkey(text, Hotkey); }
WideString TTmSegmentObject::SegmentDisplayText() const {
  // The short text wins whenever it is present, with its hotkey put back in. The long text is
  // shown when the short one is empty, and without a hotkey.
  if (!data_.empty()) return Hotkey ? InsertHotkey(data_, Hotkey) : data_;
  return longData_;
}
// Looks the column positions up once, so that reading many rows does not search by name for each
// value. The positions hold for datasets with this same column order and must be built anew for
// another.
TTmSegmentColumns::TTmSegmentColumns(const TGsDataSet& ds) {
  // Column names compared as the dataset compares them, ignoring ASCII case.
  auto same = [](const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
      // Subtracting 32 turns an ASCII lower case letter into its capital: 'a' is 97 and 'A' is 65.
      // Other characters are compared as they are.
      const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
      const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
      if (x != y) return false;
    }
    return i == a.size() && !b[i];
  };
  auto at = [&](const char* name) {
    for (int i = 0; i < ds.FieldCount(); ++i)
      if (same(ds.Field(i).FieldName(), name)) return i;
    return -1;
  };
  Id = at("ID");
  EditorId = at("EDITORID");
  Changed = at("CHANGED");
  Node = at("NODE");
  StemId = at("STEMID");
  Data = at("DATA");
  LangId = at("LANGID");
  Status = at("STATUS");
  Native = at("NATIVE");
  LockId = at("LOCKID");
  HashValue = at("HASHVALUE");
  DataL = at("DATA_L");
  Mapped = at("MAPPED");
  Hotkey = at("HOTKEY");
  // A column not found has position -1, so the smallest position is negative as soon as one of the
  // fourteen is missing.
  Complete = std::min({Id, EditorId, Changed, Node, StemId, Data, LangId, Status, Native, LockId, HashValue, DataL,
                       Mapped, Hotkey}) >= 0;
}

// The quick form of ReadRow, with the columns written out instead of looped over. It must follow
// the field tables: a column added to a segment or its bases also needs a position in
// TTmSegmentColumns and a line here, or it stays unread on this path.
void TTmSegmentObject::ReadRow(const TGsDataSet& ds, const TTmSegmentColumns& c) {
  if (!c.Complete) {
    // A dataset that lacks a column goes to the reading by name.
    ReadRow(ds);
    return;
  }
  auto integer = [&](int at) { return static_cast<std::int32_t>(ds.Field(at).AsInteger()); };
  auto nullableId = [&](int at) {
    const TGsDataField& f = ds.Field(at);
    return f.IsNull() ? -1 : static_cast<std::int32_t>(f.AsInteger());
  };
  auto text = [&](int at) {
    const TGsDataField& f = ds.Field(at);
    return f.IsNull() ? WideString() : Utf8ToWide(f.AsString());
  };
  Id = integer(c.Id);
  // The setters would call OnChange unless Loading is set; loading a row passes both values
  // through LoadEdit instead.
  LoadEdit(integer(c.EditorId), ds.Field(c.Changed).AsDateTime());
  Node = integer(c.Node);
  StemId = nullableId(c.StemId);
  // Written straight to the member: the stored text went through SetData before it was saved, and
  // SetData would strip it a second time.
  data_ = text(c.Data);
  LangId = integer(c.LangId);
  Status = static_cast<std::uint8_t>(integer(c.Status));
  Native = integer(c.Native) != 0;
  LockId = nullableId(c.LockId);
  HashValue = integer(c.HashValue);
  // Likewise set directly, since the hash that belongs to this text was just read from its own
  // column and need not be computed.
  longData_ = text(c.DataL);
  Mapped = integer(c.Mapped) != 0;
  const WideString hotkey = text(c.Hotkey);
  Hotkey = hotkey.empty() ? 0 : hotkey[0];
}

// Column names and values are two lists joined by position alone, so a column must be added at the
// same place in both. LOCKID is not part of the insert; GetUpdateSql writes it.
void TTmSegmentObject::GetInsertSql(std::string& statement, TGsValues& p) const {
  std::vector<std::string> columns;
  p.clear();
  if (!GeneratedId) {
    // ID goes to the front of both lists or is missing from both, which keeps the remaining
    // positions aligned.
    columns.push_back("ID");
    p.push_back(TGsValue::Integer(Id));
  }
  for (const char* c : {"EDITORID", "CHANGED", "NODE", "STEMID", "LANGID", "DATA", "STATUS", "HOTKEY", "MAPPED",
                        "NATIVE", "HASHVALUE", "DATA_L"})
    columns.push_back(c);
  statement = InsertStatement(TableName, columns);
  p.push_back(TGsValue::Integer(EditorId()));
  p.push_back(TGsValue::Float(Changed()));
  p.push_back(TGsValue::Integer(Node));
  p.push_back(TGsValue::NullableId(StemId));
  p.push_back(TGsValue::Integer(LangId));
  p.push_back(TGsValue::Wide(data_));
  p.push_back(TGsValue::Integer(Status));
  p.push_back(TGsValue::Wide(CharText(Hotkey)));
  p.push_back(TGsValue::Integer(Mapped ? 1 : 0));
  p.push_back(TGsValue::Integer(Native ? 1 : 0));
  p.push_back(TGsValue::Integer(HashValue));
  p.push_back(TGsValue::Wide(longData_));
}
// NODE and LANGID are left out, so an update cannot move a segment to another node or language.
// The values follow the order of the columns array, with the id for the WHERE clause last. The
// text begins "UPDATE GSSEGMENT SET EDITORID=:EDITORID,CHANGED=:CHANGED".
void TTmSegmentObject::GetUpdateSql(std::string& statement, TGsValues& p) const {
  statement = "UPDATE " + TableName + " SET ";
  const char* columns[] = {"EDITORID", "CHANGED", "STEMID", "DATA",   "STATUS", "LOCKID",
                           "NATIVE",   "HOTKEY",  "MAPPED", "HASHVALUE", "DATA_L"};
  for (std::size_t i = 0; i < std::size(columns); ++i)
    statement += std::string(i ? "," : "") + columns[i] + "=:" + columns[i];
  statement += " WHERE ID=:ID";
  p = {TGsValue::Integer(EditorId()), TGsValue::Float(Changed()), TGsValue::NullableId(StemId),
       TGsValue::Wide(data_),         TGsValue::Integer(Status),  TGsValue::NullableId(LockId),
       TGsValue::Integer(Native ? 1 : 0), TGsValue::Wide(CharText(Hotkey)), TGsValue::Integer(Mapped ? 1 : 0),
       TGsValue::Integer(HashValue),  TGsValue::Wide(longData_),  TGsValue::Integer(Id)};
}

// ---- user ----

void TTmUserObject::SetPassword(const WideString& plain) { Password = plain.empty() ? AnsiString() : HashPassword(plain); }
// The method is const and leaves Password as it is; a caller told through needsRehash that the
// stored form should be renewed has to call SetPassword and save the user itself.
bool TTmUserObject::CheckPassword(const WideString& plain, bool& needsRehash) const {
  return VerifyStoredPassword(Password, Name, plain, needsRehash);
}
// Three exact values have names of their own. A different combination of rights bits is reported
// as custom, and RightsText can then spell it out.
WideString TTmUserObject::PolicyName() const {
  switch (Policy) {
    case kPolicyReadOnly: return LoadResString(STmPolicyReadOnly);
    case kPolicyReadWrite: return LoadResString(STmPolicyReadWrite);
    case kPolicyAdministrator: return LoadResString(STmPolicyAdministrator);
    default: return LoadResString(STmPolicyCustom);
  }
}
WideString TTmUserObject::RightsText() const {
  // The position in this array is the bit number in Policy, so the order must not change. A Policy
  // of 5 has bits 0 and 2 set and gives the read and insert names joined by a comma; 0 gives an
  // empty text.
  static const ResourceString* kRights[] = {&STmRightRead,   &STmRightUpdate, &STmRightInsert, &STmRightDelete,
                                            &STmRightDrop,   &STmRightMap,    &STmRightLock,   &STmRightAdministrator};
  WideString r;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(Policy & (1 << bit))) continue;
    if (!r.empty()) r += u", ";
    r += LoadResString(*kRights[bit]);
  }
  return r;
}
// ---- language-dependent ----

int TTmLDependentObject::FindByName(TGsDataSet& ds) {
  TTmLock lock = ClassLock(*this, ds);
  if (!ds.Locate("NAME", {TGsValue::Wide(Name)}, true)) return -1;
  ReadRow(ds);
  return Id;
}
// ---- document ----

// ---- connected user ----

bool TTmConnectedUserObject::Locate(TGsDataSet& ds) {
  // The user id alone does not identify a row: the connection time is part of the key. Created
  // must therefore keep the exact value that was written, or the row is not found again.
  return ds.Locate("USERID;CREATED", {TGsValue::Integer(UserId), TGsValue::Float(Created)});
}
void TTmConnectedUserObject::ReadRow(const TGsDataSet& ds) {
  UserId = GetInt(ds, "USERID");
  Created = GetDate(ds, "CREATED");
}
void TTmConnectedUserObject::WriteRow(TGsDataSet& ds) {
  SetInt(ds, "USERID", UserId);
  SetDate(ds, "CREATED", Created);
}
void TTmConnectedUserObject::Assign(const TGsObject& source) {
  const auto& s = GsCast<TTmConnectedUserObject>(source);
  UserId = s.UserId;
  Created = s.Created;
}
bool TTmConnectedUserObject::IsEqual(const TGsObject& other) const {
  const auto* o = Same<TTmConnectedUserObject>(other);
  return o && o->UserId == UserId && o->Created == Created;
}

// ---- information ----

bool TTmInformationObject::Locate(TGsDataSet& ds) { return ds.Locate("NAME", {TGsValue::Text(Name)}); }
// ---- block word ----

bool TTmBlockWordObject::Locate(TGsDataSet& ds) {
  // Language and word together form the key, as the same spelling may be blocked in more than one
  // language.
  return ds.Locate("LANGID;DATA", {TGsValue::Integer(LangId), TGsValue::Wide(Data)});
}
// ---- the backup form: the fields of each class ----
//
// Each table lists the fields a class adds, in the order a backup writes
// them; the attribute names are the field names of FieldNames. The dates of
// authored and edited rows are written even when they are empty.

namespace {

// An empty name is not a number, and digits outside ASCII do not count.
bool IsDigits(const WideString& text) {
  if (text.empty()) return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

void TTmBaseObject::ReadFromTag(TGsXmlTag& tag) {
  bool numbered = false;
  // One attribute with a number for a name is enough to treat the tag as the older form. Field
  // names themselves do not consist of digits, so the two forms cannot be confused.
  for (int i = 0; i < tag.Attributes.Count() && !numbered; ++i) numbered = IsDigits(tag.Attributes.GetItem(i)->Name);
  if (!numbered) {
    GsReadFields(*this, tag.Attributes);
    return;
  }
  // Older backups named each attribute by its field's position.
  TGsXmlAttributes named;
  for (int i = 0; i < tag.Attributes.Count(); ++i) {
    const TGsXmlAttribute& a = *tag.Attributes.GetItem(i);
    WideString name = a.Name;
    if (IsDigits(name)) {
      // A name longer than four digits is treated as out of range before std::stoul sees it, since
      // that function throws on a number too large for it. For a language the list is id, lang,
      // country, script, variant, so "1" means lang, while "12" lies past the end and is dropped.
      // The list must keep its order, or older backups would be read into the wrong fields.
      const std::size_t position = name.size() > 4 ? FieldNames.size() : std::stoul(WideToUtf8(name));
      if (position >= FieldNames.size()) continue;
      name = Utf8ToWide(FieldNames[position]);
    }
    // Attributes that already have a field name pass through unchanged, so a tag may mix both
    // forms.
    named.AddString(name, a.Value);
  }
  GsReadFields(*this, named);
}

// The root of the chain for classes with an id. The table is a static local, built on the first
// call, and its address stays fixed; TTmIdObject::WriteRow relies on that when it uses this table
// as the stop. ID is not marked for update.
const TGsFieldTable* TTmIdObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsColumn(GsField(u"id", &TTmIdObject::Id, -1), "ID")};
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

// No columns are given here: the names are listed and the values go into backups, while the row
// methods of the class handle the database side.
const TGsFieldTable* TTmLinkObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsField(u"left", &TTmLinkObject::Left, -1),
                                              GsField(u"right", &TTmLinkObject::Right, -1)};
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

// The author may change later, but CREATED is not marked for update, so the stored creation date
// stays as inserted.
const TGsFieldTable* TTmAuthoredObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsColumn(GsField(u"author", &TTmAuthoredObject::AuthorId, -1), "AUTHORID", true),
      GsColumn(GsAlwaysWritten(GsDateTimeField(u"created", &TTmAuthoredObject::Created)), "CREATED")};
  static const TGsFieldTable table{TTmIdObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

const TGsFieldTable* TTmEditObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsColumn(GsField(u"editor", &TTmEditObject::editorId_, -1), "EDITORID", true),
      GsColumn(GsAlwaysWritten(GsDateTimeField(u"changed", &TTmEditObject::changed_)), "CHANGED", true)};
  static const TGsFieldTable table{TTmIdObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

const TGsFieldTable* TTmStemObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {GsColumn(GsField(u"data", &TTmStemObject::Data), "DATA")};
  static const TGsFieldTable table{TTmIdObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The stop character is stored as its code number, not as text. The list places put char before
// rulelist although it is declared after it.
const TGsFieldTable* TTmRuleObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsColumn(GsField(u"name", &TTmRuleObject::Name), "NAME"),
      GsListedAt(GsColumn(GsField(u"rulelist", &TTmRuleObject::RuleListId, -1), "RULELISTID"), 2),
      GsListedAt(GsColumn(GsField(u"char", &TTmRuleObject::StopChar), "STOPCHAR", false, koCharCode), 1),
      GsColumn(GsField(u"leadingchars", &TTmRuleObject::LeadingChars, 0), "LEADINGCHARS"),
      GsColumn(GsField(u"leadingwords", &TTmRuleObject::LeadingWords, 0), "LEADINGWORDS"),
      GsColumn(GsField(u"trailingspaces", &TTmRuleObject::TrailingSpaces, 0), "TRAILINGSPACES"),
      GsColumn(GsField(u"flags", &TTmRuleObject::Flags, 0), "FLAGS")};
  static const TGsFieldTable table{TTmIdObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}
// A rule's list is neither copied nor compared: it belongs to the memory
// the rule is stored in.
void TTmRuleObject::Assign(const TGsObject& source) {
  // The base copies the declared fields, and the list id is one of them. It is saved first and put
  // back afterwards, so the target stays in its own list.
  const std::int32_t list = RuleListId;
  TTmIdObject::Assign(source);
  RuleListId = list;
}
bool TTmRuleObject::IsEqual(const TGsObject& other) const {
  const auto* o = Same<TTmRuleObject>(other);
  if (!o) return false;
  // The other rule is copied into a scratch object that then gets this rule's list id. The
  // comparison can so run over the whole field table without the list making a difference, and
  // neither rule is changed.
  auto copy = TTmFactory::Make<TTmRuleObject>();
  copy->TTmIdObject::Assign(*o);
  copy->RuleListId = RuleListId;
  return GsFieldsEqual(GetFieldTable(), *this, *copy);
}

// Country, script and variant use the "$" form for an empty value; lang is stored as it is. None
// of the columns is marked for update.
const TGsFieldTable* TTmLanguageObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsColumn(GsAnsiField(u"lang", &TTmLanguageObject::Lang), "LANG"),
      GsColumn(GsAnsiField(u"country", &TTmLanguageObject::Country), "COUNTRY", false, koDollar),
      GsColumn(GsAnsiField(u"script", &TTmLanguageObject::Script), "SCRIPT", false, koDollar),
      GsColumn(GsAnsiField(u"variant", &TTmLanguageObject::Variant), "VARIANT", false, koDollar)};
  static const TGsFieldTable table{TTmIdObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}
void TTmLanguageObject::ReadFromTag(TGsXmlTag& tag) {
  // Tags do not carry the default country flag, so it is worked out once the parts have been read.
  TTmIdObject::ReadFromTag(tag);
  UpdateDefaultCountry();
}
void TTmLanguageObject::Assign(const TGsObject& source) {
  TTmIdObject::Assign(source);
  // The flag is not a declared field and would otherwise keep the target's old value.
  IsDefaultCountry = GsCast<TTmLanguageObject>(source).IsDefaultCountry;
}

// The list places give the names the order data, lang, lock, native, node, status, stem after
// those of the base. This order is what numbered attributes refer to, so declarations may be moved
// here but the places must stay. STEMID and LOCKID hold NULL where the object has -1.
const TGsFieldTable* TTmStemmedObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsListedAt(GsColumn(GsField(u"node", &TTmStemmedObject::Node, -1), "NODE"), 4),
      GsListedAt(GsColumn(GsField(u"stem", &TTmStemmedObject::StemId, -1), "STEMID", true, koNullableId), 6),
      GsListedAt(GsColumn(GsField(u"data", &TTmStemmedObject::data_), "DATA", true), 0),
      GsListedAt(GsColumn(GsField(u"lang", &TTmStemmedObject::LangId, -1), "LANGID"), 1),
      GsListedAt(GsColumn(GsEnumField<&TTmStemmedObject::Status>(u"status", nullptr, 0), "STATUS", true), 5),
      GsListedAt(GsColumn(GsField(u"native", &TTmStemmedObject::Native, false), "NATIVE", true), 3),
      GsListedAt(GsColumn(GsField(u"lock", &TTmStemmedObject::LockId, -1), "LOCKID", true, koNullableId), 2)};
  static const TGsFieldTable table{TTmEditObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

const TGsFieldTable* TTmSegmentObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsColumn(GsField(u"hash", &TTmSegmentObject::HashValue, 0), "HASHVALUE", true),
      GsColumn(GsField(u"data_l", &TTmSegmentObject::longData_), "DATA_L"),
      GsColumn(GsField(u"mapped", &TTmSegmentObject::Mapped, false), "MAPPED", true),
      GsColumn(GsField(u"hotkey", &TTmSegmentObject::Hotkey), "HOTKEY", true)};
  static const TGsFieldTable table{TTmStemmedObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}
void TTmSegmentObject::Assign(const TGsObject& source) {
  TTmStemmedObject::Assign(source);
  // The function is copied along with the text and hash, so that a later SetLongData on the copy
  // hashes the same way as on the source.
  HashFunction = GsCast<TTmSegmentObject>(source).HashFunction;
}
// The long text is not compared: its hash stands for it.
bool TTmSegmentObject::IsEqual(const TGsObject& other) const {
  const auto* o = Same<TTmSegmentObject>(other);
  // Runs over the stemmed table, which leaves out the segment's own fields, and then adds three of
  // them by hand. A new segment field must be added here to take part. Since HashText ignores
  // case, long texts that differ in case alone compare as equal.
  return o && GsFieldsEqual(TTmStemmedObject::GetFieldTable(), *this, *o) && o->HashValue == HashValue &&
         o->Mapped == Mapped && o->Hotkey == Hotkey;
}

// The password member is kept in the column PASS2. The names are listed as active, name, fullname,
// password, policy, and each of the five columns can be updated.
const TGsFieldTable* TTmUserObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsListedAt(GsColumn(GsField(u"name", &TTmUserObject::Name), "NAME", true), 1),
      GsListedAt(GsColumn(GsField(u"fullname", &TTmUserObject::FullName), "FULLNAME", true), 2),
      GsListedAt(GsColumn(GsAnsiField(u"password", &TTmUserObject::Password), "PASS2", true), 3),
      GsListedAt(GsColumn(GsField(u"active", &TTmUserObject::Active, false), "ACTIVESTAT", true), 0),
      GsListedAt(GsColumn(GsEnumField<&TTmUserObject::Policy>(u"policy", nullptr, 0), "POLICY", true), 4)};
  static const TGsFieldTable table{TTmIdObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// The three columns are not marked for update, so of the whole chain an update writes just
// AUTHORID. The names are listed as description, lang, name.
const TGsFieldTable* TTmLDependentObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsListedAt(GsColumn(GsField(u"lang", &TTmLDependentObject::LangId, -1), "LANGID"), 1),
      GsListedAt(GsColumn(GsField(u"name", &TTmLDependentObject::Name), "NAME"), 2),
      GsListedAt(GsColumn(GsField(u"description", &TTmLDependentObject::Description), "DESCR"), 0)};
  static const TGsFieldTable table{TTmAuthoredObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

// A document without a rule list has -1 in the object and NULL in the column.
const TGsFieldTable* TTmDocumentObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsColumn(GsField(u"rulelist", &TTmDocumentObject::RuleListId, -1), "RULELISTID", false, koNullableId)};
  static const TGsFieldTable table{TTmLDependentObject::GetFieldTable(), fields, std::size(fields)};
  return &table;
}

const TGsFieldTable* TTmInformationObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsColumn(GsAnsiField(u"name", &TTmInformationObject::Name), "NAME"),
      GsColumn(GsAnsiField(u"data", &TTmInformationObject::Data), "DATA", true)};
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}

// LANGID and DATA identify the row and stay fixed; REF, the count, is the one column an update
// writes.
const TGsFieldTable* TTmBlockWordObject::GetFieldTable() const {
  static const TGsPersistentField fields[] = {
      GsColumn(GsField(u"lang", &TTmBlockWordObject::LangId, -1), "LANGID"),
      GsColumn(GsField(u"data", &TTmBlockWordObject::Data), "DATA"),
      GsColumn(GsField(u"count", &TTmBlockWordObject::Count, 0), "REF", true)};
  static const TGsFieldTable table{nullptr, fields, std::size(fields)};
  return &table;
}
// A word's count is how often the memory met it, not part of the word.
bool TTmBlockWordObject::IsEqual(const TGsObject& other) const {
  const auto* o = Same<TTmBlockWordObject>(other);
  return o && o->LangId == LangId && o->Data == Data;
}

// ---- factory and tables ----

namespace {

// Describes the class behind one table: its name, a function that makes an object, and a test
// whether an object is of the class or derived from it.
struct TTableClass {
  const char* ClassName;
  std::unique_ptr<TTmBaseObject> (*Make)();
  bool (*IsKind)(const TTmBaseObject&);
};

template <class T>
std::unique_ptr<TTmBaseObject> MakeAs() {
  return TTmFactory::Make<T>();
}
template <class T>
bool IsKindOf(const TTmBaseObject& o) {
  return dynamic_cast<const T*>(&o) != nullptr;
}
#define TM_TABLE(Class) {#Class, &MakeAs<Class>, &IsKindOf<Class>}

// The order must match TmTableNames. It also matters for the class test, where the first match
// wins: TTmSegmentStemObject is derived from TTmStemObject and has to stand before it, or segment
// stems would be taken for rows of GSSTEM.
const TTableClass kTableClasses[kTmTableCount] = {
    TM_TABLE(TTmBlockWordObject),    TM_TABLE(TTmConnectedUserObject), TM_TABLE(TTmContextObject),
    TM_TABLE(TTmContextLinkObject),  TM_TABLE(TTmDictionaryObject),    TM_TABLE(TTmDictionaryLanguageObject),
    TM_TABLE(TTmDocumentObject),     TM_TABLE(TTmDocumentLanguageObject), TM_TABLE(TTmInformationObject),
    TM_TABLE(TTmLanguageObject),     TM_TABLE(TTmLockObject),          TM_TABLE(TTmMapObject),
    TM_TABLE(TTmMapHeaderObject),    TM_TABLE(TTmRuleObject),          TM_TABLE(TTmRuleListObject),
    TM_TABLE(TTmSegmentObject),      TM_TABLE(TTmSegmentLinkObject),   TM_TABLE(TTmSegmentStemObject),
    TM_TABLE(TTmStemLinkObject),     TM_TABLE(TTmStemObject),          TM_TABLE(TTmUserObject),
    TM_TABLE(TTmWordObject),         TM_TABLE(TTmWordLinkObject)};
#undef TM_TABLE

// Every class of the model, table classes and their bases, by name.
std::unique_ptr<TTmBaseObject> MakeByName(std::string_view name) {
  // Names are compared exactly, including case. Base classes without a table are tried after the
  // table classes, and an unknown name gives null.
  for (const TTableClass& c : kTableClasses)
    if (name == c.ClassName) return c.Make();
  if (name == "TTmBaseObject") return TTmFactory::Make<TTmBaseObject>();
  if (name == "TTmIdObject") return TTmFactory::Make<TTmIdObject>();
  if (name == "TTmLinkObject") return TTmFactory::Make<TTmLinkObject>();
  if (name == "TTmAuthoredObject") return TTmFactory::Make<TTmAuthoredObject>();
  if (name == "TTmEditObject") return TTmFactory::Make<TTmEditObject>();
  if (name == "TTmStemmedObject") return TTmFactory::Make<TTmStemmedObject>();
  if (name == "TTmLDependentObject") return TTmFactory::Make<TTmLDependentObject>();
  return nullptr;
}


// Runs the registration while the program's static objects are being set up. It stands below
// kTableClasses because objects of one source file are initialised in the order of their
// definition.
struct TRegistration {
  TRegistration() { RegisterTmObjectClasses(); }
} gRegistration;

}  // namespace

// An index outside the table range gives null instead of an exception, so the result has to be
// tested.
std::unique_ptr<TTmBaseObject> CreateTmObject(int tableIndex) {
  if (tableIndex < 0 || tableIndex >= kTmTableCount) return nullptr;
  return kTableClasses[tableIndex].Make();
}

std::unique_ptr<TTmBaseObject> CreateTmObjectOfClass(std::string_view className) { return MakeByName(className); }

// Makes an object by class name and lets its Assign copy the values, so what is copied follows the
// rules of the class; a cloned rule, for example, does not take over the list id. The class must
// be one that MakeByName lists.
std::unique_ptr<TTmBaseObject> CloneTmObject(const TTmBaseObject& object) {
  std::unique_ptr<TTmBaseObject> copy = MakeByName(object.ClassName());
  copy->Assign(object);
  return copy;
}

// Returns the first table class that the object belongs to, by its real type. Initialize uses this
// to find the table name.
std::uint8_t TmTableIndexOfObject(const TTmBaseObject& object) {
  for (int i = 0; i < kTmTableCount; ++i)
    if (kTableClasses[i].IsKind(object)) return static_cast<std::uint8_t>(i);
  return kNoTmTable;
}

// The test needs an object, so one is made for the question and dropped again. An unknown name and
// a base class without a table both give kNoTmTable.
std::uint8_t TmTableIndexOfClass(std::string_view className) {
  std::unique_ptr<TTmBaseObject> probe = MakeByName(className);
  return probe ? TmTableIndexOfObject(*probe) : kNoTmTable;
}

std::string TmTableName(int tableIndex) {
  return tableIndex >= 0 && tableIndex < kTmTableCount ? TmTableNames[tableIndex] : std::string();
}

std::string TmTableNameOfClass(std::string_view className) {
  const std::uint8_t i = TmTableIndexOfClass(className);
  return i == kNoTmTable ? std::string() : TmTableNames[i];
}

// Compares without regard to ASCII case. Here "not found" is -1, unlike the lookups by object or
// class, which return kNoTmTable.
int TmTableIndexOfName(std::string_view tableName) {
  for (int i = 0; i < kTmTableCount; ++i)
    if (SameAsciiText(TmTableNames[i], tableName)) return i;
  return -1;
}

// Records the class name and the field names in the order of FieldNames, the same order by which
// ReadFromTag resolves numbered attributes.
void WriteTmTableAttributes(const TTmBaseObject& object, TGsXmlAttributes& attributes) {
  attributes.WriteString(u"class", Utf8ToWide(object.ClassName()), u"", false);
  attributes.WriteString(u"fields", Utf8ToWide(object.FieldNamesText()), u"", false);
}

// Multiplies by 27 and adds the capital of each character, keeping 31 bits. For "ab" that is 65 *
// 27 + 66 = 1821, the same as for "AB"; an empty text gives 0. The value stays below 2^31 between
// steps, so the 64-bit product cannot overflow and the result is not negative. Hashes are stored
// in HASHVALUE, so a change to this formula would cut off rows already saved.
std::int32_t HashText(std::u16string_view text) {
  std::uint64_t h = 0;
  for (char16_t c : text) h = (h * 27 + UpCaseChar(c)) & 2147483647u;
  return static_cast<std::int32_t>(h);
}

void RegisterTmObjectClasses() {
  auto& registry = TGsObject::ClassRegistry();
  for (const TTableClass& c : kTableClasses) {
    // Connected users are left out of the registry. Names already registered are skipped, so
    // calling this again does no harm.
    if (std::string_view(c.ClassName) == "TTmConnectedUserObject" || registry.IsRegistered(c.ClassName)) continue;
    auto make = c.Make;
    // The lambda holds its own copy of the function pointer. The object is released and wrapped
    // again because the registry expects a pointer to TGsObject, with ownership passing to the new
    // pointer.
    registry.Register(c.ClassName, [make] { return std::unique_ptr<TGsObject>(make().release()); });
  }
}

}  // namespace gs
