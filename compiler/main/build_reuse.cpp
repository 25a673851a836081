// Reuse of the last build: a build whose line, generated files and named inputs
// are the same as those of the executable still in place is not run again. The
// fingerprint covers the text of the generated files (the C++ fragments, as the
// compile keeps them, and the DATA bytes) and of every file they include by a quoted name (a
// library's header, wherever it lies), the build line, the size and time of every
// file that the line names (the shell, the runtime library, the build runner, a
// DATA object, a library or object of the program: under internal/c, by a full
// path, or as -lNAME in a folder of -L), of the tools it runs (g++ as the PATH
// finds it, by its real name) and of the precompiled header. It is kept with the
// executable's size and time in "build.key".
// Objects of a build in parts are kept too, one entry per unit in a cache folder
// shared by the instances, keyed by the unit's text: the build line, the size and
// time of the precompiled headers, and the text of the unit and of every file it
// includes by a quoted name, each with instance 1's names for the shell and the
// temporary folder, so that every instance finds what another built. An entry holds its key, its object's size and
// checksum before the object; one that does not match is removed and its unit
// built again. The least recently used entries go past the cache's bound.
#include "compiler/main/cpp_build.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <fstream>
#include <cerrno>

namespace {

struct fingerprint {
  unsigned long long h = 1469598103934665603ull;  // FNV-1a, 64 bits
  fingerprint(unsigned long long seed = 1469598103934665603ull) : h(seed) {}
  void add(const char *p, size_t n) {
    for (size_t i = 0; i < n; i++) h = (h ^ (unsigned char)p[i]) * 1099511628211ull;
  }
  void add(const std::string &s) {
    add(s.data(), s.size());
    add("\n", 1);
  }
};

// The same text added to two fingerprints in one walk over it (the two chains
// of multiplications then run side by side).
void addboth(fingerprint &a, fingerprint &b, const std::string &s) {
  unsigned long long x = a.h, y = b.h;
  for (unsigned char c : s) {
    x = (x ^ c) * 1099511628211ull;
    y = (y ^ c) * 1099511628211ull;
  }
  a.h = x, b.h = y;
  a.add("\n", 1), b.add("\n", 1);
}

bool statof(const std::string &path, struct stat &st) { return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode); }

std::string stamp(const struct stat &st) {
  return std::to_string((long long)st.st_size) + " " + std::to_string((long long)st.st_mtim.tv_sec) + "." +
         std::to_string((long long)st.st_mtim.tv_nsec);
}

// The compiler's files, not those that the split into parts makes of them.
bool generatedfile(const std::string &name) {
  if (name == "data.bin") return true;
  if (name == "debug.txt" || name.size() < 4 || buildpartsfile(name)) return false;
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

// A tool the line runs by its bare name, as the PATH finds it: its real path.
std::string toolpath(const std::string &name) {
  const char *path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  for (size_t at = 0; at <= folders.size();) {
    size_t end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    std::string folder = end > at ? folders.substr(at, end - at) : ".";
    struct stat st;
    std::string candidate = folder + "/" + name;
    if (statof(candidate, st) && access(candidate.c_str(), X_OK) == 0) {
      char real[PATH_MAX];
      return realpath(candidate.c_str(), real) ? std::string(real) : candidate;
    }
    at = end + 1;
  }
  return "";
}

// The shell source, vxx.cpp or an instance's own (vxx2.cpp ...).
bool shellsource(const std::string &w) {
  return w.size() >= 7 && w.compare(0, 3, "vxx") == 0 && w.compare(w.size() - 4, 4, ".cpp") == 0 &&
         w.find_first_not_of("0123456789", 3) == w.size() - 4;
}

// The size and time of every file that the line names (under toolfolder, by a
// full path, or a library -lNAME in a folder of -L), of the tools it runs and of
// the precompiled headers. A unit's key leaves out the shell's (withshell
// false): an instance writes its shell anew at every start, and the shell unit's
// key holds its text instead.
void addnamedfiles(fingerprint &f, const std::string &line, const std::string &toolfolder, bool withshell = true) {
  std::vector<std::string> inputs = words(line);
  std::vector<std::string> libraryfolders;
  for (const std::string &w : inputs)
    if (w.compare(0, 2, "-L") == 0 && w.size() > 2) libraryfolders.push_back(w.substr(2));
  inputs.push_back("runtime/program.h.gch");
  inputs.push_back("runtime/program_large.h.gch");
  for (const std::string &w : inputs) {
    struct stat st;
    // Files of the temporary folders (a DATA object) are made by the build itself.
    if (w.empty() || w.compare(0, 7, "../temp") == 0 || (!withshell && shellsource(w))) continue;
    if (w.compare(0, 2, "-l") == 0 && w.size() > 2) {
      for (const std::string &folder : libraryfolders) {
        std::string base = (folder[0] == '/' ? folder : toolfolder + "/" + folder) + "/lib" + w.substr(2);
        if (statof(base + ".so", st)) f.add(w + " .so " + stamp(st));
        else if (statof(base + ".a", st)) f.add(w + " .a " + stamp(st));
        else continue;
        break;
      }
      continue;
    }
    if (w[0] == '-') continue;
    if (w[0] == '/') {
      if (statof(w, st)) f.add(w + " " + stamp(st));
    } else if (statof(toolfolder + "/" + w, st)) {
      f.add(w + " " + stamp(st));
    } else if (w.find('/') == std::string::npos) {
      std::string tool = toolpath(w);
      if (!tool.empty() && statof(tool, st)) f.add(w + " " + tool + " " + stamp(st));
    }
  }
}

// The whole file, read at once into a string of its size.
std::string readall(const std::string &path, bool *found = nullptr) {
  std::string text;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (found) *found = fd >= 0;
  if (fd < 0) return text;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) text.resize((size_t)st.st_size);
  size_t have = 0;
  char more[4096];
  for (;;) {
    // Into the string while it has room, then past its size (a file that grew).
    bool room = have < text.size();
    ssize_t n = room ? read(fd, &text[have], text.size() - have) : read(fd, more, sizeof more);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (!room) text.append(more, (size_t)n);
    have += (size_t)n;
  }
  close(fd);
  text.resize(have);
  return text;
}

