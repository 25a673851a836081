// CALL ABSOLUTE and CALL INTERRUPT / INTERRUPTX: calls of the runtime's emulated
// machine. ABSOLUTE passes the offsets of its arguments in the data segment (a
// value goes through a conventional-memory temporary, a variable outside it is
// held there for the call); INTERRUPT passes the
// interrupt number and the memory of the two register records.
#include "compiler/statements/procedures/procedures.h"
#include "compiler/expr/expr.h"
#include <vector>

namespace {

// The arguments between the brackets (elements 4 to count - 1), as written,
// split at the commas of bracket depth 0.
std::vector<Elements> callarguments(const Statement &s) {
  std::vector<Elements> args(1);
  for (int32 i = 4, l = 0; i < s.count; i++) {
    std::string e = s.word(i);
    if (e == "," && l == 0) {
      args.emplace_back();
      continue;
    }
    l = e == "(" ? l + 1 : e == ")" ? l - 1 : l;
    args.back().push_back(s.casedword(i));
  }
  return args;
}

void compileinterrupt(Statement &s, const std::string &name) {
  bool withcall = !compiler.procedures.callwithoutkeyword;
  std::string text;
  LayoutBuilder layout;
  std::string written = s.casedword(2);
  std::vector<Elements> args = callarguments(s);
  for (size_t i = 0; i < args.size() && i < 3; i++) {
    LayoutBuilder shown;
    Elements e = fixoperationorder(args[i], shown);
    if (i == 0) {
      if (withcall) layout.assign("CALL").spaced(written).joined("(").joined(shown);
      else layout.assign(written).spaced(shown);
      text += evaluatetotyp(e, 64);
    } else {
      layout.joined(",").spaced(shown);
      text += "," + evaluatetotyp(e, MEMORY_TOEND);
    }
  }
  if (args.size() != 3) compileerror("Expected CALL INTERRUPT (interrupt-no, inregs, outregs)");
  emitplain(Fragment::Main, notecall(name == "INTERRUPT" ? "call_interrupt" : "call_interruptx") + text + ");");
  if (withcall) layout.joined(")");
  appendlayout(s, layout);
}

// A value passed to CALL ABSOLUTE: a temporary in conventional memory, taken on
// first use and reused afterwards; returns the text of its offset.
std::string absolutetemporary(const Elements &e, int32 typ) {
  std::string ctype = "int64", value;
  int32 size = 8;
  if ((typ & ISFLOAT) && (typ & TYPESIZEMASK) == 32) {
    ctype = "float";
    size = 4;
    value = evaluatetotyp(e, TYPESINGLE - ISPOINTER);
  } else if (typ & ISFLOAT) {
    ctype = "double";
    value = evaluatetotyp(e, TYPEDOUBLE - ISPOINTER);
  } else {
    value = evaluatetotyp(e, TYPEINTEGER64 - ISPOINTER);
  }
  std::string p = "pass" + std::to_string(nextserial());
  cmemtemporary(p, ctype, size);
  return "(uint16)(((uint8*)&(*" + p + "=" + value + "))-((uint8*)dblock))";
}

void compileabsolute(Statement &s) {
  LayoutBuilder layout("CALL");
  layout.spaced("ABSOLUTE").joined("(");
  // The first argument follows the bracket, each other one a comma and a blank.
  auto lay = [&](int32 i, const LayoutBuilder &shown) {
    if (i == 0) layout.joined(shown);
    else layout.spaced(shown);
  };
  std::vector<Elements> args = callarguments(s);
  int32 k = int32(args.size()) - 1;
  for (int32 i = 0; i < k; i++) {
    if (args[i].empty()) compileerror("Expected expression before , or )");
    LayoutBuilder shown;
    Elements e = fixoperationorder(args[i], shown);
    lay(i, shown);
    layout.joined(",");
    int32 typ = 0;
    evaluate(e, typ);
    std::string text;
    bool varstring = (typ & ISSTRING) && !(typ & ISFIXEDLENGTH);
    if ((typ & ISPOINTER) && (typ & ISVARREF)) {
      // VARPTR places the variable in conventional memory (a pass that asks for
      // that is compiled again); array data, and the variable behind a
      // parameter, may still lie outside dblock.
      Elements varptr{"VARPTR", "("};
      varptr.insert(varptr.end(), e.begin(), e.end());
      varptr.push_back(")");
      text = evaluatetotyp(varptr, TYPEUINTEGER - ISPOINTER);
      if (!varstring && !compiler.tables.recompile) {
        std::string block = evaluatetotyp(e, MEMORY_BLOCK);
        text = notecall("call_absolute_hold") + block + ")";
      }
    } else {
      text = absolutetemporary(e, typ);
    }
    emitplain(Fragment::Main, "call_absolute_offsets[" + std::to_string(i) + "]=" + text + ";");
  }
  LayoutBuilder shown;
  Elements e = fixoperationorder(args[k], shown);
  lay(k, shown);
  layout.joined(")");
  std::string address = evaluatetotyp(e, TYPEUINTEGER - ISPOINTER);
  emitplain(Fragment::Main, notecall("call_absolute") + std::to_string(k) + "," + address + ");");
  appendlayout(s, layout);
}

}  // namespace

bool compilemachinecall(Statement &s) {
  if (s.count < 5 || s.word(1) != "CALL") return false;
  std::string name = s.word(2);
  if (name == "ABSOLUTE") compileabsolute(s);
  else if (name == "INTERRUPT" || name == "INTERRUPTX") compileinterrupt(s, name);
  else return false;
  return true;
}
