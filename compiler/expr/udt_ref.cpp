// udtelementref: a user-type variable or array element with its ".element" chain into
// a reference text of four parts (identifier, user type, element, byte offset text).
//
// The element's offset is computed here from the user-type tables: the elements of a
// type are walked in order, adding their sizes in bits and rounding up to a byte where
// an element must be byte aligned; nested types continue from their element's start.
#include "compiler/expr/expr_internal.h"

std::string udtelementref(std::string &offset, const Elements &chain, int32 &typ) {
  SpannedElements spanned(chain);
  return udtelementref(offset, spanned.whole(), typ);
}

std::string udtelementref(std::string &offset, const Span &el, int32 &typ) {
  CompilerState &c = compiler;
  const std::string &sep = c.referenceseparator;
  std::string arrayoffset = offset;
  std::string ref = integertext(compiler.tables.currentrecordindex) + sep;
  const IdEntry &r = compiler.tables.currentrecord;
  int32 start = r.vartype != 0 ? r.vartype : r.arrayelementtype;
  int32 u = start & 511;
  bool cmem = (start & ISINCONVENTIONALMEMORY) != 0;
  int32 e = 0;
  int64 bits = 0;

  for (size_t i = 0; i < el.size(); i += 2) {
    if (el[i] != ".") compileerror("Expected .");
    std::string name = i + 1 < el.size() ? el[i + 1] : std::string();
    std::string suffix = splitsymbol(name);
    int32 suffixtype = 0, suffixsize = 0;
    if (!suffix.empty()) {
      suffixtype = typenamecode(suffix, suffixsize);
    }
    if (name.empty()) compileerror("Expected .elementname");

    for (e = compiler.tables.udtfirstelement[u];; e = compiler.tables.udtelementnext[e]) {
      if (e == 0) compileerror("Element not defined");
      if (compiler.tables.udtelementbytealigned[e]) bits = (bits + 7) / 8 * 8;
      if (bas::rtrim(compiler.tables.udtelementname[e]) == name) break;
      bits += compiler.tables.udtelementbits[e];
    }
    int32 etype = compiler.tables.udtelementtype[e];
    if (!suffix.empty()) {
      if (etype & ISUDTTYPE) compileerror("Invalid symbol after user defined type");
      bool plaindollar = suffix == "$" && (etype & ISFIXEDLENGTH);
      if (!plaindollar && (suffixtype != etype || suffixsize != compiler.tables.udtelementbytesize[e]))
        compileerror("Incorrect symbol after element name");
    }
    if (i + 2 >= el.size()) {
      if (etype & ISUDTTYPE) {  // the whole nested value
        u = etype & 511;
        e = 0;
      }
      break;
    }
    if (!(etype & ISUDTTYPE)) compileerror("Expected user defined type");
    u = etype & 511;
    e = 0;
  }

  ref += integertext(u) + sep + integertext(e) + sep;
  if (bits % 8) compileerror("ZELV cannot handle bit offsets within user defined types yet");
  int64 bytes = bits / 8;
  if (arrayoffset.empty()) ref += integer64text(bytes);
  else ref += arrayoffset + (bytes ? "+" + integer64text(bytes) : std::string());

  typ = (e ? compiler.tables.udtelementtype[e] : u) + ISUDTTYPE + ISVARREF;
  if (!arrayoffset.empty()) typ += ISARRAYREF;
  if (cmem) typ += ISINCONVENTIONALMEMORY;
  return ref;
}
