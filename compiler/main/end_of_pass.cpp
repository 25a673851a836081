// The end of a pass: the checks that every block, TYPE and routine was closed,
// the program's CLEAR routine, the decision whether a further pass must compile
// the program again with what this one learned, the label check, and the DATA
// block that global.txt declares.
#include "compiler/expr/expr.h"
#include "compiler/statements/statements.h"
#include "compiler/decl/decl.h"
#include "compiler/main/passes.h"
#include "compiler/main/startup.h"
#include "compiler/main/table_setup.h"

namespace {

// The guard matters because reopenfiles opens the trace fragment only with debugmode on.
void trace(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

// CLEAR's line for one main-level (or STATIC) variable.
void clearvariable(int32 i) {
  // getid puts entry i into currentrecord, from which the type is taken below; the flags in that
  // type then choose between the string, TYPE and numeric forms of the emitted line.
  CompilerState &c = compiler;
  getid(i);
  std::string size = variablesizecode(-1);
  int32 t = compiler.tables.currentrecord.vartype + ISVARREF;
  std::string ref = integertext(i);
  if (t & ISUDTTYPE) {
    const std::string &s = c.referenceseparator;
    // A TYPE variable's reference carries more than its id: the type index from the low nine bits,
    // then two zeros. Id 12 of type index 3 gives the parts 12, 3, 0, 0.
    ref += s + integertext(t & 511) + s + "0" + s + "0";
  }
  // The variable's own C++ name: a pointer to its value, its descriptor or its bytes.
  int32 vt = t;
  // vt is a copy, so the tests below see the flags of t unchanged whatever referencevalue does
  // with its argument.
  std::string r = referencevalue(ref, vt, 1);
  if (t & ISSTRING) {
    // A fixed-length string keeps its length and has its bytes zeroed; a variable-length one
    // becomes empty by its length alone.
    if (t & ISFIXEDLENGTH) emitplain(Fragment::Clear, "memset((void*)(" + r + "->chr),0," + size + ");");
    else emitplain(Fragment::Clear, r + "->len=0;");
  } else if (t & ISUDTTYPE) {
    emitplain(Fragment::Clear, "memset((void*)" + r + ",0," + size + ");");
  } else {
    emitplain(Fragment::Clear, "*" + r + "=0;");
  }
}

// Each entry is compiled under the name of the routine that owns it, so currentsubname is
// overwritten as the loop runs. endofpass must therefore have done its check for an unclosed
// routine before this call, and it clears the name again once the pass is accepted.
void writeclearroutine() {
  openfragment(Fragment::Clear, compiler.mainmodule.tempfolder + fragmentname(Fragment::Clear), COMPILERFILE_OUTPUT);
  for (int32 i = 1; i <= compiler.tables.idcount; i++) {
    const IdEntry &e = compiler.tables.idtable[i];
    // STATIC variables are cleared whichever routine owns them; other entries only when their
    // owner name is blank, that is at main level. Ordinary locals of a routine are skipped.
    if (e.staticflag) compiler.pass.currentsubname = bas::rtrim(e.ownername);
    else if (e.ownername.empty() || e.ownername[0] == ' ' || e.ownername[0] == '\0')
      compiler.pass.currentsubname.clear();
    else continue;
    if (e.arrayelementtype != 0) {
      // An array whose dimension count is not known yet gets nothing.
      getid(i);
      if (compiler.tables.currentrecord.arraydims != -1) writeerasecode();
    } else if (e.vartype != 0) {
      clearvariable(i);
    }
  }
  closefragment(Fragment::Clear);
}

// Conventional-memory parameters and array parameters; true when a further pass
// is needed for them.
void learnfromthepass() {
  // The outcome is left in tables.recompile, which endofpass tests right after. This first loop
  // carries the need for conventional memory from a parameter's own entry to its routine:
  // parameter 3 of routine 12 sets the third byte of idcmemargs[12] to 1.
  for (int32 i = 1; i <= compiler.tables.idcount; i++) {
    if (!compiler.tables.idneedscmem[i]) continue;
    getid(i);
    trace("recompiling cmem sf! checking:" + bas::rtrim(compiler.tables.currentrecord.lookupname));
    int32 owner = compiler.tables.currentrecord.paramof;
    if (owner == 0) continue;
    int32 p = compiler.tables.currentrecord.parampos;
    trace("recompiling cmem sf! It's a sub/func arg!");
    trace("recompiling cmem sf! values:" + integertext(owner) + "," + integertext(p));
    std::string &args = compiler.tables.idcmemargs[owner];
    // Padding to 100 blanks makes every position the range check below lets through a valid index.
    if (args.size() < 100) args.resize(100, ' ');
    // A mark that is already set asks for nothing, so the same parameter cannot cause one pass
    // after another.
    if (p >= 1 && p <= 100 && args[p - 1] != '\x01') {
      trace("recompiling cmem sf! setting:" + integertext(owner) + "," + integertext(p));
      args[p - 1] = '\x01';
      compiler.tables.recompile = 1;
    }
  }
  // Array parameters are compared next: the element count known for the parameter against the one
  // its use required. Each difference is noted with adddimensionfix for the pass to come.
  int32 mismatches = 0;
  for (int32 i = 1; i <= compiler.tables.idcount; i++) {
    const IdEntry &e = compiler.tables.idtable[i];
    if (e.routinekind == 0) continue;
    trace("checking id named:" + bas::rtrim(e.lookupname));
    for (int32 p = 1; p <= e.argcount && p <= 100; p++) {
      int32 t = e.argtypes[p - 1];
      if (t > 0 && (t & ISPOINTER) && (t & ISARRAYREF) && e.nele[p - 1] != e.nelereq[p - 1]) {
        trace("mismatch detected!");
        mismatches++;
        adddimensionfix(i, p, e.nelereq[p - 1]);
      }
    }
  }
  if (mismatches > 0) {
    // A further pass is asked for on the first count (-1 stands for none yet) and then only while
    // the count falls. With mismatches of 3, 2 and 2 in successive passes, the third asks for
    // none, which keeps differences that cannot be resolved from repeating the compile.
    if (compiler.tables.lastmismatchcount == -1 || mismatches < compiler.tables.lastmismatchcount) {
      trace("recompiling to resolve array elements");
      compiler.tables.recompile = 1;
    }
  }
  compiler.tables.lastmismatchcount = mismatches;
  // An array declared with its dimension count open (empty brackets, COMMON) whose
  // count a later DIM, REDIM or use gave: a further pass declares it with that count,
  // so that its descriptor has room for every dimension.
  for (int32 i = 1; i <= compiler.tables.idcount; i++) {
    const IdEntry &e = compiler.tables.idtable[i];
    if (e.arrayelementtype && e.arraydims == -1 && e.arrayparamof == 0 &&
        compiler.tables.iduseddimensions[(size_t)i] != 0) {
      trace("recompiling for the dimensions of array " + bas::rtrim(e.lookupname));
      compiler.tables.recompile = 1;
    }
  }
}

void writedatablock() {
  MainModule &m = compiler.mainmodule;
  // The size is written before the closing zero byte is added below, so data_size counts the DATA
  // bytes alone.
  emitglobal(GlobalKind::Variable, "ptrszint data_size", integertext(compiler.pass.databytecount));
  if (compiler.pass.databytecount == 0) {
    // Without DATA the pointer still gets one zeroed byte of its own rather than null.
    emitglobal(GlobalKind::Variable, "uint8 *data", "(uint8*)calloc(1,1)");
    return;
  }
  if (!m.datainline) {
    compilerfileput(fragmentfileno(Fragment::DataBytes), std::string(1, '\0'));
    bool win = m.ostag == "WIN";
    // With instance text 2 this gives binary_____temp2__data_bin_start on Windows and
    // _binary____temp2_data_bin_start elsewhere. The symbol stands at the first data byte, hence
    // its address is used below and not its value.
    std::string symbol = (win ? "binary_____temp" : "_binary____temp") + m.instancenumbertext +
                         (win ? "__data_bin_start" : "_data_bin_start");
    emitglobal(GlobalKind::Repeated, "extern \"C\"{");
    emitglobal(GlobalKind::Repeated, "extern char *" + symbol + ";");
    emitglobal(GlobalKind::Repeated, "}");
    emitglobal(GlobalKind::Variable, "uint8 *data", "(uint8*)&" + symbol);
    return;
  }
  // The fragment is closed before data.bin is read back, so that no written byte is still held in
  // a buffer.
  closefragment(Fragment::DataBytes);
  std::string bytes;
  readsourcebytes(m.tempfolder + "data.bin", bytes);
  std::string values = "{";
  // Each bytetext entry has to bring its own separator, because the closing 0 is appended directly
  // behind the last one.
  for (unsigned char b : bytes) values += m.bytetext[b];
  emitglobal(GlobalKind::Variable, "uint8 inline_data[]", values + "0}");
  emitglobal(GlobalKind::Variable, "uint8 *data", "&inline_data[0]");
}

}  // namespace

void countfurtherpass() {
  // The count may reach MAXPASSES itself; the next call ends in an internal error. endofpass does
  // not call this, so counting is left to the code that starts the passes.
  if (++compiler.tables.passes > MAXPASSES) internalerror(5, PLACE_FURTHERPASS);
}

// True means the generated program is complete; false means the source must be compiled again from
// a new compilestart. In both cases the compiler's files are closed except the instance lock. An
// unclosed block throws, so nothing after the failing check runs.
bool endofpass() {
  CompilerState &c = compiler;
  MainModule &m = compiler.mainmodule;
  LineContext &mp = compiler.line;
  compiler.pass.sourceline = 0;
  if (!compiler.pass.mainmoduleclosed) closemainmodule();
  if (compiler.pass.typeblockstate) {
    // No source line is in hand any more, so the error is placed at the line that opened the
    // block.
    reportatline(compiler.declarations.typeblockline);
    compileerror("TYPE without END TYPE");
  }
  if (compiler.pass.libraryblockstate) {
    reportatline(compiler.libraries.libraryblockline);
    compileerror("DECLARE LIBRARY without END DECLARE");
  }
  openblockreport();
  if (!compiler.pass.currentsubname.empty()) {
    reportatline(compiler.pass.currentsubline);
    compileerror("SUB/FUNCTION without END SUB/FUNCTION");
  }
  emitblock(Fragment::Errors, "exit(99);", BlockShape::none());
  emitblock(Fragment::Errors, "}", BlockShape::closes());
  closefragment(Fragment::Main);
  writeclearroutine();
  trace("finished making program!");
  trace("recompile=" + integertext(compiler.tables.recompile));
  learnfromthepass();
  // learnfromthepass has to come first because it may set recompile. When it is set, labelcheck is
  // not run at all, so labels are judged only in a pass that nothing else forces to be repeated.
  if (compiler.tables.recompile || !labelcheck()) {
    trace("Recompile required!");
    // Reset here, or the next pass would ask for another one without a reason of its own.
    compiler.tables.recompile = 0;
    // When an editor feeds the lines, the compiler cannot repeat the pass alone; this flag tells
    // that side. The console road sets linefed to 0.
    if (c.linefed) compiler.editorexchange.editorrecompile = 1;
    closefilesbutlock();
    return false;
  }
  closefragment(Fragment::Main);
  compiler.pass.currentsubname.clear();
  compiler.pass.declarefile = Fragment::Global;
  closefragment(Fragment::Data);
  // Opened for append, as is the Free fragment below: what the pass has already written stays,
  // where COMPILERFILE_OUTPUT would start the file empty.
  openfragment(Fragment::Data, m.tempfolder + fragmentname(Fragment::Data), COMPILERFILE_APPEND);
  closefragment(Fragment::Free);
  openfragment(Fragment::Free, m.tempfolder + fragmentname(Fragment::Free), COMPILERFILE_APPEND);
  writedatablock();
  commonarraycode();
  closefilesbutlock();
  mp.passended = 1;
  return true;
}
