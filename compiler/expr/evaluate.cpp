// evaluate: one bracket level of an expression into C++ text and a type code.
// The block pass splits the level into operators, raw operands and compiled operands
// (groups, calls, element references), declaring arrays used before any DIM; the value
// pass compiles the raw operands; the operator pass (apply_operators.cpp) joins them.
#include <string_view>
#include "compiler/expr/expr_internal.h"
#include "compiler/expr/evaluate_internal.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

char first(const std::string &e) { return e.empty() ? '\0' : e[0]; }

void traceblocks(const Blocks &b) {
  if (!compiler.debugmode) return;
  std::string s = "evaluated blocks:";
  for (size_t i = 1; i < b.size(); i++) {
    s += b[i].text;
    if (i + 1 < b.size()) s += char(219);
  }
  debugtrace(s);
}

void traceresult(const std::string &text, int32 typ) {
  if (!compiler.debugmode) return;
  std::string s = "evaluated:" + text + " AS TYPE:";
  static const struct {
    int32 f;
    const char *n;
  } flags[] = {{ISSTRING, "[ISSTRING]"},           {ISFLOAT, "[ISFLOAT]"},
               {ISUNSIGNED, "[ISUNSIGNED]"},       {ISPOINTER, "[ISPOINTER]"},
               {ISFIXEDLENGTH, "[ISFIXEDLENGTH]"}, {ISINCONVENTIONALMEMORY, "[ISINCONVENTIONALMEMORY]"}};
  for (auto &f : flags)
    if (typ & f.f) s += f.n;
  debugtrace(s + "(size in bits=" + std::to_string(typ & 511) + ")");
}

// Position of the ")" that closes the bracket opened before position from (0-based).
size_t closingbracket(const Span &el, size_t from) {
  if (from > 0 && el.after(from - 1) != from - 1) return el.after(from - 1);
  int depth = 0;
  for (size_t j = from; j < el.size(); j++) {
    if (el[j] == "("sv) depth++;
    if (el[j] == ")"sv && --depth < 0) return j;
  }
  compileerror("Missing )");
}

// The number of elements at depth 0 of [from, to) that are comma.
int32 commas(const Span &el, size_t from, size_t to) {
  int32 n = 0;
  for (size_t j = from; j < to; j = el.after(j) + 1)
    if (el[j] == ","sv) n++;
  return n;
}

void addcompiled(Blocks &b, const std::string &text, int32 typ) { b.push_back(Block{text, 1, typ}); }

// One step of the block pass: the compiled block it adds is marked with whether
// the calls written for it can have an effect, which the operator pass reads to
// keep two such operands in the order written.
struct EffectMark {
  Blocks &b;
  size_t blocks, mark;
  explicit EffectMark(Blocks &blocks_) : b(blocks_), blocks(blocks_.size()), mark(callmark()) {}
  ~EffectMark() {
    if (b.size() > blocks && b.back().evaluated) b.back().effect = callssince(mark).effect();
  }
};

// The "." chain after a user-type name: up to an operator or ")" at depth 0.
size_t udtchain(Blocks &b, const Span &el, size_t k, const std::string &offset) {
  size_t j = k;
  for (; j < el.size(); j = el.after(j) + 1)
    if (el[j] == ")"sv || operatorpriority(el[j])) break;
  int32 typ = 0;
  std::string off = offset;
  std::string ref = udtelementref(off, el.part(k, j), typ);
  addcompiled(b, ref, typ);
  compiler.expr.constantexpression = 0;
  return j - 1;
}

std::string defaultsymbol(const std::string &name) {
  char c = first(name);
  int32 k = c == '_' ? 27 : (c >= 'a' && c <= 'z' ? c - 32 : c) - 64;
  return k >= 1 && k <= 27 ? std::string(compiler.pass.defaultsuffix[k]) : std::string();
}

// An array used before any declaration: declared with the bound 10 in every dimension.
void declareundefinedarray(const Span &el, size_t i, std::string &name) {
  std::string l = name;
  std::string suffix = splitsymbol(l);
  if (suffix.empty()) suffix = defaultsymbol(l);
  int32 dims = 1 + commas(el, i + 2, closingbracket(el, i + 2));
  Elements boundlist{"10"};
  for (int32 d = 1; d < dims; d++) boundlist.insert(boundlist.end(), {",", "10"});
  if (compiler.debugmode)
    debugtrace("evaluate:creating undefined array using declarevariable(" + l + "," + suffix + ",1," +
               elementlist(boundlist) + ")");
  int32 saved = compiler.line.statement.staticdeclaration;
  if (compiler.pass.currentsubnumber != 0) {
    compiler.line.statement.autoarrayflag = 1;
    for (const StaticArrayEntry &a : compiler.pass.staticarrays) {
      if (bas::ucase(a.name) == bas::ucase(l) && symboltypename(suffix) == a.listed && a.method == 1) {
        l = a.name;
        compiler.line.statement.staticdeclaration = 3;
      }
    }
  }
  std::string sfx = suffix;
  LayoutBuilder layout;
  implicitdeclaration().declare(l, sfx, 1, boundlist, layout);
  compiler.line.statement.staticdeclaration = saved;
}

