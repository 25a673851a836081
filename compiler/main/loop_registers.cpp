// Loop variables in registers: a pass over the generated main.txt before the C++
// build. The generated code keeps every numeric variable behind a pointer (global
// in the main module) and the main module's FOR limits in statics, so the C++
// compiler must read and write them through memory at each statement, since the
// event check (evnt) that ends a statement can run any part of the program. A FOR
// loop whose body calls nothing but evnt and a few helpers that never reach the
// program's numeric variables (rounding, integer division, array bounds, error,
// string operations) instead works on local copies: they are loaded where the loop
// starts, written back around each evnt call and where the loop ends. Literal
// limits and increments are not read back (findfixed), and statements that cannot
// raise an error leave their event check to the loop's next one
// (quietstatement). The loop must be entered only at
// its start and left only through its end or an evnt call; every pointer it reads
// through must be one of those variables or a routine's parameter (which stays in
// memory, and then so do the main module's variables); no goto outside it may name
// a label inside it. Other loops are left as they are. The results are the same in
// every case: whatever runs inside evnt (ON ERROR and event handlers, which enter
// the main module again) sees the variables written back, and what it changes is
// read again. A loop that calls routines keeps its variables in memory and takes
// only its own statics into locals (ownstatics). The FOR statements' records
// (compiler.loops) give the loops' lines, their statics and types, and their
// literal limits and steps; the jump records which labels of the program the
// loop holds and who jumps to them; the declarations' record the numeric
// variables. The text between is read as C++ tokens.
#include "compiler/builtins/builtins.h"
#include "compiler/main/cpp_build.h"
#include "compiler/source/files.h"
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Token {
  enum Kind { NAME, NUMBER, TEXT, PUNCT } kind;
  size_t begin, end;
};

// Tokens of C++ text.
std::vector<Token> tokenize(const std::string &s) {
  std::vector<Token> out;
  size_t i = 0, n = s.size();
  while (i < n) {
    char c = s[i];
    if (std::isspace((unsigned char)c)) {
      i++;
    } else if (std::isalpha((unsigned char)c) || c == '_') {
      size_t b = i;
      while (i < n && namechar(s[i])) i++;
      out.push_back({Token::NAME, b, i});
    } else if (std::isdigit((unsigned char)c) || (c == '.' && i + 1 < n && std::isdigit((unsigned char)s[i + 1]))) {
      size_t b = i;
      while (i < n &&
             (namechar(s[i]) || s[i] == '.' || ((s[i] == '+' || s[i] == '-') && (s[i - 1] == 'E' || s[i - 1] == 'e'))))
        i++;
      out.push_back({Token::NUMBER, b, i});
    } else if (c == '"' || c == '\'') {
      size_t b = i++;
      while (i < n && s[i] != c) i += s[i] == '\\' ? 2 : 1;
      i = i < n ? i + 1 : n;
      out.push_back({Token::TEXT, b, i});
    } else {
      out.push_back({Token::PUNCT, i, i + 1});
      i++;
    }
  }
  return out;
}

struct Pass {
  std::string text;  // main.txt
  std::vector<Token> tokens;
  std::map<std::string, std::string> pointers;                   // global numeric variable -> type
  std::map<std::string, std::string> statics;                    // FOR loop static -> type
  const JumpRecords *jumps = nullptr;                            // the program's jumps and labels
  std::unordered_map<std::string, std::vector<size_t>> jumpsto;  // the jumps by their target
  const std::vector<CallFact> *calls = nullptr;                  // the calls written
  const std::vector<VariableUse> *uses = nullptr;                // the variables' uses written
  PositionRecords *positions = nullptr;                          // the lines' source positions
  // The loops' records by the token of their first line, and by that of their
  // increment's line (an integer variable's, without the overflow test); the
  // token of each one's exit label.
  std::map<size_t, const LoopRecord *> starts, increments;
  std::map<const LoopRecord *, size_t> exits;

  std::string word(size_t t) const { return text.substr(tokens[t].begin, tokens[t].end - tokens[t].begin); }
  bool punct(size_t t, char c) const {
    return t < tokens.size() && tokens[t].kind == Token::PUNCT && text[tokens[t].begin] == c;
  }
  // A '*' that reads through a pointer rather than multiplying.
  bool isderef(size_t t) const {
    if (!punct(t, '*')) return false;
    if (t == 0) return true;
    const Token &p = tokens[t - 1];
    if (p.kind == Token::NAME || p.kind == Token::NUMBER || p.kind == Token::TEXT) return false;
    char c = text[p.begin];
    return c != ')' && c != ']';
  }
};

