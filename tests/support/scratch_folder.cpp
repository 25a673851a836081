// Scratch folders and installation copies for tests.
#include "tests/support/scratch_folder.h"
#include <cstdlib>
#include <unistd.h>

// Makes, fills and removes test folders, mostly through shell commands whose exit status becomes
// the result. Paths are put between single quotes, so they must hold none themselves.
// ScratchFolder and make_test_install both start from make_scratch_folder, where mkdtemp writes
// the final name over the pattern, and copy_runtime fills internal/c for the installation helpers.
std::string make_scratch_folder(const std::string &name) {
  std::string pattern = "/tmp/zelv_" + name + "_XXXXXX";
  char *made = mkdtemp(&pattern[0]);
  return made ? std::string(made) : std::string();
}

bool ScratchFolder::enter(const std::string &name) {
  char buf[4096];
  old_ = getcwd(buf, sizeof buf) ? buf : ".";
  dir_ = make_scratch_folder(name);
  // When chdir fails dir_ stays set, so leave() still removes the folder.
  return !dir_.empty() && chdir(dir_.c_str()) == 0;
}

bool ScratchFolder::leave() {
  if (dir_.empty()) return true;
  if (chdir(old_.c_str()) != 0) return true;
  bool removed = remove_folder(dir_);
  // Cleared even when the removal failed, so a second leave() does nothing and returns true.
  dir_.clear();
  return removed;
}

// The installation's internal/c into folder, copied or (links) as a farm of links:
// the shell copies of its instances (vxx2.cpp, ... renamed into place while other
// tests build in the installation) are left.
static bool copy_runtime(const std::string &folder, bool links) {
  // folder must be absolute, as cp runs after the cd; cp -s needs absolute sources too, hence
  // $PWD. A name such as vxx2.cpp is skipped while vxx.cpp is taken, and the first failing cp ends
  // the shell with status 1.
  std::string cmd = "mkdir -p '" + folder + "' && cd '" + std::string(ZELV_DIST_DIR) +
                    "/internal/c' && for f in *; do case $f in vxx[0-9]*) ;; *) cp -r" + (links ? "s \"$PWD/" : " \"") +
                    "$f\" '" + folder + "/' || exit 1 ;; esac; done";
  return std::system(cmd.c_str()) == 0;
}

std::string make_test_install(const std::string &name, bool withruntime) {
  std::string install = make_scratch_folder(name);
  if (install.empty()) return "";
  const std::string dist = ZELV_DIST_DIR;
  std::string cmd = "mkdir -p '" + install + "/internal/temp' '" + install + "/internal/c' && cp '" + dist +
                    "/zelv' '" + install + "/'";
  if (std::system(cmd.c_str()) != 0 || (withruntime && !copy_runtime(install + "/internal/c", true))) return "";
  return install;
}

bool link_runtime(const std::string &folder) { return copy_runtime(folder, true); }

bool copy_installation(const std::string &folder) {
  std::string cmd =
      "mkdir -p '" + folder + "/internal/temp' && cp '" + std::string(ZELV_DIST_DIR) + "/zelv' '" + folder + "/'";
  return std::system(cmd.c_str()) == 0 && copy_runtime(folder + "/internal/c", false);
}

bool remove_folder(const std::string &path) { return std::system(("rm -rf '" + path + "'").c_str()) == 0; }
