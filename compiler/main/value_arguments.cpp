// Values passed as values: a pass over the generated main.txt before the C++
// build, after routine_frames. A number that is a value, not a variable, reaches a
// by-reference parameter through a temporary of the caller ("&(passN=VALUE)"),
// which the callee reads back through the pointer: a store and a load on every
// call, and the parameter stays in memory across the callee's own calls. A routine
// whose frame holds nothing outside the stack (its record's pool, which
// routine_frames set), whose parameters are all numbers through pointers (its
// record's parameters), that declares no static of its own and whose text is
// short gets a twin (NAME_byvalue) that takes each parameter by value into its
// frame and points the parameter's name at it, its statements as they are; a
// call whose every argument is such a temporary (the caller's record of its value
// calls, written with the call) calls the twin with the values.
// Nothing but the call sees the temporary, so the callee works on a copy that only
// it can reach either way, and a store to it is lost either way. A twin is also
// given its depth (frame_twin_depth: 0 from any other code, one more from a twin),
// which it tests against the runtime's bound: a call of a twin as the last of a
// path (condition_checks.cpp) may leave no frame on the stack whose bound it meets.
// Each twin gets a record of its own after the routines'.
#include <iterator>
#include <set>
#include "compiler/main/cpp_build.h"
#include "compiler/source/source.h"

namespace {

const char *const TWIN = "_byvalue", *const DEPTH = "frame_twin_depth";

// The parameters of a routine that all come as pointers to numbers; false for any
// other routine.
bool numbersbyreference(const RoutineRecord &r) {
  for (const RoutineParameter &p : r.parameters)
    if (!p.reference || !numericctype(p.ctype)) return false;
  return !r.parameters.empty();
}

// The value calls of twins that one line of main.txt holds, in the order written,
// and where each one's arguments start: the calls written for its arguments come
// right before it, so those from start[k] to k - 1 lie inside call k.
struct LineCalls {
  std::vector<const ValueCall *> calls;
  std::vector<size_t> start;
  void add(const ValueCall *c) {
    size_t j = calls.size();
    while (j > 0 && calls[j - 1]->text.size() < c->text.size() && c->text.find(calls[j - 1]->text) != std::string::npos)
      j = start[j - 1];
    calls.push_back(c);
    start.push_back(j);
  }
  size_t holding(const std::string &text) const {
    size_t n = 0;
    for (const ValueCall *c : calls) n += c->text == text;
    return n;
  }
  // text with the calls below hi that it holds (the outermost first) calling their
  // twins with their values, themselves so rewritten, and depth. Where edits is
  // given, it gets the replacements of text's own pieces, left to right, or is
  // cleared when they do not come right to left (their places then unknown).
  std::string rewritten(std::string text, size_t hi, const std::string &depth,
                        std::vector<LineEdit> *edits = nullptr) const {
    size_t before = std::string::npos;  // where the last replacement began
    bool known = true;
    for (size_t j = hi; j > 0;) {
      const ValueCall &c = *calls[--j];
      size_t at = text.find(c.text);
      if (at == std::string::npos) break;
      std::string call = c.callee + TWIN + "(";
      for (const std::string &v : c.values) call += rewritten(v, j, depth) + ",";
      call += depth + ")";
      known = known && at + c.text.size() <= before;
      if (edits && known) edits->insert(edits->begin(), {at, at + c.text.size(), call});
      before = at;
      text.replace(at, c.text.size(), call);
      j = start[j];
    }
    if (edits && !known) edits->clear();
    return text;
  }
};

size_t occurrences(const std::string &line, const std::string &text) {
  size_t n = 0;
  for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + text.size())) n++;
  return n;
}

