// The translation-memory statistics report: a memory's identity, its
// languages with their native and translated segment counts, its documents
// with their segments per target language and status, and its users with
// their rights and activity.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exchange/reports/document_report.h"
#include "tm/engine/tm_objects.h"

namespace gs {

// A count statement prepared once and run with new parameter values.
class ITmCountQuery {
 public:
  virtual ~ITmCountQuery() = default;
  // The first field of the single result row; the parameters are bound by
  // name, never pasted into the statement.
  virtual int Count(const std::vector<std::pair<std::string, int>>& parameters) = 0;
};

// What the report asks of an open translation memory.
class ITmStatisticsMemory {
 public:
  virtual ~ITmStatisticsMemory() = default;
  virtual WideString GetVersionText() = 0;
  // The name of the memory's database type in the database type table.
  virtual WideString GetDatabaseTypeName() = 0;
  virtual WideString GetDatabaseDisplayName() = 0;
  virtual WideString GetOptionsText() = 0;
  virtual WideString GetUserName() = 0;
  // Copies of the records.
  virtual std::vector<std::unique_ptr<TTmLanguageObject>> GetLanguages() = 0;
  virtual std::vector<std::unique_ptr<TTmUserObject>> GetUsers() = 0;
  virtual void EnumerateDocuments(const std::function<void(const TTmDocumentObject&)>& visit) = 0;
  // Rows of the segment table matching the condition, with one parameter;
  // -1 when the memory refuses to count (no read right).
  virtual int CountSegments(const std::string& condition, const std::string& parameter, int value) = 0;
  virtual std::unique_ptr<ITmCountQuery> PrepareCount(const std::string& statement) = 0;
  // The locks the user holds; none for a back end without locks.
  virtual std::vector<int> GetLockIds(int userId) = 0;
};

class TTmStatistics : public TXmlReport {
 public:
  // (user data, report, current step, total steps) -> go on.
  using TProgress = std::function<bool(void* userData, TTmStatistics& report, int current, int total)>;

  explicit TTmStatistics(ITmStatisticsMemory& memory);

  // The two statements of the document counts.
  static std::string DocumentNativesStatement();
  static std::string DocumentTranslationsStatement();
  // The language's name from the locale tables, or "%s (User defined)".
  static WideString LanguageName(const TTmLanguageObject& language);

  bool Legend = false;
  TProgress OnProgress;
  void* UserData = nullptr;

  int GetTotalSteps() const { return totalSteps_; }
  bool IsCancelled() const { return cancelled_; }
  const std::vector<std::unique_ptr<TTmLanguageObject>>& Languages() const { return languages_; }
  const std::vector<std::unique_ptr<TTmDocumentObject>>& Documents() const { return documents_; }
  const std::vector<std::unique_ptr<TTmUserObject>>& Users() const { return users_; }

  void Prepare() override;

 protected:
  void WriteBody(TGsXmlFile& xml) override;

 private:
  void Step();
  const TTmLanguageObject* FindLanguage(int id) const;
  const TTmUserObject* FindUser(int id) const;

  ITmStatisticsMemory& memory_;
  std::vector<std::unique_ptr<TTmLanguageObject>> languages_;
  std::vector<std::unique_ptr<TTmDocumentObject>> documents_;
  std::vector<std::unique_ptr<TTmUserObject>> users_;
  int totalSteps_ = 0;
  int currentStep_ = 1;
  bool cancelled_ = false;
};

}  // namespace gs
