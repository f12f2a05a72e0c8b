// The database target: text columns of tables in the user's database. The
// project names one connection and a list of tables, each with the method
// that says where its translations live (language columns beside the
// native ones, a table per language, rows per language in the same table,
// or a copy of the whole database per language). Scanning reads the native
// texts into a table node per table and a field node per column; building
// writes the current language back by the table's method.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/xml_object.h"
#include "project/model/nodes.h"
#include "project/targets/targets.h"
#include "platform/text_types.h"

namespace gs {

class TGsDatabase;
class TStringLink;

enum TDatabaseMethod : std::uint8_t {
  dmExcluded = 0,
  dmLocalizedColumns = 1,
  dmLanguageTable = 2,
  dmLanguageRows = 3,
  dmDatabaseCopy = 4,
};

// Base of the table and field entries: a name, the locale code the entry
// stands for (language columns and tables) and owned children in order.
class TGsDatabaseObject : public TGsXmlObject {
 public:
  TGsDatabaseObject() = default;
  ~TGsDatabaseObject() override;

  WideString Name;
  WideString Lang;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  TGsDatabaseObject* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)).get(); }
  TGsDatabaseObject* AddChild(std::unique_ptr<TGsDatabaseObject> child);
  void ClearChildren() { children_.clear(); }

  const TGsFieldTable* GetFieldTable() const override;
  void Assign(const TGsObject& source) override;
  bool IsEqual(const TGsObject& other) const override;
  TGsXmlTagKind GetTagKind() const override { return children_.empty() ? xkEmpty : xkBlock; }
  void WriteChildren(TGsXmlFile& file) const override;

  // The element under the entry's own tag.
  virtual void WriteAsChild(TGsXmlFile& file) const { WriteToXml(file); }
  // The older upper-case project form.
  virtual void ReadOldTag(TGsXmlTag& tag) = 0;

  // The name of an older element: the text of its "NAME" child, except
  // that an "EXCLUDED" element is itself the name.
  static WideString OldName(TGsXmlTag& tag);

 private:
  std::vector<std::unique_ptr<TGsDatabaseObject>> children_;
};

// One column; for a table of the localized-columns method its children are
// the native column's language columns.
class TGsDatabaseField : public TGsDatabaseObject {
  GS_OBJECT(TGsDatabaseField)
 public:
  bool Tagged = false;
  std::uint8_t Type = 0;  // TFieldType

  TGsDatabaseField* GetField(int index) const { return static_cast<TGsDatabaseField*>(GetChild(index)); }
  // The language column whose locale code equals the code; nil when none.
  TGsDatabaseField* FindLanguageColumn(const WideString& code) const;

  WideString GetTagName() const override { return u"field"; }
  const TGsFieldTable* GetFieldTable() const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void ReadOldTag(TGsXmlTag& tag) override;
};

// The project-file names of the field types, and back; an unknown name
// gives nothing.
WideString FieldTypeName(std::uint8_t type);
std::optional<std::uint8_t> FieldTypeFromName(std::u16string_view name);

// One table: its method, key, comment and language-id columns, its fields
// and, for the table-per-language method, its language tables.
class TGsDatabaseTable : public TGsDatabaseObject {
  GS_OBJECT(TGsDatabaseTable)
 public:
  std::uint8_t Method = dmExcluded;
  WideString Comment;
  WideString LangId;

  const WideString& GetKey() const { return key_; }
  // Also fills the key list: split at ';' and at blanks, a double-quoted
  // part kept whole.
  void SetKey(const WideString& key);
  const std::vector<WideString>& KeyList() const { return keyList_; }

  // The field children (not the language tables).
  std::vector<TGsDatabaseField*> Fields() const;
  std::vector<TGsDatabaseField*> TaggedFields() const;
  TGsDatabaseField* FindField(const WideString& name) const;
  // The language table whose locale code equals the code; nil when none.
  TGsDatabaseTable* FindLanguageTable(const WideString& code) const;

  WideString GetTagName() const override { return u"table"; }
  const TGsFieldTable* GetFieldTable() const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  void ReadOldTag(TGsXmlTag& tag) override;

 private:
  WideString key_;
  std::vector<WideString> keyList_;
};

// Table name -> table, sorted by name without regard to case; a second
// name equal to an earlier one but for case is not added.
class TGsDatabaseTables {
 public:
  int Count() const { return static_cast<int>(tables_.size()); }
  TGsDatabaseTable* GetTable(int index) const { return tables_.at(static_cast<std::size_t>(index)).get(); }
  // Takes the table under its name; false (and the table freed) when the
  // name is already there.
  bool Add(std::unique_ptr<TGsDatabaseTable> table);
  void Clear() { tables_.clear(); }
  void CopyFrom(const TGsDatabaseTables& other);
  void Assign(const TGsDatabaseTables& other);
  bool IsEqualTo(const TGsDatabaseTables& other) const;
  TGsDatabaseTable* FindTable(std::u16string_view name) const;
  // Every child of the older "TABLES" element becomes a table.
  void ReadOldTag(TGsXmlTag& tag);