// The numeric variables of the main module and of the routines (whose storage is
// their own; parameters are not declared so), from the declarations' record.
void declarations(const std::map<std::string, std::string> &declared, Pass &p) {
  for (const auto &d : declared) {
    const std::string &name = d.first;
    bool plain = name.compare(0, 2, "__") == 0 || name.compare(0, 5, "_SUB_") == 0 || name.compare(0, 6, "_FUNC_") == 0;
    for (char c : name) plain = plain && namechar(c);
    // (an _OFFSET, of the C type of an array's descriptor, stays in memory)
    if (plain && numericctype(d.second) && d.second != "ptrszint") p.pointers[name] = d.second;
  }
}

// The statics of the main module's loops, from their records.
void loopstatics(Pass &p, const std::vector<LoopRecord> &loops) {
  for (const LoopRecord &l : loops) {
    if (l.routine) continue;
    std::string n = std::to_string(l.number);
    for (const char *name : {"fornext_value", "fornext_finalvalue"})
      if (numericctype(l.valuetype)) p.statics[name + n] = l.valuetype;
    if (numericctype(l.steptype)) p.statics["fornext_step" + n] = l.steptype;
    p.statics["fornext_step_negative" + n] = "uint8";
  }
}

// Where each loop's lines are among the tokens: the lines of its record.
void placeloops(Pass &p, const std::vector<LoopRecord> &loops) {
  std::map<std::string, std::pair<const LoopRecord *, int>> lines;  // a line -> its loop, 0 first 1 increment 2 exit
  for (const LoopRecord &l : loops) {
    if (l.exit.empty()) continue;
    lines[l.first] = {&l, 0};
    if (!l.increment.empty()) lines[l.increment] = {&l, 1};
    lines[l.exit] = {&l, 2};
  }
  size_t token = 0;
  for (size_t at = 0; at < p.text.size();) {
    size_t end = p.text.find('\n', at);
    if (end == std::string::npos) end = p.text.size();
    size_t cut = end > at && p.text[end - 1] == '\r' ? end - 1 : end;
    // (every line of a record begins with "fornext_")
    auto l = p.text.compare(at, 8, "fornext_") == 0 ? lines.find(p.text.substr(at, cut - at)) : lines.end();
    if (l != lines.end()) {
      while (token < p.tokens.size() && p.tokens[token].begin < at) token++;
      if (token < p.tokens.size() && p.tokens[token].begin < cut) {
        if (l->second.second == 0) p.starts[token] = l->second.first;
        else if (l->second.second == 1) p.increments[token] = l->second.first;
        else p.exits[l->second.first] = token;
      }
    }
    at = end + 1;
  }
}

// Whether a jump or label of the records was written in the loop's code.
bool within(const JumpRecords &j, const LoopRecord &l, size_t k) {
  return k >= l.jumps && k < l.endjumps && j.written[k].fragment == Fragment::Main;
}

// The jumps of the records by their target: their places in the order written.
using JumpsTo = std::unordered_map<std::string, std::vector<size_t>>;
JumpsTo jumpsto(const JumpRecords &j) {
  JumpsTo to;
  for (size_t k = 0; k < j.written.size(); k++)
    if (!j.written[k].label) to[j.written[k].target].push_back(k);
  return to;
}

// Whether the program enters the loop elsewhere than at its start: a jump made
// outside its code (in any generated file) to a label inside it.
bool enteredelsewhere(const JumpRecords &j, const JumpsTo &to, const LoopRecord &l) {
  for (size_t k = l.jumps; k < l.endjumps && k < j.written.size(); k++) {
    if (!within(j, l, k) || !j.written[k].label) continue;
    auto jumps = to.find(j.written[k].target);
    if (jumps == to.end()) continue;
    for (size_t from : jumps->second)
      if (!within(j, l, from)) return true;
  }
  return false;
}

// Whether the loop's code jumps to a label of the program's own (a line label, a
// GOSUB's return point, the return dispatch): a part of the loop may then run
// before its FOR statement.
bool jumpstoprogramlabels(const JumpRecords &j, const LoopRecord &l) {
  for (size_t k = l.jumps; k < l.endjumps && k < j.written.size(); k++) {
    const std::string &t = j.written[k].target;
    if (within(j, l, k) && !j.written[k].label && (t.compare(0, 6, "LABEL_") == 0 || t.compare(0, 7, "RETURN_") == 0))
      return true;
  }
  return false;
}

