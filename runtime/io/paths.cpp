// The Linux path layer: "\" as a separator, and names written for a case-blind
// system found in folders that are not.
#include "runtime/io/file_os.h"
#include "runtime/base/errors.h"
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

char *fix_path_separators(char *text) {
  for (char *p = text; *p; p++)
    if (*p == '\\') *p = '/';
  return text;
}

// Blanks at the end of a name part are dropped, as the systems the programs come
// from drop them: a name held in a fixed-length string names the file without its
// padding.
std::string os_path(const uint8 *bytes, int64 length) {
  std::string s;
  s.reserve(length > 0 ? (size_t)length : 0);
  for (int64 i = 0; i < length; i++) {
    char c = (char)bytes[i];
    if (c == '\\') c = '/';
    if (c == '/')
      while (!s.empty() && s.back() == ' ') s.pop_back();
    s += c;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool path_refused(const uint8 *bytes, int64 length) {
  if (length <= 0 || !memchr(bytes, 0, (size_t)length)) return false;
  error(64);
  return true;
}

bool path_refused(const std::string &name) { return path_refused((const uint8 *)name.data(), (int64)name.size()); }

std::string os_path(const char *text) { return os_path((const uint8 *)text, (int64)strlen(text)); }

// Equal when only ASCII letters differ in case; other bytes must match exactly.
static bool same_ignoring_case(const char *a, const std::string &b) {
  size_t i = 0;
  for (; a[i] && i < b.size(); i++) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return !a[i] && i == b.size();
}

std::string case_blind_name(const std::string &path) {
  files_flush_all();  // the caller opens the file next, perhaps outside the record layer
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) == 0) return path;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string last = path.substr(folder.size());
  if (last.empty() || last == "." || last == "..") return path;
  DIR *d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return path;
  std::string found;
  int matches = 0;
  while (struct dirent *e = readdir(d))
    if (same_ignoring_case(e->d_name, last) && ++matches == 1) found = e->d_name;
  closedir(d);
  return matches == 1 ? folder + found : path;
}
