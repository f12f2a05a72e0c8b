// External DTDs over HTTP, read through the HTTP client the platform opens
// on first use: a one-request server on the loopback answers the fetch.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "foundation/xml_document.h"

namespace gs {
namespace {

// Serves one HTTP request with body and remembers that it was asked.
class OneRequestHttpServer {
 public:
  // Binds to port 0 on the loopback, so the system picks a free port, which getsockname then reads
  // back. On a setup failure no thread starts and port_ stays 0, which the tests assert against
  // before loading anything.
  explicit OneRequestHttpServer(std::string body) : body_(std::move(body)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    // The socket is already listening, so a client that connects before the thread reaches accept
    // waits in the queue.
    thread_ = std::thread([this] {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      // Set before the answer goes out, so a loader that has received the body can rely on Asked()
      // being true.
      asked_ = true;
      std::string request;
      char buffer[1024];
      // The search covers everything received so far, because the blank line ending the headers
      // may be split between two recv calls.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      const std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: application/xml-dtd\r\nContent-Length: " +
                                 std::to_string(body_.size()) + "\r\n\r\n" + body_;
      (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(client);
    });
  }
  ~OneRequestHttpServer() {
    // Unblocks an accept that no request reached.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    // Joined before the listener is closed, as the thread may still be in accept on it. Destroying
    // a joinable std::thread would end the program.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }

  int Port() const { return port_; }
  bool Asked() const { return asked_; }

 private:
  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  // Written by the server thread and read by the test thread while both may be running.
  std::atomic<bool> asked_{false};
  std::thread thread_;
};

std::string DocumentWithDtdAt(int port) {
  return "<!DOCTYPE r SYSTEM \"http://127.0.0.1:" + std::to_string(port) + "/defs.dtd\"><r>&greet;</r>";
}

TEST(HttpDtdTest, ANetworkDtdIsFetchedWhenTheNetworkIsAllowed) {
  OneRequestHttpServer server("<!ENTITY greet \"from the network\">");
  ASSERT_NE(server.Port(), 0);
  TGsXmlFile file;
  file.Entities.ExternalAccess = eaLocalAndNetwork;
  ASSERT_TRUE(file.LoadFromString(DocumentWithDtdAt(server.Port())));
  EXPECT_TRUE(server.Asked());
  EXPECT_EQ(file.Root->Value, u"from the network");
}

TEST(HttpDtdTest, LocalAccessNeverAsksTheNetwork) {
  OneRequestHttpServer server("<!ENTITY greet \"from the network\">");
  ASSERT_NE(server.Port(), 0);
  TGsXmlFile file;
  file.Entities.ExternalAccess = eaLocal;
  // The result is not checked; what counts is that the reference stays unexpanded and no
  // connection arrives.
  file.LoadFromString(DocumentWithDtdAt(server.Port()));
  EXPECT_EQ(file.Root->Value, u"&greet;");
  EXPECT_FALSE(server.Asked());
}

}  // namespace
}  // namespace gs
