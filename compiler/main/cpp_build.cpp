// The C++ build: runs the toolchain of internal/c over the generated files and
// tests the executable it made. The toolchain runs in internal/c through a "cd"
// inside its command, so the compiler's own folder never changes; its output goes
// to a build log in the temporary folder.
#include "compiler/main/cpp_build.h"
#include <stdlib.h>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include "compiler/main/console.h"
#include "compiler/statements/statements.h"
#include "compiler/main/passes.h"
#include "compiler/main/driver.h"
#include "compiler/main/startup.h"
#include "runtime/runtime.h"

namespace {

const char *toolchainfolder = "internal/c";

// The first line of a template in internal/c; false when it cannot be read.
bool templateline(const std::string &name, std::string &line) {
  if (!compilerfileopen(SCRATCHFILENO, "./internal/c/" + name, COMPILERFILE_INPUT)) return false;
  line = compilerfileeof(SCRATCHFILENO) ? std::string() : compilerfilelineinput(SCRATCHFILENO);
  compilerfileclose(SCRATCHFILENO);
  return true;
}

// Writes lines ended by CHR$(10) alone.
void writelflines(const std::string &name, const std::vector<std::string> &lines) {
  std::string bytes;
  for (const std::string &l : lines) bytes += l + "\n";
  int32 f = compilerfreefile();
  compilerfileopen(f, name, COMPILERFILE_OUTPUT);
  compilerfileclose(f);
  compilerfileopen(f, name, COMPILERFILE_BINARY);
  compilerfileput(f, bytes);
  compilerfileclose(f);
}

void makeexecutable(const std::string &name) { chmod(name.c_str(), 0755); }

int64 filesize(const std::string &name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 ? (int64)st.st_size : -1;
}

void appendlog(const std::string &text) {
  FILE *f = std::fopen(compiler.build.buildlog.c_str(), "ab");
  if (!f) return;
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// Runs a command of the toolchain inside internal/c, its output added to the log;
// true when it ended with status 0. The toolchain holds this instance's lock of
// the temporary folder while it runs and never outlives zelv, so that no other
// build takes the folder while a part of this one may still write an object.
bool runtoolchain(const std::string &command) {
  MainModule &m = compiler.mainmodule;
  appendlog("$ " + command + "\n");
  std::string log = quotepath(m.buildtempfolder + "build.log");
  int32 status =
      toolchain_run("cd " + quotepath(toolchainfolder) + " && " + command + " >>" + log + " 2>&1", INSTANCELOCKFILENO);
  new_error = 0;
  if (status == -1) appendlog("The build was stopped\n");
  return status == 0;
}

BuildLineFacts buildfacts() {
  MainModule &m = compiler.mainmodule;
  BuildLineFacts f;
  f.instance = m.tempfolderindex < 1 ? 1 : m.tempfolderindex;
  f.datasize = compiler.pass.databytecount;
  f.datainline = m.datainline;
  f.buildtempfolder = m.buildtempfolder;
  f.linkoptions = compiler.libraries.linkoptions;
  f.linklibraries = compiler.libraries.linklibraries;
  return f;
}

// A signal that ends zelv during the build removes the build's partial output
// (the window thread runs this after ending the toolchain's process group).
void removepartialoutput() {
  if (compiler.build.partialoutput[0]) unlink(compiler.build.partialoutput);
}

// The build's log, started empty.
void startbuildlog() {
  compiler.build.buildlog = compiler.mainmodule.tempfolder + "build.log";
  std::remove(compiler.build.buildlog.c_str());
}

// The log's full path, as the failure message shows it.
std::string logpathshown() {
  char *full = realpath(compiler.build.buildlog.c_str(), nullptr);
  if (!full) return compiler.build.buildlog;
  std::string p = full;
  free(full);
  return p;
}

// The folder receives the generated files that changed, each once; false (said
// in the build log) when one could not be written.
bool writegeneratedfiles() {
  std::string unwritten;
  if (flushkeptfiles(&unwritten)) return true;
  // (a list of parts never names units that the folder does not hold as written)
  dropbuildpartslist(compiler.mainmodule.tempfolder);
  appendlog("Cannot write the generated file " + unwritten + "\n");
  return false;
}

}  // namespace

void endofcompile() { closefilesbutlock(); }

void generatedpasses() {
  GeneratedFiles files = generatedfiles();
  // The runner builds one unit until the parts are listed again.
  dropbuildpartslist(files.folder());
  // The passes over main.txt hand its lines on in memory.
  bool found = false;
  std::vector<std::string> main = files.lines("main.txt", &found);
  if (!found) return;
  // (and the shapes of its lines in step with them)
  BlockShapes shapes = files.shapes("main.txt");
  bool changed =
      cacheloopvariables(main,
                         {&compiler.loops, &compiler.jumps, &compiler.numericpointers, &compiler.calls, &compiler.uses,
                          &compiler.looplines, &compiler.checks, &compiler.jumps, &compiler.positions},
                         &shapes);
  changed = trimframes(main, compiler.routines, compiler.poolfiles, &shapes) > 0 || changed;
  changed = passvaluearguments(files, main, compiler.routines,
                               {&compiler.jumps, &compiler.checks, &compiler.positions, &shapes}) > 0 ||
            changed;
  changed = dropconditionchecks(main, compiler.checks, &shapes) > 0 || changed;
  changed = movetailchecks(main, compiler.routines, compiler.checks, compiler.positions, &shapes) > 0 || changed;
  if (changed) files.setlines("main.txt", main, shapes);
}

int32 buildunits() {
  GeneratedFiles files = generatedfiles();
  splitmainmodule(files, compiler.routines, compiler.jumps, compiler.declarationlines, compiler.checks,
                  compiler.globals, compiler.positions);
  int32 parts =
      writebuildparts(files, compiler.routines, compiler.globals, unitlevels(compiler.routines), compiler.positions);
  if (parts < 0) appendlog("Cannot write the parts of the build in " + files.folder() + "\n");
  return writegeneratedfiles() ? parts : -1;
}

bool buildexecutable() {
  endofcompile();
  librarysymbollookup();
  generatedpasses();
  runcppbuild();
  if (compiler.build.buildfailed) libraryheadercheck(compiler.build.buildlog);
  return compiler.build.buildfailed == 0;
}

std::string buildfailedtext() { return "C++ Compilation failed (see " + logpathshown() + ")"; }

void runcppbuild() {
  MainModule &m = compiler.mainmodule;
  BuildState &b = compiler.build;
  BuildLineFacts facts = buildfacts();
  std::string exename = m.outputname + m.exeextension;
  // The build's own name beside the target; renamed over it on success.
  std::string partname = exename + ".build" + integertext(facts.instance);
  b.buildfailed = 1;
  startbuildlog();
  std::remove(partname.c_str());
  std::string datacommand;
  if (facts.datainline == 0 && facts.datasize != 0) {
    std::string bits = ostext().find("[32BIT]") != std::string::npos ? "32" : "64";
    std::string c;
    if (!templateline("makedat_lnx" + bits + ".txt", c)) {
      appendlog("Cannot read internal/c/makedat_lnx" + bits + ".txt\n");
      return;
    }
    datacommand = makedatcommand(c, facts, "LNX");
  }
  std::string line;
  if (!templateline("makeline_lnx.txt", line)) {
    appendlog("Cannot read internal/c/makeline_lnx.txt\n");
    return;
  }
  line = lnxbuildline(line, facts);
  b.lastbuildline = line + quotepath("../../" + exename);
  if (m.macosx) {
    writelflines(m.tempfolder + "recompile.command", recompilecommandlines(b.lastbuildline));
    makeexecutable(m.tempfolder + "recompile.command");
  } else {
    writelflines(m.tempfolder + "recompile.sh", recompileshlines(b.lastbuildline));
    makeexecutable(m.tempfolder + "recompile.sh");
  }
  // An unchanged program whose executable is still the one built last is not built again.
  GeneratedFiles files = generatedfiles();
  std::string keyfile = m.tempfolder + "build.key";
  std::string key = buildfingerprint(datacommand + "\n" + line, files, toolchainfolder);
  if (buildiscurrent(key, keyfile, exename)) {
    if (!writegeneratedfiles()) return;
    appendlog("Unchanged since the last build: " + exename + " is current\n");
    b.buildfailed = 0;
    return;
  }
  std::remove(keyfile.c_str());
  // A large main module is cut into functions, and a large program's routines
  // are built in parts.
  int32 parts = buildunits();
  if (parts < 0) return;
  // Units built before are taken from the cache; those built now go into it.
  std::vector<std::pair<std::string, std::string>> built;
  if (parts > 0) built = usecachedobjects(line, m.tempfolder, toolchainfolder, OBJECT_CACHE_FOLDER);
  if (!datacommand.empty() && !runtoolchain(datacommand)) return;
  std::snprintf(b.partialoutput, sizeof b.partialoutput, "%s", partname.c_str());
  signal_exit_hook = removepartialoutput;
  // An executable of a toolchain that failed or was ended part-way is never taken.
  bool linked = runtoolchain(line + quotepath("../../" + partname)) && !stop_program && !signal_caught();
  b.partialoutput[0] = 0;
  if (m.macosx) {
    writelflines(exename + "_start.command", startcommandlines(exename));
    makeexecutable(exename + "_start.command");
  }
  if (linked && filesize(partname) > 0 && std::rename(partname.c_str(), exename.c_str()) == 0) {
    b.buildfailed = 0;
    buildremember(key, keyfile, exename);
    for (const auto &k : built) keepobject(OBJECT_CACHE_FOLDER, k.first, k.second, OBJECT_CACHE_BYTES);
  } else {
    std::remove(partname.c_str());
  }
}

void consolebuild() {
  MainModule &m = compiler.mainmodule;
  std::string exename = m.outputname + m.exeextension;
  consoleprint("");
  consoleprint(m.ostag == "LNX" ? "COMPILING C++ CODE INTO EXECUTABLE..." : "COMPILING C++ CODE INTO EXE...");
  // The old executable must be writable (not running); it is not emptied.
  if (filesize(exename) >= 0) {
    int32 f = compilerfreefile();
    bool ok = compilerfileopen(f, exename, COMPILERFILE_APPEND);
    compilerfileclose(f);
    new_error = 0;
    if (!ok) {
      consoleprint("CANNOT CREATE " + m.quotechar + exename + m.quotechar + " BECAUSE THE FILE IS ALREADY IN USE!");
      consolefailure();
    }
  }
  bool failed = !buildexecutable();
  if (failed) {
    consoleprint("C++ COMPILATION FAILED!");
    consoleprint("Build log: " + logpathshown());
    process_exit_code = 1;
  }
  if (compiler.hooks.consolebeforeend) compiler.hooks.consolebeforeend(ConsoleEnding::AfterBuild);
  if (compiler.build.buildfailed) consolefailure();
  close_program = 1;
  end();
}
