// storereference: the store of one value into a scalar variable, an array element,
// an element of a user-type variable or a whole user-type value, written to the
// statement file. The source is an expression's elements (converted to the
// target's type) or finished C++ value text.
#include <cstdlib>
#include "compiler/decl/decl_internal.h"

using namespace bas;

namespace {

const std::string cleanupline = "vxs_cleanup(vxs_tmp_base,0);";

// The parts of a reference text after the identifier index: the number parts and
// the rest, which is taken verbatim.
std::string afterseparator(const std::string &s) {
  size_t p = s.find(compiler.referenceseparator[0]);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}
int32 leadingnumber(const std::string &s) { return int32(std::atol(s.c_str())); }

struct Source {
  const Elements &expression;  // bracketed by fixoperationorder (form 0)
  const std::string &text;     // finished C++ text (form 1)
  int32 form;
  // The value for the type t: converted from the expression, or the text as given.
  std::string value(int32 t) const { return form == 0 ? evaluatetotyp(expression, t) : text; }
};

void cleanupstep() {
  if (compiler.line.statement.stringtempflag) {
    emit(Fragment::Main, cleanupline);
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

  if (e == 0) {
    if (src.form != 0) compileerror("Unexpected internal code reference to UDT");
    int32 t2 = 0;
    std::string r2 = evaluate(src.expression, t2);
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
    emit(Fragment::Main, "memmove((((char*)" + scope + n + ")+(" + offset + ")),(((char*)" + scopeprefix() + n2 +
                             ")+(" + offset2 + "))," + size + ");");
    return;
  }
  if (reftype & ISBITALIGNED) compileerror("Cannot resolve bit-length variables inside user defined types yet");
  if (reftype & ISSTRING) {
    std::string addr = "(((uint8*)" + scope + n + ")+(" + offset + "))";
    std::string fix = "vxs_new_fixed(" + addr + "," + integertext(compiler.tables.udtelementbytesize[e]) + ",1)";
    emit(Fragment::Main, "vxs_set(" + fix + "," + src.value(ISSTRING) + ");");
    return;
  }
  int32 t = reftype - ISUDTTYPE - ISVARREF - ISPOINTER;
  if (t & ISARRAYREF) t -= ISARRAYREF;
  std::string ct = ctypename(t, "");
  std::string addr = "(((char*)" + scope + n + ")+(" + offset + "))";
  emit(Fragment::Main, "*(" + ct + "*)" + addr + "=" + src.value(t) + ";");
}

void arraystore(const std::string &index, int32 reftype, const Source &src) {
  const IdEntry &r = compiler.tables.currentrecord;
  std::string n = rtrim(r.runtimename);
  int32 t = reftype - ISPOINTER - ISVARREF;
  std::string indexline = "tmp_long=" + index + ";";
  if ((t & ISSTRING) && (t & ISFIXEDLENGTH)) {
    std::string l = integertext(r.bytesize);
    std::string fix = "vxs_new_fixed(&((uint8*)(" + arraydata(n) + "))[tmp_long*" + l + "]," + l + ",1)";
    emit(Fragment::Main, indexline);
    emit(Fragment::Main, "if (!new_error) vxs_set(" + fix + "," + src.value(t) + ");");
    compiler.line.statement.stringtempflag = 1;
    return;
  }
  if (t & ISSTRING) {
    emit(Fragment::Main, indexline);
    emit(Fragment::Main,
         "if (!new_error) vxs_set( ((vxs*)(((uint64*)(" + arraydata(n) + "))[tmp_long]))," + src.value(t) + ");");
    compiler.line.statement.stringtempflag = 1;
    return;
  }
  if (t & ISBITALIGNED) {
    std::string sb = "setbits(" + integertext(t & TYPESIZEMASK) + ",(uint8*)(" + arraydata(n) + "),tmp_long,";
    emit(Fragment::Main, indexline);
    emit(Fragment::Main, "if (!new_error) " + sb + src.value(t) + ");");
    return;
  }
  std::string ct = ctypename(t & ~ISARRAYREF, "");
  if (ct.empty()) compileerror("Cannot find C type to return array data");
  emit(Fragment::Main, indexline);
  emit(Fragment::Main, "if (!new_error) ((" + ct + "*)(" + arraydata(n) + "))[tmp_long]=" + src.value(t) + ";");
}

// The x of a value text vxs_add(name,x), or "" for any other text: a$ = a$ + x
// then appends in place.
std::string appendedpart(const std::string &value, const std::string &name) {
  return bracketedpart(value, "vxs_add(" + name + ",");
}

void scalarstore(const Source &src) {
  const IdEntry &r = compiler.tables.currentrecord;
  std::string n = cppname(rtrim(r.lookupname));
  std::string scope = scopeprefix();
  int32 t = r.vartype & ~ISINCONVENTIONALMEMORY;
  if (t & ISSTRING) {
    std::string name =
        (t & ISFIXEDLENGTH) ? scope + "STRING" + integertext(r.bytesize) + "_" + n : scope + "STRING_" + n;
    std::string value = src.value(ISSTRING);
    std::string appended = (t & ISFIXEDLENGTH) ? "" : appendedpart(value, name);
    // a$ = a$ + CHR$(x) stores the byte without making its string.
    std::string code = bracketedpart(appended, "func_chr(");
    if (!code.empty()) {
      // The append leaves no temporary of its own: a code that makes none needs no cleanup.
      emit(Fragment::Main, "vxs_append_chr(" + name + "," + code + ");");
      if (!makesnotemporary(code)) emit(Fragment::Main, cleanupline);
      return;
    }
    if (!appended.empty()) emit(Fragment::Main, "vxs_append(" + name + "," + appended + ");");
    else emit(Fragment::Main, "vxs_set(" + name + "," + value + ");");
    emit(Fragment::Main, cleanupline);
    return;
  }
  if (t & ISBITALIGNED) {
    int32 b = t & TYPESIZEMASK;
    int64 mask = (int64)((1ULL << b) - 1);
    if (t & ISUNSIGNED) {
      std::string target = "*" + scope + "UBIT" + integertext(b) + "_" + n;
      emit(Fragment::Main, target + "=(" + src.value(ISUNSIGNED + 64) + ")&" + integer64text(mask) + ";");
    } else {
      std::string target = "*" + scope + "BIT" + integertext(b) + "_" + n;
      std::string v = src.value(64);
      emit(Fragment::Main, "if ((" + target + "=" + v + ")&" + integer64text((int64)(1ULL << (b - 1))) + "){");
      emit(Fragment::Main, target + "|=" + integer64text(~mask) + ";");
      emit(Fragment::Main, "}else{");
      emit(Fragment::Main, target + "&=" + integer64text(mask) + ";");
      emit(Fragment::Main, "}");
    }
    cleanupstep();
    return;
  }
  std::string tag = scalartag(t);
  if (tag.empty()) compileerror("Cannot find C type to return array data");
  std::string target = "*" + scope + tag + n;
  emit(Fragment::Main, target + "=" + src.value(t - ISPOINTER) + ";");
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
  store(ref, reftype, Source{bracketed, std::string(), 0});
}

void storereference(const std::string &ref, int32 reftype, const std::string &text, LayoutBuilder &layout) {
  layout.clear();
  store(ref, reftype, Source{Elements(), text, 1});
}
