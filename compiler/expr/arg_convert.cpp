// The general path of a function argument: its type is checked against the
// parameter's, variables, arrays and user-type data go by reference where the
// parameter takes a pointer, everything else becomes a value of the parameter's type,
// and a by-reference parameter that receives a value gets a temporary ("pass" + n).
//
// A parameter marked in idcmemargs must live in the emulated conventional memory:
// the variable passed to it is marked in idneedscmem and the compile runs again,
// and a temporary for it is taken from the cmem_sp stack of dblock.
#include "compiler/expr/call_internal.h"

namespace {

constexpr int32 ARRAYMASK = 511 | ISBITALIGNED | ISUDTTYPE | ISSTRING | ISFIXEDLENGTH | ISFLOAT;
constexpr int32 VALUEMASK = 511 | ISBITALIGNED | ISUDTTYPE | ISFLOAT | ISSTRING;

const char *noun(const CallFrame &f) { return f.subcall ? "sub" : "function"; }

bool paramincmem(const CallFrame &f, int32 k) {
  const std::string &marks = compiler.tables.idcmemargs[f.funcindex];
  return k >= 1 && size_t(k) <= marks.size() && marks[k - 1] == '\x01';
}

void markcmem(const CallFrame &f, const CallArgument &a) {
  if (!paramincmem(f, a.param)) return;
  int32 id = referenceid(a.text);
  if (compiler.tables.idneedscmem[id] == 0) {
    compiler.tables.idneedscmem[id] = 1;
    compiler.tables.recompile = 1;
  }
}

std::string pointercast(int32 paramtype) {
  return "(" + ctypename((paramtype & VALUEMASK) + (paramtype & ISUNSIGNED), "") + "*)";
}

// An array parameter: the descriptor of a whole array of the same element type.
void passarray(CallFrame &f, CallArgument &a, int32 pt) {
  CompilerState &c = compiler;
  const std::string &sep = c.referenceseparator;
  if (!(a.type & ISVARREF) || !(a.type & ISARRAYREF)) compileerror("Expected arrayname()");
  const std::string trace = f.subcall ? "sub" : "evaluatefunc";
  const std::string wrongtype = std::string("Incorrect array type passed to ") + noun(f);
  if (c.debugmode) debugtrace(trace + ":array reference:[" + a.text + "]");
  if ((a.type & ARRAYMASK) != (pt & ARRAYMASK)) compileerror(wrongtype);
  if (pt & ISUDTTYPE) {
    if (c.debugmode) debugtrace(trace + ":array reference:udt reference:[" + a.text + "]");
    getid(referenceid(a.text));
    if (referencepart(a.text, 3).compare(0, 4, "(0)*") != 0) compileerror("Expected arrayname()");
  } else if (a.text.size() < 1 + sep.size() ||
             a.text.compare(a.text.size() - 1 - sep.size(), std::string::npos, sep + "0") != 0) {
    compileerror("Expected arrayname()");
  }
  getid(referenceid(a.text));
  if ((pt & ISFIXEDLENGTH) && f.func.argbytesizes[a.param - 1] != compiler.tables.currentrecord.bytesize)
    compileerror(wrongtype);
  markcmem(f, a);
  const IdEntry &array = compiler.tables.currentrecord;
  if (array.arrayparamof == 0) {
    if (a.nelereq == 0) {
      if (array.arraydims != -1) f.func.nelereq[a.param - 1] = uint8(array.arraydims);
      compiler.tables.idtable[f.funcindex] = f.func;
    } else if (array.arraydims != -1 && array.arraydims != a.nelereq) {
      // -1: the array's dimensions are not known yet (its DIM or REDIM comes later).
      compileerror("Passing arrays with a differing number of elements to a SUB/FUNCTION is not supported (yet)");
    }
  }
  a.text = referencevalue(a.text, a.type, 1);
}

// A variable, array element or user-type data to a numeric pointer parameter;
// false when the types differ (the argument then gets a temporary).
bool passnumericreference(CallFrame &f, CallArgument &a, int32 pt) {
  int32 at = a.type;
  bool element = (at & ISARRAYREF) != 0;
  // A user-type element (never the whole value, whose bits 0 to 8 hold its type
  // number) passed as a plain value.
  bool udtplain = !(pt & ISUDTTYPE) && (at & ISUDTTYPE) && referencepart(a.text, 2) != "0";
  if (udtplain) at &= ~ISUDTTYPE;
  if ((at & VALUEMASK) != (pt & VALUEMASK)) return false;
  std::string ref = a.text;
  if (a.type & ISUDTTYPE) {
    getid(referenceid(ref));
    std::string name = cppname(bas::rtrim(compiler.tables.currentrecord.lookupname));
    std::string storage = scopeprefix() + (element ? arraydata("ARRAY_UDT_" + name) : "UDT_" + name);
    a.text = "(void*)( ((char*)(" + storage + ")) + (" + referencepart(ref, 3) + ") )";
    if (udtplain) a.text = pointercast(pt) + a.text;
  } else {
    int32 t = a.type;
    if (element) {
      if (a.type & ISBITALIGNED) compileerror("Cannot pass BIT array offsets yet");
      a.text = "(" + addressofvalue(referencevalue(ref, t, 0)) + ")";
    } else {
      a.text = referencevalue(ref, t, 1);
    }
    if ((a.type ^ pt) & ISUNSIGNED) a.text = pointercast(pt) + a.text;
  }
  CallArgument marked = a;
  marked.text = ref;
  markcmem(f, marked);
  return true;
}

[[noreturn]] void classerror(const CallFrame &f, const CallArgument &a, bool wantstring) {
  int32 k = a.param;
  if (f.omitted != 0 && f.omitted < k) k--;
  std::string n = noun(f);
  if (compiler.tables.idtable[f.funcindex].argcount == 1)
    compileerror((wantstring ? "String required for " : "Number required for ") + n);
  compileerror(ordinaltext(k) + " " + n + (wantstring ? " argument requires a string" : " argument requires a number"));
}

// A temporary of C type t for the statement in hand. The value lives only while
// its call runs, so the statements of a routine share one set: the n-th temporary
// of a type that a statement takes is the routine's n-th, declared the first time
// a statement needs that many. A routine then declares as many as its busiest
// statement, not one per call, and the frame of a cut main module passes few.
std::string argumenttemporary(const std::string &t) {
  std::vector<std::string> &made = compiler.pass.argumenttemporaries[{compiler.pass.currentsubnumber, t}];
  size_t &taken = compiler.line.statement.temporariestaken[t];
  if (taken == made.size()) {
    made.push_back("pass" + integer64text(nextserial()));
    emitdeclaration(Fragment::Data, false, t + " ", made.back(), "", true);
  }
  return made[taken++];
}

// A value for a numeric by-reference parameter: stored in a temporary whose address
// is passed.
void maketemporary(CallFrame &f, CallArgument &a, int32 pt) {
  std::string t = ctypename(pt, "");
  if (!paramincmem(f, a.param)) {
    a.stored = true, a.storedvalue = a.text;
    a.text = "&(" + argumenttemporary(t) + "=" + a.text + ")";
    return;
  }
  std::string v = "pass" + integer64text(nextserial());
  cmemtemporary(v, t, ((pt & 511) + 7) / 8);
  a.text = "&(*" + v + "=" + a.text + ")";
}

}  // namespace