std::string hex64(unsigned long long h) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", h);
  return hex;
}

std::string folderof(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::vector<std::pair<std::string, std::string>> quotedincludes(const std::string &text, const std::string &path,
                                                                const std::string &toolfolder) {
  std::vector<std::pair<std::string, std::string>> includes;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    size_t i = text.find_first_not_of(" \t", at);
    if (i < end && text.compare(i, 8, "#include") == 0) {
      size_t q = text.find('"', i + 8), r = q < end ? text.find('"', q + 1) : std::string::npos;
      if (q < end && r < end && r > q + 1) {
        std::string name = text.substr(q + 1, r - q - 1);
        std::string beside = name[0] == '/' ? name : folderof(path) + "/" + name;
        struct stat st;
        includes.push_back({name, name[0] == '/' || statof(beside, st) ? beside : toolfolder + "/" + name});
      }
    }
    at = end + 1;
  }
  return includes;
}

// What differs between the instances' builds of one program: the shell's name
// (vxx2.cpp) and the temporary folder as the build names it (../temp2/), and the
// line ends of the shell's copy (CR LF). The keys see instance 1's names in their
// place, so that every instance finds the objects that any other built.
struct InstanceNames {
  std::string shell, folder;
  std::string commonshell(std::string text) const {
    size_t to = 0;
    for (size_t i = 0; i < text.size(); i++)
      if (text[i] != '\r' || i + 1 >= text.size() || text[i + 1] != '\n') text[to++] = text[i];
    text.resize(to);
    return common(text);
  }
  std::string common(std::string text) const {
    for (const auto &[own, first] : {std::pair<std::string, std::string>{shell, "vxx.cpp"}, {folder, "../temp/"}}) {
      if (own.empty() || own == first) continue;
      for (size_t at = text.find(own); at != std::string::npos; at = text.find(own, at + first.size()))
        text.replace(at, own.size(), first);
    }
    return text;
  }
};

// A file that a unit includes: whether it was found, the fingerprint of its text,
// and the files it includes by a quoted name (found beside it or in toolfolder,
// as the -I. of the build line finds them), each read once for all the units.
struct IncludedFile {
  bool found = false;
  std::string digest;
  std::vector<std::pair<std::string, std::string>> includes;  // the name as included, its path
};
using IncludedFiles = std::map<std::string, IncludedFile>;

const IncludedFile &includedfile(IncludedFiles &files, const std::string &path, const std::string &toolfolder,
                                 const InstanceNames &instance) {
  auto known = files.find(path);
  if (known != files.end()) return known->second;
  IncludedFile f;
  std::string text = readall(path, &f.found);
  // An instance's shell differs from the others' in its folder's name alone.
  std::string seen = shellsource(path.substr(path.rfind('/') + 1)) ? instance.commonshell(text) : text;
  fingerprint a, b(0xcbf29ce484222325ull ^ 0x9e3779b97f4a7c15ull);
  addboth(a, b, seen);
  f.digest = hex64(a.h) + hex64(b.h);
  f.includes = quotedincludes(text, path, toolfolder);
  return files.emplace(path, std::move(f)).first->second;
}

