// Signed update releases made by the publisher's tool (zelvpublish) and served
// on the loopback HTTP server, as a publisher puts them on the update server.
#pragma once
#include <string>
#include <vector>
#include "tests/support/loopback_server.h"

struct PublisherKeys {
  std::string secretfile, publichex;  // the secret key's file, the public key in hex
};

// The key pair of that name for the running test case, made once.
const PublisherKeys &publisher_keys(const std::string &name);
// Publishes the folder as the version, signed with the keys, into out; the
// tool's extra arguments (--number N, --ignore NAME) follow. False, with the
// tool's messages in *why, when it fails.
bool publish_release(const PublisherKeys &keys, const std::string &folder, const std::string &version,
                     const std::string &out, const std::vector<std::string> &extra = {}, std::string *why = nullptr);
// The server's files: every file under the folder at "/" and its path there.
void serve_folder(LoopbackServer &server, const std::string &folder);
