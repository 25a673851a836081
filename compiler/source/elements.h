// Element lists: the tokens of a source line joined by compiler.elementseparator.
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

int32 elementcount(const std::string &list);
std::string elementat(const std::string &list, int32 i);
// As elementat, but a separator between double quotes does not end an element.
std::string elementatquoted(const std::string &list, int32 i);
std::string elementrange(const std::string &list, int32 i1, int32 i2);
void insertelement(std::string &list, int32 i, const std::string &element);  // after element i
void removeelements(std::string &list, int32 first, int32 last, int32 blank);
int32 argumentcount(const std::string &list);
// The elements of a list, in one walk, and back.
std::vector<std::string> elementsof(const std::string &list);
std::string elementlist(const std::vector<std::string> &elements);

// elementat over one list many times, in constant time per element: the element
// starts are found again only when the list given differs from the last one. A
// caller that knows when its list changes indexes it with reset and reads it with
// at(i), which compares nothing, so a line of many statements is walked in linear
// time.
class ElementIndex {
 public:
  std::string at(const std::string &list, int32 i);
  void reset(const std::string &list);
  std::string at(int32 i) const;  // element i of the list last reset; "" past the end

 private:
  std::string indexed;
  std::vector<size_t> starts;  // element i begins at starts[i - 1]; the end + 1 at the back
  bool ready = false;
};
