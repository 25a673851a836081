// fixoperationorder's levels in one pass over the expression. A level is a list of
// pieces: an element that is no bracket, a brace group that the grouping made, or a
// run of the expression's elements at one depth. What a level asks of a run (the
// priorities of its operators, its first NOT, a NOT after a value, its split points,
// its commas, its negated exponents and the operators that end them) is read from
// position lists made once for the expression, so that no level scans or copies what
// its groups hold: a chain such as NOT NOT ... 1, ((( ... ))), a ^ -b ^ -c ... or
// ABS(ABS( ... )) takes time n log n in its length, where grouping each level from its
// own copy took the square of n. A level groups its negated exponents, then splits at
// its lowest priority (NOT reaching to the end of the level), then nests a leading
// double negation or NOT; the identification and the build are identification.cpp's.
// With the debug trace on, each level writes its lines with its elements rendered in
// full, a brace group as "{" and "}" (so the trace alone grows with the square of the
// nesting).
#include <string_view>
#include <algorithm>
#include <cstdint>
#include "compiler/expr/expr_internal.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

char first(const std::string &e) { return e.empty() ? '\0' : e[0]; }

struct Piece {
  enum Kind : uint8 { Item, Brace, Run } kind = Item;
  int32 a = 0;      // Item: the element; Brace: its contents; Run: its first element
  int32 b = 0;      // Run: one past its last element
  int32 depth = 0;  // Run: the depth of its elements
};
typedef std::vector<Piece> Seq;

Piece makepiece(Piece::Kind kind, int32 a, int32 b = 0, int32 depth = 0) {
  Piece p;
  p.kind = kind;
  p.a = a;
  p.b = b;
  p.depth = depth;
  return p;
}

// Keys of the position lists beside the operator priorities 1 to 13.
constexpr int32 KEY_COMMA = 14, KEY_NOTAFTERVALUE = 15, KEY_POWERNEGATION = 16, KEY_ENDSEXPONENT = 17, KEYS = 18;
constexpr int32 PRIORITY_NEGATION = 12;
// What stands in a level's elements for a bracket part that a deeper level groups.
const std::string partmark(1, '\x01');

class Levels {
 public:
  explicit Levels(Elements &el);
  // One level: the grouping, the identification and the build, each part by a deeper level.
  void level(Seq s, GroupOutput &o);

 private:
  Elements &el;
  std::vector<int32> pri, match, depthof;
  // The position lists in one vector: (depth, key) and a position, sorted by both
  // once the expression is read, so that each list is a run of it in order.
  struct Position {
    int64 list;
    int32 at;
    bool operator<(const Position &o) const { return list != o.list ? list < o.list : at < o.at; }
  };
  std::vector<Position> positions;
  std::vector<Seq> braces;  // the brace groups' contents

  void add(int32 depth, int32 key, int32 j) { positions.push_back({int64(depth) * KEYS + key, j}); }
  // The first position of key at depth in [a, b), or -1.
  int32 firstin(int32 depth, int32 key, int32 a, int32 b) const {
    Position from{int64(depth) * KEYS + key, a};
    auto it = std::lower_bound(positions.begin(), positions.end(), from);
    return it != positions.end() && it->list == from.list && it->at < b ? it->at : -1;
  }
  Piece brace(Seq s) {
    braces.push_back(std::move(s));
    return makepiece(Piece::Brace, int32(braces.size() - 1));
  }
  void leading(const Seq &s, size_t k, Elements &out) const;
  // All the level's elements, as the trace shows them.
  Elements rendered(const Seq &s) const {
    Elements out;
    leading(s, SIZE_MAX, out);
    return out;
  }
  void traceidentified(const Elements &cel, const Elements &lay, const std::vector<Seq> &parts,
                       const std::vector<int32> &partof) const;
  Seq afterfirst(const Seq &s) const;
  void checknotaftervalue(const Seq &s) const;
  int32 firstof(const Seq &s) const;
  int32 lastof(const Seq &s) const;
  bool groupnegatedexponents(Seq &s);
  void ungroupinner(Seq &s);
  void group(Seq &s, bool endgrouped);
  void split(Seq &s, int32 lowest);
  void nestleadingdoubles(Seq &s);
  void compress(const Seq &s, Elements &cel, std::vector<Seq> &parts, std::vector<int32> &partof) const;
};