// The lines of main.txt from..to with the calls of calls that they hold: each call
// is looked for from the line of the one before it on, as they were written, in a
// line that shows its text more often than it holds calls of it (the statements
// of a routine share their temporaries, so two can write the same call).
void placecalls(const std::vector<std::string> &main, size_t from, size_t to, const std::vector<ValueCall> &calls,
                const std::set<std::string> &twins, std::map<size_t, LineCalls> &placed) {
  size_t line = from;
  for (const ValueCall &c : calls) {
    if (!twins.count(c.callee)) continue;
    for (size_t i = line; i < to; i++) {
      size_t shown = occurrences(main[i], c.text);
      auto p = placed.find(i);
      if (shown > (p == placed.end() ? 0 : p->second.holding(c.text))) {
        placed[i].add(&c);
        line = i;
        break;
      }
    }
  }
}

// Where a place of the line goes after the edits (left to right); npos for one
// inside a piece they replace.
size_t moved(size_t at, const std::vector<LineEdit> &edits) {
  long long shift = 0;
  for (const LineEdit &e : edits) {
    if (e.to <= at) shift += (long long)e.text.size() - (long long)(e.to - e.from);
    else if (e.from <= at) return std::string::npos;
  }
  return (size_t)((long long)at + shift);
}

// The records of a line rewritten as out by the edits, given to out: its jumps
// where they moved (one whose place is unknown, from npos, makes the cut leave its
// function whole), its check, its positions.
void keeprecords(const std::string &line, const std::string &out, const std::vector<LineEdit> &edits,
                 const KeptLineRecords &kept) {
  if (kept.jumps) {
    if (const JumpLine *j = kept.jumps->find(Fragment::Main, line)) {
      JumpLine moves = *j;
      for (JumpSite &s : moves.jumps) {
        if (s.from == std::string::npos) continue;
        size_t from = edits.empty() ? std::string::npos : moved(s.from, edits);
        size_t to = from == std::string::npos ? std::string::npos : moved(s.to - 1, edits);
        s.from = to == std::string::npos ? std::string::npos : from;
        s.to = s.from == std::string::npos ? s.to : to + 1;
      }
      kept.jumps->lines[{Fragment::Main, out}] = moves;
    }
  }
  if (kept.checks) {
    auto c = kept.checks->find(line);
    if (c != kept.checks->end()) {
      CheckRecord check = c->second;
      (*kept.checks)[out] = check;
    }
  }
  if (kept.positions && kept.positions->find(line) && !edits.empty()) kept.positions->edited(line, edits);
}

std::string rewriteline(const std::string &line, const std::map<size_t, LineCalls> &placed, size_t i,
                        const std::string &depth, const KeptLineRecords &kept) {
  auto p = placed.find(i);
  if (p == placed.end()) return line;
  std::vector<LineEdit> edits;
  std::string out = p->second.rewritten(line, p->second.calls.size(), depth, &edits);
  if (out != line) keeprecords(line, out, edits, kept);
  return out;
}

}  // namespace

