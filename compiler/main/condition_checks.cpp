// Event checks of conditions that cannot fail: a pass over the generated main.txt
// before the C++ build. The condition of an IF or a CASE is followed by its own
// event check ("if(vxevent){evnt(N);if(r)goto S_M;}"), which hands an error of the
// condition to evnt and repeats the condition at RESUME, and also an error still
// pending from a condition before it whose branch was not entered (an ELSEIF's, the
// last of an IF block's). A condition that calls nothing cannot raise an error; where
// it stands straight after a check (a statement's, a label's, another condition's,
// or the test of a routine's start), no error can be pending either, and its check
// only looks for an event of another thread (a key, a timer, a stop). Where the
// statement after it always runs on to its own check (its record says so: no
// jump of it leaves it), that check finds the event as well, and the condition's
// goes; so it does before a statement that needs no check (an assignment that
// cannot fail), whose events wait for the next check as they do after that
// statement. Any other
// line before or after (an ELSEIF's, a loop, a label, a statement that jumps away
// or whose check a loop pass took) keeps it, as does a loop's condition, which the
// end of the loop's body also reaches.
//
// The last statement of a routine's path (after it only the ends of IF blocks and
// the jump to the routine's end) whose own text cannot raise an error, and which
// calls routines of the program, each a twin that takes its numbers by value and
// is told its depth (value_arguments.cpp), has its check before it instead
// (movetailchecks): an error of a callee is handed on by the callee's own checks,
// so none is pending after the statement, and events are looked for once as
// before. Nothing then runs after the last call but the result's store, so that
// the C++ compiler can turn a recursion into a loop, whose levels the twins' depth
// still bounds ("Out of stack space"). Its line must come after a line after which
// no error is pending, as above.
//
// The event checks, and what the main pass knew of the lines around each one as
// it wrote them, are its records of them (compiler.checks, filled along the
// paths of main.txt by CheckPaths); the routines are known by theirs, a
// statement's frame and an IF's "}else{" by their lines' shapes.
#include "compiler/main/cpp_build.h"
#include <algorithm>
#include <set>

namespace {

// The record of the check that the line is, where it is one of the kind.
const CheckRecord *check(const CheckRecords &checks, const std::string &line, CheckKind kind) {
  auto c = checks.find(line);
  return c != checks.end() && c->second.kind == kind ? &c->second : nullptr;
}

// Whether the condition's check at lines[at] is followed by the statement its
// record names as running on to its own check, that check where the record puts
// it (a pass that changed the statement leaves it elsewhere or rewrote it).
bool beforerunningon(const std::vector<std::string> &lines, size_t at, const CheckRecord &condition,
                     const CheckRecords &checks) {
  if (condition.next.empty() || at + condition.nextlines >= lines.size()) return false;
  return lines[at + condition.nextlines] == condition.next && check(checks, condition.next, CheckKind::Statement);
}

// Whether a line of this shape opens a statement's frame of the form its check's
// record gives (a loop "do{", a block "{").
bool framestart(const BlockShape &s, const CheckRecord &c) {
  return s.known && s.frame && s.size == 1 && s.steps[0] == (c.loop ? BlockStep::OpenLoop : BlockStep::OpenOther);
}

// Whether a line of this shape is the "}else{" of an IF block.
bool elseline(const BlockShape &s) { return s.known && s.continues && s.end == '{'; }

}  // namespace

int32 dropconditionchecks(std::vector<std::string> &lines, const CheckRecords &checks, BlockShapes *shapes) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  BlockShapes kept;
  bool keeping = shapes && shapes->size() == lines.size();
  int32 dropped = 0;
  for (size_t k = 0; k < lines.size(); k++) {
    out.push_back(std::move(lines[k]));  // (only the lines after it are read again)
    if (keeping) kept.push_back((*shapes)[k]);
    if (k + 2 >= lines.size()) continue;
    const CheckRecord *c = check(checks, lines[k + 1], CheckKind::Condition);
    if (!c || !c->quiet || !c->afteracheck) continue;
    if (!beforerunningon(lines, k + 1, *c, checks) && !check(checks, lines[k + 2], CheckKind::Unchecked)) continue;
    k++;  // the check
    dropped++;
  }
  lines.swap(out);
  if (shapes) *shapes = keeping ? std::move(kept) : BlockShapes();
  return dropped;
}

int32 movetailchecks(std::vector<std::string> &lines, const RoutineRecords &records, const CheckRecords &checks,
                     PositionRecords &positions, BlockShapes *shapes) {
  std::set<std::string> twinned, stackframes;  // the routines that have twins
  for (const RoutineRecord &r : records.routines) {
    if (r.twin) twinned.insert(r.of);
    if (!r.pool) stackframes.insert(r.name);
  }
  // Whether each routine the statement calls has a twin, which its call then calls.
  auto twincalls = [&](const CheckRecord &c) {
    for (const std::string &callee : c.callees)
      if (!twinned.count(callee)) return false;
    return true;
  };
  // (the frames and the ELSE lines are known by their shapes: without them, none moves)
  if (!shapes || shapes->size() != lines.size()) return 0;
  std::vector<std::string> out;
  out.reserve(lines.size());
  BlockShapes kept;
  int32 moved = 0;
  bool afterelse = false;  // the line before lines[k] is "}else{" (it has been moved on)
  for (size_t k = 0; k < lines.size(); k++) {
    const CheckRecord *c = k + 2 < lines.size() ? check(checks, lines[k + 2], CheckKind::Statement) : nullptr;
    const BlockShape &shape = (*shapes)[k];
    if (!c || !framestart(shape, *c) || !c->tail(afterelse) || !stackframes.count(c->routine) || !twincalls(*c)) {
      afterelse = elseline(shape);
      out.push_back(std::move(lines[k]));
      kept.push_back(shape);
      continue;
    }
    // The check before the statement's one line, its frame gone.
    out.push_back(positions.record(labelcheckline(c->line)));
    out.push_back(std::move(lines[k + 1]));
    kept.push_back(BlockShape::none().ending('}'));
    kept.push_back((*shapes)[k + 1]);
    k += 2;
    afterelse = false;  // lines[k], the statement's check, goes
    moved++;
  }
  lines.swap(out);
  *shapes = std::move(kept);
  return moved;
}