// The tokens [first, last) of a FOR loop, from its first statement to its exit label.
struct Region {
  size_t first = 0, last = 0;
  const LoopRecord *loop = nullptr;             // the FOR statement's record
  std::set<std::string> used;                   // variables and statics it works on
  bool parameters = false;                      // reads or writes through a routine's parameter
  bool userjumps = false;                       // a jump to a label of the program or a RETURN place
  std::set<std::string> fixed;                  // statics that only ever get one literal value
  std::map<std::string, std::string> literals;  // those of them that are a limit or an increment -> the value
};

// "evnt ( N ) ;" at token t, the form that the write-back is put around.
bool eventcall(const Pass &p, size_t t, size_t last) {
  return t + 4 < last && p.punct(t + 1, '(') && p.tokens[t + 2].kind == Token::NUMBER && p.punct(t + 3, ')') &&
         p.punct(t + 4, ';');
}

// The goto at token t retries a statement straight after its evnt call, inside
// the loop from first: "evnt ( N ) ; if ( r ) goto", with the variables written back.
bool retryafterevent(const Pass &p, size_t t, size_t first) {
  return t >= first + 9 && p.word(t - 9) == "evnt" && eventcall(p, t - 9, t) && p.word(t - 4) == "if" &&
         p.punct(t - 3, '(') && p.word(t - 2) == "r" && p.punct(t - 1, ')');
}

// The calls of the loop's code by name, as the main pass recorded them, and
// whether each may have an effect: reach a variable of the program or run any
// of its code (arithmetic helpers and string operations, which take numbers by
// value and change only the string descriptors they are given, have none; an
// error they raise waits for the next evnt).
std::map<std::string, bool> callsof(const Pass &p, const LoopRecord &l) {
  std::map<std::string, bool> calls;
  for (size_t k = l.calls; k < l.endcalls && k < p.calls->size(); k++) {
    const CallFact &c = (*p.calls)[k];
    calls[c.name] = calls[c.name] || c.effect;
  }
  return calls;
}

// Whether the name before "(" at token t is a call without an effect: one on
// record, or a statement or the event check that reads like a call. A call not
// on record may do anything.
bool harmless(const std::map<std::string, bool> &calls, const std::string &name) {
  if (name == "if" || name == "while" || name == "switch" || name == "evnt") return true;
  auto c = calls.find(name);
  return c != calls.end() && !c->second;
}

// A loop that uses more variables stays as it is: its write-back and reload at
// every event check would grow with the square of the nesting of its loops.
constexpr size_t MAXCACHEDVARIABLES = 64;

// Whether the loop's code uses the program's numeric variables only by value
// (read or stored through their pointers), as the main pass recorded its uses;
// fills the names. A parameter stays in memory (it may name any variable of the
// caller); a pointer given away, memory reached through a pointer of unknown
// origin or a variable that is not one of the program's numbers (a bit field,
// an _OFFSET) leaves the loop as it is.
bool usesvalues(const Pass &p, Region &r) {
  const LoopRecord &l = *r.loop;
  for (size_t k = l.uses; k < l.enduses && k < p.uses->size(); k++) {
    const VariableUse &u = (*p.uses)[k];
    if (u.how == UseKind::Memory || u.how == UseKind::Reference) return false;
    if (p.pointers.count(u.name)) {
      r.used.insert(u.name);
      if (r.used.size() > MAXCACHEDVARIABLES) return false;
    } else if (u.name.compare(0, 5, "_SUB_") == 0 || u.name.compare(0, 6, "_FUNC_") == 0) {
      r.parameters = true;
    } else {
      return false;
    }
  }
  return true;
}

