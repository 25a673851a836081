// SELECT CASE: the selector is evaluated once into a static temporary of its type
// class, or read where it stands when it is a plain variable. Each CASE is one
// C++ if block ending with a jump to the end label; CASE ELSE needs no test.
#include "compiler/statements/blocks/blocks_internal.h"
#include "compiler/expr/expr.h"

using namespace blocks;

namespace {

// The order is fixed by two uses: the value indexes classctype, and it is added to BLOCK_SELECT to
// form the block kind. The last class gives 10 + 7 = 17; one more would give 18 and collide with
// BLOCK_CASE.
enum : int32 {
  CLASS_STRING = 0,
  CLASS_INT64,
  CLASS_UINT64,
  CLASS_LONGDOUBLE,
  CLASS_FLOAT,
  CLASS_DOUBLE,
  CLASS_INT32,
  CLASS_UINT32
};

// The low nine bits of a type code hold its width. Narrow integers widen to 32 bits, so an
// unsigned 8-bit value gives CLASS_UINT32, and a float of neither 32 nor 64 bits counts as long
// double.
int32 typeclass(int32 typ) {
  int32 bits = typ & 511;
  if (typ & ISSTRING) return CLASS_STRING;
  if (typ & ISFLOAT) return bits == 32 ? CLASS_FLOAT : bits == 64 ? CLASS_DOUBLE : CLASS_LONGDOUBLE;
  if (bits > 32) return (typ & ISUNSIGNED) ? CLASS_UINT64 : CLASS_INT64;
  return (typ & ISUNSIGNED) ? CLASS_UINT32 : CLASS_INT32;
}

// Indexed by class. The string entry is empty because a string temporary is declared separately,
// as a pointer.
const char *const classctype[] = {"", "int64", "uint64", "long double", "float", "double", "int32", "uint32"};

// A CASE value for the selector's class: numbers for numbers, strings for strings;
// a floating value rounded as an integer selector needs it. An unsigned selector
// of up to 32 bits compares with the value rounded to 64 bits, so large and
// negative values keep their meaning.
std::string casevalue(const std::string &text, int32 typ, int32 cls) {
  if (cls == CLASS_STRING) {
    if (!(typ & ISSTRING)) compileerror("Expected string expression");
    return text;
  }
  if (typ & ISSTRING) compileerror("Expected numeric expression");
  std::string v = text;
  if (typ & ISFLOAT) {
    if (cls == CLASS_INT64 || cls == CLASS_UINT32) v = notecall("vxr") + v + ")";
    else if (cls == CLASS_UINT64) v = notecall("vxr_longdouble_to_uint64") + v + ")";
    else if (cls == CLASS_INT32) v = notecall("vxr_double_to_long") + v + ")";
  }
  // Both sides of the comparison need the same precision: 0.1 as a double differs from 0.1 held in
  // a float selector, and the cast makes them equal.
  if (cls == CLASS_FLOAT) v = "(float)(" + v + ")";
  if (cls == CLASS_DOUBLE) v = "(double)(" + v + ")";
  return v;
}

bool isrelation(const std::string &w) {
  return w == "=" || w == "<>" || w == ">" || w == "<" || w == ">=" || w == "<=";
}

// Takes the C++ spelling, so "=" and "<>" must already be "==" and "!="; whatever is not listed
// falls through to less-or-equal.
std::string stringcompare(const std::string &relation) {
  if (relation == "==") return "vxs_equal";
  if (relation == "!=") return "vxs_notequal";
  if (relation == ">") return "vxs_greaterthan";
  if (relation == "<") return "vxs_lessthan";
  if (relation == ">=") return "vxs_greaterorequal";
  return "vxs_lessorequal";
}

// The test of one CASE item, words first to last of the statement.
std::string itemtest(Statement &s, int32 first, int32 last, const std::string &selector, int32 cls) {
  // Two commas in a row arrive here as an empty range: in CASE 1,,2 the second item would run from
  // word 4 to word 3.
  if (last < first) compileerror("Expected expression");
  int32 depth = 0, to = 0;
  for (int32 i = first; i <= last; i++) {
    std::string w = s.word(i);
    if (w == "(") depth++;
    else if (w == ")") depth--;
    else if (w == "TO" && depth == 0 && !to) to = i;
  }
  int32 typ = 0;
  LayoutBuilder layout;
  if (to) {
    if (to == first || to == last) compileerror("Expected expression TO expression");
    std::string lower = compilevalue(s, first, to - 1, typ, layout);
    addlayout(s, layout);
    lower = casevalue(lower, typ, cls);
    std::string upper = compilevalue(s, to + 1, last, typ, layout);
    addlayout(s, "TO");
    addlayout(s, layout);
    upper = casevalue(upper, typ, cls);
    if (cls == CLASS_STRING) {
      // These two calls are made for the call record alone, since the text below spells out both
      // function names itself.
      notecall("vxs_greaterorequal");
      notecall("vxs_lessorequal");
      return "(vxs_greaterorequal(" + selector + "," + lower + ")&&vxs_lessorequal(" + selector + "," + upper + "))";
    }
    // With selector sc_7 and the ends 1 and 5 this gives ((sc_7>=(1))&&(sc_7<=(5))), so both ends
    // belong to the range.
    return "((" + selector + ">=(" + lower + "))&&(" + selector + "<=(" + upper + ")))";
  }
  std::string relation = "==";
  std::string w = s.word(first);
  if (w == "IS" || isrelation(w)) {
    // IS may be left out. In CASE IS > 5 the relation is word 3 and the value starts at word 4; in
    // CASE > 5 they are words 2 and 3. The layout shows IS in both cases.
    int32 op = w == "IS" ? first + 1 : first;
    if (last - op < 1 || !isrelation(s.word(op))) compileerror("Expected IS =,<>,>,<,>=,<= expression");
    relation = s.word(op);
    addlayout(s, "IS");
    addlayout(s, relation);
    // Translated only after the layout has taken the BASIC spelling.
    if (relation == "=") relation = "==";
    if (relation == "<>") relation = "!=";
    first = op + 1;
  }
  std::string value = compilevalue(s, first, last, typ, layout);
  addlayout(s, layout);
  value = casevalue(value, typ, cls);
  if (cls == CLASS_STRING) return notecall(stringcompare(relation)) + selector + "," + value + ")";
  return "(" + selector + relation + "(" + value + "))";
}

// The line is read before enterblock moves the level, so a branch left open is reported at the
// line of its SELECT CASE.
int32 pushcase(int16 kind) {
  int32 line = compiler.pass.blockline[compiler.pass.blocklevel];
  int32 level = enterblock();
  compiler.pass.blocktype[level] = kind;
  compiler.pass.blockline[level] = line;
  return level;
}

// Ends the open CASE branch on top of the stack.
void closecase() {
  // Popping first brings the SELECT entry to the top, whose number names the end label. The jump
  // stands inside the branch's braces, so a branch that ran skips the later tests.
  compiler.pass.blocklevel--;
  std::string end = "sc_" + number(compiler.pass.blocknumber[compiler.pass.blocklevel]) + "_end";
  statementjumps("goto " + end + ";", {end}, BlockShape::none());
  statementline("}", BlockShape::closes());
}

bool selecttop() {
  int16 kind = compiler.pass.blocklevel ? compiler.pass.blocktype[compiler.pass.blocklevel] : 0;
  return kind >= BLOCK_SELECT && kind <= BLOCK_SELECT + 7;
}

}  // namespace

