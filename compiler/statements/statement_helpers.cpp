// Output and layout helpers of the statement compilers.
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"

std::string serialtext() { return std::to_string(nextserial()); }

void appendlayout(Statement &s, const std::string &text) {
  appendlayout(text);
  s.layoutset = 1;
}

int32 filenumberend(const std::string &list, int32 n, std::string &filenumber) {
  int32 depth = 0;
  for (int32 i = 3; i <= n; i++) {
    std::string e = elementat(list, i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    if (e == "," && depth == 0) return i;
    addelement(filenumber, e);
  }
  return 0;
}

std::string compilefilenumber(const std::string &filenumber, const std::string &serial) {
  std::string layout;
  std::string e = fixoperationorder(filenumber, layout);
  std::string value = evaluatetotyp(e, 64);
  emit(Fragment::Main, "tab_fileno=tmp_fileno=vxr_file_number(" + value + ");");
  emit(Fragment::Main, "if (new_error) goto skip" + serial + ";");
  return layout;
}

void addelement(std::string &list, const std::string &element) {
  if (!list.empty()) list += compiler.elementseparator;
  list += element;
}
