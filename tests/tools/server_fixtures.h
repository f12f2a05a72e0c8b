// Test support: private database servers (MariaDB, Firebird 3) started by
// the scripts beside this header, on loopback, on a free port, in a folder
// of the test run, as the current user. The first test process that asks
// starts the server; later processes of the same run (ctest runs every test
// as a process of its own) join it, so a run starts each server once. A
// server stops a few seconds after its last user process has ended. Every
// process gets a database of its own, so parallel tests do not meet.
// A test whose server cannot start is skipped with the reason:
//   std::string why;
//   const auto* server = testing_tools::MariaDbServer(&why);
//   if (!server) GTEST_SKIP() << why;
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/process.h"
#include "tools/test_files.h"

namespace gs::testing_tools {

struct TServerInfo {
  std::string host;
  int port = 0;
  std::string user, password, database, socket_path;
};

namespace server_detail {

#ifdef GS_SOURCE_DIR
inline std::string ToolsDir() { return std::string(GS_SOURCE_DIR) + "/tests/tools"; }
#else
inline std::string ToolsDir() { return "tests/tools"; }
#endif

// A port nobody listens on now: the one the system hands out for port 0.
inline int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof(a);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

inline bool PortAnswers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
  ::close(fd);
  return ok;
}

inline std::map<std::string, std::string> ParseInfo(const std::string& text) {
  std::map<std::string, std::string> r;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) r[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return r;
}

// Where the servers of this run keep their files: memory-backed when the
// system has such a folder (table creation then needs no disk syncs), one
// per test root so runs of other build trees keep their own servers.
inline std::filesystem::path ServerRoot() {
  namespace fs = std::filesystem;
  const fs::path root = TestTempRoot();
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) {
    char key[32];
    std::snprintf(key, sizeof(key), "%zx", std::hash<std::string>()(fs::absolute(root, ec).string()));
    return fs::path("/dev/shm") / ("gs-servers-" + std::to_string(::getuid()) + "-" + key);
  }
  return root / "servers";
}

