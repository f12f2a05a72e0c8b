// Memories on database servers: the tables live in a server database that a
// team shares. Rows are written and read through statements prepared once
// and run again with bound values; new IDs come from the server's own
// counters (sequences, generators), so writers on several machines never
// hand out one ID twice.
#pragma once

#include "tm/engine/tm_database.h"

namespace gs {

class TRDBMSTranslationMemory : public TDatabaseTranslationMemory {
 public:
  using TDatabaseTranslationMemory::TDatabaseTranslationMemory;

 protected:
  AnsiString GetInOperator() const override { return "="; }
  // Clearing drops and recreates the tables on a fresh connection; the
  // counters go and come with their tables.
  void BeginExclusive() override;
  void EndExclusive() override;
  void RepairTables(void* userData, const TTmProgressCallback& callback) override;
};

// MySQL and MariaDB servers, also through their ODBC driver.
class TMySQLTranslationMemory : public TRDBMSTranslationMemory {
 public:
  using TRDBMSTranslationMemory::TRDBMSTranslationMemory;

 protected:
  bool SupportsDatabaseType(TGsDatabaseType type) const override {
    return type == dtMySQL || type == dtMySQL323 || type == dtMySQL322 || type == dtADO;
  }
};

// InterBase and Firebird servers.
class TDBExpressTranslationMemory : public TRDBMSTranslationMemory {
 public:
  using TRDBMSTranslationMemory::TRDBMSTranslationMemory;

 protected:
  bool SupportsDatabaseType(TGsDatabaseType type) const override { return type == dtInterbase; }
  void RepairTables(void* userData, const TTmProgressCallback& callback) override;
};

}  // namespace gs
