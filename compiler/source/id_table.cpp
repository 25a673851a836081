// The identifier table: registration of records with the clash checks that decide
// whether a name may be declared, and the lookup of a written name (findid).
#include <string_view>
#include "compiler/source/id_table.h"
#include <algorithm>
#include <cstring>
#include <functional>
#include "compiler/source/basic_str.h"
#include "compiler/source/compile_error.h"
#include "compiler/state/state.h"
#include "compiler/source/lexical.h"
#include "compiler/source/name_hash.h"
#include "compiler/source/type_codes.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

using namespace bas;

namespace {

// A routine's locals are owned by it in the name hash, so that a search in one
// routine never walks the same-named locals of the others (a key shared by two
// routines only costs the search their items: findid still compares the owner).
int32 routineowner(const std::string &routine) {
  std::string n = ucase(rtrim(routine));
  if (n.empty()) return 0;
  uint32 k = (uint32)std::hash<std::string>()(n);
  return (int32)(k ? k : 1);
}

// The owner of the routine in hand, kept from the search before while the name
// is the same (every search asks, and the name changes once a routine).
int32 currentowner(const std::string &routine) {
  static std::string name;
  static int32 owner = 0;
  if (routine != name) {
    name = routine;
    owner = routineowner(routine);
  }
  return owner;
}

// A field without its trailing blanks is b.
bool trimmedequal(const std::string &field, const std::string &b) {
  return trimmedsize(field) == b.size() && field.compare(0, b.size(), b) == 0;
}

void growidtable(int32 capacity) {
  compiler.tables.idcapacity = capacity;
  compiler.tables.idtable.resize((size_t)capacity + 1);
  compiler.tables.idneedscmem.resize((size_t)capacity + 2, 0);
  compiler.tables.idcmemargs.resize((size_t)capacity + 2, std::string(100, '\0'));
  compiler.tables.iduseddimensions.resize((size_t)capacity + 2, 0);
}

bool has(const std::string &s, char ch) { return s.find(ch) != std::string::npos; }

// Rules for a new scalar variable or array against one match of the clash search.
void checkdataclash(int32 flags, int32 ref, bool isarray) {
  const IdEntry &n = compiler.tables.currentrecord;
  std::string s = rtrim(n.requiredsuffix);
  if (flags & HASHFLAG_RESERVED) {
    if (!has(s, '$')) compileerror("Name already in use");
  }
  if (flags & (HASHFLAG_SUB | HASHFLAG_FUNCTION)) {
    const IdEntry &m = compiler.tables.idtable[ref];
    if (!m.builtinflag) compileerror("Name already in use");
    if (!(m.routinekind == 2 && rtrim(n.lookupname) == "WIDTH"sv)) {
      std::string r = rtrim(m.requiredsuffix);
      bool ok;
      if (s.empty()) ok = r == "$"sv && !has(n.optionalsuffix, '$');
      else if (has(s, '$')) ok = r != "$"sv;
      else ok = r == "$"sv;
      if (!ok) compileerror("Name already in use");
    }
  }
  if (!isarray && (flags & HASHFLAG_CONSTANT)) {
    int32 e = (size_t)ref < compiler.tables.constantscope.size() ? compiler.tables.constantscope[ref] : 0;
    if (e == compiler.pass.currentsubnumber || (e == 0 && compiler.line.statement.localdeclaration == 0))
      compileerror("Name already in use");
  }
  if (flags & (isarray ? HASHFLAG_ARRAY : HASHFLAG_VARIABLE)) {
    const IdEntry &m = compiler.tables.idtable[ref];
    if (m.ownernumber == compiler.pass.currentsubnumber) {
      bool newplain = isblank(n.requiredsuffix), oldplain = isblank(m.requiredsuffix);
      int32 nt = isarray ? n.arrayelementtype : n.vartype;
      int32 mt = isarray ? m.arrayelementtype : m.vartype;
      bool refused = (newplain && oldplain) || (nt == mt && n.bytesize == m.bytesize) ||
                     ((nt & ISFIXEDLENGTH) && newplain && (mt & ISSTRING) && !(mt & ISFIXEDLENGTH));
      if (refused) compileerror("Name already in use");
    }
  }
}

// Oldest first over every item of the name that carries a bit of the mask and
// that the current routine sees.
template <class F> void walkmatches(const std::string &name, int32 mask, F examine) {
  int32 flags = 0, ref = 0;
  int32 r = HashLookup(name, mask, flags, ref, currentowner(compiler.pass.currentsubname));
  while (r) {
    examine(flags, ref);
    r = r == 2 ? HashLookupNext(flags, ref) : 0;
  }
}

// The suffix of a written name: from the first occurrence of the first suffix
// character (in the order ~ ` % & ! # $) that occurs in it.
int64 suffixposition(const std::string &n) {
  size_t p = suffixstart(n);
  return p == std::string::npos ? 0 : (int64)p + 1;
}

}  // namespace

