// DEFINT, DEFLNG, DEFSNG, DEFDBL, DEFSTR and _DEFINE: the default type of names
// by first letter. One piece of code serves both passes; the pre-pass runs it so
// that routine headers below get their default types, the main pass again in
// source order for implicit variables. Also the rule that keeps executable
// statements out of the space between routines.
#include <string_view>
#include "compiler/statements/declarations/declarations.h"
#include "compiler/decl/decl.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

int32 letterentry(const std::string &e) {
  std::string u = bas::ucase(e);
  if (u.size() != 1 || !((u[0] >= 'A' && u[0] <= 'Z') || u[0] == '_'))
    compileerror("_DEFINE: Expected an alphabet letter or the underscore character (_)");
  return u[0] == '_' ? 27 : u[0] - 64;
}

void setentry(int32 k, const std::string &typname) {
  compiler.pass.defaulttypename[k] = typname;
  compiler.pass.defaultsuffix[k] = typenamesymbol(typname);
}

bool isdeftypeword(const std::string &w) {
  return w == "DEFINT"sv || w == "DEFLNG"sv || w == "DEFSNG"sv || w == "DEFDBL"sv || w == "DEFSTR"sv ||
         w == "_DEFINE"sv;
}

}  // namespace

LayoutBuilder deftypestatement(const Statement &d) {
  const std::string &first = d.word(1);
  static const char *const words[][2] = {
      {"DEFINT", "INTEGER"}, {"DEFLNG", "LONG"}, {"DEFSNG", "SINGLE"}, {"DEFDBL", "DOUBLE"}, {"DEFSTR", "STRING"}};
  // DEFINT and the like name their type; _DEFINE ends with AS and the type's words.
  std::string typname;
  int32 n = d.count, as = 0;
  for (const auto &w : words) {
    if (first != w[0]) continue;
    typname = w[1];
    as = n + 1;
  }
  for (int32 i = n; i >= 2 && as == 0; i--) {
    if (d.word(i) == "AS"sv) as = i;
  }
  if (as == 0 || as == n || as == 2) compileerror("_DEFINE: Expected ... AS ...");
  LayoutBuilder layout(first), typelayout;
  for (int32 i = as + 1; i <= n; i++) {
    const std::string &e = d.word(i);
    typname += (typname.empty() ? "" : " ") + e;
    typelayout.element(e);
  }
  int32 last = as - 1;
  for (int32 i = 2;;) {
    int32 a = letterentry(d.casedword(i));
    setentry(a, typname);
    layout.spaced(bas::ucase(d.casedword(i)));
    if (i == last) break;
    i++;
    const std::string &e = d.word(i);
    if (e == "-"sv) {
      layout.joined("-");
      if (i == last) compileerror("_DEFINE: Syntax incomplete");
      i++;
      int32 b = letterentry(d.casedword(i));
      int32 lo = a < b ? a : b, hi = a < b ? b : a;
      for (int32 k = lo; k <= hi; k++) setentry(k, typname);
      layout.joined(bas::ucase(d.casedword(i)));
      if (i == last) break;
      i++;
      if (d.word(i) != ","sv) compileerror("_DEFINE: Expected ,");
    } else if (e != ","sv) {
      compileerror("_DEFINE: Expected - or ,");
    }
    layout.joined(",");
    i++;
    if (i > last) compileerror("_DEFINE: Expected an alphabet letter or the underscore character (_)");
  }
  if (compiler.declarations.deftypefromprepass) return LayoutBuilder();
  if (first == "_DEFINE"sv) layout.spaced("AS").spaced(typelayout);
  return layout;
}

void prepassdeftype(const PrepassStatement &s) {
  if (s.count < 2) return;
  compiler.declarations.deftypefromprepass = 1;
  Statement d;
  d.settokens(s.tokens);
  try {
    deftypestatement(d);
  } catch (...) {
    compiler.declarations.deftypefromprepass = 0;
    throw;
  }
  compiler.declarations.deftypefromprepass = 0;
}

bool compiledeftype(Statement &st) {
  if (st.count < 2 || !isdeftypeword(st.word(1))) return false;
  st.layout = deftypestatement(st);
  return true;
}

void checkstatementposition(int32 mainmoduleclosed) {
  if (mainmoduleclosed && compiler.pass.currentsubname.empty())
    compileerror("Statement cannot be placed between SUB/FUNCTIONs");
}
