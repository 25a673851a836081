// Shared set-up of the declaration tests: a started compile whose pre-pass
// (or main pass) runs small programs line by line.
#pragma once
#include <vector>
#include "tests/compiler/main/main_test.h"

// The declaration statements that write code (the table's DeclarationCode rows);
// layout receives the layout text.
inline bool declarationcode(const std::string &upper, const std::string &cased, std::string &layout) {
  Statement s;
  s.settext(cased);
  bool taken = compilefamily(StatementFamily::DeclarationCode, s);
  layout = s.layout.text();
  return taken;
}

class DeclarationTest : public MainTest {
 protected:
  void SetUp() override {
    MainTest::SetUp();
    compiler.linefed = 0;
    compiler.mainmodule.road = ROAD_CONSOLE;
    write_file("p.bas", "");
    compiler.mainmodule.consolesource = "p.bas";
    ASSERT_TRUE(compilestart());
  }
  // The program's lines through the pre-pass; its compile error or "".
  static std::string prepass(const std::vector<std::string> &lines) {
    return compileerrorof([&] {
      for (const std::string &l : lines) prepassprocessline(l);
    });
  }
  static std::string globaltext() {
    closefragment(Fragment::Global);
    return read_file("internal/temp/global.txt");
  }
  static int32 udtnumber(const std::string &name) {
    for (int32 i = 1; i <= compiler.tables.udtcount; i++)
      if (compiler.tables.udtname[i] == name) return i;
    return 0;
  }
  // The identifier of a routine by name.
  static const IdEntry *routine(const std::string &name) {
    for (int32 i = compiler.tables.idcount; i >= 1; i--)
      if (compiler.tables.idtable[i].routinekind && compiler.tables.idtable[i].lookupname == name)
        return &compiler.tables.idtable[i];
    return nullptr;
  }
  // A cased statement as the main pass hands it over, and its upper-case copy.
  static std::pair<std::string, std::string> statement(const std::string &line) {
    compiler.compileerrorflag = 0;
    std::string text = line;
    std::string cased = lineformat(text);
    return {ucaseunquoted(cased), cased};
  }
  static std::string blanks(std::string s) {
    for (char &ch : s)
      if (ch == '\r') ch = ' ';
      else if (ch == '\n') ch = '|';
    return s;
  }
};
