// Starting another program from an argument list: posix_spawn of the executable
// itself, never a command line for a shell.
#include "runtime/lifecycle/program_start.h"
#include "runtime/base/thread_flags.h"
#include "runtime/io/file_os.h"
#include <cctype>
#include <cerrno>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Splits a command text into an executable path and arguments, then spawns it with this process's
// environment. program_command_split only prepares the names; program_spawn checks the file and
// starts it for both callers. One caller reports just whether the child began, the other blocks
// until it ends.
extern char **environ;

program_command program_command_split(const std::string &text, const std::string &folder) {
  program_command c;
  size_t space = text.find(' ');
  std::string exe = os_path(text.substr(0, space).c_str());
  if (exe.size() >= 4) {
    std::string ext = exe.substr(exe.size() - 4);
    for (char &ch : ext) ch = (char)tolower((unsigned char)ch);
    if (ext == ".exe") exe.resize(exe.size() - 4);
  }
  c.path = os_path(folder.c_str()) + exe;
  if (c.path.find('/') == std::string::npos) c.path = "./" + c.path;
  c.path = case_blind_name(c.path);
  if (space != std::string::npos) {
    std::string rest = text.substr(space);
    size_t i = 0;
    while (i < rest.size()) {
      while (i < rest.size() && rest[i] == ' ') i++;
      size_t end = rest.find(' ', i);
      if (end == std::string::npos) end = rest.size();
      // Runs of blanks add no empty arguments, and quotes do not group: " a  b " gives a and b.
      if (end > i) c.args.push_back(rest.substr(i, end - i));
      i = end;
    }
  }
  return c;
}

static pid_t program_spawn(const program_command &command) {
  files_flush_all();  // the program may read what this one wrote
  struct stat st;
  // A directory can pass X_OK too, where it means search permission, hence the regular-file test.
  if (stat(command.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(command.path.c_str(), X_OK) != 0)
    return -1;
  // The pointers borrow command's strings, which must stay unchanged until posix_spawn returns.
  std::vector<char *> argv;
  argv.push_back((char *)command.path.c_str());
  for (const std::string &a : command.args) argv.push_back((char *)a.c_str());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, command.path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

bool program_start_detached(const program_command &command) { return program_spawn(command) > 0; }

int32 program_run_waited(const program_command &command) {
  pid_t pid = program_spawn(command);
  if (pid <= 0) return -1;
  shell_running = 1;
  int status = 0;
  pid_t got;
  // A signal can interrupt the wait while the child still runs, so EINTR waits again.
  while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  shell_ended();
  if (got < 0) return -1;
  // A child killed by signal 9 gives 137, distinct from the -1 of a failed start or wait.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
