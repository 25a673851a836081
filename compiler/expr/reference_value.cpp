// referencevalue: the C++ value text (method 0) or storage name (method 1) of a
// variable, array element, whole array or user-type element reference.
#include "compiler/expr/expr_internal.h"

namespace {

// Turns a reference text, a record index followed by separated parts, into C++ source text for
// reading the item or naming its storage. The index selects an identifier record, and the record
// and typ decide whether the rest is read as a user type element, an array index or a plain
// scalar. typ is both input and output: a returned value narrows it to the type of that value,
// while a request for the storage name leaves it alone.
std::string num(int64 v) { return std::to_string(v); }

// Parts of a reference text after the identifier index.
Elements refparts(const std::string &ref) {
  // The list has at least one part: empty text gives one empty string, and a trailing separator
  // gives an empty last part.
  Elements parts;
  size_t start = 0;
  const char sep = compiler.referenceseparator[0];
  for (;;) {
    size_t p = ref.find(sep, start);
    if (p == std::string::npos) {
      parts.push_back(ref.substr(start));
      break;
    }
    parts.push_back(ref.substr(start, p - start));
    start = p + 1;
  }
  return parts;
}

std::string arrayctype(int32 t) {
  // The low nine bits hold the size, enough for the 256 that marks a long double.
  int32 bits = t & 511;
  if (t & ISOFFSETTYPE) return (t & ISUNSIGNED) ? "uptrszint" : "ptrszint";
  if (t & ISFLOAT) return bits == 32 ? "float" : bits == 64 ? "double" : bits == 256 ? "long double" : "";
  std::string u = (t & ISUNSIGNED) ? "u" : "";
  if (bits == 8 || bits == 16 || bits == 32 || bits == 64) return u + "int" + num(bits);
  // Empty means no C type fits, which the array branch of referencevalue turns into a compile
  // error.
  return "";
}

// Scalar names by exact type code (without ISPOINTER's companions of memory placement).
std::string scalartag(int32 t) {
  if (t & ISOFFSETTYPE) return (t & ISUNSIGNED) ? "UOFFSET_" : "OFFSET_";
  int32 bits = t & 511;
  if (t & ISFLOAT) return bits == 32 ? "SINGLE_" : bits == 64 ? "DOUBLE_" : bits == 256 ? "FLOAT_" : "";
  std::string u = (t & ISUNSIGNED) ? "U" : "";
  switch (bits) {
    case 8: return u + "BYTE_";
    case 16: return u + "INTEGER_";
    case 32: return u + "LONG_";
    case 64: return u + "INTEGER64_";
  }
  return "";
}

}  // namespace

