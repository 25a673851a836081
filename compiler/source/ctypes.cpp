// C type names of BASIC types, scope prefixes of generated names, and the
// byte-element declarations that GET and PUT use.
#include "compiler/source/ctypes.h"
#include "compiler/source/basic_str.h"
#include "compiler/source/compile_error.h"
#include "compiler/state/state.h"
#include "compiler/source/lexical.h"
#include "compiler/source/number_text.h"
#include "compiler/source/type_codes.h"

using namespace bas;

// With an empty s0 the bits of t decide; otherwise t is ignored and s0 is matched as a suffix,
// then looked up as a type name.
std::string ctypename(int32 t, const std::string &s0) {
  if (s0.empty()) {
    // These three kinds are settled before the size bits are read, so the size has no say in their
    // C type.
    if (t & ISARRAYREF) return "";
    if (t & ISSTRING) return "vxs";
    if (t & ISUDTTYPE) return "void";
    int32 size = t & TYPESIZEMASK;
    std::string u = (t & ISUNSIGNED) ? "u" : "";
    // A bit type lives in a whole integer: 5 bits give int32 and 40 bits give int64. This must
    // come before the exact sizes below, which know only 8, 16, 32 and 64.
    if (t & ISBITALIGNED) return u + (size <= 32 ? "int32" : "int64");
    std::string r;
    if (t & ISFLOAT) {
      if (size == 32) r = "float";
      else if (size == 64) r = "double";
      else if (size == 256) r = "long double";
    } else {
      if (size == 8) r = u + "int8";
      else if (size == 16) r = u + "int16";
      else if (size == 32) r = u + "int32";
      else if (size == 64) r = u + "int64";
    }
    // An offset replaces the name its size gave, but keeps the "u" when unsigned.
    if (t & ISOFFSETTYPE) r = u + "ptrszint";
    return r;
  }
  std::string s = s0;
  if (s == "$") return "vxs";
  if (s == "!") return "float";
  if (s == "#") return "double";
  if (s == "##") return "long double";
  bool unsig = false;
  // The "~" is taken off once, so each integer suffix below needs one test: "~%%" leaves "%%" and
  // gives "uint8".
  if (left(s, 1) == "~") {
    unsig = true;
    s = mid(s, 2);
  }
  std::string u = unsig ? "u" : "";
  if (left(s, 1) == "`") {
    // A bare "`" means one bit. A number after it sets the width: "~`40" gives "uint64".
    uint64 size = 1;
    if (s.size() > 1) {
      std::string rest = mid(s, 2);
      // The digits are checked before they are converted, so other text after the "`" ends in the
      // compile error and never reaches digitsvalue.
      if (!isunsignedtext(rest)) compileerror("Invalid index after _BIT type");
      size = digitsvalue(rest);
      if (size > 57) compileerror("Invalid index after _BIT type");
    }
    return u + (size <= 32 ? "int32" : "int64");
  }
  if (s == "%&") return u + "ptrszint";
  if (s == "%%") return u + "int8";
  if (s == "%") return u + "int16";
  if (s == "&") return u + "int32";
  if (s == "&&") return u + "int64";
  // s0 is passed with its "~" still on, since s has lost it. The symbol that comes back goes
  // through the suffix tests above.
  return ctypename(0, typenamesymbol(s0));
}

bool numericctype(const std::string &ctype) {
  // The match is exact, so "vxs", "void" and the empty text that ctypename can return all give
  // false.
  static const char *const types[] = {"int8",   "uint8", "int16",  "uint16",      "int32",    "uint32",   "int64",
                                      "uint64", "float", "double", "long double", "ptrszint", "uptrszint"};
  for (const char *t : types)
    if (ctype == t) return true;
  return false;
}

std::string scopeprefix() {
  // The answer depends on currentrecord, so the name's record must be the current one when this is
  // called.
  if (compiler.tables.currentrecord.sharedflag) return "__";
  return "_" + rtrim(compiler.pass.currentsubname) + "_";
}

void emitend() { emitplain(Fragment::Main, "sub_end();"); }

