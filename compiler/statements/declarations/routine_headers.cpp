// SUB, FUNCTION and library routine headers. The pre-pass registers every
// routine from its header line (kind, call name, parameter types and sizes, a
// FUNCTION's result), so calls above the body, and library routines without
// one, find it. Both passes also track DECLARE LIBRARY blocks.
#include <vector>
#include "compiler/statements/declarations/declarations.h"
#include "compiler/statements/libraries/libraries.h"
#include "compiler/decl/decl.h"

namespace {

// The type code carries ISARRAYREF for an array and ISPOINTER for a parameter passed by reference.
// bytesize stays 0 unless the type is a fixed-length string, and dimensions stays 0 unless a count
// was recorded for that array.
struct Parameter {
  int32 type = 0;
  int32 bytesize = 0;
  int32 dimensions = 0;
};

bool isalphanumeric(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

// The alias of "ALIAS name": the literal's text or the name, its dots kept.
std::string readalias(const std::string &element) {
  std::string a = element;
  if (!a.empty() && a[0] == '"') {
    size_t q = a.find('"', 1);
    if (q == std::string::npos) compileerror("Expected \"");
    a = a.substr(1, q - 1);
  }
  if (a.empty()) compileerror("Expected ALIAS name-in-library");
  for (char ch : a) {
    // Dots and colons pass as well, so a scoped C++ name such as a::b can be an alias.
    if (!isalphanumeric(ch) && ch != '.' && ch != ':') compileerror("Expected ALIAS name-in-library");
  }
  return a;
}

// The loop does not stop at a match, so the last entry recorded for this routine and position
// wins; 0 means that no count is known.
int32 requireddimensions(int32 routine, int32 position) {
  int32 found = 0;
  for (int32 k = 0; k <= compiler.tables.dimensionfixlast; k++) {
    if (compiler.tables.dimensionfixroutine[k] == routine && compiler.tables.dimensionfixposition[k] == position)
      found = compiler.tables.dimensionfixcount[k];
  }
  return found;
}

// One parameter: words first to last of the header.
Parameter readparameter(const Statement &h, int32 first, int32 last, int32 position) {
  Parameter p;
  int32 k = first;
  bool byval = false;
  if (h.word(k) == "BYVAL") {
    if (!compiler.pass.libraryblockstate) compileerror("BYVAL can currently only be used with DECLARE LIBRARY");
    byval = true;
    k++;
  }
  // BYVAL with no word after it leaves the name empty instead of reading past the parameter.
  std::string name = k <= last ? h.casedword(k) : "";
  std::string suffix = splitsymbol(name);
  if (!isvalidname(name)) compileerror("Invalid name");
  // The states are 0 after the name, 1 inside the brackets, 2 after the closing bracket and 3 in
  // the type after AS. For a ( ) AS LONG they run 0, 1, 2, 3; a word that does not fit the current
  // state is a syntax error.
  int32 state = 0;
  bool isarray = false;
  std::string astext;
  for (k++; k <= last; k++) {
    const std::string &e = h.word(k);
    if (e == "(" || e == ")" || e == "AS") {
      if (e == "(" && state == 0) {
        isarray = true;
        state = 1;
      } else if (e == ")" && state == 1) {
        state = 2;
      } else if (e == "AS" && (state == 0 || state == 2)) {
        state = 3;
      } else {
        compileerror("Syntax error");
      }
    } else if (state == 1) {
      // a dimension count such as a(2) is not read here
    } else if (state == 3) {
      astext += (astext.empty() ? "" : " ") + e;
    } else {
      compileerror("Syntax error");
    }
  }
  if (!suffix.empty() && !astext.empty()) compileerror("Syntax error");
  // The type comes from the AS clause, then from the suffix, and last from the default for the
  // name's first letter.
  std::string typetext = !astext.empty()   ? astext
                         : !suffix.empty() ? suffix
                                           : compiler.pass.defaulttypename[defaultletterentry(name)];
  int32 length = 0;
  int32 t = typenamecode(typetext, length);
  if (t == 0) compileerror("Illegal SUB/FUNCTION parameter");
  if (t & ISFIXEDLENGTH) p.bytesize = length;
  if (isarray) {
    t |= ISARRAYREF;
    // The routine is not registered yet, so its dimension counts are looked up under the id it is
    // about to receive, one past the current last.
    p.dimensions = requireddimensions(compiler.tables.idcount + 1, position);
  } else if (byval) {
    t &= ~ISPOINTER;
  } else {
    // Without brackets or BYVAL a parameter goes by reference, which the pointer flag marks.
    t |= ISPOINTER;
  }
  p.type = t;
  return p;
}

// The parameters of the header's list from word open ("(") to word close (")");
// none when the header ends before open.
std::vector<Parameter> readparameters(const Statement &h, int32 open, int32 close) {
  std::vector<Parameter> list;
  // A header without a list, such as SUB name, has close 2 and open 3 and returns here, before the
  // bracket checks.
  if (close < open) return list;
  if (h.word(open) != "(") compileerror("Expected (");
  if (h.word(close) != ")") compileerror("Expected )");
  for (const auto &[start, end] : parameterranges(h, open, close)) {
    // The record holds MAXARGUMENTS parameters.
    if ((int32)list.size() == MAXARGUMENTS) compileerror("SUB/FUNCTION has more than 100 parameters");
    // Positions count from 1, as requireddimensions expects them, so the first parameter passes 0
    // + 1.
    list.push_back(readparameter(h, start, end, (int32)list.size() + 1));
  }
  return list;
}

// Reads the whole header first, then fills currentrecord and has registerid enter it. Ordinary
// routines and library routines both come through here; libraryblockstate tells them apart.
void registerheader(const PrepassStatement &s) {
  int32 kind = s.first == "FUNCTION" ? 1 : 2;
  compiler.pass.currentsubnumber++;
  if (s.count == 1) compileerror("Expected name after SUB/FUNCTION");
  Statement h;
  h.settokens(s.tokens);
  // This must come before any word is read by position: a dotted name would otherwise push ALIAS
  // and the opening bracket past words 3 and 5.
  joindottedwords(h);
  std::string name = h.casedword(2);
  std::string suffix = splitsymbol(name);
  if (kind == 2 && !suffix.empty()) compileerror("Type symbols after a SUB name are invalid");
  // The parameter list stands in words open to n: after the name, or after the alias.
  int32 n = h.count, open = 3;
  // A trailing STATIC is dropped from the range, so that word n is the closing bracket which
  // readparameters checks for.
  if (n > 2 && h.word(n) == "STATIC") n--;
  std::string alias = cppname(name);
  if (n > 2 && h.word(3) == "ALIAS") {
    if (!compiler.pass.libraryblockstate) compileerror("ALIAS can only be used with DECLARE LIBRARY");
    if (n < 4) compileerror("Expected ALIAS name-in-library");
    alias = readalias(h.casedword(4));
    open = 5;
  }
  if (compiler.pass.libraryblockstate && compiler.declarations.dynamicblock) alias = cppname(name);
  std::vector<Parameter> params = readparameters(h, open, n);

  // From here to registerid the record under construction is currentrecord itself. An IdMatches
  // walk in between would load another entry over it.
  resetid();
  IdEntry &e = compiler.tables.currentrecord;
  e.lookupname = name;
  e.routinekind = (int16)kind;
  // The name is put in upper case first, so spellings that differ only in case give the same
  // runtime name.
  e.runtimename = (kind == 1 ? "FUNC_" : "SUB_") + cppname(bas::ucase(name));
  if (compiler.pass.libraryblockstate) {
    e.libraryroutine = 1;
    // A library routine is called by its alias, or by its own name without one; in a dynamic block
    // the SUB_ or FUNC_ name stays.
    if (!compiler.declarations.dynamicblock) e.runtimename = alias;
  }
  e.argcount = (int16)params.size();
  for (size_t k = 0; k < params.size(); k++) {
    e.argtypes[k] = params[k].type;
    e.argbytesizes[k] = params[k].bytesize;
    e.nele[k] = 0;
    e.nelereq[k] = (uint8)params[k].dimensions;
  }
  if (kind == 1) {
    std::string resultsuffix = suffix;
    if (resultsuffix.empty()) resultsuffix = compiler.pass.defaulttypename[defaultletterentry(name)];
    e.returntype = typenamecode(resultsuffix);
    if (e.returntype == 0) compileerror("Invalid FUNCTION return type");
    if (compiler.pass.libraryblockstate) {
      std::string ct = (e.returntype & ISSTRING) ? "char*" : ctypename(e.returntype, "");
      // The call name gets a cast to the result's C type in front: a string result gives "(  char*
      // )" followed by the name.
      e.runtimename = bas::rtrim("(  " + ct + "  )" + e.runtimename);
    }
    // A result type given as a symbol is stored as it stands; one given in words is turned into
    // its symbol first.
    if (std::string("~`%&!#$").find(resultsuffix[0]) != std::string::npos) e.optionalsuffix = resultsuffix;
    else e.optionalsuffix = typenamesymbol(resultsuffix);
    // This comes after the cast is built, because ctypename reads the type with its flags still
    // whole.
    if ((e.returntype & ISPOINTER) && !(e.returntype & ISSTRING)) e.returntype &= ~ISPOINTER;
  }
  registerid();
}

}  // namespace

void prepassroutine(const PrepassStatement &s) { registerheader(s); }

void prepasslibraryopen(const PrepassStatement &s) {
  // The state is 1 just after the opening line and 2 once a line of the block has been read;
  // registerheader only asks whether it is nonzero.
  compiler.pass.libraryblockstate = 1;
  compiler.declarations.dynamicblock = (s.second == "DYNAMIC" || s.second == "CUSTOMTYPE") ? 1 : 0;
}

void prepasslibraryline(const PrepassStatement &s) {
  if (s.first == "END") {
    if (s.count != 2 || s.second != "DECLARE") compileerror("Expected END DECLARE");
    compiler.pass.libraryblockstate = 0;
    return;
  }
  compiler.pass.libraryblockstate = 2;
  if (s.first != "SUB" && s.first != "FUNCTION") compileerror("Expected SUB/FUNCTION definition or END DECLARE (#2)");
  // Library routines take no routine number.
  compiler.pass.currentsubnumber--;
  // registerheader adds 1 to the routine number, so with the step down before it the number ends
  // where it began.
  registerheader(s);
}

// Outside a block it returns false and leaves the statement alone. Inside one, a line must be END
// DECLARE or a SUB or FUNCTION header, and anything else is an error.
bool compilelibraryline(Statement &st) {
  LayoutBuilder &layout = st.layout;
  if (!compiler.pass.libraryblockstate) return false;
  const std::string &first = st.word(1);
  if (first == "END") {
    if (st.count != 2 || st.word(2) != "DECLARE") compileerror("Expected END DECLARE");
    compiler.pass.libraryblockstate = 0;
    layout.assign("END").spaced("DECLARE");
    return true;
  }
  compiler.pass.libraryblockstate = 2;
  if (first != "SUB" && first != "FUNCTION") compileerror("Expected SUB/FUNCTION definition or END DECLARE");
  compilelibraryroutine(st, layout);
  return true;
}