// Whether the loop may work on local copies; fills the names it uses.
bool suitable(const Pass &p, Region &r) {
  if (!usesvalues(p, r)) return false;
  std::set<std::string> labels, leaving;
  std::map<std::string, bool> calls = callsof(p, *r.loop);
  int depth = 0;
  for (size_t t = r.first; t < r.last; t++) {
    const Token &k = p.tokens[t];
    if (k.kind == Token::TEXT) continue;
    if (k.kind == Token::PUNCT) {
      char c = p.text[k.begin];
      if (c == '{') depth++;
      if (c == '}') depth--;
      if (c == '&' && t > r.first &&
          !(p.tokens[t - 1].kind == Token::NAME || p.tokens[t - 1].kind == Token::NUMBER || p.punct(t - 1, ')') ||
            p.punct(t - 1, ']') || p.punct(t - 1, '&')))
        return false;  // an address taken
      if (c == '&' && (p.punct(t + 1, '*') || (p.punct(t + 1, '(') && p.punct(t + 2, '*'))))
        return false;  // perhaps the address of a variable, after a cast
      continue;
    }
    if (k.kind != Token::NAME) continue;
    std::string w = p.word(t);
    if (p.statics.count(w)) {
      r.used.insert(w);
      if (r.used.size() > MAXCACHEDVARIABLES) return false;
      continue;
    }
    if (w == "return") return false;
    if ((w == "break" || w == "continue") && depth == 0) return false;
    if (w == "evnt" && !eventcall(p, t, r.last)) return false;
    if (w == "goto") {
      if (t + 1 >= r.last || p.tokens[t + 1].kind != Token::NAME) return false;
      if (!retryafterevent(p, t, r.first)) leaving.insert(p.word(t + 1));  // must be a label of the loop
      t++;
      continue;
    }
    if (p.punct(t + 1, '(') && !harmless(calls, w)) return false;
    if (p.punct(t + 1, ':') && !p.punct(t + 2, ':') && (t == r.first || p.text[p.tokens[t].begin - 1] == '\n'))
      labels.insert(w);
  }
  if (depth != 0) return false;
  for (const std::string &l : leaving)
    if (!labels.count(l)) return false;  // leaves the loop
  if (enteredelsewhere(*p.jumps, p.jumpsto, *r.loop)) return false;
  r.userjumps = jumpstoprogramlabels(*p.jumps, *r.loop);
  // A parameter may name a global variable, which then must stay in memory too.
  if (r.parameters)
    for (const std::string &n : r.used)
      if (n.compare(0, 2, "__") == 0) return false;
  return !r.used.empty();
}

// Whether the name at token t is written there: "=", a compound assignment, "++"
// or "--" after or before it.
bool written(const Pass &p, size_t t) {
  if (p.punct(t + 1, '=')) return !p.punct(t + 2, '=');
  static const std::string operators = "+-*/%&|^<>";
  if (t + 2 < p.tokens.size() && p.tokens[t + 1].kind == Token::PUNCT &&
      operators.find(p.text[p.tokens[t + 1].begin]) != std::string::npos) {
    char c = p.text[p.tokens[t + 1].begin];
    if (p.punct(t + 2, '=') && c != '<' && c != '>') return true;
    if ((c == '+' || c == '-') && p.punct(t + 2, c)) return true;
    if ((c == '<' || c == '>') && p.punct(t + 2, c) && p.punct(t + 3, '=')) return true;
  }
  return t >= 2 && ((p.punct(t - 1, '+') && p.punct(t - 2, '+')) || (p.punct(t - 1, '-') && p.punct(t - 2, '-')));
}

// The final values and increments of the loop's FOR statements that are literals
// (TO 5000, STEP 1, STEP -2, as their records say), with the sign of such an
// increment. Only their own
// FOR statement writes them, so whatever runs inside evnt can store nothing else in
// them: they need not be read back after an event check, and the C++ compiler sees
// constants. Where the program jumps to its own labels inside the loop, a part of
// it may run before the FOR statement that sets them, and they are all read back.
void findfixed(const Pass &p, Region &r) {
  if (r.userjumps) return;
  for (auto s = p.starts.lower_bound(r.first); s != p.starts.end() && s->first < r.last; ++s) {
    const LoopRecord &l = *s->second;
    if (l.routine) continue;
    std::string n = std::to_string(l.number);
    if (!l.limit.empty()) {
      r.fixed.insert("fornext_finalvalue" + n);
      r.literals["fornext_finalvalue" + n] = l.limit;
    }
    if (!l.step.empty()) {
      r.fixed.insert("fornext_step" + n);
      r.fixed.insert("fornext_step_negative" + n);
      r.literals["fornext_step" + n] = l.step;
    }
  }
}

std::string localname(const std::string &name) { return "vr_" + name; }

std::string home(const Pass &p, const std::string &name) { return p.pointers.count(name) ? "*" + name : name; }

std::string typeof_(const Pass &p, const std::string &name) {
  auto i = p.pointers.find(name);
  return i != p.pointers.end() ? i->second : p.statics.at(name);
}