// Adds a file and, in turn, each file it includes, each file once. The name as
// included, so that the same text in another instance's folder has the same key.
void addincluded(fingerprint &a, fingerprint &b, const std::string &path, const std::string &name,
                 const std::string &toolfolder, const InstanceNames &instance, std::set<std::string> &seen,
                 IncludedFiles &files) {
  if (!seen.insert(path).second) return;
  const IncludedFile &f = includedfile(files, path, toolfolder, instance);
  std::string tag = instance.common(name) + (f.found ? "" : " missing");
  addboth(a, b, tag);
  addboth(a, b, f.digest);
  for (const auto &i : f.includes) addincluded(a, b, i.second, i.first, toolfolder, instance, seen, files);
}

// The shell a line builds, and the temporary folder that its includes name.
InstanceNames instancenames(const std::string &line, const std::string &toolfolder) {
  InstanceNames n;
  for (const std::string &w : words(line))
    if (shellsource(w)) n.shell = w;
  if (n.shell.empty()) return n;
  std::string text = readall(toolfolder + "/" + n.shell);
  size_t at = text.find("#include \"../temp");
  size_t slash = at == std::string::npos ? at : text.find('/', at + 13);
  if (slash != std::string::npos) n.folder = text.substr(at + 10, slash + 1 - (at + 10));
  return n;
}

}  // namespace

std::string buildfingerprint(const std::string &line, GeneratedFiles &files, const std::string &toolfolder) {
  fingerprint f;
  f.add(line);
  const std::string &tempfolder = files.folder();
  std::vector<std::string> names;
  for (const std::string &n : files.names())
    if (generatedfile(n)) names.push_back(n);
  bool data = false;
  std::string databytes = readall(tempfolder + "data.bin", &data);
  if (data) names.push_back("data.bin");
  std::sort(names.begin(), names.end());
  // The generated files themselves are in the key as they are; the files they
  // include (a library's header) follow them, each once.
  std::set<std::string> seen;
  for (const std::string &n : names) seen.insert(tempfolder + n);
  std::vector<std::pair<std::string, std::string>> included;
  for (const std::string &n : names) {
    std::string text = n == "data.bin" ? databytes : files.text(n);
    f.add(n);
    f.add(text);
    if (n == "data.bin") continue;
    for (auto &i : quotedincludes(text, tempfolder + n, toolfolder))
      // (a generated file is found beside the one that includes it, written or not)
      if (!seen.count(tempfolder + i.first)) included.push_back(std::move(i));
  }
  fingerprint second(0xcbf29ce484222325ull ^ 0x9e3779b97f4a7c15ull);
  IncludedFiles read;
  for (const auto &i : included) addincluded(f, second, i.second, i.first, toolfolder, InstanceNames(), seen, read);
  addnamedfiles(f, line, toolfolder);
  return hex64(f.h);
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

namespace {

const char objectmagic[] = "ZELVOBJ 1 ";

}  // namespace

std::vector<std::string> unitkeys(const std::string &line, const std::vector<std::string> &units,
                                  const std::string &toolfolder) {
  InstanceNames instance = instancenames(line, toolfolder);
  std::string common = instance.common(line);
  fingerprint a, b(0xcbf29ce484222325ull ^ 0x9e3779b97f4a7c15ull);
  a.add(common), b.add(common);
  addnamedfiles(a, line, toolfolder, false);
  addnamedfiles(b, line, toolfolder, false);
  IncludedFiles files;
  std::vector<std::string> keys;
  for (const std::string &unit : units) {
    fingerprint ua = a, ub = b;
    std::set<std::string> seen;
    size_t slash = unit.rfind('/');
    addincluded(ua, ub, unit, slash == std::string::npos ? unit : unit.substr(slash + 1), toolfolder, instance, seen,
                files);
    keys.push_back(hex64(ua.h) + hex64(ub.h));
  }
  return keys;
}

std::string unitkey(const std::string &line, const std::string &unit, const std::string &toolfolder) {
  return unitkeys(line, {unit}, toolfolder)[0];
}

bool cachedobject(const std::string &cachefolder, const std::string &key, const std::string &object) {
  std::string entry = cachefolder + key + ".obj";
  bool found = false;
  std::string bytes = readall(entry, &found);
  if (!found) return false;
  size_t newline = bytes.find('\n');
  std::string head = newline == std::string::npos ? "" : bytes.substr(0, newline + 1);
  std::string body = newline == std::string::npos ? "" : bytes.substr(newline + 1);
  fingerprint sum;
  sum.add(body.data(), body.size());
  bool good =
      !body.empty() && head == objectmagic + key + " " + std::to_string(body.size()) + " " + hex64(sum.h) + "\n";
  // The object of the last build, where it is the same, stays as it is.
  struct stat st;
  if (good && (!statof(object, st) || (size_t)st.st_size != body.size() || readall(object) != body)) {
    std::ofstream out(object, std::ios::binary | std::ios::trunc);
    out << body;
    good = bool(out.flush());
    if (!good) std::remove(object.c_str());
  }
  if (!good) {
    std::remove(entry.c_str());
    return false;
  }
  utimensat(AT_FDCWD, entry.c_str(), nullptr, 0);  // recently used
  return true;
}

void keepobject(const std::string &cachefolder, const std::string &key, const std::string &object, int64 bound) {
  bool found = false;
  std::string body = readall(object, &found);
  if (!found || body.empty()) return;
  mkdir(cachefolder.c_str(), 0755);
  fingerprint sum;
  sum.add(body.data(), body.size());
  std::string entry = cachefolder + key + ".obj", part = entry + ".new" + std::to_string((long long)getpid());
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << objectmagic << key << " " << body.size() << " " << hex64(sum.h) << "\n" << body;
    if (!out.flush()) {
      out.close();
      std::remove(part.c_str());
      return;
    }
  }
  if (std::rename(part.c_str(), entry.c_str()) != 0) std::remove(part.c_str());
  // The bound: the least recently used entries go first.
  struct Entry {
    std::string name;
    long long size;
    struct timespec used;
  };
  std::vector<Entry> entries;
  long long total = 0;
  if (DIR *d = opendir(cachefolder.c_str())) {
    while (dirent *e = readdir(d)) {
      std::string n = e->d_name;
      struct stat st;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".obj") == 0 && statof(cachefolder + n, st)) {
        entries.push_back({n, (long long)st.st_size, st.st_mtim});
        total += st.st_size;
      }
    }
    closedir(d);
  }
  std::sort(entries.begin(), entries.end(), [](const Entry &x, const Entry &y) {
    return x.used.tv_sec != y.used.tv_sec ? x.used.tv_sec < y.used.tv_sec : x.used.tv_nsec < y.used.tv_nsec;
  });
  for (const Entry &e : entries) {
    if (total <= bound) break;
    if (std::remove((cachefolder + e.name).c_str()) == 0) total -= e.size;
  }
}

