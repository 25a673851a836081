// Conversions among type codes, type suffixes and BASIC type names.
#include <string_view>
#include "compiler/source/type_codes.h"
#include <cmath>
#include <cstring>
#include "compiler/source/basic_str.h"
#include "compiler/source/compile_error.h"
#include "compiler/source/elements.h"
#include "compiler/source/lexical.h"
#include "compiler/source/name_hash.h"
#include "compiler/state/state.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

using namespace bas;

// Type codes made from the offset suffix or _OFFSET read these fields, so this has to run before
// any such type is converted. With 64 bits typeoffset is 0x08100040.
void settargetbits(int32 bits) {
  compiler.targetbits = bits;
  compiler.typeoffset = ISOFFSETTYPE + ISPOINTER + bits;
  compiler.typeuoffset = compiler.typeoffset + ISUNSIGNED;
}

namespace {

const std::string BITCHAR = "`";

// The code of an unsigned-able suffix ("%", "%%", "%&", "&", "&&", "`", "`" + d),
// told by its characters: every name and number of an expression comes here.
int32 integersuffixcode(const std::string &s) {
  size_t n = s.size();
  // The longest suffix here is the bit mark with two digits, as a bit type has at most 56 bits.
  if (n == 0 || n > 3) return 0;
  char a = s[0], b = n > 1 ? s[1] : 0;
  if (a == '%' && n == 1) return 16;
  if (a == '%' && n == 2 && b == '%') return 8;
  // The codes of this routine carry no ISPOINTER, but typeoffset does, so it is taken off.
  if (a == '%' && n == 2 && b == '&') return compiler.typeoffset - ISPOINTER;
  if (a == '&' && n == 1) return 32;
  if (a == '&' && n == 2 && b == '&') return 64;
  if (a == BITCHAR[0]) {
    if (n == 1) return ISBITALIGNED + 1;
    std::string d = s.substr(1);
    if (isunsignedtext(d) && digitsvalue(d) <= 56) return ISBITALIGNED + (int32)digitsvalue(d);
  }
  return 0;
}

// The value of a constant named x visible here, or false when none is taken.
bool stringlengthconstant(const std::string &x, int64 &value) {
  int32 flags = 0, ref = 0;
  int32 r = HashLookupNewest(x, HASHFLAG_CONSTANT, flags, ref);
  while (r) {
    if ((size_t)ref < compiler.tables.constantscope.size()) {
      int32 scope = compiler.tables.constantscope[ref];
      // Only a constant of the current routine or of the main module (scope 0) counts, and only
      // once its value is set. Others of the same name are passed over and the search goes on.
      if ((scope == compiler.pass.currentsubnumber || scope == 0) && compiler.tables.constantset[ref]) {
        int32 t = compiler.tables.constanttype[ref];
        if (t & ISSTRING) compileerror("Expected STRING * numeric-constant");
        if (t & ISFLOAT) {
          long double v = compiler.tables.constantreal[ref];
          // Written as a negated range test so that NaN, which fails both comparisons, is refused
          // too. The bounds lie just inside the int64 range, so the conversion below cannot
          // overflow.
          if (!(v >= -9.2e18L && v <= 9.2e18L)) compileerror("STRING * out-of-range constant");
          // Rounds to the nearest whole number and, in the default rounding mode, a half to the
          // even one: 2.5 gives 2 and 3.5 gives 4.
          value = (int64)std::nearbyintl(v);
        } else if (t & ISUNSIGNED) {
          uint64 u = compiler.tables.constantuint[ref];
          // A value above the int64 range is held at its maximum instead of wrapping to a negative
          // one, so the caller still sees it as too large.
          value = u > (uint64)INT64_MAX ? INT64_MAX : (int64)u;
        } else {
          value = compiler.tables.constantint[ref];
        }
        return true;
      }
    }
    // Only a result of 2 leads to a further lookup; any other ends the search.
    if (r != 2) break;
    r = HashLookupNext(flags, ref);
  }
  return false;
}

}  // namespace

