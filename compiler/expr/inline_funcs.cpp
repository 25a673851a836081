// Built-in functions that evaluatefunc compiles itself: the numeric conversions and
// the functions whose C++ form depends on the argument's type (OCT$, HEX$, EXP, INT,
// FIX, _ROUND, CDBL, CSNG, CLNG, CINT), LEN and _OFFSET, UBOUND and LBOUND, and the
// argument adjustments of INPUT$, ASC, ENVIRON$, STRING$, MKSMBF$ and MKDMBF$.
// Special cases are tried in a fixed order; see inlinebefore and inlineafter.
#include <string_view>
#include "compiler/expr/call_internal.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

constexpr int32 LONGVALUE = TYPELONG - ISPOINTER;
constexpr int32 INTEGERVALUE = TYPEINTEGER - ISPOINTER;
constexpr int32 INTEGER64VALUE = TYPEINTEGER64 - ISPOINTER;
constexpr int32 SINGLEVALUE = TYPESINGLE - ISPOINTER;
constexpr int32 DOUBLEVALUE = TYPEDOUBLE - ISPOINTER;
constexpr int32 FLOATVALUE = TYPEFLOAT - ISPOINTER;

bool isnumericconversion(const CallFrame &f) {
  if ((f.is("OCT") || f.is("HEX")) && f.dollar) return true;
  static const char *const names[] = {"EXP", "INT", "FIX", "_ROUND", "CDBL", "CSNG", "CLNG", "CINT"};
  for (const char *n : names)
    if (f.is(n)) return true;
  return false;
}

std::string wrap(const char *fn, const std::string &x) { return notecall(fn) + x + ")"; }

// The C++ text of one numeric conversion; sets the result type.
std::string numericconversion(CallFrame &f, CallArgument &a) {
  bool cast = f.is("CDBL") || f.is("CSNG") || f.is("CLNG") || f.is("CINT");
  if (cast && (a.type & ISOFFSETTYPE)) compileerror("Cannot convert _OFFSET type to other types");
  if (a.type & ISSTRING) compileerror("Expected numeric value");
  bool reference = (a.type & ISVARREF) != 0;
  argumentvalue(a);
  const std::string &x = a.text;
  int32 t = a.type, b = t & 511;
  bool fl = (t & ISFLOAT) != 0, bit = (t & ISBITALIGNED) != 0, uns = (t & ISUNSIGNED) != 0;
  int32 &r = f.resulttype;

  if (f.is("OCT")) {
    r = ISSTRING;
    if (fl) return wrap("func_oct_float", x);
    int32 w = bit ? b : (b == 64 && !reference ? 0 : b);
    return notecall("func_oct") + x + "," + integertext(w) + ")";
  }
  if (f.is("HEX")) {
    r = ISSTRING;
    if (fl) return wrap("func_hex_float", x);
    int32 d = 0;
    if (bit) d = (b + 3) / 4;
    else if (b == 8) d = 2;
    else if (b == 16) d = 4;
    else if (b == 32) d = 8;
    else if (b == 64) d = reference ? 16 : 0;
    return notecall("func_hex") + x + "," + integertext(d) + ")";
  }
  if (f.is("EXP")) {
    bool single = fl ? b == 32 : (!bit && b < 17);
    r = single ? SINGLEVALUE : FLOATVALUE;
    return wrap(single ? "func_exp_single" : "func_exp_float", x);
  }
  if (f.is("INT")) {
    r = t;
    return fl ? wrap("floor", x) : "(" + x + ")";
  }
  if (f.is("FIX")) {
    r = t;
    if (!fl) return "(" + x + ")";
    return wrap(b > 64 ? "func_fix_float" : "func_fix_double", x);
  }
  if (f.is("_ROUND")) {
    r = INTEGER64VALUE;
    if (t & ISOFFSETTYPE) r = (uns ? compiler.typeuoffset : compiler.typeoffset) - ISPOINTER;
    if (!fl) return "(" + x + ")";
    return wrap(b > 64 ? "func_round_float" : "func_round_double", x);
  }
  if (f.is("CDBL")) {
    r = DOUBLEVALUE;
    if (!fl) return "((double)(" + x + "))";
    return b > 64 ? wrap("func_cdbl_float", x) : x;
  }
  if (f.is("CSNG")) {
    r = SINGLEVALUE;
    // An integer is rounded to SINGLE precision by a float cast.
    if (!fl) return "((float)(" + x + "))";
    if (b == 64) return wrap("func_csng_double", x);
    return b > 64 ? wrap("func_csng_float", x) : x;
  }
  if (f.is("CLNG")) {
    r = LONGVALUE;
    if (fl) return wrap(b > 64 ? "func_clng_float" : "func_clng_double", x);
    if (uns) {
      if (b == 32) return wrap("func_clng_ulong", x);
      return b > 32 ? wrap("func_clng_uint64", x) : x;
    }
    return b > 32 ? wrap("func_clng_int64", x) : x;
  }
  // CINT
  r = INTEGERVALUE;
  if (fl) return wrap(b > 64 ? "func_cint_float" : "func_cint_double", x);
  if (uns) {
    if (b >= 16 && b <= 32) return wrap("func_cint_ulong", x);
    return b > 32 ? wrap("func_cint_uint64", x) : x;
  }
  if (b >= 17 && b <= 32) return wrap("func_cint_long", x);
  return b > 32 ? wrap("func_cint_int64", x) : x;
}

