// MK$ and CV: a number into the string of its bytes and back. The runtime entry
// point's name is assembled from the type's letters: letters + "2string" for MKI$,
// MKL$, MKS$, MKD$ and _MK$(type, value), "string2" + letters for CVI, CVL, CVS,
// CVD and _CV(type, string). _BIT types also pass their bit count.
#include <cstring>
#include "compiler/expr/call_internal.h"

namespace {

struct MkcvRow {
  const char *suffix;
  const char *letters;
  int32 valuetype;
};

const MkcvRow rows[] = {
    {"%%", "b", TYPEBYTE - ISPOINTER},        {"~%%", "ub", TYPEUBYTE - ISPOINTER},
    {"%", "i", TYPEINTEGER - ISPOINTER},      {"~%", "ui", TYPEUINTEGER - ISPOINTER},
    {"&", "l", TYPELONG - ISPOINTER},         {"~&", "ul", TYPEULONG - ISPOINTER},
    {"&&", "i64", TYPEINTEGER64 - ISPOINTER}, {"~&&", "ui64", TYPEUINTEGER64 - ISPOINTER},
    {"!", "s", TYPESINGLE - ISPOINTER},       {"#", "d", TYPEDOUBLE - ISPOINTER},
    {"##", "f", TYPEFLOAT - ISPOINTER},
};

struct MkcvType {
  std::string letters;
  int32 valuetype = 0;
  bool bit = false;
  std::string bitcount;
};

// The row of a type suffix; false when none matches (a string type, for one).
bool mkcvtype(const std::string &suffix, MkcvType &m) {
  for (const MkcvRow &r : rows) {
    if (suffix != r.suffix) continue;
    m.letters = r.letters;
    m.valuetype = r.valuetype;
    return true;
  }
  const std::string unsignedbit = std::string("~") + char(96);
  if (suffix.compare(0, 2, unsignedbit) == 0) {
    m = MkcvType{"ubit", TYPEUINTEGER64 - ISPOINTER, true, suffix.substr(2)};
    return true;
  }
  if (!suffix.empty() && suffix[0] == char(96)) {
    m = MkcvType{"bit", TYPEINTEGER64 - ISPOINTER, true, suffix.substr(1)};
    return true;
  }
  return false;
}

// The suffix that MKI$ ... CVD stand for, or the one their type name gave.
std::string mkcvsuffix(const CallFrame &f) {
  if (!f.mkcvsuffix.empty()) return f.mkcvsuffix;
  char k = f.name.size() == 3 ? f.name[2] : '\0';
  switch (k) {
    case 'I': return "%";
    case 'L': return "&";
    case 'S': return "!";
    case 'D': return "#";
  }
  return "";
}

bool isfixedform(const CallFrame &f, const char *prefix) {
  static const char *const letters = "ILSD";
  return f.name.size() == 3 && f.name.compare(0, 2, prefix) == 0 && std::strchr(letters, f.name[2]);
}

}  // namespace

bool ismkfunction(const CallFrame &f) { return f.dollar && (isfixedform(f, "MK") || f.is("_MK")); }
bool iscvfunction(const CallFrame &f) { return isfixedform(f, "CV") || f.is("_CV"); }

ArgStep mkcvtypename(CallFrame &f, CallArgument &a) {
  // The type name in upper case, its number literals ("_BIT * 3%") without their
  // type suffix.
  Elements el = a.elements.copy(0, a.elements.size());
  for (std::string &e : el) {
    size_t p = e.find_first_not_of("0123456789");
    if (p != 0 && p != std::string::npos) e.erase(p);
  }
  std::string typname = bas::ucase(elementlist(el));
  f.mkcvsuffix = typenamesymbol(typname);
  if (f.is("_MK") && compiler.debugmode) debugtrace("_MK:[" + typname + "]:[" + f.mkcvsuffix + "]");
  a.text.clear();
  return ArgStep::Finished;
}

ArgStep mkvalue(CallFrame &f, CallArgument &a) {
  if (f.is("_MK") && a.param != 2) return ArgStep::Next;
  if (a.type & ISOFFSETTYPE) compileerror("Cannot convert _OFFSET type to other types");
  MkcvType m;
  if (!mkcvtype(mkcvsuffix(f), m)) compileerror("_MK only accepts numeric types");
  f.call = notecall(m.letters + "2string");
  if (m.bit && m.bitcount != "0") f.call += m.bitcount + ",";
  a.paramtype = m.valuetype;
  return ArgStep::Next;
}

ArgStep cvstring(CallFrame &f, CallArgument &a) {
  if (f.is("_CV") && a.param != 2) return ArgStep::Next;
  if (!(a.type & ISSTRING)) compileerror(f.name + " requires a STRING argument");
  argumentvalue(a);
  MkcvType m;
  bool found = mkcvtype(mkcvsuffix(f), m);
  f.resulttype = m.valuetype;
  if (!found) compileerror("_CV cannot return STRING type!");
  f.call = notecall("string2" + m.letters) + a.text + (m.bit ? "," + m.bitcount : "") + ")";
  return ArgStep::Complete;
}
