// Shared set-up of the main-module tests: a fresh installation folder (internal/c,
// internal/temp) as the working folder, fresh compiler state and tables.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "compiler/main/cpp_build.h"
#include "compiler/main/main.h"
#include "compiler/source/source.h"
#include "compiler/source/compile_start.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

class MainTest : public ::testing::Test {
 protected:
  ScratchFolder scratch;
  std::string dir;
  void SetUp() override {
    ASSERT_TRUE(scratch.enter("main"));
    dir = scratch.path();
    mkdir("internal", 0777);
    mkdir("internal/c", 0777);
    mkdir("internal/temp", 0777);
    strings_init();
    new_error = 0;
    compiler = CompilerState();
    compiler.tables = CompileTables();
    compiler.pass = PassState();
    compiler.line.statement = StatementState();
    compiler.mainmodule = MainModule();
    setosglobals("[LINUX][64BIT]");
    createsymbollookuptables();
    createcharactertables();
    createcompilertables();
    createbitmasks();
    compiler.mainmodule.tempfolder = "./internal/temp/";
    compiler.mainmodule.tempfolderindex = 1;
  }
  void TearDown() override {
    compilerfilecloseall();
    new_error = 0;
    if (!scratch.leave()) ADD_FAILURE() << "cleanup";
  }
  static void write_file(const std::string &name, const std::string &bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
};

// A console-road compile of prog.bas from a fresh main pass.
class ConsoleCompileTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    compiler.linefed = 0;
    compiler.mainmodule.road = ROAD_CONSOLE;
    compiler.line.startpass();
    compiler.editorexchange = EditorExchange();
  }
  // A generated file of the temporary folder without CR, its lines joined by "|".
  std::string generatedtext(const std::string &name) {
    std::string out;
    for (char ch : read_file("internal/temp/" + name)) {
      if (ch == '\n') out += '|';
      else if (ch != '\r') out += ch;
    }
    return out;
  }
  // Compiles text as prog.bas; the compile error's message ("" for none).
  std::string compile(const std::string &text) {
    write_file("prog.bas", text);
    compiler.mainmodule.consolesource = "prog.bas";
    return compileerrorof([] {
      compilereset();
      compilestart();
      consoleprepass();
      consolepasses();
    });
  }
};

// The record the main pass makes of a routine: its result type, C name and
// parameters (C type and name, each through a pointer); pool false as the frame
// pass leaves a routine whose frame it bounded by its stack.
inline RoutineRecord routinerecord(const std::string &result, const std::string &name,
                                   const std::vector<std::pair<std::string, std::string>> &params = {},
                                   bool pool = true) {
  RoutineRecord r;
  r.name = name;
  r.pool = pool;
  std::string list;
  for (const auto &p : params) {
    list += (list.empty() ? "" : ",") + p.first + "*" + p.second;
    r.parameters.push_back({p.first, p.second, true});
  }
  r.head = result + " " + name + "(" + list + "){";
  r.prototype = result + " " + name + "(" + list + ");";
  return r;
}

// The text of global.txt that holds these declarations, each recorded in records
// as its writer records it (emitglobal).
struct GlobalDeclaration {
  GlobalKind kind;
  std::string text, initialiser;
};
inline std::string recordedglobals(const std::vector<GlobalDeclaration> &lines,
                                   GlobalRecords &records = compiler.globals) {
  std::string text;
  for (const GlobalDeclaration &l : lines) {
    recordglobal(records, l.kind, l.text, l.initialiser);
    text += globalline(l.kind, l.text, l.initialiser) + "\n";
  }
  return text;
}

// A layout or element list as the editor shows it.
inline std::string blanks(const std::string &t) {
  std::string out;
  for (char ch : t) {
    if (ch == '\r') out += ' ';
    else if (ch != '\n') out += ch;
  }
  return out;
}

inline std::vector<std::string> linesof(const std::string &text) {
  std::vector<std::string> out;
  std::string line;
  for (char ch : text) {
    if (ch == '\n') {
      out.push_back(line);
      line.clear();
    } else if (ch != '\r') {
      line += ch;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

class MainPassTest : public ConsoleCompileTest {
 protected:
  // A compile of an empty program up to the main-pass start.
  void startpass() {
    write_file("prog.bas", "");
    compiler.mainmodule.consolesource = "prog.bas";
    compilereset();
    ASSERT_TRUE(compilestart());
    startmainpass();
  }
  void fresh() {
    TearDown();
    SetUp();
  }
  std::vector<std::string> generated(const std::string &name) { return linesof(read_file("internal/temp/" + name)); }
  // Each wanted text begins a line of main.txt, in the order given.
  void expectinorder(const std::vector<std::string> &wanted) {
    std::vector<std::string> main = generated("main.txt");
    size_t at = 0;
    for (const std::string &want : wanted) {
      while (at < main.size() && main[at].compare(0, want.size(), want) != 0) at++;
      EXPECT_LT(at, main.size()) << "missing " << want;
    }
  }
  // Tables of cases: a program (after a common head) and the lines that main.txt
  // must hold in that order; a statement and its compile error; a line as typed
  // and its layout.
  struct Generates {
    const char *program;
    std::vector<std::string> lines;
  };
  struct Refuses {
    const char *statement, *message;
  };
  struct Shows {
    const char *line, *layout;
  };
  void expectgenerated(const std::vector<Generates> &cases, const std::string &head = "") {
    for (const Generates &g : cases) {
      SCOPED_TRACE(g.program);
      EXPECT_EQ(compile(head + g.program + "\r\n"), "");
      expectinorder(g.lines);
      fresh();
    }
  }
  void expecterrors(const std::vector<Refuses> &cases, const std::string &head = "") {
    for (const Refuses &e : cases) {
      SCOPED_TRACE(e.statement);
      EXPECT_EQ(compile(head + e.statement + "\r\n"), e.message);
      fresh();
    }
  }
  // Each line through the main pass of an empty program, one after the other.
  void expectlayouts(const std::vector<Shows> &cases) {
    startpass();
    for (const Shows &s : cases) {
      SCOPED_TRACE(s.line);
      compiler.line.layout.clear();
      compileerrorof([&] { compilesourceline(s.line); });
      EXPECT_EQ(compiler.compileerrorflag, 0);
      EXPECT_EQ(bas::rtrim(blanks(compiler.line.layout.text())), s.layout);
    }
  }
  // A statement's words joined by blanks, the ELSE of CASE ELSE as "ELSE*".
  static std::string shown(const std::vector<Token> &statement) {
    std::string out;
    for (const Token &t : statement)
      out += (out.empty() ? "" : " ") + t.text + (t.kind == TokenKind::CaseElse ? "*" : "");
    return out;
  }
  // The statements that the split makes of one line, joined by "|".
  std::string split(const std::string &line) {
    LineContext &mp = compiler.line;
    std::string text = line;
    lineformat(text, mp.source);
    markcaseelse(mp.source.tokens);
    mp.continueat = 0;
    mp.ifconditionopen = mp.openlineifs = mp.openlineelses = mp.implicitendif = 0;
    std::string out;
    std::vector<Token> statement;
    do {
      if (collectstatement(statement)) out += (out.empty() ? "" : "|") + shown(statement);
    } while (mp.continueat);
    return out;
  }
};
