// declarevariable: one variable or array into being. The outline (scope, the STATIC routing of
// the files, the order in which the type text is recognised, registration and the
// common end), the array path that every type shares, and the numeric types.
// User types, strings and bit fields are in declare_variable_types.cpp.
#include <cmath>
#include <cstdlib>
#include "compiler/decl/declare_variable_internal.h"

using namespace bas;

namespace {

// Turns one declaration into generated C++ text and a registered identifier. declarevariable fills
// a DimCall, routes the files for a STATIC, then tries the type text against user types, strings,
// bit fields and the numeric table. The chosen block sends an array through arraypath or writes a
// scalar's pointer and allocation, and fills currentrecord. Registration follows, and commonend
// closes the declaration by undoing the routing and handing over the layout, so a path that
// skipped it would leave the main-level files open.
struct NumericType {
  const char *word, *ctype, *tag, *suffix;
  int32 bytes, code;  // bytes 0 and code 0: from the target word size (_OFFSET)
  bool unsignable;
};

const NumericType numerictypes[] = {
    {"_BYTE", "int8", "BYTE_", "%%", 1, ISPOINTER + 8, true},
    {"INTEGER", "int16", "INTEGER_", "%", 2, ISPOINTER + 16, true},
    {"_OFFSET", "ptrszint", "OFFSET_", "%&", 0, 0, true},
    {"LONG", "int32", "LONG_", "&", 4, ISPOINTER + 32, true},
    {"_INTEGER64", "int64", "INTEGER64_", "&&", 8, ISPOINTER + 64, true},
    {"SINGLE", "float", "SINGLE_", "!", 4, ISFLOAT + ISPOINTER + 32, false},
    {"DOUBLE", "double", "DOUBLE_", "#", 8, ISFLOAT + ISPOINTER + 64, false},
    {"_FLOAT", "long double", "FLOAT_", "##", 32, ISFLOAT + ISPOINTER + 256, false},
};

void numericblock(DimCall &d, const NumericType &t) {
  CompilerState &c = compiler;
  // Zero in the table means the target's word: with targetbits 64, _OFFSET takes 64 / 8 = 8 bytes
  // and its code ends in + 64.
  int32 bytes = t.bytes ? t.bytes : c.targetbits / 8;
  int32 code = t.code ? t.code : ISOFFSETTYPE + ISPOINTER + c.targetbits;
  std::string ctype = t.ctype;
  std::string cname;
  if (d.unsignedflag) {
    cname = "U";
    ctype = "u" + ctype;
    code += ISUNSIGNED;
  }
  cname += std::string(t.tag) + d.identifier;
  std::string suffix = std::string(d.unsignedflag ? "~" : "") + t.suffix;

  if (!d.elements.empty()) {
    if (arraypath(d, cname, d.declname + suffix, bytes)) return;
    // Set only now, because arraypath resets currentrecord before it returns false.
    compiler.tables.currentrecord.arrayelementtype = code + (needscmem() ? ISINCONVENTIONALMEMORY : 0);
    registerdeclaration(d, suffix);
    return;
  }
  cname = d.scopetext + cname;
  resetid();
  compiler.tables.currentrecord.vartype = code;
  std::string b = integertext(bytes);
  if (d.emitcode && compiler.line.statement.functionresultdeclaration && compiler.pass.declarefile == Fragment::Data &&
      !needscmem()) {
    // A FUNCTION's result lives in its frame, where it took a block of the pool
    // on each call.
    emitdeclaration(Fragment::Data, false, ctype + " ", cname + "_value", "0", true);
    // The pointer aims at the value just declared, so this path needs no NULL test and no
    // allocation.
    emitdeclaration(Fragment::Data, false, ctype + " *", cname, "&" + cname + "_value", false);
    registerdeclaration(d, suffix);
    return;
  }
  if (d.emitcode) {
    emitvariable(compiler.pass.declarefile, ctype + " *", cname, "NULL", true);
    compiler.numericpointers[cname] = ctype;
    // The allocation and the clearing both sit inside this test, so the text leaves storage and
    // value alone when it runs with the pointer already set.
    emitblock(Fragment::Data, "if(" + cname + "==NULL){", BlockShape::opens(BlockKind::Other));
  }
  if (needscmem()) {
    compiler.tables.currentrecord.vartype += ISINCONVENTIONALMEMORY;
    if (d.emitcode) {
      emitplain(Fragment::Data, cmemtake(b, cmemalignment(bytes)));
      emitblock(Fragment::Data, cname + "=(" + ctype + "*)(dblock+cmem_sp);", BlockShape::none());
      emitblock(Fragment::Data, "if (cmem_sp<vxs_cmem_sp) error(257);", BlockShape::none());
    }
  } else if (d.emitcode) {
    emitblock(Fragment::Data, cname + "=(" + ctype + "*)mem_static_malloc(" + b + ");", BlockShape::none());
  }
  if (d.emitcode) {
    emitblock(Fragment::Data, "*" + cname + "=0;", BlockShape::none());
    emitblock(Fragment::Data, "}", BlockShape::closes());
  }
  registerdeclaration(d, suffix);
}

}  // namespace

// The index is idcount + 1, so ask before registerid runs; afterwards the entry belongs to the
// next identifier.
bool needscmem() { return compiler.tables.idneedscmem[(size_t)compiler.tables.idcount + 1] != 0; }

