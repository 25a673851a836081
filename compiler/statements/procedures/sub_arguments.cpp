// The arguments of a statement-style call. A built-in statement may ask for a
// whole array (-3) or any variable (-4), which it receives as a byte element of
// their memory; every other argument goes by the routine's parameter type, by
// reference or as a value (convertsubargument).
#include "compiler/statements/procedures/proc_internal.h"
#include "compiler/expr/expr.h"
#include "compiler/statements/procedures/procedures.h"
#include <cctype>

namespace {

constexpr int32 ARRAYARGUMENT = -3;
constexpr int32 VARIABLEARGUMENT = -4;

// A bare name given where a built-in wants an array: the whole array it names.
Elements wholearray(const Elements &a) {
  if (a.size() != 1 || a[0].empty()) return a;
  const std::string &word = a[0];
  auto search = [&](const std::string &name) {
    for (int32 i : IdMatches(name)) {
      (void)i;
      if (compiler.tables.currentrecord.arrayelementtype &&
          !(compiler.tables.currentrecord.arrayelementtype & ISSTRING))
        return true;
    }
    return false;
  };
  if (search(word)) return {word, "(", ")"};
  std::string bare = word;
  if (!splitsymbol(bare).empty()) return a;
  char first = char(std::toupper(uint8(word[0])));
  int32 letter = first == '_' ? 27 : (first >= 'A' && first <= 'Z') ? first - 'A' + 1 : 0;
  if (letter == 0) return a;
  std::string named = word + compiler.pass.defaultsuffix[letter];
  if (search(named)) return {named, "(", ")"};
  return a;
}

}  // namespace

void proceduretrace(const std::string &line) { emit(Fragment::Trace, line); }

bool subargument(SubCall &call, int32 i, bool leftout, SubLayout &layout, std::string &text) {
  ProcedureState &p = compiler.procedures;
  IdEntry &routine = compiler.tables.calltargetid;
  const Elements a = compiler.mainmodule.separgs[i];
  int32 t = routine.argtypes[i - 1];
  auto prepare = [&](const Elements &list) {
    LayoutBuilder shown;
    Elements e = fixoperationorder(list, shown);
    if (layout.showargument) layout.argument(shown);
    return e;
  };

  if (t == ARRAYARGUMENT) {
    if (leftout) compileerror("Expected array name");
    text = evaluatetotyp(prepare(wholearray(a)), MEMORY_TOEND);
    return true;
  }
  if (t == VARIABLEARGUMENT) {
    if (p.fieldmode) return false;
    if (leftout) compileerror("Expected variable name/array element");
    Elements e = prepare(a);
    if (call.firstword == "GET" || call.firstword == "PUT") {
      int32 u = 0;
      std::string ref = evaluate(e, u);
      if ((u & ISSTRING) && !(u & ISFIXEDLENGTH)) {
        std::string rest = call.text.substr(call.runtimename.size());
        call.runtimename += "2";
        call.text = call.runtimename + rest;
        if (call.firstword == "GET") {
          text = (u & ISVARREF) ? referencevalue(ref, u, 0) : ref;
          return true;
        }
      }
    }
    text = evaluatetotyp(e, MEMORY_BLOCK);
    return true;
  }
  bool painttile = call.runtimename == "sub_paint" && i == 3;
  if (leftout) {
    // A left-out PAINT colour picks the colour form of the two.
    text = painttile ? "(uint32)0" : "NULL";
    return true;
  }
  Elements e = prepare(a);
  if (call.runtimename == "sub_paint" && i == 5) {
    // PAINT's background must be a string; a number still builds and is refused
    // when the statement runs, like every background of the colour form.
    int32 u = 0;
    evaluate(e, u);
    if (!(u & ISSTRING)) {
      text = "(vxs*)NULL";
      return true;
    }
  }
  bool bracketed = a.size() > 1 && a[0] == "(";
  if (painttile) {
    // PAINT's third argument is a colour or a tile pattern string.
    int32 u = 0;
    evaluate(e, u);
    if (u & ISSTRING) t = ISSTRING;
  }
  int32 typ = 0;
  StoredArgument stored;
  text = convertsubargument(routine, call.routine, i, t, e, bracketed, typ, &stored);
  if (stored.stored && !painttile) call.stored.push_back(stored.value);
  if (painttile) text = ((typ & ISSTRING) ? "(vxs*)" : "(uint32)") + text;
  return true;
}
