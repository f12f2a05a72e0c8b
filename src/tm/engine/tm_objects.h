// The tables of a translation-memory database and the objects that carry
// their rows: table and query names, the class of each table, the classes'
// fields, how each finds, reads, writes, updates and deletes its row in a
// table dataset, the statements the relational engines insert and update
// with, the XML form of a backup, and the class factory that is the only way
// to make an object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/time_stamp.h"
#include "foundation/xml_object.h"
#include "db/dataset.h"

namespace gs {

enum TTmTableIndex : std::uint8_t {
  tiBlockWord,
  tiConnectedUser,
  tiContext,
  tiContextLink,
  tiDictionary,
  tiDictionaryLanguage,
  tiDocument,
  tiDocumentLanguage,
  tiInformation,
  tiLanguage,
  tiLock,
  tiMap,
  tiMapsHeader,
  tiRule,
  tiRuleList,
  tiSegment,
  tiSegmentLink,
  tiSegmentStem,
  tiStemLink,
  tiStem,
  tiUser,
  tiWord,
  tiWordLink,
};
constexpr int kTmTableCount = 23;
constexpr std::uint8_t kNoTmTable = 255;
extern const char* const TmTableNames[kTmTableCount];

constexpr int kTmQueryCount = 11;
extern const char* const TmQueryNames[kTmQueryCount];
extern const char* const TmQueryTexts[kTmQueryCount];

// User rights, one bit each in a user's policy.
enum TTmRight : std::uint8_t {
  trRead,
  trUpdate,
  trInsert,
  trDelete,
  trDrop,
  trMap,
  trLock,
  trAdministrator,
};
constexpr std::uint8_t kPolicyReadOnly = 33, kPolicyReadWrite = 47, kPolicyAdministrator = 255;

// Only the factory makes objects.
class TTmFactoryToken {
  TTmFactoryToken() = default;
  friend struct TTmFactory;
};

class TTmBaseObject;
// What a cascading delete asks before a row goes: the engine deletes the
// rows that depend on it (object, its ID, and the caller's two values).
using TTmDeleteHandler = std::function<bool(TTmBaseObject& object, int id, int a, int b)>;

#define TM_OBJECT(Class)                                              \
 public:                                                              \
  static const char* StaticClassName() { return #Class; }             \
  const char* ClassName() const override { return #Class; }           \
  std::unique_ptr<::gs::TGsObject> CreateSameClass() const override;  \
  explicit Class(::gs::TTmFactoryToken token);

class TTmBaseObject : public TGsXmlObject {
  TM_OBJECT(TTmBaseObject)
 public:
  std::string TableName;
  std::vector<std::string> FieldNames;  // the XML field names, in order

  std::string FieldNamesText() const;  // joined with ';'

  virtual bool Locate(TGsDataSet& dataset);
  virtual void WriteChanges(TGsDataSet& dataset);
  virtual bool BeforeDelete(int a, int b, const TTmDeleteHandler& handler);
  // The declared fields' names, and their columns read and written (all of
  // them, or for WriteChanges those an update writes).
  virtual void DefineFields(std::vector<std::string>& names);
  virtual void ReadRow(const TGsDataSet& dataset);
  virtual void WriteRow(TGsDataSet& dataset);
  virtual void DeleteRow(TGsDataSet& dataset);
  virtual bool DeleteCascade(TGsDataSet& dataset, int a, int b, const TTmDeleteHandler& handler);
  virtual void GetInsertSql(std::string& statement, TGsValues& parameters) const;
  virtual void GetUpdateSql(std::string& statement, TGsValues& parameters) const;
  bool Refresh(TGsDataSet& dataset);
  void Update(TGsDataSet& dataset);

  TGsXmlTagKind GetTagKind() const override { return xkEmpty; }
  // The declared fields by their names; a row of an older backup, whose
  // attributes are named by the fields' positions ("0", "1", ...), reads
  // the same.
  void ReadFromTag(TGsXmlTag& tag) override;

 protected:
  friend struct TTmFactory;
  void Initialize();
};

class TTmIdObject : public TTmBaseObject {
  TM_OBJECT(TTmIdObject)
 public:
  std::int32_t Id = -1;
  bool GeneratedId = false;
  bool Locate(TGsDataSet& dataset) override;
  bool BeforeDelete(int a, int b, const TTmDeleteHandler& handler) override;
  void WriteRow(TGsDataSet& dataset) override;
  void Assign(const TGsObject& source) override;
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmLinkObject : public TTmBaseObject {
  TM_OBJECT(TTmLinkObject)
 public:
  std::int32_t Left = -1, Right = -1;
  virtual const char* GetLeftField() const { return ""; }
  virtual const char* GetRightField() const { return ""; }
  bool Locate(TGsDataSet& dataset) override;
  void ReadRow(const TGsDataSet& dataset) override;
  void WriteRow(TGsDataSet& dataset) override;
  void GetInsertSql(std::string& statement, TGsValues& parameters) const override;
  const TGsFieldTable* GetFieldTable() const override;
};

#define TM_LINK(Class, LeftColumn, RightColumn)                        \
  class Class : public TTmLinkObject {                                 \
    TM_OBJECT(Class)                                                   \
   public:                                                             \
    const char* GetLeftField() const override { return LeftColumn; }   \
    const char* GetRightField() const override { return RightColumn; } \
  };
TM_LINK(TTmSegmentLinkObject, "DOCUMENTID", "SEGMENTID")
TM_LINK(TTmStemLinkObject, "STEMID", "SEGMENTSTEMID")
TM_LINK(TTmContextLinkObject, "CONTEXTID", "DOCUMENTID")
TM_LINK(TTmDictionaryLanguageObject, "DICTIONARYID", "LANGID")
TM_LINK(TTmDocumentLanguageObject, "DOCUMENTID", "LANGID")
TM_LINK(TTmWordLinkObject, "DICTIONARYID", "WORD")
#undef TM_LINK

class TTmAuthoredObject : public TTmIdObject {
  TM_OBJECT(TTmAuthoredObject)
 public:
  std::int32_t AuthorId = -1;
  TGsDateTime Created = 0;
  bool LocateByAuthor(int authorId, TGsDataSet& dataset);
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmEditObject : public TTmIdObject {
  TM_OBJECT(TTmEditObject)
 public:
  bool Loading = false;
  std::function<void(TTmEditObject&)> OnChange;
  std::int32_t EditorId() const { return editorId_; }
  TGsDateTime Changed() const { return changed_; }
  void SetEditorId(std::int32_t v);
  void SetChanged(TGsDateTime v);
  const TGsFieldTable* GetFieldTable() const override;

 protected:
  // The editor and time as a row holds them, without telling anyone.
  void LoadEdit(std::int32_t editorId, TGsDateTime changed) {
    editorId_ = editorId;
    changed_ = changed;
  }

 private:
  std::int32_t editorId_ = -1;
  TGsDateTime changed_ = 0;
};

class TTmMapObject : public TTmIdObject {
  TM_OBJECT(TTmMapObject)
 public:
  AnsiString Data;
  std::int32_t HeaderId = -1;
  void DefineFields(std::vector<std::string>& names) override;
  void ReadRow(const TGsDataSet& dataset) override;
  void WriteRow(TGsDataSet& dataset) override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
};

class TTmStemObject : public TTmIdObject {
  TM_OBJECT(TTmStemObject)
 public:
  WideString Data;
  int FindByData(TGsDataSet& dataset);
  void GetInsertSql(std::string& statement, TGsValues& parameters) const override;
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmSegmentStemObject : public TTmStemObject {
  TM_OBJECT(TTmSegmentStemObject)
};

class TTmRuleObject : public TTmIdObject {
  TM_OBJECT(TTmRuleObject)
 public:
  WideString Name;
  std::int32_t RuleListId = -1;
  WideChar StopChar = 0;
  std::int32_t LeadingChars = 0, LeadingWords = 0, TrailingSpaces = 0, Flags = 0;
  void WriteChanges(TGsDataSet& dataset) override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmLanguageObject : public TTmIdObject {
  TM_OBJECT(TTmLanguageObject)
 public:
  AnsiString Lang, Country, Script, Variant;
  bool IsDefaultCountry = false;
  int FindLanguage(TGsDataSet& dataset);
  void SetLocaleCode(const AnsiString& code);
  AnsiString GetLocaleCode() const;
  void UpdateDefaultCountry();
  void ReadRow(const TGsDataSet& dataset) override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void Assign(const TGsObject& source) override;
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmLockObject : public TTmAuthoredObject {
  TM_OBJECT(TTmLockObject)
};

class TTmMapHeaderObject : public TTmEditObject {
  TM_OBJECT(TTmMapHeaderObject)
 public:
  std::int16_t PageCount = 0;
  void WriteChanges(TGsDataSet& dataset) override;
  void ReadRow(const TGsDataSet& dataset) override;
  void WriteRow(TGsDataSet& dataset) override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
};

class TTmStemmedObject : public TTmEditObject {
  TM_OBJECT(TTmStemmedObject)
 public:
  std::int32_t Node = -1, StemId = -1, LangId = -1, LockId = -1;
  std::uint8_t Status = 0;
  bool Native = false;
  const WideString& Data() const { return data_; }
  virtual void SetData(const WideString& text);
  int FindByData(TGsDataSet& dataset);
  const TGsFieldTable* GetFieldTable() const override;

 protected:
  WideString data_;
};

class TTmWordObject : public TTmStemmedObject {
  TM_OBJECT(TTmWordObject)
};

using TTmHashFunction = std::int32_t (*)(std::u16string_view text);

// Where the columns of a segment row stand among a dataset's fields, found
// once for a result that reads many rows.
struct TTmSegmentColumns {
  explicit TTmSegmentColumns(const TGsDataSet& dataset);
  // Every column is there (else a row is read by the columns' names, which
  // tells what is missing).
  bool Complete = false;
  int Id = -1, EditorId = -1, Changed = -1, Node = -1, StemId = -1, Data = -1, LangId = -1, Status = -1,
      Native = -1, LockId = -1, HashValue = -1, DataL = -1, Mapped = -1, Hotkey = -1;
};

class TTmSegmentObject : public TTmStemmedObject {
  TM_OBJECT(TTmSegmentObject)
 public:
  TTmHashFunction HashFunction = nullptr;
  std::int32_t HashValue = 0;
  bool Mapped = false;
  WideChar Hotkey = 0;
  const WideString& LongData() const { return longData_; }
  void SetLongData(const WideString& text);
  // Stores the text without its hotkey marker and the marked character.
  void SetData(const WideString& text) override;
  // The stored text as a person reads it (with the marker back).
  WideString SegmentDisplayText() const;
  using TTmStemmedObject::ReadRow;
  // The same by the columns' places.
  void ReadRow(const TGsDataSet& dataset, const TTmSegmentColumns& columns);
  void GetInsertSql(std::string& statement, TGsValues& parameters) const override;
  void GetUpdateSql(std::string& statement, TGsValues& parameters) const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  const TGsFieldTable* GetFieldTable() const override;

 private:
  WideString longData_;
};

class TTmUserObject : public TTmIdObject {
  TM_OBJECT(TTmUserObject)
 public:
  WideString Name, FullName;
  AnsiString Password;  // the stored form: a salted hash (older rows: enciphered)
  bool Active = false;
  std::uint8_t Policy = 0;
  // Stores a new salted hash of the password; an empty password is kept
  // as an empty text.
  void SetPassword(const WideString& plain);
  // Whether the password is the user's, compared exactly. needsRehash:
  // the stored form is an older one and should be replaced by a hash.
  bool CheckPassword(const WideString& plain, bool& needsRehash) const;
  WideString PolicyName() const;
  WideString RightsText() const;
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmLDependentObject : public TTmAuthoredObject {
  TM_OBJECT(TTmLDependentObject)
 public:
  std::int32_t LangId = -1;
  WideString Name, Description;
  virtual int FindByName(TGsDataSet& dataset);
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmContextObject : public TTmLDependentObject {
  TM_OBJECT(TTmContextObject)
};
class TTmDictionaryObject : public TTmLDependentObject {
  TM_OBJECT(TTmDictionaryObject)
};
class TTmRuleListObject : public TTmLDependentObject {
  TM_OBJECT(TTmRuleListObject)
};

class TTmDocumentObject : public TTmLDependentObject {
  TM_OBJECT(TTmDocumentObject)
 public:
  std::int32_t RuleListId = -1;
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmConnectedUserObject : public TTmBaseObject {
  TM_OBJECT(TTmConnectedUserObject)
 public:
  std::int32_t UserId = -1;
  TGsDateTime Created = 0;
  bool Locate(TGsDataSet& dataset) override;
  void ReadRow(const TGsDataSet& dataset) override;
  void WriteRow(TGsDataSet& dataset) override;
  TGsXmlTagKind GetTagKind() const override { return xkNone; }
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
};

class TTmInformationObject : public TTmBaseObject {
  TM_OBJECT(TTmInformationObject)
 public:
  AnsiString Name, Data;
  bool Locate(TGsDataSet& dataset) override;
  TGsXmlTagKind GetTagKind() const override { return Name == "OPTIONS" ? xkNone : xkEmpty; }
  const TGsFieldTable* GetFieldTable() const override;
};

class TTmBlockWordObject : public TTmBaseObject {
  TM_OBJECT(TTmBlockWordObject)
 public:
  std::int32_t LangId = -1;
  WideString Data;
  std::int32_t Count = 0;
  bool Locate(TGsDataSet& dataset) override;
  bool IsEqual(const TGsObject& other) const override;
  const TGsFieldTable* GetFieldTable() const override;
};

struct TTmFactory {
  template <class T>
  static std::unique_ptr<T> Make() {
    std::unique_ptr<T> object(new T(TTmFactoryToken()));
    object->Initialize();
    return object;
  }
};

template <class T>
std::unique_ptr<T> CreateTmObject() {
  return TTmFactory::Make<T>();
}
// The object of a table; nullptr for an index outside 0..22.
std::unique_ptr<TTmBaseObject> CreateTmObject(int tableIndex);
// By class name (a backup's "class"); nullptr for a name outside the model.
std::unique_ptr<TTmBaseObject> CreateTmObjectOfClass(std::string_view className);
std::unique_ptr<TTmBaseObject> CloneTmObject(const TTmBaseObject& object);

// The first table (in index order) whose class the object is or descends
// from; kNoTmTable when none.
std::uint8_t TmTableIndexOfObject(const TTmBaseObject& object);
std::uint8_t TmTableIndexOfClass(std::string_view className);
std::string TmTableName(int tableIndex);
std::string TmTableNameOfClass(std::string_view className);
// Case-insensitive; -1 when none.
int TmTableIndexOfName(std::string_view tableName);
void WriteTmTableAttributes(const TTmBaseObject& object, TGsXmlAttributes& attributes);
// The 31-bit hash of the upper-cased text.
std::int32_t HashText(std::u16string_view text);
// Enters the 22 classes a backup may name in the object registry (once).
void RegisterTmObjectClasses();

}  // namespace gs
