// Output and layout helpers of the statement compilers.
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"

// Keeps a statement's derived fields in step with its words and passes its layout text and error
// jumps to the line being compiled. settokens and dropwords both recompute count and upper after
// changing tokens, so code that edits tokens directly must do the same. The appendlayout forms add
// to the layout and set layoutset. For a file number, filenumberend finds the closing comma, then
// compilefilenumber emits the checked value and the jump to the skip label.
std::string serialtext() { return std::to_string(nextserial()); }

void setstatementupper(Token &t) {
  t.upper = t.text;
  // A string literal keeps its case, so upper stays equal to text.
  if (!t.text.empty() && t.text[0] == '"') return;
  for (char &c : t.upper)
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);
}

void Statement::settokens(const std::vector<Token> &words) {
  tokens = words;
  for (Token &t : tokens) setstatementupper(t);
  count = (int32)tokens.size();
  upper = elementlist(tokens, 1, count, true);
}

void Statement::settext(const std::string &list) { settokens(elementtokens(list)); }

void Statement::dropwords(int32 k) {
  // k is clamped to 0..count: a negative k drops nothing and one past the end empties the list.
  tokens.erase(tokens.begin(), tokens.begin() + std::min(std::max(k, 0), count));
  count = (int32)tokens.size();
  upper = elementlist(tokens, 1, count, true);
}

const Token &Statement::none() {
  static const Token blank;
  return blank;
}

void appendlayout(Statement &s) { appendlayout(s, s.layout); }

void appendlayout(Statement &s, const std::string &text) {
  appendlayout(text);
  s.layoutset = 1;
}

void appendlayout(Statement &s, const LayoutBuilder &layout) {
  compiler.line.layout.element(layout);
  s.layoutset = 1;
}

int32 filenumberend(const Statement &s) {
  int32 depth = 0;
  for (int32 i = 3; i <= s.count; i++) {
    const std::string &e = s.word(i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    if (e == "," && depth == 0) return i;
  }
  return 0;
}

LayoutBuilder compilefilenumber(const Statement &s, int32 last, const std::string &serial) {
  LayoutBuilder layout;
  std::string value = evaluatetotyp(fixoperationorder(s.tokens, 3, last, layout), 64);
  emitplain(Fragment::Main, "tab_fileno=tmp_fileno=" + notecall("vxr_file_number") + value + ");");
  emitskip(serial);
  return layout;
}

void emitskip(const std::string &serial, const std::string &label) {
  emitjumps(Fragment::Main, "if (new_error) goto " + label + serial + ";", {label + serial}, "", BlockShape::none());
}
