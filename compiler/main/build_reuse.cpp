// Reuse of the last build: a build whose line, generated files and named inputs
// are the same as those of the executable still in place is not run again. The
// fingerprint covers the text of the temporary folder's generated files (the C++
// fragments and the DATA bytes), the build line, and the size and time of every
// file of internal/c that the line names (the shell, the runtime library, the
// build runner, a DATA object, a library of the program) and of the precompiled
// header. It is kept with the executable's size and time in "build.key".
#include "compiler/main/cpp_build.h"
#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

struct fingerprint {
  unsigned long long h = 1469598103934665603ull;  // FNV-1a, 64 bits
  void add(const char *p, size_t n) {
    for (size_t i = 0; i < n; i++) h = (h ^ (unsigned char)p[i]) * 1099511628211ull;
  }
  void add(const std::string &s) {
    add(s.data(), s.size());
    add("\n", 1);
  }
};

bool statof(const std::string &path, struct stat &st) { return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode); }

std::string stamp(const struct stat &st) {
  return std::to_string((long long)st.st_size) + " " + std::to_string((long long)st.st_mtim.tv_sec) + "." +
         std::to_string((long long)st.st_mtim.tv_nsec);
}

bool generatedfile(const std::string &name) {
  if (name == "data.bin") return true;
  if (name == "debug.txt" || name.size() < 4) return false;
  return name.compare(name.size() - 4, 4, ".txt") == 0;
}

// The words of the line as the shell would split them, quotes removed.
std::vector<std::string> words(const std::string &line) {
  std::vector<std::string> out;
  std::string w;
  bool any = false;
  char quote = 0;
  for (char c : line) {
    if (quote) {
      if (c == quote) quote = 0;
      else w += c;
    } else if (c == '\'' || c == '"') {
      quote = c, any = true;
    } else if (c == ' ' || c == '\t') {
      if (any || !w.empty()) out.push_back(w);
      w.clear(), any = false;
    } else {
      w += c;
    }
  }
  if (any || !w.empty()) out.push_back(w);
  return out;
}

}  // namespace

std::string buildfingerprint(const std::string &line, const std::string &tempfolder, const std::string &toolfolder) {
  fingerprint f;
  f.add(line);
  std::vector<std::string> names;
  if (DIR *d = opendir(tempfolder.c_str())) {
    while (dirent *e = readdir(d))
      if (generatedfile(e->d_name)) names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  for (const std::string &n : names) {
    std::ifstream in(tempfolder + n, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    f.add(n);
    f.add(text.str());
  }
  std::vector<std::string> inputs = words(line);
  inputs.push_back("runtime/program.h.gch");
  inputs.push_back("runtime/program_large.h.gch");
  for (const std::string &w : inputs) {
    struct stat st;
    // Files of the temporary folders (a DATA object) are made by the build itself.
    if (w.empty() || w[0] == '-' || w.compare(0, 7, "../temp") == 0) continue;
    if (statof(toolfolder + "/" + w, st)) f.add(w + " " + stamp(st));
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", f.h);
  return hex;
}

bool buildiscurrent(const std::string &key, const std::string &keyfile, const std::string &exename) {
  std::ifstream in(keyfile);
  std::string k, name, made;
  if (!std::getline(in, k) || !std::getline(in, name) || !std::getline(in, made)) return false;
  struct stat st;
  return k == key && name == exename && statof(exename, st) && made == stamp(st);
}

void buildremember(const std::string &key, const std::string &keyfile, const std::string &exename) {
  struct stat st;
  if (key.empty() || !statof(exename, st)) {
    std::remove(keyfile.c_str());
    return;
  }
  std::ofstream(keyfile) << key << "\n" << exename << "\n" << stamp(st) << "\n";
}
