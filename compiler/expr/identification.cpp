// fixoperationorder, second half: the identification pass (literal typing, operator
// words, CONST values, declared spellings of names, user-type element chains) and the
// build pass, which recurses into every bracket group and assembles the layout text.
#include <string_view>
#include "compiler/expr/expr_internal.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

char first(const std::string &e) { return e.empty() ? '\0' : e[0]; }
bool isdigitc(char c) { return c >= '0' && c <= '9'; }

// Undoes the C escapes of a string literal element and cuts it after its closing quote.
std::string literallayout(const std::string &e) {
  std::string out;
  for (size_t i = 0; i < e.size(); i++) {
    if (e[i] == '\\' && i + 1 < e.size() && e[i + 1] == '\\') {
      out += '\\';
      i++;
      continue;
    }
    if (e[i] == '\\' && i + 3 < e.size() && isdigitc(e[i + 1]) && isdigitc(e[i + 2]) && isdigitc(e[i + 3])) {
      out += char((e[i + 1] - '0') * 64 + (e[i + 2] - '0') * 8 + (e[i + 3] - '0'));
      i += 3;
      continue;
    }
    out += e[i];
  }
  for (size_t i = 1; i + 1 < out.size(); i++)
    if (out[i] == '"' && out[i + 1] == ',') return out.substr(0, i + 1);
  return out;
}

// Symbol for an integer literal written without one, chosen from its text alone.
std::string integersymbol(const std::string &t) {
  size_t L = t.size();
  if (t[0] == '-') {
    if (L <= 5 || (L == 6 && t <= "-32768")) return "%";
    if (L <= 10 || (L == 11 && t <= "-2147483648")) return "&";
    if (L <= 19 || (L == 20 && t <= "-9223372036854775808")) return "&&";
    compileerror("Overflow");
  }
  if (L <= 4 || (L == 5 && t <= "32767")) return "%";
  if (L <= 9 || (L == 10 && t <= "2147483647")) return "&";
  if (L <= 18 || (L == 19 && t <= "9223372036854775807")) return "&&";
  if (L <= 19 || (L == 20 && t <= "18446744073709551615")) return "~&&";
  compileerror("Overflow");
}

int32 defaultsuffixindex(char c) {
  if (c == '_') return 27;
  if (c >= 'a' && c <= 'z') c -= 32;
  if (c >= 'A' && c <= 'Z') return c - 64;
  return 0;
}

std::string defaultsymbolfor(const std::string &name) {
  int32 k = defaultsuffixindex(first(name));
  return k ? compiler.pass.defaultsuffix[k] : std::string();
}

bool hassymbol(const std::string &name) {
  std::string copy = name;
  return !splitsymbol(copy).empty();
}

const std::string_view typewords[] = {"_UNSIGNED",  "_BIT",   "_BYTE",  "INTEGER", "LONG",
                                      "_INTEGER64", "SINGLE", "DOUBLE", "_FLOAT",  "_OFFSET"};

class Identifier {
 public:
  Identifier(Elements &el) : el(el), n(el.size()) { lay.reserve(n); }
  Elements run();

 private:
  Elements &el;
  size_t n;
  Elements lay;
  bool pendingminus = false;
  int depth = 0, lastkind = 0;
  size_t lastpos = 0;  // 1-based, 0 none

  void push(const std::string &entry) {
    lay.push_back(pendingminus ? "-" + entry : entry);
    pendingminus = false;
  }
  void name(size_t &i);
  bool constant(size_t i);
  void chain(size_t &i, int32 udttype);
  void typeword(size_t i, std::string &entry);
};

