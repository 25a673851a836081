// The statements that assign into existing memory, compiled inline: the ASC
// statement (one character code of a string), the MID$ statement (part of a
// string), LSET and RSET (a string filled left- or right-aligned), SWAP (two
// variables exchanged) and PALETTE USING (the palette from an INTEGER or LONG
// array).
#include <cstdlib>
#include "compiler/statements/statements_internal.h"
#include "compiler/decl/decl.h"
#include "compiler/expr/expr.h"

namespace {

// A line without braces.
void out(const std::string &text) { emitplain(Fragment::Main, text); }

// The bracket depth after element e, from the depth l before it. A scan that starts just inside an
// opening bracket with l = 0 reaches -1 at the matching ")".
int32 level(const std::string &e, int32 l) { return e == "(" ? l + 1 : e == ")" ? l - 1 : l; }

// The string temporaries that the statement's expressions made are freed with it.
void cleanup() {
  if (compiler.line.statement.stringtempflag) out(cleanupline());
}

// The string variable or array element of an element list; message when it is none.
std::string stringvariable(const Elements &fixed, const char *message) {
  // The first evaluation serves only to get the type flags; the returned text comes from the
  // second one. Both flags are required, so a numeric variable and a computed string are both
  // refused.
  int32 t = 0;
  evaluate(fixed, t);
  if (!(t & ISVARREF) || !(t & ISSTRING)) compileerror(message);
  return evaluatetotyp(fixed, ISSTRING);
}

}  // namespace

// Splits the words into variable, position and value, then emits nested guards. Each value is
// computed just before its own if (!new_error) block opens, so an error in one skips the later
// ones and the store. For ASC ( a$ , 2 ) = 65 the parts are a$, 2 and 65.
void compileasc(Statement &s) {
  int32 n = s.count;
  if (s.word(2) != "(") compileerror("Expected ( after ASC");
  // part counts 1 variable, 2 position, 3 value, and indexes text directly. l starts at 0 because
  // the scan begins after the opening bracket.
  int32 part = 1, l = 0;
  Elements text[4], variable, position;
  for (int32 i = 3; i <= n; i++) {
    std::string e = s.word(i);
    l = level(e, l);
    if (l == -1 && (part == 1 || part == 2)) {
      if (s.word(i + 1) != "=") compileerror("Expected =");
      variable = text[1];
      // Without a position the first character is meant. text[2] stays empty in that case, which
      // later tells ASC(a$) from ASC(a$, 1) for the layout.
      position = part == 1 ? Elements{"1"} : text[2];
      part = 3;
      // Steps over the "=" just checked. l stays offset by -1 from here on, which does no harm
      // because the bracket and comma tests apply to parts 1 and 2 only.
      i++;
      continue;
    }
    if (e == "," && l == 0 && part == 1) {
      part = 2;
      continue;
    }
    text[part].push_back(s.casedword(i));
  }
  // An empty position as in ASC(a$, ) = 65 ends up here: part was 2, so position took the empty
  // text[2] and not the default "1".
  if (part != 3 || text[3].empty() || variable.empty() || position.empty())
    compileerror("Expected ASC ( ... , ... ) = ...");
  LayoutBuilder shown;
  Elements fixed = fixoperationorder(variable, shown);
  LayoutBuilder layout("ASC");
  layout.joined("(").joined(shown);
  std::string v = stringvariable(fixed, "Expected ASC ( string-variable , ...");
  const BlockShape guard = BlockShape::opens(BlockKind::Other);
  emitblock(Fragment::Main, "tvxs=" + v + "; if (!new_error){", guard);
  // For position 1 a length test is enough, and an empty string raises error 5.
  std::string store = "if (tvxs->len){tvxs->chr[0]=tmp_long;}else{" + notecall("error") + "5);}";
  int32 guards = 2;
  // The comparison is on the words, so only a literal 1 takes the short form; a variable that
  // holds 1 goes through the range check at run time.
  if (position != Elements{"1"}) {
    Elements p = fixoperationorder(position, shown);
    layout.joined(",").spaced(shown).joined(")").spaced("=");
    emitblock(Fragment::Main, "tmp_fileno=" + evaluatetotyp(p, 32) + "; if (!new_error){", guard);
    // Positions count from 1 and chr from 0. With a length of 3, position 3 writes chr[2], while 0
    // and 4 raise error 5.
    store = "if ((tmp_fileno>0)&&(tmp_fileno<=tvxs->len)){tvxs->chr[tmp_fileno-1]=tmp_long;}else{" + notecall("error") +
            "5);}";
    guards = 3;
  } else {
    if (!text[2].empty()) layout.joined(",").spaced("1");
    layout.joined(")").spaced("=");
  }
  Elements value = fixoperationorder(text[3], shown);
  layout.spaced(shown);
  emitblock(Fragment::Main, "tmp_long=" + evaluatetotyp(value, 32) + "; if (!new_error){", guard);
  emitblock(Fragment::Main, store, BlockShape::balanced());
  // Closes the blocks opened above: variable and value make 2, and a compiled position makes 3.
  // The store line balances its own braces and is not counted.
  emitblock(Fragment::Main, std::string(guards, '}'), BlockShape::none().close(guards).ending('}'));
  cleanup();
  appendlayout(s, layout);
}