void compileselectcase(Statement &s) {
  MainModule &m = compiler.mainmodule;
  statementlabel(s);
  if (s.count < 2 || s.word(2) != "CASE") compileerror("Expected CASE");
  if (s.count == 2) compileerror("Expected SELECT CASE expression");
  LayoutBuilder shown;
  Elements e = fixoperationorder(s.tokens, 3, s.count, shown);
  addlayout(s, "SELECT");
  addlayout(s, "CASE");
  addlayout(s, shown);
  int32 typ = 0;
  std::string selector = evaluate(e, typ);
  int64 n = nextserial();
  int32 level = enterblock();
  // Zero means that the selector sits in the temporary sc_n; any other value is the identifier of
  // a plain variable, which the CASE tests read directly.
  compiler.pass.blockcounter[level] = 0;
  int32 cls = typeclass(typ);
  std::string sc = "sc_" + number(n);
  if ((typ & ISVARREF) && !(typ & (ISUDTTYPE | ISARRAYREF))) {
    compiler.pass.blockcounter[level] =
        (int32)std::stol(selector.substr(0, selector.find(compiler.referenceseparator)));
  } else {
    // An array element or a member of a user type is read into the temporary once; the class is
    // then taken again from typ as it stands after that read.
    if (typ & ISVARREF) {
      selector = referencevalue(selector, typ, 0);
      cls = typeclass(typ);
    }
    compiler.routines.inhand(compiler.pass.currentsubname).statics = true;
    if (cls == CLASS_STRING) {
      // The string object comes from the static declaration's initialiser, and vxs_set fills it
      // each time the statement runs.
      declarationline(true, "vxs *", sc, notecall("vxs_new") + "0,0)", false);
      statementline(notecall("vxs_set") + sc + "," + selector + ");", BlockShape::none());
    } else {
      declarationline(true, std::string(classctype[cls]) + " ", sc, "", true);
      statementline(sc + "=" + selector + ";", BlockShape::none());
    }
    // The string temporaries may be freed only now, after the selector's value has been stored.
    if (compiler.line.statement.stringtempflag) statementline(m.cleanupcalltext + "0);", BlockShape::none());
  }
  compiler.pass.blockline[level] = compiler.pass.sourceline;
  // The kind carries the class to the CASE statements: an int64 selector is stored as 10 + 1 = 11,
  // and compilecase subtracts 10 again.
  compiler.pass.blocktype[level] = (int16)(BLOCK_SELECT + cls);
  compiler.pass.blocknumber[level] = n;
  s.eventcheck = 1;
}

