// The code-page tables of the start-up, in the text form the editor reads.
#include "compiler/main/codepages.h"
#include "compiler/state/state.h"

void fillcodepagetables() {
  static const char hex[] = "0123456789ABCDEF";
  for (int32 k = 1; k <= CODEPAGECOUNT; k++) {
    std::string data(2048, '0');
    for (int n = 0; n < 256; n++) {
      uint32 v = codepagepoints[k - 1][n];
      for (int d = 7; d >= 0; d--, v >>= 4) data[n * 8 + d] = hex[v & 15];
    }
    compiler.mainmodule.codepagename[k] = codepagekeys[k - 1];
    compiler.mainmodule.codepagedata[k] = data;
  }
}