// Cuts the words into text[1] string, text[2] start, text[3] optional length and text[4] source.
// For MID$ ( a$ , 2 , 3 ) = b$ these are a$, 2, 3 and b$, and the call receives them in that
// order, followed by 1.
void compilemid(Statement &s) {
  int32 n = s.count;
  if (s.word(2) != "(") compileerror("Expected ( after MID$");
  int32 part = 1, l = 0;
  Elements text[5];
  bool lengthgiven = false;
  for (int32 i = 3; i <= n; i++) {
    std::string e = s.word(i);
    l = level(e, l);
    // The closing bracket counts only once a start was begun. In MID$(a$) = b$ it falls into
    // text[1], part never reaches 4, and the check after the loop reports the error.
    if (l == -1 && (part == 2 || part == 3)) {
      if (s.word(i + 1) != "=") compileerror("Expected = after )");
      if (part == 3) {
        if (text[3].empty()) compileerror("Omit , before ) if omitting length in MID$ statement");
        lengthgiven = true;
      }
      part = 4;
      i++;
      continue;
    }
    // Commas inside nested brackets have l above 0 and stay with their argument, as in MID$(a$(1,
    // 2), 3).
    if (e == "," && l == 0 && (part == 1 || part == 2)) {
      part++;
      continue;
    }
    text[part].push_back(s.casedword(i));
  }
  if (part != 4 || text[4].empty()) compileerror("Expected MID$(...)=...");
  if (text[1].empty() || text[2].empty()) compileerror("Syntax error");
  LayoutBuilder shown;
  Elements fixed = fixoperationorder(text[1], shown);
  LayoutBuilder layout("MID$");
  layout.joined("(").joined(shown);
  std::string v = stringvariable(fixed, "MID$ expects a string variable/array-element as its first argument");
  Elements startelements = fixoperationorder(text[2], shown);
  layout.joined(",").spaced(shown);
  std::string start = evaluatetotyp(startelements, 32);
  // The source is compiled before the length but displayed after it, so its layout is held apart
  // until the closing bracket and "=" have been added.
  LayoutBuilder sourcelayout;
  std::string source = evaluatetotyp(fixoperationorder(text[4], sourcelayout), ISSTRING);
  if (lengthgiven) {
    Elements length = fixoperationorder(text[3], shown);
    layout.joined(",").spaced(shown);
    std::string count = evaluatetotyp(length, 32);
    out(notecall("sub_mid") + v + "," + start + "," + count + "," + source + ",1);");
  } else {
    // The last argument is 1 when a length was written and 0 otherwise; the 0 in the length's
    // place only fills the slot.
    out(notecall("sub_mid") + v + "," + start + ",0," + source + ",0);");
  }
  layout.joined(")").spaced("=").spaced(sourcelayout);
  cleanup();
  appendlayout(s, layout);
}

void compilelsetrset(Statement &s) {
  int32 n = s.count;
  if (n == 1) compileerror("Expected " + s.word(1) + " ...");
  int32 part = 1, l = 0;
  Elements text[3];
  for (int32 i = 2; i <= n; i++) {
    std::string e = s.word(i);
    l = level(e, l);
    // Only the first "=" outside brackets separates target from source. A later one stays in
    // text[2] as part of the source expression.
    if (e == "=" && l == 0 && part == 1) {
      part = 2;
      continue;
    }
    text[part].push_back(s.casedword(i));
  }
  if (part != 2 || text[1].empty() || text[2].empty()) compileerror("Expected LSET/RSET stringvariable=string");
  LayoutBuilder shown;
  Elements fixed = fixoperationorder(text[1], shown);
  LayoutBuilder layout(s.word(1));
  layout.spaced(shown).spaced("=");
  std::string destination =
      stringvariable(fixed, "LSET/RSET expects a string variable/array-element as its first argument");
  Elements sourceelements = fixoperationorder(text[2], shown);
  layout.spaced(shown);
  std::string source = evaluatetotyp(sourceelements, ISSTRING);
  // Both statements share the parsing; the keyword alone picks the runtime call, and a word other
  // than LSET selects sub_rset.
  out(notecall(s.word(1) == "LSET" ? "sub_lset" : "sub_rset") + destination + "," + source + ");");
  cleanup();
  appendlayout(s, layout);
}

