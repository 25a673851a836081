// declarevariable's blocks for user types, fixed-length strings, variable-length strings and
// bit fields. Each builds the C++ name, writes the scalar's declaration, allocation
// and release text or hands an array to the array path, and registers the record.
#include <cmath>
#include "compiler/decl/declare_variable_internal.h"

using namespace bas;

namespace {

// The largest fixed length: a string's length is 32-bit.
constexpr int64 MAXFIXEDLENGTH = 2147483647;
// The two-digit limit in bitblock still lets 57 to 99 through, so this bound is what refuses them.
constexpr int32 MAXBITS = 56;

// The value of a visible, defined CONST named text: true and v when there is one.
bool lengthconstant(const std::string &text, int64 &v) {
  int32 flags = 0, ref = 0;
  int32 r = HashLookupNewest(text, HASHFLAG_CONSTANT, flags, ref);
  // Walks the matches from the newest, passing over constants of other routines and those not yet
  // set; scope 0 is accepted from every routine. A lookup result of 2 means that another match may
  // follow.
  while (r) {
    if ((compiler.tables.constantscope[ref] == compiler.pass.currentsubnumber ||
         compiler.tables.constantscope[ref] == 0) &&
        compiler.tables.constantset[ref]) {
      int32 t = compiler.tables.constanttype[ref];
      if (t & ISSTRING) compileerror("Expected STRING * numeric-constant");
      if (t & ISFLOAT) {
        long double x = std::nearbyint(compiler.tables.constantreal[ref]);  // halves to even
        // A value out of range, such as 0.4 rounded to 0, becomes 0 and still counts as found, so
        // the caller reports the range and not a missing number. The test also keeps the cast
        // within int64.
        v = x >= 1 && x <= 9999999999.0L ? (int64)x : 0;
      } else if (t & ISUNSIGNED) {
        // A value above the int64 range turns negative here, which the caller's test for less than
        // 1 refuses.
        v = (int64)compiler.tables.constantuint[ref];
      } else {
        v = compiler.tables.constantint[ref];
      }
      return true;
    }
    if (r != 2) break;
    r = HashLookupNext(flags, ref);
  }
  return false;
}

// Registers a scalar's type code (in conventional memory when the declaration
// needs it) and writes its storage, made once in the Data fragment: bytes taken
// from the top of conventional memory (the start aligned to align) or from the
// static heap. The variable is set to before + the storage's address + after, then
// cleared by the line clear.
void scalarstorage(const DimCall &d, int32 code, const std::string &cname, const std::string &bytes, int32 align,
                   const std::string &before, const std::string &after, const std::string &clear) {
  // Clears the record, so a caller sets bytesize, lookupname and the like after this call, not
  // before.
  resetid();
  compiler.tables.currentrecord.vartype = code;
  bool cmem = needscmem();
  if (cmem) compiler.tables.currentrecord.vartype += ISINCONVENTIONALMEMORY;
  if (!d.emitcode) return;
  emitblock(Fragment::Data, "if(" + cname + "==NULL){", BlockShape::opens(BlockKind::Other));
  if (cmem) {
    emitplain(Fragment::Data, cmemtake(bytes, align));
    emitplain(Fragment::Data, "if (cmem_sp<vxs_cmem_sp) error(257);");
  }
  std::string address = cmem ? "(dblock+cmem_sp)" : "mem_static_malloc(" + bytes + ")";
  emitplain(Fragment::Data, cname + "=" + before + address + after + ";");
  emitplain(Fragment::Data, clear);
  emitblock(Fragment::Data, "}", BlockShape::closes());
}

}  // namespace