Levels::Levels(Elements &list) : el(list), pri(list.size()), match(list.size(), -1), depthof(list.size()) {
  std::vector<int32> open;
  int32 d = 0;
  for (int32 j = 0; j < int32(el.size()); j++) {
    const std::string &e = el[j];
    pri[j] = operatorpriority(e);
    if (e == "("sv) {
      depthof[j] = d++;
      open.push_back(j);
      continue;
    }
    if (e == ")"sv) {
      depthof[j] = --d;
      match[j] = open.back();
      match[open.back()] = j;
      open.pop_back();
      continue;
    }
    depthof[j] = d;
    if (pri[j]) add(d, pri[j], j);
    if (e == ","sv) add(d, KEY_COMMA, j);
    if (pri[j] == PRIORITY_NOT && j > 0 && el[j - 1] != "("sv && pri[j - 1] == 0) add(d, KEY_NOTAFTERVALUE, j);
    if (first(e) == '^' && j + 1 < int32(el.size()) && el[j + 1] == negationtoken) add(d, KEY_POWERNEGATION, j);
    if (pri[j] && e != "^"sv && e != negationtoken) add(d, KEY_ENDSEXPONENT, j);
  }
  std::sort(positions.begin(), positions.end());
}

// The first k elements of the level as one list would hold them.
void Levels::leading(const Seq &s, size_t k, Elements &out) const {
  for (const Piece &p : s) {
    if (out.size() >= k) return;
    switch (p.kind) {
      case Piece::Item: out.push_back(el[p.a]); break;
      case Piece::Run:
        for (int32 j = p.a; j < p.b && out.size() < k; j++) out.push_back(el[j]);
        break;
      case Piece::Brace:
        out.push_back("{");
        leading(braces[p.a], k, out);
        if (out.size() < k) out.push_back("}");
        break;
    }
  }
}

// The level without its first element, which is no bracket.
Seq Levels::afterfirst(const Seq &s) const {
  Seq rest;
  if (s[0].kind == Piece::Run && s[0].b > s[0].a + 1)
    rest.push_back(makepiece(Piece::Run, s[0].a + 1, s[0].b, s[0].depth));
  rest.insert(rest.end(), s.begin() + 1, s.end());
  return rest;
}

// NOT takes no left operand: a value just before it is a missing operator.
void Levels::checknotaftervalue(const Seq &s) const {
  bool after = false, operand = true;  // after an element; that element opens or is an operator
  for (const Piece &p : s) {
    if (p.kind == Piece::Item || p.kind == Piece::Run) {
      if (after && pri[p.a] == PRIORITY_NOT && !operand) compileerror("Syntax error");
      if (p.kind == Piece::Run && firstin(p.depth, KEY_NOTAFTERVALUE, p.a + 1, p.b) >= 0) compileerror("Syntax error");
      int32 last = p.kind == Piece::Run ? p.b - 1 : p.a;
      operand = el[last] == "("sv || pri[last] != 0;
    } else {
      operand = false;  // its closing bracket
    }
    after = true;
  }
}

// The first and the last element of a level, -1 when it has none.
int32 Levels::firstof(const Seq &s) const {
  for (const Piece &p : s) {
    int32 j = p.kind == Piece::Brace ? firstof(braces[p.a]) : p.a;
    if (j >= 0) return j;
  }
  return -1;
}
int32 Levels::lastof(const Seq &s) const {
  for (auto p = s.rbegin(); p != s.rend(); ++p) {
    int32 j = p->kind == Piece::Brace ? lastof(braces[p->a]) : p->kind == Piece::Run ? p->b - 1 : p->a;
    if (j >= 0) return j;
  }
  return -1;
}

