// The setup script on Linux: the lines that the updater writes ("setup.bat") are
// read back, checked whole and applied with file operations, never through a
// shell. The script runs in a process of its own that outlives the system, so
// that what it replaces is no longer in use. It installs all or nothing: every
// copy is written beside its target first, and only when all of them are whole
// are they renamed over their targets, the version file last.
#include "update/update.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

const char *const WAITLINE = "@ping 127.0.0.1 -n 4 -w 1000 >NUL";

struct SetupStep {
  enum Kind { WAIT, MAKEFOLDER, DELETE, COPY, START } kind;
  std::string from, to;  // Linux paths
};

// A path of a script line: ".\" and a name that passes the name check, or a bare
// name; "" when refused.
std::string scriptpath(const std::string &text) {
  std::string name = text.compare(0, 2, ".\\") == 0 ? text.substr(2) : text;
  if (!updatenameok(name)) return "";
  std::string path = "./" + name;
  for (char &c : path)
    if (c == '\\') c = '/';
  return path;
}

// The next word of a line: a text in double quotes, or up to the next blank.
bool word(const std::string &line, size_t &p, std::string &w) {
  if (p >= line.size()) return false;
  if (line[p] == '"') {
    size_t end = line.find('"', p + 1);
    if (end == std::string::npos) return false;
    w = line.substr(p + 1, end - p - 1);
    p = end + 1;
  } else {
    size_t end = line.find(' ', p);
    if (end == std::string::npos) end = line.size();
    w = line.substr(p, end - p);
    p = end;
  }
  if (p < line.size()) {
    if (line[p] != ' ') return false;
    p++;
    if (p == line.size()) return false;
  }
  return !w.empty();
}

bool parsescript(const std::string &text, std::vector<SetupStep> &steps) {
  steps.clear();
  size_t p = 0;
  while (p < text.size()) {
    size_t end = text.find("\r\n", p);
    if (end == std::string::npos) return false;  // every line ends with CR LF
    std::string line = text.substr(p, end - p);
    p = end + 2;
    if (line == WAITLINE) {
      steps.push_back({SetupStep::WAIT, "", ""});
      continue;
    }
    size_t q = line.find(' ');
    if (q == std::string::npos) return false;
    std::string command = line.substr(0, q), a, b;
    q++;
    std::vector<std::string> paths;
    while (q < line.size()) {
      if (!word(line, q, a)) return false;
      std::string path = scriptpath(a);
      if (path.empty()) return false;
      paths.push_back(path);
    }
    if (command == "md" && paths.size() == 1) steps.push_back({SetupStep::MAKEFOLDER, "", paths[0]});
    else if (command == "del" && paths.size() == 1) steps.push_back({SetupStep::DELETE, "", paths[0]});
    else if (command == "copy" && paths.size() == 2) steps.push_back({SetupStep::COPY, paths[0], paths[1]});
    else if (command == "start" && paths.size() == 1) steps.push_back({SetupStep::START, "", paths[0]});
    else return false;
  }
  return !steps.empty();
}

void makefolders(const std::string &path) {
  for (size_t at = path.find('/', 2);; at = path.find('/', at + 1)) {
    mkdir(path.substr(0, at).c_str(), 0755);
    if (at == std::string::npos) return;
  }
}

// Where a copy is written until every copy of the script is whole.
std::string besidename(const std::string &target) { return target + ".zelvnew"; }

bool copyfile(const std::string &from, const std::string &to, mode_t mode) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  bool ok = out >= 0;
  char buffer[65536];
  while (ok) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      ssize_t w = setupwrite(out, buffer + done, (size_t)(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      else done += w;
    }
  }
  if (out >= 0) {
    fchmod(out, mode);
    if (ok && fsync(out) != 0) ok = false;
    if (close(out) != 0) ok = false;
  }
  close(in);
  return ok;
}

