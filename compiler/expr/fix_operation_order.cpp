// fixoperationorder, first half: bracket balance, sign merging, unary minus and the
// grouping passes that make operator priority explicit with invisible brackets.
// The identification and build passes are in identification.cpp. These passes group
// one level at a time, each from its own copy of the level, and run for the lists
// that the one pass of operation_levels.cpp leaves to them (a "^" before a
// negation); it gives the same, trace included, for every other list.
//
// The list is worked on as a vector of elements; positions in comments are 1-based.
#include <algorithm>
#include "compiler/expr/expr_internal.h"

namespace {

bool isop(const std::string &e) { return operatorpriority(e) != 0; }
char first(const std::string &e) { return e.empty() ? '\0' : e[0]; }

void trace(const char *what, const Elements &el) {
  if (compiler.debugmode) debugtrace(std::string("fixoperationorder:") + what + elementlist(el));
}

// Digits of an &H/&O/&B typed text, its suffix and bit width.
struct AmpLiteral {
  uint64 value = 0;
  std::string suffix;
  int bits = 0;
  bool ok = false;
};

AmpLiteral parseampliteral(const std::string &typed) {
  AmpLiteral a;
  if (typed.size() < 2 || typed[0] != '&') return a;
  int base = typed[1] == 'H' ? 16 : typed[1] == 'O' ? 8 : typed[1] == 'B' ? 2 : 0;
  if (!base) return a;
  size_t i = 2;
  for (; i < typed.size(); i++) {
    char c = typed[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0 || d >= base) break;
    a.value = a.value * base + d;
  }
  std::string rest = typed.substr(i);
  size_t g = rest.find('`');
  if (g != std::string::npos) {
    a.suffix = rest.substr(0, g + 1);
    a.bits = rest.size() > g + 1 ? std::atoi(rest.c_str() + g + 1) : 1;
  } else {
    a.suffix = rest;
  }
  a.ok = true;
  return a;
}

}  // namespace

// True when the &-literal written as typed has a signed suffix and a value that the
// tokeniser turned negative (its minus is then an element of its own).
bool isnegativeampliteral(const std::string &typed) {
  AmpLiteral a = parseampliteral(typed);
  if (!a.ok || (!a.suffix.empty() && a.suffix[0] == '~')) return false;
  if (a.suffix == "%%") return a.value > 127;
  if (a.suffix == "%") return a.value > 32767;
  if (a.suffix == "&") return a.value > 2147483647ULL;
  if (a.suffix == "&&") return a.value > 9223372036854775807ULL;
  if (a.suffix == "`") {
    if (a.bits < 1 || a.bits > 64) return false;
    return a.value > (1ULL << (a.bits - 1)) - 1;
  }
  return false;
}

