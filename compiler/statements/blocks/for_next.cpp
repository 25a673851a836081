// FOR ... NEXT: an endless C++ loop left by a test against the final value; the
// start, final value and increment are evaluated once into temporaries wider than
// the loop variable, and the sign of the increment fixes the test at entry.
#include "compiler/statements/blocks/blocks_internal.h"
#include "compiler/expr/expr.h"
#include "compiler/decl/decl.h"

using namespace blocks;

namespace {

// The identifier of a reference text: the number before its first separator.
int32 referenceid(const std::string &ref) {
  size_t end = ref.find(compiler.referenceseparator);
  return (int32)std::stol(ref.substr(0, end));
}

// The loop variable of a reference of type typ; its identifier index, or 0 when it
// cannot count a loop.
int32 loopvariable(const std::string &ref, int32 typ) {
  if (!(typ & ISVARREF)) return 0;
  int32 id = referenceid(ref);
  getid(id);
  int32 t = compiler.tables.currentrecord.vartype;
  if (!(t & ISPOINTER) || (t & (ISSTRING | ISBITALIGNED | ISARRAYREF))) return 0;
  return id;
}

// C type of the temporaries and the type the three expressions are converted to;
// the step's own where it differs: an _UNSIGNED _INTEGER64 variable counts in
// uint64, with a signed step, so that values past 2^63 compare as it holds them.
bool looptypes(int32 vartype, std::string &ctype, int32 &convert, std::string &steptype, int32 &stepconvert) {
  int32 bits = vartype & 511;
  if (vartype & ISFLOAT) {
    if (bits == 32) ctype = "double", convert = ISFLOAT + 64;
    else if (bits == 64 || bits == 256) ctype = "long double", convert = ISFLOAT + 256;
    else return false;
  } else if (bits == 8) {
    ctype = "int16", convert = 16;
  } else if (bits == 16) {
    ctype = "int32", convert = 32;
  } else if (bits == 32 || bits == 64) {
    ctype = "int64", convert = 64;
  } else {
    return false;
  }
  steptype = ctype, stepconvert = convert;
  if (bits == 64 && (vartype & ISUNSIGNED) && !(vartype & ISFLOAT)) ctype = "uint64", convert = ISUNSIGNED + 64;
  return true;
}

// The number that a limit or step's C++ text is, without its blanks, or "" when
// it is another expression: a digit (or a point and a digit), then digits,
// letters, points and the sign of an exponent, with a minus before it or not.
std::string literalnumber(const std::string &text) {
  size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
  if (a == std::string::npos) return "";
  std::string t = text.substr(a, b - a + 1);
  size_t i = t[0] == '-' ? 1 : 0;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (i >= t.size() || !(digit(t[i]) || (t[i] == '.' && i + 1 < t.size() && digit(t[i + 1])))) return "";
  for (size_t k = i; k < t.size(); k++) {
    char c = t[k];
    bool name = digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.';
    if (!name && !((c == '+' || c == '-') && k > i && (t[k - 1] == 'E' || t[k - 1] == 'e'))) return "";
  }
  return t;
}

// A FOR statement's temporary where a line of it names it, marked for the loop
// pass (a Reference where the line takes its address).
std::string temporary(const std::string &name, UseKind how = UseKind::Temporary) {
  std::string text = how == UseKind::Reference ? "&" + name : name;
  notemark(how, name, text);
  return text;
}

void closefor(int32 level) {
  statementline("}", BlockShape::closes());
  std::string label = "fornext_exit_" + number(compiler.pass.blocknumber[level]), exit = label + ":;";
  loopexit(label);
  for (size_t k = compiler.loops.size(); k-- > 0;)
    if (compiler.loops[k].block == compiler.pass.blocknumber[level]) {
      compiler.loops[k].exit = exit;
      compiler.loops[k].endjumps = compiler.jumps.written.size();
      compiler.loops[k].endcalls = compiler.calls.size();
      compiler.loops[k].enduses = compiler.uses.size();
      break;
    }
  compiler.looplines.open--;
  compiler.pass.blocklevel--;
}

}  // namespace