std::string referencevalue(const std::string &ref, int32 &typ, int32 method) {
  size_t s = ref.find(compiler.referenceseparator[0]);
  std::string index = s == std::string::npos ? ref : ref.substr(0, s);
  std::string tail = s == std::string::npos ? std::string() : ref.substr(s + 1);
  getid(int32(std::atol(index.c_str())));
  // r refers to the shared current record, so getid must run first, and loading another record
  // would change what r shows.
  IdEntry &r = compiler.tables.currentrecord;
  std::string name = cppname(bas::rtrim(r.lookupname));
  std::string scope = scopeprefix();

  if (typ & ISUDTTYPE) {
    bool isarray = r.vartype == 0;
    if (method == 1) return scope + (isarray ? "ARRAY_UDT_" : "UDT_") + name;
    Elements parts = refparts(tail);  // type number, element number, offset text
    int32 element = parts.size() > 1 ? int32(std::atol(parts[1].c_str())) : 0;
    std::string offset;
    if (parts.size() > 2) {
      // The offset is cut from tail after its second separator, not taken from parts[2], so an
      // offset expression that contains separators itself stays whole.
      size_t p = tail.find(compiler.referenceseparator[0]);
      p = tail.find(compiler.referenceseparator[0], p + 1);
      offset = tail.substr(p + 1);
    }
    std::string base = isarray ? arraydata("ARRAY_UDT_" + name) : "UDT_" + name;
    // Element 0 means the whole variable, which has a storage name (returned above) but no value
    // usable in an expression.
    if (element == 0) compileerror("User defined types in expressions are invalid");
    if (typ & ISBITALIGNED) compileerror("Cannot resolve bit-length variables inside user defined types yet");
    if (typ & ISSTRING) {
      typ = ISSTRING + ISPOINTER + ISFIXEDLENGTH;
      return notecall("vxs_new_fixed") + "(((uint8*)" + scope + base + ")+(" + offset + "))," +
             num(compiler.tables.udtelementbytesize[element]) + ",1)";
    }
    typ &= ~(ISUDTTYPE | ISVARREF | ISPOINTER | ISARRAYREF);
    std::string ct = ctypename(typ, "");
    noteuse(UseKind::Memory, "");
    // The cast to char* makes the offset count bytes; the outer cast then reads the element's own
    // type there.
    return "*(" + ct + "*)(((char*)" + scope + base + ")+(" + offset + "))";
  }

  if (r.arrayelementtype != 0) {
    std::string arrayname = bas::rtrim(r.runtimename);
    if (method == 1) return arrayname;
    typ &= ~(ISPOINTER | ISVARREF);
    int32 bits = typ & 511;
    if ((typ & ISSTRING) && (typ & ISFIXEDLENGTH)) {
      compiler.line.statement.stringtempflag = 1;
      noteuse(UseKind::Memory, "");
      std::string len = num(r.bytesize);
      // Fixed-length strings lie end to end, so the index is scaled by the length: index 3 with
      // length 10 starts at byte 30. The parentheses around tail keep an index such as a+b whole.
      return notecall("vxs_new_fixed") + "&((uint8*)(" + arraydata(arrayname) + "))[(" + tail + ")*" + len + "]," +
             len + ",1)";
    }
    if (typ & ISSTRING) {
      compiler.line.statement.stringtempflag = 1;
      // Each slot of a variable-length string array is 64 bits wide and holds a pointer to the
      // string's vxs, not its characters.
      return "((vxs*)(((uint64*)(" + arraydata(arrayname) + "))[" + tail + "]))";
    }
    // Bit elements need not start on a byte, so a helper call extracts them instead of a typed
    // index.
    if (typ & ISBITALIGNED)
      return std::string((typ & ISUNSIGNED) ? "getubits" : "getbits") + "(" + num(bits) + ",(uint8*)(" +
             arraydata(arrayname) + ")," + tail + ")";
    std::string ct = arrayctype(typ);
    if (ct.empty()) compileerror("Cannot find C type to return array data");
    return "((" + ct + "*)(" + arraydata(arrayname) + "))[" + tail + "]";
  }

  if (r.vartype == 0) return "";
  int32 t = r.vartype & ~ISINCONVENTIONALMEMORY;
  int32 bits = t & 511;
  std::string text;
  // Fixed length is tested before the general string case because both carry ISSTRING; the length
  // becomes part of the name, as in STRING10_ for ten bytes.
  if ((t & ISSTRING) && (t & ISFIXEDLENGTH)) text = scope + "STRING" + num(r.bytesize) + "_" + name;
  else if (t & ISSTRING) text = scope + "STRING_" + name;
  else if (t & ISBITALIGNED) text = scope + ((t & ISUNSIGNED) ? "UBIT" : "BIT") + num(bits) + "_" + name;
  else text = scope + scalartag(t) + name;
  if (t & ISSTRING) compiler.line.statement.stringtempflag = 1;
  if (method == 1) return t & ISSTRING ? text : noteuse(UseKind::Reference, text);
  // The type comes from the record, not from what the caller passed in, and loses its pointer flag
  // because the text now yields a value.
  typ = t & ~ISPOINTER;
  return t & ISSTRING ? text : noteuse(UseKind::Value, text);
}
