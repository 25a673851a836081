// Test helpers for the declaration layer: a compile start with the generated files
// open in a folder of their own, declarations through declarevariable, and the text that the
// files received.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "compiler/decl/decl.h"
#include "compiler/expr/expr.h"
#include "compiler/expr/expr_test.h"
#include "compiler/source/tokens.h"

// The words of a statement written in the test notation ("x = a + 1").
inline std::vector<Token> statementwords(const std::string &notation) {
  return tokensof(elements(notation), elementseparator());
}

// The generated files of the main level and of routine n, by their file numbers.
inline std::string generatedname(int32 fileno, int32 routine = 0) {
  std::string n = std::to_string(routine);
  switch (fileno) {
    case 12: return "main.txt";
    case 13: return routine ? "data" + n + ".txt" : "maindata.txt";
    case 15: return "ret0.txt";
    case 18: return "global.txt";
    case 19: return routine ? "free" + n + ".txt" : "mainfree.txt";
  }
  return "";
}

// A fresh compile whose files 12, 13, 15, 18 and 19 are open for output in the folder
// folder (under the build folder).
inline void startdecl(const std::string &folder) {
  startexpr();
  compilerfilecloseall();
  std::string dir = std::string(ZELV_BUILD_DIR) + "/decl_tests/" + folder + "/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  compiler.mainmodule.tempfolder = dir;
  for (int32 f : {12, 13, 15, 18, 19}) compilerfileopen(f, dir + generatedname(f), COMPILERFILE_OUTPUT);
}

// Enters routine n ("SUB_FOO"): its own data and free files as 13 and 19.
inline void enterroutine(int32 n, const std::string &name) {
  compiler.pass.currentsubnumber = n;
  compiler.pass.currentsubname = name;
  compiler.pass.declarefile = Fragment::Data;
  for (int32 f : {13, 19}) {
    compilerfileclose(f);
    compilerfileopen(f, compiler.mainmodule.tempfolder + generatedname(f, n), COMPILERFILE_OUTPUT);
  }
}

// The text of a generated file so far (lines ended by "\n"); files stay open.
inline std::string generated(const std::string &name) {
  std::ifstream in(compiler.mainmodule.tempfolder + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return replaceall(s.str(), "\r\n", "\n");
}
// Every file is flushed before it is read: reading closes them all.
inline std::string closeandread(const std::string &name) {
  compilerfilecloseall();
  return generated(name);
}

// declarevariable with the bounds in the test notation; returns the layout shown.
inline std::string dim(const std::string &name, const std::string &type, int32 mode = 0,
                       const std::string &bounds = "") {
  std::string n = name;
  Elements b = bounds.empty() ? Elements() : elementvector(bounds);
  LayoutBuilder layout;
  compiler.expr.operationorderlevel = 0;
  declarevariable(n, type, mode, b, layout);
  return shown(layout.text());
}
