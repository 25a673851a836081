// Operating-system services. SHELL runs the user's command through /bin/sh -c;
// every other service is a system call on the name, never a shell command.
#include "runtime/io/os_services.h"
#include "runtime/io/file_os.h"
#include "runtime/io/io_strings.h"
#include "runtime/platform/platform.h"
#include "runtime/base/errors.h"
#include "runtime/base/thread_flags.h"
#include "runtime/io/file_table.h"
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

std::string command_line_text;

void command_line_build(int32 argc, char **argv) {
  command_line_text.clear();
  for (int32 i = 1; i < argc; i++) {
    if (i > 1) command_line_text += ' ';
    command_line_text += argv[i];
  }
}

vxs *func_command() { return io_temp_string(command_line_text); }

// Leaves full screen for a SHELL, waiting a bounded time for the refresh to answer
// (it does not answer while automatic refresh is off).
static void fullscreen_wait(bool want_window) {
  for (int i = 0; i < 2000 && !stop_program; i++) {
    if ((fullscreen_mode == 0) == want_window) return;
    runtime_sleep(1);
  }
}

// A hidden command (no input) runs in a process group of its own, so that a
// signal that ends this program can end the command with everything it started.
// A command waited for shares this program's group (it may talk to the
// terminal); the signal's end signals its shell.
static std::atomic<int32> shell_hidden_group{0}, shell_waited{0};
int32 shell_hidden_group_now() { return shell_hidden_group; }
int32 shell_waited_now() { return shell_waited; }

// Whether a process of the group still runs. One that has ended but is not yet
// reaped (an orphan waits for the system's first process) holds nothing and does
// not count; without /proc, kill says whether any member is there at all.
static bool group_runs(int32 group) {
  DIR *d = opendir("/proc");
  if (!d) return kill(-group, 0) == 0 || errno != ESRCH;
  bool runs = false;
  while (dirent *e = readdir(d)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    char path[300], line[512];
    std::snprintf(path, sizeof path, "/proc/%s/stat", e->d_name);
    FILE *f = std::fopen(path, "r");
    if (!f) continue;
    size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = 0;
    // pid (name) state ppid pgrp ...: the name may hold blanks and brackets.
    const char *close = std::strrchr(line, ')');
    char state = 0;
    int ppid = 0, pgrp = 0;
    if (close && std::sscanf(close + 1, " %c %d %d", &state, &ppid, &pgrp) == 3 && pgrp == group && state != 'Z' &&
        state != 'X') {
      runs = true;
      break;
    }
  }
  closedir(d);
  return runs;
}

// True once no process of the group runs, polled every 10 ms for up to ms (with a
// plain sleep: the program's stop, which ends runtime_sleep early, is what this serves).
static bool group_gone_within(int32 group, int32 ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (group_runs(group)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    usleep(10000);
  }
  return true;
}

void shell_group_end(int32 group) {
  kill(-group, SIGTERM);
  if (group_gone_within(group, 2000)) return;
  kill(-group, SIGKILL);
  group_gone_within(group, 1000);
}

// The reason the last spawn failed (an errno value), 0 after one that succeeded.
static int spawn_failure = 0;

// The descriptors that a toolchain command gets: the pipe that tells it this
// process ended, and the held file.
const int toolchain_watch_fd = 9, toolchain_held_fd = 8;

static pid_t spawn(const char *const argv[], bool quiet_input, int watch = -1, int held = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (watch >= 0) posix_spawn_file_actions_adddup2(&actions, watch, toolchain_watch_fd);
  if (held >= 0) posix_spawn_file_actions_adddup2(&actions, held, toolchain_held_fd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The program thread blocks the signals that the window thread serves; the
  // command starts with none blocked, so that it can be ended.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  short flags = POSIX_SPAWN_SETSIGMASK;
  if (quiet_input) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);
  pid_t pid;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attributes, (char *const *)argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  spawn_failure = rc;
  return rc == 0 ? pid : -1;
}