std::string anycast(int32 t) {
  int32 b = t & 511;
  if (t & ISBITALIGNED) return "(int64)(";
  if (t & ISFLOAT) return b == 32 ? "(float)(" : b == 64 ? "(double)(" : "(long double)(";
  std::string u = (t & ISUNSIGNED) ? "u" : "";
  if (b == 8 || b == 16 || b == 32) return "(" + u + "int" + integertext(b) + ")(";
  return "(" + u + "int64)(";
}

std::string cmemtake(const std::string &bytes, int32 align) {
  if (align <= 1) return "cmem_sp-=" + bytes + ";";
  return "cmem_sp=(cmem_sp-(" + bytes + "))&-" + integertext(align) + ";";
}

int32 cmemalignment(int32 bytes) {
  int32 align = 1;
  while (align < 16 && bytes > 0 && bytes % (align * 2) == 0) align *= 2;
  return align;
}

void cmemtemporary(const std::string &name, const std::string &ctype, int32 bytes) {
  std::string size = integertext(bytes);
  emitvariable(compiler.pass.declarefile, ctype + " *", name, "NULL", true);
  compiler.numericpointers[name] = ctype;
  emitblock(Fragment::Data, "if(" + name + "==NULL){", BlockShape::opens(BlockKind::Other));
  emitplain(Fragment::Data, cmemtake(size, cmemalignment(bytes)));
  emitplain(Fragment::Data, name + "=(" + ctype + "*)(dblock+cmem_sp);");
  emitplain(Fragment::Data, "if (cmem_sp<vxs_cmem_sp) error(257);");
  emitblock(Fragment::Data, "}", BlockShape::closes());
  // Inside a routine the temporary is taken anew by every call: give it back when
  // the routine returns, so repeated calls never exhaust the stack.
  if (compiler.pass.currentsubnumber != 0) emitplain(Fragment::Free, "if(" + name + ") cmem_sp+=" + size + ";");
}