// A FOR statement's next value (fornext_valueN) is read only straight after its
// own statement or the loop's increment writes it, with no event check between:
// it is never written back or read back, so it need not stay beside the variable.
bool passingvalue(const std::string &name) { return name.compare(0, 13, "fornext_value") == 0; }

std::string spill(const Pass &p, const Region &r) {
  std::string s;
  for (const std::string &n : r.used)
    if (!passingvalue(n)) s += home(p, n) + "=" + localname(n) + ";";
  return s;
}

std::string reload(const Pass &p, const Region &r) {
  std::string s;
  for (const std::string &n : r.used)
    if (!r.fixed.count(n) && !passingvalue(n)) s += localname(n) + "=" + home(p, n) + ";";
  return s;
}

bool literalnumber(const std::string &text, long long &value) {
  if (text.empty() || text.size() > 20) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t k = i; k < text.size(); k++)
    if (!std::isdigit((unsigned char)text[k])) return false;
  errno = 0;
  char *end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == 0;
}

// Whether a literal stored in a static of the type keeps its value.
bool fitsin(const std::string &type, long long value) {
  if (type == "int16") return value >= INT16_MIN && value <= INT16_MAX;
  if (type == "int32") return value >= INT32_MIN && value <= INT32_MAX;
  return type == "int64";
}

// The increment of a FOR loop over an integer variable whose limit and step are
// literals: its record's increment line "fornext_valueN=fornext_stepN+(*NAME);"
// at token t, then its entry label and "*NAME=fornext_valueN;". In front of it
// goes a test of the variable against the last value from which one more step
// cannot pass the limit (nor overflow): below it the step is taken and the limit
// test skipped. The C++ compiler then counts in the variable's own width, where
// the test on the 64-bit sum of a LONG and its step kept a second counter. Any
// other value of the variable (one that a handler or the body stored) takes the
// increment and the limit test as written. Returns the text to put in front, or
// "", and fills quick.
struct QuickStep {
  std::string number, variable;  // the FOR statement's N, the variable's local copy
  long long step = 0, last = 0;  // the literal step, the last value that takes it
};
std::string quickstep(const Pass &p, const Region &r, size_t t, QuickStep &quick) {
  auto loop = p.increments.find(t);
  if (loop == p.increments.end()) return "";
  const LoopRecord &l = *loop->second;
  std::string n = std::to_string(l.number), v = "fornext_value" + n;
  // A 64-bit variable's increment has a form of its own (the overflow test).
  static const std::set<std::string> types = {"int8", "uint8", "int16", "uint16", "int32", "uint32"};
  auto type = p.pointers.find(l.variable);
  if (type == p.pointers.end() || !types.count(type->second) || !p.statics.count(v)) return "";
  auto step = r.literals.find("fornext_step" + n), limit = r.literals.find("fornext_finalvalue" + n);
  long long s, f, last;
  if (step == r.literals.end() || limit == r.literals.end() || !literalnumber(step->second, s) ||
      !literalnumber(limit->second, f) || !fitsin(p.statics.at(step->first), s) ||
      !fitsin(p.statics.at(limit->first), f) || __builtin_sub_overflow(f, s, &last) || last == LLONG_MIN)
    return "";
  std::string variable = localname(l.variable), value = localname(v);
  quick = {n, variable, s, last};
  return "if ((int64)(" + variable + ")" + (s < 0 ? ">=" : "<=") + std::to_string(last) + "LL){" + value + "=" +
         localname("fornext_step" + n) + "+(" + variable + ");" + variable + "=" + value + ";goto fornext_error" + n +
         ";}\n";
}

