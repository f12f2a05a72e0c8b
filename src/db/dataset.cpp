/*
 * Provides the parts of data access that do not depend on an engine: a value of one kind at a time
 * with lenient conversions, fields that accept changes only while their data set is being edited,
 * and lookup of fields and parameters by name. The base data set refuses changes and searches.
 * Locate turns its key fields into conditions and hands them to LocateWhere, which does the
 * search.
 */
#include "db/dataset.h"

#include <charconv>
#include <cmath>

#include "foundation/string_utils.h"
#include "platform/unicode.h"
#include "db/db_strings.h"

namespace gs {

namespace {

// Ignores case for ASCII letters only; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

TGsValue TGsValue::Integer(std::int64_t v) {
  TGsValue r;
  r.kind_ = vkInteger;
  r.int_ = v;
  return r;
}
TGsValue TGsValue::Float(double v) {
  TGsValue r;
  r.kind_ = vkFloat;
  r.float_ = v;
  return r;
}
TGsValue TGsValue::Text(std::string bytes) {
  TGsValue r;
  r.kind_ = vkText;
  r.bytes_ = std::move(bytes);
  return r;
}
TGsValue TGsValue::Blob(std::string bytes) {
  TGsValue r;
  r.kind_ = vkBlob;
  r.bytes_ = std::move(bytes);
  return r;
}
// Kept as UTF-8 text, so it equals a Text value with the same bytes.
TGsValue TGsValue::Wide(std::u16string_view text) { return Text(WideToUtf8(text)); }
// The id -1 stands for no id and becomes null; 0 stays a number.
TGsValue TGsValue::NullableId(std::int64_t id) { return id == -1 ? Null() : Integer(id); }

// Never fails: floats lose their fraction (2.9 gives 2), text yields its leading number ("12abc"
// gives 12), and text without one or out of range gives 0, as do null and blobs.
std::int64_t TGsValue::AsInteger() const {
  switch (kind_) {
    case vkInteger: return int_;
    case vkFloat: return static_cast<std::int64_t>(float_);
    case vkText: {
      std::int64_t v = 0;
      std::from_chars(bytes_.data(), bytes_.data() + bytes_.size(), v);
      return v;
    }
    default: return 0;
  }
}

double TGsValue::AsFloat() const {
  switch (kind_) {
    case vkInteger: return static_cast<double>(int_);
    case vkFloat: return float_;
    case vkText: {
      double v = 0;
      std::from_chars(bytes_.data(), bytes_.data() + bytes_.size(), v);
      return v;
    }
    default: return 0;
  }
}

std::string TGsValue::AsText() const {
  switch (kind_) {
    case vkInteger: return std::to_string(int_);
    case vkFloat: {
      char buf[64];
      // Writes the shortest text that reads back as the same number, whatever the locale.
      auto res = std::to_chars(buf, buf + sizeof buf, float_);
      return std::string(buf, res.ptr);
    }
    case vkText:
    case vkBlob: return bytes_;
    default: return std::string();
  }
}

bool TGsValue::operator==(const TGsValue& o) const {
  // Kinds are not converted, so the integer 1 differs from the float 1.0.
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case vkNull: return true;
    case vkInteger: return int_ == o.int_;
    case vkFloat: return float_ == o.float_;
    default: return bytes_ == o.bytes_;
  }
}

// Empty parts are dropped: "A;;B;" gives A and B. Spaces are kept.
std::vector<std::string> SplitFieldNames(const std::string& names) {
  std::vector<std::string> r;
  std::string cur;
  for (char c : names) {
    if (c == ';') {
      if (!cur.empty()) r.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) r.push_back(cur);
  return r;
}

void TGsDataField::SetValue(TGsValue value) {
  const TDataSetState s = owner_->State();
  // Checked first, so a refused write changes neither the value nor the modified flag.
  if (s != dsEdit && s != dsInsert) throw GsDBException(SDbNotEditing);
  value_ = std::move(value);
  modified_ = true;
}

TGsDataSet::~TGsDataSet() = default;

TGsDataField* TGsDataSet::FindField(const std::string& name) const {
  for (const auto& f : fields_)
    if (SameName(f->FieldName(), name)) return f.get();
  return nullptr;
}

TGsDataField& TGsDataSet::FieldByName(const std::string& name) const {
  TGsDataField* f = FindField(name);
  if (!f) throw GsDBException(SDbFieldNotFound, {name});
  return *f;
}

void TGsDataSet::ClearFields() {
  // Uses Load because SetValue would throw outside an edit.
  for (auto& f : fields_) Load(*f, TGsValue::Null());
}

void TGsDataSet::ResetModified() {
  for (auto& f : fields_) f->modified_ = false;
}

// Defaults for a read-only data set. Since no edit can begin, Post throws and Cancel has nothing
// to undo.
void TGsDataSet::Append() { throw GsDBException(SDbReadOnly); }
void TGsDataSet::Edit() { throw GsDBException(SDbReadOnly); }
void TGsDataSet::Post() { throw GsDBException(SDbNotEditing); }
void TGsDataSet::Cancel() {}
void TGsDataSet::Delete() { throw GsDBException(SDbReadOnly); }
bool TGsDataSet::LocateWhere(const TGsConditions&) { throw GsDBException(SDbReadOnly); }

// Pairs names and values by position. A name without a value is compared with null, and surplus
// values are ignored.
bool TGsDataSet::Locate(const std::string& keyFields, const TGsValues& values, bool caseInsensitive) {
  const std::vector<std::string> names = SplitFieldNames(keyFields);
  TGsConditions conditions;
  for (std::size_t i = 0; i < names.size(); ++i)
    conditions.push_back({names[i], coEqual, i < values.size() ? values[i] : TGsValue::Null(), caseInsensitive});
  return LocateWhere(conditions);
}

TGsParam* TGsQuery::FindParam(const std::string& name) {
  std::string_view n = name;
  // One leading colon is skipped, so ":Id" and "Id" find the same parameter.
  if (!n.empty() && n.front() == ':') n.remove_prefix(1);
  for (auto& p : params_)
    if (SameName(p.Name, n)) return &p;
  return nullptr;
}

TGsParam& TGsQuery::ParamByName(const std::string& name) {
  TGsParam* p = FindParam(name);
  if (!p) throw GsDBException(SDbParamNotFound, {name});
  return *p;
}

}  // namespace gs
