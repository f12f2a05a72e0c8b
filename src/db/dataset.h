// The data-access layer every engine implements: values, fields, table
// datasets (positioned on one row, with Locate, First/Next, Append/Edit/Post
// and Delete), queries with ":NAME" parameters that are prepared once and
// run again with new values, and the field and index definitions of a table
// being created. Values are always carried as bound parameters; a search
// condition is a list of (field, operator, value), never SQL text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/time_stamp.h"
#include "platform/exception.h"
#include "platform/text_types.h"

namespace gs {

// Connection and schema errors of the providers and datasets.
class GsDBException : public Exception {
 public:
  using Exception::Exception;
};

enum TFieldType : std::uint8_t {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftBoolean,
  ftFloat,
  ftDateTime,
  ftBlob,
  ftMemo,
  ftWideString,
  ftLargeint,
};

// One value: NULL, an integer, a float, 8-bit text (UTF-8 where the column
// holds Unicode) or bytes.
class TGsValue {
 public:
  enum Kind : std::uint8_t { vkNull, vkInteger, vkFloat, vkText, vkBlob };
  TGsValue() = default;
  static TGsValue Null() { return TGsValue(); }
  static TGsValue Integer(std::int64_t v);
  static TGsValue Float(double v);
  static TGsValue Text(std::string bytes);
  static TGsValue Blob(std::string bytes);
  static TGsValue Wide(std::u16string_view text);  // as UTF-8 text
  // -1 becomes NULL: the convention of the nullable ID columns.
  static TGsValue NullableId(std::int64_t id);

  Kind GetKind() const { return kind_; }
  bool IsNull() const { return kind_ == vkNull; }
  std::int64_t AsInteger() const;  // NULL 0, text parsed, float truncated
  double AsFloat() const;
  std::string AsText() const;  // NULL empty, numbers in decimal
  // The bytes of a text or blob, without a copy (empty for other kinds).
  const std::string& Bytes() const { return bytes_; }
  bool operator==(const TGsValue& o) const;

 private:
  Kind kind_ = vkNull;
  std::int64_t int_ = 0;
  double float_ = 0;
  std::string bytes_;
};
using TGsValues = std::vector<TGsValue>;

struct TGsFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  bool Required = false;
};

enum TIndexOption : std::uint8_t { ixPrimary = 1, ixUnique = 2, ixCaseInsensitive = 4, ixDescending = 8 };
struct TGsIndexDef {
  std::string Name;
  std::vector<std::string> Fields;
  int Options = 0;
  // A partial index: only rows that meet the condition are in it (the
  // embedded engine; a constant of the schema, never text from outside).
  std::string Where;
};

// A table under construction, as the definition builder collects it.
struct TGsTableDef {
  std::string Name;
  std::vector<TGsFieldDef> Fields;
  std::vector<std::string> PrimaryKey;
  std::vector<TGsIndexDef> Indexes;
};

class TGsDataSet;

// The field of the current row of a dataset.
class TGsDataField {
 public:
  TGsDataField(TGsDataSet& owner, TGsFieldDef def) : owner_(&owner), def_(std::move(def)) {}
  const std::string& FieldName() const { return def_.Name; }
  TFieldType DataType() const { return def_.DataType; }
  int Size() const { return def_.Size; }
  const TGsFieldDef& Def() const { return def_; }

  bool IsNull() const { return value_.IsNull(); }
  const TGsValue& Value() const { return value_; }
  std::int64_t AsInteger() const { return value_.AsInteger(); }
  double AsFloat() const { return value_.AsFloat(); }
  bool AsBoolean() const { return value_.AsInteger() != 0; }
  TGsDateTime AsDateTime() const { return value_.AsFloat(); }
  std::string AsString() const { return value_.AsText(); }

  // Only while the dataset is being edited or inserted.
  void SetValue(TGsValue value);
  void Clear() { SetValue(TGsValue::Null()); }
  void SetInteger(std::int64_t v) { SetValue(TGsValue::Integer(v)); }
  void SetBoolean(bool v) { SetValue(TGsValue::Integer(v ? 1 : 0)); }
  void SetFloat(double v) { SetValue(TGsValue::Float(v)); }
  void SetDateTime(TGsDateTime v) { SetValue(TGsValue::Float(v)); }
  void SetString(std::string bytes) { SetValue(TGsValue::Text(std::move(bytes))); }

