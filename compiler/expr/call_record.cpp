// The calls the expression compiler writes, noted as it writes them in the
// statement's record (compiler.line.statement.calls), and the variables it
// uses (compiler.uses).
#include "compiler/builtins/builtins.h"
#include "compiler/expr/expr.h"
#include "compiler/state/state.h"

// The mark is an index into the statement's list, so it stays usable when the list grows; take it
// before compiling a piece of text and pass it to callssince afterwards.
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
  // The caller appends the arguments and the closing bracket, or drops the result where the whole
  // call text is already built, as evaluatefunc does.
  return name + "(";
}

std::string cleanupline() { return notecall("vxs_cleanup") + "vxs_tmp_base,0);"; }

std::string noteuse(UseKind how, const std::string &name) {
  compiler.uses.push_back({how, how == UseKind::Memory ? std::string() : name});
  if (how == UseKind::Memory) return "";
  std::string text = how == UseKind::Reference ? name : "*" + name;
  notemark(how, name, text);
  return text;
}

void notemark(UseKind how, const std::string &name, const std::string &text) {
  // Outside an open loop nothing is kept here, so addressed has to cope with a use that has no
  // pending mark.
  if (compiler.looplines.open > 0) compiler.looplines.pending.push_back({how, name, text});
}

std::string addressofvalue(const std::string &value) { return "&(" + addressed(value) + ")"; }

std::string addressed(const std::string &value) {
  std::vector<VariableUse> &uses = compiler.uses;
  // Only the latest use is looked at, so this must follow its noteuse directly. For the name "p"
  // the value has to be exactly "*p", one character longer; a larger expression leaves the use as
  // a Value.
  if (!uses.empty() && uses.back().how == UseKind::Value && value.size() == uses.back().name.size() + 1 &&
      value.compare(1, std::string::npos, uses.back().name) == 0) {
    uses.back().how = UseKind::Reference;
    std::vector<LoopLines::Pending> &pending = compiler.looplines.pending;
    if (!pending.empty() && pending.back().text == value) pending.back().how = UseKind::Reference;
  }
  return value;
}

void notepoolmemory() { compiler.routines.inhand(compiler.pass.currentsubname).takes = true; }
