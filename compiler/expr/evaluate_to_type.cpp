// evaluatetotyp: an expression compiled for a place that wants a given type, or a
// memory block, a size, an address or a block to the end of its variable.
#include "compiler/expr/expr_internal.h"

namespace {

std::string num(int64 v) { return std::to_string(v); }

// The cast to uint64 binds tighter than + does, so an address that is a sum must come already in
// brackets; notecall supplies the opening bracket that the final ")" closes.
std::string block(const std::string &address, const std::string &size, const std::string &slot) {
  return notecall("byte_element") + "(uint64)" + address + "," + size + "," + slot + ")";
}

// A user-type reference taken apart: element is 0 when the reference stands for a whole value of
// the type, and offset is C++ text for a byte offset, not a number.
struct UdtRef {
  int32 id, type, element;
  std::string offset;
};

// Only the first three separators are looked for, so the offset text is kept whole. With / for the
// separator, 12/3/0/(0)+4 gives id 12, type 3, element 0 and offset (0)+4.
UdtRef splitudt(const std::string &ref) {
  UdtRef u{};
  const char sep = compiler.referenceseparator[0];
  size_t a = ref.find(sep), b = ref.find(sep, a + 1), c = ref.find(sep, b + 1);
  u.id = int32(std::atol(ref.substr(0, a).c_str()));
  u.type = int32(std::atol(ref.substr(a + 1, b - a - 1).c_str()));
  u.element = int32(std::atol(ref.substr(b + 1, c - b - 1).c_str()));
  u.offset = ref.substr(c + 1);
  return u;
}

// Reads currentrecord, so getid must have loaded the variable's record first.
std::string udtbase() {
  std::string base = "UDT_" + cppname(bas::rtrim(compiler.tables.currentrecord.lookupname));
  if (compiler.tables.currentrecord.arrayelementtype != 0) base = arraydata("ARRAY_" + base);
  return base;
}

// MEMORY_TOEND, and whole arrays under the other memory requests: from the item to the end of its storage.
std::string toend(const std::string &ref, int32 typ, int32 request, bool wholeudt) {
  std::string slot = newbyteelement();
  if (typ & ISUDTTYPE) {
    UdtRef u = splitudt(ref);
    getid(u.id);
    // The cast to char* makes the offset count in bytes.
    std::string address = "(((char*)" + scopeprefix() + udtbase() + ")+(" + u.offset + "))";
    std::string size = variablesizecode(-1) + "-(" + u.offset + ")";
    if (wholeudt && request == MEMORY_SIZE) return size;
    if (wholeudt && request == MEMORY_ADDRESS) return address;
    return block(address, size, slot);
  }
  // referencevalue takes its type by reference and may change it, so it gets a copy; the tests
  // below still need the flags in typ.
  int32 t = typ;
  std::string v = referencevalue(ref, t, 0);
  // Each variable-length string has its own chr and len, so the block ends with this one string
  // and not with the array.
  if ((typ & ISSTRING) && !(typ & ISFIXEDLENGTH) && (typ & ISARRAYREF)) {
    if (request == MEMORY_SIZE) return v + "->len";
    if (request == MEMORY_ADDRESS) return v + "->chr";
    return block(v + "->chr", v + "->len", slot);
  }
  if (!(typ & ISARRAYREF)) {  // a scalar: the same block as under MEMORY_BLOCK
    int32 bits = typ & 511;
    if (typ & ISSTRING) {
      std::string size = (typ & ISFIXEDLENGTH) ? num(compiler.tables.currentrecord.bytesize) : v + "->len";
      return block(v + "->chr", size, slot);
    }
    int32 nt = typ;
    return block(referencevalue(ref, nt, 1), num(bits / 8), slot);
  }
  IdEntry &r = compiler.tables.currentrecord;
  size_t s = ref.find(compiler.referenceseparator[0]);
  std::string index = ref.substr(s + 1);
  std::string total = variablesizecode(-1);
  bool fixedstring = (typ & ISSTRING) && (typ & ISFIXEDLENGTH);
  std::string elementsize = fixedstring ? num(r.bytesize) : num((typ & 511) / 8);
  std::string address = fixedstring ? v + "->chr" : "(" + addressofvalue(v) + ")";
  // What remains after the elements before the item. For 40 bytes of 4-byte elements and index 3,
  // the text is 40-(4*(3)), which is 28.
  std::string size = total + "-(" + elementsize + "*(" + index + "))";
  if (request == MEMORY_SIZE) return size;
  if (request == MEMORY_ADDRESS) return address;
  return block(address, size, slot);
}

std::string memoryofitem(const std::string &ref, int32 typ, int32 request) {
  if (!(typ & ISVARREF)) compileerror("Expected variable name/array element");
  if (typ & ISBITALIGNED) compileerror("Variable/element cannot be BIT aligned");
  if (request == MEMORY_TOEND) return toend(ref, typ, request, false);
  if (typ & ISUDTTYPE) {
    UdtRef u = splitudt(ref);
    getid(u.id);
    // An offset that starts with (0) in an array of a user type is taken as the whole array, so
    // the result runs to the end of its storage.
    if (compiler.tables.currentrecord.arrayelementtype != 0 && u.offset.compare(0, 3, "(0)") == 0)
      return toend(ref, typ, request, true);
    std::string slot = newbyteelement();
    // The tables count bits: a type of 128 bits gives 16 bytes.
    int64 size = u.element == 0 ? compiler.tables.udtbits[u.type] / 8 : compiler.tables.udtelementbits[u.element] / 8;
    std::string address = "(((char*)" + scopeprefix() + udtbase() + ")+(" + u.offset + "))";
    if (request == MEMORY_SIZE) return num(size);
    if (request == MEMORY_ADDRESS) return address;
    return block(address, num(size), slot);
  }
  const char sep = compiler.referenceseparator[0];
  // A whole array's reference has the bare index 0 after its separator. With / for the separator,
  // 12/0 matches but 12/10 does not, as a digit precedes its last character.
  bool wholearray = (typ & ISARRAYREF) && ref.size() >= 2 && ref[ref.size() - 2] == sep && ref.back() == '0';
  if (wholearray) {
    if ((typ & ISSTRING) && !(typ & ISFIXEDLENGTH)) compileerror("Cannot pass array of variable-length strings");
    return toend(ref, typ, request, false);
  }
  std::string slot = newbyteelement();
  int32 bits = typ & 511;
  size_t s = ref.find(sep);
  getid(int32(std::atol(ref.substr(0, s).c_str())));
  // Read before referencevalue runs, so the size does not depend on what currentrecord holds
  // afterwards.
  int64 bytesize = compiler.tables.currentrecord.bytesize;
  int32 t = typ;
  std::string v = referencevalue(ref, t, 0);
  std::string address, size;
  if (typ & ISSTRING) {
    address = v + "->chr";
    size = (typ & ISFIXEDLENGTH) ? num(bytesize) : v + "->len";
  } else if (typ & ISARRAYREF) {
    address = "(" + addressofvalue(v) + ")";
    size = num(bits / 8);
  } else {
    int32 nt = typ;
    // The name form gives a scalar's pointer, where the value form would dereference it.
    address = referencevalue(ref, nt, 1);
    size = num(bits / 8);
  }
  if (request == MEMORY_SIZE) return size;
  if (request == MEMORY_ADDRESS) return address;
  return block(address, size, slot);
}

}  // namespace

