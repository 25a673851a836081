// arrayalloccode: an array's bounds compiled into its descriptor, the choice between
// a static array (allocated once by the scope's data code) and a dynamic one
// (unallocated until its DIM or REDIM statement runs), the descriptor's declaration,
// set-up and release code.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "compiler/decl/decl_internal.h"

using namespace bas;

namespace {

// One bound through fixoperationorder and evaluatetotyp; a declaration that the bound
// makes on the way leaves the outer declaration's state as it was.
struct Bound {
  std::string text;  // C++ text of a 64-bit integer
  LayoutBuilder layout;
  bool constant;
};
// The constant flag is raised before the bound is evaluated and read right after it, so the result
// speaks for this bound alone and not for one compiled earlier.
Bound compilebound(const Elements &list) {
  DeclContext saved = savedeclcontext();
  compiler.expr.constantexpression = 1;
  Bound b;
  Elements bracketed = fixoperationorder(list, b.layout);
  b.text = evaluatetotyp(bracketed, 64);
  b.constant = compiler.expr.constantexpression != 0;
  restoredeclcontext(saved);
  return b;
}

// A blank takes the place of a plus sign and another one follows the digits: 3 gives " 3 " and -3
// gives "-3 ".
std::string basicnumber(int64 n) { return (n >= 0 ? " " : "") + std::to_string(n) + " "; }

// The lines of a static array's one-time allocation (the bounds are already stored).
void staticallocation(const ArrayCode &a, int32 cmemarray) {
  const std::string &n = a.cname, &total = a.totaltext;
  // A string array does not take this branch even when cmemarray is set: its table of pointers
  // comes from mem_static_malloc, and only the strings are made with vxs_new_cmem.
  if (cmemarray && !a.stringarray) {
    emitplain(Fragment::Data, arraydata(n) + "=(ptrszint)cmem_static_pointer;");
    // The block begins at the old pointer, which then moves on by the size rounded up to a
    // multiple of 16: 20 bytes move it by (20+15)&-16 = 32. Both limits are tested before the
    // memset writes to the block.
    emitplain(Fragment::Data, "if ((cmem_static_pointer+=((" + total + ")+15)&-16)>cmem_dynamic_base) error(257);");
    emitplain(Fragment::Data, "if ((" + total + ")>65536) error(257);");
    emitplain(Fragment::Data, "memset((void*)(" + arraydata(n) + "),0," + total + ");");
    emitplain(Fragment::Data, arrayflags(n) + "=" + arrayflag(ad::ALLOCATED) + "+" + arrayflag(ad::STATIC) + "+" +
                                  arrayflag(ad::CMEM) + ";");
    return;
  }
  emitplain(Fragment::Data, arraydata(n) + "=(ptrszint)mem_static_malloc(" + total + ");");
  if (a.stringarray) {
    // tmp_long counts down, so a count of 3 fills slots 2, 1 and 0. Each slot holds the address of
    // a string and needs one of its own before the array is used.
    emitplain(Fragment::Data, "tmp_long=" + a.counttext + ";");
    emitblock(Fragment::Data, "while(tmp_long--){", BlockShape::opens(BlockKind::Loop));
    emitplain(Fragment::Data, "((uint64*)(" + arraydata(n) + "))[tmp_long]=(uint64)" +
                                  (cmemarray ? "vxs_new_cmem(0,0);" : "vxs_new(0,0);"));
    emitblock(Fragment::Data, "}", BlockShape::closes());
  } else {
    emitplain(Fragment::Data, "memset((void*)(" + arraydata(n) + "),0," + total + ");");
  }
  emitplain(Fragment::Data, arrayflags(n) + "=" + arrayflag(ad::ALLOCATED) + "+" + arrayflag(ad::STATIC) + ";");
}

// The element count is read from the descriptor when this code runs, so it matches the last
// allocation and not the first. Static arrays get no release code.
void releasecode(const ArrayCode &a) {
  const std::string &n = a.cname;
  emitblock(Fragment::Free, "if (" + arrayflagtest(n, ad::ALLOCATED) + "){", BlockShape::opens(BlockKind::Other));
  if (a.stringarray) {
    // The strings go first, because their addresses are read out of the table that is freed after
    // them.
    emitplain(Fragment::Free, "tmp_long=" + a.counttext + ";");
    emitplain(Fragment::Free, "while(tmp_long--) vxs_free((vxs*)((uint64*)(" + arraydata(n) + "))[tmp_long]);");
    emitplain(Fragment::Free, "free((void*)(" + arraydata(n) + "));");
  } else {
    emitblock(Fragment::Free, "if (" + arrayflagtest(n, ad::CMEM) + "){", BlockShape::opens(BlockKind::Other));
    emitplain(Fragment::Free, "cmem_dynamic_free((uint8*)(" + arraydata(n) + "));");
    emitblock(Fragment::Free, "}else{", BlockShape::elseline());
    emitplain(Fragment::Free, "free((void*)(" + arraydata(n) + "));");
    emitblock(Fragment::Free, "}", BlockShape::closes());
  }
  emitblock(Fragment::Free, "}", BlockShape::closes());
}

}  // namespace