void compilecase(Statement &s) {
  addlayout(s, "CASE");
  if (compiler.pass.blocklevel && compiler.pass.blocktype[compiler.pass.blocklevel] == BLOCK_CASEELSE)
    compileerror("Expected END SELECT");
  bool closing = compiler.pass.blocklevel && compiler.pass.blocktype[compiler.pass.blocklevel] == BLOCK_CASE;
  // The first CASE has no branch to close and keeps the indentation; later ones end the branch
  // before them, which must happen before selecttop can find the SELECT entry.
  if (closing) {
    s.indentdown = 1;
    closecase();
  }
  if (!selecttop()) compileerror("CASE without SELECT CASE");
  if (s.count == 1) compileerror("Expected CASE expression");
  int32 select = compiler.pass.blocklevel;
  int32 cls = compiler.pass.blocktype[select] - BLOCK_SELECT;
  std::string selector = "sc_" + number(compiler.pass.blocknumber[select]);
  if (compiler.pass.blockcounter[select]) {
    int32 t = 0;
    selector = referencevalue(integertext(compiler.pass.blockcounter[select]), t, 0);
  }
  // CASE ELSE writes no C++ block: its statements are reached when no earlier branch has jumped to
  // the end label.
  if (s.count == 2 && s.token(2).kind == TokenKind::CaseElse) {
    pushcase(BLOCK_CASEELSE);
    addlayout(s, "ELSE");
    return;
  }
  statementlabel(s);
  std::string test;
  int32 depth = 0, first = 2;
  for (int32 i = 2; i <= s.count; i++) {
    std::string w = s.word(i);
    if (w == "(") depth++;
    if (w == ")") depth--;
    // A comma inside brackets belongs to a call or an index and does not end the item. CASE 1,3 is
    // split into word 2 and word 4, whose tests are joined with "||".
    bool comma = w == "," && depth == 0;
    if (!comma && i < s.count) continue;
    if (first > 2) {
      addcomma(s);
      test += "||";
    }
    test += itemtest(s, first, comma ? i - 1 : i, selector, cls);
    first = i + 1;
    if (comma && i == s.count) compileerror("Expected expression");
  }
  // The clean-up wraps the joined test once, so that temporaries of every item live until the
  // whole test has been evaluated.
  if (compiler.line.statement.stringtempflag) test = cleanupcall(test);
  nextmainline(MainLine::Condition, !callssince(0).any());
  statementline("if (" + enteredonerror(test) + "){", BlockShape::opens(BlockKind::Other));
  pushcase(BLOCK_CASE);
  s.eventcheck = 1;
}

void compileendselect(Statement &s) {
  int16 kind = compiler.pass.blocklevel ? compiler.pass.blocktype[compiler.pass.blocklevel] : 0;
  // A CASE branch still needs its jump and brace, whereas CASE ELSE opened no brace and is just
  // popped.
  if (kind == BLOCK_CASE) closecase();
  else if (kind == BLOCK_CASEELSE) compiler.pass.blocklevel--;
  if (!selecttop()) compileerror("END SELECT without SELECT CASE");
  // The jumps written by closecase land here, behind the last branch.
  labelline("sc_" + number(compiler.pass.blocknumber[compiler.pass.blocklevel]) + "_end");
  compiler.pass.blocklevel--;
  addlayout(s, "END");
  addlayout(s, "SELECT");
}