std::vector<std::pair<std::string, std::string>> usecachedobjects(const std::string &line,
                                                                  const std::string &tempfolder,
                                                                  const std::string &toolfolder,
                                                                  const std::string &cachefolder) {
  std::vector<std::pair<std::string, std::string>> tobuild;
  bool found = false;
  std::vector<std::string> parts = generatedlines(tempfolder + "parts.txt", &found);
  if (!found) return tobuild;
  std::string shell;
  for (const std::string &w : words(line))
    if (w.compare(0, 3, "vxx") == 0 && w.size() > 4 && w.compare(w.size() - 4, 4, ".cpp") == 0) shell = w;
  // Each unit's source, the name of its object and its line in the list ("" for the shell).
  std::vector<std::string> units, names, listed;
  if (!shell.empty()) units.push_back(toolfolder + "/" + shell), names.push_back("shell"), listed.push_back("");
  for (const std::string &p : parts)
    if (p.size() > 4 && p.compare(p.size() - 4, 4, ".cpp") == 0)
      units.push_back(tempfolder + p), names.push_back(p.substr(0, p.size() - 4)), listed.push_back(p);
  std::vector<std::string> keys = unitkeys(line, units, toolfolder), list;
  for (size_t u = 0; u < units.size(); u++) {
    std::string object = tempfolder + names[u] + ".o";
    if (cachedobject(cachefolder, keys[u], object)) {
      list.push_back(names[u] + ".o");
    } else {
      tobuild.push_back({keys[u], object});
      if (!listed[u].empty()) list.push_back(listed[u]);
    }
  }
  std::string text;
  for (const std::string &l : list) text += l + "\n";
  std::ofstream out(tempfolder + "parts.txt", std::ios::binary | std::ios::trunc);
  out << text;
  return tobuild;
}