int32 passvaluearguments(std::vector<std::string> &main, std::vector<std::string> &prototypes, RoutineRecords &records,
                         const KeptLineRecords &kept) {
  std::set<std::string> taken(records.libraryroutines.begin(), records.libraryroutines.end());
  std::vector<std::string> heads;
  std::map<std::string, const RoutineRecord *> byhead;
  for (const RoutineRecord &r : records.routines) {
    taken.insert(r.name);
    heads.push_back(r.head);
    byhead[r.head] = &r;
  }
  // The code of the main module and of each routine: its lines, from its head to
  // the next head; those of the routines that can have a twin.
  struct Code {
    size_t from, to;
    const RoutineRecord *routine;
  };
  std::vector<size_t> starts = routinestarts(main, heads);
  std::vector<Code> code{{0, starts.empty() ? main.size() : starts[0], &records.mainmodule}};
  std::set<std::string> candidates;
  for (size_t k = 0; k < starts.size(); k++) {
    size_t from = starts[k], to = k + 1 < starts.size() ? starts[k + 1] : main.size(), bytes = 0;
    const RoutineRecord &r = *byhead.at(main[from]);
    code.push_back({from, to, &r});
    if (r.pool || r.twin || r.statics || !numbersbyreference(r) || taken.count(r.name + TWIN)) continue;
    for (size_t i = from; i < to; i++) bytes += main[i].size() + 1;
    if (main[to - 1] == "}" && bytes <= VALUE_TWIN_MAX_BYTES) candidates.insert(r.name);
  }
  // Only a routine that some call reaches by value gets its twin.
  std::map<size_t, LineCalls> placed;
  for (const Code &c : code) placecalls(main, c.from, c.to, c.routine->valuecalls, candidates, placed);
  std::set<std::string> twins;
  for (const auto &p : placed)
    for (const ValueCall *c : p.second.calls) twins.insert(c->callee);
  if (twins.empty()) return 0;
  std::vector<std::string> out;
  std::vector<RoutineRecord> made;
  // (a call rewritten holds no brace: each line keeps its shape)
  BlockShapes keptshapes, *shapes = kept.shapes;
  bool keeping = shapes && shapes->size() == main.size();
  for (const Code &c : code) {
    for (size_t i = c.from; i < c.to; i++) out.push_back(rewriteline(main[i], placed, i, "0", kept));
    if (keeping)
      keptshapes.insert(keptshapes.end(), shapes->begin() + (std::ptrdiff_t)c.from,
                        shapes->begin() + (std::ptrdiff_t)c.to);
    const RoutineRecord &r = *c.routine;
    if (r.head.empty() || !twins.count(r.name)) continue;
    RoutineRecord twin;
    twin.name = r.name + TWIN, twin.number = r.number, twin.pool = false, twin.twin = true, twin.of = r.name;
    std::string head = main[c.from].substr(0, main[c.from].find('(') - r.name.size()) + twin.name + "(";
    std::vector<std::string> pointers;
    for (const RoutineParameter &p : r.parameters) {
      head += p.ctype + " " + p.name + TWIN + ",";
      pointers.push_back(p.ctype + " *" + p.name + "=&" + p.name + TWIN + ";");
      twin.parameters.push_back({p.ctype, p.name + TWIN, false});
    }
    head += std::string("int32 ") + DEPTH;
    twin.parameters.push_back({"int32", DEPTH, false});
    pointers.push_back(std::string("frame_twin_check(") + DEPTH + ");");
    twin.prototype = head + ");", twin.head = head + "){";
    prototypes.push_back(twin.prototype);
    out.push_back(twin.head);
    out.insert(out.end(), pointers.begin(), pointers.end());
    for (size_t i = c.from + 1; i < c.to; i++)
      out.push_back(rewriteline(main[i], placed, i, DEPTH + std::string("+1"), kept));
    if (keeping) {
      keptshapes.push_back((*shapes)[c.from]);  // its head as the routine's
      keptshapes.insert(keptshapes.end(), pointers.size(), BlockShape::none());
      keptshapes.insert(keptshapes.end(), shapes->begin() + (std::ptrdiff_t)c.from + 1,
                        shapes->begin() + (std::ptrdiff_t)c.to);
    }
    made.push_back(twin);
  }
  main.swap(out);
  if (shapes) *shapes = keeping ? std::move(keptshapes) : BlockShapes();
  records.routines.insert(records.routines.end(), std::make_move_iterator(made.begin()),
                          std::make_move_iterator(made.end()));
  return int32(twins.size());
}

int32 passvaluearguments(GeneratedFiles &files, std::vector<std::string> &main, RoutineRecords &records,
                         const KeptLineRecords &kept) {
  bool there = false;
  std::vector<std::string> prototypes = files.lines("regsf.txt", &there);
  if (!there) return 0;
  // (main, its lines' shapes, the prototypes and the records change only where a
  // twin is made)
  int32 twins = passvaluearguments(main, prototypes, records, kept);
  // A main.txt that calls a twin needs its prototype: without it, none.
  if (twins == 0) return 0;
  files.setlines("regsf.txt", prototypes);
  return twins;
}