// flags is an operator with its value: "=" sets the whole flag word of a fresh descriptor, while
// "&=" with the CMEM bit clears everything else. The data word then points at a shared placeholder
// that must not be freed; the missing ALLOCATED bit is what makes the release code pass it by.
std::string unallocatedstate(const ArrayCode &a, const std::string &flags) {
  std::string s = arrayflags(a.cname) + flags + ";";
  if (a.dimensions > 0) s += crlf + unallocatedbounds(a.cname, a.dimensions);
  s += crlf + arraydata(a.cname) + (a.stringarray ? "=(ptrszint)&nothingstring;" : "=(ptrszint)nothingvalue;");
  return s;
}

// One dimension below 1 is enough to fail: 5 TO 3 gives the count 3-5+1 = -1. At least one
// dimension is needed, or the condition would be empty text.
std::string countfailtest(const ArrayCode &a) {
  std::string s;
  for (int32 g = 1; g <= a.dimensions; g++) s += (g > 1 ? "||" : "") + arraygroupword(a.cname, g, ad::COUNT) + "<1";
  return s;
}

// The products are chained with "||", so they run from left to right, each one taking up the
// partial result in tmp_long, and the chain stops at the first overflow. It belongs after
// countfailtest, when the counts are known to be positive.
std::string sizeoverflowtest(const ArrayCode &a, int32 limit32) {
  std::string size = integertext(a.packedbits ? a.packedbits : a.elementbytes);
  std::string s =
      notecall("__builtin_mul_overflow") + arraygroupword(a.cname, 1, ad::COUNT) + ",(ptrszint)" + size + ",&tmp_long)";
  for (int32 g = 2; g <= a.dimensions; g++)
    s +=
        "||" + notecall("__builtin_mul_overflow") + "tmp_long," + arraygroupword(a.cname, g, ad::COUNT) + ",&tmp_long)";
  // Packed bits are multiplied as bits and turned into bytes only at the end: 10 elements of 3
  // bits are 30 bits, and 30/8+1 = 4 bytes.
  std::string bytes = a.packedbits ? "(tmp_long/8+1)" : "tmp_long";
  if (limit32 == SIZELIMIT_ALWAYS) s += "||" + bytes + ">4294967295";
  if (limit32 == SIZELIMIT_CMEM) s += "||((" + arrayflagtest(a.cname, ad::CMEM) + ")&&" + bytes + ">4294967295)";
  return s;
}