// Gives the code of a value, without the ISPOINTER that typenamecode adds, and 0 for text that is
// no suffix. For example, ~& gives ISUNSIGNED + 32.
int32 symboltypecode(const std::string &s) {
  if (s.empty()) return 0;
  switch (s[0]) {
    case '!': return s.size() == 1 ? ISFLOAT + 32 : 0;
    case '#': return s.size() == 1 ? ISFLOAT + 64 : s.size() == 2 && s[1] == '#' ? ISFLOAT + 256 : 0;
    case '$': {
      if (s.size() == 1) return ISSTRING;
      std::string d = s.substr(1);
      // The code says only that the length is fixed; the length itself is not in it, and
      // typenamecode hands it back separately. Ten digits are enough for 2147483647.
      if (isunsignedtext(d) && d.size() <= 10 && digitsvalue(d) <= 2147483647ULL) return ISSTRING + ISFIXEDLENGTH;
      return 0;
    }
    case '~': {
      int32 t = integersuffixcode(s.substr(1));
      // A tilde is valid only before an integer, offset or bit suffix; alone, or before ! # or $,
      // it gives 0.
      return t ? t + ISUNSIGNED : 0;
    }
    default: return integersuffixcode(s);
  }
}

size_t suffixstart(const std::string &x) {
  static const char symbols[] = "~`%&!#$";
  size_t first[sizeof symbols - 1];
  bool any = false;
  for (size_t &f : first) f = std::string::npos;
  // One walk: the first place of each suffix character, then the first in order.
  for (size_t p = 0; p < x.size(); p++) {
    // The length leaves out the literal's closing zero byte, so a zero byte in x is not taken for
    // a suffix character.
    const char *c = (const char *)std::memchr(symbols, x[p], sizeof symbols - 1);
    if (c && first[c - symbols] == std::string::npos) first[c - symbols] = p, any = true;
  }
  // The order of symbols decides, not the place in the name: for a$% the result is 2, the place of
  // %, although $ stands at 1.
  if (any)
    for (size_t f : first)
      if (f != std::string::npos) return f;
  return std::string::npos;
}

std::string splitsymbol(std::string &x) {
  // (most names hold no suffix)
  size_t p = suffixstart(x);
  if (p == std::string::npos) return "";
  if (p == 0) compileerror("Expected variable name before symbol");
  // All from the suffix start to the end must be one valid suffix: count%& splits into count and
  // %&, while count%x is an error.
  std::string s = x.substr(p);
  if (symboltypecode(s) == 0) compileerror("Invalid symbol");
  x.resize(p);
  return s;
}