// A statement "do { ... if ( ! vxevent ) break ; evnt ( N ) ; } while ( r ) ;"
// at token t, or the same in a block "{ ... if ( vxevent ) { evnt ( N ) ; } }"
// where nothing retries it, whose body calls nothing, jumps nowhere and reads no
// error: it cannot raise an error, so its event check only looks for an event of
// another thread (a key, a timer, a stop), which the next check of the loop finds
// as well. The token of its check's "if" and the last token of the statement
// (through), or 0 for any other statement.
size_t quietstatement(const Pass &p, size_t t, size_t last, size_t &through) {
  bool loop = p.word(t) == "do";
  size_t open = loop ? t + 1 : t;
  if (!p.punct(open, '{')) return 0;
  size_t close = open;
  for (int depth = 0; close < last; close++) {
    if (p.punct(close, '{')) depth++;
    if (p.punct(close, '}') && --depth == 0) break;
  }
  static const char *looptail[] = {"if", "(", "!", "vxevent", ")", "break", ";", "evnt", "(", nullptr, ")", ";"};
  static const char *blocktail[] = {"if", "(", "vxevent", ")", "{", "evnt", "(", nullptr, ")", ";", "}"};
  const char **tail = loop ? looptail : blocktail;
  size_t tailsize = loop ? 12 : 11;
  if (close >= last || close < open + tailsize + 2) return 0;
  if (loop) {
    if (close + 5 >= last || p.word(close + 1) != "while" || !p.punct(close + 2, '(') || p.word(close + 3) != "r" ||
        !p.punct(close + 4, ')') || !p.punct(close + 5, ';'))
      return 0;
    through = close + 5;
  } else {
    through = close;
  }
  size_t check = close - tailsize;
  for (size_t i = 0; i < tailsize; i++)
    if (tail[i] && p.word(check + i) != tail[i]) return 0;
  static const std::set<std::string> refused = {"goto", "break", "continue", "return", "new_error", "vxevent",
                                                "r",    "do",    "while",    "for",    "switch",    "if"};
  for (size_t b = open + 1; b < check; b++) {
    const Token &k = p.tokens[b];
    if (k.kind == Token::TEXT || p.punct(b, '{') || p.punct(b, '}')) return 0;
    if (k.kind == Token::NAME && (p.punct(b + 1, '(') || refused.count(p.word(b)))) return 0;
  }
  return check;
}

// A FOR loop of step 1 or -1 whose body (what follows its event check, up to
// the end of its while) only computes: no call, no evnt, no label, no jump, no
// string, and no store to the variable. From a value that takes the quick step,
// the passes before the limit run in a loop of their own, counted down in 32
// bits, with the event check at its head: the C++ compiler then keeps the
// variable in one register and tests the count alone, where the quick step kept
// both the variable and its next value. The body is written twice (the counted
// passes, and the pass that reaches the limit), so it is kept short. The passes,
// their checks and the values the body sees are those of the loop as written; a
// check that finds an event goes to the loop's own check, which handles it,
// reads the variables back and counts again.
constexpr size_t MAXCOUNTEDBODY = 2000;

void countpasses(const QuickStep &q, std::string &out) {
  if (q.step != 1 && q.step != -1) return;
  std::string label = "\nfornext_error" + q.number + ":";
  size_t at = out.find(label);
  if (at == std::string::npos) return;
  at += label.size() + (out.compare(at + label.size(), 1, "\r") == 0);
  if (out.compare(at, 13, "\nif(vxevent){") != 0) return;
  size_t first = out.find('\n', at + 1);
  if (first == std::string::npos) return;
  first++;
  size_t last = first;
  for (int depth = 0; last < out.size(); last++) {
    char c = out[last];
    if (c == '"' || c == '\'' || c == '#') return;
    if (c == '{') depth++;
    if (c == '}' && depth-- == 0) break;
  }
  if (last >= out.size() || last - first > MAXCOUNTEDBODY) return;
  Pass body;
  body.text = out.substr(first, last - first);
  body.tokens = tokenize(body.text);
  static const std::set<std::string> refused = {"evnt",  "goto", "break",  "continue", "return",  "do",
                                                "while", "for",  "switch", "case",     "default", "new_error"};
  for (size_t t = 0; t < body.tokens.size(); t++) {
    if (body.tokens[t].kind != Token::NAME) continue;
    std::string w = body.word(t);
    if (refused.count(w) || body.punct(t + 1, '(') || (body.punct(t + 1, ':') && !body.punct(t + 2, ':'))) return;
    if (w == q.variable && (written(body, t) || (t > 0 && body.punct(t - 1, '&')))) return;
  }
  bool up = q.step > 0;
  std::string v = q.variable, count = "vr_quick" + q.number, limit = "(uint32)(" + std::to_string(q.last) + "LL)";
  std::string counted = "if ((int64)(" + v + ")" + (up ? "<=" : ">=") + std::to_string(q.last) + "LL){uint32 " + count +
                        "=" + (up ? limit + "-(uint32)" + v : "(uint32)" + v + "-" + limit) +
                        ";\nfor(;;){\nif(vxevent)goto fornext_error" + q.number + ";\n" + body.text +
                        (body.text.empty() || body.text.back() != '\n' ? "\n" : "") + v + "=" + v + (up ? "+1" : "-1") +
                        ";\nif(" + count + "--==0)break;\n}\ngoto fornext_error" + q.number + ";}\n";
  out.insert(first, counted);
}

