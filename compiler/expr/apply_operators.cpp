// evaluate's operator pass: operand conversions, result types and the C++ text of
// every operator of one bracket level, applied from left to right.
//
// Integer operands are cast to the integer type the compiler computed for the result
// before the operator is applied, so the C++ arithmetic is done at that width, and
// integer division (backslash, and "/" on _OFFSET values) and MOD go through the checked
// runtime helpers func_idiv and func_mod (error 11 on a zero divisor).
#include <string_view>
#include "compiler/expr/expr_internal.h"
#include "compiler/expr/evaluate_internal.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

bool isinteger(int32 t) { return !(t & (ISSTRING | ISFLOAT)); }
int32 bitsof(int32 t) { return t & 511; }

// C++ name of an integer value type: the 64-bit types, or the offset types.
std::string integerctype(int32 t) {
  if (t & ISOFFSETTYPE) return (t & ISUNSIGNED) ? "uptrszint" : "ptrszint";
  return (t & ISUNSIGNED) ? "uint64" : "int64";
}

std::string cast(const std::string &ctype, const std::string &text) { return "((" + ctype + ")(" + text + "))"; }

// Whether text is a written integer literal without a suffix that an int holds
// (" 5 ", "( 0 )"): beside an operand cast to a 64-bit type C++ converts it to
// that type itself, so it needs no cast of its own.
bool plainintliteral(const std::string &text) {
  size_t a = 0, z = text.size();
  for (;;) {
    while (a < z && text[a] == ' ') a++;
    while (z > a && text[z - 1] == ' ') z--;
    if (z - a < 2 || text[a] != '(' || text[z - 1] != ')') break;
    a++, z--;
  }
  if (a == z || z - a > 10) return false;
  for (size_t k = a; k < z; k++)
    if (text[k] < '0' || text[k] > '9') return false;
  return std::stoll(text.substr(a, z - a)) <= 2147483647;
}

// Adapts one operand to its mask; t is its type code, changed by a conversion.
void adapt(std::string &text, int32 &t, int32 mask) {
  if (t & ISSTRING) {
    if (!(mask & OPCLASS_STRING)) compileerror("Cannot convert string to number");
    return;
  }
  if (mask == OPCLASS_STRING) compileerror("Cannot convert number to string");
  if ((t & ISFLOAT) && !(mask & OPCLASS_FLOAT)) {
    text = notecall("vxr") + text + ")";
    t = 64;
  } else if (!(t & ISFLOAT) && !(mask & OPCLASS_INTEGER)) {
    text = "((long double)(" + text + "))";
    t = ISFLOAT + 256;
  }
}

int32 powersize(int32 t) {
  if (t & ISFLOAT) return bitsof(t);
  int32 b = bitsof(t);
  return b <= 16 ? 32 : b <= 32 ? 64 : 256;
}

// A run of comparisons (a < b < c ...) or of logical operators (a AND b OR c
// ..., EQV, IMP) is emitted flat, each step stored into one temporary, where the
// nested -(-(a<b)<c) or ((a&b)&c) form takes g++ time and memory that grow much
// faster than the run (2,000 steps: 16 s and 4 GB, or 40 s and 5 GB). The steps
// of a logical run are 64-bit integers of one width whatever their signedness,
// so the temporary has the first step's type and the run's value the last's.
struct StepRun {
  const char *temporary;
  std::string ctype, lastctype;  // of the temporary, of the run's value
  std::vector<std::string> steps;
  size_t block = 0;  // the block that holds the run's value (the temporary)
  size_t last = 0;   // the block a step of the run's kind left its value in

  explicit StepRun(const char *name) : temporary(name) {}
  // The block's value becomes the first step; the block holds the temporary.
  void start(Blocks &b, size_t i, const std::string &type) {
    steps = {b[i].text};
    b[i].text = temporary;
    block = i;
    ctype = lastctype = type;
  }
  void close(Blocks &b) {
    if (steps.empty()) return;
    std::string text = "({" + ctype + " " + temporary + "=" + steps[0] + ";";
    for (size_t k = 1; k < steps.size(); k++) text += std::string(temporary) + "=" + steps[k] + ";";
    b[block].text = text + (lastctype == ctype ? "" : "(" + lastctype + ")") + temporary + ";})";
    steps.clear();
    block = 0;
  }
  // Before the operator at i: whether it continues the run whose value is in
  // i - 1 (starting it there when that value is a plain step); a run that it
  // does not continue is closed.
  bool continues(Blocks &b, size_t i, bool ofkind, const std::string &type) {
    bool on = ofkind && i > 1 && last == i - 1;
    if (on && block != i - 1) {
      close(b);
      start(b, i - 1, type);
    } else if (!on && block == i - 1) {
      close(b);
    }
    return on;
  }
  // After it: its text, which a continued run takes as a step.
  void after(std::string &text, size_t i, bool continued, bool ofkind, const std::string &type) {
    if (continued) {
      steps.push_back(text);
      text = temporary;
      block = i + 1;
      lastctype = type;
    }
    last = ofkind ? i + 1 : 0;
  }
};