  bool Modified() const { return modified_; }

 private:
  friend class TGsDataSet;
  TGsDataSet* owner_;
  TGsFieldDef def_;
  TGsValue value_;
  bool modified_ = false;
};

enum TDataSetState : std::uint8_t { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TGsCompare : std::uint8_t { coEqual, coNotEqual, coLess, coLessEqual, coGreater, coGreaterEqual };
struct TGsCondition {
  std::string Field;
  TGsCompare Op = coEqual;
  TGsValue Value;
  bool CaseInsensitive = false;
};
using TGsConditions = std::vector<TGsCondition>;

// Splits "A;B;C" into its names.
std::vector<std::string> SplitFieldNames(const std::string& names);

class TGsDataSet {
 public:
  virtual ~TGsDataSet();

  virtual void Open() = 0;
  virtual void Close() = 0;
  bool Active() const { return state_ != dsInactive; }
  TDataSetState State() const { return state_; }

  virtual void First() = 0;
  virtual void Next() = 0;
  bool Eof() const { return eof_; }
  virtual int RecordCount() = 0;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TGsDataField& Field(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
  // Names compare without regard to ASCII case; GsDBException when none.
  TGsDataField& FieldByName(const std::string& name) const;
  TGsDataField* FindField(const std::string& name) const;

  // Table editing; queries refuse them.
  virtual void Append();
  virtual void Edit();
  virtual void Post();
  virtual void Cancel();
  virtual void Delete();

  // Positions on the first row (in row order) meeting every condition;
  // false (and Eof) when none does. Field names must be fields of the
  // dataset.
  virtual bool LocateWhere(const TGsConditions& conditions);
  // The classic form: key fields joined with ';' and one value per field,
  // compared for equality.
  bool Locate(const std::string& keyFields, const TGsValues& values, bool caseInsensitive = false);

  // The definitions a table is created from (filled by the builder).
  std::vector<TGsFieldDef> FieldDefs;
  std::vector<TGsIndexDef> IndexDefs;

  // The resource that named locks of rows of this dataset are keyed by: the
  // database the dataset belongs to.
  virtual std::string LockKey() const = 0;

 protected:
  void SetState(TDataSetState s) { state_ = s; }
  void SetEof(bool eof) { eof_ = eof; }
  void ClearFields();
  void ResetModified();
  std::vector<std::unique_ptr<TGsDataField>> fields_;
  // The value set while reading a row (no edit check, not modified).
  static void Load(TGsDataField& field, TGsValue value) {
    field.value_ = std::move(value);
    field.modified_ = false;
  }

 private:
  friend class TGsDataField;
  TDataSetState state_ = dsInactive;
  bool eof_ = true;
};

class TGsTableDataSet : public TGsDataSet {
 public:
  const std::string& TableName() const { return tableName_; }
  bool ReadOnly() const { return readOnly_; }
  // The version of the engine's table format ("4.00" is the older one this
  // engine still reads).
  virtual std::string TableVersion() const { return std::string(); }

 protected:
  TGsTableDataSet(std::string tableName, bool readOnly) : tableName_(std::move(tableName)), readOnly_(readOnly) {}
  std::string tableName_;
  bool readOnly_;
};

// A parameter of a query, by its name without the ':'.
struct TGsParam {
  std::string Name;
  TFieldType DataType = ftUnknown;
  TGsValue Value;
};

class TGsQuery : public TGsDataSet {
 public:
  const std::string& SQL() const { return sql_; }
  virtual void SetSQL(const std::string& sql) = 0;
  virtual void Prepare() = 0;
  virtual void Unprepare() = 0;
  bool Prepared() const { return prepared_; }
  // Runs a statement that gives no rows; RowsAffected tells how many changed.
  virtual void ExecSQL() = 0;
  int RowsAffected() const { return rowsAffected_; }

  int ParamCount() const { return static_cast<int>(params_.size()); }
  TGsParam& Param(int index) { return params_.at(static_cast<std::size_t>(index)); }
  // Case-insensitive; GsDBException when the statement has no such one.
  TGsParam& ParamByName(const std::string& name);
  TGsParam* FindParam(const std::string& name);

 protected:
  std::string sql_;
  bool prepared_ = false;
  int rowsAffected_ = 0;
  std::vector<TGsParam> params_;
};

}  // namespace gs