std::string runtimenamepart(const std::string &s) {
  int64 p = instr(s, "  )");
  // The 3 skips both blanks and the parenthesis: in "(  int32  )foo" p is 9, and the text from 12
  // on is "foo".
  return p ? mid(s, p + 3) : s;
}

std::string newbyteelement() {
  std::string name = "byte_element_" + integer64text(nextserial());
  // Here the element gets its own malloc as a global, so the routine's data needs no allocation
  // code.
  if (compiler.pass.chaincodeflag == 1) {
    emitglobal(GlobalKind::Variable, "byte_element_struct *" + name, "(byte_element_struct*)malloc(12)");
  } else {
    // In the main module the pointer is static: jumps into the main routine (ON ERROR,
    // RUN, event entries) may pass its declaration, and it is taken only once.
    emitdeclaration(Fragment::Data, compiler.pass.currentsubnumber == 0, "byte_element_struct *", name, "NULL", true);
    emitblock(Fragment::Data, "if (!" + name + "){", BlockShape::opens(BlockKind::Other));
    // The generated code advances the pointer first and then tests it. If it is still below the
    // limit, the element is the 12 bytes just passed; otherwise mem_static_malloc supplies them.
    emitblock(Fragment::Data,
              "if ((mem_static_pointer+=12)<mem_static_limit) " + name +
                  "=(byte_element_struct*)(mem_static_pointer-12); else " + name +
                  "=(byte_element_struct*)mem_static_malloc(12);",
              BlockShape::none());
    emitblock(Fragment::Data, "}", BlockShape::closes());
  }
  return name;
}

// The head of a routine's return dispatcher, and its tail's way back to the
// place of each plain RETURN (the pass's list of them, which it empties).
void openreturndispatch(bool mainmodule) {
  compiler.pass.returnsites.clear();
  emitdeclaration(Fragment::Data, false, "int32 ", "return_site", "", true);
  emitlabel(Fragment::Return, "RETURN_DISPATCH");
  // next_return_point counts the stored entries, so it is lowered before it serves as the index of
  // the newest one. The if and the switch stay open when this function ends, so later cases
  // written to this fragment fall inside them.
  emitblock(Fragment::Return, "if (next_return_point){", BlockShape::opens(BlockKind::Other));
  emitblock(Fragment::Return, "next_return_point--;", BlockShape::none());
  emitblock(Fragment::Return, "switch(return_point[next_return_point]){", BlockShape::opens(BlockKind::Switch));
  emitblock(Fragment::Return, "case 0:", BlockShape::none().label());
  // Entry 0 leaves the main module's function, while in any other routine it raises error 3.
  if (mainmodule) emitjumps(Fragment::Return, "return NULL;", {""}, "", BlockShape::none());
  else emitblock(Fragment::Return, "error(3);", BlockShape::none());
  emitblock(Fragment::Return, "break;", BlockShape::none().leave(BlockStep::Break));
}

void enterreturndispatch() {
  nextmainline(MainLine::DispatchEntry);
  // The label must stay the one that openreturndispatch writes, or the generated goto has no
  // target.
  emitjumps(Fragment::Main, "if (__builtin_expect(return_dispatch_entry,0)) goto RETURN_DISPATCH;", {"RETURN_DISPATCH"},
            "", BlockShape::none().as(FrameLine::DispatchEntry));
}

void closereturnsites() {
  emitblock(Fragment::Return, "switch(return_site){", BlockShape::opens(BlockKind::Switch));
  // Site 3 becomes "case 3:goto RETURN_SITE_3;". Each case jumps away, so none needs a break.
  for (int32 site : compiler.pass.returnsites) {
    std::string j = integertext(site);
    emitjumps(Fragment::Return, "case " + j + ":goto RETURN_SITE_" + j + ";", {"RETURN_SITE_" + j}, "",
              BlockShape::none().label());
  }
  emitblock(Fragment::Return, "}", BlockShape::closes());
  // A site left in the list would give the next routine a goto to a label inside this one, which
  // C++ does not allow.
  compiler.pass.returnsites.clear();
}
