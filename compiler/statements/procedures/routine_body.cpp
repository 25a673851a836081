// SUB and FUNCTION bodies in the main pass: the header becomes the C++ function's
// head with one pointer parameter per BASIC parameter and the prologue; the
// routine's declarations, releases and GOSUB returns go to files of its own
// (data N, free N, ret N); END SUB / END FUNCTION writes the epilogue and undoes
// the routine's SHARED marks and suffix swaps. Library routines are declared by
// the DECLARE LIBRARY code.
#include "compiler/expr/expr.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"

namespace {

// The routine number is part of the file name, so each routine gets its own file; a second call
// with the same number starts that file again.
void reopen(Fragment f, int32 routine) {
  closefragment(f);
  openfragment(f, compiler.mainmodule.tempfolder + fragmentname(f, routine), COMPILERFILE_OUTPUT);
}

// Splits the words between the header's brackets at the commas of depth 0; each
// parameter's words as written.
std::vector<std::vector<std::string>> parameterlists(const Statement &st, int32 count) {
  std::vector<std::vector<std::string>> params;
  // Word 3 is the opening bracket and word count the closing one, so SUB f () has four words and
  // no parameters. The caller has already taken a trailing STATIC off count.
  if (count <= 4) return params;
  if (st.casedword(count - 1) == ",") compileerror("Expected , ... )");
  std::vector<std::string> current;
  int32 depth = 0;
  for (int32 i = 4; i <= count - 1; i++) {
    const std::string &el = st.casedword(i);
    if (el == "(") depth++;
    if (el == ")") depth--;
    // Depth keeps an array's brackets with its parameter: a(), b AS LONG gives the lists "a ( )"
    // and "b AS LONG".
    if (el == "," && depth == 0) {
      if (current.empty()) compileerror("Expected ... ,");
      params.push_back(current);
      current.clear();
      continue;
    }
    current.push_back(el);
  }
  if (current.empty()) compileerror("Expected ... ,");
  params.push_back(current);
  return params;
}

// DECLARE SUB and DECLARE FUNCTION outside library blocks: every routine is known
// from its own header already, so the line is only laid out.
void declarelayout(const Statement &st, LayoutBuilder &layout) {
  layout.assign("DECLARE").spaced(st.word(2));
  std::string previous;
  bool typewords = false;  // the words after AS name a type
  for (int32 i = 3; i <= st.count; i++) {
    std::string el = st.casedword(i);
    const std::string &u = st.word(i);
    // Word 4 is the bracket that opens the parameter list and keeps a blank before it; a later "("
    // belongs to an array and joins its name, as in DECLARE SUB f (a(), b AS LONG).
    bool joined = el == "," || el == ")" || previous == "(" || (el == "(" && i > 4);
    // The flag is cleared before the test below and set after it, so type words turn upper case up
    // to the next comma or bracket, and the next parameter's name keeps its spelling.
    if (el == "," || el == ")") typewords = false;
    if (typewords || u == "AS" || u == "BYVAL" || u == "STATIC" || u == "ALIAS") el = u;
    if (u == "AS") typewords = true;
    if (joined) layout.joined(el);
    else layout.spaced(el);
    previous = el;
  }
}

}  // namespace