std::string lencall(CallFrame &f, CallArgument &a) {
  f.resulttype = LONGVALUE;
  if (a.type & ISVARREF) return evaluatetotyp(a.elements, MEMORY_SIZE);
  if (a.type & ISSTRING) return "((int32)(" + a.text + ")->len)";
  compileerror("String expression or variable name required in LEN statement");
}

std::string offsetcall(CallFrame &f, CallArgument &a) {
  if (!(a.type & ISVARREF)) compileerror("_OFFSET expects the name of a variable/array");
  if ((a.type & ISARRAYREF) && (a.type & ISBITALIGNED)) compileerror("_OFFSET cannot reference _BIT type arrays");
  std::string address = evaluatetotyp(a.elements, MEMORY_ADDRESS);
  f.resulttype = compiler.typeuoffset - ISPOINTER;
  return "((uptrszint)(" + address + "))";
}

bool isbounds(const CallFrame &f) { return f.is("UBOUND") || f.is("LBOUND"); }

}  // namespace

ArgStep inlinebefore(CallFrame &f, CallArgument &a) {
  if (a.param == 1 && ((f.is("_MK") && f.dollar) || f.is("_CV"))) return mkcvtypename(f, a);
  if (a.param == 1 && isbounds(f)) {
    // The name alone, read as a reference to the whole array.
    Elements list = a.elements.copy(0, a.elements.size());
    list.insert(list.end(), {"(", ")"});
    int32 t = 0;
    std::string text = evaluate(list, t);
    if (!(t & ISVARREF) || !(t & ISARRAYREF)) compileerror("Expected array-name");
    f.arraytext = text;
    f.arraytype = t;
    a.text.clear();
    f.call.clear();
    return ArgStep::Finished;
  }
  if (a.param == 2 && f.is("INPUT") && f.dollar) {
    if (a.elements.size() >= 2 && a.elements[0] == "#"sv) a.elements.from++;
    return ArgStep::Next;
  }
  if (a.param == 2 && f.is("ASC")) {
    f.call += evaluatetotyp(a.elements, 32) + ")";
    notecall(bas::rtrim(f.func.runtimename), CallKind::Builtin);
    f.resulttype = LONGVALUE;
    return ArgStep::Complete;
  }
  return ArgStep::Next;
}

ArgStep inlineafter(CallFrame &f, CallArgument &a) {
  if (f.is("_OFFSET")) {
    f.call = offsetcall(f, a);
    return ArgStep::Complete;
  }
  if ((f.is("MKSMBF") || f.is("MKDMBF")) && f.dollar && (a.type & ISOFFSETTYPE))
    compileerror("Cannot convert _OFFSET type to other types");
  if (f.is("ENVIRON") && (a.type & ISSTRING)) {
    argumentvalue(a);  // the name of a variable, bypassing the LONG parameter
    return ArgStep::Finished;
  }
  if (f.is("LEN")) {
    f.call = lencall(f, a);
    return ArgStep::Complete;
  }
  if (isnumericconversion(f)) {
    f.call = numericconversion(f, a);
    return ArgStep::Complete;
  }
  if (ismkfunction(f)) return mkvalue(f, a);
  if (iscvfunction(f)) return cvstring(f, a);
  if (f.is("STRING") && a.param == 2 && (a.type & ISSTRING)) {
    // The code of the first byte; an empty string raises error 5 at run time.
    argumentvalue(a);
    a.text = notecall("vxs_asc") + a.text + ")";
    a.type = INTEGER64VALUE;
    return ArgStep::Next;
  }
  if (ismemoryfunction(f)) return memoryaddress(f, a);
  return ArgStep::Next;
}

void completebounds(CallFrame &f) {
  if (f.call == ",NULL"sv) f.call = ",1";
  int32 t = f.arraytype;
  std::string descriptor = referencevalue(f.arraytext, t, 1);
  int32 dims = compiler.tables.currentrecord.arraydims;
  if (dims == -1) dims = 1;
  f.call =
      notecall(f.is("UBOUND") ? "func_ubound" : "func_lbound") + descriptor + f.call + "," + integertext(dims) + ")";
  f.resulttype = INTEGER64VALUE;
}

void adjustresulttype(CallFrame &f) {
  int32 t = f.lastargtype, b = t & 511;
  if (f.is("ABS")) {
    f.resulttype = t;
    return;
  }
  static const char *const trig[] = {"SIN", "COS", "TAN", "ATN", "SQR", "LOG"};
  for (const char *n : trig) {
    if (!f.is(n)) continue;
    if (t & ISFLOAT) {
      if (b == 64) f.resulttype = DOUBLEVALUE;
      if (b == 32) f.resulttype = SINGLEVALUE;
    } else {
      if (b <= 16) f.resulttype = SINGLEVALUE;
      else if (b <= 32) f.resulttype = DOUBLEVALUE;
    }
  }
}