// CONST substitution; false when the name is no visible constant.
bool Identifier::constant(size_t i) {
  std::string nm = bas::ucase(el[i]);
  std::string symbol = splitsymbol(nm);
  int32 k = findconstant(nm);
  if (!k) return false;
  // A visible identifier that is no array takes precedence over the constant.
  auto shadowed = [&](std::string search) {
    for (int32 i : IdMatches(search)) {
      (void)i;
      if (compiler.tables.currentrecord.arrayelementtype == 0) return true;
    }
    return false;
  };
  if (shadowed(nm + symbol)) return false;
  if (symbol.empty() && shadowed(nm + defaultsymbolfor(nm))) return false;

  std::string text;
  if (compiler.tables.constanttype[k] & ISSTRING) {
    if (!symbol.empty() && symbol != "$"sv) compileerror("Type mismatch");
    text = compiler.tables.constanttext[k];
  } else {
    int32 t = symbol.empty() ? 0 : typenamecode(symbol);
    if (t & ISSTRING) compileerror("Type mismatch");
    long double f;
    int64 s;
    uint64 u;
    int32 ct = compiler.tables.constanttype[k];
    if (ct & ISFLOAT) {
      f = compiler.tables.constantreal[k];
      s = vxr(f);
      u = uint64(s);
    } else if (ct & ISUNSIGNED) {
      u = compiler.tables.constantuint[k];
      s = int64(u);
      f = (long double)u;
    } else {
      s = compiler.tables.constantint[k];
      f = (long double)s;
      u = uint64(s);
    }
    int32 typ = t ? t : ct;
    if (typ & ISFLOAT) text = floatliteral(f, typ);
    else if (typ & ISUNSIGNED) text = uinteger64text(u) + typecodesymbol(typ);
    else text = integer64text(s) + typecodesymbol(typ);
  }
  el[i] = text;
  push(bas::rtrim(compiler.tables.constantcasedname[k]) + symbol);
  return true;
}

// A user-type element chain after the element at i, for the user type udttype.
void Identifier::chain(size_t &i, int32 udttype) {
  for (;;) {
    push(".");
    i += 2;
    if (i >= n) compileerror("Expected .element");
    std::string elname = el[i];
    std::string symbol = splitsymbol(elname);
    std::string want = bas::ucase(elname);
    int32 u = udttype & 511, e = compiler.tables.udtfirstelement[u];
    while (e && bas::rtrim(compiler.tables.udtelementname[e]) != want) e = compiler.tables.udtelementnext[e];
    if (!e) compileerror("Element not defined");
    std::string nt = bas::rtrim(compiler.tables.udtelementdisplayname[e]) + symbol;
    el[i] = bas::ucase(nt);
    push(nt);
    if (i + 1 >= n || first(el[i + 1]) != '.') return;
    if (!(compiler.tables.udtelementtype[e] & ISUDTTYPE)) compileerror("Invalid . after element");
    udttype = compiler.tables.udtelementtype[e];
  }
}

void Identifier::typeword(size_t i, std::string &entry) {
  std::string u = bas::ucase(el[i]);
  for (std::string_view w : typewords)
    if (u == w) {
      el[i] = u;
      entry = u;
      return;
    }
}

void Identifier::name(size_t &i) {
  lastkind = 4;
  lastpos = i + 1;
  char next = i + 1 < n ? first(el[i + 1]) : '\0';
  char prev = i > 0 ? first(el[i - 1]) : '\0';
  if (next != '(' && prev != '.' && constant(i)) return;

  std::string search = el[i];
  // The name as written, then with the default suffix of its first letter.
  for (int32 attempt = 1; attempt <= 2; attempt++) {
    if (attempt == 2) {
      if (hassymbol(search) || defaultsymbolfor(search).empty()) break;
      search += defaultsymbolfor(search);
    }
    for (int32 match : IdMatches(search)) {
      (void)match;
      if (compiler.debugmode) debugtrace("found id matching " + el[i]);
      IdEntry &r = compiler.tables.currentrecord;
      bool isarray = r.arrayelementtype != 0, isfunc = r.routinekind == 1;
      if ((next == '(' && (isarray || isfunc)) || (next != '(' && (r.vartype != 0 || isfunc))) {
        std::string written = el[i];
        std::string nt = bas::rtrim(r.displayname) + splitsymbol(written);
        el[i] = bas::ucase(nt);
        if (next == '(') {
          int32 elemtype = r.arrayelementtype;
          push(nt);
          push("(");
          size_t j = i + 2;
          int d = 1;
          for (; j < n; j++) {
            if (el[j] == "("sv) d++;
            if (el[j] == ")"sv && --d == 0) break;
            push("");
          }
          if (j >= n) compileerror("Missing )");
          lay.push_back(")");
          i = j;
          if ((elemtype & ISUDTTYPE) && i + 1 < n && first(el[i + 1]) == '.') chain(i, elemtype);
          return;
        }
        if (r.vartype & ISUDTTYPE) {
          int32 vt = r.vartype;
          push(nt);
          if (next == '.') chain(i, vt);
          return;
        }
        std::string entry = nt;
        typeword(i, entry);
        push(entry);
        return;
      }
    }
  }
  std::string entry = el[i];
  typeword(i, entry);
  push(entry);
}

