// Handing a page to the printer: lp, started from an argument list, when it is
// installed and prints; otherwise a BMP file per page in the spool folder.
#include "runtime/io/printing.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

bool write_all(int fd, const std::string &data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += (size_t)n;
  }
  return true;
}

// The folder and those above it, as mkdir -p makes them.
bool folders_make(const std::string &path) {
  for (size_t at = 1; at <= path.size(); at++) {
    if (at < path.size() && path[at] != '/') continue;
    std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lp on PATH, "" when it is not installed.
std::string lp_find() {
  const char *path = std::getenv("PATH");
  std::string list = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = list.find(':', start);
    std::string folder = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (folder.empty()) folder = ".";
    std::string candidate = folder + "/lp";
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

// lp -s -t Document FILE, quiet; true when it exits with 0 (a printer took the job).
bool lp_print(const std::string &lp, const std::string &file) {
  const char *argv[] = {"lp", "-s", "-t", "Document", "-o", "fit-to-page", file.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawn(&pid, lp.c_str(), &actions, nullptr, (char *const *)argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool lp_hand_over(const std::string &bmp) {
  std::string lp = lp_find();
  if (lp.empty()) return false;
  const char *tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/zelv-print-XXXXXX.bmp";
  int fd = mkostemps(&name[0], 4, O_CLOEXEC);
  if (fd < 0) return false;
  bool written = write_all(fd, bmp);
  close(fd);
  bool printed = written && lp_print(lp, name);
  unlink(name.c_str());
  return printed;
}

// The next free pageNNNN.bmp of the folder, made exclusively so that two programs
// spooling at once never share a file.
std::string spool_write(const std::string &bmp) {
  std::string folder = print_spool_folder();
  if (!folders_make(folder)) return "";
  for (int n = 1; n < 100000; n++) {
    char leaf[32];
    std::snprintf(leaf, sizeof leaf, "/page%04d.bmp", n);
    std::string file = folder + leaf;
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return "";
    }
    bool written = write_all(fd, bmp);
    close(fd);
    if (written) return file;
    unlink(file.c_str());
    return "";
  }
  return "";
}

}  // namespace

std::string print_spool_folder() {
  const char *spool = std::getenv("ZELV_PRINT_SPOOL");
  if (spool && *spool) return spool;
  const char *data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return std::string(data) + "/zelv/print";
  const char *home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/zelv/print";
  return "zelv-print";
}

std::string print_page_hand_over(const std::string &bmp) {
  const char *spool = std::getenv("ZELV_PRINT_SPOOL");
  if (!(spool && *spool) && lp_hand_over(bmp)) return "";
  return spool_write(bmp);
}
