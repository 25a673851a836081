// Start-up of the system's main program: the words that choose paths and scripts,
// the claim of the instance's temporary folder, the private shell source of
// instances from 2 on, and the order in which the start-up tables are made.
#include "compiler/main/startup.h"
#include <unistd.h>
#include <cstdio>
#include "compiler/main/codepages.h"
#include "compiler/main/console.h"
#include "compiler/main/driver.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"
#include "compiler/main/table_setup.h"
#include "runtime/runtime.h"

void setosglobals(const std::string &ostext) {
  MainModule &m = compiler.mainmodule;
  CompilerState &c = compiler;
  m.versiontext = "0.942";
  c.debugmode = 0;
  settargetbits(ostext.find("[32BIT]") != std::string::npos ? 32 : 64);
  m.quotechar = "\"";
  setseparators(c.debugmode);
  m.ostag = ostext.find("[LINUX]") != std::string::npos ? "LNX" : "WIN";
  m.macosx = ostext.find("[MACOSX]") != std::string::npos ? 1 : 0;
  m.datainline = m.macosx;
  m.bytetext.clear();
  if (m.datainline) {
    m.bytetext.resize(256);
    for (int n = 0; n < 256; n++) m.bytetext[n] = integertext(n) + ",";
  }
  bool lnx = m.ostag == "LNX";
  m.exeextension = lnx ? "" : ".exe";
  c.pathseparator = lnx ? "/" : "\\";
}

bool openinstancelock() {
  return compilerfileopenlocked(INSTANCELOCKFILENO, compiler.mainmodule.tempfolder + "temp.bin");
}

// A lock that was let go (the updater closes every file) is taken again; when
// another instance has claimed the folder since, this one claims a folder anew.
void closefilesbutlock() {
  for (int32 f = 1; f <= 255; f++) {
    if (f != 26) compilerfileclose(f);
  }
  if (compilerfileisopen(INSTANCELOCKFILENO) || openinstancelock()) return;
  claimtempfolder();
  if (compiler.mainmodule.tempfolderindex >= 2) writeprivateshell(compiler.mainmodule.tempfolderindex);
  setinstancetexts();
}

// The folder texts of instance n: the folder itself, and as the build (which runs
// inside internal/c) names it in a C string literal.
static void settempfolder(int32 n) {
  MainModule &m = compiler.mainmodule;
  std::string suffix = n == 1 ? "" : integertext(n);
  if (m.ostag == "LNX") {
    m.tempfolder = "./internal/temp" + suffix + "/";
    m.buildtempfolder = "../temp" + suffix + "/";
  } else {
    m.tempfolder = ".\\internal\\temp" + suffix + "\\";
    m.buildtempfolder = "..\\\\temp" + suffix + "\\\\";
  }
  keepfilesinmemory(m.tempfolder);
}

void claimtempfolder() {
  MainModule &m = compiler.mainmodule;
  int32 n = 1;
  settempfolder(n);
  while (!openinstancelock()) {
    if (++n == 1000) {
      consoleprint("Unable to locate the 'internal' folder");
      consoleend();
    }
    compilermakefolder(".\\internal\\temp" + integertext(n));  // an existing folder is fine
    settempfolder(n);
  }
  m.tempfolderindex = n;
}

void setinstancetexts() {
  MainModule &m = compiler.mainmodule;
  m.instancesuffix.clear();
  m.instancenumbertext.clear();
  if (m.tempfolderindex != 1) {
    m.instancesuffix = "(" + integertext(m.tempfolderindex) + ")";
    m.instancenumbertext = integertext(m.tempfolderindex);
  }
}

static void replacefirst(std::string &line, const std::string &from, const std::string &to) {
  size_t p = line.find(from);
  if (p != std::string::npos) line.replace(p, from.size(), to);
}

std::string rewriteshellline(const std::string &line, int32 n) {
  std::string out = line, number = integertext(n);
  replacefirst(out, "..\\\\temp\\\\", "..\\\\temp" + number + "\\\\");
  replacefirst(out, "../temp/", "../temp" + number + "/");
  return out;
}

// The copy is written beside its place and renamed over it, so a build that reads
// the copy never sees it part-written, and a copy that is a link into another
// installation (a test's farm of links) is replaced, never written through.
bool writeprivateshell(int32 n) {
  const std::string shell = ".\\internal\\c\\vxx.cpp";
  const std::string copy = "internal/c/vxx" + integertext(n) + ".cpp", fresh = copy + ".new";
  // The shell is opened first, so a missing one leaves any earlier copy alone.
  if (!compilerfileopen(SOURCEFILENO, shell, COMPILERFILE_INPUT)) {
    consoleprint("Cannot read the program shell " + shell);
    return false;
  }
  unlink(fresh.c_str());
  if (!compilerfileopen(SHELLCOPYFILENO, "./" + fresh, COMPILERFILE_OUTPUT)) {
    compilerfileclose(SOURCEFILENO);
    consoleprint("Cannot write the program shell copy for instance " + integertext(n));
    return false;
  }
  while (!compilerfileeof(SOURCEFILENO))
    compilerfileprint(SHELLCOPYFILENO, rewriteshellline(compilerfilelineinput(SOURCEFILENO), n));
  compilerfileclose(SOURCEFILENO);
  compilerfileclose(SHELLCOPYFILENO);
  if (std::rename(fresh.c_str(), copy.c_str()) != 0) {
    unlink(fresh.c_str());
    consoleprint("Cannot write the program shell copy for instance " + integertext(n));
    return false;
  }
  return true;
}

void startmainprogram() {
  MainModule &m = compiler.mainmodule;
  if (m.started) return;
  m.started = 1;
  read_chain_state();
  new_error = 0;
  settitle("ZELV");
  setosglobals(ostext());
  createsymbollookuptables();
  claimtempfolder();
  if (m.tempfolderindex >= 2) writeprivateshell(m.tempfolderindex);
  setinstancetexts();
  createcharactertables();
  fillcodepagetables();
  createcompilertables();
  createbitmasks();
  readcommandline(commandtext());
}
