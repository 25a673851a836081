// CONST. The pre-pass computes and stores every constant (so TYPE elements and
// later CONSTs of the pre-pass can use it); the main pass checks the statement
// again and marks each constant set at its own CONST, so that the main pass sees
// constants in source order.
#include <cstring>
#include "compiler/expr/expr.h"
#include "compiler/statements/declarations/declarations.h"
#include "compiler/decl/decl.h"

namespace {

// The start of one definition: the name (suffix cut off) and its wanted type.
struct Definition {
  std::string name, suffix, written;
  int32 wanted = 0;
  int32 first = 0, last = 0;  // the value's words
};

// Reads the definition at element i (the name) and moves i to the element after
// it: the first element of the next definition, or 0 at the end.
Definition readdefinition(const Statement &c, int32 &i) {
  Definition d;
  int32 n = c.count;
  d.written = c.casedword(i);
  d.name = d.written;
  i++;
  d.suffix = splitsymbol(d.name);
  if (!d.suffix.empty()) {
    d.wanted = typenamecode(d.suffix);
    if (d.wanted == 0 || (d.wanted & ISFIXEDLENGTH)) compileerror("Invalid constant type");
  }
  if (c.word(i) != "=") compileerror("Expected =");
  i++;
  int32 depth = 0, start = i;
  for (; i <= n; i++) {
    const std::string &e = c.word(i);
    if (e == "(") depth++;
    else if (e == ")") depth--;
    else if (e == "," && depth == 0) break;
  }
  d.first = start;
  d.last = i - 1;
  if (i > n) {
    i = 0;
  } else {
    i++;
    if (i > n - 2) compileerror("Expected CONST ... , name = value/expression");
  }
  return d;
}

// The statement with its dotted names joined.
Statement joineddots(const Statement &s) {
  Statement c(s);
  joindottedwords(c);
  return c;
}

void storevalue(int32 c, int32 type, const std::string &value) {
  if (type & ISSTRING) {
    compiler.tables.constanttext[c] = value;
    return;
  }
  int64 si = 0;
  uint64 ui = 0;
  long double f = 0;
  if (value.size() >= 10 && (compiler.tables.constanttype[c] & ISFLOAT)) {
    std::memcpy(&f, value.data(), 10);
    si = vxr(f);
    ui = (uint64)si;
  } else {
    for (int k = 0; k < 8 && k < (int)value.size(); k++) ui |= (uint64)(uint8)value[k] << (8 * k);
    si = (int64)ui;
    // An unsigned 64-bit value keeps its magnitude as a floating copy.
    f = ((compiler.tables.constanttype[c] & ISUNSIGNED) && (compiler.tables.constanttype[c] & TYPESIZEMASK) == 64)
            ? (long double)ui
            : (long double)si;
  }
  if (type & ISFLOAT) compiler.tables.constantreal[c] = f;
  else if (type & ISUNSIGNED) compiler.tables.constantuint[c] = ui;
  else compiler.tables.constantint[c] = si;
}

}  // namespace

void prepassconst(const PrepassStatement &s) {
  Statement written;
  written.settokens(s.tokens);
  Statement line = joineddots(written);
  if (line.count < 3) compileerror("Expected CONST name = value/expression");
  int32 i = 2;
  while (i) {
    Definition d = readdefinition(line, i);
    int32 type = 0;
    LayoutBuilder valuelayout;
    std::string value = evaluateconst(fixoperationorder(line.tokens, d.first, d.last, valuelayout), type);
    if (type & ISSTRING) {
      if (d.wanted && !(d.wanted & ISSTRING)) compileerror("Type mismatch");
    } else if (d.wanted & ISSTRING) {
      compileerror("Type mismatch");
    }
    int32 c = newconstant();
    compiler.tables.constantscope[c] = compiler.pass.currentsubnumber;
    // The value is read by the type it was computed in, then the suffix's type applies.
    compiler.tables.constanttype[c] = type;
    std::string name = bas::ucase(d.name);
    if (!isvalidname(name)) compileerror("Invalid name");
    bool isstring = (type & ISSTRING) != 0;
    int32 f = 0, ref = 0;
    int32 r = HashLookup(name, HASHFLAG_CONSTANT | HASHFLAG_FUNCTION | HASHFLAG_SUB | HASHFLAG_RESERVED, f, ref);
    while (r) {
      if (f & HASHFLAG_CONSTANT) {
        if (compiler.tables.constantscope[ref] == compiler.tables.constantscope[c]) compileerror("Name already in use");
      } else if (f & HASHFLAG_RESERVED) {
        compileerror("Name already in use");
      } else {
        const IdEntry &e = compiler.tables.idtable[ref];
        if (!(e.builtinflag && bas::rtrim(e.requiredsuffix) == "$" && !isstring)) compileerror("Name already in use");
      }
      if (r != 2) break;
      r = HashLookupNext(f, ref);
    }
    HashInsert(name, HASHFLAG_CONSTANT, c);
    storevalue(c, d.wanted && !isstring ? d.wanted : type, value);
    if (d.wanted && !isstring) type = d.wanted;
    compiler.tables.constantset[c] = 1;
    compiler.tables.constantcasedname[c] = d.name;
    typecodesymbol(type);
    compiler.tables.constanttype[c] = type;
  }
}

bool compileconst(Statement &st) {
  LayoutBuilder &layout = st.layout;
  if (st.word(1) != "CONST") return false;
  Statement line = joineddots(st);
  layout.assign("CONST");
  if (line.count < 3) compileerror("Expected CONST name = value/expression");
  int32 i = 2;
  while (i) {
    Definition d = readdefinition(line, i);
    LayoutBuilder valuelayout;
    fixoperationorder(line.tokens, d.first, d.last, valuelayout);
    layout.spaced(d.written).spaced("=").spaced(valuelayout);
    int32 f = 0, ref = 0;
    int32 r = HashLookup(bas::ucase(d.name), HASHFLAG_CONSTANT, f, ref);
    while (r) {
      if (compiler.tables.constantscope[ref] == compiler.pass.currentsubnumber) {
        compiler.tables.constantset[ref] = 1;
        break;
      }
      if (r != 2) break;
      r = HashLookupNext(f, ref);
    }
    if (i) layout.joined(",");
  }
  return true;
}