// Name resolution of the element at i; true when it became a compiled block.
bool resolvename(Blocks &b, const Span &el, size_t &i) {
  const std::string &l = el[i];
  std::string next = i + 1 < el.size() ? el[i + 1] : std::string();
  if (compiler.debugmode) debugtrace(l);
  if (!compiler.identchartable[(unsigned char)first(l)] || (first(l) >= '0' && first(l) <= '9')) return false;
  std::string search = l;
  IdMatches matches(search);
  for (IdMatches::iterator m = matches.begin(); m != matches.end(); ++m) {
    if (compiler.debugmode) debugtrace(std::to_string(m.result()));
    IdEntry &r = compiler.tables.currentrecord;
    if (r.vartype & ISUDTTYPE) {
      compiler.expr.constantexpression = 0;
      i = udtchain(b, el, i + 1, "");
      return true;
    }
    if (next == "("sv && r.arrayelementtype != 0) {
      int32 idx = compiler.tables.currentrecordindex;
      size_t j = closingbracket(el, i + 2);
      int32 typ = 0;
      std::string ref = arrayelementref(el.part(i + 2, j), typ);
      compiler.expr.constantexpression = 0;
      i = j;
      if (typ & ISUDTTYPE) {
        getid(idx);
        size_t s = ref.find(compiler.referenceseparator[0]);
        std::string part = s == std::string::npos ? std::string() : ref.substr(s + 1);
        int32 u = typ & 511;
        int32 bytes = (compiler.tables.udtbits[u] + 7) / 8;
        i = udtchain(b, el, j + 1, "(" + part + ")*" + integertext(bytes));
        return true;
      }
      addcompiled(b, ref, typ);
      if (typ & ISSTRING) compiler.line.statement.stringtempflag = 1;
      return true;
    }
    if (r.routinekind == 1) {
      int32 typ = 0;
      std::string text;
      compiler.expr.constantexpression = 0;
      if (next == "("sv) {
        size_t j = closingbracket(el, i + 2);
        if (j == i + 2) compileerror("Expected (...)");
        text = evaluatefunc(el.part(i + 2, j), 1 + commas(el, i + 2, j), typ);
        i = j;
      } else {
        text = evaluatefunc(el.part(i, i), 0, typ);
      }
      addcompiled(b, text, typ);
      if (typ & ISSTRING) compiler.line.statement.stringtempflag = 1;
      return true;
    }
  }
  return false;
}

// Value pass for one raw operand block.
void compileoperand(Block &blk, size_t nblocks, bool &single) {
  std::string t = blk.text;
  char c = first(t);
  if ((c >= '0' && c <= '9') || c == '-') {
    size_t p;
    if (t.find('E') != std::string::npos) {
      blk.type = TYPESINGLE - ISPOINTER;
    } else if ((p = t.find('D')) != std::string::npos) {
      blk.type = TYPEDOUBLE - ISPOINTER;
      t[p] = 'E';
    } else if ((p = t.find('F')) != std::string::npos) {
      // A long double literal: as a double it would lose the precision and the
      // range (1F+4000 would be infinite).
      blk.type = TYPEFLOAT - ISPOINTER;
      t[p] = 'E';
      t += 'L';
    } else {
      uint64 v;
      int32 literaltype;
      blk.constant = constintegerliteral(t, v, literaltype);
      blk.value = int64(v);
      std::string sym = splitsymbol(t);
      blk.type = typenamecode(sym) & ~ISPOINTER;
      if ((blk.type & 511) > 32) t += (blk.type & ISUNSIGNED) ? "ull" : "ll";
    }
    blk.text = " " + t + " ";
    blk.evaluated = 1;
    return;
  }
  if (c == '"') {
    blk.text = notecall(t.back() == '"' ? "vxs_new_txt" : "vxs_new_txt_len", CallKind::Runtime, {t}) + t + ")";
    blk.type = ISSTRING;
    blk.evaluated = 1;
    return;
  }
  std::string name = t;
  if (!implicitdeclaration().findvariable(name)) compileerror("Invalid expression");
  std::string ref;
  int32 typ = 0;
  makeidreference(ref, typ);
  compiler.expr.constantexpression = 0;
  blk.text = ref;
  blk.type = typ;
  blk.evaluated = 1;
  if (nblocks == 1 && (typ & ISVARREF)) {
    single = true;
    return;
  }
  blk.text = referencevalue(ref, blk.type, 0);
}

}  // namespace

