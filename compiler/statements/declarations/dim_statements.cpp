// DIM, REDIM, REDIM _PRESERVE, STATIC and COMMON. Each statement splits its list
// into variables, works out each one's name, type and bounds, and has declarevariable
// declare it under the declaration modes it sets. It also keeps the routine's
// list of arrays that STATIC name() named and the list of COMMON arrays.
#include <algorithm>
#include "compiler/decl/decl.h"
#include "compiler/statements/declarations/declarations.h"

namespace {

struct Modes {
  // Puts the modes back as the statement end does, also when a variable fails.
  // A STATIC routine's mode (2) outlives a STATIC statement inside it.
  ~Modes() {
    compiler.line.statement.shareddeclaration = 0;
    compiler.line.statement.redimmode = 0;
    compiler.line.statement.staticdeclaration = kept;
    compiler.line.statement.localdeclaration = 0;
    compiler.declarations.commonmode = 0;
    compiler.declarations.declarationkind = 0;
  }
  int32 kept = 0;
};

void trace(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

// The entry of STATIC name() that matches; name takes its spelling.
bool listedstatic(std::string &name, const std::string &listed, int32 method) {
  for (const StaticArrayEntry &a : compiler.pass.staticarrays) {
    if (bas::ucase(a.name) != bas::ucase(name) || a.listed != listed || a.method != method) continue;
    name = a.name;
    return true;
  }
  return false;
}

// The trace's form of a COMMON array entry.
std::string entrytext(const CommonArrayEntry &a) {
  return elementlist({a.name, a.listed, integertext(a.method), integertext(a.shared)});
}

// A main-level array that COMMON SHARED listed becomes shared when declared.
bool listedcommonshared(const std::string &name, const std::string &listed, int32 method) {
  trace("common checking:" + name);
  bool found = false;
  for (const CommonArrayEntry &a : compiler.declarations.commonarrays) {
    trace("common checking against:" + entrytext(a));
    if (a.name == name && a.listed == listed && a.method == method && a.shared != 0) found = true;
  }
  return found;
}

// An array already declared that a COMMON names again, or 0.
int32 commonarray(const std::string &search, const std::string &typetext, int32 method) {
  int32 t = 0, size = 0;
  if (method == 0) {
    int32 length = 0;
    t = typenamecode(typetext, length);
    if (t & ISFIXEDLENGTH) size = length;
  }
  const int32 flags = ISFLOAT | ISUNSIGNED | ISSTRING | ISFIXEDLENGTH | ISBITALIGNED | ISUDTTYPE | TYPESIZEMASK;
  for (int32 i : IdMatches(search)) {
    const IdEntry &e = compiler.tables.currentrecord;
    if (e.arrayelementtype) {
      if (method == 1) return i;
      if ((e.arrayelementtype & flags) == (t & flags) && e.bytesize == size && bas::isblank(e.requiredsuffix)) return i;
    }
  }
  return 0;
}

// Include lines that carry a COMMON array across CHAIN, and the array's own files,
// empty until the end of the pass.
void writecommonincludes(int32 index) {
  const std::string &folder = compiler.mainmodule.tempfolder;
  for (Fragment f : {Fragment::Chain, Fragment::InputChain}) {
    openfragment(f, folder + fragmentname(f), COMPILERFILE_APPEND);
    emitplain(f, "#include \"" + fragmentname(f, index) + "\"");
    closefragment(f);
    openfragment(f, folder + fragmentname(f, index), COMPILERFILE_OUTPUT);
    closefragment(f);
  }
}

}  // namespace

bool compiledim(Statement &st) {
  LayoutBuilder &layout = st.layout;
  DeclarationState &d = compiler.declarations;
  int32 n = st.count;
  std::string first = st.word(1);
  if (n < 2) return false;
  int32 kind;
  if (first == "DIM" || first == "COMMON") kind = 1;
  else if (first == "REDIM") kind = 2;
  else if (first == "STATIC") kind = 3;
  else return false;
  Modes modes;
  modes.kept = compiler.line.statement.staticdeclaration;
  d.declarationkind = kind;
  d.commonmode = first == "COMMON";
  compiler.line.statement.redimmode = 0;
  if (kind == 2) {
    compiler.line.statement.redimmode = 1;
    if (st.word(2) == "_PRESERVE") {
      compiler.line.statement.redimmode = 2;
      if (n == 2) compileerror("Expected REDIM _PRESERVE ...");
    }
  }
  layout.assign(first);
  bool insub = !bas::rtrim(compiler.pass.currentsubname).empty();
  if (kind == 3 && !insub) compileerror("STATIC must be used within a SUB/FUNCTION");
  if (d.commonmode && insub) compileerror("COMMON cannot be used within a SUB/FUNCTION");
  int32 i = 2;
  if (compiler.line.statement.redimmode == 2) {
    i = 3;
    layout.spaced("_PRESERVE");
  }
  if (kind != 3 && st.word(i) == "SHARED") {
    if (insub) compileerror("DIM/REDIM SHARED invalid within a SUB/FUNCTION");
    compiler.line.statement.shareddeclaration = 1;
    i++;
    layout.spaced("SHARED");
  }
  if (kind == 3) {
    compiler.line.statement.staticdeclaration = 1;
    compiler.line.statement.localdeclaration = 1;  // a local name may equal a main-level CONST's
  }
  for (;;) {
    if (i > n) compileerror("Expected variable-name");
    std::string name = st.casedword(i++);
    Elements elements;
    bool brackets = false, listedonly = false;
    if (st.word(i) == "(") {
      brackets = true;
      int32 depth = 1, start = ++i;
      for (; depth; i++) {
        if (i > n) compileerror("Expected )");
        std::string e = st.word(i);
        if (e == "(") depth++;
        else if (e == ")") depth--;
      }
      for (int32 k = start; k <= i - 2; k++) elements.push_back(st.casedword(k));
      // Empty brackets declare an array whose dimensions a later DIM or REDIM gives,
      // as COMMON does whatever its brackets hold.
      if (d.commonmode || elements.empty()) elements = {"?"};
      trace("DIM2:array:elements$:[" + elementlist(elements) + "]");
      if (kind == 3 && elements == Elements{"?"}) listedonly = true;
    }
    std::string afterword = i <= n ? st.word(i) : "";
    std::string suffix = splitsymbol(name);
    if (!isvalidname(name)) compileerror("Invalid variable name");
    std::string typetext;
    LayoutBuilder aslayout;
    int32 method = 1;
    if (!suffix.empty()) {
      typetext = suffix;
    } else if (afterword == "AS") {
      aslayout.spaced("AS");
      afterword.clear();
      for (i++; i <= n; i++) {
        std::string e = st.word(i);
        if (e == ",") {
          afterword = ",";
          break;
        }
        typetext += e + " ";
        aslayout.spaced(e);
      }
      typetext = bas::rtrim(typetext);
      method = 0;
    } else {
      typetext = compiler.pass.defaulttypename[defaultletterentry(name)];
    }
    if (!afterword.empty() && afterword != ",") compileerror("DIM: Expected comma!");
    if (afterword == ",") i++;
    std::string listed = symboltypename(typetext);
    if (listedonly) {
      // STATIC name() keeps a dynamic array between calls; a later DIM or REDIM of the
      // routine gives its dimensions.
      compiler.pass.staticarrays.push_back({name, listed, method});
      std::string declared = name;
      LayoutBuilder part;
      declarevariable(declared, typetext, method, elements, part);
      layout.spaced(name + suffix).joined("(").joined(")").append(aslayout);
    } else {
      int32 kept = compiler.line.statement.staticdeclaration;
      if (brackets && !elements.empty() && insub && listedstatic(name, listed, method)) {
        if (kind == 3) compileerror("Array already listed as STATIC");
        compiler.line.statement.staticdeclaration = 3;
      }
      bool declare = true;
      LayoutBuilder typelayout, part;
      if (d.commonmode && brackets) {
        d.commonarrays.push_back({name, listed, method, compiler.line.statement.shareddeclaration});
        trace("common listed:" + entrytext(d.commonarrays.back()));
        // A name typed by its first letter is searched with that letter's suffix.
        std::string search = name;
        if (method == 1) search += suffix.empty() ? compiler.pass.defaultsuffix[defaultletterentry(name)] : suffix;
        int32 index = commonarray(search, typetext, method);
        if (index) {
          IdEntry &e = compiler.tables.idtable[index];
          if (compiler.line.statement.shareddeclaration) e.sharedflag = 1;
          part.assign(bas::rtrim(e.displayname)).spaced("(").joined(")");
          if (method == 0) {
            int32 t = typenamecode(typetext);
            if (t & ISUDTTYPE) {
              typelayout.assign(bas::rtrim(compiler.tables.udtdisplayname[t & TYPESIZEMASK]));
            } else {
              // The type's words, as the AS clause wrote them, one blank apart.
              std::string u = bas::ucase(typetext);
              for (size_t p = 0, q; p <= u.size(); p = q + 1) {
                q = std::min(u.find(' ', p), u.size());
                typelayout.element(u.substr(p, q - p));
              }
            }
          }
          declare = false;
        } else {
          index = compiler.tables.idcount + 1;
        }
        writecommonincludes(index);
      }
      if (declare) {
        bool sharedbycommon = brackets && !d.commonmode && compiler.pass.currentsubnumber == 0 &&
                              listedcommonshared(name, listed, method);
        if (sharedbycommon) compiler.line.statement.shareddeclaration |= 2;
        compiler.line.statement.layouttypename.clear();
        declarevariable(name, typetext, method, elements, part);
        typelayout.assign(compiler.line.statement.layouttypename);
        if (sharedbycommon && compiler.line.statement.shareddeclaration > 1)
          compiler.line.statement.shareddeclaration -= 2;
        if (d.commonmode && !brackets) commonscalarcode();
      }
      // The bracket follows the name without a blank; inside it the blanks of
      // the bounds' layout stay ("1 TO 10, 5").
      LayoutBuilder shown, bounds;
      bool bracketed = part.splitatfirstblank(shown, bounds);
      layout.spaced(shown).append(suffix);
      if (bracketed) layout.joined(bounds);
      if (method == 0) {
        if (typelayout.empty()) layout.append(aslayout);
        else layout.spaced("AS").spaced(typelayout);
      }
      compiler.line.statement.staticdeclaration = kept;
    }
    if (afterword != ",") break;
    layout.joined(",");
  }
  return true;
}