bool udtblock(DimCall &d, const std::string &typetext) {
  // User types count from 1; i ends at udtcount + 1 when no name matches.
  int32 i = 1;
  while (i <= compiler.tables.udtcount && typetext != rtrim(compiler.tables.udtname[i])) i++;
  if (i > compiler.tables.udtcount) return false;
  compiler.line.statement.layouttypename = rtrim(compiler.tables.udtdisplayname[i]);
  std::string cname = "UDT_" + d.identifier;
  int32 code = ISUDTTYPE + i;
  if (!d.elements.empty()) {
    // Elements are addressed in whole bytes, so an array always takes whole bytes
    // per element, also for a TYPE of bit fields only.
    int32 sizebits = (compiler.tables.udtbits[i] + 7) / 8 * 8;
    // The negative sign passes the size in bits: a TYPE of 12 bits is rounded to 16 and sent as
    // -16.
    if (arraypath(d, cname, d.declname, -sizebits)) return true;
    compiler.tables.currentrecord.arrayelementtype = code + (needscmem() ? ISINCONVENTIONALMEMORY : 0);
    registerdeclaration(d, "");
    return true;
  }
  std::string bytes = integertext((compiler.tables.udtbits[i] + 7) / 8);
  cname = d.scopetext + cname;
  if (d.emitcode) emitvariable(compiler.pass.declarefile, "void *", cname, "NULL", true);
  scalarstorage(d, code, cname, bytes, 8, "(void*)", "", "memset(" + cname + ",0," + bytes + ");");
  // Set after scalarstorage, which resets the record; no suffix is stored, since a user type has
  // none.
  compiler.tables.currentrecord.lookupname = d.writtenname;
  registerid();
  commonend(d);
  return true;
}

void fixedstringblock(DimCall &d, const std::string &typetext) {
  // The prefix is nine characters with its last space, so the length text starts at position 10.
  if (left(typetext, 9) != "STRING * ") compileerror("Expected STRING * number/constant");
  std::string lengthtext = mid(typetext, 10);
  int64 sizebytes = 0;
  if (lengthconstant(lengthtext, sizebytes)) {
    // A constant of 3000000000 passes here and is stopped by the next test, with its own message.
    if (sizebytes < 1 || sizebytes > 9999999999LL) compileerror("STRING * out-of-range constant");
    if (sizebytes > MAXFIXEDLENGTH) compileerror("STRING * length above 2147483647");
  } else {
    if (!isunsignedtext(lengthtext)) compileerror("Number/Constant expected after *");
    // Ten digits are enough for 2147483647, and the largest such number, 9999999999, still fits
    // uint64, so the bound can be tested after conversion. Leading zeros count as characters.
    if (lengthtext.size() > 10) compileerror("Too many characters in number after *");
    uint64 v = digitsvalue(lengthtext);
    if (v == 0) compileerror("Cannot create a fixed string of length 0");
    if (v > (uint64)MAXFIXEDLENGTH) compileerror("STRING * length above 2147483647");
    sizebytes = (int64)v;
  }
  std::string n = integertext(int32(sizebytes));
  // The length is part of the C++ name, and scalarstore builds the same name again from bytesize;
  // both must change together.
  std::string cname = "STRING" + n + "_" + d.identifier;
  int32 code = ISSTRING + ISPOINTER + ISFIXEDLENGTH;
  if (!d.elements.empty()) {
    if (arraypath(d, cname, d.declname + "$", int32(sizebytes))) return;
    compiler.tables.currentrecord.arrayelementtype = code + (needscmem() ? ISINCONVENTIONALMEMORY : 0);
    compiler.tables.currentrecord.bytesize = int32(sizebytes);
    registerdeclaration(d, "$" + n);
    return;
  }
  cname = d.scopetext + cname;
  if (d.emitcode) {
    emitvariable(compiler.pass.declarefile, "vxs *", cname, "NULL", true);
    emitplain(Fragment::Free, "vxs_free(" + cname + ");");
  }
  // With a length of 10 outside conventional memory this writes
  // name=vxs_new_fixed((uint8*)mem_static_malloc(10),10,0); and then clears the 10 bytes at
  // name->chr.
  scalarstorage(d, code, cname, n, 1, "vxs_new_fixed((uint8*)", "," + n + ",0)",
                "memset(" + cname + "->chr,0," + n + ");");
  compiler.tables.currentrecord.bytesize = int32(sizebytes);
  registerdeclaration(d, "$" + n);
}

