// Statement-style calls: a statement whose first word names a SUB, the program's
// own or a built-in statement, is a call of the routine's C++ name, unless it is
// an assignment to a variable or array element of the same name. The arguments are
// taken apart by the routine's argument layout (separatearguments), each becomes
// C++ text (sub_arguments.cpp), and the statement's layout is rebuilt from the
// matched layout tokens and the arguments' own layouts.
#include "compiler/statements/procedures/procedures.h"
#include "compiler/statements/procedures/proc_internal.h"
#include "compiler/builtins/builtins.h"
#include "compiler/expr/expr.h"

namespace {

bool wordchar(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

// True when an "=" after the first element makes the statement an assignment.
bool isassignment(const IdEntry &e, const Statement &s) {
  int32 count = s.count;
  if (count >= 2 && bas::rtrim(e.arglayout).compare(0, 1, "=") != 0 && s.word(2).compare(0, 1, "=") == 0) return true;
  if (count >= 3 && s.word(2) == "(") {
    int32 depth = 1;
    for (int32 i = 3; i <= count; i++) {
      const std::string &el = s.word(i);
      if (el == "(") depth++;
      if (el == ")") depth--;
      if (depth == 0) {
        if (i == count) return false;
        if (s.word(i + 1) == "=") return true;
      }
    }
  }
  return false;
}

// The newest records of PRINT and LPRINT name the statements for the lookup only:
// the statements compile through their own compiler, which CALL never reaches.
bool statementonlyrecord(const IdEntry &e) {
  std::string name = bas::rtrim(e.runtimename);
  return name == "vxs_print" || name == "vxs_lprint";
}

}  // namespace

int32 subcallrecord(const Statement &s) {
  if (s.count < 1) return 0;
  const std::string &first = s.word(1);
  std::string name = first == "?" ? "PRINT" : first;
  const std::string &next = s.word(2);
  int32 index = 0;
  for (int32 i : IdMatches(name, next)) {
    if (compiler.tables.currentrecord.routinekind == 2) {
      index = i;
      break;
    }
  }
  if (!index) {
    if (compiler.procedures.callform) compileerror("Expected CALL sub-name [(...)]");
    return 0;
  }
  if (compiler.procedures.callform) {
    if (statementonlyrecord(compiler.tables.currentrecord)) compileerror("Expected CALL sub-name [(...)]");
    return index;
  }
  std::string written = name;
  std::string suffix = splitsymbol(written);
  bool dollar = bas::rtrim(compiler.tables.currentrecord.requiredsuffix).compare(0, 1, "$") == 0;
  if (dollar ? suffix != "$" : !suffix.empty()) return 0;
  if (isassignment(compiler.tables.currentrecord, s)) return 0;
  return index;
}

void SubLayout::tokens(const std::string &text, bool lastargument) {
  using End = LayoutBuilder::End;
  size_t p = 0;
  while (p < text.size()) {
    uint8 n = uint8(text[p]);
    if (n == 0) {
      showargument = false;
      p++;
      continue;
    }
    std::string token = text.substr(p + 1, n);
    p += 1 + n;
    End current = layout.ends();
    layout.droptrailing();
    bool endsinword = wordchar(layout.lastchar());
    End ornone = current == End::Text ? End::Join : current;
    End before, after;
    if (wordchar(token[0]) && (endsinword || afterargument)) before = End::Blank, after = End::Join;
    else if (token == "=") before = End::Blank, after = End::Blank;
    else if (token == "#") before = End::Blank, after = End::Join;
    else if (token == ",") before = ornone, after = End::Blank;
    else if (text.substr(p) == std::string(1, '\0')) before = ornone, after = token == "STEP" ? End::Join : End::Blank;
    else before = ornone, after = End::Join;
    if (timerorkey && lastargument && token != ")" && before == End::Join) before = End::Blank;
    (before == End::Blank ? layout.blank() : layout.join()).append(token);
    if (after == End::Blank) layout.blank();
    else layout.join();
    afterargument = false;
  }
}

void SubLayout::argument(const LayoutBuilder &part) {
  // A join after a word becomes a blank before the argument.
  if (layout.ends() == LayoutBuilder::End::Join) {
    std::string word = layout.droptrailing().lastword();
    if (!word.empty() && wordchar(word[0])) layout.blank();
    else layout.join();
  }
  layout.append(part);
  afterargument = true;
}

LayoutBuilder compilesubcall(int32 routine, const Statement &s) {
  int32 count = s.count;
  CompilerState &c = compiler;
  MainModule &m = compiler.mainmodule;
  ProcedureState &p = compiler.procedures;
  getid(routine);
  compiler.tables.calltargetid = compiler.tables.currentrecord;
  SubCall call;
  call.routine = routine;
  call.runtimename = bas::rtrim(compiler.tables.calltargetid.runtimename);
  call.firstword = bas::ucase(s.word(1));
  if (call.runtimename == "sub_stub") compileerror("Command not implemented");
  if (!compiler.tables.calltargetid.builtinflag && !compiler.tables.calltargetid.libraryroutine)
    compiler.routines.inhand(compiler.pass.currentsubname).calls.insert(runtimenamepart(call.runtimename));
  int32 argcount = compiler.tables.calltargetid.argcount;
  if (count > 1 && argcount == 0) compileerror("SUB does not require any arguments");

  compiler.argumentmatch.layouterrorflag = 0;
  int32 mask = 0;
  int32 maskflag = separatearguments(s.tokens, 2, count, mask);
  if (compiler.argumentmatch.layouterrorflag) compileerror(compiler.argumentmatch.layouterrormessage);
  if (m.separgs.size() < size_t(argcount) + 2) {
    m.separgs.resize(argcount + 2);
    m.separgslayout.resize(argcount + 2);
  }
  for (int32 i = 1; i <= 60 && size_t(i) < m.separgs.size(); i++) m.separgs[i].clear();
  for (int32 i = 1; i <= 61 && size_t(i) < m.separgslayout.size(); i++) m.separgslayout[i].clear();
  std::vector<int16> leftout(argcount + 2, 0);
  for (int32 i = 1; i <= argcount; i++) {
    m.separgs[i] = compiler.argumentmatch.matchedargs[i];
    leftout[i] = compiler.argumentmatch.matchedleftout[i];
  }
  for (int32 i = 1; i <= argcount + 1; i++) m.separgslayout[i] = compiler.argumentmatch.matchedlayout[i];
  if (c.debugmode) {
    proceduretrace("separgs:");
    for (int32 i = 1; i <= argcount; i++) proceduretrace(integertext(i) + ":" + elementlist(m.separgs[i]));
    proceduretrace("separgslayout:");
    for (int32 i = 1; i <= argcount + 1; i++) proceduretrace(integertext(i) + ":" + m.separgslayout[i]);
  }

  SubLayout layout;
  layout.timerorkey = call.runtimename == "sub_timer" || call.runtimename == "sub_key";
  std::string name =
      bas::rtrim(compiler.tables.calltargetid.displayname) + bas::rtrim(compiler.tables.calltargetid.requiredsuffix);
  if (p.callform == 1) layout.layout.assign("CALL").spaced(name).joined("(").join();
  else if (p.callform == 2) layout.layout.assign("CALL").spaced(name).blank();
  else if (layout.timerorkey) layout.layout.assign(name).join();
  else layout.layout.assign(name).blank();

  call.text = call.runtimename + "(";
  p.fieldmode = 0;
  if (call.runtimename == "sub_get" || call.runtimename == "sub_put") {
    int32 variable = 3;
    if (!leftout[variable]) {
      mask &= ~compiler.argumentmatch.matchedpassbit[variable];
    } else {
      bool get = call.runtimename == "sub_get";
      p.fieldmode = get ? 1 : 2;
      call.text = get ? "field_get(" : "field_put(";
    }
  }

  for (int32 i = 1; i <= argcount; i++) {
    layout.showargument = true;
    layout.tokens(m.separgslayout[i], i == argcount);
    std::string text;
    size_t stored = call.stored.size();
    if (!subargument(call, i, leftout[i] != 0, layout, text)) break;
    if (call.stored.size() == stored) call.onlystored = false;
    if (i > 1) call.text += ",";
    call.text += text;
  }
  // A call of the program's own SUB with values alone: its record, for the twin
  // that takes them by value.
  bool ownsub = !compiler.tables.calltargetid.builtinflag && !compiler.tables.calltargetid.libraryroutine;
  bool values = call.onlystored && !call.stored.empty() && !maskflag && ownsub;
  if (values)
    compiler.line.statement.valuecalls.push_back({runtimenamepart(call.runtimename), call.text + ")", call.stored});
  layout.tokens(m.separgslayout[argcount + 1], false);
  if (maskflag) call.text += "," + integertext(mask);
  call.text += ");";
  // (noted once its arguments are written)
  const IdEntry &target = compiler.tables.calltargetid;
  notecall(call.text.substr(0, call.text.find('(')), target.builtinflag      ? CallKind::Builtin
                                                     : target.libraryroutine ? CallKind::Runtime
                                                                             : CallKind::Routine);
  // A statement of one call of the program's SUB, with values alone or not.
  compiler.line.statement.calls.back().values = values;
  // A call of a SUB of the program's or a library's records all it writes.
  if (!target.builtinflag) compiler.line.statement.recorded = true;
  compiler.line.statement.tailform = ownsub;
  emitplain(Fragment::Main, call.text);
  if (compiler.line.statement.stringtempflag) emitplain(Fragment::Main, cleanupline());

  LayoutBuilder &l = layout.layout;
  l.droptrailing();
  if (p.callform == 1) l.joined(")");
  if (c.debugmode) proceduretrace("SUB layout:[" + l.text() + "]");
  return l;
}
