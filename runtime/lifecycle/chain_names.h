// CHAIN's split of the name it is given (runtime/lifecycle/chain.cpp).
#pragma once
#include <string>

// CHAIN's reading of the target's name, with "\" separators: the folder it
// names ("" when none), and the source and program names without it.
struct chain_names {
  std::string folder, source, program;
};
chain_names chain_split_name(const std::string &given);
