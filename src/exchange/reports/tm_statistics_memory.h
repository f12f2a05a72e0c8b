// The statistics report's view of an open translation memory, answered by
// the memory's engine and its database.
#pragma once

#include "exchange/reports/report_tm_statistics.h"

namespace gs {

class IGsTranslationMemory;

class TEngineStatisticsMemory : public ITmStatisticsMemory {
 public:
  explicit TEngineStatisticsMemory(IGsTranslationMemory& tm) : tm_(tm) {}

  WideString GetVersionText() override;
  WideString GetDatabaseTypeName() override;
  WideString GetDatabaseDisplayName() override;
  WideString GetOptionsText() override;
  WideString GetUserName() override;
  std::vector<std::unique_ptr<TTmLanguageObject>> GetLanguages() override;
  std::vector<std::unique_ptr<TTmUserObject>> GetUsers() override;
  void EnumerateDocuments(const std::function<void(const TTmDocumentObject&)>& visit) override;
  // The report's own conditions over the segment table; the value is bound.
  int CountSegments(const std::string& condition, const std::string& parameter, int value) override;
  std::unique_ptr<ITmCountQuery> PrepareCount(const std::string& statement) override;
  std::vector<int> GetLockIds(int userId) override;

 private:
  IGsTranslationMemory& tm_;
};

}  // namespace gs
