// The CALL statement: CALL name(arguments) and CALL name become the statement-style
// call "name arguments"; INTERRUPT and INTERRUPTX without CALL are short forms of
// CALL INTERRUPT. CALL ABSOLUTE and CALL INTERRUPT stay as they are for
// compilemachinecall.
#include "compiler/statements/procedures/procedures.h"
#include "compiler/source/source.h"

void preparecall(Statement &s) {
  ProcedureState &p = compiler.procedures;
  p.callwithoutkeyword = 0;
  std::string first = s.word(1);
  if (s.count > 1 && (first == "INTERRUPT" || first == "INTERRUPTX")) {
    std::vector<Token> words{maketoken(TokenKind::Name, "CALL"), s.token(1), maketoken(TokenKind::Symbol, "(")};
    words.insert(words.end(), s.tokens.begin() + 1, s.tokens.end());
    words.push_back(maketoken(TokenKind::Symbol, ")"));
    s.settokens(words);
    first = "CALL";
    p.callwithoutkeyword = 1;
  }
  p.callform = 0;
  if (first != "CALL") return;
  p.callform = 1;
  if (s.count == 1) compileerror("Expected CALL sub-name [(...)]");
  std::string name = s.word(2);
  if (s.count == 2) {
    s.settokens({s.token(2)});
    p.callform = 2;
    return;
  }
  if (s.count <= 4 || s.word(3) != "(" || s.word(s.count) != ")") compileerror("Expected CALL sub-name (...)");
  if (name == "ABSOLUTE" || name == "INTERRUPT" || name == "INTERRUPTX") return;
  // The name and the words between the brackets.
  std::vector<Token> words{s.token(2)};
  words.insert(words.end(), s.tokens.begin() + 3, s.tokens.end() - 1);
  s.settokens(words);
}