namespace {

// A user-type reference: identifier, user type, element and byte-offset text.
struct UdtReference {
  // element 0 means the whole user-type value, which is what wholeudt tests for; a higher number
  // names one element of it.
  int32 id = 0, type = 0, element = 0;
  std::string offset;
};

// Cuts at the first three separators and leaves the rest, further separators included, as the
// offset text. With ";" as separator, "12;3;0;8" gives id 12, type 3, element 0 and offset "8".
// Missing numbers read as 0.
UdtReference splitreference(const std::string &ref) {
  const char sep = compiler.referenceseparator[0];
  UdtReference u;
  std::string parts[4];
  size_t from = 0;
  for (int32 k = 0; k < 3; k++) {
    size_t p = ref.find(sep, from);
    if (p == std::string::npos) p = ref.size();
    parts[k] = ref.substr(from, p - from);
    // At the end of the text from stays at ref.size(), where substr gives an empty string; one
    // step further it would throw.
    from = p < ref.size() ? p + 1 : p;
  }
  parts[3] = ref.substr(from);
  u.id = std::atoi(parts[0].c_str());
  u.type = std::atoi(parts[1].c_str());
  u.element = std::atoi(parts[2].c_str());
  u.offset = parts[3];
  return u;
}

bool wholeudt(const std::string &ref, int32 t) { return (t & ISUDTTYPE) && splitreference(ref).element == 0; }

// The address of the user-type data that a reference names.
std::string udtaddress(const UdtReference &u) {
  getid(u.id);
  // A reference to the shared record, not a copy: read what is needed from it before another
  // identifier is looked up.
  const IdEntry &r = compiler.tables.currentrecord;
  std::string base = "UDT_" + cppname(bas::rtrim(r.lookupname));
  // A record with no plain variable type is taken as an array, so the base becomes the address of
  // the array's data.
  if (r.vartype == 0) base = arraydata("ARRAY_" + base);
  // The cast to char* makes the offset count in bytes.
  return "(((char*)" + scopeprefix() + base + ")+(" + u.offset + "))";
}

}  // namespace

