// Operator table: binding priorities and the C++ forms of BASIC's operators.
#include "compiler/expr/expr_internal.h"

// Ranks expression tokens by how tightly they bind, and gives each operator the C++ text, form and
// operand classes it is built from. The grouping asks operatorpriority about each element,
// splitting at the lowest number found. operatorcode answers separately through its reference
// parameters and returns the form. The negation token is one byte of its own, so a unary minus is
// never mistaken for the subtraction "-".
const std::string negationtoken(1, char(241));

// Priorities from loosest (IMP) to tightest (^); 0 for anything that is no operator.
// Called for every element of every expression: compared in place, upper-cased,
// by length and first character.
int32 operatorpriority(const std::string &token) {
  size_t n = token.size();
  // No operator is longer than three characters, so this bound also keeps the copy below inside u.
  if (n == 0 || n > 3) return 0;
  char u[3];
  for (size_t i = 0; i < n; i++) u[i] = token[i] >= 'a' && token[i] <= 'z' ? (char)(token[i] - 32) : token[i];
  if (n == 1) {
    switch (u[0]) {
      case '=':
      case '>':
      case '<': return PRIORITY_COMPARISON;
      case '+':
      case '-': return 8;
      case '\\': return 10;
      case '*':
      case '/': return 11;
      // The byte of negationtoken (241). It lies between "*" and "^", so -a ^ b negates the power,
      // while -a * b splits at "*" and negates a alone.
      case '\xf1': return 12;
      case '^': return 13;
      default: return 0;
    }
  }
  if (n == 2) {
    if (u[0] == 'O' && u[1] == 'R') return 4;
    if ((u[0] == '<' && (u[1] == '>' || u[1] == '=')) || (u[0] == '>' && u[1] == '=')) return PRIORITY_COMPARISON;
    return 0;
  }
  static const struct {
    const char *t;
    int32 p;
  } words[] = {{"IMP", 1}, {"EQV", 2}, {"XOR", 3}, {"AND", 5}, {"NOT", PRIORITY_NOT}, {"MOD", 9}};
  for (const auto &e : words)
    if (e.t[0] == u[0] && e.t[1] == u[1] && e.t[2] == u[2]) return e.p;
  return 0;
}

// Form, operator text, operand masks and result class for one operator whose left
// operand has type lefttype. The token must arrive in upper case.
int32 operatorcode(const std::string &token, int32 lefttype, std::string &optext, int32 &leftmask, int32 &rightmask,
                   int32 &resultclass) {
  leftmask = OPCLASS_ANY;
  rightmask = OPCLASS_ANY;
  resultclass = 0;
  const std::string &t = token;
  if (lefttype & ISSTRING) {
    leftmask = OPCLASS_STRING;
    rightmask = OPCLASS_STRING;
    resultclass = OPCLASS_STRING;
    if (t == "+") {
      optext = "vxs_add";
      return OPERATOR_CALL;
    }
    resultclass = OPCLASS_TRUTH;
    static const char *rel[][2] = {{"=", "vxs_equal"},    {"<>", "vxs_notequal"},       {">", "vxs_greaterthan"},
                                   {"<", "vxs_lessthan"}, {">=", "vxs_greaterorequal"}, {"<=", "vxs_lessorequal"}};
    for (auto &r : rel)
      if (t == r[0]) {
        optext = r[1];
        return OPERATOR_CALL;
      }
    if (compiler.debugmode) debugtrace("INVALID STRING OPERATOR!");
  }
  leftmask = OPCLASS_NUMBER;
  rightmask = OPCLASS_NUMBER;
  if (t == "^") {
    resultclass = OPCLASS_FLOAT;
    optext = "pow2";
    return OPERATOR_CALL;
  }
  if (t == negationtoken) {
    optext = "-";
    return OPERATOR_PREFIX;
  }
  if (t == "/") {
    optext = "/ ";
    resultclass = OPCLASS_FLOAT;
    // One side must be floating or C++ would truncate: with integers 7 and 2 the right operand is
    // asked for as a float, giving 3.5.
    if (lefttype & ISFLOAT) {
      leftmask = OPCLASS_FLOAT;
      rightmask = OPCLASS_NUMBER;
    } else {
      leftmask = OPCLASS_NUMBER;
      rightmask = OPCLASS_FLOAT;
    }
    return OPERATOR_INFIX;
  }
  if (t == "*" || t == "+" || t == "-") {
    optext = t;
    return OPERATOR_INFIX;
  }
  resultclass = OPCLASS_TRUTH;
  static const char *cmp[][2] = {{"=", "=="}, {">", ">"}, {"<", "<"}, {"<>", "!="}, {"<=", "<="}, {">=", ">="}};
  for (auto &c : cmp)
    if (t == c[0]) {
      optext = c[1];
      return OPERATOR_COMPARISON;
    }
  leftmask = OPCLASS_INTEGER;
  rightmask = OPCLASS_INTEGER;
  resultclass = OPCLASS_INTEGER;
  if (t == "MOD") {
    optext = "%";
    return OPERATOR_INFIX;
  }
  if (t == "\\") {
    optext = "/ ";
    return OPERATOR_INFIX;
  }
  // IMP is ~a | b and EQV is ~a ^ b, so both need a complement that a plain infix form lacks.
  if (t == "IMP") {
    optext = "|";
    return OPERATOR_IMPLICATION;
  }
  if (t == "EQV") {
    optext = "^";
    return OPERATOR_IMPLICATION;
  }
  if (t == "XOR") {
    optext = "^";
    return OPERATOR_INFIX;
  }
  if (t == "OR") {
    optext = "|";
    return OPERATOR_INFIX;
  }
  if (t == "AND") {
    optext = "&";
    return OPERATOR_INFIX;
  }
  // NOT has no left operand to restrict; the right mask still demands an integer.
  leftmask = OPCLASS_ANY;
  if (t == "NOT") {
    optext = "~";
    return OPERATOR_PREFIX;
  }
  if (compiler.debugmode) debugtrace("INVALID NUMBERIC OPERATOR!");
  return 0;
}
