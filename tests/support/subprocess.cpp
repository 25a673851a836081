// Building and running small programs against the installation (see subprocess.h).
#include "tests/support/subprocess.h"
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "tests/support/file_text.h"

// Builds C++ programs with g++ and runs them as child processes, keeping their files in one folder
// under the build directory. program_spawn starts a child, and program_finish must follow once for
// each spawn: it waits or kills, reads the two output files and deletes them. program_start joins
// the two steps. The last two functions stand apart: one limits the calling process's address
// space, the other polls for the end of a process.
static double now_seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

static std::string programs_dir() {
  std::string dir = std::string(ZELV_BUILD_DIR) + "/test_programs";
  mkdir(dir.c_str(), 0755);
  return dir;
}

std::string test_file(const std::string &name, const std::string &text) {
  std::string path = programs_dir() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

static time_t mtime(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

std::string program_build(const std::string &name, const std::string &source, std::string *log) {
  return program_build_in(ZELV_DIST_DIR, name, source, log);
}

std::string program_build_in(const std::string &dist, const std::string &name, const std::string &source,
                             std::string *log) {
  std::string c = dist + "/internal/c";
  std::string dir = programs_dir();
  std::string src = dir + "/" + name + ".cpp", exe = dir + "/" + name;
  bool same = read_file(src) == source;
  // mtime gives 0 for a missing file, so this needs an existing exe at least as new as the runtime
  // library. On this path *log is left as it was.
  if (same && mtime(exe) && mtime(exe) >= mtime(c + "/libzelvrt.a")) return exe;
  // Tests run in parallel: write and link under private names, then rename.
  std::string tag = "." + std::to_string(getpid());
  if (!same) {
    std::ofstream(src + tag, std::ios::binary) << source;
    // rename swaps the file in whole, so another test reading src does not see half of it.
    rename((src + tag).c_str(), src.c_str());
  }
  std::string libs = read_file(c + "/link_libs.txt");
  while (!libs.empty() && (libs.back() == '\n' || libs.back() == '\r')) libs.pop_back();
  std::string out = dir + "/" + name + tag + ".log";
  std::string cmd = "g++ -std=c++17 -O0 -I'" + c + "' '" + src + "' '" + c + "/libzelvrt.a' " + libs + " -o '" + exe +
                    tag + "' >'" + out + "' 2>&1";
  int rc = std::system(cmd.c_str());
  if (log) *log = read_file(out);
  unlink(out.c_str());
  if (rc != 0) return std::string();
  rename((exe + tag).c_str(), exe.c_str());
  return exe;
}

program_process program_spawn(const std::string &path, const std::vector<std::string> &args,
                              const std::vector<std::string> &env) {
  program_process p;
  static int serial = 0;
  std::string base = programs_dir() + "/run" + std::to_string(getpid()) + "_" + std::to_string(serial++);
  // Output goes to files rather than pipes, so a child that writes a lot does not block on a full
  // pipe before program_finish reads it.
  p.out_file = base + ".out", p.err_file = base + ".err";
  std::vector<std::string> vars = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  for (char **e = environ; *e; e++) {
    std::string v = *e;
    // rfind(prefix, 0) is 0 when v begins with the prefix, so v is kept only if it begins with
    // none of them: PATH=/bin stays, ZELV_X=1 is dropped.
    if (v.rfind("SDL_VIDEODRIVER=", 0) && v.rfind("SDL_AUDIODRIVER=", 0) && v.rfind("ZELV_", 0)) vars.push_back(v);
  }
  for (const std::string &v : env) {
    // The key keeps its '=', so HOME=/x replaces HOME and leaves HOMEDIR alone. Each entry of env
    // needs an '=', as an empty key would match every variable. Replaced entries are emptied here
    // and skipped when envp is built.
    std::string key = v.substr(0, v.find('=') + 1);
    for (std::string &old : vars)
      if (old.rfind(key, 0) == 0) old.clear();
    vars.push_back(v);
  }
  p.start = now_seconds();
  p.pid = fork();
  if (p.pid == 0) {
    int o = open(p.out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(p.err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(o, 1), dup2(e, 2);
    std::vector<char *> argv = {const_cast<char *>(path.c_str())}, envp;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &v : vars)
      if (!v.empty()) envp.push_back(const_cast<char *>(v.c_str()));
    envp.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    // Reached only when execve fails; _exit keeps the child from running the parent's exit
    // handlers and flushing its copied buffers.
    _exit(127);
  }
  return p;
}

program_run program_finish(program_process &p, double timeout) {
  program_run run;
  int status = 0;
  struct rusage usage = {};
  for (;;) {
    pid_t done = wait4(p.pid, &status, WNOHANG, &usage);
    if (done == p.pid) break;
    // The time runs from the spawn, so work done in between counts; a child that has already ended
    // is collected above even when late.
    if (now_seconds() - p.start > timeout) {
      kill(p.pid, SIGKILL);
      wait4(p.pid, &status, 0, &usage);
      // Gives code -1, the same as death by a signal.
      status = -1;
      break;
    }
    usleep(2000);
  }
  run.seconds = now_seconds() - p.start;
  run.peak_kb = usage.ru_maxrss;
  run.code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = read_file(p.out_file);
  run.err = read_file(p.err_file);
  unlink(p.out_file.c_str());
  unlink(p.err_file.c_str());
  p.pid = -1;
  return run;
}

program_run program_start(const std::string &path, const std::vector<std::string> &args,
                          const std::vector<std::string> &env, double timeout, const std::function<void()> &during) {
  program_process p = program_spawn(path, args, env);
  if (during) during();
  return program_finish(p, timeout);
}

bool address_space_cap(size_t extra) {
  long pages = 0;
  FILE *f = fopen("/proc/self/statm", "r");
  if (!f) return false;
  bool read = fscanf(f, "%ld", &pages) == 1;
  fclose(f);
  if (!read) return false;
  rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  // The address space in use now plus extra: 50,000 pages of 4,096 bytes are 204,800,000 bytes
  // before extra. Only the soft limit changes.
  limit.rlim_cur = (rlim_t)pages * sysconf(_SC_PAGESIZE) + extra;
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

bool process_ended(int pid) {
  for (int i = 0; i < 500; i++) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The program's name stands in parentheses and may hold one itself, so the last ')' is the one
    // to find: "42 (a)b) Z" gives state Z, a process that has ended but is not yet collected.
    size_t close = stat.rfind(')');
    if (stat.empty() || (close != std::string::npos && stat.compare(close, 3, ") Z") == 0)) return true;
    usleep(10000);
  }
  return false;
}
