// zelv_golden: checks programs as the editor road does, one line at a time, and
// writes what the compiler answered to a log: each answer, each laid-out line as
// the editor would show it, the compile error; a program that passes then gets
// what the build does to the generated files but the toolchain. GOLDEN_LIST names a list of lines
// "SOURCE<tab>FOLDER<tab>DEBUG"; each program is checked in a child of the
// started compiler inside FOLDER (which holds internal/temp/), where the log,
// the generated files and the child's status stay; DEBUG 1 compiles with the
// debug trace. The list's folder holds an internal/temp/ for the start-up.
// tools/golden_check.sh compares two builds' folders.
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "compiler/main/cpp_build.h"
#include "compiler/main/main.h"

namespace {

std::vector<std::string> lines;
size_t nextline = 0;  // 0-based index of the line the next feed sends
std::ofstream logfile;

std::string continuation() {
  std::string text = nextline < lines.size() ? lines[nextline] : std::string();
  nextline++;
  logfile << "continuation " << nextline << "\n";
  return text;
}

void readsource(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logfile << "cannot read " << path << "\n";
    std::_Exit(3);
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.empty()) lines.push_back("");
}

// True when the check passed.
bool check() {
  compilecheckstart(lines[0]);
  nextline = 1;
  bool mainpass = false;  // each FEEDAGAIN turns from the pre-pass to the main pass and back
  int passes = 0;
  bool given = false;
  std::string giventext;
  for (int steps = 0; steps < 10000000; steps++) {
    std::string answer = compileanswer();
    int code = answer.empty() ? -1 : (unsigned char)answer[0];
    std::string data = answer.empty() ? "" : answer.substr(1);
    switch (code) {
      case REQUEST_LINEDONE:
        if (mainpass) logfile << "line " << nextline << " [" << compilelinelayout() << "]\n";
        break;
      case REQUEST_GIVENLINE:
        logfile << "given [" << data << "]\n";
        given = true;
        giventext = data;
        break;
      case REQUEST_FEEDAGAIN:
        logfile << "feed again\n";
        mainpass = !mainpass;
        if (++passes > 64) return false;
        nextline = 0;
        break;
      case REQUEST_CHECKPASSED: logfile << "passed\n"; return true;
      case REQUEST_COMPILEERROR: {
        uint32 line = 0;
        std::string message = data;
        if (data.size() >= 4) {
          for (int i = 0; i < 4; i++) line |= (uint32)(unsigned char)data[data.size() - 4 + i] << (8 * i);
          message = data.substr(0, data.size() - 4);
        }
        logfile << "error " << line << " [" << message << "]\n";
        return false;
      }
      default: logfile << "answer " << code << " [" << data << "]\n"; return false;
    }
    if (given) {
      given = false;
      compilechecknext(giventext);
    } else if (nextline < lines.size()) {
      compilechecknext(lines[nextline++]);
    } else {
      compilecheckallsent();
    }
  }
  return false;
}

// The build's passes over the generated files, as F5 runs them after the check.
void buildpasses() {
  endofcompile();
  generatedpasses();
  logfile << "build: " << buildunits() << " parts\n";
}

// One program in its own folder, in a child of the started compiler, so that
// each check starts from the same fresh state.
void checkprogram(const std::string &source, const std::string &dir, bool debug) {
  if (chdir(dir.c_str()) != 0) std::_Exit(3);
  if (debug) {
    compiler.debugmode = 1;
    setseparators(1);
  }
  logfile.open("log", std::ios::binary);
  size_t slash = source.rfind('/');
  compiler.mainmodule.programpath = slash == std::string::npos ? "." : source.substr(0, slash);
  compiler.linefed = 1;
  compilesetcontinuation(continuation);
  readsource(source);
  if (check()) buildpasses();
  logfile.close();
  compilerfilecloseall();
  std::fflush(nullptr);
}

}  // namespace

void *VXMAIN(void *) {
  const char *list = std::getenv("GOLDEN_LIST");
  std::ifstream in(list ? list : "", std::ios::binary);
  // The compiler starts in the list's folder (the runtime starts in the
  // executable's), which holds an internal/temp/ of its own.
  std::string start = list ? list : "";
  start = start.substr(0, start.rfind('/') + 1);
  if (!in || chdir(start.empty() ? "." : start.c_str()) != 0) {
    std::fprintf(stderr, "zelv_golden: GOLDEN_LIST names no list of programs\n");
    std::_Exit(2);
  }
  startmainprogram();
  std::string line;
  while (std::getline(in, line)) {
    size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
    std::string source = line.substr(0, tab1), dir = line.substr(tab1 + 1, tab2 - tab1 - 1);
    bool debug = line.substr(tab2 + 1) == "1";
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      alarm(120);
      checkprogram(source, dir, debug);
      std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) status = -1;
    std::ofstream(dir + "/status") << (WIFEXITED(status)     ? "exit " + std::to_string(WEXITSTATUS(status))
                                       : WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                             : std::string("lost"))
                                   << "\n";
  }
  std::fflush(nullptr);
  std::_Exit(0);
}
