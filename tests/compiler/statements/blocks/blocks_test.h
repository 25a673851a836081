// Test helpers for the block statements: a compile start with the statement,
// declaration, error-dispatch and RUN-line files open in a folder of their own,
// statements in the element notation of the expression tests, and the text that
// the files received.
#pragma once
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <gtest/gtest.h>
#include "compiler/expr/expr_test.h"
#include "compiler/main/main.h"

class BlocksTest : public ::testing::Test {
 protected:
  std::string dir;
  int32 number = 0;

  void SetUp() override {
    compilerfilecloseall();
    number = 0;
    startexpr();
    compiler.mainmodule = MainModule();
    createcharactertables();
    createcompilertables();
    createbitmasks();
    compiler.errorhandlercount = 0;
    compiler.retries = false;
    compiler.pass.sourceline = 1;
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::string(ZELV_BUILD_DIR) + "/blocks_tests/" + info->test_suite_name() + "_" + info->name() + "/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (int32 f : {12, 13, 14, 21}) compilerfileopen(f, dir + filename(f), COMPILERFILE_OUTPUT);
    declare("i", TYPELONG);
    declare("j", TYPEINTEGER);
    declare("k", TYPEBYTE);
    declare("x", TYPESINGLE);
    declare("d", TYPEDOUBLE);
    declare("a", TYPESTRING);
    declare("u", TYPEULONG);
    declare("q", TYPEINTEGER64);
    declare("b", TYPEBIT);
  }
  void TearDown() override { compilerfilecloseall(); }

  static std::string filename(int32 f) { return "file" + std::to_string(f) + ".txt"; }

  // One statement as written in BASIC ("CASE ELSE" as the main pass hands it
  // over); block statements first, then the framed ones. Returns the record.
  Statement statement(const std::string &text, int32 lineif = 0) {
    Statement s;
    compiler.compileerrorflag = 0;
    std::string source = text;
    std::string list = lineformat(source);
    s.settext(list);
    if (s.count == 2 && s.word(1) == "CASE" && s.word(2) == "ELSE") s.tokens[1].kind = TokenKind::CaseElse;
    s.statementnumber = ++number;
    s.lineif = lineif;
    compiler.line.statement.stringtempflag = 0;
    compiler.expr.operationorderlevel = 0;
    if (!compilefamily(StatementFamily::Block, s) && !compilefamily(StatementFamily::Flow, s))
      ADD_FAILURE() << "not taken: " << text << " as " << notation(list);
    return s;
  }
  // Statements on successive lines; each returns its layout as shown.
  std::string line(const std::string &text) {
    compiler.pass.sourceline++;
    try {
      return shown(statement(text).layout.text());
    } catch (const CompileError &e) {
      ADD_FAILURE() << text << ": " << e.message;
      return "";
    }
  }
  void lines(std::initializer_list<const char *> texts) {
    for (const char *t : texts) line(t);
  }
  std::string errorof(const std::string &text) {
    return compileerrorof([&] {
      compiler.pass.sourceline++;
      statement(text);
    });
  }
  // The text of file f so far, lines joined by "\n".
  std::string text(int32 f) {
    compilerfilecloseall();
    std::ifstream in(dir + filename(f), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string t = replaceall(s.str(), "\r\n", "\n");
    for (int32 g : {12, 13, 14, 21}) compilerfileopen(g, dir + filename(g), COMPILERFILE_APPEND);
    return t;
  }
};
