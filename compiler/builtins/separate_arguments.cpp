// separatearguments: reads a statement's argument elements by a record's argument
// layout. The layout becomes a list of tokens with their nesting levels; a pass
// rule numbers the optional parts that the passed mask reports; a backtracking
// matcher then tries every optional part as written, left to right, and leaves out
// the most recent untried one when a reading fails. Every table is sized to the
// call, so a user SUB of up to 100 parameters works with its default layout.
#include <algorithm>
#include "compiler/builtins/builtins.h"

namespace {

struct LayoutToken {
  int32 lev = 0;                                // parts open around the token
  int32 closelev = 0;                           // lowest level reached between the previous token and this one
  int32 entrylev = 0;                           // level whose part must have been entered to reach the token
  int32 t = 0;                                  // 0 argument, 1 literal or single word, n a choice of n alternatives
  std::vector<std::string> opt;                 // alternatives as the layout spells them
  std::vector<std::vector<std::string>> words;  // each alternative split at its blanks
  int32 dontpass = 0;                           // 1: takes no argument position
  int32 passrule = 0;                           // mask bit of the token's part; negative: a choice stands for the part
  // Matching results.
  bool matched = false;
  std::vector<std::string> argwords;  // an argument's words as written, or the chosen alternative's number
  bool choice = false;                // argwords is the number of a written alternative
  std::string layouttext;             // the piece written for a literal or keyword
};

struct RetryEntry {
  int32 token, p, pending, level;
};

[[noreturn]] void limitfault(int32 what) {
  compileerror("Compiler error (check for syntax errors) (Reference:9-" + integertext(what) + ")");
}

std::vector<std::string> splitat(const std::string &s, char c) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t q = s.find(c, start);
    parts.push_back(s.substr(start, q == std::string::npos ? std::string::npos : q - start));
    if (q == std::string::npos) return parts;
    start = q + 1;
  }
}

// Tokens with their levels; CLOSELEV and ENTRYLEV come from the open parts.
std::vector<LayoutToken> maketokens(const std::string &arglayout) {
  std::vector<LayoutToken> tokens(1);  // token numbers from 1
  int32 level = 0, lowest = 0;
  std::vector<char> hastoken(1, 0);  // per level: a token stands in its open part
  for (size_t i = 0; i < arglayout.size(); i++) {
    char ch = arglayout[i];
    if (ch == '[') {
      level++;
      if ((int32)hastoken.size() <= level) hastoken.resize(level + 1, 0);
      hastoken[level] = 0;
      continue;
    }
    if (ch == ']') {
      if (level == 0) limitfault(1);
      level--;
      lowest = std::min(lowest, level);
      continue;
    }
    LayoutToken k;
    if (ch == '{') {
      size_t close = arglayout.find('}', i + 1);
      if (close == std::string::npos) close = arglayout.size();
      k.opt = splitat(arglayout.substr(i + 1, close - i - 1), '|');
      k.t = (int32)k.opt.size();
      i = close;
    } else if (ch == '?') {
      k.t = 0;
    } else {
      k.t = 1;
      k.opt.push_back(std::string(1, ch));
      k.dontpass = 1;
    }
    for (const std::string &a : k.opt) k.words.push_back(splitat(a, ' '));
    k.lev = level;
    k.closelev = lowest;
    lowest = level;
    k.entrylev = 0;
    if (hastoken[level]) {
      k.entrylev = level;
    } else {
      for (int32 l = level - 1; l >= 1; l--)
        if (hastoken[l]) {
          k.entrylev = l;
          break;
        }
    }
    hastoken[level] = 1;
    tokens.push_back(std::move(k));
  }
  return tokens;
}

// Numbers the optional parts level by level, outside in, left to right. Returns
// the next bit, which is still 1 when no bit was handed out.
uint32 applypassrule(std::vector<LayoutToken> &tok) {
  int32 n = (int32)tok.size() - 1;
  int32 deepest = 0;
  for (int32 j = 1; j <= n; j++) deepest = std::max(deepest, tok[j].lev);
  uint32 nextbit = 1;
  bool open = false;
  int32 rep = 0;
  bool repisarg = false;
  std::vector<int32> list;
  auto closepart = [&]() {
    if (!open) return;
    if (rep && !repisarg) {
      for (int32 j : list)
        if (j != rep) tok[j].passrule = -rep;
    } else {
      if (!list.empty() && nextbit > 0x40000000u) limitfault(2);  // past 31 bits
      for (int32 j : list) tok[j].passrule = (int32)nextbit;
      if (!list.empty()) nextbit <<= 1;
    }
    open = false;
  };
  for (int32 level = 1; level <= deepest; level++) {
    for (int32 j = 1; j <= n; j++) {
      LayoutToken &k = tok[j];
      if (open && k.entrylev < level) closepart();
      if (k.lev == level && k.entrylev < level) {
        open = true;
        rep = 0;
        repisarg = false;
        list.clear();
      }
      if (open && k.lev == level) {
        if (k.t != 1) {
          if (!rep) {
            rep = j;
            repisarg = k.t == 0;
          } else if (repisarg && k.t > 1) {
            rep = j;
            repisarg = false;
          }
          list.push_back(j);
        } else if (!k.dontpass) {
          list.push_back(j);
          k.dontpass = 1;
        }
      }
    }
    closepart();
  }
  return nextbit;
}

