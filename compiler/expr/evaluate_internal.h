// The block tables that evaluate's passes share.
#pragma once
#include <string>
#include <vector>
#include "compiler/expr/expr.h"
#include "compiler/decl/decl.h"

struct Block {
  std::string text;       // the element as written, or compiled text
  int16 evaluated;        // 0 raw, else compiled (value or reference text)
  int32 type;             // type code of a compiled block
  bool effect = false;    // a compiled block whose calls can have an effect
  bool wide = false;      // its C++ value is of a 64-bit integer type (an operator's result)
  bool constant = false;  // an integer literal, or the value of operators on such: value
  int64 value = 0;
};
// Entry 0 exists and stays empty; the tables grow with the level.
typedef std::vector<Block> Blocks;

// The operator pass: applies the operators of one level from left to right and
// returns the level's type code; the text is left in the block after the last operator.
int32 applyoperators(Blocks &b);
