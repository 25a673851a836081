// variablesizecode: C++ text of the byte size of a whole variable or array.
#include "compiler/expr/expr_internal.h"

// An index of -1 sizes whichever record is already current; any other index goes through getid
// first, so the current record changes for the caller too.
std::string variablesizecode(int32 index) {
  if (index != -1) getid(index);
  IdEntry &r = compiler.tables.currentrecord;
  int32 sizetype = r.vartype ? r.vartype : r.arrayelementtype;
  // For a plain type the low nine bits are its width in bits, so 32 gives 4 bytes. For a user type
  // they index udtbits, hence the replacement below.
  int64 elementbytes = (sizetype & 511) / 8;
  if (sizetype & ISUDTTYPE) elementbytes = compiler.tables.udtbits[sizetype & 511] / 8;
  if (sizetype & ISSTRING) {
    if (sizetype & ISFIXEDLENGTH) {
      elementbytes = r.bytesize;
    } else {
      if (r.arrayelementtype != 0) compileerror("Cannot determine size of variable-length string array");
      return scopeprefix() + "STRING_" + cppname(bas::rtrim(r.lookupname)) + "->len";
    }
  }
  if (r.arrayelementtype != 0) {
    std::string desc = bas::rtrim(r.runtimename);
    // The allocation test is a factor of the emitted product, so a test that yields 0 makes the
    // size 0 at run time.
    std::string e = std::to_string(elementbytes) + "*(" + arrayflagtest(desc, ad::ALLOCATED) + ")";
    int dims = r.arraydims == -1 ? 1 : r.arraydims;
    if (dims > 0) e += "*" + arrayelementcount(desc, dims);
    return "(" + e + ")";
  }
  return std::to_string(elementbytes);
}