// The bounds are turned into code first, then the array is judged static or dynamic, and last the
// code is sent out. Static code goes wholly to the data code; a dynamic array gets set-up and
// release code when it is new, and its statement code goes to the main code or, for an array used
// undeclared, to the data code.
int32 arrayalloccode(const std::string &cname, const Elements &elements, int32 elementsize, LayoutBuilder &layout) {
  int16 savedshared = compiler.line.statement.shareddeclaration;
  compiler.line.statement.shareddeclaration = 0;
  int32 suppresscode = 0;
  // The flag counts for one array only: it is taken and cleared before the bounds are compiled,
  // since a bound can declare something itself.
  if (compiler.line.statement.autoarrayflag == 1) {
    compiler.line.statement.autoarrayflag = 0;
    suppresscode = 1;
  }
  ArrayCode a;
  a.cname = cname;
  // This must come before the test for a negative size further down, which would take the marker
  // for a number of packed bits. The 8 bytes are the uint64 slot that holds a string's address.
  if (elementsize == -2147483647) {
    a.stringarray = 1;
    elementsize = 8;
  }
  int32 undefinedbounds = 0, allconstant = 0, existingstatic = 0;
  LayoutBuilder bounds;
  int16 existing = compiler.decl.existingarray;

  if (!elements.empty() && left(elements[0], 1) == "?") {
    bounds.append("(").joined(")");
    // A lone "?" still reserves one group in the descriptor but is reported as -1, whereas "?3"
    // gives three dimensions. Neither form produces bounds code or statement code.
    if (elements == Elements{"?"}) {
      undefinedbounds = -1;
      a.dimensions = 1;
    } else {
      undefinedbounds = 1;
      a.dimensions = int32(std::nearbyint(std::strtod(elements[0].c_str() + 1, nullptr)));
    }
  } else {
    const Elements &words = elements;
    int32 n = (int32)words.size(), depth = 0;
    a.dimensions = 1;
    // Commas inside brackets belong to a bound's own expression: "5, f(2, 3)" has two dimensions,
    // not three.
    for (const std::string &e : words) {
      if (e == "(") depth++;
      if (e == ")") depth--;
      if (e == "," && depth == 0) a.dimensions++;
    }
    decltrace("numelements count:" + basicnumber(a.dimensions));
    if (a.dimensions > MAXARRAYDIMENSIONS)
      compileerror("Too many dimensions (at most " + std::to_string(MAXARRAYDIMENSIONS) + ")");
    // The current record must be that of the existing array here. A record with -1 dimensions is
    // still open, and the first count used is remembered beside it: after a use with 2 dimensions,
    // one with 3 is an error.
    if (existing != 0) {
      IdEntry &r = compiler.tables.currentrecord;
      if (r.arraydims != a.dimensions) {
        if (r.arraydims != -1) compileerror("Cannot change the number of elements an array has!");
        int16 &used = compiler.tables.iduseddimensions[(size_t)compiler.tables.currentrecordindex];
        if (used != 0 && used != a.dimensions) compileerror("Cannot change the number of elements an array has!");
        if (a.dimensions == 1) {
          r.arraydims = 1;
          compiler.tables.idtable[(size_t)compiler.tables.currentrecordindex].arraydims = 1;
        }
        used = int16(a.dimensions);
      }
      if (r.staticbounds != 0) existingstatic = 1;
    }

    // The bounds, first dimension first, into the blocks from the highest down.
    bounds.append("(");
    allconstant = 1;
    // The first dimension gets the highest group and the multiplier 1, so it varies fastest. For
    // (1 TO 3, 1 TO 4), group 2 has count 3 and multiplier 1, and group 1 has count 4 and
    // multiplier 1*3 = 3.
    int32 g = a.dimensions;
    Elements lowertext, uppertext;
    bool sawto = false;
    depth = 0;
    for (int32 i = 1; i <= n; i++) {
      const std::string &e = words[(size_t)i - 1];
      if (e == "(") depth++;
      bool last = i == n;
      if ((e == "," && depth == 0) || last) {
        // The last word ends its bound without a comma after it, so it is part of the bound and
        // must be added before the bound is compiled.
        if (last) uppertext.push_back(e);
        bool withto = !lowertext.empty();  // "TO 10" alone takes the default lower bound
        if (!withto) lowertext = {integertext(compiler.pass.lowerbounddefault)};
        Bound lower = compilebound(lowertext);
        if (!lower.constant) allconstant = 0;
        std::string lbound = arraygroupword(cname, g, ad::LBOUND), count = arraygroupword(cname, g, ad::COUNT);
        std::string multiplier = arraygroupword(cname, g, ad::MULTIPLIER);
        // The lower bound is stored before the count, whose code reads it back from the
        // descriptor.
        a.boundscode += lbound + "=" + lower.text + ";" + crlf;
        Bound upper = compilebound(uppertext);
        // "(" lower TO upper, ... ")": no blank after "(" nor before "," and ")".
        LayoutBuilder bound;
        if (withto) bound.append(lower.layout).spaced("TO").spaced(upper.layout);
        else bound.append(upper.layout);
        (g == a.dimensions ? bounds.joined(bound) : bounds.spaced(bound)).joined(last ? ")" : ",");
        if (!upper.constant) allconstant = 0;
        // For 5 TO 9 the count is 9-5+1 = 5. The test built below turns this round, 5+5-1 == 9, to
        // tell whether an array that is already allocated has the same bounds.
        a.boundscode += count + "=(" + upper.text + ")-" + lbound + "+1;" + crlf;
        // Each bound's text once, as in the bounds code.
        a.boundstest += std::string(a.boundstest.empty() ? "" : "&&") + lbound + "==" + lower.text + "&&" + count +
                        "+" + lbound + "-1==(" + upper.text + ")";
        // The multiplier of the group after this one times its count.
        if (g == a.dimensions) a.boundscode += multiplier + "=1;" + crlf;
        else
          a.boundscode += multiplier + "=" + arraygroupword(cname, g + 1, ad::MULTIPLIER) + "*" +
                          arraygroupword(cname, g + 1, ad::COUNT) + ";" + crlf;
        g--;
        lowertext.clear();
        uppertext.clear();
        sawto = false;
      } else {
        if (e == ")") depth--;
        // The words gathered so far become the lower bound and gathering starts again for the
        // upper one. A TO inside brackets is left to the expression.
        if (ucase(e) == "TO" && depth == 0) {
          if (sawto) compileerror("Syntax error");  // one TO to a dimension
          sawto = true;
          lowertext = uppertext;
          uppertext.clear();
        } else {
          uppertext.push_back(e);
        }
      }
    }
    // The code that places this text adds its own line breaks and counts one shape for each line,
    // so a break at the end would add an empty line.
    if (right(a.boundscode, 2) == crlf) a.boundscode.resize(a.boundscode.size() - 2);
  }

  // A new array has no record yet, so its entry is looked up under the next number, idcount + 1.
  // This holds only while the caller has not added the record.
  int32 cmemarray =
      compiler.tables.idneedscmem[existing != 0 ? (size_t)existing : (size_t)compiler.tables.idcount + 1] != 0;
  // Constant bounds are needed but not enough: inside a routine the array must also be declared
  // static, and REDIM or the dynamic arrays setting rules it out.
  int32 isstatic = allconstant;
  if ((compiler.pass.currentsubnumber != 0 && compiler.line.statement.staticdeclaration == 0) ||
      compiler.line.statement.staticdeclaration == 3 || compiler.pass.dynamicarrays ||
      compiler.line.statement.redimmode != 0)
    isstatic = 0;
  // Past this point a static array is always a new one, which is why the static branch can close
  // the set-up block without testing existing.
  if (existing != 0 && isstatic) {
    if (existingstatic) compileerror("Cannot redefine a static array!");
    isstatic = 0;
  }

  if (elementsize < 0) {
    a.packedbits = -elementsize;
    // The text has no brackets on purpose, because the count is put before it: 10*3/8+1 is 4
    // bytes, whereas 10*(3/8+1) would be 10.
    a.sizetext = integertext(-elementsize) + "/8+1";
  } else {
    a.elementbytes = elementsize;
    a.sizetext = integertext(elementsize);
  }
  if (existing == 0) {
    emitvariable(compiler.pass.declarefile, "ptrszint *", cname, "NULL", true);
    // The block opened here stays open across the code below; both the static and the dynamic
    // branch have to close it.
    emitblock(Fragment::Data, "if (!" + cname + "){", BlockShape::opens(BlockKind::Other));
    emitplain(Fragment::Data,
              cname + "=(ptrszint*)mem_static_malloc(" + integertext(ad::words(a.dimensions)) + "*ptrsz);");
  }
  // With no dimensions the product would be empty text and the total size would begin with "*", so
  // at least one group is counted.
  a.counttext = arrayelementcount(cname, std::max(a.dimensions, 1));
  a.totaltext = a.counttext + "*" + a.sizetext;

  std::string statementcode;
  BlockShapes statementshapes{BlockShape::none()};  // (its lines' shapes)
  int32 result;
  // The calls of code that goes to the data or free files are not the statement's.
  size_t calls = callmark();
  if (isstatic) {
    // A count below 1 leaves the array unallocated; a size that cannot be
    // allocated ends the program.
    // (the bounds' lines hold no brace)
    emitplain(Fragment::Data, a.boundscode);
    emitblock(Fragment::Data, "if (" + countfailtest(a) + "){", BlockShape::opens(BlockKind::Other));
    emitplain(Fragment::Data, unallocatedstate(a, "=" + arrayflag(cmemarray ? ad::CMEM : 0)));
    emitblock(Fragment::Data, "error(9);", BlockShape::none());
    emitblock(Fragment::Data, "}else{", BlockShape::elseline());
    emitblock(Fragment::Data, "if (" + sizeoverflowtest(a, SIZELIMIT_ALWAYS) + ") error(257);", BlockShape::none());
    staticallocation(a, cmemarray);
    emitblock(Fragment::Data, "}", BlockShape::closes());
    emitblock(Fragment::Data, "}", BlockShape::closes());
    compiler.line.statement.calls.resize(calls);
    result = a.dimensions + 65536;
  } else {
    // Code for an array used undeclared is always built as a plain DIM, whatever REDIM mode the
    // statement around it has.
    if (undefinedbounds == 0)
      statementcode = arraystatementcode(a, suppresscode ? 0 : compiler.line.statement.redimmode, &statementshapes);
    if (suppresscode) compiler.line.statement.calls.resize(calls);
    if (existing == 0) {
      releasecode(a);
      // The flags need a defined value before any statement code runs, as that code begins by
      // testing the STATIC and ALLOCATED bits.
      emitplain(Fragment::Data, unallocatedstate(a, "=" + arrayflag(cmemarray ? ad::CMEM : 0)));
      // An array that a routine uses without declaring it is allocated by the
      // routine's data code on every call.
      if (suppresscode && !statementcode.empty()) emitblocks(Fragment::Data, statementcode, statementshapes);
      emitblock(Fragment::Data, "}", BlockShape::closes());
    }
    result = undefinedbounds == -1 ? -1 : a.dimensions;
  }
  // The array's code takes memory and gives it back, calling what it does not record.
  if (!suppresscode) {
    notepoolmemory();
    emitblocks(Fragment::Main, statementcode, statementshapes);
  }
  compiler.line.statement.shareddeclaration = savedshared;
  layout = bounds;
  return result;
}
