// Scratch folders and installation copies for tests.
#include "tests/support/scratch_folder.h"
#include <cstdlib>
#include <unistd.h>

std::string make_scratch_folder(const std::string &name) {
  std::string pattern = "/tmp/zelv_" + name + "_XXXXXX";
  char *made = mkdtemp(&pattern[0]);
  return made ? std::string(made) : std::string();
}

bool ScratchFolder::enter(const std::string &name) {
  char buf[4096];
  old_ = getcwd(buf, sizeof buf) ? buf : ".";
  dir_ = make_scratch_folder(name);
  return !dir_.empty() && chdir(dir_.c_str()) == 0;
}

bool ScratchFolder::leave() {
  if (dir_.empty()) return true;
  if (chdir(old_.c_str()) != 0) return true;
  bool removed = remove_folder(dir_);
  dir_.clear();
  return removed;
}

std::string make_test_install(const std::string &name, bool withruntime) {
  std::string install = make_scratch_folder(name);
  if (install.empty()) return "";
  const std::string dist = ZELV_DIST_DIR;
  std::string cmd = "mkdir -p '" + install + "/internal/temp' && cp '" + dist + "/zelv' '" + install + "/' && " +
                    (withruntime ? "cp -rs '" + dist + "/internal/c' '" + install + "/internal/c'"
                                 : "mkdir -p '" + install + "/internal/c'");
  if (std::system(cmd.c_str()) != 0) return "";
  return install;
}

bool copy_installation(const std::string &folder) {
  const std::string dist = ZELV_DIST_DIR, c = folder + "/internal/c";
  std::string cmd = "mkdir -p '" + folder + "/internal/temp' '" + c + "' && cp '" + dist + "/zelv' '" + folder +
                    "/' && cd '" + dist + "/internal/c' && for f in *; do case $f in vxx[0-9]*) ;; *) cp -r \"$f\" '" +
                    c + "/' || exit 1 ;; esac; done";
  return std::system(cmd.c_str()) == 0;
}

bool remove_folder(const std::string &path) { return std::system(("rm -rf '" + path + "'").c_str()) == 0; }
