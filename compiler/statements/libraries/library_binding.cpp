// The C++ binding of a library block: the handle and load code of a DYNAMIC
// library, the #include of a found header, and each declared SUB and FUNCTION as a
// prototype (plain and STATIC), a function type with a pointer set to the symbol's
// address (CUSTOMTYPE) or a pointer type filled by the loader (DYNAMIC), with the
// symbol-lookup entries the lookup completes after the pass.
#include <utility>
#include <vector>
#include "compiler/statements/declarations/declarations.h"
#include "compiler/statements/libraries/libraries.h"
#include "compiler/source/source.h"

namespace {

bool windows() { return compiler.mainmodule.ostag == "WIN"; }

// Lines for the main module's declarations, which run at the program's start:
// one line without a brace, or a block "if (...){", its lines, "}".
void maindeclarations(const std::vector<std::string> &lines) {
  BlockShapes shapes(lines.size(), BlockShape::none());
  if (lines.size() > 1) {
    shapes.front() = BlockShape::opens(BlockKind::Other);
    shapes.back() = BlockShape::closes();
  }
  if (compiler.pass.currentsubnumber == 0) {
    for (size_t i = 0; i < lines.size(); i++) emitblock(Fragment::Data, lines[i], shapes[i]);
    return;
  }
  int32 f = compilerfreefile();
  compilerfileopen(f, compiler.mainmodule.tempfolder + "maindata.txt", COMPILERFILE_APPEND);
  for (size_t i = 0; i < lines.size(); i++) compilerfileprint(f, lines[i], shapes[i]);
  compilerfileclose(f);
}

void switchprototypes(const std::string &name, int32 mode) {
  closefragment(Fragment::Prototypes);
  openfragment(Fragment::Prototypes, compiler.mainmodule.tempfolder + name, mode);
}

void addsymbollookup(const std::string &symbol, int32 kind) {
  int32 k = ++compiler.tables.symbollookupcount;
  if (k >= (int32)compiler.tables.symbollookupname.size()) {
    compiler.tables.symbollookuplibrary.resize(k + 101);
    compiler.tables.symbollookupname.resize(k + 101);
    compiler.tables.symbollookupkind.resize(k + 101);
  }
  compiler.tables.symbollookuplibrary[k] = compiler.libraries.libraryfile;
  compiler.tables.symbollookupname[k] = symbol;
  compiler.tables.symbollookupkind[k] = kind;
}

// One parameter's C type for the prototype, from words first to last of the
// header; adds its layout.
std::string parametertype(const Statement &h, int32 first, int32 last, bool firstparam, LayoutBuilder &layout) {
  // The first word follows the "(" with no blank.
  auto next = [&](const std::string &word) { firstparam ? layout.joined(word) : layout.spaced(word); };
  int32 w = first;
  bool byval = false;
  if (h.word(w) == "BYVAL") {
    byval = true;
    next("BYVAL");
    firstparam = false;
    w++;
  }
  std::string pname = w <= last ? h.casedword(w) : "";
  std::string shown = pname;
  std::string psuffix = splitsymbol(pname);
  if (!isvalidname(pname)) compileerror("Invalid name");
  next(shown);
  std::string typetext;
  bool array = false;
  int32 state = 0;  // 0 start, 1 inside brackets, 2 after brackets, 3 type words
  for (w++; w <= last; w++) {
    const std::string &u = h.word(w);
    if (state == 3) typetext += (typetext.empty() ? "" : " ") + u;
    else if (u == "(" && state == 0) state = 1, array = true;
    else if (u == ")" && state == 1) state = 2;
    else if (state == 1) continue;
    else if (u == "AS" && (state == 0 || state == 2)) state = 3;
    else compileerror("Syntax error");
  }
  if (state == 1) compileerror("Syntax error");
  if (array) compileerror("Arrays cannot be passed to a library");
  if (state == 3) {
    if (!psuffix.empty() || typetext.empty()) compileerror("Syntax error");
  } else {
    typetext = !psuffix.empty() ? psuffix : compiler.pass.defaulttypename[defaultletterentry(pname)];
  }
  int32 code = typenamecode(typetext);
  if (code == 0) compileerror("Undefined type");
  if (state == 3) {
    layout.spaced("AS").spaced((code & ISUDTTYPE) ? bas::rtrim(compiler.tables.udtdisplayname[code & 511]) : typetext);
  }
  if (code & ISUDTTYPE) return "void*";
  std::string t = ctypename(code, "");
  if (t == "vxs") {
    if (byval) compileerror("STRINGs cannot be passed using BYVAL");
    return "char*";
  }
  return byval ? t : t + "*";
}

}  // namespace

void writelibraryhandle() {
  LibraryState &l = compiler.libraries;
  if (!l.loadedlibrary || !l.namedlibrary) return;
  l.dllhandlename = l.libraryname;
  for (char &ch : l.dllhandlename) {
    if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) ch = '_';
  }
  std::string h = l.dllhandlename, q = "\"";
  if (windows()) {
    emit(Fragment::Prototypes, "HINSTANCE DLL_" + h + "=NULL;");
    maindeclarations({"if (!DLL_" + h + "){", "DLL_" + h + "=LoadLibrary(" + q + l.libraryfilec + q + ");",
                      "if (!DLL_" + h + ") error(259);", "}"});
  } else {
    emit(Fragment::Prototypes, "#include <dlfcn.h>");
    emit(Fragment::Prototypes, "void *DLL_" + h + "=NULL;");
    maindeclarations({"if (!DLL_" + h + "){", "DLL_" + h + "=dlopen(" + q + l.libraryfilec + q + ",RTLD_LAZY);",
                      "if (!DLL_" + h + ") error(259);", "}"});
  }
}