// Tries the suffix forms first, then the type names, and last the user types. The codes are those
// of declared variables, so they include ISPOINTER.
int32 typenamecode(const std::string &t0, int32 &length) {
  length = 0;
  std::string t = t0;
  // Suffix forms.
  if (t == "$"sv) return TYPESTRING;
  if (t == "!"sv) return TYPESINGLE;
  if (t == "#"sv) return TYPEDOUBLE;
  if (t == "##"sv) return TYPEFLOAT;
  if (left(t, 1) == "$"sv) {
    std::string d = mid(t, 2);
    uint64 v = digitsvalue(d);
    // A length must fit the 32-bit length of a string.
    if (!isunsignedtext(d) || v == 0 || v > 2147483647ULL) compileerror("Invalid index after STRING * type");
    length = (int32)v;
    return TYPESTRING + ISFIXEDLENGTH;
  }
  {
    std::string s = t;
    bool unsig = false;
    if (left(s, 1) == "~"sv) {
      unsig = true;
      s = mid(s, 2);
    }
    if (left(s, 1) == BITCHAR) {
      uint64 size = 1;
      if (s.size() > 1) {
        std::string d = mid(s, 2);
        size = digitsvalue(d);
        // A bit type holds at least one bit.
        if (!isunsignedtext(d) || size > 56 || size == 0) compileerror("Invalid index after _BIT type");
      }
      // TYPEBIT and TYPEUBIT already hold a size of 1, which is taken off before the real size is
      // added: `12 gives a size field of 12.
      return (unsig ? TYPEUBIT : TYPEBIT) - 1 + (int32)size;
    }
    int32 u = unsig ? ISUNSIGNED : 0;
    if (s == "%%"sv) return TYPEBYTE + u;
    if (s == "%"sv) return TYPEINTEGER + u;
    if (s == "&"sv) return TYPELONG + u;
    if (s == "&&"sv) return TYPEINTEGER64 + u;
    if (s == "%&"sv) return compiler.typeoffset + u;
  }
  // Type names.
  t = separatorsasblanks(t);
  if (t == "STRING"sv) return TYPESTRING;
  if (left(t, 9) == "STRING * "sv) {
    std::string x = mid(t, 10);
    int64 value = 0;
    // A constant's name is tried first; only when no constant is found must the text be a plain
    // number.
    if (stringlengthconstant(x, value)) {
      // A length must also fit the 32-bit length of a string.
      if (value < 1 || value > 2147483647) compileerror("STRING * out-of-range constant");
    } else {
      // The digit limit keeps the text short enough for its value to fit 64 bits before the range
      // is tested.
      if (!isunsignedtext(x) || x.size() > 10) compileerror("Invalid number/constant after STRING * type");
      uint64 v = digitsvalue(x);
      if (v == 0 || v > 2147483647ULL) compileerror("Invalid number after STRING * type");
      value = (int64)v;
    }
    length = (int32)value;
    return TYPESTRING + ISFIXEDLENGTH;
  }
  if (t == "SINGLE"sv) return TYPESINGLE;
  if (t == "DOUBLE"sv) return TYPEDOUBLE;
  if (t == "_FLOAT"sv) return TYPEFLOAT;
  bool unsig = false;
  // STRING, SINGLE, DOUBLE and _FLOAT were tested above with the whole text, so _UNSIGNED before
  // one of them matches nothing below and gives 0.
  if (left(t, 10) == "_UNSIGNED "sv) {
    unsig = true;
    t = mid(t, 11);
  }
  int32 u = unsig ? ISUNSIGNED : 0;
  if (left(t, 4) == "_BIT"sv) {
    if (t == "_BIT"sv) return (unsig ? TYPEUBIT : TYPEBIT);
    if (left(t, 7) != "_BIT * "sv) compileerror("Expected _BIT * number");
    std::string d = mid(t, 8);
    if (!isunsignedtext(d)) compileerror("Invalid size after _BIT *");
    uint64 n = digitsvalue(d);
    if (n < 1 || n > 56) compileerror("Invalid size after _BIT *");
    return TYPEBIT - 1 + (int32)n + u;
  }
  if (t == "_BYTE"sv) return TYPEBYTE + u;
  if (t == "INTEGER"sv) return TYPEINTEGER + u;
  if (t == "LONG"sv) return TYPELONG + u;
  if (t == "_INTEGER64"sv) return TYPEINTEGER64 + u;
  if (t == "_OFFSET"sv) return compiler.typeoffset + u;
  // A user type cannot be unsigned, so the table is searched only without that word. The type's
  // number, counted from 1, goes where other codes hold their size.
  if (!unsig) {
    for (int32 i = 1; i <= compiler.tables.udtcount && (size_t)i < compiler.tables.udtname.size(); i++)
      if (rtrim(compiler.tables.udtname[i]) == t) return ISUDTTYPE + ISPOINTER + i;
  }
  return 0;
}

int32 typenamecode(const std::string &t) {
  int32 length = 0;
  return typenamecode(t, length);
}

