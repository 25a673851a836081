// storereference: the store of one value into a scalar variable, an array element,
// an element of a user-type variable or a whole user-type value, written to the
// statement file. The source is an expression's elements (converted to the
// target's type) or finished C++ value text.
//
// A store whose value or target raised an error leaves the target as it was: where
// the value can fail (compiler.expr.failpoints moved while it was compiled) or the
// target's index is checked, the value goes to a local first and the store waits
// for the test of new_error. A store that can fail in neither way stays one plain
// assignment, so loops lose nothing.
#include <cstdlib>
#include "compiler/decl/decl_internal.h"

using namespace bas;

namespace {

// The parts of a reference text after the identifier index: the number parts and
// the rest, which is taken verbatim.
std::string afterseparator(const std::string &s) {
  size_t p = s.find(compiler.referenceseparator[0]);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}
int32 leadingnumber(const std::string &s) { return int32(std::atol(s.c_str())); }

// A value's C++ text and whether it can raise an error.
struct Value {
  std::string text;
  bool canfail;
};

struct Source {
  const Elements &expression;  // bracketed by fixoperationorder (form 0)
  const std::string &text;     // finished C++ text (form 1)
  int32 form;
  bool textcanfail;  // whether the finished text can raise an error
  // The value for the type t: converted from the expression, or the text as given.
  Value value(int32 t) const {
    if (form != 0) return {text, textcanfail};
    int32 before = compiler.expr.failpoints;
    std::string v = evaluatetotyp(expression, t);
    return {v, compiler.expr.failpoints != before};
  }
};

// target = value into a target whose address cannot fail: a plain assignment where
// the value cannot fail either.
std::string keptstore(const std::string &target, const Value &v) {
  if (!v.canfail) return target + "=" + v.text + ";";
  // In braces, the loop-register pass reads the target's "*" as a pointer's, not as a product.
  return "{auto vxvalue=" + v.text + ";if (!new_error){" + target + "=vxvalue;}}";
}

// The same into *(ctype*)address whose address may fail (an element's index): the
// value first, as the plain assignment takes it, then the address, so that a
// FUNCTION the value calls may still move the target's array.
std::string keptstore(const std::string &ctype, const std::string &address, const Value &v, bool addresscanfail) {
  if (!addresscanfail) return keptstore("*(" + ctype + "*)" + address, v);
  return "{auto vxvalue=" + v.text + ";" + ctype + " *vxtarget=(" + ctype + "*)" + address +
         ";if (!new_error) *vxtarget=vxvalue;}";
}

// A line of a store: its braces, where it has any, a pair it closes (a value
// that can fail in braces of its own).
void storeline(const std::string &line, bool braces = false) {
  emitblock(Fragment::Main, line, braces ? BlockShape::balanced() : BlockShape::none());
}

void cleanupstep() {
  if (compiler.line.statement.stringtempflag) {
    storeline(cleanupline());
    compiler.line.statement.stringtempflag = 0;
  }
}

// The tag of a numeric scalar's C++ name, by its exact type code.
std::string scalartag(int32 t) {
  CompilerState &c = compiler;
  std::string u = (t & ISUNSIGNED) ? "U" : "";
  int32 plain = t & ~ISUNSIGNED;
  if (plain == ISPOINTER + 8) return u + "BYTE_";
  if (plain == ISPOINTER + 16) return u + "INTEGER_";
  if (plain == ISPOINTER + 32) return u + "LONG_";
  if (plain == ISPOINTER + 64) return u + "INTEGER64_";
  if (plain == ISOFFSETTYPE + ISPOINTER + c.targetbits) return u + "OFFSET_";
  if (t & ISUNSIGNED) return "";
  if (t == ISFLOAT + ISPOINTER + 32) return "SINGLE_";
  if (t == ISFLOAT + ISPOINTER + 64) return "DOUBLE_";
  if (t == ISFLOAT + ISPOINTER + 256) return "FLOAT_";
  return "";
}

std::string udtname(const IdEntry &r) {
  std::string n = "UDT_" + cppname(rtrim(r.lookupname));
  return r.vartype == 0 ? arraydata("ARRAY_" + n) : n;
}

void udtstore(const std::string &rest, int32 reftype, const Source &src) {
  CompilerState &c = compiler;
  int32 u = leadingnumber(rest);
  std::string afteru = afterseparator(rest);
  int32 e = leadingnumber(afteru);
  std::string offset = afterseparator(afteru);
  std::string n = udtname(compiler.tables.currentrecord);
  std::string scope = scopeprefix();
  bool targetcanfail = compiler.tables.currentrecord.arrayelementtype != 0;  // its index is checked

  if (e == 0) {
    if (src.form != 0) compileerror("Unexpected internal code reference to UDT");
    int32 t2 = 0, before = compiler.expr.failpoints;
    std::string r2 = evaluate(src.expression, t2);
    bool sourcecanfail = compiler.expr.failpoints != before;
    if (!(t2 & ISUDTTYPE)) compileerror("Expected = similar user defined type");
    size_t s = r2.find(c.referenceseparator[0]);
    getid(leadingnumber(r2));
    std::string n2 = udtname(compiler.tables.currentrecord);
    std::string rest2 = s == std::string::npos ? std::string() : r2.substr(s + 1);
    int32 u2 = leadingnumber(rest2);
    std::string after2 = afterseparator(rest2);
    int32 e2 = leadingnumber(after2);
    std::string offset2 = afterseparator(after2);
    if (u2 != u || e2 != 0) compileerror("Expected = similar user defined type");
    // The whole bytes of the type; the two values may overlap (an element of a
    // variable copied onto the variable itself).
    std::string size = integertext((compiler.tables.udtbits[u] + 7) / 8);
    std::string to = "(((char*)" + scope + n + ")+(" + offset + "))";
    std::string from = "(((char*)" + scopeprefix() + n2 + ")+(" + offset2 + "))";
    if (!targetcanfail && !sourcecanfail) {
      storeline(notecall("memmove") + to + "," + from + "," + size + ");");
      return;
    }
    storeline("{char *vxsource=" + from + ";char *vxtarget=" + to + ";if (!new_error) " + notecall("memmove") +
                  "vxtarget,vxsource," + size + ");}",
              true);
    return;
  }
  if (reftype & ISBITALIGNED) compileerror("Cannot resolve bit-length variables inside user defined types yet");
  if (reftype & ISSTRING) {
    std::string addr = "(((uint8*)" + scope + n + ")+(" + offset + "))";
    std::string fix =
        notecall("vxs_new_fixed") + addr + "," + integertext(compiler.tables.udtelementbytesize[e]) + ",1)";
    std::string value = src.value(ISSTRING).text;
    storeline(notecall("vxs_set") + fix + "," + value + ");");
    return;
  }
  int32 t = reftype - ISUDTTYPE - ISVARREF - ISPOINTER;
  if (t & ISARRAYREF) t -= ISARRAYREF;
  std::string ct = ctypename(t, "");
  std::string addr = "(((char*)" + scope + n + ")+(" + offset + "))";
  noteuse(UseKind::Memory, "");
  Value value = src.value(t);
  storeline(keptstore(ct, addr, value, targetcanfail), value.canfail || targetcanfail);
}

void arraystore(const std::string &index, int32 reftype, const Source &src) {
  const IdEntry &r = compiler.tables.currentrecord;
  std::string n = rtrim(r.runtimename);
  int32 t = reftype - ISPOINTER - ISVARREF;
  std::string indexline = "tmp_long=" + index + ";";
  if ((t & ISSTRING) && (t & ISFIXEDLENGTH)) {
    std::string l = integertext(r.bytesize);
    std::string fix = notecall("vxs_new_fixed") + "&((uint8*)(" + arraydata(n) + "))[tmp_long*" + l + "]," + l + ",1)";
    storeline(indexline);
    std::string value = src.value(t).text;
    storeline("if (!new_error) " + notecall("vxs_set") + fix + "," + value + ");");
    compiler.line.statement.stringtempflag = 1;
    return;
  }
  if (t & ISSTRING) {
    storeline(indexline);
    std::string value = src.value(t).text;
    storeline("if (!new_error) " + notecall("vxs_set") + " ((vxs*)(((uint64*)(" + arraydata(n) + "))[tmp_long]))," +
              value + ");");
    compiler.line.statement.stringtempflag = 1;
    return;
  }
  if (t & ISBITALIGNED) {
    std::string sb = notecall("setbits") + integertext(t & TYPESIZEMASK) + ",(uint8*)(" + arraydata(n) + "),tmp_long,";
    storeline(indexline);
    Value v = src.value(t);
    if (v.canfail) storeline("if (!new_error){auto vxvalue=" + v.text + ";if (!new_error) " + sb + "vxvalue);}", true);
    else storeline("if (!new_error) " + sb + v.text + ");");
    return;
  }
  std::string ct = ctypename(t & ~ISARRAYREF, "");
  if (ct.empty()) compileerror("Cannot find C type to return array data");
  storeline(indexline);
  Value v = src.value(t);
  // The index is checked first: a failed one leaves the value unevaluated.
  storeline("if (!new_error)" + std::string(v.canfail ? "{" : " ") +
                keptstore("((" + ct + "*)(" + arraydata(n) + "))[tmp_long]", v) + (v.canfail ? "}" : ""),
            v.canfail);
}

// The x of a value vxs_add(name,x) (its calls), or "" for any other value: a$ =
// a$ + x then appends in place.
std::string appendedpart(const std::string &value, const CallFacts &calls, const std::string &name) {
  if (!calls.iswhole(value, "vxs_add") || calls.outer()->arguments[0] != name) return "";
  return calls.outer()->arguments[1];
}

// The code of an appended part func_chr(code), with the calls of the code, or ""
// for any other part.
std::string appendedcode(const std::string &appended, const CallFacts &calls, CallFacts &codecalls) {
  // The calls of vxs_add(name,func_chr(code)): the code's, then func_chr and vxs_add.
  if (appended.empty() || calls.calls.size() < 2) return "";
  CallFacts inner;
  inner.calls.assign(calls.calls.begin(), calls.calls.end() - 1);
  if (!inner.iswhole(appended, "func_chr")) return "";
  codecalls.calls.assign(calls.calls.begin(), calls.calls.end() - 2);
  return inner.outer()->arguments[0];
}

void scalarstore(const Source &src) {
  const IdEntry &r = compiler.tables.currentrecord;
  std::string n = cppname(rtrim(r.lookupname));
  std::string scope = scopeprefix();
  int32 t = r.vartype & ~ISINCONVENTIONALMEMORY;
  if (t & ISSTRING) {
    std::string name =
        (t & ISFIXEDLENGTH) ? scope + "STRING" + integertext(r.bytesize) + "_" + n : scope + "STRING_" + n;
    size_t mark = callmark();
    std::string value = src.value(ISSTRING).text;
    CallFacts calls = src.form == 0 ? callssince(mark) : CallFacts();
    std::string appended = (t & ISFIXEDLENGTH) ? "" : appendedpart(value, calls, name);
    // a$ = a$ + CHR$(x) stores the byte without making its string.
    CallFacts codecalls;
    std::string code = appendedcode(appended, calls, codecalls);
    if (!code.empty()) {
      // The append leaves no temporary of its own: a code that makes none needs no cleanup.
      storeline(notecall("vxs_append_chr") + name + "," + code + ");");
      if (codecalls.temporary()) storeline(cleanupline());
      return;
    }
    if (!appended.empty()) storeline(notecall("vxs_append") + name + "," + appended + ");");
    else storeline(notecall("vxs_set") + name + "," + value + ");");
    storeline(cleanupline());
    return;
  }
  if (t & ISBITALIGNED) {
    int32 b = t & TYPESIZEMASK;
    int64 mask = (int64)((1ULL << b) - 1);
    if (t & ISUNSIGNED) {
      std::string target = noteuse(UseKind::Store, scope + "UBIT" + integertext(b) + "_" + n);
      Value v = src.value(ISUNSIGNED + 64);
      storeline(keptstore(target, Value{"(" + v.text + ")&" + integer64text(mask), v.canfail}), v.canfail);
    } else {
      std::string target = noteuse(UseKind::Store, scope + "BIT" + integertext(b) + "_" + n);
      Value v = src.value(64);
      if (v.canfail)
        emitblock(Fragment::Main, "{int64 vxvalue=" + v.text + ";if (!new_error){",
                  BlockShape::none().open(BlockKind::Other).open(BlockKind::Other).ending('{'));
      std::string value = v.canfail ? std::string("vxvalue") : v.text;
      emitblock(Fragment::Main, "if ((" + target + "=" + value + ")&" + integer64text((int64)(1ULL << (b - 1))) + "){",
                BlockShape::opens(BlockKind::Other));
      storeline(target + "|=" + integer64text(~mask) + ";");
      emitblock(Fragment::Main, "}else{", BlockShape::elseline());
      storeline(target + "&=" + integer64text(mask) + ";");
      emitblock(Fragment::Main, "}", BlockShape::closes());
      if (v.canfail) emitblock(Fragment::Main, "}}", BlockShape::none().close(2).ending('}'));
    }
    cleanupstep();
    return;
  }
  std::string tag = scalartag(t);
  if (tag.empty()) compileerror("Cannot find C type to return array data");
  std::string target = noteuse(UseKind::Store, scope + tag + n);
  Value value = src.value(t - ISPOINTER);
  storeline(keptstore(target, value), value.canfail);
  cleanupstep();
}

void store(const std::string &ref, int32 reftype, const Source &src) {
  std::string rest = afterseparator(ref);
  getid(leadingnumber(ref));
  if (reftype & ISUDTTYPE) udtstore(rest, reftype, src);
  else if (compiler.tables.currentrecord.arrayelementtype != 0) arraystore(rest, reftype, src);
  else if (compiler.tables.currentrecord.vartype != 0) scalarstore(src);
}

}  // namespace

void storereference(const std::string &ref, int32 reftype, const Elements &expression, LayoutBuilder &layout) {
  Elements bracketed = fixoperationorder(expression, layout);
  store(ref, reftype, Source{bracketed, std::string(), 0, false});
}

void storereference(const std::string &ref, int32 reftype, const std::string &text, bool textcanfail,
                    LayoutBuilder &layout) {
  layout.clear();
  store(ref, reftype, Source{Elements(), text, 1, textcanfail});
}