bool compileroutineheader(Statement &st) {
  int32 count = st.count;
  LayoutBuilder &layout = st.layout;
  std::string keyword = st.word(1);
  if (compiler.pass.libraryblockstate) return false;
  if (keyword == "DECLARE" && count >= 3 && (st.word(2) == "SUB" || st.word(2) == "FUNCTION")) {
    declarelayout(st, layout);
    return true;
  }
  if (keyword != "SUB" && keyword != "FUNCTION") return false;
  int16 kind = keyword == "FUNCTION" ? 1 : 2;
  if (!bas::rtrim(compiler.pass.currentsubname).empty()) compileerror("Expected END SUB/FUNCTION before " + keyword);
  std::string name, suffix;
  int32 routine = findheaderroutine(st, kind, name, suffix);
  // A copy is kept because the declarations below replace currentrecord with the variable they
  // declare, while the routine's own record is still needed for its return type and array
  // parameters.
  compiler.tables.calltargetid = compiler.tables.currentrecord;
  layout.assign(keyword).spaced(name + suffix);
  if (count >= 3 && st.word(3) == "ALIAS") compileerror("ALIAS can only be used with DECLARE LIBRARY");

  if (!compiler.pass.mainmoduleclosed) closemainmodule();
  openblockreport();
  compiler.pass.currentsubname = bas::rtrim(compiler.tables.calltargetid.runtimename);
  compiler.pass.currentsubline = compiler.pass.sourceline;
  // The number must go up before the three files are opened, as it names them. The END statement
  // reads the same number again to include ret N and free N.
  compiler.pass.currentsubnumber++;
  routineserials(true);
  // A SUB leaves this empty, and the END code then writes no return; without the clearing it would
  // inherit the text of an earlier FUNCTION.
  compiler.procedures.returntext.clear();
  std::string n = integertext(compiler.pass.currentsubnumber);
  reopen(Fragment::Data, compiler.pass.currentsubnumber);
  reopen(Fragment::Free, compiler.pass.currentsubnumber);
  reopen(Fragment::Return, compiler.pass.currentsubnumber);
  compiler.pass.declarefile = Fragment::Data;
  openreturndispatch(false);

  std::string cname = runtimenamepart(bas::rtrim(compiler.tables.calltargetid.runtimename));
  RoutineRecord record;
  record.name = cname;
  record.number = compiler.pass.currentsubnumber;
  std::string head;
  if (kind == 2) {
    head = "void " + cname + "(";
  } else {
    std::string t = ctypename(compiler.tables.calltargetid.returntype, "");
    // A string result is returned as a pointer, so the head begins "vxs* name(", while a numeric
    // type is returned by value.
    if (t == "vxs") t = "vxs*";
    head = t + " " + cname + "(";
    std::string rname = name, rsuffix = suffix;
    if (rsuffix.empty()) rsuffix = compiler.pass.defaultsuffix[defaultletterentry(name)];
    compiler.line.statement.functionresultdeclaration = 1;
    Elements scalar;
    // Hides the statement's layout on purpose of scope: what declarevariable lays out for the
    // result variable does not reach the header's own layout. The parameter declarations below do
    // the same.
    LayoutBuilder layout;
    declarevariable(rname, rsuffix, 0, scalar, layout);
    compiler.line.statement.functionresultdeclaration = 0;
    // Starts the free file again after the result variable was declared. That file is included
    // ahead of returntext, so a release of the result in it would run before the result is
    // returned.
    reopen(Fragment::Free, compiler.pass.currentsubnumber);
    int32 typ = compiler.tables.currentrecord.vartype + ISVARREF;
    std::string ref = integertext(compiler.tables.currentrecordindex);
    // returntext is built now, while the result variable is the current record, and written by
    // compileroutineend. A string passes through vxs_maketmp first and its pointer is returned;
    // another type returns its value.
    if (compiler.tables.calltargetid.returntype & ISSTRING) {
      std::string v = referencevalue(ref, typ, 1);
      compiler.procedures.returntext = notecall("vxs_maketmp") + v + ");return " + v + ";";
    } else {
      compiler.procedures.returntext = "return " + referencevalue(ref, typ, 0) + ";";
    }
  }

  int32 staticroutine = 0;
  if (st.word(count) == "STATIC") {
    staticroutine = 1;
    // With STATIC taken off, word count is the closing bracket again, which the checks below and
    // parameterlists rely on.
    count--;
  }
  if (count > 2) {
    if (st.word(3) != "(") compileerror("Expected (");
    if (st.word(count) != ")") compileerror("Expected )");
    layout.spaced("(");
  }
  std::vector<std::vector<std::string>> params = parameterlists(st, count);
  // A parameter may take the name of a main-level CONST.
  struct LocalNames {
    // Tying the flag to an object clears it however the function is left. It stays set until the
    // end of the function, not just for the parameter loop.
    LocalNames() { compiler.line.statement.localdeclaration = 1; }
    ~LocalNames() { compiler.line.statement.localdeclaration = 0; }
  } localnames;
  for (size_t p = 0; p < params.size(); p++) {
    int32 position = int32(p) + 1;
    compiler.line.statement.paramowner = routine;
    compiler.line.statement.paramindex = int16(position);
    if (p > 0) head += ",";
    const std::vector<std::string> &words = params[p];
    std::string first = words[0];
    if (bas::ucase(first) == "BYVAL") compileerror("BYVAL can currently only be used with DECLARE LIBRARY");
    std::string pname = first;
    std::string psuffix = splitsymbol(pname);
    if (!isvalidname(pname)) compileerror("Invalid name");
    // method is 1 when typetext will be a suffix or the default type for the name's first letter,
    // and 0 when it comes from the words after AS.
    int32 method = psuffix.empty() ? 0 : 1;
    if (p == 0) layout.joined(first);
    else layout.spaced(first);
    bool array = false;
    std::string typetext;
    int32 state = 0;  // 0 start, 1 inside brackets, 2 after brackets, 3 type words
    // For b() AS _UNSIGNED LONG the state goes 0, 1, 2, 3 and typetext ends as "_UNSIGNED LONG".
    // Words between the brackets are laid out but not used; the bounds are set further down. A
    // word that fits no state is a syntax error.
    for (size_t w = 1; w < words.size(); w++) {
      const std::string &word = words[w];
      std::string u = bas::ucase(word);
      if (state == 3) {
        typetext += (typetext.empty() ? "" : " ") + u;
      } else if (u == "(" && state == 0) {
        array = true;
        state = 1;
        layout.joined("(");
      } else if (u == ")" && state == 1) {
        state = 2;
        layout.joined(")");
      } else if (state == 1) {
        layout.spaced(word);
      } else if (u == "AS" && (state == 0 || state == 2)) {
        state = 3;
      } else {
        compileerror("Syntax error");
      }
    }
    // State 1 here means the array bracket was never closed.
    if (state == 1) compileerror("Syntax error");
    if (state == 3) {
      // A type may be given once: x% AS LONG is refused, and so is AS with nothing after it.
      if (!psuffix.empty() || typetext.empty()) compileerror("Syntax error");
      int32 code = typenamecode(typetext);
      if (code == 0) compileerror("Undefined type");
      std::string shown = typetext;
      if (code & ISUDTTYPE) shown = bas::rtrim(compiler.tables.udtdisplayname[code & 511]);
      layout.spaced("AS").spaced(shown);
    } else if (!psuffix.empty()) {
      typetext = psuffix;
    } else {
      typetext = compiler.pass.defaulttypename[defaultletterentry(pname)];
      method = 1;
    }
    if (array) {
      // A need of 2 stores 2 in nele and declares the bounds "2"; a need of 0 means the count is
      // not known, so nele becomes 1 and the bounds "?". The record goes back into idtable before
      // the declaration.
      uint8 need = compiler.tables.calltargetid.nelereq[p];
      compiler.tables.calltargetid.nele[p] = need ? need : 1;
      compiler.tables.idtable[routine] = compiler.tables.calltargetid;
      compiler.line.statement.paramdeclaration = 1;
      Elements bounds{need ? integertext(need) : "?"};
      LayoutBuilder layout;
      declarevariable(pname, typetext, method, bounds, layout);
      compiler.line.statement.paramdeclaration = 0;
      int32 typ = compiler.tables.currentrecord.arrayelementtype + ISVARREF + ISARRAYREF;
      std::string rn = referencevalue(integertext(compiler.tables.currentrecordindex), typ, 1);
      // An array arrives as a ptrszint pointer whatever its element type, so the element type
      // appears in the variable's record but not in the C++ head.
      head += "ptrszint*" + rn;
      record.parameters.push_back({"ptrszint", rn, true});
    } else {
      compiler.line.statement.paramdeclaration = 1;
      Elements scalar;
      LayoutBuilder layout;
      declarevariable(pname, typetext, method, scalar, layout);
      compiler.line.statement.paramdeclaration = 0;
      int32 vt = compiler.tables.currentrecord.vartype;
      // The conventional-memory flag is masked out for the type name only; vt keeps it for the
      // string code below. A user-defined type becomes void before the empty test, so it passes as
      // void*.
      std::string t = ctypename(vt & ~ISINCONVENTIONALMEMORY, "");
      if (vt & ISUDTTYPE) t = "void";
      if (t.empty()) compileerror("Cannot find C type to return array data");
      int32 typ = vt + ISVARREF;
      std::string rn = referencevalue(integertext(compiler.tables.currentrecordindex), typ, 1);
      head += t + "*" + rn;
      record.parameters.push_back({t, rn, true});
      if (t == "vxs") {
        std::string k = integer64text(nextserial());
        std::string o = "oldstr" + k;
        // A parameter that SADD or VARSEG needs in conventional memory gets its
        // copy there whatever the argument was.
        std::string in_cmem = (vt & ISINCONVENTIONALMEMORY) ? "1" : o + "->cmem_descriptor";
        // oldstr stays NULL when the argument is used directly, and the release code tests exactly
        // that.
        emitdeclaration(Fragment::Data, false, "vxs*", o, "NULL", true);
        const BlockShape opens = BlockShape::opens(BlockKind::Other), plain = BlockShape::none(),
                         closes = BlockShape::closes();
        // A temporary, fixed-length or read-only argument is replaced by a private copy, so the
        // body can change its parameter freely. The lines go to the data file, which runs at the
        // start of the function.
        for (const auto &line : std::vector<std::pair<std::string, BlockShape>>{
                 {"if(" + rn + "->tmp||" + rn + "->fixed||" + rn + "->readonly){", opens},
                 {o + "=" + rn + ";", plain},
                 {"if (" + in_cmem + "){", opens},
                 {rn + "=vxs_new_cmem(" + o + "->len,0);", plain},
                 {"}else{", BlockShape::elseline()},
                 {rn + "=vxs_new(" + o + "->len,0);", plain},
                 {"}", closes},
                 {"memcpy(" + rn + "->chr," + o + "->chr," + o + "->len);", plain},
                 {"}", closes}})
          emitblock(Fragment::Data, line.first, line.second);
        // For a fixed-length argument the copy's final value is written back through oldstr; a
        // temporary or read-only one gets nothing back. Then the copy is freed, not the caller's
        // string.
        for (const auto &line : std::vector<std::pair<std::string, BlockShape>>{
                 {"if(" + o + "){", opens},
                 {"if(" + o + "->fixed)vxs_set(" + o + "," + rn + ");", plain},
                 {"vxs_free(" + rn + ");", plain},
                 {"}", closes}})
          emitblock(Fragment::Free, line.first, line.second);
      }
    }
    if (p + 1 < params.size()) layout.joined(",");
  }
  // Reset so that variables declared in the body are not taken for parameters of this routine.
  compiler.line.statement.paramowner = 0;
  compiler.line.statement.paramindex = 0;
  if (count > 2) layout.joined(")");
  if (staticroutine) layout.spaced("STATIC");
  emit(Fragment::Prototypes, head + ");");
  emitblock(Fragment::Main, head + "){", BlockShape::opens(BlockKind::Other));
  record.head = head + "){";
  record.prototype = head + ");";
  record.staticroutine = staticroutine != 0;
  // These two entries describe the locals emitted a few lines below; their names and types must be
  // kept in step.
  record.framelocals = {{"uint8 *", "tmp_mem_static_pointer", false}, {"uint32", "tmp_cmem_sp", false}};
  compiler.routines.routines.push_back(record);
  // runtime/generated_locals.h
  emitblock(Fragment::Main, "ZELV_STATEMENT_LOCALS;", BlockShape::none().as(FrameLine::CountedFrame));
  // The two locals remember how far both memory pools were filled on entry, ahead of the data
  // file, whose code may take more. The END code winds the pools back to them.
  BlockShape save = BlockShape::none().as(FrameLine::PoolSave);
  emitdeclaration(Fragment::Main, false, "uint8 *", "tmp_mem_static_pointer", "mem_static_pointer", false, save);
  emitdeclaration(Fragment::Main, false, "uint32 ", "tmp_cmem_sp", "cmem_sp", false, save);
  emitinclude(Fragment::Main, "data" + n + ".txt");
  nextmainline(MainLine::RoutineStart);
  // Placed behind the data file, so that an error during the prologue skips the body but still
  // reaches the releases, with the oldstr variables already set up.
  emitjumps(Fragment::Main, "if (new_error) goto exit_subfunc;", {"exit_subfunc"}, "", BlockShape::none());
  enterreturndispatch();
  // Holds for the whole body: the value stays until compileroutineend sets it back to 0.
  compiler.line.statement.staticdeclaration = staticroutine ? 2 : 0;
  return true;
}