// The loop's text with local copies.
std::string rewrite(const Pass &p, const Region &r) {
  // The write-back and the reload as macros, so that each evnt call adds one word;
  // named by the FOR statement's number, which lines added before its routine
  // leave as it is.
  std::string number = std::to_string(r.loop->number);
  std::string out =
      "#define VR_SPILL" + number + " " + spill(p, r) + "\n#define VR_RELOAD" + number + " " + reload(p, r) + "\n{";
  for (const std::string &n : r.used) out += typeof_(p, n) + " " + localname(n) + "=" + home(p, n) + ";";
  out += "\n";
  size_t from = p.tokens[r.first].begin;
  size_t quietcheck = 0, quietend = 0;  // the event check and the end of the quiet statement in hand
  std::vector<QuickStep> quicksteps;
  for (size_t t = r.first; t < r.last; t++) {
    const Token &k = p.tokens[t];
    if (quietcheck && t == quietcheck) {
      // Its body in braces, without the check and the retry loop.
      out += p.text.substr(from, k.begin - from) + "}";
      t = quietend;
      from = p.tokens[t].end;
      quietcheck = 0;
      continue;
    }
    if (!r.userjumps && !quietcheck && (k.kind == Token::NAME || p.punct(t, '{')) &&
        (quietcheck = quietstatement(p, t, r.last, quietend))) {
      // A loop's "do{" becomes a block's brace.
      out += p.text.substr(from, k.begin - from) + "{";
      if (!p.punct(t, '{')) t++;
      from = p.tokens[t + 1].begin;
      continue;
    }
    if (p.isderef(t) && t + 1 < r.last && r.used.count(p.word(t + 1))) {
      out += p.text.substr(from, k.begin - from) + localname(p.word(t + 1));
      from = p.tokens[t + 1].end;
      t++;
      continue;
    }
    if (k.kind != Token::NAME) continue;
    std::string w = p.word(t);
    if (p.statics.count(w)) {
      QuickStep q;
      std::string quick = quickstep(p, r, t, q);
      if (!quick.empty()) quicksteps.push_back(q);
      out += p.text.substr(from, k.begin - from) + quick + localname(w);
      from = k.end;
    } else if (w == "evnt" && eventcall(p, t, r.last)) {
      out += p.text.substr(from, k.begin - from) + "{VR_SPILL" + number + " " +
             p.text.substr(k.begin, p.tokens[t + 4].end - k.begin) + "VR_RELOAD" + number + "}";
      // The check's line as it now reads, on record where its line was.
      size_t start = p.text.rfind('\n', k.begin), end = p.text.find('\n', k.begin);
      start = start == std::string::npos ? 0 : start + 1;
      if (p.positions)
        p.positions->edited(p.text.substr(start, end - start),
                            {{k.begin - start, k.begin - start, "{VR_SPILL" + number + " "},
                             {p.tokens[t + 4].end - start, p.tokens[t + 4].end - start, "VR_RELOAD" + number + "}"}});
      from = p.tokens[t + 4].end;
      t += 4;
    }
  }
  size_t end = p.tokens[r.last - 1].end;
  out += p.text.substr(from, end - from);
  out += "VR_SPILL" + number + "}";
  for (const QuickStep &q : quicksteps) countpasses(q, out);
  return out;
}

