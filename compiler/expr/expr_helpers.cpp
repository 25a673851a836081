// Small helpers of the expression compiler: element vectors, the debug trace, the
// literal form of floating CONST values.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include "compiler/expr/expr_internal.h"

const ImplicitDeclarations &implicitdeclaration() {
  const ImplicitDeclarations &d = compiler.hooks.implicitdeclarations;
  if (!d.findvariable || !d.declare) internalerror(9, PLACE_IMPLICITDECLARATIONS);
  return d;
}

namespace {

std::string printnumber(int32 v) {  // as PRINT # writes a number
  std::string s = std::to_string(v);
  return (v >= 0 ? " " : "") + s + " ";
}

}  // namespace

void tracebracketing(int32 lowest, int32 highest, const Elements &el) {
  debugtrace("fixoperationorder:lco bracketing[" + printnumber(lowest) + "," + printnumber(highest) +
             "]:" + elementlist(el));
}

void traceidentification(const Elements &el, const Elements &lay) {
  debugtrace(printzone("fixoperationorder:identification:" + elementlist(el), int64(el.size())));
  debugtrace(printzone("fixoperationorder:identification(layout):" + elementlist(lay), int64(el.size())));
}

void tracereturn(const Elements &out, const LayoutBuilder &layout) {
  debugtrace("fixoperationorder:return:" + elementlist(out));
  debugtrace("fixoperationorder:layout:" + layout.text());
}

std::string printzone(const std::string &line, int64 n) {
  std::string s = line;
  size_t pad = 14 - s.size() % 14;
  s.append(pad, ' ');
  s += (n >= 0 ? " " : "") + std::to_string(n) + " ";
  return s;
}

// Enough significant digits that the value reads back unchanged as a DOUBLE, so a
// SINGLE constant stored in a DOUBLE has its expression's value, as a SINGLE literal
// does (CONST third = 1 / 3: d# = third gives .3333333333333333, not .333333333).
std::string floatliteral(long double v, int32 typ) {
  int32 bits = typ & 511;
  char letter = bits == 32 ? 'E' : bits == 64 ? 'D' : 'F';
  int digits = bits == 256 ? 21 : 17;
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.*Lg", digits, v);
  std::string s = buf;
  size_t e = s.find('e');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e), ex = s.substr(e + 1);
    char sign = '+';
    if (!ex.empty() && (ex[0] == '+' || ex[0] == '-')) {
      sign = ex[0];
      ex.erase(0, 1);
    }
    while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
    if (mant.find('.') == std::string::npos) mant += ".0";
    return mant + letter + sign + ex;
  }
  if (s.find('.') == std::string::npos) s += ".0";
  if (s[0] == '.') s = "0" + s;
  else if (s.compare(0, 2, "-.") == 0) s = "-0" + s.substr(1);
  return s + letter + "+0";
}

void debugtrace(const std::string &line) {
  if (compiler.debugmode) emit(Fragment::Trace, line);
}
