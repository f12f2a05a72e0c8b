/*
 * Answers the statistics report's questions from an open translation memory. Texts, record lists
 * and lock ids come from the engine itself, while counts run as SQL on its database through
 * TEngineCountQuery. The memory is held by reference and must outlive this object.
 */
#include "exchange/reports/tm_statistics_memory.h"

#include "platform/unicode.h"
#include "tm/engine/tm_interface.h"

namespace gs {

namespace {

// Owns one query and runs it again with new values. A parameter name that the query lacks is
// skipped silently, and a parameter left out of the list is not touched, so callers should pass
// the full set each time.
class TEngineCountQuery : public ITmCountQuery {
 public:
  explicit TEngineCountQuery(std::unique_ptr<TGsQuery> query) : query_(std::move(query)) {}
  int Count(const std::vector<std::pair<std::string, int>>& parameters) override {
    // Closed before the values change, so that Open runs the statement with the new ones instead
    // of keeping an earlier result.
    query_->Close();
    for (const auto& [name, value] : parameters)
      if (TGsParam* param = query_->FindParam(name)) param->Value = TGsValue::Integer(value);
    query_->Open();
    // An empty result or a NULL field counts as 0, which keeps -1 free for the refusal in
    // CountSegments.
    const int n = query_->Eof() || query_->Field(0).IsNull() ? 0 : static_cast<int>(query_->Field(0).AsInteger());
    query_->Close();
    return n;
  }

 private:
  std::unique_ptr<TGsQuery> query_;
};

}  // namespace

WideString TEngineStatisticsMemory::GetVersionText() { return tm_.GetVersionText(); }

WideString TEngineStatisticsMemory::GetDatabaseTypeName() {
  const TGsDatabase* db = tm_.GetDatabase();
  return db ? Utf8ToWide(DatabaseData(db->GetDatabaseType()).DisplayName) : WideString();
}

WideString TEngineStatisticsMemory::GetDatabaseDisplayName() {
  TGsDatabase* db = tm_.GetDatabase();
  return db ? db->GetDisplayName() : WideString();
}

WideString TEngineStatisticsMemory::GetOptionsText() { return tm_.GetOptionsText(); }
WideString TEngineStatisticsMemory::GetUserName() { return tm_.GetUserName(); }

std::vector<std::unique_ptr<TTmLanguageObject>> TEngineStatisticsMemory::GetLanguages() {
  std::vector<std::unique_ptr<TTmLanguageObject>> list;
  tm_.GetLanguages(list, true);
  return list;
}

std::vector<std::unique_ptr<TTmUserObject>> TEngineStatisticsMemory::GetUsers() {
  std::vector<std::unique_ptr<TTmUserObject>> list;
  tm_.GetUsers(list);
  return list;
}

void TEngineStatisticsMemory::EnumerateDocuments(const std::function<void(const TTmDocumentObject&)>& visit) {
  tm_.Enumerate("TTmDocumentObject", false, nullptr, [&](void*, IGsTranslationMemory&, TTmBaseObject& record) {
    // Records of another type are passed over instead of reaching the visitor.
    if (const auto* document = dynamic_cast<const TTmDocumentObject*>(&record)) visit(*document);
    return true;
  });
}

// The condition becomes part of the SQL text, so it must be a fixed string that names the
// parameter; only the value is bound. "LANGID=:LANGID" with "LANGID" and 7 counts the segments of
// language 7.
int TEngineStatisticsMemory::CountSegments(const std::string& condition, const std::string& parameter, int value) {
  if (!(tm_.GetUserRights() & tmrRead) || !tm_.GetDatabase()) return -1;
  TEngineCountQuery query(tm_.GetDatabase()->CreateQuery("SELECT COUNT(*) FROM GSSEGMENT WHERE " + condition, true));
  return query.Count({{parameter, value}});
}

std::unique_ptr<ITmCountQuery> TEngineStatisticsMemory::PrepareCount(const std::string& statement) {
  if (!tm_.GetDatabase()) return nullptr;
  return std::make_unique<TEngineCountQuery>(tm_.GetDatabase()->CreateQuery(statement, true));
}

std::vector<int> TEngineStatisticsMemory::GetLockIds(int userId) {
  std::vector<int> ids;
  tm_.GetLockIds(userId, ids);
  return ids;
}

}  // namespace gs
