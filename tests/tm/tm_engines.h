// Test support: the engines a memory suite runs on. "Local" is the embedded
// engine in a folder; "MariaDb" and "Firebird" a database on the run's
// private server of that kind, emptied for each test; "MariaDbOdbc" the
// MariaDB database reached through its ODBC driver; "Remote" the memory of
// the remote server's client, served by the test server (a fresh memory for
// each test) through the process's private naming service.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/unicode.h"
#include "db/database.h"
#include "tm/engine/tm_interface.h"
#include "tools/corba_fixture.h"
#include "tools/server_fixtures.h"

namespace gs::tm_test {

inline const std::vector<const char*>& MemoryEngines() {
  static const std::vector<const char*> engines = {"Local", "MariaDb", "Firebird", "MariaDbOdbc"};
  return engines;
}

// The engines a memory's content suite runs on: the database engines, and
// the remote server's client, which keeps no tables of its own.
inline const std::vector<const char*>& MemoryContentEngines() {
  static const std::vector<const char*> engines = {"Local", "MariaDb", "Firebird", "MariaDbOdbc", "Remote"};
  return engines;
}

inline bool IsRemoteEngine(const char* engine) { return std::string(engine) == "Remote"; }

// Logs in as a memory of the engine wants: the built-in user of a
// single-user memory, the test server's user on the remote server.
inline bool LogIn(IGsTranslationMemory& tm) {
  WideString name, password;
  if (tm.GetDatabase() && tm.GetDatabase()->GetDatabaseType() == dtTMServer) {
    name = Utf8ToWide(testing_tools::TRemoteMemoryServer::kUser);
    password = Utf8ToWide(testing_tools::TRemoteMemoryServer::kPassword);
  }
  return tm.Login(name, password, false);
}

// The connection of a fresh memory on the process's test server.
inline std::unique_ptr<TGsDatabase> RemoteDatabase(std::string* whyNot) {
  static testing_tools::TRemoteMemoryServer server;
  static bool started = false;
  std::string why;
  const bool running = started ? server.StartServer(&why) : (started = server.Start(&why));
  if (!running) {
    started = false;
    if (whyNot) *whyNot = why;
    return nullptr;
  }
  return std::make_unique<TGsDatabase>(dtTMServer, "", Utf8ToWide(std::to_string(server.Port())),
                                       Utf8ToWide(server.Host()), u"", u"", u"", false);
}

// Drops every table and ID counter of the server database.
inline void EmptyServerDatabase(TGsDatabase& db) {
  std::vector<std::string> tables;
  db.GetTableNames(tables);
  for (const std::string& t : tables) {
    auto ds = db.CreateTableDataSet(t, false);
    db.DropTable(*ds);
  }
  const bool firebird = db.GetDatabaseType() == dtInterbase;
  auto q = db.CreateQuery(firebird ? "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                     "COALESCE(RDB$SYSTEM_FLAG, 0) = 0"
                                   : "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                     "DATABASE() AND TABLE_TYPE = 'SEQUENCE'",
                          false);
  q->Open();
  std::vector<std::string> counters;
  for (; !q->Eof(); q->Next()) counters.push_back(q->Field(0).AsString());
  q->Close();
  for (const std::string& s : counters)
    db.ExecuteSQL(firebird ? "DROP GENERATOR \"" + s + "\"" : "DROP SEQUENCE `" + s + "`");
}

// The connection of the database a server fixture made for this process.
inline std::unique_ptr<TGsDatabase> ServerDatabase(const std::string& engine, std::string* whyNot) {
  const bool firebird = engine == "Firebird";
  if (engine == "MariaDbOdbc") {
    const testing_tools::TServerInfo* server = testing_tools::MariaDbServer(whyNot);
    if (!server) return nullptr;
    const std::string connection = "DRIVER={MariaDB Unicode};SERVER=" + server->host +
                                   ";PORT=" + std::to_string(server->port) + ";DATABASE=" + server->database +
                                   ";CHARSET=utf8mb4";
    return std::make_unique<TGsDatabase>(dtADO, "", Utf8ToWide(connection), u"", Utf8ToWide(server->user),
                                         Utf8ToWide(server->password), u"", false);
  }
  const testing_tools::TServerInfo* server =
      firebird ? testing_tools::FirebirdServer(whyNot) : testing_tools::MariaDbServer(whyNot);
  if (!server) return nullptr;
  auto db = std::make_unique<TGsDatabase>(firebird ? dtInterbase : dtMySQL, "", Utf8ToWide(server->database),
                                          Utf8ToWide(server->host), Utf8ToWide(server->user),
                                          Utf8ToWide(server->password), u"", false);
  db->GetParams().push_back(u"Port=" + Utf8ToWide(std::to_string(server->port)));
  return db;
}

// The connection of a new, empty memory on the engine; nullptr (with the
// reason) when the engine's server cannot be had.
inline std::unique_ptr<TGsDatabase> EngineDatabase(const std::string& engine, const std::filesystem::path& folder,
                                                   std::string* whyNot) {
  if (engine == "Local")
    return std::make_unique<TGsDatabase>(dtDBISAM, "", Utf8ToWide(folder.string()), u"", u"", u"", u"", false);
  if (engine == "Remote") return RemoteDatabase(whyNot);
  auto db = ServerDatabase(engine, whyNot);
  if (!db) return nullptr;
  if (!db->Open()) {
    if (whyNot) *whyNot = "the " + engine + " test database did not open";
    return nullptr;
  }
  EmptyServerDatabase(*db);
  db->Close();
  return db;
}

// Ends the server session of an open connection from another one, as an
// administrator or a failing network would: the victim's next statement
// finds its connection gone.
inline void KillServerConnection(TGsDatabase& victim, TGsDatabase& other) {
  const bool firebird = victim.GetDatabaseType() == dtInterbase;
  auto id = victim.CreateQuery(firebird ? "SELECT CURRENT_CONNECTION FROM RDB$DATABASE" : "SELECT CONNECTION_ID()",
                               true);
  id->Open();
  const std::int64_t session = id->Field(0).AsInteger();
  id->Close();
  auto kill = other.CreateQuery(firebird ? "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID" : "KILL :ID",
                                false);
  kill->Param(0).Value = TGsValue::Integer(session);
  kill->ExecSQL();
}

}  // namespace gs::tm_test