void stringblock(DimCall &d) {
  std::string cname = "STRING_" + d.identifier;
  int32 code = ISSTRING + ISPOINTER;
  if (!d.elements.empty()) {
    if (arraypath(d, cname, d.declname + "$", -2147483647)) return;
    compiler.tables.currentrecord.arrayelementtype = code + (needscmem() ? ISINCONVENTIONALMEMORY : 0);
    registerdeclaration(d, "$");
    return;
  }
  cname = d.scopetext + cname;
  resetid();
  compiler.tables.currentrecord.vartype = code;
  bool cmem = needscmem();
  if (cmem) compiler.tables.currentrecord.vartype += ISINCONVENTIONALMEMORY;
  if (d.emitcode) {
    emitvariable(compiler.pass.declarefile, "vxs *", cname, "NULL", true);
    // Only an empty pointer gets a new string, so the text can run again without losing the one
    // held.
    emitplain(Fragment::Data, "if (!" + cname + ")" + cname + (cmem ? "=vxs_new_cmem(0,0);" : "=vxs_new(0,0);"));
    emitplain(Fragment::Free, "vxs_free(" + cname + ");");
  }
  registerdeclaration(d, "$");
}

void bitblock(DimCall &d, const std::string &typetext) {
  // Plain _BIT means one bit; anything longer must spell out a width of 1 to 56.
  int32 sizebits = 1;
  if (typetext.size() > 4) {
    if (left(typetext, 7) != "_BIT * ") compileerror("Expected _BIT * number");
    std::string lengthtext = mid(typetext, 8);
    if (!isunsignedtext(lengthtext)) compileerror("Number expected after *");
    if (lengthtext.size() > 2) compileerror("Too many characters in number after *");
    sizebits = int32(digitsvalue(lengthtext));
    if (sizebits == 0) compileerror("Cannot create a bit variable of size 0 bits");
    if (sizebits > MAXBITS) compileerror("Cannot create a bit variable of more than 56 bits");
  }
  std::string n = integertext(sizebits);
  // 32 bits still fit int32, 33 take int64. The allocation below makes the same split, 4 or 8
  // bytes.
  std::string ctype = sizebits <= 32 ? "int32" : "int64";
  std::string cname;
  if (d.unsignedflag) {
    cname = "U";
    ctype = "u" + ctype;
  }
  cname += "BIT" + n + "_" + d.identifier;
  std::string suffix = std::string(d.unsignedflag ? "~" : "") + "`" + n;
  // The width sits in the low part of the code, where scalarstore takes it out with TYPESIZEMASK.
  int32 code = ISPOINTER + ISBITALIGNED + sizebits + (d.unsignedflag ? ISUNSIGNED : 0);
  if (!d.elements.empty()) {
    // Negative means bits, so _BIT * 3 passes -3 and its elements are not rounded up to whole
    // bytes as a user type's are.
    if (arraypath(d, cname, d.declname + suffix, -sizebits)) return;
    compiler.tables.currentrecord.arrayelementtype = code + (needscmem() ? ISINCONVENTIONALMEMORY : 0);
    registerdeclaration(d, suffix);
    return;
  }
  cname = d.scopetext + cname;
  if (d.emitcode) {
    emitvariable(compiler.pass.declarefile, ctype + " *", cname, "NULL", true);
    compiler.numericpointers[cname] = ctype;
    emitblock(Fragment::Data, "if(" + cname + "==NULL){", BlockShape::opens(BlockKind::Other));
    emitplain(Fragment::Data, sizebits <= 32 ? cmemtake("4", 4) : cmemtake("8", 8));
    emitplain(Fragment::Data, "if (cmem_sp<vxs_cmem_sp) error(257);");
    emitplain(Fragment::Data, cname + "=(" + ctype + "*)(dblock+cmem_sp);");
    emitplain(Fragment::Data, "*" + cname + "=0;");
    emitblock(Fragment::Data, "}", BlockShape::closes());
  }
  resetid();
  // A scalar bit field takes its storage from conventional memory whatever needscmem says, so the
  // flag is added without asking; an array asks.
  compiler.tables.currentrecord.vartype = code + ISINCONVENTIONALMEMORY;
  registerdeclaration(d, suffix);
}