// "^" followed by a negation: the negated exponent reaches to the next operator of the
// level that is neither "^" nor a negation, or to the end, so that -b in a ^ -b * c
// is grouped as a ^ (-b) * c, and each further negated exponent before that operator
// nests inside: a ^ -b ^ -c is a ^ (-(b ^ (-c))). Only a level without groups holds
// such a pair (its parent grouped its own and gave each group's contents without
// groups when one reached the end). True when a group reaches the end of the level.
bool Levels::groupnegatedexponents(Seq &s) {
  for (const Piece &p : s)
    if (p.kind == Piece::Brace) return false;
  if (s.empty()) return false;
  const int32 a = firstof(s), b = lastof(s) + 1, depth = depthof[a];
  if (firstin(depth, KEY_POWERNEGATION, a, b - 1) < 0) return false;
  Elements shown;  // the level as the trace shows it, brackets inserted
  if (compiler.debugmode) shown.assign(el.begin() + a, el.begin() + b);
  Seq out;
  std::vector<int32> powers;  // the "^" of each negated exponent not yet closed
  int32 from = a, at = a;
  bool endgrouped = false;
  for (;;) {
    int32 power = firstin(depth, KEY_POWERNEGATION, at, b - 1), ends = firstin(depth, KEY_ENDSEXPONENT, at, b);
    if (power >= 0 && (ends < 0 || power < ends)) {
      powers.push_back(power);
      at = power + 2;
      continue;
    }
    int32 end = ends >= 0 ? ends : b;
    if (!powers.empty()) {
      // Innermost first, as many groups as exponents, all closed before end.
      Piece inner = brace({makepiece(Piece::Run, powers.back() + 1, end, depth)});
      for (size_t k = powers.size() - 1; k-- > 0;)
        inner = brace({makepiece(Piece::Run, powers[k] + 1, powers[k + 1] + 1, depth), inner});
      out.push_back(makepiece(Piece::Run, from, powers.front() + 1, depth));
      out.push_back(inner);
      if (compiler.debugmode) {
        size_t shift = shown.size() - size_t(b - a);
        for (size_t k = powers.size(), made = 0; k-- > 0; made++) {
          shown.insert(shown.begin() + (powers[k] - a) + shift + 1, "{");
          shown.insert(shown.begin() + (end - a) + shift + 2 * made + 1, "}");
          debugtrace("fixoperationorder:^-:" + elementlist(shown));
        }
      }
      powers.clear();
      from = end;
      endgrouped = ends < 0;
    }
    if (ends < 0) break;
    at = ends + 1;
  }
  if (from < b) out.push_back(makepiece(Piece::Run, from, b, depth));
  s.swap(out);
  return endgrouped;
}

// After a group reached the end of the level: the groups inside the level's groups
// go, which the deeper levels make again.
void Levels::ungroupinner(Seq &s) {
  if (compiler.debugmode) {
    Elements shown = rendered(s);
    int32 depth = 0;
    for (size_t i = 0; i < shown.size();) {
      const std::string e = shown[i];
      bool open = e == "("sv || e == "{"sv;
      if (e == ")"sv || e == "}"sv) depth--;
      bool removed = depth != 0 && (e == "{"sv || e == "}"sv);
      if (removed) {
        shown.erase(shown.begin() + i);
        debugtrace("fixoperationorder:^- {} removed:" + elementlist(shown));
      }
      if (open) depth++;
      if (!removed) i++;
    }
  }
  for (const Piece &p : s) {
    if (p.kind != Piece::Brace) continue;
    int32 a = firstof(braces[p.a]), b = lastof(braces[p.a]) + 1;
    if (a >= 0) braces[p.a] = {makepiece(Piece::Run, a, b, depthof[a])};
    else braces[p.a].clear();
  }
}