char firstchar(const std::string &s) { return s.empty() ? 0 : s[0]; }

std::string numbertext(int32 n) { return (n < 0 ? "" : " ") + integertext(n) + " "; }

// A trace line as PRINT # writes "n, text": the number, then the next print zone.
void traceline(int32 j, const std::string &text) {
  std::string s = numbertext(j);
  s += std::string(14 - s.size() % 14, ' ');
  emit(Fragment::Trace, s + text);
}

void tracetokens(const std::vector<LayoutToken> &tok, int32 report) {
  emit(Fragment::Trace, "--------SEPERATE ARGUMENTS REPORT #1:" + integertext(report) + "--------");
  for (int32 j = 1; j < (int32)tok.size(); j++) {
    const LayoutToken &k = tok[j];
    std::string first = k.opt.empty() ? "" : k.opt[0];
    traceline(j, "OPT=\"" + first + "\"");
    traceline(j, "OPTWORDS=" + numbertext(k.words.empty() ? 0 : (int32)k.words[0].size()));
    traceline(j, "T=" + numbertext(k.t));
    traceline(j, "DONTPASS=" + numbertext(k.dontpass));
    traceline(j, "PASSRULE=" + numbertext(k.passrule));
    traceline(j, "LEV=" + numbertext(k.lev));
    traceline(j, "ENTRYLEV=" + numbertext(k.entrylev));
  }
}

// The text REPORT #2 shows for a matched token: its words between element
// separators, or CHR$(0) and the number of the written alternative.
std::string matchedtext(const LayoutToken &k) {
  return k.choice ? std::string(1, '\0') + k.argwords[0] : elementlist(k.argwords);
}

// The matcher proper; false when no reading fits.
class Matcher {
 public:
  Matcher(std::vector<LayoutToken> &t, const std::vector<std::string> &u, const std::vector<std::string> &c)
      : tok(t), upper(u), cased(c), n((int32)u.size()), last((int32)t.size() - 1) {}

  bool run() {
    int32 j = 1;
    for (;;) {
      bool ok = true;
      for (; j <= last && ok; j++) ok = step(j);
      if (ok) ok = finish();
      if (ok) return true;
      // Leave out the most recent optional part that was entered.
      if (retry.empty()) return false;
      RetryEntry r = retry.back();
      retry.pop_back();
      p = r.p;
      pending = r.pending;
      level = r.level;
      if (pending) unmatch(pending);
      for (int32 i = r.token; i <= last; i++) unmatch(i);
      j = r.token + 1;
    }
  }

 private:
  std::vector<LayoutToken> &tok;
  const std::vector<std::string> &upper;
  const std::vector<std::string> &cased;
  int32 n, last;
  int32 p = 1, level = 0, pending = 0;
  std::vector<RetryEntry> retry;

  void unmatch(int32 i) {
    tok[i].matched = false;
    tok[i].argwords.clear();
    tok[i].choice = false;
    tok[i].layouttext.clear();
  }

  void setargument(int32 j, int32 from, int32 to) {
    tok[j].matched = true;
    tok[j].argwords.assign(cased.begin() + (from - 1), cased.begin() + to);
  }

  // Leftmost place of any alternative (the first listed wins a tie); 0 when none.
  int32 search(const LayoutToken &k, int32 &alternative) {
    if (p > n) return 0;
    int32 to = pending ? n : p;
    int32 best = 0;
    for (int32 a = 0; a < (int32)k.words.size(); a++) {
      const std::vector<std::string> &w = k.words[a];
      int32 depth = 0;
      for (int32 y = p; y <= to; y++) {
        if (depth == 0 && y + (int32)w.size() - 1 <= n) {
          bool equal = true;
          for (size_t i = 0; i < w.size() && equal; i++) equal = upper[y - 1 + i] == w[i];
          if (equal) {
            if (!best || y < best) {
              best = y;
              alternative = a + 1;
            }
            break;
          }
        }
        char c = firstchar(upper[y - 1]);
        if (depth == 0 && c == ',') break;
        if (c == '(') depth++;
        if (c == ')' && --depth == -1) break;
      }
    }
    return best;
  }