void initidtable() {
  compiler.tables.idtable.clear();
  compiler.tables.idneedscmem.clear();
  compiler.tables.idcmemargs.clear();
  compiler.tables.iduseddimensions.clear();
  growidtable(1024);
  compiler.tables.idcount = 0;
  compiler.tables.blankid = IdEntry();
  compiler.tables.currentrecord = IdEntry();
  compiler.tables.currentrecordindex = 0;
}

void resetid() { compiler.tables.currentrecord = compiler.tables.blankid; }

void getid(int32 i) {
  if (i == -1) compileerror("-1 passed to getid!");
  if (i < 1 || i > compiler.tables.idcount) return;
  compiler.tables.currentrecord = compiler.tables.idtable[i];
  compiler.tables.currentrecordindex = i;
}

void registerid() {
  CompilerState &c = compiler;
  if (compiler.tables.idcapacity == 0) initidtable();
  compiler.tables.idcount++;
  if (compiler.tables.idcount > compiler.tables.idcapacity) growidtable(compiler.tables.idcapacity * 2);
  IdEntry &e = compiler.tables.currentrecord;
  std::string n = rtrim(e.lookupname);
  if (!c.builtinregistration && !isvalidname(n)) compileerror("Invalid name");
  if (isblank(e.displayname)) {
    e.lookupname = ucase(n);
    e.displayname = n;
  }
  e.ownername = compiler.pass.currentsubname;
  e.ownernumber = compiler.pass.currentsubnumber;
  if (compiler.line.statement.shareddeclaration) e.sharedflag = compiler.line.statement.shareddeclaration;
  else if (compiler.line.statement.staticdeclaration) e.staticflag = 1;
  compiler.tables.idtable[compiler.tables.idcount] = e;
  compiler.tables.currentrecordindex = compiler.tables.idcount;

  int32 hashflags = HASHFLAG_IDENTIFIER;
  if (e.routinekind) {
    compiler.tables.idtable[compiler.tables.idcount].builtinflag = c.builtinregistration;
    int32 kind = e.routinekind == 1 ? HASHFLAG_FUNCTION : HASHFLAG_SUB;
    hashflags |= kind;
    if (!c.builtinregistration) {
      walkmatches(n, HASHFLAG_CONSTANT | HASHFLAG_RESERVED | kind, [&](int32 flags, int32 ref) {
        if (flags & (HASHFLAG_SUB | HASHFLAG_FUNCTION)) {
          const IdEntry &m = compiler.tables.idtable[ref];
          if (rtrim(m.requiredsuffix) == "$"sv && !has(e.optionalsuffix, '$')) return;
        }
        compileerror("Name already in use");
      });
    }
  }
  if (e.vartype) {
    hashflags |= HASHFLAG_VARIABLE;
    if (!compiler.line.statement.functionresultdeclaration)
      walkmatches(n, 3272, [&](int32 flags, int32 ref) { checkdataclash(flags, ref, false); });
  }
  if (e.arrayelementtype) {
    hashflags |= HASHFLAG_ARRAY;
    if (!compiler.line.statement.functionresultdeclaration)
      walkmatches(n, 4296, [&](int32 flags, int32 ref) { checkdataclash(flags, ref, true); });
  }
  // Only a routine's own searches can match a local of it that is not shared.
  bool local = !e.routinekind && !e.sharedflag && !isblank(e.ownername);
  HashInsert(n, hashflags, compiler.tables.currentrecordindex, local ? routineowner(e.ownername) : 0);
}