std::string evaluatetotyp(const Elements &list, int32 request) {
  // The span points into this object, which must therefore live until the call returns.
  SpannedElements el(list);
  return evaluatetotyp(el.whole(), request);
}

std::string evaluatetotyp(const Span &list, int32 request) {
  // An empty slot (DIM z(, 3), LOOP UNTIL with nothing after it) has no value.
  if (list.empty()) compileerror("Expected expression");
  int32 typ = 0;
  std::string text = evaluate(list, typ);
  // Memory requests are negative, and their bits must not be read as type flags.
  if ((typ & ISOFFSETTYPE) && request >= 0 && !(request & ISOFFSETTYPE))
    compileerror("Cannot convert _OFFSET type to other types");
  // This comes before any referencevalue call, because memoryofitem needs the reference itself and
  // rejects a plain value.
  if (request == MEMORY_BLOCK || request == MEMORY_SIZE || request == MEMORY_ADDRESS || request == MEMORY_TOEND)
    return memoryofitem(text, typ, request);

  if (((typ & ISSTRING) != 0) != ((request & ISSTRING) != 0)) compileerror("Illegal string-number conversion");
  if (typ & ISSTRING) {
    if (typ & ISVARREF) text = referencevalue(text, typ, 0);
    return text;
  }
  if (request & ISPOINTER) compileerror("evaluatetotyp received a request for a pointer! (as yet unsupported)");
  // typ is updated here too, so the tests below see the value's type and no longer the
  // reference's.
  if (typ & ISVARREF) text = referencevalue(text, typ, 0);
  if (typ & ISPOINTER) compileerror("evaluatetotyp couldn't convert pointer type!");
  // Only a float going to an integer needs a call; other numbers pass as they are, and C++
  // converts them where they are used.
  if ((typ & ISFLOAT) && !(request & ISFLOAT)) {
    // The rounding routine follows the source's precision, so a DOUBLE is never
    // narrowed to SINGLE on its way to an integer.
    int32 want = request & 511, have = typ & 511;
    // A 64-bit float wanted as 16 bits gets vxr_double_to_long, and a 32-bit one
    // vxr_float_to_long; for a target of 32 bits or more, or a wider source, vxr is used.
    if (want >= 32 || have > 64) return notecall("vxr") + text + ")";
    if (have <= 32) return notecall("vxr_float_to_long") + text + ")";
    return notecall("vxr_double_to_long") + text + ")";
  }
  return text;
}