// Lowest-priority grouping with the NOT range.
void Levels::group(Seq &s, bool endgrouped) {
  for (;;) {
    int32 lowest = 255, highest = 0;
    for (const Piece &p : s) {
      if (p.kind == Piece::Item && pri[p.a]) {
        lowest = std::min(lowest, pri[p.a]);
        highest = std::max(highest, pri[p.a]);
      } else if (p.kind == Piece::Run) {
        for (int32 q = 1; q < KEY_COMMA; q++)
          if (firstin(p.depth, q, p.a, p.b) >= 0) {
            lowest = std::min(lowest, q);
            highest = std::max(highest, q);
          }
      }
    }
    checknotaftervalue(s);
    if (highest == 0 || lowest == highest) return;
    bool notfirst = false;
    if (lowest == PRIORITY_NOT) {
      size_t at = 0;
      int32 pos = -1;
      for (; at < s.size() && pos < 0; at++) {
        const Piece &p = s[at];
        if (p.kind == Piece::Item && pri[p.a] == PRIORITY_NOT) pos = p.a;
        if (p.kind == Piece::Run) pos = firstin(p.depth, PRIORITY_NOT, p.a, p.b);
      }
      at--;
      const Piece p = s[at];
      if (at + 1 == s.size() && (p.kind == Piece::Item || pos == p.b - 1)) compileerror("Expected NOT ...");
      Seq head(s.begin(), s.begin() + at), rest;
      if (p.kind == Piece::Run) {
        if (pos > p.a) head.push_back(makepiece(Piece::Run, p.a, pos, p.depth));
        if (pos + 1 < p.b) rest.push_back(makepiece(Piece::Run, pos + 1, p.b, p.depth));
      }
      rest.insert(rest.end(), s.begin() + at + 1, s.end());
      if (head.empty()) {
        Piece inner = brace(std::move(rest));
        s = {makepiece(Piece::Item, pos), inner};
        notfirst = true;
      } else {
        Piece inner = brace(std::move(rest));
        head.push_back(brace({makepiece(Piece::Item, pos), inner}));
        s = std::move(head);
        continue;
      }
    }
    Elements lead;
    if (lowest == PRIORITY_NEGATION) leading(s, 3, lead);
    if (lead.size() >= 3 && lead[0] == negationtoken && lead[1] == negationtoken) {
      // "- - a ^ b": the first negation takes all the rest.
      Piece inner = brace(afterfirst(s));
      s = {makepiece(Piece::Item, s[0].a), inner};
    } else if (!notfirst) {
      split(s, lowest);
    }
    if (compiler.debugmode) tracebracketing(lowest, highest, rendered(s));
    if (endgrouped) ungroupinner(s);
    return;
  }
}

// Every operator of priority lowest at the level ends a brace group and starts the next.
void Levels::split(Seq &s, int32 lowest) {
  Seq out, part;
  bool seen = false;
  auto at = [&](int32 q, bool last) {
    if (!seen) {
      out = {makepiece(Piece::Item, q)};
    } else if (last) {
      compileerror("Expected variable/value after '" + bas::ucase(el[q]) + "'");
    } else {
      out.push_back(brace(std::move(part)));
      part.clear();
      out.push_back(makepiece(Piece::Item, q));
    }
    seen = true;
  };
  for (size_t k = 0; k < s.size(); k++) {
    const Piece p = s[k];
    bool lastpiece = k + 1 == s.size();
    if (p.kind == Piece::Item && pri[p.a] == lowest) {
      at(p.a, lastpiece);
    } else if (p.kind == Piece::Run) {
      int32 from = p.a;
      for (int32 q; (q = firstin(p.depth, lowest, from, p.b)) >= 0; from = q + 1) {
        if (q > from) {
          part.push_back(makepiece(Piece::Run, from, q, p.depth));
          seen = true;
        }
        at(q, lastpiece && q == p.b - 1);
      }
      if (from < p.b) {
        part.push_back(makepiece(Piece::Run, from, p.b, p.depth));
        seen = true;
      }
    } else {
      part.push_back(p);
      seen = true;
    }
  }
  out.push_back(brace(std::move(part)));
  s.swap(out);
}

void Levels::nestleadingdoubles(Seq &s) {
  // Only a level that opens with a negation or NOT can nest.
  if (s.empty() || s[0].kind == Piece::Brace) return;
  const std::string &opening = el[s[0].a];
  if (opening != negationtoken && !(opening.size() == 3 && bas::ucase(opening) == "NOT"sv)) return;
  Elements lead;
  leading(s, 3, lead);
  if (lead.size() >= 3 && lead[0] == negationtoken && lead[1] == negationtoken) {
    Piece inner = brace(afterfirst(s));
    s = {makepiece(Piece::Item, s[0].a), inner};
    lead.clear();
    leading(s, 3, lead);
  }
  if (lead.size() >= 3 && bas::ucase(lead[0]) == "NOT"sv && bas::ucase(lead[1]) == "NOT"sv) {
    Piece inner = brace(afterfirst(s));
    s = {makepiece(Piece::Item, s[0].a), inner};
  }
}