namespace {

// One step of a name search: the first match (repeat 0) or the next one after a
// match that left more to follow; findid's result.
int32 searchid(const std::string &name, const std::string &nextword, bool repeat) {
  CompilerState &c = compiler;
  if (!name.empty() && name[0] == '"') {
    compiler.tables.currentrecordindex = -1;
    return 0;
  }
  if (c.compileerrorflag) return 0;

  // The name without its suffix and trailing blanks, and the suffix, upper case.
  std::string n = ucase(name), suffix;
  if (int64 p = suffixposition(n)) {
    suffix = n.substr((size_t)(p - 1));
    n.resize((size_t)(p - 1));
  }
  if (suffix == "`"sv || suffix == "~`"sv) suffix += "1";
  n.resize(trimmedsize(n));
  const std::string &sub = compiler.pass.currentsubname;

  int32 flags = 0, i = 0;
  int32 r = repeat ? HashLookupNext(flags, i) : HashLookupNewest(n, HASHFLAG_IDENTIFIER, flags, i, currentowner(sub));
  for (;;) {
    if (r == 0) {
      compiler.tables.currentrecordindex = -1;
      return 0;
    }
    const IdEntry &e = compiler.tables.idtable[i];
    bool accept = true;
    // (most names of a large program are other routines' locals: tested without copies)
    if (e.routinekind == 0 && e.sharedflag == 0 && !fieldequal(e.ownername, sub)) accept = false;
    if (accept && e.routinekind == 2) {
      if (!isblank(e.followword) && !fieldequal(nextword, e.followword)) accept = false;
      if (!isblank(e.notfollowword) && fieldequal(nextword, e.notfollowword)) accept = false;
    }
    if (accept) {
      size_t req = trimmedsize(e.requiredsuffix), opt = trimmedsize(e.optionalsuffix);
      if (req) accept = trimmedequal(e.requiredsuffix, suffix);
      else if (suffix.empty()) accept = true;
      else if (!opt) accept = false;
      else if (e.optionalsuffix[0] == '$' && opt != 1 && suffix == "$"sv) accept = true;
      else accept = trimmedequal(e.optionalsuffix, suffix);
    }
    if (accept) {
      compiler.tables.currentrecord = e;
      compiler.tables.currentrecordindex = i;
      return r;
    }
    if (r != 2) {
      compiler.tables.currentrecordindex = -1;
      return 0;
    }
    r = HashLookupNext(flags, i);
  }
}

}  // namespace

int32 findid(const std::string &name) {
  std::string w = compiler.tables.findidnextword;
  compiler.tables.findidnextword.clear();
  return searchid(name, w, false);
}

IdMatches::iterator::iterator(const IdMatches *m, int32 result)
    : m_(result ? m : nullptr), result_(result), index_(result ? compiler.tables.currentrecordindex : 0) {}

IdMatches::iterator &IdMatches::iterator::operator++() {
  *this = iterator(m_, result_ == 2 ? searchid(m_->name_, m_->next_, true) : 0);
  return *this;
}

IdMatches::iterator IdMatches::begin() const { return iterator(this, searchid(name_, next_, false)); }

namespace {

// The first match of a name that is a scalar variable.
bool findscalar(const std::string &name) {
  for (int32 i : IdMatches(name)) {
    (void)i;
    if (compiler.tables.currentrecord.vartype) return true;
  }
  return false;
}

// The suffix that DEFtype gives a bare name by its first letter.
std::string defaultsuffixof(const std::string &base) {
  int c = (unsigned char)ucase(left(base, 1))[0];
  int k = (c == '_' ? 91 : c) - 64;
  return k >= 1 && k <= 27 ? compiler.pass.defaultsuffix[k] : std::string("!");
}

// The first match of a name that is an array; its index.
int32 findarrayas(const std::string &name) {
  for (int32 i : IdMatches(name)) {
    if (compiler.tables.currentrecord.arrayelementtype) return i;
  }
  return 0;
}

void debugline(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

}  // namespace

int32 findscalarid(const std::string &name, std::string &missing) {
  missing.clear();
  debugline("func findvariable:in:" + name);
  if (name.empty() || compiler.identchartable[(unsigned char)name[0]] == 0) return 0;
  std::string base = name, suffix;
  int64 p = suffixposition(name);
  if (p) {
    base = left(name, p - 1);
    suffix = mid(name, p);
  }
  std::string chosen = name;
  if (!suffix.empty()) {
    if (findscalar(name)) return 1;
  } else {
    if (findscalar(base)) return 1;
    debugline("func findvariable:try add ext:" + base);
    chosen = base + defaultsuffixof(base);
    if (findscalar(chosen)) return 1;
  }
  missing = chosen;
  return 0;
}

int32 findarrayid(const std::string &name) {
  if (name.empty()) return 0;
  if (int32 index = findarrayas(name)) return index;
  if (suffixposition(name)) return 0;
  return findarrayas(name + defaultsuffixof(name));
}

int32 findconstant(const std::string &name) {
  int32 flags = 0, ref = 0;
  int32 r = HashLookupNewest(name, HASHFLAG_CONSTANT, flags, ref);
  while (r) {
    int32 scope = compiler.tables.constantscope[ref];
    if ((scope == compiler.pass.currentsubnumber || scope == 0) && compiler.tables.constantset[ref]) return ref;
    if (r != 2) break;
    r = HashLookupNext(flags, ref);
  }
  return 0;
}

void makeidreference(std::string &reference, int32 &type) {
  reference = std::to_string(compiler.tables.currentrecordindex);
  type = compiler.tables.currentrecord.vartype + ISVARREF;
}