// The value of an integer operator whose operands are constants, as evaluateconst
// gives it, where that is the value the C++ would compute to the bit: false for a
// floating or unsigned 64-bit operand, a result past the signed 64 bits (or their
// lowest value, which no literal writes) and a zero divisor, whose error stays the
// program's at run time.
bool foldedvalue(const std::string &op, int32 form, const Block *left, const Block &right, int64 &value) {
  auto plain = [](const Block &k) {
    return k.constant && isinteger(k.type) && !(bitsof(k.type) == 64 && (k.type & ISUNSIGNED));
  };
  if (!plain(right) || (form != OPERATOR_PREFIX && !plain(*left))) return false;
  int64 r = right.value, l = form == OPERATOR_PREFIX ? 0 : left->value, exact;
  if (form == OPERATOR_PREFIX) {
    if (op == negationtoken && r == INT64_MIN) return false;
    value = int64(constintegerprefix(op, uint64(r), right.type));
  } else if (form == OPERATOR_CALL || op == "/"sv) {
    return false;
  } else {
    if (op == "+"sv && __builtin_add_overflow(l, r, &exact)) return false;
    if (op == "-"sv && __builtin_sub_overflow(l, r, &exact)) return false;
    if (op == "*"sv && __builtin_mul_overflow(l, r, &exact)) return false;
    if ((op == "\\"sv || op == "MOD"sv) && r == 0) return false;
    value = int64(constintegeroperation(op, uint64(l), left->type, uint64(r), right.type));
  }
  return value != INT64_MIN;
}

}  // namespace

