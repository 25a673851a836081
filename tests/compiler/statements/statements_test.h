// Test helpers for the statement compilers: a compile start with the built-ins
// registered and the Main, Data and Return fragments open in a folder of the test's
// own, statements written in a notation with blanks between the elements, and the
// lines that each file received.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "compiler/builtins/builtins.h"
#include "compiler/expr/expr.h"
#include "compiler/main/main.h"
#include "compiler/statements/statements.h"
#include "compiler/expr/expr_test.h"
#include "support/temp_path.h"

// Starts a compile at main level with main.txt, maindata.txt and ret0.txt open.
inline void startstatements() {
  startexpr();
  registerbuiltins();
  compiler.labels.entries.assign(101, LabelEntry());
  compiler.labels.count = 0;
  compilerfilecloseall();
  std::string dir = test_temp_path("gen") + "/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  compiler.mainmodule.tempfolder = dir;
  openfragment(Fragment::Main, dir + "main.txt", COMPILERFILE_OUTPUT);
  openfragment(Fragment::Data, dir + "maindata.txt", COMPILERFILE_OUTPUT);
  openfragment(Fragment::Return, dir + "ret0.txt", COMPILERFILE_OUTPUT);
}

// Enters routine n: its data and return files become 13 and 15.
inline void enterroutine(int32 n, const std::string &cname) {
  compiler.pass.currentsubnumber = n;
  compiler.pass.currentsubname = cname;
  std::string num = std::to_string(n);
  closefragment(Fragment::Data);
  closefragment(Fragment::Return);
  openfragment(Fragment::Data, compiler.mainmodule.tempfolder + "data" + num + ".txt", COMPILERFILE_OUTPUT);
  openfragment(Fragment::Return, compiler.mainmodule.tempfolder + "ret" + num + ".txt", COMPILERFILE_OUTPUT);
}

// The variables that the tests' statements use, one of each type.
inline void declarevariables() {
  const struct {
    const char *name;
    int32 type;
    const char *suffix;
  } vars[] = {{"a", TYPESTRING, "$"},     {"b", TYPESTRING, "$"},        {"f", TYPESTRING, "$"},
              {"x", TYPESINGLE, "!"},     {"d", TYPEDOUBLE, "#"},        {"fl", TYPEFLOAT, "##"},
              {"i", TYPEINTEGER, "%"},    {"l", TYPELONG, "&"},          {"ul", TYPEULONG, "~&"},
              {"q", TYPEINTEGER64, "&&"}, {"uq", TYPEUINTEGER64, "~&&"}, {"bt", TYPEBIT, "`1"}};
  for (const auto &v : vars) declare(v.name, v.type, 0, 1, 0, v.suffix);
}

// The lines a generated file received (files are closed first, so all is written).
inline std::vector<std::string> fragmentlines(const std::string &name) {
  compilerfilecloseall();
  std::ifstream in(compiler.mainmodule.tempfolder + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find("\r\n", i);
    EXPECT_NE(j, std::string::npos) << "a line without CR LF in " << name;
    if (j == std::string::npos) j = text.size();
    lines.push_back(text.substr(i, j - i));
    i = j + 2;
  }
  return lines;
}

// The element list of a line of source text, as the tokeniser makes it.
inline std::string statement(const std::string &source) {
  std::string line = source;
  return lineformat(line);
}

// The C++ text that an expression compiles to (its value form).
inline std::string valueoflist(const std::string &list) {
  compiler.expr.operationorderlevel = 0;
  int32 typ = 0;
  LayoutBuilder layout;
  std::string text = evaluate(fixoperationorder(elementsof(list), layout), typ);
  if (typ & ISVARREF) text = referencevalue(text, typ, 0);
  return text;
}
inline std::string valuetext(const std::string &source) { return valueoflist(statement(source)); }

// Joins elements into an element list.
inline std::string listof(std::initializer_list<std::string> elements) {
  std::string list;
  for (const auto &e : elements) list += (list.empty() ? "" : elementseparator()) + e;
  return list;
}

// True while the expression compiler cannot yet compile function calls.
inline bool functioncallsmissing() {
  std::string message = compileerrorof([] { valuetext("STR$ ( 1 )"); });
  return message == "Function calls are not supported yet";
}
#define NEEDS_FUNCTION_CALLS()                                                                                         \
  if (functioncallsmissing()) GTEST_SKIP() << "function calls not built yet"

// The statement record of an element list, as the main pass makes it.
inline Statement recordof(const std::string &list) {
  Statement s;
  s.settext(list);
  return s;
}
// Compiles an element list with the given statement compiler; the record with its results.
inline Statement compilewith(StatementCompiler compile, const std::string &list) {
  Statement s = recordof(list);
  compile(s);
  return s;
}

// Compiles one line of source with the statement compiler of its first word; the
// line's layout starts empty. The record with its results.
inline Statement compilesource(const std::string &source) {
  compiler.expr.operationorderlevel = 0;
  compiler.line.layout.clear();
  Statement s = recordof(statement(source));
  std::string first = s.word(1);
  if (first == "PRINT" || first == "LPRINT") compileprint(s);
  else if (first == "WRITE") compilewrite(s);
  else if (first == "READ") compileread(s);
  else if (first == "GOSUB") compilegosub(s);
  else if (first == "RETURN") compilereturn(s);
  else compileongoto(s);
  return s;
}

// The lines of several parts, one after the other.
inline std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto &p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Lines with "<n>" replaced by a serial number's text.
inline std::vector<std::string> withserial(std::vector<std::string> lines, int64 serial) {
  for (auto &l : lines) l = replaceall(l, "<n>", std::to_string(serial));
  return lines;
}
