// The pre-pass driver: one source line becomes its statements, each offered to
// the declaration scans (TYPE, CONST, DEFtype, library blocks, SUB and FUNCTION
// headers), and a RESUME that retries noted for the whole program; everything
// else waits for the main pass.
#include <string_view>
#include "compiler/main/prepass.h"
#include "compiler/main/passes.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

void trace(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

bool islinenumberstart(const std::string &element) {
  int c = bas::asc(element);
  return (c >= 48 && c <= 59) || c == '.';
}

PrepassStatement makestatement(std::vector<Token> words) {
  PrepassStatement s;
  s.count = (int32)words.size();
  s.first = words.size() > 0 ? words[0].upper : "";
  s.second = words.size() > 1 ? words[1].upper : "";
  s.third = words.size() > 2 ? words[2].upper : "";
  s.tokens = std::move(words);
  return s;
}

}  // namespace

// The line's words as a statement keeps them, without the joined text of a
// Statement, which nothing here reads.
std::vector<PrepassStatement> prepassstatements(const std::vector<Token> &tokens) {
  std::vector<PrepassStatement> out;
  std::vector<Token> line = tokens;
  for (Token &t : line) setstatementupper(t);
  if (line.empty()) return out;
  size_t start = 0;
  if (islinenumberstart(line[0].upper)) {
    start = 1;
  } else {
    for (size_t colon = 1; colon < line.size(); colon++) {
      if (line[colon].upper != ":"sv) continue;
      // The words before the colon, as the main pass takes them: a dotted
      // label's parts, or a statement such as "SUB name" that is none.
      std::vector<std::string> words;
      for (size_t k = 0; k < colon; k++) words.push_back(line[k].text);
      std::string label, layout;
      if (checklabelname(words, label, layout)) line.erase(line.begin(), line.begin() + (std::ptrdiff_t)colon + 1);
      break;
    }
  }
  static const std::string lineend;
  std::vector<Token> words;
  for (size_t i = start; i <= line.size(); i++) {
    const std::string &e = i < line.size() ? line[i].upper : lineend;
    if (e == ":"sv || e == "ELSE"sv || e == "THEN"sv || e.empty()) {
      if (!words.empty()) out.push_back(makestatement(std::move(words)));
      words.clear();
      continue;
    }
    words.push_back(std::move(line[i]));
  }
  return out;
}

void scanprepassstatement(const PrepassStatement &s) {
  if (compiler.debugmode) trace("PP[" + elementlist(s.tokens, 1, s.count, true) + "]");
  const std::string &a = s.first;
  // As the main pass reads it: RESUME alone or RESUME 0 retries (more words are
  // an error there).
  if (a == "RESUME"sv && (s.count != 2 || s.second == "0"sv)) compiler.retries = true;
  if (compiler.pass.libraryblockstate) prepasslibraryline(s);
  else if (compiler.pass.typeblockstate) prepasstypeline(s);
  else if (a == "TYPE"sv && s.count >= 2) prepasstypeopen(s);
  else if (a == "CONST"sv) prepassconst(s);
  else if (a == "DEFINT"sv || a == "DEFLNG"sv || a == "DEFSNG"sv || a == "DEFDBL"sv || a == "DEFSTR"sv ||
           a == "_DEFINE"sv)
    prepassdeftype(s);
  else if (a == "DECLARE"sv && (s.second == "LIBRARY"sv ||
                                ((s.second == "DYNAMIC"sv || s.second == "CUSTOMTYPE"sv || s.second == "STATIC"sv) &&
                                 s.third == "LIBRARY"sv)))
    prepasslibraryopen(s);
  else if (a == "SUB"sv || a == "FUNCTION"sv) prepassroutine(s);
}

void prepassprocessline(const std::string &line) {
  CompilerState &c = compiler;
  compiler.pass.prepassactive = 1;
  c.line.layout.clear();
  c.line.layoutvalid = 0;
  compiler.pass.sourceline++;
  c.line.statementcolumn = 0;
  compiler.pass.prepassline = line;
  if (!line.empty()) {
    std::string text = line;
    SourceLine source;
    lineformat(text, source);
    compiler.pass.prepassline = ucaseunquoted(elementlist(source.tokens));
    checklineshape(source.tokens);
    compiler.pass.staticrequested = 0;
    compiler.pass.dynamicrequested = 0;
    for (const PrepassStatement &s : prepassstatements(source.tokens)) {
      c.line.statementcolumn = s.tokens.empty() ? 0 : s.tokens[0].column;
      scanprepassstatement(s);
    }
  }
  if (!compiler.pass.includerequested.empty()) openinclude(compiler.pass.includerequested);
}

void prepassconsoleline(const std::string &line) {
  prepassprocessline(line);
  std::string included;
  while (nextincludeline(included)) prepassprocessline(included);
}
