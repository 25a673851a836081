// Tokens and the adapters between them and the joined element list.
#include "compiler/source/tokens.h"
#include "compiler/source/basic_str.h"

Token maketoken(TokenKind kind, const std::string &text, int32 column) {
  Token t;
  t.kind = kind;
  t.text = text;
  t.upper = bas::ucase(text);
  t.column = column;
  return t;
}

std::string joinelements(const std::vector<Token> &tokens, const std::string &separator) {
  std::string list;
  size_t size = 0;
  // Counts a separator for each token, one more than is written, so the list grows without a new
  // allocation.
  for (const Token &t : tokens) size += t.text.size() + separator.size();
  list.reserve(size);
  for (const Token &t : tokens) {
    if (&t != &tokens.front()) list += separator;
    list += t.text;
  }
  return list;
}

namespace {

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

// The kind of an element as the line formatter writes it; after DATA, "_" and
// hex digits are the statement's text.
TokenKind kindof(const std::string &text, const Token *before) {
  char c = text.empty() ? ' ' : text[0];
  if (c == '"') return TokenKind::String;
  if (isdigitchar(c) || (c == '.' && text.size() > 1 && isdigitchar(text[1]))) return TokenKind::Number;
  // This must stand before the test for names, which would take the same text: after DATA, _41 is
  // DataText, elsewhere a Name.
  if (c == '_' && text.size() > 1 && before && before->upper == "DATA") return TokenKind::DataText;
  if (c == '\'' && text.size() == 1) return TokenKind::Comment;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c == '_' && text.size() > 1)) return TokenKind::Name;
  return TokenKind::Symbol;
}

}  // namespace

std::vector<Token> tokensof(const std::string &list, const std::string &separator) {
  std::vector<Token> tokens;
  // An empty separator would be found at p each time without moving on, and the loop below would
  // not end, so the list is taken as a single token.
  if (list.empty() || separator.empty()) {
    if (!list.empty()) tokens.push_back(maketoken(kindof(list, nullptr), list));
    return tokens;
  }
  for (size_t p = 0;;) {
    size_t q = list.find(separator, p);
    std::string text = list.substr(p, q == std::string::npos ? std::string::npos : q - p);
    // The kind is worked out before the vector grows, so the pointer to the token before is still
    // good when kindof reads it.
    tokens.push_back(maketoken(kindof(text, tokens.empty() ? nullptr : &tokens.back()), text));
    if (q == std::string::npos) return tokens;
    // Empty elements are kept: with a comma as separator, "A,,B" gives three tokens, and a list
    // that ends in a separator gives a last empty one.
    p = q + separator.size();
  }
}
