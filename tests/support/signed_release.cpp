// Key pairs and releases through the publisher's tool (see signed_release.h).
#include "tests/support/signed_release.h"
#include <filesystem>
#include <map>
#include "tests/support/file_text.h"
#include "tests/support/subprocess.h"
#include "tests/support/temp_path.h"

namespace fs = std::filesystem;

namespace {

// Runs the publisher's tool as a child process and hands over what it made. publisher_keys
// supplies the key files, publish_release signs a folder with them, and serve_folder loads a
// folder, such as the finished release, into the loopback server's table.
const std::string PUBLISHER = std::string(ZELV_BUILD_DIR) + "/zelvpublish";

}  // namespace

const PublisherKeys &publisher_keys(const std::string &name) {
  static std::map<std::string, PublisherKeys> made;
  std::string secret = test_temp_path(name + ".secret"), pub = test_temp_path(name + ".public");
  auto f = made.find(secret);
  if (f != made.end()) return f->second;
  PublisherKeys k{secret, ""};
  if (program_start(PUBLISHER, {"keys", secret, pub}).code == 0) k.publichex = read_file(pub);
  while (!k.publichex.empty() && k.publichex.back() == '\n') k.publichex.pop_back();
  // A failed run is kept too, with an empty publichex, and is not tried again. References into a
  // std::map stay valid when more keys are added.
  return made[secret] = k;
}

bool publish_release(const PublisherKeys &keys, const std::string &folder, const std::string &version,
                     const std::string &out, const std::vector<std::string> &extra, std::string *why) {
  std::vector<std::string> args = {"release", keys.secretfile, folder, version, out};
  args.insert(args.end(), extra.begin(), extra.end());
  program_run r = program_start(PUBLISHER, args);
  if (why) *why = r.err;
  return r.code == 0;
}

// Files are read during the call, so later changes in the folder need another one. With folder
// "out", out/a/b.txt is served as /a/b.txt.
void serve_folder(LoopbackServer &server, const std::string &folder) {
  server.files.clear();
  for (auto &e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      server.files["/" + fs::relative(e.path(), folder).generic_string()] = read_file(e.path().string());
}