void convertargument(CallFrame &f, CallArgument &a) {
  int32 pt = a.paramtype;
  bool builtin = f.func.builtinflag != 0;
  if ((a.type & ISOFFSETTYPE) && !(pt & ISOFFSETTYPE) && (f.subcall ? builtin : !builtin))
    compileerror("Cannot convert _OFFSET type to other types");
  bool any = pt == -1;
  if (any) {
    if (a.type & ISSTRING) compileerror("Number required for function");
    pt = a.type & ~ISPOINTER;
  }

  // An array parameter takes a whole array only; in brackets a name is a value.
  if ((pt & ISPOINTER) && (pt & ISARRAYREF) && a.bracketed) compileerror("Expected arrayname()");
  if ((pt & ISPOINTER) && !a.bracketed) {
    if (pt & ISARRAYREF) {
      passarray(f, a, pt);
      return;
    }
    if (!(pt & ISSTRING) && (a.type & ISVARREF)) {
      if (passnumericreference(f, a, pt)) return;
    } else if ((pt & ISSTRING) && (a.type & ISVARREF)) {
      markcmem(f, a);  // strings travel as their descriptor either way
    }
  }

  if ((pt & ISSTRING) && !(a.type & ISSTRING)) classerror(f, a, true);
  if (!(pt & ISSTRING) && (a.type & ISSTRING)) classerror(f, a, false);
  // A user-type parameter that reaches here was not given a matching reference.
  if (!any && (pt & ISUDTTYPE)) {
    std::string name = "'" + bas::rtrim(compiler.tables.udtdisplayname[pt & 511]) + "'";
    if (compiler.tables.idtable[f.funcindex].argcount == 1) compileerror("TYPE " + name + " required for " + noun(f));
    int32 k = a.param;
    if (f.omitted != 0 && f.omitted < k) k--;
    compileerror(ordinaltext(k) + " " + noun(f) + " argument requires TYPE " + name);
  }
  bool reference = (a.type & ISVARREF) != 0;
  argumentvalue(a);
  // A bracketed string variable goes by value: the routine's entry guard copies
  // a read-only temporary, so the caller's string is never changed.
  if ((pt & ISPOINTER) && (pt & ISSTRING) && a.bracketed && reference)
    a.text = notecall("vxs_new_txt_len") + "(char*)(" + a.text + ")->chr,(" + a.text + ")->len)";
  // So does a string expression: its value may be a variable's own descriptor
  // (s$ + "", LEFT$(s$, 99)) or a fixed-length view of one, which the guard would
  // change or write back; such a value gets a read-only temporary over its bytes.
  else if ((pt & ISPOINTER) && (pt & ISSTRING) && !reference)
    a.text = "[](vxs*s){return s->tmp&&!s->fixed?s:" + notecall("vxs_new_txt_len") + "(char*)s->chr,s->len);}(" +
             a.text + ")";
  if (any) {
    if (a.type & ISUDTTYPE) compileerror("Number required for function");
    pt = a.type & ~ISPOINTER;
  }

  // A built-in's integer parameter of 32 bits or fewer given a float or a wider
  // integer: a value it cannot hold raises error 5 where the call cut it. A handle
  // parameter takes a value past the signed range as no handle at all, which the
  // built-in refuses with its own error, where the cut would name another handle.
  int32 bits = pt & 511;
  bool handle = builtin && a.param >= 1 && a.param <= 64 && ((f.func.handleargs >> (a.param - 1)) & 1);
  if (builtin && !any && bits >= 1 && bits <= 32 &&
      !(pt & (ISPOINTER | ISFLOAT | ISSTRING | ISUDTTYPE | ISOFFSETTYPE))) {
    std::string b = handle ? ")" : "," + integertext(bits) + ")";
    std::string fit = notecall(handle ? "func_arg_handle" : "func_arg_fit");
    if (a.type & ISFLOAT) a.text = fit + "(long double)(" + a.text + ")" + b;
    else if ((a.type & 511) > 32 || (a.type & ISOFFSETTYPE) || (handle && (a.type & ISUNSIGNED)))
      a.text = fit + "(" + (a.type & ISUNSIGNED ? "uint64" : "int64") + ")(" + a.text + ")" + b;
  }
  if ((a.type & ISFLOAT) && !(pt & ISFLOAT)) {
    int32 b = pt & 511;
    if (b <= 16) a.text = notecall("vxr_float_to_long") + a.text + ")";
    else if (b < 32) a.text = notecall("vxr_double_to_long") + a.text + ")";
    else a.text = notecall("vxr") + a.text + ")";
  }
  if (any) a.text = anycast(a.type) + a.text + ")";
  if ((pt & ISPOINTER) && !(pt & ISSTRING)) maketemporary(f, a, pt);
}