// A FOR loop that calls a routine keeps its variables in memory, since the
// routine (and whatever runs inside its event checks) may read or change them.
// Its own literal limit and step and its next value are another matter: only its
// FOR statement stores them, so they become locals too, and the C++ compiler
// sees constants where it read three statics and stored one at every pass. The
// loop must hold no other FOR loop, jump to no label of the program and be
// entered only at its start. Returns the loop's text, or "".
std::string ownstatics(const Pass &p, Region &r) {
  if (enteredelsewhere(*p.jumps, p.jumpsto, *r.loop) || jumpstoprogramlabels(*p.jumps, *r.loop)) return "";
  std::string n = std::to_string(r.loop->number);
  int depth = 0;
  for (size_t t = r.first; t < r.last; t++) {
    const Token &k = p.tokens[t];
    if (p.punct(t, '{')) depth++;
    if (p.punct(t, '}')) depth--;
    if (p.punct(t, '&') && t + 1 < r.last && p.statics.count(p.word(t + 1))) return "";
    if (k.kind != Token::NAME) continue;
    std::string w = p.word(t);
    if (p.statics.count(w)) {
      size_t digits = w.find_first_of("0123456789");
      if (digits == std::string::npos || w.substr(digits) != n) return "";  // another loop's
      continue;
    }
  }
  if (depth != 0) return "";
  findfixed(p, r);
  std::set<std::string> local = r.fixed;
  local.insert("fornext_value" + n);
  std::string out = "{";
  for (const std::string &name : local)
    if (p.statics.count(name)) out += typeof_(p, name) + " " + localname(name) + "=" + name + ";";
  out += "\n";
  size_t from = p.tokens[r.first].begin;
  for (size_t t = r.first; t < r.last; t++) {
    if (p.tokens[t].kind != Token::NAME || !local.count(p.word(t)) || !p.statics.count(p.word(t))) continue;
    out += p.text.substr(from, p.tokens[t].begin - from) + localname(p.word(t));
    from = p.tokens[t].end;
  }
  return out + p.text.substr(from, p.tokens[r.last - 1].end - from) + "}";
}

// The loop's exit label now stands on the line that closes the block around the
// rewritten loop, a line of a new text: it is recorded again with the label, so
// that the jumps to it (EXIT FOR) still know where they go. copied is where the
// text goes on after the loop, on the same line up to its end.
void keepexitlabel(const Pass &p, const LoopPassRecords &records, const LoopRecord &l, const std::string &loop,
                   size_t copied) {
  const JumpLine *old = records.jumps->find(Fragment::Main, l.exit);
  if (!records.kept || !old || !old->jumps.empty()) return;
  size_t start = loop.rfind('\n'), eol = p.text.find('\n', copied);
  if (start == std::string::npos) return;
  std::string line = loop.substr(start + 1) + p.text.substr(copied, eol == std::string::npos ? eol : eol - copied);
  recordjumps(*records.kept, Fragment::Main, line, {}, old->label);
}

// The pass over main.txt's text; false when it changed nothing.
bool cacheloopvariablesin(std::string &text, const LoopPassRecords &records) {
  Pass p;
  const std::vector<LoopRecord> &loops = *records.loops;
  if (loops.empty()) return false;
  p.text = std::move(text);
  p.jumps = records.jumps;
  p.jumpsto = jumpsto(*records.jumps);
  p.calls = records.calls;
  p.uses = records.uses;
  p.positions = records.positions;
  declarations(*records.pointers, p);
  loopstatics(p, loops);
  if (p.pointers.empty() && p.statics.empty()) {
    text = std::move(p.text);
    return false;
  }
  p.tokens = tokenize(p.text);
  placeloops(p, loops);
  std::string out;
  size_t copied = 0;
  bool changed = false;
  size_t next = 0;  // the first token not yet rewritten
  for (const auto &start : p.starts) {
    size_t t = start.first;
    auto exit = p.exits.find(start.second);
    if (t < next || exit == p.exits.end() || exit->second <= t || exit->second + 3 > p.tokens.size()) continue;
    const Token &k = p.tokens[t];
    size_t end = exit->second + 3;  // past "fornext_exit_B : ;"
    // A loop longer than a segment of a cut main module is left to the cut, which
    // can then split its body (its own variables change once a pass); the loops
    // inside it are taken in turn.
    if (p.tokens[end - 1].end - k.begin > SEGMENT_BYTES) continue;
    Region r;
    r.first = t, r.last = end, r.loop = start.second;
    std::string loop;
    if (suitable(p, r)) {
      findfixed(p, r);
      loop = rewrite(p, r);
    } else {
      Region own;
      own.first = t, own.last = end, own.loop = start.second;
      loop = ownstatics(p, own);
      if (loop.empty()) continue;
    }
    out += p.text.substr(copied, k.begin - copied) + loop;
    copied = p.tokens[end - 1].end;
    keepexitlabel(p, records, *start.second, loop, copied);
    next = end;
    changed = true;
  }
  if (!changed) {
    text = std::move(p.text);
    return false;
  }
  out += p.text.substr(copied);
  text = std::move(out);
  return true;
}

}  // namespace

bool cacheloopvariables(std::vector<std::string> &main, const LoopPassRecords &records) {
  std::string text;
  for (const std::string &l : main) text.append(l).push_back('\n');
  if (!cacheloopvariablesin(text, records)) return false;
  main = textlines(text);
  return true;
}
