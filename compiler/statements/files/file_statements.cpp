// The file statements compiled inline: FIELD, which binds string variables to a
// RANDOM file's record buffer; OPEN, whose two syntaxes are told apart here and
// then compiled as a built-in statement call; CLOSE and its synonym RESET.
#include "compiler/expr/expr.h"
#include "compiler/statements/statements.h"

namespace {

// A line without braces.
void out(const std::string &text) { emitplain(Fragment::Main, text); }

int32 level(const std::string &e, int32 l) { return e == "(" ? l + 1 : e == ")" ? l - 1 : l; }

const char *const fieldmessage = "Expected FIELD #filenumber, characters AS variable$, ...";

void compilefield(Statement &s) {
  int32 n = s.count;
  // The file number runs up to the first "," at bracket level 0.
  int32 comma = 0;
  for (int32 i = 2, l = 0; i <= n; i++) {
    std::string e = s.word(i);
    if (e == "," && l == 0) {
      comma = i;
      break;
    }
    l = level(e, l);
  }
  if (!comma || comma == 2) compileerror(fieldmessage);
  int32 from = 2;
  LayoutBuilder layout("FIELD");
  if (s.word(2) == "#") {
    if (comma == 3) compileerror(fieldmessage);
    from = 3;
    layout.spaced("#");
  }
  LayoutBuilder part;
  Elements number = fixoperationorder(s.tokens, from, comma - 1, part);
  if (from == 3) layout.joined(part);
  else layout.spaced(part);
  layout.joined(",");
  std::string file = evaluatetotyp(number, 32);
  out(notecall("field_new") + file + ");");
  int32 i = comma + 1;
  while (true) {
    if (i > n) compileerror(fieldmessage);
    // The width: the elements up to "AS" at bracket level 0.
    int32 as = 0;
    for (int32 j = i, l = 0; j <= n; j++) {
      std::string e = s.word(j);
      if (e == "AS" && l == 0) {
        as = j;
        break;
      }
      l = level(e, l);
    }
    if (!as || as == i) compileerror(fieldmessage);
    std::string width = evaluatetotyp(fixoperationorder(s.tokens, i, as - 1, part), 32);
    layout.spaced(part).spaced("AS");
    i = as + 1;
    if (i > n) compileerror(fieldmessage);
    // The variable: up to a "," at bracket level 0 or the last element.
    int32 end = 0, next = 0, l = 0;
    for (int32 j = i; j <= n; j++) {
      std::string e = s.word(j);
      if (e == "," && l == 0) {
        end = j - 1;
        next = j;
        break;
      }
      l = level(e, l);
      if (j == n) {
        if (l != 0) compileerror(fieldmessage);
        end = n;
      }
    }
    if (end < i) compileerror(fieldmessage);
    int32 t = 0;
    Elements variable = fixoperationorder(s.tokens, i, end, part);
    layout.spaced(part);
    std::string ref = evaluate(variable, t);
    if (!(t & ISSTRING)) compileerror(fieldmessage);
    if (t & ISFIXEDLENGTH) compileerror("Fixed length strings cannot be used in a FIELD statement");
    if (!(t & ISVARREF)) compileerror(fieldmessage);
    std::string v = referencevalue(ref, t, 0);
    out(notecall("field_add") + v + "," + width + ");");
    if (!next) break;
    layout.joined(",");
    i = next + 1;
  }
  appendlayout(s, layout);
}

// OPEN: a "," at bracket level 0 before FOR or AS makes the comma form, which is
// the second registration of OPEN; the classic form is left to the statement call.
bool compileopen(Statement &s) {
  bool commaform = false;
  for (int32 i = 2, l = 0; i <= s.count; i++) {
    std::string e = s.word(i);
    if (l == 0 && (e == "FOR" || e == "AS")) break;
    if (l == 0 && e == ",") {
      commaform = true;
      break;
    }
    l = level(e, l);
  }
  if (!commaform) return false;
  preparecall(s);
  std::string next = s.count >= 2 ? s.word(2) : "";
  // The second OPEN that the name and its next word admit.
  IdMatches opens("OPEN", next);
  IdMatches::iterator m = opens.begin();
  if (!(m != opens.end()) || !(++m != opens.end())) return false;
  appendlayout(s, compilesubcall(*m, s));
  return true;
}

void compileclose(Statement &s) {
  int32 n = s.count;
  if (s.word(1) == "RESET" && n > 1) compileerror("Syntax error");
  LayoutBuilder layout(s.word(1));
  if (n == 1) {
    out(notecall("sub_close") + "NULL,0);");
    appendlayout(s, layout);
    return;
  }
  int32 state = 0, l = 0;
  bool hash = false;  // the number follows "#", joined to it
  int32 from = 0;     // the number's first word
  auto closeone = [&](int32 to, bool last) {
    LayoutBuilder part;
    Elements e = fixoperationorder(s.tokens, from, to, part);
    if (hash) layout.joined(part);
    else layout.spaced(part);
    hash = false;
    if (!last) layout.joined(",");
    // A number past 32 bits is no other name for a smaller one (error 52).
    std::string value = evaluatetotyp(e, 64);
    std::string number = notecall("vxr_file_number") + value + ")";
    out(notecall("sub_close") + number + ",1);");
    state = 0;
  };
  for (int32 i = 2; i <= n; i++) {
    std::string e = s.word(i);
    if (e == "#" && l == 0) {
      if (state != 0) compileerror("Unexpected #");
      state = 1;
      hash = true;
      layout.spaced("#");
    } else if (e == "," && l == 0) {
      if (state != 2) compileerror("Expected expression before ,");
      closeone(i - 1, false);
    } else {
      l = level(e, l);
      if (state != 2) from = i;
      state = 2;
    }
  }
  if (state == 2) closeone(n, true);
  appendlayout(s, layout);
}

}  // namespace

bool compilefieldstatement(Statement &s) {
  compilefield(s);
  return true;
}

bool compileopenstatement(Statement &s) { return compileopen(s); }

bool compileclosestatement(Statement &s) {
  compileclose(s);
  return true;
}