 private:
  std::vector<std::unique_ptr<TGsDatabaseTable>> tables_;
};

class TDatabaseNode : public TNode {
 public:
  AnsiString GetXliffDataType() const override { return {}; }
  TStringLink* FindOrCreateLink(const WideString& name);
};

class TDatabaseFieldNode : public TDatabaseNode {
  GS_OBJECT(TDatabaseFieldNode)
 public:
  ~TDatabaseFieldNode() override;
  const TBitmap* GetBitmap() const override;
};

class TDatabaseTarget;

// One processed table; the scan and build of its method live here.
class TDatabaseTableNode : public TDatabaseNode {
  GS_OBJECT(TDatabaseTableNode)
 public:
  ~TDatabaseTableNode() override;
  const TBitmap* GetBitmap() const override;

  // Set by a build when a written column is a BLOB (or memo) column; such
  // a build edits through table datasets.
  bool BlobMode = false;

  TDatabaseTarget* GetDatabaseTarget() const;
  TGsDatabaseTable* GetTable() const;
  TDatabaseFieldNode* FindOrCreateFieldNode(const WideString& name);
  void MarkAllUsed();

  // The four methods (the connection is open).
  void UpdateLocalizedColumns(TGsDatabase& db, TGsDatabaseTable& table, bool build, int importAction);
  void UpdateLanguageTable(TGsDatabase& db, TGsDatabaseTable& table, bool build);
  void ImportLanguageTables(TGsDatabase& db, TGsDatabaseTable& table, int action);
  void UpdateLanguageRows(TGsDatabase& db, TGsDatabaseTable& table, bool build);
  void ImportLanguageRows(TGsDatabase& db, TGsDatabaseTable& table, int action);
  void UpdateDatabaseCopy(TGsDatabase& db, TGsDatabaseTable& table, bool build, TGsDatabase* copy);
};

class TDatabaseTarget : public TTarget {
  GS_OBJECT(TDatabaseTarget)
 public:
  TDatabaseTarget();
  ~TDatabaseTarget() override;

  const TGsFieldTable* GetFieldTable() const override;
  void WriteChildren(TGsXmlFile& file) const override;
  void ReadFromTag(TGsXmlTag& tag) override;
  const TBitmap* GetBitmap() const override;
  WideString GetKindName() const override;
  std::uint16_t GetFileCategories() const override { return 128; }
  int GetFileTypeCount() const override { return 0; }
  const TFileData& GetFileType(int index) const override;
  WideString GetOriginalName() const override { return {}; }
  std::string GetDefaultProjectFileName() const override;
  bool Prepare(bool, int& subSteps) override { return CountWork(subSteps); }
  void Process(bool build) override;

  // The estimate of Process's steps; false when the connection does not open.
  bool CountWork(int& count);
  // The older project form: the connection, the target's name and the tables.
  void ReadDatabase(TGsXmlTag& element);

  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(const std::string& name) { fileName_ = name; }
  TGsDatabase& Connection() const { return *connection_; }
  const TGsDatabaseTables& Tables() const { return tables_; }
  int TableCount() const { return tables_.Count(); }
  TGsDatabaseTable* GetTable(int index) const { return tables_.GetTable(index); }
  TGsDatabaseTable* FindTable(std::u16string_view name) const { return tables_.FindTable(name); }
  bool HasCopyTables() const;
  std::uint8_t GetRescanAction() const { return rescanAction_; }
  std::uint8_t GetIncompleteRowAction() const { return incompleteRowAction_; }
  // Each copies the value in only when it differs and then marks the
  // document modified. A connection differs also by its user name and
  // password.
  void SetDatabase(const TGsDatabase& connection);
  void SetTables(const TGsDatabaseTables& tables);
  void SetRescanAction(std::uint8_t value);
  void SetIncompleteRowAction(std::uint8_t value);
  // Set by the project wizard on a new target: the first scan imports the
  // translations already in the database.
  bool GetFirstScan() const { return firstScan_; }
  void SetFirstScan(bool value) { firstScan_ = value; }
  // Not saved: writes through statements even on a connection that edits
  // through table datasets (statements are what server engines use).
  bool PreferStatements = false;

  // Recognises a language column such as Title_de beside Title.
  static bool GetColumnLanguage(const WideString& baseName, const WideString& columnName, AnsiString& code);
  TDatabaseTableNode* FindOrCreateTableNode(const WideString& tableName);
  // The per-language copy of the database for the current language (copied
  // when building).
  std::unique_ptr<TGsDatabase> CreateLocalizedDatabase(bool build);

 private:
  std::string fileName_;
  TGsDatabaseTables tables_;
  std::unique_ptr<TGsDatabase> connection_;
  std::uint8_t rescanAction_ = 0;
  std::uint8_t incompleteRowAction_ = 0;
  bool firstScan_ = false;
};

// The status of translations imported from a database (the options' import
// status).
TTranslationStatus DatabaseImportStatus();

// Enters the node and target classes in their registries (idempotent); a
// program calls it at start-up.
void RegisterDatabaseTarget();

}  // namespace gs
