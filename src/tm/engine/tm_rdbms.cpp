#include "tm/engine/tm_rdbms.h"

#include "platform/format.h"
#include "platform/unicode.h"
#include "db/server_provider.h"
#include "db/server_strings.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_schema.h"

namespace gs {

void TRDBMSTranslationMemory::BeginExclusive() { CloseConnection(); }

void TRDBMSTranslationMemory::EndExclusive() {
  // Opening an emptied database makes the schema (and its counters) again,
  // with the options the memory kept.
  CloseConnection();
  OpenTables();
}

void TRDBMSTranslationMemory::RepairTables(void*, const TTmProgressCallback&) {
  // The server keeps its own indexes whole.
}

void TDBExpressTranslationMemory::RepairTables(void* userData, const TTmProgressCallback& callback) {
  const bool connected = database_->IsConnected();
  if (!connected && !database_->Open()) throw TmException(STmDoesNotExist);
  auto q = database_->CreateQuery(
      "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME = :TABLE_NAME AND RDB$INDEX_NAME "
      "STARTING WITH :PREFIX AND (RDB$SYSTEM_FLAG IS NULL OR RDB$SYSTEM_FLAG = 0)",
      true);
  q->Param(0).Value = TGsValue::Text("GSSEGMENT");
  q->Param(1).Value = TGsValue::Text("GSSEGMENT");
  q->Open();
  std::vector<std::string> names;
  for (; !q->Eof(); q->Next()) names.push_back(q->Field(0).AsString());
  q->Close();
  const int total = static_cast<int>(names.size());
  int step = 0;
  for (const std::string& name : names) {
    ++step;
    if (callback) callback(userData, *this, Format(SServerRebuildingIndex, {Utf8ToWide(name)}), step, total);
    // Index names come from the catalogue; only plain ones are used.
    if (!IsPlainIdentifier(name)) continue;
    database_->ExecuteSQL("ALTER INDEX \"" + name + "\" INACTIVE");
    database_->ExecuteSQL("ALTER INDEX \"" + name + "\" ACTIVE");
  }
}

}  // namespace gs
