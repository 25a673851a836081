// Small pieces that several declaration statements share, with the parameter
// ranges and the registered routine of a SUB or FUNCTION header, which the
// routine bodies and the library bindings read as well.
#include <vector>
#include "compiler/statements/declarations/declarations.h"
#include "compiler/source/source.h"

// Puts a name that was split at its dots back into one word, so that later word positions hold: a
// . b . c grows into a.b.c. A dot in last place has nothing to join and stays a word of its own.
void joindottedwords(Statement &s) {
  bool dotted = false;
  for (int32 i = 2; i < s.count && !dotted; i++) dotted = s.word(i) == ".";
  if (!dotted) return;
  std::vector<Token> words;
  for (size_t i = 0; i < s.tokens.size(); i++) {
    if (s.tokens[i].text == "." && !words.empty() && i + 1 < s.tokens.size()) {
      words.back().text += "." + s.tokens[++i].text;
      continue;
    }
    words.push_back(s.tokens[i]);
  }
  s.settokens(words);
}

// Letters give 1 to 26 in either case (B is 66 - 64 = 2); another first character, such as an
// underscore, gives 27.
int32 defaultletterentry(const std::string &name) {
  int c = bas::asc(bas::ucase(name));
  if (c >= 'A' && c <= 'Z') return c - 64;
  return 27;
}

// Ranges are inclusive, and a comma inside inner brackets does not split: ( a , b ( ) ) with open
// 3 and close 9 gives (4,4) and (6,8).
std::vector<std::pair<int32, int32>> parameterranges(const Statement &s, int32 open, int32 close) {
  std::vector<std::pair<int32, int32>> out;
  if (close <= open + 1) return out;
  int32 depth = 0, start = open + 1;
  for (int32 i = open + 1; i <= close - 1; i++) {
    const std::string &e = s.word(i);
    if (e == "(") depth++;
    else if (e == ")") depth--;
    if (depth != 0 || (e != "," && i != close - 1)) continue;
    int32 end = e == "," ? i - 1 : i;
    if (e == "," && i == close - 1) compileerror("Expected , ... )");
    if (end < start) compileerror("Expected ... ,");
    out.emplace_back(start, end);
    start = i + 1;
  }
  // A range still pending here means that inner brackets did not balance.
  if (start <= close - 1) compileerror("Expected )");
  return out;
}

int32 findheaderroutine(const Statement &s, int32 kind, std::string &name, std::string &suffix) {
  if (s.count == 1) compileerror("Expected name after SUB/FUNCTION");
  const std::string &written = s.casedword(2);
  name = written;
  suffix = splitsymbol(name);
  if (kind == 2 && !suffix.empty()) compileerror("Type symbols after a SUB name are invalid");
  // The search takes the name with its suffix; the kind test keeps a SUB from answering for a
  // FUNCTION.
  for (int32 i : IdMatches(written))
    if (compiler.tables.currentrecord.routinekind == kind) return i;
  compileerror("Unregistered SUB/FUNCTION encountered");
}