static int32 wait_for(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int32 shell_run(const std::string &command, int32 how) {
  files_flush_all();  // the command may read what the program wrote
  if (how == SHELL_DONTWAIT) {
    // The outer shell starts the command in the background and ends at once, so
    // the command is never left a zombie of this process.
    const char *argv[] = {"sh", "-c", "/bin/sh -c \"$1\" &", "sh", command.c_str(), nullptr};
    pid_t pid = spawn(argv, false);
    if (pid < 0) return spawn_failure == E2BIG ? SHELL_TOO_LONG : -1;
    wait_for(pid);
    return 0;
  }
  const char *argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = spawn(argv, how == SHELL_HIDE);
  if (pid < 0) return spawn_failure == E2BIG ? SHELL_TOO_LONG : -1;
  if (how == SHELL_HIDE) shell_hidden_group = pid;
  shell_waited = pid;
  shell_running = 1;
  int32 status = wait_for(pid);
  shell_ended();
  shell_waited = 0;
  shell_hidden_group = 0;
  return status;
}

int32 toolchain_run(const std::string &command, int32 held_file) {
  files_flush_all();
  if (stop_program || signal_caught()) return -1;
  int held = -1;
  if (held_file > 0 && file_number_used(held_file) == 1) held = file_handles[file_number_map[held_file]];
  int watch[2];
  if (pipe2(watch, O_CLOEXEC) != 0) return -1;
  // The watcher is a subshell of the command's group; the command itself runs
  // without the pipe.
  std::string script = "(read x <&9; kill -s KILL 0) & exec 9<&-; " + command;
  const char *argv[] = {"sh", "-c", script.c_str(), nullptr};
  pid_t pid = spawn(argv, true, watch[0], held);
  close(watch[0]);
  if (pid < 0) {
    close(watch[1]);
    return spawn_failure == E2BIG ? SHELL_TOO_LONG : -1;
  }
  shell_hidden_group = pid;
  shell_waited = pid;
  shell_running = 1;
  // A signal that came while the command started found no group to end.
  if (stop_program || signal_caught()) kill(-pid, SIGKILL);
  int32 status = wait_for(pid);
  shell_ended();
  shell_waited = 0;
  shell_hidden_group = 0;
  close(watch[1]);  // the watcher ends the group, and itself
  // At a stop, nothing of the group may outlive this process.
  if (stop_program || signal_caught()) group_gone_within(pid, 2000);
  return status;
}

// A command that the system cannot take whole: a NUL byte would end it early.
static bool command_refused(const std::string &command) {
  if (command.find('\0') == std::string::npos) return false;
  error(5);
  return true;
}

// The command ran, or could not start; one longer than the system takes is error 5.
static void shell_command(const std::string &command, int32 how) {
  if (shell_run(command, how) == SHELL_TOO_LONG) error(5);
}

void sub_shell(vxs *command, int32 passed) {
  std::string c = passed ? io_take_bytes(command) : std::string();
  if (new_error || command_refused(c)) return;
  int32 mode = fullscreen_mode;
  if (mode) {
    fullscreen_request = 0;
    fullscreen_wait(true);
  }
  if (!c.empty()) {
    shell_command(c, SHELL_WAIT);
  } else if (isatty(0)) {
    // An interactive shell only when there is a terminal to talk to.
    const char *sh = getenv("SHELL");
    const char *argv[] = {"sh", "-c", "exec \"${1:-/bin/sh}\" -i", "sh", sh ? sh : "/bin/sh", nullptr};
    pid_t pid = spawn(argv, false);
    if (pid >= 0) {
      shell_running = 1;
      wait_for(pid);
      shell_ended();
    }
  }
  if (mode) {
    fullscreen_request = mode;
    fullscreen_wait(false);
  }
}

void sub_shell2(vxs *command) {
  std::string c = io_take_bytes(command);
  if (new_error) return;
  if (c.empty()) {
    error(5);
    return;
  }
  if (!command_refused(c)) shell_command(c, SHELL_HIDE);
}

void sub_shell3(vxs *command) {
  std::string c = io_take_bytes(command);
  if (new_error) return;
  if (c.empty()) {
    error(5);
    return;
  }
  if (!command_refused(c)) shell_command(c, SHELL_DONTWAIT);
}

bool wildcard_match(const std::string &pattern, const std::string &name) {
  std::string p = pattern == "*.*" ? "*" : pattern;
  size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
  while (ni < name.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == name[ni])) {
      pi++, ni++;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') pi++;
  // "NAME.*" also matches a name without an extension.
  if (pi + 2 == p.size() && p[pi] == '.' && p[pi + 1] == '*') return true;
  return pi == p.size();
}

// Splits a file pattern at its last "/" or "\": the folder part keeps the separator.
static void split_pattern(const std::string &pathspec, std::string *folder, std::string *pattern) {
  size_t cut = pathspec.find_last_of("/\\");
  *folder = cut == std::string::npos ? "" : pathspec.substr(0, cut + 1);
  *pattern = cut == std::string::npos ? pathspec : pathspec.substr(cut + 1);
}

static bool is_folder(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A name that must exist, found as OPEN for reading finds it: ignoring case when
// it is not there as written.
static std::string existing_path(const std::string &name) { return case_blind_name(os_path(name.c_str())); }

void file_kill_bytes(const std::string &filespec) {
  if (new_error || path_refused(filespec)) return;
  std::string os_folder, pattern, path = os_path(filespec.c_str());
  if (path.find_first_of("*?") == std::string::npos) path = existing_path(filespec);
  split_pattern(path, &os_folder, &pattern);
  DIR *d = opendir(os_folder.empty() ? "." : os_folder.c_str());
  if (!d) {
    error(53);
    return;
  }
  bool deleted = false;
  while (struct dirent *e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || !wildcard_match(pattern, name)) continue;
    std::string path = os_folder + name;
    if (is_folder(path)) continue;
    // An open file cannot be deleted, as on the systems the programs come from.
    if (file_os_in_use(path.c_str()) || unlink(path.c_str()) != 0) {
      int e2 = errno;
      closedir(d);
      bool denied =
          file_os_in_use(path.c_str()) || e2 == EACCES || e2 == EPERM || e2 == EROFS || e2 == EBUSY || e2 == ETXTBSY;
      error(denied ? 55 : 53);
      return;
    }
    deleted = true;
  }
  closedir(d);
  if (!deleted) error(53);
}

void file_name_bytes(const std::string &old_name, const std::string &new_name) {
  if (new_error || path_refused(old_name) || path_refused(new_name)) return;
  std::string from = existing_path(old_name), to = os_path(new_name.c_str());
  int e = 0;
  if (file_os_in_use(from.c_str())) {
    e = EACCES;
  } else if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    e = errno;
    if (e == EINVAL) {
      // A file system without RENAME_NOREPLACE: refuse an existing target by hand.
      struct stat st;
      if (lstat(to.c_str(), &st) == 0) e = EEXIST;
      else e = rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
  }
  if (!e) return;
  error(e == ENOENT ? 53 : e == EINVAL ? 64 : e == EACCES ? 75 : 5);
}

void folder_change_bytes(const std::string &path) {
  if (new_error || path_refused(path)) return;
  if (chdir(existing_path(path).c_str()) != 0) error(76);
}

void folder_make_bytes(const std::string &path) {
  if (new_error || path_refused(path)) return;
  if (mkdir(os_path(path.c_str()).c_str(), 0777) != 0) error(errno == EEXIST ? 75 : 76);
}

void folder_remove_bytes(const std::string &path) {
  if (new_error || path_refused(path)) return;
  if (rmdir(existing_path(path).c_str()) != 0) error(errno == ENOTEMPTY || errno == EEXIST ? 75 : 76);
}

std::string environ_by_name(const std::string &name) {
  const char *v = getenv(name.c_str());
  return v ? v : "";
}

std::string environ_by_number(int32 n) {
  if (n <= 0) {
    error(5);
    return "";
  }
  for (int32 i = 0; environ[i]; i++)
    if (i == n - 1) return environ[i];
  return "";
}

// NAME=value sets a variable, NAME= removes it; other texts are ignored.
void environ_set_bytes(const std::string &text) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0 || text.find('\0') != std::string::npos) return;
  std::string name = text.substr(0, eq), value = text.substr(eq + 1);
  if (value.empty()) unsetenv(name.c_str());
  else setenv(name.c_str(), value.c_str(), 1);
}