inline bool IsProcessAlive(const std::filesystem::path& pidFile) {
  std::ifstream in(pidFile);
  long pid = 0;
  return (in >> pid) && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// One server kind of this run: joined (or started) once per process.
class TServer {
 public:
  TServer(const char* kind, const char* script) : kind_(kind), script_(script) {}
  virtual ~TServer() = default;

  const TServerInfo* Get(std::string* whyNot) {
    if (!tried_) {
      tried_ = true;
      Join();
    }
    if (!ok_ && whyNot) *whyNot = why_;
    return ok_ ? &info_ : nullptr;
  }

  // Makes the per-process database on a joined server; false with the
  // reason when that fails.
  virtual bool MakeDatabase(TServerInfo&, std::string&) { return true; }
  virtual void DropDatabase(const TServerInfo&) {}

 protected:
  // Each kind calls it from its destructor, while its DropDatabase is still
  // its own.
  void Leave() {
    if (left_) return;
    left_ = true;
    if (ok_) DropDatabase(info_);
    std::error_code ec;
    if (!userFile_.empty()) std::filesystem::remove(userFile_, ec);
  }

  std::filesystem::path dir_;

 private:
  void Join() {
    namespace fs = std::filesystem;
    std::error_code ec;
    dir_ = ServerRoot() / kind_;
    fs::create_directories(dir_ / "users", ec);
    const int lock = ::open((dir_ / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
      why_ = std::string("no lock file in ") + dir_.string();
      return;
    }
    ::flock(lock, LOCK_EX);
    userFile_ = dir_ / "users" / std::to_string(::getpid());
    std::ofstream(userFile_).put('\n');
    std::string text = ReadFileBytes(dir_ / "info");
    auto values = ParseInfo(text);
    const bool running = !text.empty() && IsProcessAlive(dir_ / "server.pid") &&
                         PortAnswers(std::atoi(values["port"].c_str()));
    if (!running) {
      const int port = FreePort();
      TProcessResult r = ExecuteProcess("/bin/bash", {ToolsDir() + "/" + script_, "start", dir_.string(),
                                                      std::to_string(port)},
                                        "", rpWait, true);
      if (!r.started || r.exitCode != 0) {
        why_ = std::string("the ") + kind_ + " test server could not start: " +
               (r.started ? r.standardError : std::string("bash did not run"));
        ::flock(lock, LOCK_UN);
        ::close(lock);
        fs::remove(userFile_, ec);
        userFile_.clear();
        return;
      }
      values = ParseInfo(r.standardOutput);
    }
    info_.host = values["host"];
    info_.port = std::atoi(values["port"].c_str());
    info_.user = values["user"];
    info_.password = values["password"];
    info_.database = values["database"];
    info_.socket_path = values["socket"];
    ok_ = MakeDatabase(info_, why_);
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }

  const char* kind_;
  const char* script_;
  bool tried_ = false;
  bool left_ = false;
  bool ok_ = false;
  std::string why_;
  TServerInfo info_;
  std::filesystem::path userFile_;
};

class TMariaDbServer : public TServer {
 public:
  TMariaDbServer() : TServer("mariadb", "mariadb_server.sh") {}
  ~TMariaDbServer() override { Leave(); }
  bool MakeDatabase(TServerInfo& info, std::string& why) override {
    const std::string name = "gs_" + std::to_string(::getpid());
    if (!Run(info, "DROP DATABASE IF EXISTS " + name + "; CREATE DATABASE " + name +
                       " CHARACTER SET utf8mb4 COLLATE utf8mb4_bin",
             why))
      return false;
    info.database = name;
    return true;
  }
  void DropDatabase(const TServerInfo& info) override {
    std::string why;
    Run(info, "DROP DATABASE IF EXISTS " + info.database, why);
  }

 private:
  static bool Run(const TServerInfo& info, const std::string& sql, std::string& why) {
    TProcessResult r = ExecuteProcess(
        "mariadb", {"--no-defaults", "-h", info.host, "-P", std::to_string(info.port), "-u", info.user,
                    "-p" + info.password, "-e", sql},
        "", rpWait, true);
    if (r.started && r.exitCode == 0) return true;
    why = "the MariaDB test database could not be made: " + r.standardError;
    return false;
  }
};

class TFirebirdServer : public TServer {
 public:
  TFirebirdServer() : TServer("firebird", "firebird_server.sh") {}
  ~TFirebirdServer() override { Leave(); }
  bool MakeDatabase(TServerInfo& info, std::string& why) override {
    const std::string file = (dir_ / "db" / ("gs_" + std::to_string(::getpid()) + ".fdb")).string();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    const std::string script = "CREATE DATABASE '" + info.host + "/" + std::to_string(info.port) + ":" + file +
                               "' USER '" + info.user + "' PASSWORD '" + info.password +
                               "' DEFAULT CHARACTER SET UTF8;\nCOMMIT;\n";
    const std::string sqlFile = file + ".sql";
    std::ofstream(sqlFile) << script;
    TProcessResult r = ExecuteProcess("isql-fb", {"-q", "-i", sqlFile}, "", rpWait, true);
    std::filesystem::remove(sqlFile, ec);
    if (!r.started || r.exitCode != 0 || !r.standardError.empty()) {
      why = "the Firebird test database could not be made: " + r.standardError + r.standardOutput;
      return false;
    }
    info.database = file;
    return true;
  }
};

}  // namespace server_detail

// The server of this run, joined once per process; nullptr (with the reason
// in whyNot) when it cannot be started.
inline const TServerInfo* MariaDbServer(std::string* whyNot) {
  static server_detail::TMariaDbServer server;
  return server.Get(whyNot);
}

inline const TServerInfo* FirebirdServer(std::string* whyNot) {
  static server_detail::TFirebirdServer server;
  return server.Get(whyNot);
}

}  // namespace gs::testing_tools

// Reachable as testing_tools:: from outside namespace gs too.
namespace testing_tools = gs::testing_tools;