bool compileroutineend(Statement &st) {
  int32 count = st.count;
  LayoutBuilder &layout = st.layout;
  if (count != 2 || st.word(1) != "END") return false;
  std::string word = st.word(2);
  if (word != "SUB" && word != "FUNCTION") return false;
  if (bas::rtrim(compiler.pass.currentsubname).empty()) compileerror("END " + word + " without " + word);
  openblockreport();
  layout.assign("END").spaced(word);
  compiler.pass.staticarrays.clear();
  compiler.line.statement.staticdeclaration = 0;
  std::string n = integertext(compiler.pass.currentsubnumber);
  nextmainline(MainLine::RoutineEnd);
  // Normal flow jumps over the included ret file, which is there for RETURN. Body and error exits
  // meet at exit_subfunc, so the free file runs for both.
  emitjumps(Fragment::Main, "goto exit_subfunc;", {"exit_subfunc"}, "", BlockShape::none());
  emitinclude(Fragment::Main, "ret" + n + ".txt");
  emitlabel(Fragment::Main, "exit_subfunc");
  emitinclude(Fragment::Main, "free" + n + ".txt");
  // The saved pointer is restored if it lies within the current pool; otherwise the pool starts
  // again at mem_static.
  emitblock(Fragment::Main,
            "if ((tmp_mem_static_pointer>=mem_static)&&(tmp_mem_static_pointer<=mem_static_limit)) "
            "mem_static_pointer=tmp_mem_static_pointer; else mem_static_pointer=mem_static;",
            BlockShape::none().as(FrameLine::PoolRestore));
  emitblock(Fragment::Main, "cmem_sp=tmp_cmem_sp;", BlockShape::none().as(FrameLine::PoolRestore));
  // (a return of a value, whose braces are those of its call)
  if (!compiler.procedures.returntext.empty())
    emitblock(Fragment::Main, compiler.procedures.returntext, BlockShape::none());
  // Closes the C++ function. A FUNCTION's return stands just before it, after the releases and
  // pool restores, since nothing behind a return would run.
  emitblock(Fragment::Main, "}", BlockShape::closes());
  // A return point the routine does not hold (a GOSUB of its caller's) stays pending.
  emitblock(Fragment::Return, "}", BlockShape::closes());
  // The ret file is completed here although its include line is already out: the include only
  // names the file, so its text can still grow.
  emitblock(Fragment::Return, "next_return_point++;", BlockShape::none());
  emitblock(Fragment::Return, "}", BlockShape::closes());
  emitblock(Fragment::Return, "error(3);", BlockShape::none());
  closereturnsites();
  routineserials(false);
  // An empty name means main level again. The next header checks it, so it must be cleared before
  // another SUB or FUNCTION can begin.
  compiler.pass.currentsubname.clear();
  // Flag value 2 marks the sharing that ends with this routine; entries with another value keep
  // theirs.
  for (int32 i : compiler.pass.sharedintoroutine)
    if (compiler.tables.idtable[i].sharedflag == 2) compiler.tables.idtable[i].sharedflag = 0;
  compiler.pass.sharedintoroutine.clear();
  // The list counts from 1. Swapping the two suffix fields a second time restores them, and the
  // count is then zeroed so that the next routine does not swap them again.
  for (int32 i = 1; i <= compiler.pass.suffixswapcount; i++) {
    IdEntry &e = compiler.tables.idtable[compiler.pass.suffixswaplist[i]];
    std::swap(e.optionalsuffix, e.requiredsuffix);
  }
  compiler.pass.suffixswapcount = 0;
  return true;
}