  bool step(int32 j) {
    LayoutToken &k = tok[j];
    if (k.closelev < level) level = k.closelev;
    if (k.entrylev > level) return true;  // inside a part that was not entered
    bool optional = k.entrylev < k.lev && k.entrylev == level;
    if (k.t == 0) {
      if (pending) return false;
      if (optional) {
        retry.push_back({j, p, 0, level});
        level = k.lev;
      }
      pending = j;
      return true;
    }
    int32 remembered = level;
    if (optional) retry.push_back({j, p, pending, level});
    int32 a = 0;
    int32 f = search(k, a);
    if (f && pending && f == p) {
      // The pending argument would be empty: this reading does not fit, whether or
      // not the word is optional; backtrack to the pending argument's own part.
      if (optional) retry.pop_back();
      level = remembered;
      return false;
    }
    if (!f) {
      if (!optional) return false;
      retry.pop_back();
      level = remembered;
      return true;
    }
    level = k.lev;
    if (pending) {
      setargument(pending, p, f - 1);
      pending = 0;
      p = f;
    }
    p += (int32)k.words[a - 1].size();
    const std::string &text = k.opt[a - 1];
    k.matched = true;
    k.layouttext = std::string(1, (char)text.size()) + text;
    k.argwords.assign(1, integertext(a));
    k.choice = true;
    return true;
  }

  bool finish() {
    if (pending) {
      if (p > n) return false;
      int32 depth = 0;
      for (int32 y = p; y <= n; y++) {
        char c = firstchar(upper[y - 1]);
        if (depth == 0 && c == ',') return false;
        if (c == '(') depth++;
        if (c == ')' && --depth < 0) return false;
      }
      if (depth != 0) return false;
      setargument(pending, p, n);
      pending = 0;
      p = n + 1;
    }
    return p == n + 1;
  }
};

void clearslots(ArgumentMatch &m, size_t slots) {
  slots = std::max<size_t>(slots, 101);
  m.matchedargs.assign(slots, std::vector<std::string>());
  m.matchedlayout.assign(slots, std::string());
  m.matchedleftout.assign(slots, 0);
  m.matchedpassbit.assign(slots, 0);
}

}  // namespace

int32 separatearguments(const std::vector<Token> &words, int32 first, int32 last, int32 &passed) {
  ArgumentMatch &m = compiler.argumentmatch;
  const IdEntry &record = compiler.tables.currentrecord;
  passed = 0;
  int32 argcount = record.argcount;
  clearslots(m, (size_t)std::max<int32>(argcount, 0) + 2);
  if (argcount <= 0) return 0;

  std::string arglayout = bas::rtrim(record.arglayout);
  if (arglayout.empty()) {
    arglayout = "?";
    for (int32 i = 2; i <= argcount; i++) arglayout += ",?";
  }
  std::vector<LayoutToken> tok = maketokens(arglayout);
  int32 tokens = (int32)tok.size() - 1;
  bool trace = compiler.debugmode && fragmentisopen(Fragment::Trace);
  if (trace) tracetokens(tok, 1);
  for (int32 j = 1; j <= tokens; j++)
    if (tok[j].lev == 0 && tok[j].t == 1) tok[j].dontpass = 1;
  if (trace) tracetokens(tok, 2);
  uint32 nextbit = applypassrule(tok);
  if (trace) tracetokens(tok, 3);

  std::vector<std::string> upper, cased;
  for (int32 i = std::max(first, 1); i <= std::min(last, (int32)words.size()); i++) {
    upper.push_back(words[i - 1].upper);
    cased.push_back(words[i - 1].text);
  }
  Matcher matcher(tok, upper, cased);
  if (!matcher.run()) {
    m.layouterrorflag = 1;
    m.layouterrormessage = "Syntax error";
    return 0;
  }
  if (trace) {
    emit(Fragment::Trace, "--------SEPERATE ARGUMENTS REPORT #2--------");
    for (int32 j = 1; j <= tokens; j++) traceline(j, tok[j].matched ? matchedtext(tok[j]) : "null");
  }

  // Argument positions: literals and single words hand their pieces on.
  size_t positions = 0;
  for (int32 j = 1; j <= tokens; j++)
    if (!tok[j].dontpass) positions++;
  if (positions + 2 > m.matchedargs.size()) clearslots(m, positions + 2);
  uint32 mask = 0;
  int32 k = 1;
  std::string carried;
  for (int32 j = 1; j <= tokens; j++) {
    LayoutToken &t = tok[j];
    if (t.passrule > 0 && t.matched) mask |= (uint32)t.passrule;
    std::string layouttext = carried + t.layouttext;
    carried.clear();
    if (t.dontpass) {
      carried = layouttext;
      continue;
    }
    if (t.choice) layouttext += '\0';
    if (t.matched) {
      m.matchedargs[k] = t.argwords;
    } else {
      m.matchedargs[k].assign(1, "NULL");
      m.matchedleftout[k] = 1;
    }
    m.matchedlayout[k] = layouttext;
    m.matchedpassbit[k] = std::max(t.passrule, 0);
    k++;
  }
  m.matchedlayout[k] = carried;
  passed = (int32)mask;
  return nextbit != 1 ? 1 : 0;
}
