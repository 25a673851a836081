// A small HTTP server on 127.0.0.1 for the download, update and system tests:
// it runs on its own thread, takes one connection at a time, records each
// request as it came and answers from a table of paths. Bounded: it stops with
// the test and never serves more than a set number of connections.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  // path -> body, served with "Content-Length:"; a missing path gets a 404 with one.
  std::map<std::string, std::string> files;
  // When set, the whole response for a path (status line, header and body) comes from here.
  std::function<std::string(const std::string &path)> rawresponse;
  // The first this many connections get no answer (they are held until the client closes).
  int stallconnections = 0;
  int maxconnections = 200;

  bool start();  // false when no port could be had
  void stop();
  ~LoopbackServer() { stop(); }
  int port() const { return port_; }
  std::vector<std::string> requests();  // the raw request bytes, one per connection
  int connections() const { return connections_; }

 private:
  void serve();
  void answer(int fd);
  int listenfd_ = -1, port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};
