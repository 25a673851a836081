// The statement record that the main pass hands to every statement compiler, and
// the one signature of a statement compiler.
#pragma once
#include <string>
#include <vector>
#include "compiler/source/elements.h"
#include "compiler/source/tokens.h"
#include "compiler/state/compiler_state.h"

struct Statement {
  // Given by the main pass through settokens.
  std::string upper;          // the statement's elements in upper case (string literals kept)
  int32 count = 0;            // number of elements
  std::vector<Token> tokens;  // word i is tokens[i - 1]: text as written, upper as in upper
  int32 statementnumber = 0;  // this statement's number (names its "S_" label)
  int32 checkingoff = 0;      // $CHECKING:OFF: no statement label is written
  int32 lineif = 0;           // a piece of a single-line IF: the ELSE and the added END IF
  int32 afterthen = 0;        // the statement follows IF ... THEN on its line
  // Results.
  LayoutBuilder layout;    // the statement's layout for the line's (empty with nothing to show)
  int32 layoutset = 0;     // the statement's layout went into the line's (appendlayout)
  int32 labelwritten = 0;  // "S_" + statementnumber + ":;" was written
  int32 eventcheck = 0;    // the statement ends with an event check
  int32 ifthen = 0;        // IF ... THEN: a bare line number may follow as a GOTO
  int32 indentdown = 0;    // the line's start indentation is lowered by one
  // The row of the statement table that took it records every call it writes.
  bool callsonrecord = false;

  // Sets tokens, count and upper from the words as written (their kinds
  // kept), or from an element list (kinds read from the texts).
  void settokens(const std::vector<Token> &words);
  void settext(const std::string &list);
  // The first k words go; the others keep their kinds.
  void dropwords(int32 k);

  // Word i (1-based) in upper case, as written, and as a token; "" (a blank
  // symbol) outside 1 to count. Each in constant time.
  const std::string &word(int32 i) const { return i >= 1 && i <= count ? tokens[i - 1].upper : none().upper; }
  const std::string &casedword(int32 i) const { return i >= 1 && i <= count ? tokens[i - 1].text : none().text; }
  const Token &token(int32 i) const { return i >= 1 && i <= count ? tokens[i - 1] : none(); }

 private:
  static const Token &none();
};

// A word's upper as a statement keeps it: its text in upper case, a string
// literal as written.
void setstatementupper(Token &t);

// One statement of a pre-pass line, as the declaration scans of the pre-pass receive it.
struct PrepassStatement {
  std::vector<Token> tokens;  // its words, as Statement::settokens keeps them
  int32 count = 0;
  std::string first, second, third;  // upper case; "" where the statement is shorter
};

// Joins the statement's layout (s.layout, or the one given) to the line's (as
// appendlayout(text) does) and sets s.layoutset.
void appendlayout(Statement &s);
void appendlayout(Statement &s, const std::string &text);
void appendlayout(Statement &s, const LayoutBuilder &layout);

// Compiles the statement when it is of the compiler's kind; false when it is not
// (nothing is written). Compile errors leave through compileerror's exception.
using StatementCompiler = bool (*)(Statement &s);
