// SHARED inside a SUB or FUNCTION: finds the main module's variable or array of
// each name and type (declaring a missing scalar at main level), marks it shared
// into the routine and, where the statement names it with the other suffix rule,
// exchanges its two suffix fields until the routine ends.
#include <utility>
#include "compiler/decl/decl.h"
#include "compiler/statements/declarations/declarations.h"

namespace {

// Opening in append mode keeps what was written to that file before, so output can move between
// the main files and the routine's files and back.
void reopen(Fragment f, const std::string &name) {
  closefragment(f);
  openfragment(f, compiler.mainmodule.tempfolder + name, COMPILERFILE_APPEND);
}

// The lookup and any declaration it needs happen at main level.
struct AtMainLevel {
  // subname is copied in the initializer, before the body clears currentsubname. The routine
  // number is not touched, and the destructor needs it to name the routine's own files again.
  AtMainLevel() : subname(compiler.pass.currentsubname) {
    compiler.pass.currentsubname.clear();
    compiler.pass.declarefile = Fragment::Global;
    reopen(Fragment::Data, fragmentname(Fragment::Data));
    reopen(Fragment::Free, fragmentname(Fragment::Free));
  }
  ~AtMainLevel() {
    compiler.pass.currentsubname = subname;
    compiler.pass.declarefile = Fragment::Data;
    reopen(Fragment::Data, fragmentname(Fragment::Data, compiler.pass.currentsubnumber));
    reopen(Fragment::Free, fragmentname(Fragment::Free, compiler.pass.currentsubnumber));
  }
  std::string subname;
};

// These flags are masked out of both types before they are compared, so a variable's storage does
// not make it differ from the type the statement names.
const int32 LOCATIONFLAGS = ISINCONVENTIONALMEMORY | ISPOINTER | ISVARREF;

// An array matches only a search for an array, and a scalar only one for a scalar. Without AS the
// first such entry wins; with AS the type and byte size must agree too, so STRING * 10 does not
// find a STRING * 20. 0 means none.
int32 findshared(const std::string &search, bool isarray, bool withas, int32 type, int32 size) {
  CompilerState &c = compiler;
  for (int32 i : IdMatches(search)) {
    const IdEntry &e = compiler.tables.currentrecord;
    int32 t = isarray ? e.arrayelementtype : e.vartype;
    if (t) {
      if (c.debugmode)
        emit(Fragment::Trace, "SHARED:comparing:" + integertext(t & ~LOCATIONFLAGS) + "," + integertext(type) + "," +
                                  integertext(e.bytesize) + "," + integertext(size));
      if (!withas || ((t & ~LOCATIONFLAGS) == type && e.bytesize == size)) return i;
    }
  }
  return 0;
}

}  // namespace

bool compileshared(Statement &st) {
  LayoutBuilder &layout = st.layout;
  int32 n = st.count;
  if (st.word(1) != "SHARED") return false;
  if (n == 1) compileerror("Expected SHARED ...");
  if (bas::rtrim(compiler.pass.currentsubname).empty()) compileerror("SHARED must be used within a SUB/FUNCTION");
  layout.assign("SHARED");
  for (int32 i = 2;;) {
    if (i > n) compileerror("Expected SHARED variable-name");
    std::string name = st.casedword(i++);
    std::string suffix = splitsymbol(name);
    // tail collects what follows the name in the layout: suffix, brackets and AS clause. It is
    // held back because the name is laid out in the spelling of the entry found later.
    LayoutBuilder tail(suffix);
    bool isarray = false;
    if (st.word(i) == "(") {
      if (st.word(i + 1) != ")") compileerror("Expected ()");
      i += 2;
      isarray = true;
      tail.joined("(").joined(")");
    }
    // method is 1 when a suffix or the first letter gives the type, and 0 when an AS clause does.
    int32 method = 1, type = 0, size = 0;
    std::string typetext, assuffix;
    if (st.word(i) == "AS") {
      tail.spaced("AS");
      LayoutBuilder aslayout;
      for (i++; i <= n && st.word(i) != ","; i++) {
        typetext += (typetext.empty() ? "" : " ") + st.word(i);
        aslayout.element(st.word(i));
      }
      if (typetext.empty()) compileerror("Expected AS type");
      int32 length = 0;
      type = typenamecode(typetext, length) & ~LOCATIONFLAGS;
      if (type & ISFIXEDLENGTH) size = length;
      method = 0;
      if (type & ISUDTTYPE) aslayout.assign(bas::rtrim(compiler.tables.udtdisplayname[type & TYPESIZEMASK]));
      else assuffix = typenamesymbol(typetext);
      tail.spaced(aslayout);
      if (!suffix.empty()) compileerror("Expected symbol or AS type after variable name");
    } else if (suffix.empty()) {
      suffix = compiler.pass.defaultsuffix[defaultletterentry(name)];
    }
    int32 index;
    {
      // The inner block limits how long main level lasts: the routine's name and files are back
      // before the entry is marked as shared.
      AtMainLevel mainlevel;
      // At most one of the two suffixes is filled, since a written suffix together with AS was
      // refused above.
      index = findshared(name + suffix + assuffix, isarray, method == 0, type, size);
      if (!index) {
        // An array cannot be created here, because the statement holds no bounds for it.
        if (isarray) compileerror("Array not defined");
        std::string declname = name;
        Elements elements;
        // This layout hides the statement's own, so the text of the implied declaration does not
        // end up in the SHARED line.
        LayoutBuilder layout;
        declarevariable(declname, suffix.empty() ? typetext : suffix, method, elements, layout);
        index = compiler.tables.idcount;
      }
    }
    IdEntry &e = compiler.tables.idtable[index];
    layout.spaced(bas::rtrim(e.displayname)).append(tail);
    // Bit 2 marks sharing into the current routine; testing it first keeps a name listed twice
    // from entering the list twice. Bit 1, which DIM SHARED uses, is left as it is.
    if (!(e.sharedflag & 2)) compiler.pass.sharedintoroutine.push_back(index);
    e.sharedflag |= 2;
    size_t o = bas::rtrim(e.optionalsuffix).size(), r = bas::rtrim(e.requiredsuffix).size();
    // A swap happens when the field for the statement's way of naming is blank. With optional "&"
    // and required blank, a name typed by suffix has o = 1, r = 0 and method 1, so "&" moves to
    // the required field.
    if ((o || r) && ((method == 1 && r == 0) || (method == 0 && o == 0))) {
      addsuffixswap(index);
      std::swap(e.optionalsuffix, e.requiredsuffix);
    }
    if (i > n) break;
    if (st.word(i) != ",") compileerror("Expected ,");
    i++;
    layout.joined(",");
  }
  return true;
}
