// The questions a pass or a statement asks of the calls of some generated code.
#include "compiler/state/call_facts.h"

// False when there are no calls. A CallFact starts with its four effects set to true, so a call
// whose writer fills in nothing counts as able to fail.
bool CallFacts::canfail() const {
  for (const CallFact &c : calls)
    if (c.canfail) return true;
  return false;
}

bool CallFacts::temporary() const {
  for (const CallFact &c : calls)
    if (c.temporary) return true;
  return false;
}

bool CallFacts::address() const {
  for (const CallFact &c : calls)
    if (c.address) return true;
  return false;
}

bool CallFacts::effect() const {
  for (const CallFact &c : calls)
    if (c.effect) return true;
  return false;
}

bool CallFacts::iswhole(const std::string &text, const std::string &name) const {
  const CallFact *c = outer();
  // Without recorded arguments the text cannot be rebuilt, so the answer is no.
  if (!c || c->name != name || c->arguments.empty()) return false;
  std::string whole = name + "(";
  for (size_t i = 0; i < c->arguments.size(); i++) whole += (i ? "," : "") + c->arguments[i];
  // With the argument 65, func_chr(65) matches but func_chr(65)+x does not.
  return text == whole + ")";
}
