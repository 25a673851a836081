// Host paths for the file dialogs: the current folder, the program files and
// sub-folders of a folder as entry lists, where a list entry leads, and the
// absolute folder of a typed name. Listings and resolving use system calls.
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include "editor/dialogs/dialogs.h"

namespace {

void appendentry(std::string &list, const std::string &entry) {
  if (!list.empty()) list += '\0';
  list += entry;
}

bool endswith(const std::string &s, const std::string &tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The entries of a folder in the order the system gives them, each with its
// own type (links are not followed).
template <class Keep> void eachentry(const std::string &folder, Keep keep) {
  DIR *d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return;
  while (dirent *e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // The root already ends in the slash, so it is dropped here: "/" and "usr" give "/usr", not
    // "//usr".
    std::string full = (folder == "/" ? "" : folder) + "/" + name;
    // An entry removed between readdir and lstat is skipped, and the rest of the listing goes on.
    if (lstat(full.c_str(), &st) != 0) continue;
    keep(name, st);
  }
  closedir(d);
}

}  // namespace

// Works on the text alone, without asking the disk. With "/" as separator, ".." takes "/home/src"
// to "/home" and "/home" to "/". A folder holding no separator, such as "C:" on WIN, comes back
// unchanged.
std::string navigatepath(const std::string &ostag, const std::string &folder, const std::string &entry) {
  bool win = ostag == "WIN";
  char sep = win ? '\\' : '/';
  if (entry == "..") {
    size_t i = folder.rfind(sep);
    if (i == std::string::npos) return folder;
    if (!win && i == 0) return "/";
    return folder.substr(0, i);
  }
  if (win && entry.size() == 2 && entry[1] == ':') return entry;
  if (!win && folder == "/") return "/" + entry;
  return folder + sep + entry;
}

// "/x.bas" gives an empty folder just as "x.bas" does, so absolutedirectory notes a leading slash
// before it calls this.
std::string splitpath(const std::string &ostag, std::string &path) {
  size_t i = path.rfind(ostag == "WIN" ? '\\' : '/');
  if (i == std::string::npos) return "";
  std::string folder = path.substr(0, i);
  path = path.substr(i + 1);
  return folder;
}

std::string currentdirectory() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

std::string absolutedirectory(Editor &ed, const std::string &base, std::string &name) {
  bool atroot = ed.link.ostag != "WIN" && !name.empty() && name[0] == '/';
  std::string folder = splitpath(ed.link.ostag, name);
  if (folder.empty()) folder = atroot ? "/" : base;
  if (!folder.empty() && folder[0] == '.') folder = base + ed.program.editorpathseparator + folder;
  if (folder.empty()) folder = ".";
  // Set before the checks, so error 76 is raised under this phase; PHASE_EDITOR returns only once
  // the folder is resolved.
  ed.link.editorerrorcode = PHASE_FINDPATH;
  std::string target = folder;
  if (target[0] != '/') target = ed.program.startdirectory + "/" + target;
  char buf[PATH_MAX];
  struct stat st;
  // realpath removes ".." and links and fails on a missing path; the S_ISDIR test also refuses an
  // existing path that is a plain file.
  if (!realpath(target.c_str(), buf) || stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) editorerror(76);
  ed.link.editorerrorcode = PHASE_EDITOR;
  return buf;
}

// Only the two exact spellings count, so "x.Bas" is left out. A link to a program is left out too,
// because lstat reports the link itself.
std::string listbasfiles(const std::string &folder) {
  std::string lower, upper;
  eachentry(folder, [&](const std::string &name, const struct stat &st) {
    if (!S_ISREG(st.st_mode)) return;
    if (endswith(name, ".bas")) appendentry(lower, name);
    else if (endswith(name, ".BAS")) appendentry(upper, name);
  });
  if (upper.empty()) return lower;
  if (lower.empty()) return upper;
  return lower + '\0' + upper;
}

std::string listsubdirectories(const std::string &folder) {
  std::string list;
  // Put in before the folder is read, so a folder that cannot be opened still offers the way up.
  if (folder != "/") list = "..";
  eachentry(folder, [&](const std::string &name, const struct stat &st) {
    if (S_ISDIR(st.st_mode)) appendentry(list, name);
  });
  return list;
}