bool arraypath(DimCall &d, const std::string &tagname, const std::string &suffixedname, int32 elementsize) {
  compiler.decl.existingarray = 0;
  if (d.emitcode) {
    // Scalars of the same name are passed over; the first match with an element type is the array
    // to re-dimension.
    for (int32 i : IdMatches(suffixedname)) {
      if (compiler.tables.currentrecord.arrayelementtype != 0) {
        d.layouttext.assign(rtrim(compiler.tables.currentrecord.displayname));
        compiler.decl.existingarray = int16(i);
        // Taken while the found record is current, so that the C++ name carries that array's scope
        // rather than the current routine's.
        d.scopetext = scopeprefix();
        break;
      }
    }
  }
  d.cname = d.scopetext + "ARRAY_" + tagname;
  int32 dimcount;
  if (d.emitcode) {
    // An unknown bound list gets the dimension count already noted for this identifier: "?" with 2
    // becomes "?2".
    if (d.elements == Elements{"?"} && compiler.tables.iduseddimensions[(size_t)compiler.tables.idcount + 1] != 0)
      d.elements[0] += integertext(compiler.tables.iduseddimensions[(size_t)compiler.tables.idcount + 1]);
    LayoutBuilder bounds;
    dimcount = arrayalloccode(d.cname, d.elements, elementsize, bounds);
    d.layouttext.spaced(bounds);
    if (compiler.decl.existingarray != 0) {
      commonend(d);
      return true;
    }
    // The search and the bounds, which may declare variables of their own, can leave another
    // record in currentrecord.
    resetid();
  } else {
    resetid();
    if (d.elements == Elements{"?"}) {
      dimcount = -1;
      compiler.tables.currentrecord.arrayparamof = compiler.line.statement.paramowner;
      compiler.tables.currentrecord.arrayparampos = compiler.line.statement.paramindex;
    } else {
      // No bounds are compiled here: the first element's text is itself read as the dimension
      // count.
      dimcount = int32(std::nearbyint(std::strtod(d.elements[0].c_str(), nullptr)));
    }
  }
  // An excess of 65536 carries the static-bounds mark: 65538 gives staticbounds 1 and 2
  // dimensions.
  if (dimcount > 65536) {
    dimcount -= 65536;
    compiler.tables.currentrecord.staticbounds = 1;
  }
  compiler.tables.currentrecord.arraydims = int16(dimcount);
  compiler.tables.currentrecord.runtimename = d.cname;
  return false;
}

void registerdeclaration(DimCall &d, const std::string &suffix) {
  compiler.tables.currentrecord.lookupname = d.writtenname;
  if (d.suffixmode == 0) compiler.tables.currentrecord.optionalsuffix = suffix;
  if (d.suffixmode == 1) compiler.tables.currentrecord.requiredsuffix = suffix;
  // The name and suffix must be in currentrecord by now; commonend comes after because it writes
  // to the entry at idcount.
  registerid();
  commonend(d);
}

void commonend(DimCall &d) {
  if (compiler.line.statement.paramdeclaration) {
    compiler.tables.idtable[compiler.tables.idcount].paramof = compiler.line.statement.paramowner;
    compiler.tables.idtable[compiler.tables.idcount].parampos = compiler.line.statement.paramindex;
    compiler.tables.currentrecord.paramof = compiler.line.statement.paramowner;
    compiler.tables.currentrecord.parampos = compiler.line.statement.paramindex;
  }
  if (d.staticrouting) routetoroutinefiles();
  d.layout = d.layouttext;
}

int32 declarevariable(std::string &declname, const std::string &typetext, int32 suffixmode, Elements &elements,
                      LayoutBuilder &layout) {
  std::string t = typetext;
  decltrace("declarevariable called");
  DimCall d(elements, layout);
  d.writtenname = declname;
  d.layouttext.assign(declname);
  declname = ucase(declname);
  d.declname = declname;
  d.identifier = cppname(declname);
  d.suffixmode = suffixmode;
  d.emitcode = compiler.line.statement.paramdeclaration == 1 ? 0 : 1;
  d.staticrouting = compiler.line.statement.staticdeclaration != 0 && compiler.line.statement.shareddeclaration == 0;
  if (d.staticrouting) routetomainfiles();
  d.scopetext = "_" + compiler.pass.currentsubname + "_";
  if (t.empty()) compileerror("DIM2: No type specified!");

  // User types are tried on the text as given, before symboltypename, so a TYPE name wins over a
  // built-in word.
  if (udtblock(d, t)) return 1;
  t = symboltypename(t);
  if (left(t, 10) == "_UNSIGNED ") {
    d.unsignedflag = 1;
    t = mid(t, 11);
    if (t.empty()) compileerror("Expected more type information after _UNSIGNED!");
  }
  if (left(t, 6) == "STRING") {
    if (t.size() > 6) fixedstringblock(d, t);
    else stringblock(d);
    return 1;
  }
  if (left(t, 4) == "_BIT") {
    bitblock(d, t);
    return 1;
  }
  for (const NumericType &n : numerictypes) {
    // The table's order matters: the unsignable types come first, so _UNSIGNED LONG returns at its
    // row before SINGLE raises this error. A row with false placed above LONG would reject it.
    if (!n.unsignable && d.unsignedflag) compileerror("Type cannot be unsigned");
    if (t == n.word) {
      numericblock(d, n);
      return 1;
    }
  }
  if (d.unsignedflag) compileerror("Type cannot be unsigned");
  compileerror("Unknown type");
}