namespace {

// The typed part of a number element that carries one ("value,typed").
std::string typedpart(const std::string &e) {
  size_t c = e.find(',');
  return c == std::string::npos ? std::string() : e.substr(c + 1);
}

void checkbalance(const Elements &el) {
  int depth = 0;
  for (const auto &e : el) {
    if (e == "(") depth++;
    if (e == ")" && --depth < 0) compileerror("Missing (");
  }
  if (depth > 0) compileerror("Missing )");
}

void mergesigns(Elements &el) {
  for (const char *pair : {"++", "-+"}) {
    for (;;) {
      size_t i = 0;
      while (i + 1 < el.size() && !(el[i] == std::string(1, pair[0]) && el[i + 1] == "+")) i++;
      if (i + 1 >= el.size()) break;
      el.erase(el.begin() + i + 1);
      el[i] = std::string(1, pair[0]);
      trace("+/-:", el);
    }
  }
  // An operator followed by "-" "-": both minuses cancel. The tokeniser's own minus
  // of a negative &-literal is part of the literal and never cancels a user's minus.
  for (;;) {
    size_t i = 0;
    for (; i + 2 < el.size(); i++) {
      if (!isop(el[i]) || el[i + 1] != "-" || el[i + 2] != "-") continue;
      if (i + 3 < el.size() && isnegativeampliteral(typedpart(el[i + 3]))) continue;
      break;
    }
    if (i + 2 >= el.size()) break;
    el.erase(el.begin() + i + 1, el.begin() + i + 3);
    trace("+/-:", el);
  }
}

void unaryminus(Elements &el) {
  size_t bound = el.size() >= 1 ? el.size() - 1 : 0;  // 1-based i runs 1..n-1
  for (size_t i = 1; i <= bound; i++) {
    if (el.size() < 1 || i > el.size() - 1) break;
    const std::string &e = el[i - 1];
    if (first(e) != '-') continue;
    bool unary = i == 1 || first(el[i - 2]) == '(' || first(el[i - 2]) == ',' || isop(el[i - 2]);
    if (!unary) continue;
    const std::string &nx = el[i];
    bool beforepower = i < el.size() - 1 && first(el[i + 1]) == '^';
    if (first(nx) >= '0' && first(nx) <= '9' && !beforepower) {
      std::string t;
      size_t c = nx.find(',');
      std::string typed = c == std::string::npos ? "" : nx.substr(c + 1);
      // A minus before an &-literal that the tokeniser did not make negative is the
      // user's: it shows in the layout as well.
      if (c != std::string::npos && (first(typed) != '&' || !isnegativeampliteral(typed)))
        t = "-" + nx.substr(0, c) + ",-" + typed;
      else t = "-" + nx;
      el[i - 1] = t;
      el.erase(el.begin() + i);
    } else {
      el[i - 1] = negationtoken;
    }
    trace("negation:", el);
  }
}

bool haspowernegation(const Elements &el) {
  for (size_t i = 0; i + 1 < el.size(); i++)
    if (el[i] == "^" && el[i + 1] == negationtoken) return true;
  return false;
}

// "^" followed by a negation: the negated exponent reaches to the next operator of
// this level that is neither "^" nor a negation, or to the end.
bool groupnegatedpowers(Elements &el) {
  bool endgrouping = false;
  for (;;) {
    if (!haspowernegation(el)) return endgrouping;
    size_t n = el.size(), s = 0;  // s: 1-based position of the "^", 0 none
    int depth = 0;
    bool restarted = false;
    for (size_t i = 1; i <= n; i++) {
      const std::string &e = el[i - 1];
      if (e == "(") depth++;
      if (e == ")") depth--;
      if (depth != 0) continue;
      if (s && isop(e) && e != "^" && e != negationtoken) {
        el.insert(el.begin() + (i - 1), "}");
        el.insert(el.begin() + s, "{");
        trace("^-:", el);
        restarted = true;
        break;
      }
      if (first(e) == '^' && i < n && el[i] == negationtoken) {
        s = i;
        i++;
      }
    }
    if (restarted) continue;
    if (!s) return endgrouping;
    el.insert(el.begin() + s, "{");
    el.push_back("}");
    trace("^-:", el);
    endgrouping = true;
  }
}

bool isopen(const std::string &e) { return e == "(" || e == "{"; }
bool isclose(const std::string &e) { return e == ")" || e == "}"; }

// Lowest-priority grouping with the NOT range; returns after the level is grouped.
void groupbypriority(Elements &el, bool endgrouping) {
  for (;;) {
    int depth = 0, lowest = 255, highest = 0;
    for (const auto &e : el) {
      if (isopen(e)) depth++;
      else if (isclose(e)) depth--;
      else if (depth == 0 && isop(e)) {
        int p = operatorpriority(e);
        if (p < lowest) lowest = p;
        if (p > highest) highest = p;
      }
    }
    // NOT takes no left operand: a value just before it is a missing operator.
    for (size_t i = 1, d = 0; i < el.size(); i++) {
      if (isopen(el[i - 1])) d++;
      else if (isclose(el[i - 1])) d--;
      if (d == 0 && bas::ucase(el[i]) == "NOT" && !isopen(el[i - 1]) && operatorpriority(el[i - 1]) == 0)
        compileerror("Syntax error");
    }
    if (highest == 0 || lowest == highest) return;
    bool notfirst = false;
    if (lowest == PRIORITY_NOT) {
      size_t i = 0;
      depth = 0;
      for (; i < el.size(); i++) {
        if (isopen(el[i])) depth++;
        else if (isclose(el[i])) depth--;
        else if (depth == 0 && bas::ucase(el[i]) == "NOT") break;
      }
      if (i == el.size() - 1) compileerror("Expected NOT ...");
      if (i == 0) {
        Elements nl{"NOT", "{"};
        nl.insert(nl.end(), el.begin() + 1, el.end());
        nl.push_back("}");
        el.swap(nl);
        notfirst = true;
      } else {
        Elements nl(el.begin(), el.begin() + i);
        nl.insert(nl.end(), {"{", "NOT", "{"});
        nl.insert(nl.end(), el.begin() + i + 1, el.end());
        nl.insert(nl.end(), {"}", "}"});
        el.swap(nl);
        continue;
      }
    }
    if (lowest == operatorpriority(negationtoken) && el.size() >= 3 && el[0] == negationtoken &&
        el[1] == negationtoken) {
      // "- - a ^ b": the first negation takes all the rest, which its own call then
      // groups; split at both, the first would be left without an operand.
      Elements nl{negationtoken, "{"};
      nl.insert(nl.end(), el.begin() + 1, el.end());
      nl.push_back("}");
      el.swap(nl);
    } else if (!notfirst) {
      Elements nl{"{"};
      depth = 0;
      for (size_t i = 0; i < el.size(); i++) {
        const std::string &e = el[i];
        bool split = depth == 0 && !isopen(e) && !isclose(e) && operatorpriority(e) == lowest;
        if (isopen(e)) depth++;
        else if (isclose(e)) depth--;
        if (!split) {
          nl.push_back(e);
          continue;
        }
        if (i == 0) {
          nl = {e, "{"};
          continue;
        }
        if (i == el.size() - 1) compileerror("Expected variable/value after '" + bas::ucase(e) + "'");
        nl.insert(nl.end(), {"}", e, "{"});
      }
      nl.push_back("}");
      el.swap(nl);
    }
    if (compiler.debugmode) tracebracketing(lowest, highest, el);
    if (endgrouping) {
      depth = 0;
      for (size_t i = 0; i < el.size();) {
        std::string e = el[i];
        if (isclose(e)) depth--;
        bool removed = false;
        if (depth != 0 && (e == "{" || e == "}")) {
          el.erase(el.begin() + i);
          removed = true;
          trace("^- {} removed:", el);
        }
        if (isopen(e)) depth++;
        if (!removed) i++;
      }
    }
    return;
  }
}

void nestleadingdoubles(Elements &el) {
  if (el.size() >= 3 && el[0] == negationtoken && el[1] == negationtoken) {
    Elements nl{negationtoken, "{"};
    nl.insert(nl.end(), el.begin() + 1, el.end());
    nl.push_back("}");
    el.swap(nl);
  }
  if (el.size() >= 3 && bas::ucase(el[0]) == "NOT" && bas::ucase(el[1]) == "NOT") {
    Elements nl{"NOT", "{"};
    nl.insert(nl.end(), el.begin() + 1, el.end());
    nl.push_back("}");
    el.swap(nl);
  }
}

}  // namespace

