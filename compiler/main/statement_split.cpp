// The statement split of a main-pass line: leading colons, ELSE and ELSEIF at the
// line's start, statements cut at colons, the single-line IF turned into the
// statements of a block IF with the END IFs it needs, and the two statements
// decided here: DATA and the assignment (with or without LET).
#include <string_view>
#include "compiler/main/passes.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

void joinlayout(const std::string &text) { compiler.line.layout.joinedelement(text); }

// THEN and GOTO end the statement in upper case, whatever their case as written.
void addupper(std::vector<Token> &statement, const Token &t) {
  statement.push_back(t);
  statement.back().text = t.upper;
}

// ELSE or ELSEIF as the line's first token; true with the statement in hand.
bool elseatstart(LineContext &mp, std::vector<Token> &statement) {
  const std::vector<Token> &line = mp.source.tokens;
  if (line.empty()) return false;
  const std::string &e = line[0].upper;
  int32 n = (int32)line.size();
  if (e == "ELSE"sv) {
    statement.assign(1, line[0]);
    if (n > 1) mp.continueat = 2;
    return true;
  }
  if (e != "ELSEIF"sv) return false;
  if (n <= 2) compileerror("Expected ... THEN");
  if (line[n - 1].upper == "THEN"sv) {
    statement = line;
    return true;
  }
  for (int32 i = 2; i < n; i++) {
    if (line[i - 1].upper != "THEN"sv) continue;
    statement.assign(line.begin(), line.begin() + i);
    mp.continueat = i + 1;
    return true;
  }
  compileerror("Expected THEN");
}

}  // namespace

bool collectstatement(std::vector<Token> &statement) {
  LineContext &mp = compiler.line;
  std::vector<Token> &line = mp.source.tokens;
  statement.clear();
  int32 start = 1;
  if (mp.continueat > 0) {
    start = mp.continueat;
    mp.continueat = 0;
  } else {
    // Leading colons of the line.
    size_t colons = 0;
    while (colons < line.size() && line[colons].upper == ":"sv) {
      joinlayout(":");
      colons++;
    }
    if (colons == line.size() && colons > 0) return false;
    line.erase(line.begin(), line.begin() + (std::ptrdiff_t)colons);
    if (elseatstart(mp, statement)) return true;
  }
  int32 n = (int32)line.size();
  for (int32 i = start; i <= n; i++) {
    const Token &t = line[i - 1];
    const std::string &e = t.upper;
    if (e == ":"sv) {
      if (i == start) {
        joinlayout(":");
        if (i != n) mp.continueat = i + 1;
        return false;
      }
      if (i != n) mp.continueat = i;
      return true;
    }
    if (e == "IF"sv && statement.empty()) mp.ifconditionopen = 1;
    if (e == "THEN"sv || (e == "GOTO"sv && mp.ifconditionopen == 1)) {
      if (mp.ifconditionopen == 0) compileerror("THEN without IF");
      mp.ifconditionopen = 0;
      if (mp.openlineelses > 0) mp.openlineelses--;
      if (e == "GOTO"sv) {
        if (i == n) compileerror("Expected IF expression GOTO label");
        i--;
      }
      addupper(statement, t);
      if (i != n) {
        mp.continueat = i + 1;
        mp.openlineifs++;
      }
      return true;
    }
    if (e == "ELSE"sv && t.kind != TokenKind::CaseElse) {
      if (i == start) {
        if (mp.openlineelses > 0) {
          statement = {maketoken(TokenKind::Name, "END"), maketoken(TokenKind::Name, "IF")};
          mp.implicitendif++;
          mp.openlineifs--;
          mp.openlineelses--;
          mp.continueat = i;
        } else {
          statement.assign(1, t);
          mp.continueat = i + 1;
          mp.openlineelses++;
        }
      } else {
        mp.continueat = i;
      }
      return true;
    }
    statement.push_back(t);
  }
  if (mp.openlineifs > 0) {
    mp.openlineifs--;
    mp.implicitendif++;
    line.push_back(maketoken(TokenKind::Symbol, ":"));
    line.push_back(maketoken(TokenKind::Name, "END"));
    line.push_back(maketoken(TokenKind::Name, "IF"));
    mp.continueat = (int32)line.size() - 1;
  }
  return true;
}

void compiledata(Statement &s) {
  LayoutBuilder layout;
  layout.assign("DATA");
  if (s.count == 2) {
    const std::string &hex = s.casedword(2);
    auto digit = [](char ch) { return ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : ch - '0'; };
    std::string bytes;
    for (size_t k = 0; k < (hex.size() - 1) / 2; k++)
      bytes += (char)(digit(hex[1 + 2 * k]) + 16 * digit(hex[2 + 2 * k]));
    layout.spaced(bytes);
  }
  appendlayout(s, layout);
}

void compilelet(Statement &s) {
  if (s.count > 0 && s.word(1) == "LET"sv) {
    if (s.count == 1) compileerror("Syntax error");
    s.dropwords(1);
    appendlayout(s, "LET");
  } else {
    bool equals = false;
    for (int32 i = 2; i < s.count && !equals; i++) equals = s.word(i) == "="sv;
    if (s.count <= 2 || !equals) {
      if (s.count >= 2 && s.word(s.count) == "="sv) compileerror("Expected ... = expression");
      compileerror("Syntax error");
    }
  }
  LayoutBuilder layout;
  compileassignment(s.tokens, layout);
  appendlayout(s, layout);
}
