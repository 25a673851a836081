// Tokens: one source line as the line formatter reads it, a typed token each for
// a name, a number, a string literal, a symbol, the text of a DATA statement and
// the mark of a comment, with the line's comment and its continuation beside
// them; the main pass marks the ELSE of CASE ELSE as a kind of its own. A token's
// text is the element the joined element list carries; joinelements and tokensof
// turn one form into the other while the compiler moves to the tokens.
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

// CaseElse: the word ELSE right after the word CASE, which ends no single-line IF.
enum class TokenKind : uint8 { Name, Number, String, Symbol, DataText, Comment, CaseElse };

struct Token {
  TokenKind kind = TokenKind::Symbol;
  std::string text;          // as the element list carries it (a name as written, a number as read)
  std::string upper;         // text in upper case
  std::string suffix;        // a name's or a number's type suffix as written ("$", "~%", "`8"), else ""
  int32 column = 0;          // 1-based column of its first character in its physical line; 0 for
                             // one the formatter adds and one read from a list
  bool touchesnext = false;  // the next token follows on the same physical line with no blank between
};

struct SourceLine {
  std::vector<Token> tokens;
  std::string comment;      // the comment's layout text ("'..." or "REM..."), "" when there is none
  int32 continuations = 0;  // physical lines joined to the first through a final "_"
};

Token maketoken(TokenKind kind, const std::string &text, int32 column = 0);
// The tokens as one element list joined by separator ("" for none).
std::string joinelements(const std::vector<Token> &tokens, const std::string &separator);
// The tokens of an element list joined by separator, their kinds read from their
// text (columns unknown, none touching).
std::vector<Token> tokensof(const std::string &list, const std::string &separator);
