// evaluatefunc: the frame of a FUNCTION call, built-in or the program's own. It checks
// the argument count against the record, splits the arguments at the commas outside
// brackets, gives each to the special cases and the general conversion, and joins the
// results into a call of the function's C++ name.
//
// A built-in with an argument layout may leave out one argument: the one whose "?"
// first closes an optional block. It is passed as NULL, and the call ends with the
// passed flag (0 when an argument was left out, 1 otherwise).
#include <string_view>
#include "compiler/expr/call_internal.h"
#include "compiler/builtins/builtins.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

int32 referenceid(const std::string &ref) {
  return int32(std::atol(ref.substr(0, ref.find(compiler.referenceseparator[0])).c_str()));
}

std::string referencepart(const std::string &ref, int32 n) {
  const char sep = compiler.referenceseparator[0];
  size_t start = 0;
  for (int32 k = 0; k < n; k++) {
    size_t p = ref.find(sep, start);
    if (p == std::string::npos) return "";
    start = p + 1;
  }
  size_t end = ref.find(sep, start);
  return ref.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void argumentvalue(CallArgument &a) {
  if (a.type & ISVARREF) a.text = referencevalue(a.text, a.type, 0);
}

namespace {

// The number of the parameter whose "?" first closes an optional block, 0 for none.
int32 omittableposition(const std::string &arglayout) {
  int32 count = 0;
  std::string l = arglayout + " ";
  for (size_t i = 0; i + 1 < l.size(); i++) {
    if (l[i] != '?') continue;
    count++;
    if (l[i + 1] == ']') return count;
  }
  return 0;
}

void checkcount(CallFrame &f, int32 argcount) {
  const std::string layout = bas::rtrim(f.func.arglayout);
  if (!layout.empty()) {
    f.passedflag = true;
    if (argcount < f.func.argcount - 1 || argcount > f.func.argcount)
      compileerror("Incorrect number of arguments passed to function");
    f.omitted = argcount == f.func.argcount ? 0 : omittableposition(layout);
    return;
  }
  if (f.is("ASC") && argcount == 2) return;  // ASC(text, position)
  if (argcount != f.func.argcount) compileerror("Incorrect number of arguments passed to function");
}

// An argument through the special cases and the conversion.
ArgStep compileargument(CallFrame &f, CallArgument &a) {
  if (a.elements.empty()) compileerror("Expected expression before , or )");
  ArgStep step = inlinebefore(f, a);
  if (step != ArgStep::Next) return step;
  a.text = evaluate(a.elements, a.type);
  step = inlineafter(f, a);
  if (step != ArgStep::Next) return step;
  convertargument(f, a);
  return ArgStep::Finished;
}

// Walks the arguments; false when a special case built the whole call.
bool compilearguments(CallFrame &f, const Span &el) {
  if (f.func.argcount == 0) return true;
  if (el.empty()) {
    f.call += "NULL";
    return true;
  }
  if (el[el.size() - 1] == ","sv) compileerror("Expected expression before , or )");
  // Where each argument with an effect lies in the call text.
  struct Placed {
    size_t at, length;
  };
  std::vector<Placed> effects;
  int32 param = 1;
  size_t start = 0, n = el.size();
  for (size_t i = 0; i < n; i = el.after(i) + 1) {
    if (i == start && param == f.omitted) {
      f.call += "NULL,";
      param++;
    }
    bool last = el.after(i) + 1 == n;
    if (!last && el[i] != ","sv) continue;
    CallArgument a;
    a.param = param;
    a.paramtype = param <= 100 ? f.func.argtypes[param - 1] : 0;
    a.nelereq = param <= 100 ? f.func.nelereq[param - 1] : 0;
    size_t end = last ? n : i;
    a.elements = el.part(start, end);
    a.bracketed = a.elements.size() >= 2 && a.elements[0] == "("sv;
    size_t mark = callmark();
    ArgStep step = compileargument(f, a);
    if (step == ArgStep::Complete) return false;
    if (f.func.libraryroutine) libraryargument(a);
    f.lastargtype = a.type;
    if (!f.subcall && callssince(mark).effect()) effects.push_back({f.call.size(), a.text.size()});
    if (a.stored && !f.func.libraryroutine) f.stored.push_back(a.storedvalue);
    else f.onlystored = false;
    f.call += a.text;
    if (!last) f.call += ",";
    start = i + 1;
    param++;
    if (last && param == f.omitted) {
      f.call += ",NULL";
      param++;
    }
  }
  if (effects.size() >= 2) {
    f.onlystored = false;  // the call names the locals
    std::string call;
    size_t from = 0;
    for (size_t k = 0; k < effects.size(); k++) {
      std::string local = "vxarg" + std::to_string(k + 1);
      f.sequence += "auto " + local + "=" + f.call.substr(effects[k].at, effects[k].length) + ";";
      call += f.call.substr(from, effects[k].at - from) + local;
      from = effects[k].at + effects[k].length;
    }
    f.call = call + f.call.substr(from);
  }
  return true;
}

}  // namespace

// A DECLARE LIBRARY routine takes C strings, bare call names and NULL pointers.
void libraryargument(CallArgument &a) {
  if (a.text.compare(0, 3, "(  ") == 0) a.text = runtimenamepart(a.text);
  if (a.paramtype != -1 && (a.paramtype & ISSTRING)) a.text = "(char*)(" + a.text + ")->chr";
  std::string t = a.text;
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  if (t == "0"sv) a.text = "NULL";
}

std::string evaluatefunc(const Span &args, int32 argcount, int32 &typ) {
  CompilerState &c = compiler;
  if (c.debugmode)
    debugtrace("evaluatingfunction:" + bas::rtrim(compiler.tables.currentrecord.lookupname) + ":" + args.traced());
  CallFrame f(typ);
  f.func = compiler.tables.currentrecord;
  f.funcindex = compiler.tables.currentrecordindex;
  f.name = bas::rtrim(f.func.lookupname);
  f.dollar = bas::rtrim(f.func.requiredsuffix) == "$"sv;
  typ = f.func.returntype;
  if (bas::rtrim(f.func.runtimename) == "func_stub"sv) compileerror("Command not implemented");
  if (!f.func.builtinflag && !f.func.libraryroutine)
    compiler.routines.inhand(compiler.pass.currentsubname)
        .calls.insert(runtimenamepart(bas::rtrim(f.func.runtimename)));
  if (f.func.builtinflag || f.func.libraryroutine) compiler.expr.failpoints++;

  checkcount(f, argcount);
  std::string callee = bas::rtrim(f.func.runtimename);
  f.call = callee + "(";
  if (compilearguments(f, args)) {
    if (f.is("UBOUND") || f.is("LBOUND")) {
      completebounds(f);
    } else {
      if (f.passedflag) f.call += f.omitted ? ",0" : ",1";
      f.call += ")";
      // A built-in's row is an entry below the program's own.
      CallKind kind = f.funcindex <= builtinrecordcount ? CallKind::Builtin : CallKind::Routine;
      // Only the calls that a statement reads back keep their argument text.
      if (callee == "func_chr"sv || callee == "vxs_str"sv || callee == "func_tab"sv || callee == "func_spc"sv)
        notecall(callee, kind, {f.call.substr(callee.size() + 1, f.call.size() - callee.size() - 2)});
      else notecall(callee, kind);
      // A call of the program's own routine with values alone: its record, for
      // the twin pass, and its call's fact.
      bool values = kind == CallKind::Routine && !f.func.libraryroutine && f.onlystored && !f.stored.empty() &&
                    !f.omitted && !f.passedflag;
      if (values) compiler.line.statement.valuecalls.push_back({runtimenamepart(callee), f.call, f.stored});
      compiler.line.statement.calls.back().values = values;
    }
  }
  adjustresulttype(f);
  if (f.func.libraryroutine && f.call.compare(0, 11, "(  char*  )") == 0)
    f.call = notecall("vxs_new_txt") + f.call + ")";
  if (!f.sequence.empty()) f.call = "({" + f.sequence + f.call + ";})";
  if (c.debugmode) debugtrace("evaluatefunc:out:" + f.call);
  return f.call;
}