// The level's elements with each bracket part, the text between a bracket and a comma
// at its depth, as one mark; parts receives the pieces of each, partof the part of each mark.
void Levels::compress(const Seq &s, Elements &cel, std::vector<Seq> &parts, std::vector<int32> &partof) const {
  auto push = [&](const std::string &t) {
    cel.push_back(t);
    partof.push_back(-1);
  };
  Seq part;
  auto endpart = [&]() {
    if (part.empty()) return;
    cel.push_back(partmark);
    partof.push_back(int32(parts.size()));
    parts.push_back(std::move(part));
    part.clear();
  };
  // A run of part that ends at each comma at its depth.
  auto runpart = [&](int32 a, int32 b, int32 depth) {
    for (int32 q; (q = firstin(depth, KEY_COMMA, a, b)) >= 0; a = q + 1) {
      if (q > a) part.push_back(makepiece(Piece::Run, a, q, depth));
      endpart();
      push(el[q]);
    }
    if (a < b) part.push_back(makepiece(Piece::Run, a, b, depth));
  };
  auto paren = [&](int32 j) {
    push(el[j]);
    runpart(j + 1, match[j], depthof[j] + 1);
    endpart();
    push(el[match[j]]);
  };
  for (const Piece &p : s) {
    switch (p.kind) {
      case Piece::Item: push(el[p.a]); break;
      case Piece::Run:
        for (int32 j = p.a; j < p.b; j++) {
          if (el[j] == "("sv) {
            paren(j);
            j = match[j];
          } else {
            push(el[j]);
          }
        }
        break;
      case Piece::Brace:
        push("{");
        for (const Piece &q : braces[p.a]) {
          if (q.kind == Piece::Run) {
            runpart(q.a, q.b, q.depth);
          } else if (q.kind == Piece::Item && el[q.a] == ","sv) {
            endpart();
            push(el[q.a]);
          } else {
            part.push_back(q);
          }
        }
        endpart();
        push("}");
        break;
    }
  }
}

// The identification as the trace shows it: each part's elements in place of its mark.
void Levels::traceidentified(const Elements &cel, const Elements &lay, const std::vector<Seq> &parts,
                             const std::vector<int32> &partof) const {
  Elements all, alllay;
  for (size_t i = 0; i < cel.size(); i++) {
    if (partof[i] < 0) {
      all.push_back(cel[i]);
      alllay.push_back(i < lay.size() ? lay[i] : std::string());
      continue;
    }
    Elements p = rendered(parts[partof[i]]);
    all.insert(all.end(), p.begin(), p.end());
    alllay.insert(alllay.end(), p.size(), std::string());
  }
  traceidentification(all, alllay);
}

void Levels::level(Seq s, GroupOutput &o) {
  size_t outmark = o.out.size(), laymark = o.layout.mark();
  group(s, groupnegatedexponents(s));
  nestleadingdoubles(s);
  Elements cel;
  std::vector<Seq> parts;
  std::vector<int32> partof;
  compress(s, cel, parts, partof);
  Elements lay = identifyitems(cel);
  if (compiler.debugmode) traceidentified(cel, lay, parts, partof);
  buildlevel(cel, lay, o, [&](size_t from, size_t to) {
    (void)to;  // a part is one mark
    if (compiler.debugmode) debugtrace("fixoperationorder:in:" + elementlist(rendered(parts[partof[from]])));
    compiler.expr.operationorderlevel++;
    if (compiler.expr.operationorderlevel > MAXEXPRESSIONLEVELS)
      compileerror("Expression nested too deeply (at most " + std::to_string(MAXEXPRESSIONLEVELS) + " levels)");
    level(std::move(parts[partof[from]]), o);
    compiler.expr.operationorderlevel--;
  });
  if (compiler.debugmode) tracereturn(Elements(o.out.begin() + outmark, o.out.end()), o.layout.built(laymark));
}

}  // namespace

GroupOutput groupinonepass(Elements &el) {
  Levels levels(el);
  Seq whole;
  if (!el.empty()) whole.push_back(makepiece(Piece::Run, 0, int32(el.size()), 0));
  GroupOutput o;
  levels.level(std::move(whole), o);
  return o;
}
