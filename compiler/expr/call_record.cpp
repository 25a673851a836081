// The calls the expression compiler writes, noted as it writes them in the
// statement's record (compiler.line.statement.calls).
#include "compiler/builtins/builtins.h"
#include "compiler/expr/expr.h"
#include "compiler/state/state.h"

size_t callmark() { return compiler.line.statement.calls.size(); }

CallFacts callssince(size_t mark) {
  const std::vector<CallFact> &calls = compiler.line.statement.calls;
  CallFacts f;
  if (mark < calls.size()) f.calls.assign(calls.begin() + (std::ptrdiff_t)mark, calls.end());
  return f;
}

std::string notecall(const std::string &name, CallKind kind, std::vector<std::string> arguments) {
  CallFact f = callfact(name, kind);
  f.arguments = std::move(arguments);
  compiler.line.statement.calls.push_back(std::move(f));
  return name + "(";
}

std::string cleanupline() { return notecall("vxs_cleanup") + "vxs_tmp_base,0);"; }
