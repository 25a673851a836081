// Statement-style calls: a statement whose first word names a SUB, the program's
// own or a built-in statement, is a call of the routine's C++ name, unless it is
// an assignment to a variable or array element of the same name. The arguments are
// taken apart by the routine's argument layout (separatearguments), each becomes
// C++ text (sub_arguments.cpp), and the statement's layout is rebuilt from the
// matched layout tokens and the arguments' own layouts.
#include "compiler/statements/procedures/procedures.h"
#include "compiler/statements/procedures/proc_internal.h"
#include "compiler/builtins/builtins.h"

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

// The layout as separator-joined tokens: a blank is the element separator, a join
// the join separator.
void SubLayout::tokens(const std::string &text, bool lastargument) {
  const std::string &blank = compiler.elementseparator, &join = compiler.joinseparator;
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
    std::string current;
    std::string body = layout;
    if (!body.empty() && body.compare(body.size() - blank.size(), blank.size(), blank) == 0) current = blank;
    else if (!body.empty() && body.compare(body.size() - join.size(), join.size(), join) == 0) current = join;
    body.erase(body.size() - current.size());
    bool endsinword = !body.empty() && wordchar(body.back());
    std::string ornone = current.empty() ? join : current;
    std::string before, after;
    if (wordchar(token[0]) && (endsinword || afterargument)) before = blank, after = join;
    else if (token == "=") before = blank, after = blank;
    else if (token == "#") before = blank, after = join;
    else if (token == ",") before = ornone, after = blank;
    else if (text.substr(p) == std::string(1, '\0')) before = ornone, after = token == "STEP" ? join : blank;
    else before = ornone, after = join;
    if (timerorkey && lastargument && token != ")" && before == join) before = blank;
    layout = body + before + token + after;
    afterargument = false;
  }
}

void SubLayout::argument(const std::string &part) {
  const std::string &blank = compiler.elementseparator, &join = compiler.joinseparator;
  if (!layout.empty() && layout.compare(layout.size() - join.size(), join.size(), join) == 0) {
    std::string body = layout.substr(0, layout.size() - join.size());
    size_t start = body.find_last_of(blank + join);
    start = start == std::string::npos ? 0 : start + 1;
    if (start < body.size() && wordchar(body[start])) layout = body + blank;
  }
  layout += part;
  afterargument = true;
}

std::string compilesubcall(int32 routine, const Statement &s) {
  int32 count = s.count;
  CompilerState &c = compiler;
  MainModule &m = compiler.mainmodule;
  ProcedureState &p = compiler.procedures;
  const std::string &blank = c.elementseparator, &join = c.joinseparator;
  getid(routine);
  compiler.tables.calltargetid = compiler.tables.currentrecord;
  SubCall call;
  call.routine = routine;
  call.runtimename = bas::rtrim(compiler.tables.calltargetid.runtimename);
  call.firstword = bas::ucase(s.word(1));
  if (call.runtimename == "sub_stub") compileerror("Command not implemented");
  int32 argcount = compiler.tables.calltargetid.argcount;
  if (count > 1 && argcount == 0) compileerror("SUB does not require any arguments");

  compiler.argumentmatch.layouterrorflag = 0;
  int32 mask = 0;
  int32 maskflag = separatearguments(s.words(2, count), s.casedwords(2, count), mask);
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
    for (int32 i = 1; i <= argcount; i++) proceduretrace(integertext(i) + ":" + m.separgs[i]);
    proceduretrace("separgslayout:");
    for (int32 i = 1; i <= argcount + 1; i++) proceduretrace(integertext(i) + ":" + m.separgslayout[i]);
  }

  SubLayout layout;
  layout.timerorkey = call.runtimename == "sub_timer" || call.runtimename == "sub_key";
  std::string name =
      bas::rtrim(compiler.tables.calltargetid.displayname) + bas::rtrim(compiler.tables.calltargetid.requiredsuffix);
  if (p.callform == 1) layout.layout = "CALL" + blank + name + join + "(" + join;
  else if (p.callform == 2) layout.layout = "CALL" + blank + name + blank;
  else layout.layout = name + (layout.timerorkey ? join : blank);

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
    if (!subargument(call, i, leftout[i] != 0, layout, text)) break;
    if (i > 1) call.text += ",";
    call.text += text;
  }
  layout.tokens(m.separgslayout[argcount + 1], false);
  if (maskflag) call.text += "," + integertext(mask);
  call.text += ");";
  emit(Fragment::Main, call.text);
  if (compiler.line.statement.stringtempflag) emit(Fragment::Main, m.cleanupcalltext + "0);");

  std::string &l = layout.layout;
  if (!l.empty() && (l.compare(l.size() - blank.size(), blank.size(), blank) == 0 ||
                     l.compare(l.size() - join.size(), join.size(), join) == 0))
    l.erase(l.size() - 1);
  if (p.callform == 1) l += join + ")";
  if (c.debugmode) proceduretrace("SUB layout:[" + l + "]");
  return l;
}