Elements Identifier::run() {
  char cur = 0, prevc = 0;
  for (size_t i = 0; i < n; i++) {
    const std::string t = el[i];
    prevc = cur;
    cur = first(t);
    if (t == "("sv || t == "{"sv) {
      push(t == "("sv && depth == 0 ? "(" : "");
      depth++;
      continue;
    }
    if (t == ")"sv || t == "}"sv) {
      // An empty pair is judged at its own level: the last item is recorded only at
      // depth 0, so a deeper pair is left to the call for its bracket's contents.
      if (t == ")"sv && prevc == '(' && depth == 1 && (lastpos + 2 == i + 1 || lastpos == 0) && lastkind != 4)
        compileerror("Unexpected (");
      depth--;
      push(t == ")"sv && depth == 0 ? ")" : "");
      continue;
    }
    if (depth != 0) {
      push("");
      continue;
    }
    if (cur == '"') {
      lastkind = 1;
      lastpos = i + 1;
      push(literallayout(t));
      continue;
    }
    if (cur == '-' || isdigitc(cur)) {
      lastkind = 2;
      lastpos = i + 1;
      size_t c = t.find(',');
      if (c != std::string::npos) {
        el[i] = t.substr(0, c);
        push(t.substr(c + 1));
      } else {
        if (isdigitc(t.back()) && t.find('`') == std::string::npos) el[i] = t + integersymbol(t);
        push(t);
      }
      continue;
    }
    if (operatorpriority(t)) {
      lastkind = 3;
      lastpos = i + 1;
      if (t.size() > 1 && t != bas::ucase(t)) el[i] = bas::ucase(t);
      if (t == negationtoken) {
        lay.push_back("");
        pendingminus = true;
      } else {
        push(el[i]);
      }
      continue;
    }
    if (compiler.identchartable[(unsigned char)cur]) {
      name(i);
      continue;
    }
    push(t);
  }
  return lay;
}

}  // namespace

Elements identifyitems(Elements &el) {
  Identifier id(el);
  return id.run();
}

LayoutBuilder LayoutDraft::built(size_t mark) const {
  LayoutBuilder b;
  for (size_t k = mark; k < items.size(); k++) {
    const Item &i = items[k];
    if (!i.separator) b.append(i.text);
    else if (i.blank) b.blank();
    else b.join();
  }
  return b;
}

void buildlevel(const Elements &el, const Elements &lay, GroupOutput &o,
                const std::function<void(size_t, size_t)> &part) {
  size_t n = el.size(), laystart = o.layout.mark();
  auto element = [&](const std::string &x) { o.out.push_back(x); };
  auto setlastjoin = [&]() {
    if (o.layout.mark() > laystart) o.layout.jointail();
  };
  int depth = 0;
  size_t groupstart = 0;  // 1-based
  for (size_t i = 1; i <= n; i++) {
    const std::string &e = el[i - 1];
    char c = first(e);
    bool opening = false, endpart = false;
    if (c == '(' || c == '{') {
      depth++;
      if (depth == 1) {
        groupstart = i + 1;
        element("(");
      }
      opening = true;
    } else if (c == ',' && depth == 1) {
      endpart = true;
    } else if (c == ')' || c == '}') {
      depth--;
      if (depth == 0) endpart = true;
    } else if (depth == 0) {
      element(e);
    }
    if (endpart) {
      if (groupstart != i) {
        // A part that gives no text leaves neither text nor layout.
        size_t outmark = o.out.size(), laymark = o.layout.mark();
        part(groupstart - 1, i - 1);
        if (o.out.size() == outmark) o.layout.backto(laymark);
        else o.layout.separator(c == '}');
      }
      if (c == ',') {
        element(",");
        o.layout.add(",", true);
      } else {
        element(")");
      }
      groupstart = i + 1;
    }
    const std::string &entry = i - 1 < lay.size() ? lay[i - 1] : std::string();
    if (entry.empty()) continue;
    if (c == '.' && i != 1 && i != n) {
      setlastjoin();
      o.layout.add(".", false);
    } else if (opening) {
      if (i != 1 && operatorpriority(el[i - 2]) == 0) setlastjoin();
      o.layout.add(entry, false);
    } else {
      o.layout.add(entry, true);
    }
  }
  if (o.layout.mark() > laystart) o.layout.droptail();
}
