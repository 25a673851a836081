// TYPE blocks. The pre-pass builds each user type whole: its number, its
// elements with their types and sizes laid out bit by bit, their names in the
// hash and the type's scratch record in "global.txt". The main pass only checks
// the lines again and lays them out.
#include "compiler/statements/declarations/declarations.h"
#include "compiler/decl/decl.h"

namespace {

// Walks every hash entry of name with one of flags; stop returns true to refuse it.
template <typename F> void eachentry(const std::string &name, int32 flags, F clash) {
  int32 f = 0, ref = 0;
  int32 r = HashLookup(name, flags, f, ref);
  while (r) {
    if (clash(f, ref)) compileerror("Name already in use");
    if (r != 2) break;
    r = HashLookupNext(f, ref);
  }
}

// Words from to the end in upper case, one blank apart, as typenamecode reads a
// type name.
std::string typetext(const std::vector<Token> &words, size_t from) {
  std::string t;
  for (size_t k = from; k <= words.size(); k++) t += (t.empty() ? "" : " ") + words[k - 1].upper;
  return t;
}

}  // namespace

void prepasstypeopen(const PrepassStatement &s) {
  if (s.count != 2) compileerror("Expected TYPE typename");
  int32 x = newudt();
  compiler.pass.typeblockstate = x;
  std::string name = s.second;
  if (!isvalidname(name)) compileerror("Invalid name");
  compiler.tables.udtname[x] = name;
  compiler.tables.udtdisplayname[x] = s.tokens[1].text;
  compiler.tables.udtfirstelement[x] = 0;
  compiler.tables.udtbits[x] = 0;
  compiler.tables.udtbytealigned[x] = 0;
  eachentry(name, HASHFLAG_UDT | HASHFLAG_FUNCTION | HASHFLAG_SUB | HASHFLAG_RESERVED, [](int32 f, int32) {
    if (f & (HASHFLAG_SUB | HASHFLAG_FUNCTION)) return false;
    if ((f & HASHFLAG_RESERVED) && !(f & (HASHFLAG_TYPEWORD | HASHFLAG_OPERATOR | HASHFLAG_CLAUSE | HASHFLAG_NOUDT)))
      return false;
    return true;
  });
  HashInsert(name, HASHFLAG_UDT, x);
}

void prepasstypeline(const PrepassStatement &s) {
  int32 x = compiler.pass.typeblockstate;
  if (s.first == "END") {
    if (s.count != 2 || s.second != "TYPE") compileerror("Expected END TYPE");
    if (compiler.tables.udtfirstelement[x] == 0) compileerror("No elements defined in TYPE");
    compiler.pass.typeblockstate = 0;
    // Whole bytes: a type that ends in bit elements still gets room for them.
    int64 bytes = ((int64)compiler.tables.udtbits[x] + 7) / 8;
    emitglobal(GlobalKind::Variable, "char *g_tmp_udt_" + bas::rtrim(compiler.tables.udtname[x]),
               "(char*)malloc(" + integertext((int32)bytes) + ")");
    return;
  }
  int32 e = newudtelement();
  compiler.tables.udtelementnext[e] = 0;
  if (s.count < 3 || s.second != "AS") compileerror("Expected variablename AS type or END TYPE");
  std::string name = s.first;
  int32 bytesize = 0;
  int32 t = typenamecode(typetext(s.tokens, 3), bytesize);
  if (t == 0) compileerror("Undefined type");
  if (!isvalidname(name)) compileerror("Invalid name");
  compiler.tables.udtelementname[e] = name;
  compiler.tables.udtelementdisplayname[e] = s.tokens[0].text;
  compiler.tables.udtelementtype[e] = t;
  compiler.tables.udtelementbytesize[e] = bytesize;
  compiler.tables.udtelementbytealigned[e] = 0;
  eachentry(name, HASHFLAG_UDTELEMENT | HASHFLAG_RESERVED, [x](int32 f, int32 ref) {
    if ((f & HASHFLAG_UDTELEMENT) && ref == x) return true;
    return (f & HASHFLAG_RESERVED) &&
           (f & (HASHFLAG_TYPEWORD | HASHFLAG_OPERATOR | HASHFLAG_CLAUSE | HASHFLAG_NOUDTELEMENT)) != 0;
  });
  HashInsert(name, HASHFLAG_UDTELEMENT, x);

  bool aligned;
  if (t & ISUDTTYPE) {
    int32 m = t & TYPESIZEMASK;
    compiler.tables.udtelementbits[e] = compiler.tables.udtbits[m];
    aligned = compiler.tables.udtbytealigned[m] != 0;
  } else if (t & ISSTRING) {
    if (!(t & ISFIXEDLENGTH)) compileerror("Expected STRING *");
    // Bits are counted in 32 bits: a string element too long for that is refused.
    if (bytesize > 268435455) compileerror("Overflow");
    compiler.tables.udtelementbits[e] = bytesize * 8;
    aligned = true;
  } else {
    compiler.tables.udtelementbits[e] = t & TYPESIZEMASK;
    aligned = !(t & ISBITALIGNED);
  }
  if (aligned) {
    compiler.tables.udtelementbytealigned[e] = 1;
    compiler.tables.udtbytealigned[x] = 1;
    if (compiler.tables.udtbits[x] % 8) compiler.tables.udtbits[x] += 8 - compiler.tables.udtbits[x] % 8;
  }
  if ((int64)compiler.tables.udtbits[x] + compiler.tables.udtelementbits[e] > 2147483647LL) compileerror("Overflow");
  compiler.tables.udtbits[x] += compiler.tables.udtelementbits[e];
  if (compiler.tables.udtfirstelement[x] == 0) compiler.tables.udtfirstelement[x] = e;
  else compiler.tables.udtelementnext[e - 1] = e;
}

bool compiletypeblock(Statement &st) {
  LayoutBuilder &layout = st.layout;
  int32 n = st.count;
  std::string first = st.word(1);
  if (compiler.pass.typeblockstate) {
    if (first == "END") {
      if (n != 2 || st.word(2) != "TYPE") compileerror("Expected END TYPE");
      compiler.pass.typeblockstate = 0;
      layout.assign("END").spaced("TYPE");
      return true;
    }
    if (n < 3 || st.word(2) != "AS") compileerror("Expected element-name AS type-name");
    compiler.pass.typeblockstate = 2;
    LayoutBuilder typelayout;
    for (int32 k = 3; k <= n; k++) typelayout.element(st.word(k));
    int32 t = typenamecode(typetext(st.tokens, 3));
    if (t == 0) compileerror("Undefined type");
    layout.assign(st.casedword(1)).spaced("AS");
    if (t & ISUDTTYPE) layout.spaced(bas::rtrim(compiler.tables.udtdisplayname[t & TYPESIZEMASK]));
    else layout.spaced(typelayout);
    return true;
  }
  if (first != "TYPE") return false;
  if (n != 2) compileerror("Expected TYPE type-name");
  layout.assign("TYPE").spaced(st.casedword(2));
  compiler.pass.typeblockstate = 1;
  compiler.declarations.typeblockline = compiler.pass.sourceline;
  return true;
}
