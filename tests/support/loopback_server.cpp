// The tests' HTTP server on 127.0.0.1 (see loopback_server.h).
#include "tests/support/loopback_server.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>

// Answers HTTP requests on a thread of its own, one connection at a time, and keeps each complete
// request for the test. start() binds and launches serve(), which passes accepted sockets to
// answer() until stop() or the connection limit ends it. mutex_ guards only requests_; files and
// rawresponse are read without it, so set them before a client connects.
bool LoopbackServer::start() {
  listenfd_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listenfd_ < 0) return false;
  int one = 1;
  setsockopt(listenfd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;  // a free port
  socklen_t n = sizeof a;
  if (bind(listenfd_, (sockaddr *)&a, sizeof a) != 0 || listen(listenfd_, 8) != 0 ||
      getsockname(listenfd_, (sockaddr *)&a, &n) != 0) {
    close(listenfd_);
    listenfd_ = -1;
    return false;
  }
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { serve(); });
  return true;
}

void LoopbackServer::stop() {
  stopping_ = true;
  // Joining comes before closing, so serve() never polls a closed descriptor. The 50 ms poll
  // timeouts let the thread notice stopping_.
  if (thread_.joinable()) thread_.join();
  if (listenfd_ >= 0) close(listenfd_);
  listenfd_ = -1;
}

std::vector<std::string> LoopbackServer::requests() {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void LoopbackServer::serve() {
  while (!stopping_ && connections_ < maxconnections) {
    pollfd p{listenfd_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    int fd = accept(listenfd_, nullptr, nullptr);
    if (fd < 0) continue;
    answer(fd);
    close(fd);
  }
}

void LoopbackServer::answer(int fd) {
  // Counting starts at 1, so the first stallconnections connections get no answer.
  int number = ++connections_;
  std::string request;
  char buffer[4096];
  // The request ends with an empty line; wait for the client until it comes.
  while (!stopping_ && request.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    // A client that leaves early is counted but its request is not recorded.
    if (got <= 0) return;
    request.append(buffer, (size_t)got);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
  }
  if (number <= stallconnections) {
    // Silent until the client gives up on this connection.
    while (!stopping_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0) return;
    }
    return;
  }
  std::string path;
  size_t sp = request.find(' ');
  // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from 4 give "/a".
  if (sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
  std::string response;
  if (rawresponse) {
    response = rawresponse(path);
  } else {
    auto f = files.find(path);
    std::string body = f == files.end() ? "<html>Not Found</html>" : f->second;
    response = std::string(f == files.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
               "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
  }
  size_t sent = 0;
  while (sent < response.size() && !stopping_) {
    // send may take only part of the data, and MSG_NOSIGNAL turns a closed connection into an
    // error instead of a signal that would end the test.
    ssize_t n = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += (size_t)n;
  }
}