// Sorts the pair into strings, whole user-type values and plain numbers, tested in that order, and
// emits one runtime call for the kind found. The first two branches clean up and return by
// themselves.
void compileswap(Statement &s) {
  int32 n = s.count;
  const char *syntax = "Expected SWAP ... , ...";
  // The shortest form, SWAP a , b, has four words.
  if (n < 4) compileerror(syntax);
  int32 part = 1, l = 0;
  Elements text[3];
  for (int32 i = 2; i <= n; i++) {
    std::string e = s.word(i);
    l = level(e, l);
    // A comma inside brackets belongs to an index, as in SWAP a(1, 2), b. A second one outside
    // brackets is an error.
    if (e == "," && l == 0) {
      if (part == 2) compileerror(syntax);
      part = 2;
      continue;
    }
    text[part].push_back(s.casedword(i));
  }
  if (text[1].empty() || text[2].empty()) compileerror(syntax);
  int32 t1 = 0, t2 = 0;
  LayoutBuilder layout1, layout2;
  Elements e1 = fixoperationorder(text[1], layout1);
  Elements e2 = fixoperationorder(text[2], layout2);
  std::string r1 = evaluate(e1, t1), r2 = evaluate(e2, t2);
  if (!(t1 & ISVARREF) || !(t2 & ISVARREF)) compileerror("Expected variable");
  // Added before the kinds are told apart, so that no branch has to add it before returning.
  appendlayout(s, LayoutBuilder("SWAP").spaced(layout1).joined(",").spaced(layout2));

  if (t1 & ISSTRING) {
    // The opposite mix, a number first and a string second, is caught by the flag comparison
    // further down.
    if (!(t2 & ISSTRING)) compileerror("Type mismatch");
    std::string a = referencevalue(r1, t1, 0);
    std::string b = referencevalue(r2, t2, 0);
    out(notecall("swap_string") + a + "," + b + ");");
    cleanup();
    return;
  }
  if (wholeudt(r1, t1)) {
    UdtReference u1 = splitreference(r1), u2 = splitreference(r2);
    // The second operand must be the same user type and also a whole value, since an element of
    // that type carries the same type number in its reference.
    if (!(t2 & ISUDTTYPE) || u2.type != u1.type || u2.element != 0)
      compileerror("Expected SWAP with similar user defined type");
    std::string a = udtaddress(u1), b = udtaddress(u2);
    // Whole bytes, as the variables are allocated: a type that ends in bit
    // elements has its last byte swapped too.
    int32 size = (compiler.tables.udtbits[u1.type] + 7) / 8;
    std::string call;
    // Sizes of 1, 2, 4 and 8 bytes have a call of their own; the others leave call empty and use
    // swap_block with the byte count. A type of 33 bits gives (33 + 7) / 8 = 5 bytes and so takes
    // swap_block.
    switch (size) {
      case 1: call = "swap_8"; break;
      case 2: call = "swap_16"; break;
      case 4: call = "swap_32"; break;
      case 8: call = "swap_64"; break;
    }
    if (call.empty()) out(notecall("swap_block") + b + "," + a + "," + integertext(size) + ");");
    else out(notecall(call) + b + "," + a + ");");
    cleanup();
    return;
  }
  // A whole user-type value only swaps with its own kind.
  if (wholeudt(r2, t2)) compileerror("Type mismatch");
  // An element whose own type is a user type has no plain size.
  for (const auto &[r, t] : {std::make_pair(&r1, t1), std::make_pair(&r2, t2)}) {
    if (!(t & ISUDTTYPE)) continue;
    int32 e = splitreference(*r).element;
    if (e > 0 && (compiler.tables.udtelementtype[e] & ISUDTTYPE))
      compileerror("Expected SWAP with similar user defined type");
  }
  // Flags that may differ between the operands. The rest must match, width and ISFLOAT included: a
  // signed and an unsigned 16-bit integer can be exchanged, a 32-bit integer and a 32-bit float
  // cannot.
  const int32 drop = ISPOINTER | ISINCONVENTIONALMEMORY | ISARRAYREF | ISUNSIGNED | ISUDTTYPE;
  if ((t1 & ~drop) != (t2 & ~drop)) compileerror("Type mismatch");
  if (t1 & ISBITALIGNED) compileerror("Cannot SWAP bit-length variables");
  // The low nine bits of a type hold its width. A width of 32 gives swap_32, and 65 or more gives
  // swap_longdouble.
  int32 bits = t1 & 511;
  std::string size = bits >= 65 ? "longdouble" : integertext(bits);
  std::string a = addressed(referencevalue(r1, t1, 0));
  std::string b = addressed(referencevalue(r2, t2, 0));
  out(notecall("swap_" + size) + "&" + a + ",&" + b + ");");
  cleanup();
}

void compilepaletteusing(Statement &s) {
  int32 n = s.count;
  const char *expected = "Expected PALETTE USING array-name";
  if (n < 3) compileerror(expected);
  std::string name = s.casedword(3);
  // The lookup must come directly before the next line, which reads the found array's element type
  // from currentrecord.
  if (!findarrayid(name)) compileerror(expected);
  int32 t = compiler.tables.currentrecord.arrayelementtype;
  int32 bits = t & 511;
  // Signed integers of 16 or 32 bits are the only element types let through; the width is later
  // passed to the runtime call.
  if ((t & (ISUNSIGNED | ISFLOAT | ISSTRING | ISBITALIGNED | ISUDTTYPE | ISOFFSETTYPE)) || (bits != 16 && bits != 32))
    compileerror("Array must be of type INTEGER or LONG");
  // The bare name stands for the whole array.
  LayoutBuilder shown;
  Elements fixed;
  if (n == 3) {
    // Empty brackets are added so that the bare name compiles through the same path as name().
    fixed = fixoperationorder(Elements{name, "(", ")"}, shown);
  } else {
    if (s.word(4) != "(" || s.word(n) != ")") compileerror("Expected PALETTE USING array-name(...)");
    fixed = fixoperationorder(s.tokens, 3, n, shown);
  }
  LayoutBuilder layout("PALETTE");
  layout.spaced("USING").spaced(shown);
  std::string array = evaluatetotyp(fixed, MEMORY_TOEND);
  out(notecall("sub_paletteusing") + array + "," + integertext(bits) + ");");
  cleanup();
  appendlayout(s, layout);
}
