// The main pass: the generated files of the temporary folder, the loop over the
// source lines (metacommands, the tokens, CASE ELSE, labels), the statement
// start with its dotted names and dispatch, the event-check framing of every
// statement, and the end of each line ($INCLUDE lines, the reformatted layout).
#include <string_view>
#include <algorithm>
#include "compiler/main/passes.h"
#include "compiler/main/prepass.h"
#include "compiler/main/console.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

void trace(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

// What every statement's end resets, with its check or without one.
void statementdone() {
  compiler.line.ifthenopened = 0;
  if (compiler.line.statement.arrayreferenceflag == 1) compiler.line.statement.arrayreferenceflag = 0;
}

std::string folderfile(Fragment f) { return compiler.mainmodule.tempfolder + fragmentname(f); }

void openoutput(Fragment f) { openfragment(f, folderfile(f), COMPILERFILE_OUTPUT); }

}  // namespace

// The ELSE of every CASE, ELSE pair is marked, so that the single-line IF split
// never takes it for its own.
void markcaseelse(std::vector<Token> &line) {
  for (size_t i = 1; i < line.size(); i++) {
    if (line[i].upper == "ELSE"sv && line[i - 1].upper == "CASE"sv) line[i].kind = TokenKind::CaseElse;
  }
}

namespace {

bool beginsname(const std::string &e) {
  int c = bas::asc(e);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// A variable or array of a user type goes by that name.
bool isudtname(const std::string &name) {
  for (int32 i : IdMatches(bas::ucase(name))) {
    (void)i;
    int32 t = compiler.tables.currentrecord.arrayelementtype ? compiler.tables.currentrecord.arrayelementtype
                                                             : compiler.tables.currentrecord.vartype;
    if (t & ISUDTTYPE) return true;
  }
  return false;
}

// Dotted names: a "." that does not reach into a user type joins its two
// neighbours into one name token that holds the dot.
void joindottednames(Statement &st) {
  int32 n = st.count;
  bool dotted = false;
  for (int32 i = 2; i < n && !dotted; i++) dotted = st.casedword(i) == "."sv;
  if (!dotted) return;
  const std::vector<Token> &e = st.tokens;
  std::vector<Token> built;
  std::vector<bool> joined;  // the token was joined by a dot
  int32 s = 0;
  for (size_t i = 0; i < e.size(); i++) {
    const Token &x = e[i];
    if (s == 1) {
      built.push_back(x);
      joined.push_back(false);
      s = 2;
      continue;
    }
    if (x.text == "."sv && i + 1 < e.size() && !built.empty()) {
      const std::string &p = built.back().text;
      if (s == 2 || p == ")"sv || isudtname(p)) {
        built.push_back(x);
        joined.push_back(false);
        s = 1;
        continue;
      }
      if (!beginsname(p) && !joined.back()) compileerror("Invalid '.'");
      Token &name = built.back();
      name.text += "." + e[i + 1].text;
      name.upper += "." + e[i + 1].upper;
      name.kind = TokenKind::Name;
      joined.back() = true;
      i++;
      s = 0;
      continue;
    }
    built.push_back(x);
    joined.push_back(false);
    s = 0;
  }
  st.settokens(built);
}

// The include file of the line opens; its lines are read one at a time.
void startinclude(LineContext &mp) {
  CompilerState &c = compiler;
  if (compiler.pass.includelevel == 0) {
    mp.savedcomment = c.line.commentlayout;
    mp.savedlayoutvalid = c.line.layoutvalid;
    mp.savedlayout = c.line.layout;
  }
  compiler.pass.openfailmarker = -2;
  openinclude(compiler.pass.includerequested);
  compiler.pass.openfailmarker = 0;
}

// The reformatted line and the request that hands it back.
void finishlayout(LineContext &mp) {
  CompilerState &c = compiler;
  if (c.debugmode) {
    trace("[layout check]");
    trace("[" + mp.originalline + "]");
    trace("[" + c.line.layout.text() + "]");
    trace(integertext(c.line.layoutvalid));
    trace("[end layout check]");
  }
  if (!c.line.commentlayout.empty()) appendlayout(c.line.commentlayout);
  int32 indent = std::min(mp.lineindentlevel, compiler.pass.blocklevel);
  if (compiler.pass.typeblockstate == 2) indent++;
  if (compiler.pass.libraryblockstate == 2) indent++;
  LayoutBuilder shown(std::string(indent > 0 ? indent : 0, ' '));
  if (c.line.layoutvalid) shown.append(c.line.layout);
  else shown.append(mp.originalline);
  c.line.layout = shown;
  if (c.line.continued) c.line.layout.clear();
  compiler.editorexchange.pendingrequest = editorrequestof(REQUEST_LINEDONE);
}

// The end of a whole line: the next included line when one waits (true, in
// includedline), else the layout.
bool endofwholeline(LineContext &mp, std::string &includedline) {
  CompilerState &c = compiler;
  if (!compiler.pass.includerequested.empty()) startinclude(mp);
  if (compiler.pass.includelevel > 0) {
    if (nextincludeline(includedline)) return true;
    c.line.layoutvalid = mp.savedlayoutvalid;
    c.line.layout = mp.savedlayout;
    c.line.commentlayout = mp.savedcomment;
  }
  finishlayout(mp);
  return false;
}

}  // namespace

void checklineshape(const std::vector<Token> &line) {
  int32 depth = 0, statement = 0;
  for (const Token &t : line) {
    const std::string &e = t.text;
    bool single = e.size() == 1;
    if (single && e[0] == ':') statement = 0;
    else if (++statement > MAXSTATEMENTELEMENTS)
      compileerror("Statement too long (at most " + std::to_string(MAXSTATEMENTELEMENTS) +
                   " names, numbers, strings and symbols)");
    if (single && e[0] == '(' && ++depth > MAXBRACKETDEPTH)
      compileerror("Too many nested brackets (at most " + std::to_string(MAXBRACKETDEPTH) + ")");
    if (single && e[0] == ')') depth--;
  }
}

namespace {

// One line from its text to the end of its last statement.
void compileline(LineContext &mp, const std::string &line) {
  CompilerState &c = compiler;
  compiler.pass.prepassactive = 0;
  compiler.line.statement.stringtempflag = 0;
  mp.ifthenopened = 0;
  mp.ifconditionopen = mp.openlineifs = mp.openlineelses = mp.implicitendif = 0;
  mp.continueat = 0;
  if (compiler.pass.dynamicrequested == 1) {
    compiler.pass.dynamicrequested = 0;
    compiler.pass.dynamicarrays = 1;
  }
  if (compiler.pass.staticrequested == 1) {
    compiler.pass.staticrequested = 0;
    compiler.pass.dynamicarrays = 0;
  }
  compiler.pass.sourceline++;
  mp.statementcolumn = 0;
  c.line.layout.clear();
  c.line.layoutvalid = 1;
  c.line.continued = 0;
  if (!c.linefed && !line.empty() && ++mp.dotcounter > 99) {
    mp.dotcounter = 0;
    consoleprintinline(".");
  }
  mp.trimmedline = bas::ltrim(bas::rtrim(line));
  mp.source = SourceLine();
  compiler.pass.prepassline = mp.originalline = mp.trimmedline;
  c.line.commentlayout.clear();
  mp.lineindentlevel = compiler.pass.blocklevel;
  compiler.pass.errorfragment = "[INFORMATION UNAVAILABLE]";
  if (mp.trimmedline.empty()) return;
  trace("########" + mp.trimmedline + "########");
  if (mp.trimmedline[0] == '$') {
    std::string u = bas::ucase(mp.trimmedline);
    if (u == "$CHECKING:OFF"sv || u == "$CHECKING:ON"sv) {
      mp.checkingoff = u == "$CHECKING:OFF"sv ? 1 : 0;
      c.line.layout.assign(u);
      return;
    }
  }
  mp.linedataoffset = compiler.pass.databytecount;
  std::string text = mp.trimmedline;
  lineformat(text, mp.source);
  std::vector<Token> &tokens = mp.source.tokens;
  if (tokens.empty()) return;
  // Columns of the line as written, before its blanks were trimmed.
  int32 lead = (int32)(bas::rtrim(line).size() - mp.trimmedline.size());
  for (Token &t : tokens)
    if (t.column > 0) t.column += lead;
  checklineshape(tokens);
  markcaseelse(tokens);
  if (!definelabels()) return;
  std::vector<Token> statement;
  for (;;) {
    // A statement that shows no layout leaves the line as written.
    if (collectstatement(statement) && !compilestatement(statement)) c.line.layoutvalid = 0;
    if (mp.continueat == 0) break;
  }
}

}  // namespace

void startmainpass() {
  CompilerState &c = compiler;
  // Both roads start the main pass outside any TYPE or DECLARE LIBRARY block.
  compiler.startmainpass();
  if (!c.linefed) c.sourcepos = 1;
  // The main pass gives each CONST its value again.
  for (int32 i = 1; i <= compiler.tables.constantlast; i++) compiler.tables.constantset[i] = 0;

  openoutput(Fragment::DataBytes);
  closefragment(Fragment::DataBytes);
  openfragment(Fragment::DataBytes, folderfile(Fragment::DataBytes), COMPILERFILE_BINARY);
  openoutput(Fragment::Main);
  openoutput(Fragment::Data);
  openoutput(Fragment::Prototypes);
  openoutput(Fragment::Free);
  openoutput(Fragment::RunLine);
  openoutput(Fragment::Errors);
  emitblock(Fragment::Errors, "if (error_occurred){ error_occurred=0;", BlockShape::none().open(BlockKind::Other));
  openoutput(Fragment::Chain);
  closefragment(Fragment::Chain);
  openoutput(Fragment::InputChain);
  closefragment(Fragment::InputChain);
  openoutput(Fragment::OnTimer);
  openoutput(Fragment::OnTimerJump);
  openoutput(Fragment::OnKey);
  openoutput(Fragment::OnKeyJump);
  openoutput(Fragment::OnStrig);
  openoutput(Fragment::OnStrigJump);
  openoutput(Fragment::Return);
  openreturndispatch(true);
  enterreturndispatch();
  emitjumps(Fragment::Main, compiler.positions.recordlabel(0), {}, "S_0", BlockShape::none());
  if (c.linefed) compiler.editorexchange.pendingrequest = editorrequestof(REQUEST_FEEDAGAIN);
}

void compilesourceline(const std::string &line) {
  LineContext &mp = compiler.line;
  compileline(mp, line);
  std::string included;
  if (endofwholeline(mp, included)) {
    if (compiler.linefed) {
      compiler.editorexchange.pendingrequest = editorrequestof(REQUEST_GIVENLINE, included);
    } else {
      // The console road reads the included lines at once.
      do compileline(mp, included);
      while (endofwholeline(mp, included));
    }
  }
}

bool consolemainpassrun() {
  for (;;) {
    std::string line = nextsourceline();
    if (line == "\r"sv) break;
    compilesourceline(line);
  }
  return endofpass();
}

namespace {

// Whether none of a statement's calls can fail, and it frees no string
// temporaries after its store (its one line, its last, then records its end).
bool cannotfail(const std::vector<CallFact> &calls) {
  for (const CallFact &c : calls)
    if (c.canfail || c.name == "vxs_cleanup"sv) return false;
  return true;
}

// A statement of one line that cannot fail (every call it wrote on record, none
// of them able to fail, no string temporary to free after it), that jumps
// nowhere, writes no label and asks for no check of its own, is never retried:
// it needs no frame, and an event waits for the next check (the next statement
// that can fail, a label's, a loop's). Alone in a loop it is in the loop's own
// check; an event trap's handler reads the same variables as it would here. Its
// frame's start (start, written at frame of main.txt) goes; false where it stays.
bool unframed(const Statement &s, bool onrecord, size_t jumps, int32 main, int64 frame, const char *start) {
  const LineContext &mp = compiler.line;
  if (mp.checkingoff || !onrecord || s.eventcheck || mp.statementlabelset || compiler.jumps.written.size() != jumps ||
      !cannotfail(mp.statement.calls))
    return false;
  // (a line of several, a brace, say, would not tell the statement's end)
  std::string line = compilerfilelastline(main), opener = std::string(start) + "\r\n";
  if (compilerfilelength(main) != frame + (int64)(opener.size() + line.size() + 2) ||
      !compilerfileerase(main, frame, opener))
    return false;
  // Its end is recorded by its line, where the cut of a long function may end a
  // segment.
  CheckRecord &r = compiler.checks[line];
  r.kind = CheckKind::Unchecked, r.line = compiler.pass.sourceline, r.statement = s.statementnumber;
  compiler.paths.statementopen = false;  // ended without a check
  statementdone();
  return true;
}

}  // namespace

bool compilestatement(const std::vector<Token> &tokens) {
  LineContext &mp = compiler.line;
  mp.statementlabelset = 0;
  // The calls of the statement before stay on record for the passes after this one,
  // and tell whether the routine it lay in takes from the pools: a call of one of
  // the program's routines (or a library's) puts back what it takes.
  RoutineRecord &inhand = compiler.routines.inhand(compiler.pass.currentsubname);
  for (CallFact &c : mp.statement.calls) {
    if (!inhand.takes && c.kind != CallKind::Routine && (c.temporary || c.address)) {
      const std::vector<std::string> &library = compiler.routines.libraryroutines;
      inhand.takes = std::find(library.begin(), library.end(), c.name) == library.end();
    }
    c.arguments.clear();
    compiler.calls.push_back(std::move(c));
  }
  mp.statement.calls.clear();
  mp.statement.recorded = true;
  compiler.looplines.pending.clear();
  mp.statement.plainstore = false;
  mp.statement.temporariestaken.clear();
  mp.statement.valuecalls.clear();
  mp.statementcolumn = tokens.empty() ? 0 : tokens[0].column;
  mp.statement.tailform = false;
  mp.statement.stringtempflag = 0;  // each statement frees its own temporaries
  Statement s;
  s.settokens(tokens);
  compiler.pass.errorfragment = s.upper;
  trace(s.upper);
  if (s.count == 0) return false;
  joindottednames(s);
  std::string first = s.word(1);
  if (s.count == 1 && first == "'"sv) return true;
  // Statements that are not framed.
  if (first == "DATA"sv && s.count <= 2) {
    compiledata(s);
    return s.layoutset;
  }
  if (compiledeclarationstatement(s)) return s.layoutset;
  s.statementnumber = ++mp.statementnumber;
  s.checkingoff = mp.checkingoff;
  s.lineif = first == "ELSE"sv ? mp.openlineifs > 0 : mp.implicitendif;
  s.afterthen = mp.ifthenopened;
  if (compileblockstatement(s)) return s.layoutset;  // ended by the statement itself
  int32 main = fragmentfileno(Fragment::Main);
  int64 frame = compilerfilelength(main);
  // The frame repeats the statement where a RESUME may retry it.
  const char *start = compiler.retries ? "do{" : "{";
  if (!mp.checkingoff) {
    nextmainline(MainLine::StatementStart);
    emitblock(Fragment::Main, start,
              compiler.retries ? BlockShape::none().open(BlockKind::Loop).framing().ending('{')
                               : BlockShape::none().open(BlockKind::Other).framing().alone());
  }
  size_t jumps = compiler.jumps.written.size();
  if (compileframedstatement(s)) {
    if (!unframed(s, s.callsonrecord, jumps, main, frame, start)) statementending();
    return s.layoutset;
  }
  // An assignment records every call it writes (a function of the runtime that
  // returns at once, a routine of the program, which can fail).
  compilelet(s);
  mp.statement.tailform = mp.statement.plainstore;
  if (!unframed(s, true, jumps, main, frame, start)) statementending();
  return s.layoutset;
}

void statementending() {
  LineContext &mp = compiler.line;
  statementdone();
  if (mp.checkingoff) return;
  std::string check;
  CheckRecord record;
  record.line = compiler.pass.sourceline;
  if (mp.statementlabelset) {
    mp.statementlabelset = 0;
    std::string label = "S_" + integertext(mp.statementnumber);
    PositionedLine line;
    line.add("if(vxevent){").check(compiler.pass.sourceline);
    // The retry of the condition, where a RESUME may ask for one.
    if (compiler.retries) line.add(";if(r)goto ").label(mp.statementnumber);
    line.add(";}");
    check = compiler.positions.record(std::move(line));
    record.kind = CheckKind::Condition, record.statement = mp.statementnumber;
    notemark(UseKind::Event, "", "evnt(" + integertext(compiler.pass.sourceline) + ");");
    nextmainline(MainLine::Check);
    if (compiler.retries) emitjumps(Fragment::Main, check, {label}, "", BlockShape::none().ending('}'));
    else emitblock(Fragment::Main, check, BlockShape::none().ending('}'));
  } else {
    record.loop = compiler.retries;
    PositionedLine line;
    if (record.loop) line.add("if(!vxevent)break;").check(compiler.pass.sourceline).add(";}while(r);");
    else line.add("if(vxevent){").check(compiler.pass.sourceline).add(";}}");
    check = compiler.positions.record(std::move(line));
    notemark(UseKind::Event, "", "evnt(" + integertext(compiler.pass.sourceline) + ");");
    nextmainline(MainLine::Check);
    if (record.loop) emitblock(Fragment::Main, check, BlockShape::none().leave(BlockStep::Break).close().framing());
    else emitblock(Fragment::Main, check, BlockShape::none().close().framing().ending('}'));
  }
  CheckRecord &r = compiler.checks[check];
  r.kind = record.kind, r.line = record.line, r.statement = record.statement, r.loop = record.loop;
  CheckPaths &paths = compiler.paths;
  if (record.kind == CheckKind::Condition) {
    // The condition's facts where the check follows it.
    bool follows = paths.recent[1] == MainLine::IfCondition || paths.recent[1] == MainLine::Condition;
    r.quiet = follows && paths.conditionquiet;
    r.afteracheck = follows && paths.conditionafter;
    paths.lastcondition = check;
  } else {
    RoutineRecord *routine = compiler.routines.current(compiler.pass.currentsubname);
    paths.statementchecked(check, r, mp.statement.tailform, mp.statement.calls, routine ? routine->name : "",
                           compiler.jumps.written, compiler.checks);
  }
}
