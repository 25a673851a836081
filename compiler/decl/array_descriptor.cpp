// The text of array descriptor words in generated C++.
#include "compiler/decl/decl_internal.h"

namespace {

std::string word(const std::string &cname, int32 i) { return cname + "[" + integertext(i) + "]"; }

}  // namespace

std::string arraydata(const std::string &cname) { return word(cname, arraydescriptor::DATA); }
std::string arrayflags(const std::string &cname) { return word(cname, arraydescriptor::FLAGS); }
std::string arraygroupword(const std::string &cname, int32 g, int32 field) {
  return word(cname, arraydescriptor::groupword(g, field));
}
// The text has no brackets around it. In C++ "&" binds more loosely than "==", so a caller that
// combines the test with more must bracket it.
std::string arrayflagtest(const std::string &cname, int32 flag) { return arrayflags(cname) + "&" + arrayflag(flag); }
std::string arrayflag(int32 flag) { return integertext(flag); }

// Dimensions below 1 give empty text, so callers pass at least 1.
std::string arrayelementcount(const std::string &cname, int32 dimensions) {
  std::string count;
  for (int32 g = 1; g <= dimensions; g++) count += (g > 1 ? "*" : "") + arraygroupword(cname, g, ad::COUNT);
  return count;
}

// No line break follows the last line, so callers add their own: two dimensions give six lines
// with five breaks.
std::string unallocatedbounds(const std::string &cname, int32 dimensions) {
  std::string s;
  for (int32 g = 1; g <= dimensions; g++) {
    s += (g > 1 ? crlf : "") + arraygroupword(cname, g, ad::LBOUND) + "=2147483647;";
    s += crlf + arraygroupword(cname, g, ad::COUNT) + "=0;";
    s += crlf + arraygroupword(cname, g, ad::MULTIPLIER) + "=0;";
  }
  return s;
}
