// The factory: the engine of a database type.
#include <filesystem>

#include "platform/unicode.h"
#include "db/sqlite_provider.h"
#include "tm/engine/tm_common.h"
#include "tm/engine/tm_engine_strings.h"
#include "tm/engine/tm_interface.h"
#include "tm/engine/tm_local.h"
#include "tm/engine/tm_rdbms.h"
#include "tm/remote/tm_broker.h"
#include "tm/remote/tm_corba.h"

namespace gs {

namespace {

[[noreturn]] void NotAvailable(TGsDatabaseType type) {
  throw TmCreateException(STmEngineNotAvailable, {Utf8ToWide(DatabaseData(type).DisplayName)});
}

// The DBMS name the connection reports; empty when its engine is missing.
WideString DbmsName(const TGsDatabase& database) {
  try {
    return CloneAs(database)->GetDBMSName();
  } catch (const ECancelException&) {
    throw;
  } catch (const Exception&) {
    return WideString();
  }
}

}  // namespace

bool IsTmTypeAvailable(TGsDatabaseType databaseType) {
  if (databaseType == dtTMServer) return IsCorbaSupportAvailable();
  return databaseType == dtDBISAM || databaseType == dtMySQL || databaseType == dtMySQL323 ||
         databaseType == dtInterbase;
}

TTmPtr CreateTranslationMemory(const AnsiString& language, std::shared_ptr<ITmCorrelator> correlator,
                               const TGsDatabase& database, TTmOptions options, bool createIfMissing) {
  TTmPtr tm;
  const TGsDatabaseType type = database.GetDatabaseType() & 0x7F;
  switch (type) {
    case dtDBISAM: {
      auto local = std::make_unique<TDBISAMTranslationMemory>(language, database, options, createIfMissing);
      local->Initialize(createIfMissing);
      tm = std::move(local);
      break;
    }
    case dtAccess: {
      const WideString dbms = DbmsName(database);
      if (dbms.empty()) NotAvailable(type);
      if (dbms != u"ACCESS" && dbms != u"MS Jet") throw TmCreateException(STmNotAccessDatabase);
      NotAvailable(type);
    }
    case dtADO: {
      const WideString dbms = DbmsName(database);
      if (dbms.empty()) NotAvailable(type);
      // A server of the MySQL family through its ODBC driver keeps the
      // memory as it does without one.
      if (dbms == u"MariaDB" || dbms == u"MySQL") {
        auto server = std::make_unique<TMySQLTranslationMemory>(language, database, options, createIfMissing);
        server->Initialize(createIfMissing);
        tm = std::move(server);
        break;
      }
      if (dbms != u"Microsoft SQL Server") throw TmCreateException(STmNotSqlServerDatabase);
      NotAvailable(type);
    }
    case dtMySQL:
    case dtMySQL323: {
      auto server = std::make_unique<TMySQLTranslationMemory>(language, database, options, createIfMissing);
      server->Initialize(createIfMissing);
      tm = std::move(server);
      break;
    }
    case dtInterbase: {
      auto server = std::make_unique<TDBExpressTranslationMemory>(language, database, options, createIfMissing);
      server->Initialize(createIfMissing);
      tm = std::move(server);
      break;
    }
    // The remote server's client runs with its own options, whatever is asked.
    case dtTMServer:
      tm = std::make_unique<TTranslationMemoryClient>(language, database);
      break;
    // The clients of Oracle and DB2 are not on this platform.
    case dtOracle:
    case dtDB2:
    // The proprietary workbench engine does not exist on this platform.
    case dtTrados:
      NotAvailable(type);
    default:
      return nullptr;
  }
  if (tm) {
    tm->SetCorrelator(std::move(correlator));
  }
  return tm;
}

TTmOptions GetDefaultTmOptions(TGsDatabaseType databaseType) {
  switch (databaseType) {
    case dtDBISAM: return tmoFuzzy;
    case dtInterbase:
    case dtOracle:
    case dtDB2:
    case dtADO:
    case dtMySQL: return tmoMultiUser | tmoFuzzy;
    default: return 0;
  }
}

bool TranslationMemoryExists(const TGsDatabase& database) {
  try {
    const TGsDatabaseType type = database.GetDatabaseType() & 0x7F;
    if (type == dtTrados) {
      std::error_code ec;
      return std::filesystem::is_regular_file(WideToUtf8(database.GetDatabaseName()), ec);
    }
    if (type == dtTMServer) return RemoteTranslationMemoryExists(database);
    if (type == dtDBISAM) {
      // Asking must not make the database file.
      std::error_code ec;
      const auto file = std::filesystem::path(WideToUtf8(database.GetDatabaseName())) / kSqliteDatabaseFile;
      if (!std::filesystem::is_regular_file(file, ec)) return false;
    }
    return CloneAs(database)->TableExists("GSINFORMATION");
  } catch (...) {
    return false;
  }
}

}  // namespace gs
