// Test support: a private naming service (omniNames) on a free loopback port
// in a folder of its own, and the test program that stands in for the
// remote translation-memory server (tests/tools/tm_corba_server.cpp),
// serving a fresh embedded memory and registered in that naming service.
// Each fixture starts its own pair and stops them when it goes:
//   testing_tools::TRemoteMemoryServer server;
//   std::string why;
//   if (!server.Start(&why)) GTEST_SKIP() << why;
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/process.h"
#include "tools/event_waits.h"
#include "tools/server_fixtures.h"
#include "tools/test_files.h"

namespace gs::testing_tools {

class TRemoteMemoryServer {
 public:
  static constexpr const char* kUser = "translator";
  static constexpr const char* kPassword = "remote secret";

  TRemoteMemoryServer() = default;
  ~TRemoteMemoryServer() {
    StopServer();
    StopNameService();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  TRemoteMemoryServer(const TRemoteMemoryServer&) = delete;
  TRemoteMemoryServer& operator=(const TRemoteMemoryServer&) = delete;

  // Starts the naming service, then (with server) the server; false with
  // the reason when a tool is missing or either does not come up.
  bool Start(std::string* whyNot, bool server = true) {
    const std::string omniNames = FindTool("omniNames");
    if (omniNames.empty()) return Fail(whyNot, "omniNames is not installed (package omniorb-nameserver)");
#ifdef GS_TM_TEST_SERVER
    serverProgram_ = GS_TM_TEST_SERVER;
#endif
    if (serverProgram_.empty() || !std::filesystem::exists(serverProgram_))
      return Fail(whyNot, "the test server program was not built");
    folder_ = MakeUniqueTestDir("tm-corba-");
    std::filesystem::create_directories(folder_ / "names");
    port_ = server_detail::FreePort();
    const std::string endpoint = "giop:tcp:127.0.0.1:" + std::to_string(port_);
    names_ = ExecuteProcess(omniNames,
                            {"-start", std::to_string(port_), "-always", "-datadir", (folder_ / "names").string(),
                             "-errlog", (folder_ / "names" / "errors.log").string(), "-ORBendPoint", endpoint},
                            folder_.string(), rpDetached, false);
    if (!names_.started) return Fail(whyNot, "omniNames did not start");
    if (!WaitUntil([&] { return server_detail::PortAnswers(port_) || !Running(names_); },
                   std::chrono::seconds(20)) ||
        !Running(names_))
      return Fail(whyNot, "omniNames did not answer on port " + std::to_string(port_));
    return !server || StartServer(whyNot);
  }

  // A fresh server (a new, empty memory) in place of the running one.
  bool StartServer(std::string* whyNot) {
    StopServer();
    const std::filesystem::path memory = folder_ / ("memory-" + std::to_string(++servers_));
    const std::filesystem::path ready = folder_ / ("ready-" + std::to_string(servers_));
    server_ = ExecuteProcess(serverProgram_,
                             {NameServiceUrl(), memory.string(), kUser, kPassword, ready.string()},
                             folder_.string(), rpDetached, false);
    if (!server_.started) return Fail(whyNot, "the test server did not start");
    if (!WaitUntil([&] { return std::filesystem::exists(ready) || !Running(server_); }, std::chrono::seconds(20)) ||
        !std::filesystem::exists(ready))
      return Fail(whyNot, "the test server did not register itself");
    return true;
  }

  void StopServer() { Stop(server_); }
  void StopNameService() { Stop(names_); }

  const std::string& Host() const { return host_; }
  int Port() const { return port_; }
  std::string NameServiceUrl() const {
    return "corbaloc::1.2@" + host_ + ":" + std::to_string(port_) + "/NameService";
  }

 private:
  static bool Running(const TProcessResult& p) { return p.running && *p.running; }
  static void Stop(TProcessResult& p) {
    if (!Running(p)) return;
    ::kill(p.pid, SIGTERM);
    if (!WaitUntil([&] { return !Running(p); }, std::chrono::seconds(10))) {
      ::kill(p.pid, SIGKILL);
      WaitUntil([&] { return !Running(p); }, std::chrono::seconds(10));
    }
    p = TProcessResult();
  }
  bool Fail(std::string* whyNot, const std::string& why) {
    if (whyNot) *whyNot = why;
    StopServer();
    StopNameService();
    return false;
  }

  std::string serverProgram_;
  std::filesystem::path folder_;
  std::string host_ = "127.0.0.1";
  int port_ = 0;
  int servers_ = 0;
  TProcessResult names_, server_;
};

}  // namespace gs::testing_tools
