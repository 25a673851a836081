// What the generated code calls, as the emitter that writes each call knows it:
// the calls of the statement in hand in the order they are written (a call's
// arguments before the call itself).
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

enum class CallKind : uint8 { Routine, Builtin, Runtime };

struct CallFact {
  CallKind kind = CallKind::Runtime;
  std::string name;       // the C++ name called
  bool canfail = true;    // can raise an error (sets new_error)
  bool temporary = true;  // can make a string temporary
  bool address = true;    // takes the address of a variable, or memory of the pools
  bool effect = true;     // can change a variable of the program or run its code
  // A call of the program's routine with at least one argument, each a value that
  // reaches its parameter through a temporary of the caller ("&(passN=VALUE)"),
  // written in place (none taken into a local first).
  bool values = false;
  // The argument texts, in order, where the call's writer gives them (the calls
  // that a statement recognises in a value: vxs_add, func_chr, vxs_new_txt_len,
  // vxs_str, func_tab, func_spc); empty otherwise.
  std::vector<std::string> arguments;
};

// The calls of a stretch of generated code, and what they may do.
struct CallFacts {
  std::vector<CallFact> calls;
  bool any() const { return !calls.empty(); }
  bool canfail() const;
  bool temporary() const;
  bool address() const;
  bool effect() const;
  // The call written last (the outermost one when the code is a single call), or
  // nullptr when there is none.
  const CallFact *outer() const { return calls.empty() ? nullptr : &calls.back(); }
  // Whether the code text is that call as a whole: name(arguments...).
  bool iswhole(const std::string &text, const std::string &name) const;
};