int32 path_exists_bytes(const std::string &path, bool folder) {
  if (new_error || path_refused(path)) return 0;
  struct stat st;
  if (stat(existing_path(path).c_str(), &st) != 0) return 0;
  return (S_ISDIR(st.st_mode) ? folder : !folder) ? -1 : 0;
}

void sub_kill(vxs *filespec) { file_kill_bytes(io_take_bytes(filespec)); }

void sub_name(vxs *old_name, vxs *new_name) {
  std::string a = io_take_bytes(old_name), b = io_take_bytes(new_name);
  file_name_bytes(a, b);
}

void sub_chdir(vxs *path) { folder_change_bytes(io_take_bytes(path)); }
void sub_mkdir(vxs *path) { folder_make_bytes(io_take_bytes(path)); }
void sub_rmdir(vxs *path) { folder_remove_bytes(io_take_bytes(path)); }
vxs *func_environ(vxs *name) { return io_temp_string(environ_by_name(io_take_bytes(name))); }
vxs *func_environ(int32 n) { return io_temp_string(environ_by_number(n)); }
void sub_environ(vxs *text) { environ_set_bytes(io_take_bytes(text)); }
vxs *func__os() { return vxs_new_txt("[LINUX][64BIT]"); }
int32 func__fileexists(vxs *path) { return path_exists_bytes(io_take_bytes(path), false); }
int32 func__direxists(vxs *path) { return path_exists_bytes(io_take_bytes(path), true); }

vxs *func__clipboard() { return io_temp_string(clipboard_get()); }
void sub__clipboard(vxs *text) { clipboard_set(io_take_bytes(text)); }
