// Fresh folders under /tmp for tests: a working folder that a test case enters, and
// a copy of the installation that runs zelv as its own process.
#pragma once
#include <string>

// A fresh empty folder /tmp/zelv_<name>_XXXXXX; "" on failure.
std::string make_scratch_folder(const std::string &name);

// The same, made and entered; leave() goes back and removes it, as does the end
// of its scope.
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ScratchFolder(const ScratchFolder &) = delete;
  ScratchFolder &operator=(const ScratchFolder &) = delete;
  ~ScratchFolder() { leave(); }
  bool enter(const std::string &name);  // false when it cannot be made or entered
  bool leave();                         // false when the folder could not be removed
  const std::string &path() const { return dir_; }

 private:
  std::string old_, dir_;
};

// A fresh folder with zelv and an empty internal/temp; internal/c holds links to the
// built runtime files when withruntime is set and is empty otherwise. "" on failure.
std::string make_test_install(const std::string &name, bool withruntime);
// Copies the installation's zelv and internal/c into folder (made if need be), with
// an empty internal/temp; false on failure. Tests build programs in the
// installation while this runs: its temporary folders and the shell copies of
// its instances (vxx2.cpp, ... renamed into place as they are written) are left.
bool copy_installation(const std::string &folder);
// The installation's internal/c as folder, a farm of links to its files (real
// folders, so a build that writes beside them writes here); the same files left.
bool link_runtime(const std::string &folder);
// Removes a folder and what it holds; false on failure.
bool remove_folder(const std::string &path);