namespace {

// What a level's value is beside its text: whether its C++ type is a 64-bit integer
// type for certain (an operator's result), and whether it is an integer constant.
struct LevelValue {
  bool wide = false, constant = false;
  int64 value = 0;
};

std::string evaluatelevel(const Span &el, int32 &typ, LevelValue *facts = nullptr) {
  typ = -1;
  if (facts) *facts = LevelValue();
  if (compiler.debugmode) debugtrace("evaluating:[" + el.traced() + "]");
  Blocks b(1);  // entry 0 stays empty
  int depth = 0;
  size_t groupstart = 0;
  for (size_t i = 0; i < el.size(); i++) {
    EffectMark marked(b);
    if (depth == 0) {
      if (resolvename(b, el, i)) continue;
      const std::string &l = el[i];
      if (i + 1 < el.size() && el[i + 1] == "("sv && operatorpriority(l) == 0 && isvalididentifier(l)) {
        // Without a written suffix the name with its default suffix is tried first.
        std::string written = l, bare = l;
        bool addsuffix = splitsymbol(bare).empty();
        std::string withsuffix = addsuffix ? written + defaultsymbol(written) : written;
        size_t at = i;
        auto suffixed = [&]() {
          el[at] = withsuffix;
          bool found = resolvename(b, el, i);
          el[at] = written;
          return found;
        };
        if (addsuffix && suffixed()) continue;
        std::string name = written;
        declareundefinedarray(el, i, name);
        if (resolvename(b, el, i) || suffixed()) continue;
        compileerror("Invalid expression");
      }
    }
    const std::string &l = el[i];
    if (l == "("sv) {
      if (depth == 0) groupstart = i + 1;
      depth++;
      // The group's elements are its own level's: on to its ")".
      if (depth == 1 && el.after(i) != i) {
        i = el.after(i) - 1;
        continue;
      }
    }
    if (depth == 0) b.push_back(Block{l, 0, 0});
    if (l == ")"sv) {
      depth--;
      // An empty group after an operator (what the grouping leaves between AND
      // AND) is no value: the operator is then missing its operand.
      bool afteroperator = b.size() > 1 && !b.back().evaluated && operatorpriority(b.back().text);
      if (depth == 0 && (groupstart < i || !afteroperator)) {
        int32 gt = 0;
        LevelValue g;
        std::string text = evaluatelevel(el.part(groupstart, i), gt, &g);
        if (gt & ISSTRING) compiler.line.statement.stringtempflag = 1;
        // A constant is one literal, which needs no brackets.
        addcompiled(b, (gt & ISPOINTER) || g.constant ? text : "(" + text + ")", gt);
        b.back().wide = g.wide;
        b.back().constant = g.constant;
        b.back().value = g.value;
      }
    }
  }
  traceblocks(b);
  size_t nb = b.size() - 1;
  if (nb == 0) {
    typ = 0;
    return "";
  }

  bool single = false;
  for (size_t i = 1; i <= nb && !single; i++) {
    Block &blk = b[i];
    if (!blk.evaluated) {
      if (operatorpriority(blk.text)) continue;
      compileoperand(blk, nb, single);
    } else if (blk.type & ISVARREF) {
      if (nb == 1) {
        single = true;
        break;
      }
      blk.text = referencevalue(blk.text, blk.type, 0);
    }
  }
  if (single || (nb == 1 && b[1].evaluated && (b[1].type & ISVARREF))) {
    if (b[1].type & ISSTRING) compiler.line.statement.stringtempflag = 1;
    if (compiler.debugmode) debugtrace("evaluated reference:" + b[1].text);
    typ = b[1].type;
    return b[1].text;
  }
  int32 current = applyoperators(b);
  std::string text;
  for (size_t i = 1; i <= nb; i++) text += b[i].text;
  typ = current;
  if (facts) *facts = LevelValue{b[nb].wide, b[nb].constant, b[nb].value};
  traceresult(text, typ);
  return text;
}

}  // namespace

SpannedElements::SpannedElements(Elements elements) : el(std::move(elements)), match(el.size(), -1) {
  std::vector<int32> open;
  for (size_t j = 0; j < el.size(); j++) {
    if (el[j] == "("sv) open.push_back(int32(j));
    if (el[j] == ")"sv && !open.empty()) {
      match[open.back()] = int32(j);
      open.pop_back();
    }
  }
}

std::string evaluate(const Span &el, int32 &typ) { return evaluatelevel(el, typ); }

std::string evaluate(const Elements &list, int32 &typ) {
  SpannedElements el(list);
  return evaluatelevel(el.whole(), typ);
}