int32 applyoperators(Blocks &b) {
  size_t nb = b.size() - 1;
  StepRun comparisons("vxcmp"), logic("vxlog");
  if (compiler.debugmode) debugtrace("applying operators:");
  int32 current = b[1].type;
  if (!b[1].evaluated && operatorpriority(b[1].text) && nb >= 2) current = b[2].type;
  int values = 0;
  for (size_t i = 1; i <= nb; i++) {
    Block &blk = b[i];
    int32 p = blk.evaluated ? 0 : operatorpriority(blk.text);
    if (!p) {
      values++;
    } else {
      values = 0;
      std::string o = blk.text, ctext;
      int32 lc, rc, resc;
      int32 form = operatorcode(o, current, ctext, lc, rc, resc);
      values = 1;
      std::string uo = bas::ucase(o);
      if (form != OPERATOR_PREFIX && (i == 1 || !b[i - 1].evaluated)) {
        if (o == "-"sv && i == 1 && nb == 1) compileerror("Expected variable/value after '" + uo + "'");
        compileerror("Expected variable/value before '" + uo + "'");
      }
      if (i == nb || !b[i + 1].evaluated) compileerror("Expected variable/value after '" + uo + "'");
      int32 t1 = current, t2 = b[i + 1].type;
      if (!(t1 & ISSTRING) && (t2 & ISSTRING)) compileerror("Cannot convert number to string");
      int offsetmode = 0;
      if ((t1 | t2) & ISOFFSETTYPE) {
        offsetmode = 2;
        if ((t2 & ISOFFSETTYPE) && !(t2 & ISUNSIGNED)) offsetmode = 1;
        if ((t1 & ISOFFSETTYPE) && !(t1 & ISUNSIGNED)) offsetmode = 1;
      }
      if (offsetmode) {
        // Arithmetic on an _OFFSET stays integer: a floating operand is rounded
        // first, so the C++ value is an integer like the _OFFSET type it gets.
        // Comparisons take both as they are.
        if (resc != OPCLASS_TRUTH) {
          if (lc & OPCLASS_FLOAT) lc = (lc & ~OPCLASS_FLOAT) | OPCLASS_INTEGER;
          if (rc & OPCLASS_FLOAT) rc = (rc & ~OPCLASS_FLOAT) | OPCLASS_INTEGER;
        }
        if (resc == OPCLASS_FLOAT) resc = OPCLASS_INTEGER;
      }
      bool comparison = form == OPERATOR_COMPARISON;
      bool logical =
          form == OPERATOR_IMPLICATION || (form == OPERATOR_INFIX && (uo == "AND"sv || uo == "OR"sv || uo == "XOR"sv));
      bool continuesrun = comparisons.continues(b, i, comparison, "int32");
      bool continueslogic = logic.continues(b, i, logical, logical && i > 1 ? integerctype(b[i - 1].type) : "");
      // Two operands whose calls can have an effect are taken in the order written,
      // each into a local first: C++ leaves the order of an operator's operands
      // open, and takes a call's arguments (vxs_add, pow2, func_idiv, func_mod)
      // right to left. A run's earlier steps are already taken before its next
      // operand.
      bool ordered = form != OPERATOR_PREFIX && b[i - 1].effect && b[i + 1].effect && !continuesrun && !continueslogic;
      bool effect = b[i + 1].effect || (form != OPERATOR_PREFIX && b[i - 1].effect);
      // The operands are taken, not copied: a run of n operators then costs n steps, where
      // each copy of the growing left text made it the square of n.
      std::string right = std::move(b[i + 1].text);
      std::string left = form == OPERATOR_PREFIX ? b[i - 1].text : std::move(b[i - 1].text);
      std::string sequence;
      if (ordered) {
        sequence = "({auto vxleft=" + left + ";auto vxright=" + right + ";";
        left = "vxleft";
        right = "vxright";
      }
      adapt(left, t1, lc);
      adapt(right, t2, rc);
      if (p == PRIORITY_COMPARISON && (t1 & ISFLOAT) && (t2 & ISFLOAT)) {
        int32 s = std::min(bitsof(t1), bitsof(t2));
        if (s == 32 || s == 64) {
          const char *ct = s == 32 ? "float" : "double";
          left = cast(ct, left);
          right = cast(ct, right);
          t1 = t2 = ISFLOAT + s;
        }
      }
      current = t2;
      if (!(t1 & ISSTRING) && !(t2 & ISSTRING)) {
        if ((t1 | t2) & ISFLOAT) {
          int32 s = 0;
          if (t1 & ISFLOAT) s = bitsof(t1);
          if ((t2 & ISFLOAT) && bitsof(t2) > s) s = bitsof(t2);
          current = ISFLOAT + s;
        } else {
          // An unsigned 64-bit operand makes the operation unsigned, as in C++: u \ 2
          // divides the unsigned value.
          auto unsigned64 = [](int32 t) { return bitsof(t) == 64 && (t & ISUNSIGNED); };
          current = unsigned64(t1) || unsigned64(t2) ? ISUNSIGNED + 64 : 64;
        }
      }
      // The integer type integer operands are computed in (comparisons included).
      int32 operandtype = current;
      switch (resc) {
        case OPCLASS_INTEGER:
          if (current & (ISSTRING | ISFLOAT)) current = 64;
          break;
        case OPCLASS_FLOAT:
          if (!(current & ISFLOAT)) current = ISFLOAT + 256;
          break;
        case OPCLASS_STRING: current = ISSTRING; break;
        case OPCLASS_TRUTH: current = 32; break;
      }
      if (offsetmode && resc != OPCLASS_TRUTH)
        current = (compiler.typeoffset - ISPOINTER) + (offsetmode == 2 ? ISUNSIGNED : 0);
      if (form == OPERATOR_CALL && ctext == "pow2"sv) {
        if (offsetmode) compileerror("Operator '^' cannot be used with an _OFFSET");
        int32 s = std::max(powersize(t1), powersize(t2));
        current = ISFLOAT + s;
      }
      if (form < OPERATOR_INFIX || form > OPERATOR_PREFIX)
        compileerror("ERROR: Operator could not be applied correctly!");

      bool integerdivision = false, mod32 = false, widevalue = false;
      if (form != OPERATOR_CALL) {
        int32 wide = resc == OPCLASS_TRUTH ? operandtype : current;
        if (isinteger(wide)) {
          if (offsetmode && resc == OPCLASS_TRUTH)
            wide = (compiler.typeoffset - ISPOINTER) + (offsetmode == 2 ? ISUNSIGNED : 0);
          std::string ct = integerctype(wide);
          integerdivision = ctext == "/ "sv;
          // The runtime's division helpers are overloaded for int64 and uint64: their
          // operands get the one type exactly, whatever C++ type the text has (an
          // int32 built-in typed 64, an "ll" literal).
          bool helper = integerdivision || o == "MOD"sv;
          auto needscast = [&](int32 t) {
            return isinteger(t) &&
                   (helper || !(bitsof(t) == bitsof(wide) && ((t ^ wide) & (ISUNSIGNED | ISOFFSETTYPE)) == 0));
          };
          // MOD of two values that an int32 holds works in 32 bits, as C++ would.
          auto fits32 = [](int32 t) {
            return isinteger(t) && !(t & (ISOFFSETTYPE | ISPOINTER)) &&
                   (bitsof(t) < 32 || (bitsof(t) == 32 && !(t & ISUNSIGNED)));
          };
          if (o == "MOD"sv && !offsetmode && fits32(t1) && fits32(t2)) {
            mod32 = widevalue = true;  // func_mod32's value is an int64
            left = cast("int32", left);
            right = cast("int32", right);
          } else {
            bool castleft = form != OPERATOR_PREFIX && needscast(t1), castright = needscast(t2);
            bool leftwide = castleft || (form != OPERATOR_PREFIX && b[i - 1].wide);
            bool rightwide = castright || b[i + 1].wide;
            if (!helper && form != OPERATOR_PREFIX) {
              if (castright && leftwide && plainintliteral(right)) castright = false;
              else if (castleft && rightwide && form != OPERATOR_IMPLICATION && plainintliteral(left)) castleft = false;
            }
            if (castleft) left = cast(ct, left);
            if (castright) right = cast(ct, right);
            widevalue = resc != OPCLASS_TRUTH && (helper || leftwide || rightwide);
          }
        }
      }
      // Operators on constants are written as their value, a 64-bit one with its
      // suffix so that its C++ type stays the operator's.
      int64 value = 0;
      bool folded = !continuesrun && !continueslogic &&
                    (current == 64 || (current == 32 && form == OPERATOR_COMPARISON)) &&
                    foldedvalue(uo, form, form == OPERATOR_PREFIX ? nullptr : &b[i - 1], b[i + 1], value);
      if (folded) {
        comparison = logical = false;
        widevalue = current == 64;
      }
      if (!folded && (integerdivision || o == "MOD"sv || ctext == "pow2"sv || ctext == "vxs_add"sv))
        compiler.expr.failpoints++;
      std::string text;
      switch (folded ? 0 : form) {
        case OPERATOR_PREFIX: text = ctext + "(" + right + ")"; break;
        case OPERATOR_INFIX:
          if (integerdivision) text = notecall("func_idiv") + left + "," + right + ")";
          else if (o == "MOD"sv) text = notecall(mod32 ? "func_mod32" : "func_mod") + left + "," + right + ")";
          else {
            text = std::move(left);
            text += ctext;
            text += right;
          }
          break;
        case OPERATOR_CALL:
          // A statement reads back the two sides of a string's vxs_add.
          if (ctext == "vxs_add"sv) notecall(ctext, CallKind::Runtime, {left, right});
          else notecall(ctext);
          text = ctext + "(" + left + "," + right + ")";
          break;
        case OPERATOR_COMPARISON: text = "-(" + left + ctext + right + ")"; break;
        case OPERATOR_IMPLICATION: text = "~(" + left + ")" + ctext + right; break;
        default: text = " " + std::to_string(value) + (current == 64 ? "ll " : " ");
      }
      if (ordered) text = sequence + text + ";})";
      comparisons.after(text, i, continuesrun, comparison, "int32");
      logic.after(text, i, continueslogic, logical, isinteger(current) ? integerctype(current) : "");
      b[i + 1].text = std::move(text);
      b[i + 1].type = current;
      b[i + 1].effect = effect;
      b[i + 1].wide = widevalue && isinteger(current);
      b[i + 1].constant = folded;
      b[i + 1].value = value;
      if (form != OPERATOR_PREFIX) b[i - 1].text.clear();
      blk.text.clear();
      blk.evaluated = 1;
      i++;
    }
    if (values > 1) compileerror("Expected operator in equation");
  }
  comparisons.close(b);
  logic.close(b);
  return current;
}
