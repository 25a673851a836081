// DIM, REDIM, REDIM _PRESERVE, STATIC and COMMON. Each statement splits its list
// into variables, works out each one's name, type and bounds, and has declarevariable
// declare it under the declaration modes it sets. It also keeps the routine's
// list of arrays that STATIC name() named and the list of COMMON arrays.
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

void appendentry(std::string &list, const std::string &entry) {
  list += (list.empty() ? "" : compiler.elementseparator) + entry;
}

// The three-element entry of STATIC name() that matches, or 0.
bool listedstatic(std::string &name, const std::string &listed, int32 method) {
  std::vector<std::string> list = elementsof(compiler.pass.staticarraylist);
  for (size_t k = 0; k + 3 <= list.size(); k += 3) {
    const std::string &entry = list[k];
    if (bas::ucase(entry) != bas::ucase(name)) continue;
    if (list[k + 1] != listed) continue;
    if (list[k + 2] != integertext(method)) continue;
    name = entry;
    return true;
  }
  return false;
}

// A main-level array that COMMON SHARED listed becomes shared when declared.
bool listedcommonshared(const std::string &name, const std::string &listed, int32 method) {
  const std::string &sep = compiler.elementseparator;
  std::vector<std::string> list = elementsof(compiler.declarations.commonarraylist);
  trace("common checking:" + name);
  bool found = false;
  for (size_t k = 0; k + 4 <= list.size(); k += 4) {
    const std::string &entry = list[k], &shared = list[k + 3];
    trace("common checking against:" + entry + sep + list[k + 1] + sep + list[k + 2] + sep + shared);
    if (entry == name && list[k + 1] == listed && list[k + 2] == integertext(method) && shared != "0") found = true;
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
    emit(f, "#include \"" + fragmentname(f, index) + "\"");
    closefragment(f);
    openfragment(f, folder + fragmentname(f, index), COMPILERFILE_OUTPUT);
    closefragment(f);
  }
}

}  // namespace

bool compiledim(Statement &st) {
  LayoutBuilder &layout = st.layout;
  CompilerState &c = compiler;
  DeclarationState &d = compiler.declarations;
  const std::string &sep = c.elementseparator;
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
    std::string elements;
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
      elements = st.casedwords(start, i - 2);
      // Empty brackets declare an array whose dimensions a later DIM or REDIM gives,
      // as COMMON does whatever its brackets hold.
      if (d.commonmode || elements.empty()) elements = "?";
      trace("DIM2:array:elements$:[" + elements + "]");
      if (kind == 3 && elements == "?") listedonly = true;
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
      appendentry(compiler.pass.staticarraylist, name + sep + listed + sep + integertext(method));
      compiler.pass.staticarraycount++;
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
      std::string typelayout;
      LayoutBuilder part;
      if (d.commonmode && brackets) {
        appendentry(d.commonarraylist, name + sep + listed + sep + integertext(method) + sep +
                                           integertext(compiler.line.statement.shareddeclaration));
        d.commonarraylistn++;
        trace("common listed:" + name + sep + listed + sep + integertext(method) + sep +
              integertext(compiler.line.statement.shareddeclaration));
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
            if (t & ISUDTTYPE) typelayout = bas::rtrim(compiler.tables.udtdisplayname[t & TYPESIZEMASK]);
            else
              for (char ch : bas::ucase(typetext)) typelayout += ch == ' ' ? sep : std::string(1, ch);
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
        typelayout = compiler.line.statement.layouttypename;
        if (sharedbycommon && compiler.line.statement.shareddeclaration > 1)
          compiler.line.statement.shareddeclaration -= 2;
        if (d.commonmode && !brackets) commonscalarcode();
      }
      // The bracket follows the name without a blank; inside it the blanks of
      // the bounds' layout stay ("1 TO 10, 5").
      const std::string &parttext = part.text();
      size_t rest = parttext.find(sep);
      layout.spaced(parttext.substr(0, rest) + suffix);
      if (rest != std::string::npos) layout.joined(parttext.substr(rest + sep.size()));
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
