// The statement split of a main-pass line: leading colons, ELSE and ELSEIF at the
// line's start, statements cut at colons, the single-line IF turned into the
// statements of a block IF with the END IFs it needs, and the two statements
// decided here: DATA and the assignment (with or without LET).
#include "compiler/main/passes.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"

namespace {

void joinlayout(const std::string &text) { compiler.linelayout.joinedelement(text); }

void add(std::string &s, const std::string &e) { s += (s.empty() ? "" : compiler.elementseparator) + e; }

// The line's elements, indexed once per change of the line (a new version, or a
// list that is plainly another).
ElementIndex casedindex, upperindex;
uint64 indexedversion = ~uint64(0);
const char *indexeddata = nullptr;
size_t indexedsize = 0;

void indexline(LineContext &mp) {
  if (indexedversion == mp.lineversion && indexeddata == mp.lineelements.data() &&
      indexedsize == mp.lineelements.size())
    return;
  mp.linecount = elementcount(mp.lineelements);
  mp.lineelementsuc = ucaseunquoted(mp.lineelements);
  casedindex.reset(mp.lineelements);
  upperindex.reset(mp.lineelementsuc);
  indexedversion = mp.lineversion;
  indexeddata = mp.lineelements.data();
  indexedsize = mp.lineelements.size();
}

// The first k elements of the line go, all at once.
void dropfirst(LineContext &mp, int32 k) {
  removeelements(mp.lineelements, 1, k, 0);
  mp.lineelementsuc = ucaseunquoted(mp.lineelements);
  mp.linecount -= k;
  linechanged(mp);
}

// ELSE or ELSEIF as the line's first element; true with the statement in cased.
bool elseatstart(LineContext &mp, std::string &cased) {
  const std::string &uc = mp.lineelementsuc;
  if (uc.empty() || uc[0] != 'E') return false;
  std::string e = elementat(uc, 1);
  int32 n = mp.linecount;
  if (e == "ELSE") {
    cased = elementat(mp.lineelements, 1);
    if (n > 1) mp.continueat = 2;
    return true;
  }
  if (e != "ELSEIF") return false;
  if (n <= 2) compileerror("Expected ... THEN");
  if (elementat(uc, n) == "THEN") {
    cased = mp.lineelements;
    return true;
  }
  for (int32 i = 2; i < n; i++) {
    if (elementat(uc, i) == "THEN") {
      cased = elementrange(mp.lineelements, 1, i);
      mp.continueat = i + 1;
      return true;
    }
  }
  compileerror("Expected THEN");
}

}  // namespace

bool collectstatement(std::string &cased) {
  CompilerState &c = compiler;
  LineContext &mp = compiler.line;
  int32 start = 1;
  if (mp.continueat > 0) {
    start = mp.continueat;
    mp.continueat = 0;
    indexline(mp);
  } else {
    // Leading colons of the line.
    indexline(mp);
    int32 colons = 0;
    while (colons < mp.linecount && upperindex.at(colons + 1) == ":") {
      joinlayout(":");
      colons++;
    }
    if (colons == mp.linecount && colons > 0) return false;
    if (colons > 0) {
      dropfirst(mp, colons);
      indexline(mp);
    }
    if (elseatstart(mp, cased)) return true;
  }
  int32 n = mp.linecount;
  std::string s;
  for (int32 i = start; i <= n; i++) {
    std::string e = upperindex.at(i);
    if (e == ":") {
      if (i == start) {
        joinlayout(":");
        if (i != n) mp.continueat = i + 1;
        return false;
      }
      if (i != n) mp.continueat = i;
      cased = s;
      return true;
    }
    if (e == "IF" && s.empty()) mp.ifconditionopen = 1;
    if (e == "THEN" || (e == "GOTO" && mp.ifconditionopen == 1)) {
      if (mp.ifconditionopen == 0) compileerror("THEN without IF");
      mp.ifconditionopen = 0;
      if (mp.openlineelses > 0) mp.openlineelses--;
      if (e == "GOTO") {
        if (i == n) compileerror("Expected IF expression GOTO label");
        i--;
      }
      add(s, e);
      if (i != n) {
        mp.continueat = i + 1;
        mp.openlineifs++;
      }
      cased = s;
      return true;
    }
    if (e == "ELSE") {
      if (i == start) {
        if (mp.openlineelses > 0) {
          s = "END" + c.elementseparator + "IF";
          mp.implicitendif++;
          mp.openlineifs--;
          mp.openlineelses--;
          mp.continueat = i;
        } else {
          s = casedindex.at(i);
          mp.continueat = i + 1;
          mp.openlineelses++;
        }
      } else {
        mp.continueat = i;
      }
      cased = s;
      return true;
    }
    add(s, casedindex.at(i));
  }
  if (mp.openlineifs > 0) {
    mp.openlineifs--;
    mp.implicitendif++;
    for (const char *e : {":", "END", "IF"}) add(mp.lineelements, e);
    mp.lineelementsuc = ucaseunquoted(mp.lineelements);
    mp.linecount += 3;
    linechanged(mp);
    mp.continueat = mp.linecount - 1;
  }
  cased = s;
  return true;
}

void compiledata(Statement &s) {
  CompilerState &c = compiler;
  std::string layout = "DATA";
  if (s.count == 2) {
    std::string hex = elementat(s.cased, 2);
    auto digit = [](char ch) { return ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : ch - '0'; };
    std::string bytes;
    for (size_t k = 0; k < (hex.size() - 1) / 2; k++)
      bytes += (char)(digit(hex[1 + 2 * k]) + 16 * digit(hex[2 + 2 * k]));
    layout += c.elementseparator + bytes;
  }
  appendlayout(s, layout);
}

void compilelet(Statement &s) {
  CompilerState &c = compiler;
  const std::string &sep = c.elementseparator;
  if (s.count > 0 && s.word(1) == "LET") {
    if (s.count == 1) compileerror("Syntax error");
    s.dropwords(1);
    appendlayout(s, "LET");
  } else if (s.count <= 2 || s.upper.find(sep + "=" + sep) == std::string::npos) {
    size_t tail = sep.size() + 1;
    if (s.upper.size() >= tail && s.upper.compare(s.upper.size() - tail, tail, sep + "=") == 0)
      compileerror("Expected ... = expression");
    compileerror("Syntax error");
  }
  LayoutBuilder layout;
  compileassignment(s.cased, s.count, layout);
  appendlayout(s, layout.text());
}