GroupOutput orderlevel(Elements el) {
  trace("in:", el);
  compiler.expr.operationorderlevel++;
  if (compiler.expr.operationorderlevel > MAXEXPRESSIONLEVELS)
    compileerror("Expression nested too deeply (at most " + std::to_string(MAXEXPRESSIONLEVELS) + " levels)");
  if (compiler.expr.operationorderlevel == 1) {
    checkbalance(el);
    mergesigns(el);
    unaryminus(el);
  }
  GroupOutput o;
  if (groupsinonepass(el)) {
    o = groupinonepass(el);
  } else {
    bool endgrouping = groupnegatedpowers(el);
    groupbypriority(el, endgrouping);
    nestleadingdoubles(el);
    o = identifyandbuild(el);
  }
  compiler.expr.operationorderlevel--;
  return o;
}

Elements fixoperationorder(const Elements &list, LayoutBuilder &layout) {
  GroupOutput o = orderlevel(list);
  layout = o.layout.built();
  return std::move(o.out);
}

Elements fixoperationorder(const std::vector<Token> &words, int32 first, int32 last, LayoutBuilder &layout) {
  Elements el;
  if (first >= 1)
    for (int32 i = first; i <= std::min(last, int32(words.size())); i++) el.push_back(words[i - 1].text);
  return fixoperationorder(el, layout);
}