void compilefor(Statement &s) {
  statementlabel(s);
  addlayout(s, "FOR");
  int32 level = enterblock();
  compiler.pass.blockline[level] = compiler.pass.sourceline;
  compiler.pass.blocktype[level] = BLOCK_FOR;
  compiler.routines.inhand(compiler.pass.currentsubname).loops = true;
  int64 n = nextserial();
  compiler.pass.blocknumber[level] = n;

  // FOR name = start TO end [STEP increment]
  int32 state = 0, equals = 0, to = 0, step = 0;
  bool fault = false;
  for (int32 i = 2; i <= s.count && !fault; i++) {
    std::string w = s.word(i);
    if (w == "=") {
      if (state != 0) fault = true;
      else state = 1, equals = i;
    } else if (w == "TO") {
      if (state != 1) fault = true;
      else state = 2, to = i;
    } else if (w == "STEP") {
      if (state != 2) fault = true;
      else state = 3, step = i;
      if (!fault) break;
    }
  }
  int32 finalend = step ? step - 1 : s.count;
  if (!fault && state >= 2) {
    if (equals == 2 || to == equals + 1 || finalend < to + 1 || (step && step == s.count)) fault = true;
  } else {
    fault = true;
  }
  if (fault) {
    if (state == 3) compileerror("Expected FOR name = start TO end STEP increment");
    compileerror("Expected FOR name = start TO end");
  }

  // (its own lines use the variable, and its start, limit and step what they name)
  size_t uses = compiler.uses.size();
  compiler.looplines.open++;
  LayoutBuilder shown;
  Elements var = fixoperationorder(s.tokens, 2, equals - 1, shown);
  addlayout(s, shown);
  int32 typ = 0;
  std::string ref = evaluate(var, typ);
  int32 id = loopvariable(ref, typ);
  if (!id) compileerror("Unsupported variable used in FOR statement");
  compiler.pass.blockcounter[level] = id;
  std::string ctype, steptype;
  int32 convert = 0, stepconvert = 0;
  int32 looptype = compiler.tables.currentrecord.vartype;
  if (!looptypes(looptype, ctype, convert, steptype, stepconvert)) {
    compileerror("Unsupported variable used in FOR statement");
  }

  std::string u = number(nextserial());
  // A routine's temporaries start at zero as the main module's static ones do, so a
  // GOTO into the loop's body counts the same way there.
  bool routine = !compiler.pass.currentsubname.empty();
  std::string zero = routine ? "0" : "";
  declarationline(!routine, ctype + " ", "fornext_value" + u, zero, true);
  declarationline(!routine, ctype + " ", "fornext_finalvalue" + u, zero, true);
  declarationline(!routine, steptype + " ", "fornext_step" + u, zero, true);
  declarationline(!routine, "uint8 ", "fornext_step_negative" + u, zero, true);

  Elements e = fixoperationorder(s.tokens, equals + 1, to - 1, shown);
  addlayout(s, "=");
  addlayout(s, shown);
  std::string start = evaluatetotyp(e, convert);
  // An unsigned variable narrower than its temporaries takes its start as it holds
  // it (-1 is its top), as an _UNSIGNED _INTEGER64 does in its uint64 temporaries.
  int32 bits = looptype & 511;
  if ((looptype & ISUNSIGNED) && !(looptype & ISFLOAT) && bits < 64) {
    start = "(uint" + number(bits) + ")(" + start + ")";
  }
  LoopRecord loop;
  loop.number = std::stoll(u);
  loop.block = compiler.pass.blocknumber[level];
  loop.valuetype = ctype, loop.steptype = steptype, loop.routine = routine;
  loop.first = temporary("fornext_value" + u) + "=" + start + ";";
  statementline(loop.first, BlockShape::none());
  e = fixoperationorder(s.tokens, to + 1, finalend, shown);
  addlayout(s, "TO");
  addlayout(s, shown);
  std::string limit = evaluatetotyp(e, convert);
  loop.limit = literalnumber(limit);
  statementline(temporary("fornext_finalvalue" + u) + "=" + limit + ";", BlockShape::none());
  if (step) {
    e = fixoperationorder(s.tokens, step + 1, s.count, shown);
    addlayout(s, "STEP");
    addlayout(s, shown);
  } else {
    e = fixoperationorder(Elements{"1"}, shown);
  }
  std::string increment = evaluatetotyp(e, stepconvert);
  loop.step = literalnumber(increment);
  statementline(temporary("fornext_step" + u) + "=" + increment + ";", BlockShape::none());

  int32 vtyp = typ;
  std::string value = referencevalue(ref, vtyp, 0);
  loop.variable = value.compare(0, 1, "*") == 0 ? value.substr(1) : value;
  loop.vartype = ctypename(looptype & ~ISPOINTER, "");
  statementline("if (" + temporary("fornext_step" + u) + "<0) " + temporary("fornext_step_negative" + u) + "=1; else " +
                    temporary("fornext_step_negative" + u) + "=0;",
                BlockShape::none());
  statementjumps("if (new_error) goto fornext_error" + u + ";", {"fornext_error" + u}, BlockShape::none());
  statementjumps("goto fornext_entrylabel" + u + ";", {"fornext_entrylabel" + u}, BlockShape::none());
  statementline("while(1){", BlockShape::opens(BlockKind::Loop));
  LayoutBuilder storelayout;
  if (!(looptype & ISFLOAT) && (looptype & 511) == 64) {
    // A 64-bit variable's next value can pass what it holds (the sum of the step and
    // the value is checked as a whole number): the loop ends there, the variable
    // wrapped, as a narrower variable ends past the top or bottom of its type.
    statementline("if (" + notecall("__builtin_add_overflow") + temporary("fornext_step" + u) + ",(" + value + ")," +
                      temporary("fornext_value" + u, UseKind::Reference) + ")){",
                  BlockShape::opens(BlockKind::Other));
    LayoutBuilder wrappedlayout;
    storereference(ref, typ, temporary("fornext_value" + u), false, wrappedlayout);
    breakline("break;");
    statementline("}", BlockShape::closes());
  } else {
    loop.increment = temporary("fornext_value" + u) + "=" + temporary("fornext_step" + u) + "+(" + value + ");";
    statementline(loop.increment, BlockShape::none());
  }
  labelline("fornext_entrylabel" + u, ":");
  storereference(ref, typ, temporary("fornext_value" + u), false, storelayout);
  statementline("if (" + temporary("fornext_step_negative" + u) + "){", BlockShape::opens(BlockKind::Other));
  breakline("if (" + temporary("fornext_value" + u) + "<" + temporary("fornext_finalvalue" + u) + ") break;");
  statementline("}else{", BlockShape::elseline());
  breakline("if (" + temporary("fornext_value" + u) + ">" + temporary("fornext_finalvalue" + u) + ") break;");
  statementline("}", BlockShape::closes());
  labelline("fornext_error" + u, ":");
  loop.jumps = loop.endjumps = compiler.jumps.written.size();
  // (the FOR statement's own calls go on record with the next statement)
  loop.calls = loop.endcalls = compiler.calls.size();
  loop.uses = uses, loop.enduses = compiler.uses.size();
  compiler.loops.push_back(loop);
  s.eventcheck = 1;
}

void compilenext(Statement &s) {
  addlayout(s, "NEXT");
  if (s.count == 1) {
    if (compiler.pass.blocklevel == 0 || compiler.pass.blocktype[compiler.pass.blocklevel] != BLOCK_FOR)
      compileerror("NEXT without FOR");
    closefor(compiler.pass.blocklevel);
    return;
  }
  int32 first = 2;
  for (int32 i = 2; i <= s.count + 1; i++) {
    if (i <= s.count && s.word(i) != ",") continue;
    LayoutBuilder shown;
    Elements e = fixoperationorder(s.tokens, first, i - 1, shown);
    if (first > 2) addcomma(s);
    addlayout(s, shown);
    int32 typ = 0;
    std::string ref = evaluate(e, typ);
    int32 id = loopvariable(ref, typ);
    if (!id) compileerror("Unsupported variable after NEXT");
    if (compiler.pass.blocklevel == 0 || compiler.pass.blocktype[compiler.pass.blocklevel] != BLOCK_FOR)
      compileerror("NEXT without FOR");
    if (compiler.pass.blockcounter[compiler.pass.blocklevel] != id) compileerror("Incorrect variable after NEXT");
    closefor(compiler.pass.blocklevel);
    first = i + 1;
  }
}