void writelibraryheader() {
  const std::string &h = compiler.libraries.libraryheader;
  if (h.empty()) return;
  // The program's own header may name std::string without <string>: the runtime's
  // headers only declare it.
  emit(Fragment::Prototypes, "#include <string>");
  if (windows()) emit(Fragment::Prototypes, "#include \"..\\\\..\\\\" + h + "\"");
  else if (h[0] == '/') emit(Fragment::Prototypes, "#include \"" + h + "\"");
  else emit(Fragment::Prototypes, "#include \"../../" + h + "\"");
}

void compilelibraryroutine(const Statement &s, LayoutBuilder &layout) {
  LibraryState &l = compiler.libraries;
  Statement h(s);
  joindottedwords(h);
  int32 count = h.count;
  const std::string &keyword = h.word(1);
  int16 kind = keyword == "FUNCTION" ? 1 : 2;
  std::string name, suffix;
  findheaderroutine(h, kind, name, suffix);
  IdEntry routine = compiler.tables.currentrecord;
  layout.assign(keyword).spaced(name + suffix);
  std::string symbol = cppname(bas::rtrim(routine.displayname));
  // The parameter list stands in words open to count: after the name, or after the alias.
  int32 open = 3;
  if (count >= 3 && h.word(3) == "ALIAS") {
    if (count < 4) compileerror("Expected ALIAS name-in-library");
    std::string a = h.casedword(4);
    if (!a.empty() && a[0] == '"') {
      size_t q = a.find('"', 1);
      if (q == std::string::npos) compileerror("Expected \"");
      a = a.substr(1, q - 1);
      layout.spaced("ALIAS").spaced("\"" + a + "\"");
    } else {
      layout.spaced("ALIAS").spaced(a);
    }
    symbol = a;
    open = 5;
  }
  // The last word of the header without its alias.
  if (h.word(count >= open ? count : 2) == "STATIC") compileerror("STATIC cannot be used in a library declaration");

  bool plain = !l.customtypeblock && !l.loadedlibrary && !compiler.declarations.dynamicblock;
  bool ignored = !l.namedlibrary && !compiler.declarations.dynamicblock;
  if (ignored) {
    switchprototypes("regsf_ignore.txt", COMPILERFILE_OUTPUT);
    l.headerroutines.emplace(symbol, compiler.pass.sourceline);
  }
  if (l.namedlibrary && plain) {
    std::string k = integertext(compiler.tables.symbollookupcount + 1);
    emit(Fragment::Prototypes, "#include \"externtype" + k + ".txt\"");
    int32 f = compilerfreefile();
    compilerfileopen(f, compiler.mainmodule.tempfolder + "externtype" + k + ".txt", COMPILERFILE_OUTPUT);
    compilerfileclose(f);
  }

  std::string cname = runtimenamepart(bas::rtrim(routine.runtimename));
  std::string t = "void";
  if (kind == 1) {
    t = ctypename(routine.returntype, "");
    if (t == "vxs") t = "vxs*";
    if (routine.returntype & ISSTRING) t = "char*";
  }
  std::string head;
  if (l.loadedlibrary) head = "typedef " + t + (windows() ? " (CALLBACK* DLLCALL_" : " (*DLLCALL_") + cname + ")(";
  else if (l.customtypeblock) head = "typedef " + t + " CUSTOMCALL_" + cname + "(";
  else head = t + " " + cname + "(";

  if (count >= open) {
    if (h.word(open) != "(") compileerror("Expected (");
    if (h.word(count) != ")") compileerror("Expected )");
    layout.spaced("(");
  }
  std::vector<std::pair<int32, int32>> params = parameterranges(h, open, count);
  for (size_t p = 0; p < params.size(); p++) {
    if (p > 0) head += ",";
    head += parametertype(h, params[p].first, params[p].second, p == 0, layout);
    if (p + 1 < params.size()) layout.joined(",");
  }
  if (count >= open) layout.joined(")");
  emit(Fragment::Prototypes, head + ");");
  compiler.routines.libraryprototypes.insert(head + ");");
  if (!ignored && !l.loadedlibrary && !l.customtypeblock) compiler.routines.libraryroutines.push_back(cname);

  if (l.customtypeblock) {
    emit(Fragment::Prototypes, "CUSTOMCALL_" + cname + " *" + cname + "=NULL;");
    maindeclarations({cname + "=(CUSTOMCALL_" + cname + "*)&" + symbol + ";"});
    if (!l.libraryheaderfound && l.namedlibrary) addsymbollookup(symbol, 1);
  }
  if (l.loadedlibrary && l.namedlibrary) {
    emit(Fragment::Prototypes, "DLLCALL_" + cname + " " + cname + "=NULL;");
    std::string q = "\"", h = l.dllhandlename;
    if (windows())
      maindeclarations({"if (!" + cname + "){",
                        cname + "=(DLLCALL_" + cname + ")GetProcAddress(DLL_" + h + "," + q + symbol + q + ");",
                        "if (!" + cname + ") error(260);", "}"});
    else
      // dlerror is cleared first: an earlier failure of the runtime's own loading would stay in it.
      maindeclarations({"if (!" + cname + "){", "dlerror();",
                        cname + "=(DLLCALL_" + cname + ")dlsym(DLL_" + h + "," + q + symbol + q + ");",
                        "if (dlerror()) error(260);", "}"});
  }
  if (l.namedlibrary && plain) addsymbollookup(symbol, 2);
  if (ignored) switchprototypes("regsf.txt", COMPILERFILE_APPEND);
}