std::string typenamesymbol(const std::string &t0) {
  const std::string m = "Cannot convert type (" + t0 + ") to symbol";
  static const struct {
    const char *name;
    const char *suffix;
  } rows[] = {
      {"_UNSIGNED _BIT", "~`1"},
      {"_UNSIGNED _BYTE", "~%%"},
      {"_UNSIGNED INTEGER", "~%"},
      {"_UNSIGNED LONG", "~&"},
      {"_UNSIGNED _INTEGER64", "~&&"},
      {"_UNSIGNED _OFFSET", "~%&"},
      {"_BIT", "`1"},
      {"_BYTE", "%%"},
      {"INTEGER", "%"},
      {"LONG", "&"},
      {"_INTEGER64", "&&"},
      {"_OFFSET", "%&"},
      {"SINGLE", "!"},
      {"DOUBLE", "#"},
      {"_FLOAT", "##"},
      {"STRING", "$"},
  };
  std::string t = separatorsasblanks(t0);
  for (const auto &row : rows) {
    std::string name = row.name;
    // No row's name is the start of another's, so the first row that matches is the right one, and
    // what follows the name can only be a length or an error.
    if (left(t, len(name)) != name) continue;
    if (t == name) return row.suffix;
    bool isstring = name == "STRING"sv, isbit = name == "_BIT"sv || name == "_UNSIGNED _BIT"sv;
    if (!isstring && !isbit) compileerror(m);
    std::string rest = mid(t, len(name) + 1);
    if (left(rest, 3) != " * "sv) compileerror(m);
    std::string d = mid(rest, 4);
    if (!isunsignedtext(d)) compileerror(m);
    uint64 n = digitsvalue(d);
    if (n == 0) compileerror(m);
    if (isbit && n > 56) compileerror(m);
    if (isstring) {
      if (n > 2147483647ULL) compileerror(m);
      return "$" + d;
    }
    std::string suffix = row.suffix;
    // The bit rows end in a size of 1, which is replaced by the given one: _UNSIGNED _BIT * 5
    // turns ~`1 into ~`5.
    return left(suffix, len(suffix) - 1) + d;
  }
  compileerror(m);
}

std::string typecodesymbol(int32 t) {
  if (t & ISSTRING) {
    // The length of such a string is not part of its type code, so no full suffix could be written
    // from t alone.
    if (t & ISFIXEDLENGTH) compileerror("Cannot convert expression type to symbol");
    return "$";
  }
  std::string r = (t & ISUNSIGNED) ? "~" : "";
  int32 size = t & TYPESIZEMASK;
  if (t & ISBITALIGNED) {
    r += BITCHAR;
    // A single bit is written as the mark alone, which integersuffixcode reads back as size 1.
    if (size > 1) r += std::to_string(size);
    return r;
  }
  if (t & ISFLOAT) {
    // Floating-point suffixes are returned without r, as they take no tilde.
    if (size == 32) return "!";
    if (size == 64) return "#";
    if (size == 256) return "##";
    return r;
  }
  if (size == 8) r += "%%";
  else if (size == 16) r += "%";
  else if (size == 32) r += "&";
  else if (size == 64) r += "&&";
  return r;
}

std::string symboltypename(const std::string &s0) {
  std::string s = s0, p;
  bool tilde = false;
  if (left(s, 1) == "~"sv) {
    if (s == "~"sv) compileerror("Expected ~...");
    s = mid(s, 2);
    p = "_UNSIGNED ";
    tilde = true;
  }
  std::string r;
  if (s == "%%"sv) r = p + "_BYTE";
  else if (s == "%"sv) r = p + "INTEGER";
  else if (s == "&"sv) r = p + "LONG";
  else if (s == "&&"sv) r = p + "_INTEGER64";
  else if (s == "%&"sv) r = p + "_OFFSET";
  else if (left(s, 1) == BITCHAR) {
    if (s == BITCHAR) r = p + "_BIT * 1";
    else {
      std::string rest = mid(s, 2);
      if (!isunsignedtext(rest)) compileerror("Expected number after symbol `");
      r = p + "_BIT * " + rest;
    }
  } else if (tilde) {
    compileerror("Expected type symbol after ~");
  } else if (s == "!"sv) r = "SINGLE";
  else if (s == "#"sv) r = "DOUBLE";
  else if (s == "##"sv) r = "_FLOAT";
  else if (s == "$"sv) r = "STRING";
  else if (left(s, 1) == "$"sv) {
    std::string rest = mid(s, 2);
    if (!isunsignedtext(rest)) compileerror("Expected number after symbol $");
    // Text that is no suffix comes back as it is, so a type name may be passed in as well.
    r = "STRING * " + rest;
  } else r = s;
  // Only a type name passed through unchanged can still end in a bare _BIT; it gets the size that
  // the suffix form spells out, so both read alike.
  if (r == "_BIT"sv || right(r, 5) == " _BIT"sv) r += " * 1";
  return r;
}

// The flag is subtracted only when set; otherwise the subtraction would borrow from higher bits
// and change other flags.
int32 removecmemflag(int32 t) { return (t & ISINCONVENTIONALMEMORY) ? t - ISINCONVENTIONALMEMORY : t; }
