// Every operator applied to every pair of operand types, each operand drawn in turn
// from variables, user-type fields, array elements, FUNCTION results, built-in
// results and literals at the limits of their types. Each expression is either
// refused at its line with the message its types call for, or its C++ builds: the
// accepted ones are compiled together as one program whose generated C++ is checked
// with g++ -fsyntax-only against the installed headers, and every expression whose
// line g++ refuses is named.
#include <cstdio>
#include <map>
#include "tests/compiler/main/main_test.h"
#include "tests/support/install_test.h"

namespace {

struct OperandType {
  const char *code;     // in the names of the program's variables
  const char *written;  // the type as DIM and TYPE write it
  const char *suffix;   // of a FUNCTION of the type; "" when none can be declared
  const char *builtin;  // a built-in call that gives the type; "" when none
  std::vector<const char *> literals;
  const char *field = "";  // why its user-type field cannot be read; "" when it can
};

const std::vector<OperandType> &types() {
  static const std::vector<OperandType> t = {
      {"b", "_BYTE", "%%", "", {"127%%", "-128%%"}},
      {"ub", "_UNSIGNED _BYTE", "~%%", "", {"255~%%", "0~%%"}},
      {"i", "INTEGER", "%", "CINT(vs)", {"32767", "-32768", "-32768%"}},
      {"ui", "_UNSIGNED INTEGER", "~%", "", {"65535~%"}},
      {"l", "LONG", "&", "LEN(vst)", {"2147483647", "-2147483648", "2147483647&"}},
      {"ul", "_UNSIGNED LONG", "~&", "", {"4294967295~&", "3~&"}},
      {"q",
       "_INTEGER64",
       "&&",
       "LBOUND(arl)",
       {"9223372036854775807", "-9223372036854775808", "-(9223372036854775807)", "-9223372036854775807&&"}},
      {"uq", "_UNSIGNED _INTEGER64", "~&&", "", {"18446744073709551615", "18446744073709551615~&&", "5~%"}},
      {"s", "SINGLE", "!", "CSNG(vd)", {"3.402823E+38", "-1.401298E-45", "1.5"}},
      {"d", "DOUBLE", "#", "CDBL(vs)", {"1.797693134862315D+308", "-4.940656458412465D-324", "-(1#)"}},
      {"f", "_FLOAT", "##", "", {"1.18973149535723176F+4932", "-3.6451995318824746F-4951", "1.5F"}},
      {"o", "_OFFSET", "%&", "", {}},
      {"uo", "_UNSIGNED _OFFSET", "~%&", "_OFFSET(vl)", {}},
      {"st", "STRING", "$", "STR$(vl)", {"\"abc\""}},
      {"fs", "STRING * 4", "", "", {}},
      // The last fields of the user type: the second starts inside a byte.
      {"bt", "_BIT", "", "", {"-1`"}, "Cannot resolve bit-length variables inside user defined types yet"},
      {"ubt", "_UNSIGNED _BIT * 3", "", "", {"7~`3"}, "ZELV cannot handle bit offsets within user defined types yet"},
  };
  return t;
}

bool is(const OperandType &t, const char *a, const char *b) {
  return std::string(t.code) == a || std::string(t.code) == b;
}
bool isstring(const OperandType &t) { return is(t, "st", "fs"); }
bool isoffset(const OperandType &t) { return is(t, "o", "uo"); }

enum Kind { VARIABLE, FIELD, ELEMENT, FUNCTION, BUILTIN, LITERAL, KINDS };
const char *const kindnames[] = {"variable", "field", "element", "FUNCTION result", "built-in result", "literal"};

struct Operand {
  std::string text;
  Kind kind;
  const OperandType *type;
};

// The operand of type t in kind k, or in the next kind that t has.
Operand operand(const OperandType &t, int k, int pick) {
  for (int n = 0; n < KINDS; n++) {
    Kind kind = Kind((k + n) % KINDS);
    std::string c = t.code;
    switch (kind) {
      case VARIABLE: return {"v" + c, kind, &t};
      case FIELD: return {"r." + c, kind, &t};
      case ELEMENT: return {"ar" + c + "(1)", kind, &t};
      case FUNCTION:
        if (*t.suffix) return {"fn" + c + t.suffix + "(2)", kind, &t};
        break;
      case BUILTIN:
        if (*t.builtin) return {t.builtin, kind, &t};
        break;
      case LITERAL:
        if (!t.literals.empty()) return {t.literals[pick % t.literals.size()], kind, &t};
        break;
      default: break;
    }
  }
  return {};
}

std::string head() {
  std::string p = "TYPE rec\r\n";
  for (const auto &t : types()) p += std::string(t.code) + " AS " + (isstring(t) ? "STRING * 4" : t.written) + "\r\n";
  p += "END TYPE\r\nDIM r AS rec\r\n";
  for (const auto &t : types())
    p += "DIM v" + std::string(t.code) + " AS " + t.written + ", ar" + t.code + "(3) AS " + t.written + "\r\n";
  return p;
}

std::string functions() {
  std::string p;
  for (const auto &t : types()) {
    if (!*t.suffix) continue;
    std::string name = "fn" + std::string(t.code) + t.suffix;
    p += "FUNCTION " + name + " (k)\r\n" + name + " = " + (isstring(t) ? "STR$(k)" : "k") + "\r\nEND FUNCTION\r\n";
  }
  return p;
}

struct Expression {
  std::string text, name, message;  // the message it must be refused with; "" to build
  bool text_result;
};

// A PRINT of the expression and of its value where the type of its C++ matters.
std::string statement(const Expression &e) {
  if (e.text_result) return "PRINT " + e.text + "; LEN(" + e.text + ")\r\n";
  std::string v = "(" + e.text + ")";
  return "PRINT " + e.text + "; " + v + " AND 1; " + v + " \\ 9223372036854775807; " + v + " + 1 / 2 AND 3\r\n";
}

// What the operator rules make of the operand types.
std::string expectedmessage(const std::string &op, const Operand *l, const Operand &r) {
  // The last type's field starts inside a byte: it is refused as it is referenced,
  // before the other operand's value is read, so its message comes first.
  for (bool inside : {true, false})
    for (const Operand *o : {l, &r})
      if (o && o->kind == FIELD && *o->type->field && inside == (o->type == &types().back())) return o->type->field;
  bool ls = l && isstring(*l->type), rs = isstring(*r.type);
  bool stringop = op == "+" || op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
  if (!l) return rs ? "Cannot convert string to number" : "";
  if (!ls && rs) return "Cannot convert number to string";
  if (ls && !stringop) return "Cannot convert string to number";
  if (ls && !rs) return "Cannot convert number to string";
  if (op == "^" && (isoffset(*l->type) || isoffset(*r.type))) return "Operator '^' cannot be used with an _OFFSET";
  return "";
}

std::string describe(const Operand &o) { return std::string(o.type->written) + " " + kindnames[o.kind]; }

std::vector<Expression> expressions() {
  static const char *const binary[] = {"IMP", "EQV", "XOR", "OR", "AND", "=",  "<>", "<", ">",
                                       "<=",  ">=",  "+",   "-",  "MOD", "\\", "*",  "/", "^"};
  std::vector<Expression> out;
  const auto &ts = types();
  int n = int(ts.size());
  for (int oi = 0; oi < int(sizeof binary / sizeof *binary); oi++)
    for (int a = 0; a < n; a++)
      for (int b = 0; b < n; b++) {
        // Over the right-hand types each left type meets every kind, and back.
        Operand l = operand(ts[a], b + oi, a + oi), r = operand(ts[b], a + oi + 1, b + oi + 1);
        std::string op = binary[oi];
        out.push_back({l.text + " " + op + " " + r.text, describe(l) + " " + op + " " + describe(r),
                       expectedmessage(op, &l, r), op == "+" && isstring(*l.type)});
      }
  for (const char *op : {"NOT", "-"})
    for (const auto &t : ts)
      for (int k = 0; k < KINDS; k++) {
        Operand r = operand(t, k, k);
        if (r.kind != k) continue;
        out.push_back({std::string(op) + " " + r.text, std::string(op) + " " + describe(r),
                       expectedmessage(op, nullptr, r), false});
      }
  return out;
}

class OperatorTypes : public MainPassTest {
 protected:
  // The g++ messages about each line of main.txt.
  std::map<int, std::string> syntaxerrors() {
    std::string shell = std::string(ZELV_DIST_DIR) + "/internal/c";
    std::string cmd = "cp '" + shell + "/vxx.cpp' internal/c/ && g++ -std=c++17 -fsyntax-only -w -fwrapv -I'" + shell +
                      "' internal/c/vxx.cpp 2>&1";
    FILE *pipe = popen(cmd.c_str(), "r");
    std::map<int, std::string> out;
    if (!pipe) {
      out[0] = "g++ cannot be started";
      return out;
    }
    char buf[4096];
    std::string all;
    while (fgets(buf, sizeof buf, pipe)) {
      std::string line = buf;
      all += line;
      size_t at = line.find("main.txt:");
      if (at != std::string::npos && line.find("error") != std::string::npos)
        out[std::atoi(line.c_str() + at + 9)] += line;
    }
    int status = pclose(pipe);
    if (status != 0 && out.empty()) out[0] = all;
    return out;
  }
};

TEST_F(OperatorTypes, EveryOperatorOnEveryPairOfTypesBuildsOrIsRefusedAtItsLine) {
  const std::string top = head(), bottom = functions();
  const int headlines = int(linesof(top).size());
  // Each expression that must be refused is compiled alone; the others together,
  // where one refused by surprise is named and left out.
  std::vector<Expression> accepted;
  for (const Expression &e : expressions()) {
    if (e.message.empty()) {
      accepted.push_back(e);
      continue;
    }
    EXPECT_EQ(compile(top + "PRINT " + e.text + "\r\n" + bottom), e.message) << e.text << "  [" << e.name << "]";
    EXPECT_EQ(compiler.pass.sourceline, headlines + 1) << e.text;
  }
  for (;;) {
    ASSERT_FALSE(accepted.empty());
    std::string program = top;
    for (const Expression &e : accepted) program += statement(e);
    std::string refused = compile(program + bottom);
    if (refused.empty()) break;
    int index = compiler.pass.sourceline - headlines - 1;
    ASSERT_TRUE(index >= 0 && index < int(accepted.size())) << refused << " at line " << compiler.pass.sourceline;
    ADD_FAILURE() << "refused with \"" << refused << "\": " << accepted[index].text << "  [" << accepted[index].name
                  << "]";
    accepted.erase(accepted.begin() + index);
    fresh();
  }

  // A statement's C++ ends with its line's event check: main.txt lines map to lines.
  std::vector<std::string> main = generated("main.txt");
  std::vector<int> sourceline(main.size() + 2, 0);
  int next = 0;
  for (size_t i = main.size(); i-- > 0;) {
    size_t at = main[i].rfind("evnt(");
    if (at != std::string::npos) next = std::atoi(main[i].c_str() + at + 5);
    sourceline[i + 1] = next;
  }
  for (const auto &err : syntaxerrors()) {
    int line = err.first > 0 && err.first < int(sourceline.size()) ? sourceline[err.first] : 0;
    int index = line - headlines - 1;
    if (index >= 0 && index < int(accepted.size()))
      ADD_FAILURE() << "C++ does not build: " << accepted[index].text << "  [" << accepted[index].name << "]\n"
                    << err.second;
    else ADD_FAILURE() << "C++ does not build outside the expressions:\n" << err.second;
  }
}

// The values that operators give, built and run: integer results are 64-bit values
// (unsigned only when both sides are _UNSIGNED _INTEGER64), "\" and MOD round
// floating operands halves to even, NOT, AND, IMP and EQV work on those 64-bit
// values, "/" of integers and "^" are floating, "/" of an _OFFSET stays integer,
// a SINGLE compared with a DOUBLE is compared at single precision, and a relation
// is -1 or 0.
class OperatorValues : public InstallTest {
 protected:
  OperatorValues() : InstallTest("operator_values", true) {}
};

TEST_F(OperatorValues, EachOperatorGivesTheValueOfItsTypes) {
  const std::string head =
      "DIM i AS INTEGER, l AS LONG, q AS _INTEGER64, b AS _BYTE\n"
      "DIM ub AS _UNSIGNED _BYTE, ui AS _UNSIGNED INTEGER, ul AS _UNSIGNED LONG, uq AS _UNSIGNED _INTEGER64\n"
      "DIM one AS _UNSIGNED _INTEGER64, two AS _UNSIGNED _INTEGER64, ten AS _UNSIGNED _INTEGER64\n"
      "DIM bt AS _BIT, ubt AS _UNSIGNED _BIT, o AS _OFFSET, uo AS _UNSIGNED _OFFSET\n"
      "DIM s AS SINGLE, d AS DOUBLE, f AS _FLOAT, s1 AS SINGLE, d1 AS DOUBLE\n"
      "i = 32767: l = 2147483647: q = 9223372036854775807: b = -100\n"
      "ub = 200: ui = 65535: ul = 4294967295: uq = 18446744073709551615: one = 1: two = 2: ten = 10\n"
      "bt = -1: ubt = 1: o = -7: uo = 5\n"
      "s = 1.5: d = .25: f = 2: s1 = .1: d1 = .1\n"
      "OPEN \"values.txt\" FOR OUTPUT AS #1\n";
  const struct {
    const char *expression, *value;
  } cases[] = {
      // Integers: 64-bit results, wrapping at the ends of _INTEGER64.
      {"i + 1", "32768"},
      {"l + 1", "2147483648"},
      {"l * 2", "4294967294"},
      {"q + 1", "-9223372036854775808"},
      {"q * 2", "-2"},
      {"-q - 2", "9223372036854775807"},
      {"-7 MOD 3", "-1"},
      {"7 \\ -2", "-3"},
      {"b MOD 7", "-2"},
      {"b * b", "10000"},
      // Unsigned operands, and unsigned with signed.
      {"ul + 1", "4294967296"},
      {"ul * -1", "-4294967295"},
      {"ul - ul - 1", "-1"},
      {"ul * l", "9223372030412324865"},
      {"ub + b", "100"},
      {"ub * b", "-20000"},
      {"ui + i", "98302"},
      {"ub \\ 3", "66"},
      {"ui MOD 7", "1"},
      {"ul \\ 2", "2147483647"},
      {"ul MOD 1000", "295"},
      {"uq + one", "0"},
      {"uq XOR one", "18446744073709551614"},
      {"uq \\ two", "9223372036854775807"},
      {"uq MOD ten", "5"},
      {"uq + l", "2147483646"},
      // NOT, the logical operators, IMP and EQV on the 64-bit values.
      {"NOT ub", "-201"},
      {"NOT ul", "-4294967296"},
      {"NOT b", "99"},
      {"5 IMP 3", "-5"},
      {"5 EQV 3", "-7"},
      {"ub IMP 0", "-201"},
      {"0 IMP 0", "-1"},
      {"ul EQV ul", "-1"},
      {"ub AND 15", "8"},
      {"ul OR 1", "4294967295"},
      // Relations: -1 or 0, by value whatever the sides' types.
      {"ul > -1", "-1"},
      {"ui = -1", "0"},
      {"uq > 0", "-1"},
      {"ub < b", "0"},
      {"s1 = d1", "-1"},
      {"s1 < d1", "0"},
      {"CDBL(s1) = d1", "0"},
      // _BIT operands.
      {"NOT bt", "0"},
      {"NOT ubt", "-2"},
      {"bt + 1", "0"},
      {"ubt + 1", "2"},
      {"bt * 5", "-5"},
      {"bt AND 6", "6"},
      {"ubt OR 6", "7"},
      {"bt + ub", "199"},
      {"bt * ul", "-4294967295"},
      {"ubt - 2", "-1"},
      {"ubt / 2", ".5"},
      {"bt + s1", "-.9"},
      // _OFFSET operands: "/" stays integer.
      {"o / 2", "-3"},
      {"uo / 2", "2"},
      {"o \\ 2", "-3"},
      {"o MOD 4", "-3"},
      {"o > 3", "0"},
      {"uo * 3", "15"},
      {"o + uo", "-2"},
      // Floating operands; "\" and MOD round halves to even.
      {"s + 1", "2.5"},
      {"s * d", ".375"},
      {"1 / 4", ".25"},
      {"7 / 2", "3.5"},
      {"i / 2", "16383.5"},
      {"s / 2", ".75"},
      {"f / 4", ".5"},
      {"ub + s1", "200.1"},
      {"7.5 \\ 2", "4"},
      {"6.5 \\ 2", "3"},
      {"4.5 MOD 3", "1"},
      {"s MOD 1", "0"},
      {"2 ^ 10", "1024"},
      {"2 ^ .5", "1.414214"},
      {"2& ^ .5", "1.414213562373095"},
      {"i ^ 0", "1"},
      {"ub ^ 2", "40000"},
  };
  std::string program = head;
  for (const auto &c : cases) program += "PRINT #1, " + std::string(c.expression) + "\n";
  program += "CLOSE #1\nSYSTEM\n";
  std::ofstream(install + "/values.bas") << program;
  std::string cmd = "cd '" + install +
                    "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=compile.txt ./zelv -c values.bas "
                    ">/dev/null 2>&1 && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCREEN=/dev/null ./values "
                    ">/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(install + "/compile.txt");
  std::istringstream lines(read_file(install + "/values.txt"));
  std::string line;
  for (const auto &c : cases) {
    if (!std::getline(lines, line)) line.clear();
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] == ' ') line.erase(0, 1);
    EXPECT_EQ(line, c.value) << c.expression;
  }
}

}  // namespace