void wait(double seconds) {
  timespec t{(time_t)seconds, (long)((seconds - (double)(time_t)seconds) * 1e9)};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

// The failure, where the user sees it: standard error (the terminal zelv was
// started from, if any) and the setup's log in the update folder.
void reportfailure(const std::string &text) {
  std::string line = "Update not installed: " + text + "; the installed files and version are unchanged.\n";
  if (write(2, line.data(), line.size()) < 0) {
  }
  int f = open("./internal/update/setup.log", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (f >= 0) {
    if (write(f, line.data(), line.size()) < 0) {
    }
    close(f);
  }
}

// Folders first; then every copy beside its target, with the permissions the
// target has (an executable stays one) or the usual ones; only when all are whole
// are they renamed over their targets in the script's order (the version file is
// the script's last copy); then the deletions, of which those naming a copy's
// target are done by its rename. Any failed copy removes the copies made, the
// script's temporary files, the downloads it would have installed and the
// script, and replaces nothing: the system that wrote it has ended, and no later
// start knows of them.
int32 applyscript(const std::vector<SetupStep> &steps) {
  std::set<std::string> targets, sources;
  for (const SetupStep &s : steps)
    if (s.kind == SetupStep::COPY) targets.insert(s.to), sources.insert(s.from);
  std::vector<const SetupStep *> copies;
  std::string failed;
  for (const SetupStep &s : steps) {
    if (!failed.empty()) break;
    struct stat st;
    switch (s.kind) {
      case SetupStep::WAIT: wait(updatesettings.setupwaitseconds); break;
      case SetupStep::MAKEFOLDER: makefolders(s.to); break;
      case SetupStep::COPY: {
        mode_t mode = lstat(s.to.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777 : 0644;
        copies.push_back(&s);
        if (!copyfile(s.from, besidename(s.to), mode)) failed = s.to + " (" + std::strerror(errno ? errno : EIO) + ")";
        break;
      }
      case SetupStep::DELETE:
      case SetupStep::START: break;
    }
  }
  if (!failed.empty()) {
    for (const SetupStep *c : copies) unlink(besidename(c->to).c_str());
    for (const SetupStep &s : steps)
      if (s.kind == SetupStep::DELETE && !targets.count(s.to) &&
          (sources.count(s.to) || (s.to.size() > 4 && (s.to.compare(s.to.size() - 4, 4, ".tmp") == 0 ||
                                                       s.to.compare(s.to.size() - 4, 4, ".bat") == 0))))
        unlink(s.to.c_str());
    reportfailure("could not write " + failed);
    return 75;
  }
  for (const SetupStep *c : copies)
    if (rename(besidename(c->to).c_str(), c->to.c_str()) != 0) failed = c->to;
  for (const SetupStep &s : steps) {
    struct stat st;
    if (s.kind == SetupStep::DELETE && !targets.count(s.to) && lstat(s.to.c_str(), &st) == 0 &&
        (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
      unlink(s.to.c_str());  // a link is removed itself; what it points to is never touched
  }
  if (!failed.empty()) reportfailure("could not replace " + failed);
  for (const SetupStep &s : steps)
    if (s.kind == SetupStep::START) {
      pid_t pid;
      char *argv[] = {const_cast<char *>(s.to.c_str()), nullptr};
      posix_spawn(&pid, s.to.c_str(), nullptr, nullptr, argv, environ);
    }
  return failed.empty() ? 0 : 75;
}

bool readscript(const std::string &script, std::vector<SetupStep> &steps) {
  std::ifstream in(script, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !in.bad() && parsescript(text, steps);
}

}  // namespace

int32 runsetupscript(const std::string &script) {
  std::vector<SetupStep> steps;
  if (!readscript(script, steps)) return 53;
  return applyscript(steps);
}

int32 startsetupscript(const std::string &script) {
  std::vector<SetupStep> steps;
  if (!readscript(script, steps)) return 53;
  pid_t pid = fork();
  if (pid < 0) return 53;
  if (pid == 0) {
    // The script's own process: no file, window or terminal of the system's.
    setsid();
    signal(SIGHUP, SIG_IGN);
    close_range(3, ~0U, 0);
    applyscript(steps);
    _exit(0);
  }
  return 0;
}

int32 (*updatestartsetup)(const std::string &script) = startsetupscript;
ssize_t (*setupwrite)(int fd, const void *bytes, size_t count) = write;
