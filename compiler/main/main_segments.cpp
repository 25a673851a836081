// A large main module, and a long routine, as several functions. g++ spends more
// per line on a larger function, and one function cannot be built in parts, so a
// main module of a program past the bound of the build in parts is cut, between
// statements of its outer level, into segments (vxmain_segN) that the main
// module's frame calls in turn. A long block (the era's one DO loop around the
// whole program, a long IF or SELECT) is cut the same way inside: its body
// becomes a group of segments that the segment holding the block runs through a
// dispatch in the block's place. A jump to a label of another segment returns
// that label's number; each dispatch on the way takes it to the segment that
// holds it, or hands it on to its own segment's caller, up to the frame; a
// segment starts with the jumps to its labels that are reached from outside it.
// The frame keeps the RETURN switch and the jumps of ON ERROR, the event traps
// and RUN, and reaches the segments the same way. The main module's static
// declarations move to global.txt and the segments' prototypes to regsf.txt, so
// that segments go into parts as routines do. A long SUB or FUNCTION is cut
// alike (vxsegN_NAME), its frame keeping its head, its locals, EXIT and its end.
// The jumps, labels and declarations of the lines, the main module's end, the
// ends of their statements and a routine's parameters and frame are those the
// emitters recorded as they wrote them (compiler.jumps,
// compiler.declarationlines, compiler.checks, compiler.routines); the blocks
// each line opens and closes, with the breaks, continues and case labels among
// them, are the shapes its emitter gave it (the kept files' BlockShapes). Only
// text known to allow it is cut: a line whose shape is not known, a jump to a
// place it does not know, a declaration or an include at the outer level leaves
// the function as it is, and a block whose statements cannot stand alone (a
// break of a loop around them, a block that declares) is not cut inside.
// The lines the cut writes go on record as holding no source position but
// those noted where it wrote them (the parts number them from their records).
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include "compiler/main/cpp_build.h"

namespace {

struct Line {
  std::string text;
  BlockShape shape;  // its braces, as its emitter gave them
  int depth = 0;     // braces open before it
  int lowest = 0;    // the fewest open within it
  std::string label;
  std::vector<JumpSite> jumps;                // its gotos and returns
  bool frameend = false;                      // the event check that closes a statement's frame
  const DeclarationLine *declares = nullptr;  // what its emitter declared in it
};

// The index of the step that closes the block step `open` of s opens, or s.size
// where the line leaves it open.
uint8 closing(const BlockShape &s, uint8 open) {
  int depth = 0;
  for (uint8 i = open; i < s.size; i++) {
    depth += depthchange(s.steps[i]);
    if (!depth) return i;
  }
  return s.size;
}

// Whether the line is the brace alone that closes a function.
bool closesfunction(const BlockShape &s) { return s.known && s.bare && s.end == '}' && s.net() == -1; }

// The lines of a fragment with their shapes, labels, jumps, declarations and
// event checks as the emitters recorded them, and the depth before each; false
// for a line whose shape is not known, a lambda's body that goes on past its
// line (its returns are not the function's), or a jump its emitter could not
// place in its line.
bool scan(const std::vector<std::string> &text, const BlockShapes &shapes, Fragment fragment,
          const JumpRecords &records, const DeclarationRecords &declarations, const CheckRecords *checks,
          std::vector<Line> &lines) {
  lines.clear();
  if (shapes.size() != text.size()) return false;
  int depth = 0;
  for (size_t i = 0; i < text.size(); i++) {
    Line l;
    l.text = text[i];
    l.shape = shapes[i];
    if (!l.shape.known) return false;
    for (uint8 k = 0; k < l.shape.size; k++)
      if (l.shape.steps[k] == BlockStep::OpenLambda && closing(l.shape, k) == l.shape.size) return false;
    if (const JumpLine *j = records.find(fragment, l.text)) {
      l.label = j->label;
      for (const JumpSite &s : j->jumps) {
        if (s.from == std::string::npos) return false;
        l.jumps.push_back(s);
      }
    }
    l.declares = declarations.find(fragment, l.text);
    if (checks) {
      auto c = checks->find(l.text);
      l.frameend =
          c != checks->end() && (c->second.kind == CheckKind::Statement || c->second.kind == CheckKind::Unchecked);
    }
    l.depth = depth;
    l.lowest = depth + l.shape.lowest();
    depth += l.shape.net();
    if (depth < 0) return false;
    lines.push_back(std::move(l));
  }
  return depth == 0;
}

const int32 SEGMENT_SHIFT = 20;
std::string segmentid(size_t segment, size_t entry) {
  return std::to_string(((int64)segment << SEGMENT_SHIFT) + (int64)entry);
}

// A line with each jump to a label of another place replaced (the source
// positions it holds kept on record in positions).
template <class F> std::string rewritejumps(const Line &l, PositionRecords *positions, F replacement) {
  std::vector<LineEdit> edits;
  for (const JumpSite &j : l.jumps) {
    std::string r = replacement(j);
    if (!r.empty()) edits.push_back({j.from, j.to, r});
  }
  if (edits.empty()) return l.text;
  if (positions) return positions->edited(l.text, edits);
  return PositionRecords().edited(l.text, edits);
}

// A line of the cut that names a label, "BEFORE LABEL AFTER": on record in
// positions where the label is a statement's.
std::string labelledline(PositionRecords *positions, const std::string &before, const std::string &label,
                         const std::string &after) {
  if (!positions) return before + label + after;
  PositionedLine l;
  l.add(before);
  positions->labelname(l, label);
  return positions->record(l.add(after));
}

// Whether the lines [a,b) hold no break or continue, case or default that
// belongs to a loop or switch around them, by the kinds of the blocks their
// shapes open: else they cannot become a function of their own. (A lambda's
// body is its own.)
bool selfcontained(const std::vector<Line> &lines, size_t a, size_t b) {
  std::vector<BlockKind> open;  // per block opened here
  auto inside = [&](BlockKind kind) { return std::find(open.begin(), open.end(), kind) != open.end(); };
  for (size_t i = a; i < b; i++) {
    const BlockShape &s = lines[i].shape;
    for (uint8 k = 0; k < s.size; k++) {
      switch (s.steps[k]) {
        case BlockStep::OpenLambda: k = closing(s, k); break;
        case BlockStep::OpenLoop:
        case BlockStep::OpenSwitch:
        case BlockStep::OpenOther: open.push_back(BlockKind(uint8(s.steps[k]) - uint8(BlockStep::OpenLoop))); break;
        case BlockStep::Close:
          if (open.empty()) return false;
          open.pop_back();
          break;
        case BlockStep::Case:
          if (!inside(BlockKind::Switch)) return false;
          break;
        case BlockStep::Break:
          if (!inside(BlockKind::Loop) && !inside(BlockKind::Switch)) return false;
          break;
        case BlockStep::Continue:
          if (!inside(BlockKind::Loop)) return false;
          break;
      }
    }
  }
  return true;
}

// The functions a main module is cut into. A group is a run of statements of one
// block (the main module's outer level for group 0) cut into consecutive
// segments; a segment may hold groups of its own, the bodies of long blocks,
// which it runs through a dispatch in their place.
struct Segment {
  size_t first, last;  // its lines
  size_t owner;        // the segment whose block it is cut from (0: the frame)
  size_t group;
};
struct Group {
  size_t owner, first, last;
  std::vector<size_t> members;
};
struct Plan {
  std::vector<Segment> segments{{0, 0, 0, 0}};  // numbered from 1
  std::vector<Group> groups;
};

class Planner {
 public:
  Planner(const std::vector<Line> &body, size_t segmentbytes)
      : body(body), segmentbytes(segmentbytes), budget(16 * body.size()) {
    before.assign(body.size() + 1, 0);
    for (size_t i = 0; i < body.size(); i++) before[i + 1] = before[i] + body[i].text.size() + 1;
  }
  size_t bytes(size_t a, size_t b) const { return before[b] - before[a]; }

  // Cuts lines [a,b) of depth k into consecutive pieces of about segmentbytes,
  // before a line of depth k that follows a statement's frame or the end of a
  // block that no else continues; a last piece too small joins the one before.
  std::vector<size_t> pieces(size_t a, size_t b, int k) const {
    std::vector<size_t> starts{a};
    size_t current = 0;
    for (size_t i = a; i < b; i++) {
      if (body[i].depth == k && i > a && current >= segmentbytes && endsstatement(i)) {
        starts.push_back(i);
        current = 0;
      }
      current += body[i].text.size() + 1;
    }
    if (starts.size() > 1 && current < segmentbytes / 2) starts.pop_back();
    starts.push_back(b);
    return starts;
  }

  // A group of lines [a,b) of depth k owned by segment owner, its long blocks cut
  // in turn.
  void group(Plan &p, size_t owner, size_t a, size_t b, int k) const {
    std::vector<size_t> starts = pieces(a, b, k);
    size_t g = p.groups.size();
    p.groups.push_back({owner, a, b, {}});
    for (size_t i = 0; i + 1 < starts.size(); i++) {
      size_t s = p.segments.size();
      p.segments.push_back({starts[i], starts[i + 1], owner, g});
      p.groups[g].members.push_back(s);
    }
    std::vector<size_t> members = p.groups[g].members;
    for (size_t s : members) blocks(p, s, p.segments[s].first, p.segments[s].last, k);
  }

 private:
  const std::vector<Line> &body;
  size_t segmentbytes;
  std::vector<size_t> before;
  // The lines the search of blocks may still look at: each level of nesting
  // looks at all the lines inside it again, and deep nests stay whole.
  mutable size_t budget;
  bool spend(size_t a, size_t b) const {
    if (budget < b - a) return false;
    budget -= b - a;
    return true;
  }

  // Whether a statement ends before line i: a statement's frame, or a block
  // that no else continues.
  bool endsstatement(size_t i) const {
    if (!i) return false;
    return body[i - 1].frameend || (body[i - 1].shape.end == '}' && !body[i].shape.continues);
  }

  // The bodies of the long blocks within lines [a,b) of depth k of segment s
  // become groups of s: each run of their statements that can stand alone, cut
  // where a statement ends. A statement that cannot (the step and exit of a FOR
  // loop, a break of the loop around it) stays in s and is looked into; a block
  // that declares (the register copies of a FOR loop) is kept whole.
  void blocks(Plan &p, size_t s, size_t a, size_t b, int k) const {
    if (!spend(a, b)) return;
    for (size_t i = a; i < b;) {
      if (body[i].lowest <= k) {
        i++;
        continue;
      }
      size_t j = i;
      while (j < b && body[j].lowest > k) j++;
      // A statement's own frame (its lines up to the event check that closes it)
      // is never cut: its lines share the scratch locals and the string
      // temporaries of one statement.
      bool frame = j < body.size() && body[j].frameend;
      if (bytes(i, j) >= segmentbytes && opensplainly(i) && !frame) {
        if (body[i].depth == k + 1 && j < body.size() && body[j].depth == k + 1) runs(p, s, i, j, k + 1);
        else blocks(p, s, i, j, k + 1);
      }
      i = j;
    }
  }

  // The runs of statements of lines [a,b) (one block's body at depth k) that can
  // stand alone and make two segments or more, as groups of s; the rest is looked
  // into.
  void runs(Plan &p, size_t s, size_t a, size_t b, int k) const {
    if (!spend(a, b)) return;
    // The places a run may start or end, and whether the statements up to the next
    // one can stand alone.
    std::vector<size_t> places{a};
    for (size_t i = a + 1; i < b; i++)
      if (body[i].depth == k && endsstatement(i)) places.push_back(i);
    places.push_back(b);
    std::vector<bool> alone;
    for (size_t m = 0; m + 1 < places.size(); m++) {
      bool ok = selfcontained(body, places[m], places[m + 1]);
      for (size_t i = places[m]; ok && i < places[m + 1]; i++) ok = body[i].depth != k || !body[i].declares;
      alone.push_back(ok);
    }
    for (size_t m = 0; m < alone.size();) {
      size_t n = m;
      while (n < alone.size() && alone[n] == alone[m]) n++;
      size_t from = places[m], to = places[n];
      // (a run that would be one segment alone is looked into instead)
      if (alone[m] && bytes(from, to) >= segmentbytes && pieces(from, to, k).size() > 2) group(p, s, from, to, k);
      else blocks(p, s, from, to, k);
      m = n;
    }
  }

  // Whether the line before i opens its block with nothing after the brace.
  bool opensplainly(size_t i) const {
    if (i == 0) return false;
    const BlockShape &s = body[i - 1].shape;
    return s.end == '{' && !s.bare;
  }
};

// One function to cut: the frame's lines before its body, the body, the RETURN
// switch after it and the frame's lines after that, its locals (data) and the
// jumps of the files the frame includes; the records of their jumps and labels;
// the codes a segment returns for the frame's labels, the name of segment N and
// the parameters the frame passes on.
struct FunctionText {
  std::vector<std::string> head, body, ret, tail, data;
  BlockShapes bodyshapes, retshapes, datashapes;  // the shapes of body, ret and data's lines
  std::vector<FrameJumps> framejumps;
  const JumpRecords *jumps = nullptr;
  const DeclarationRecords *declarations = nullptr;
  const CheckRecords *checks = nullptr;
  GlobalRecords *moved = nullptr;        // records the declarations moved to the file level
  PositionRecords *positions = nullptr;  // the source positions of the lines
  std::map<std::string, int> framelabels;
  std::function<std::string(size_t)> name;
  std::string parameters, arguments;
  bool main = false;  // "return NULL" ends it
  // The labels after loops; given, each segment's record says whether it loops.
  const std::set<std::string> *loopexits = nullptr;
};
// The frame in its place, the segments' functions and prototypes, the locals it
// keeps and the declarations that move to the file level.
struct CutFunction {
  std::vector<std::string> frame, segments, prototypes, data, globals;
  std::vector<RoutineRecord> records;
};

bool cutfunction(const FunctionText &f, size_t segmentbytes, CutFunction &r) {
  std::vector<Line> body, ret, data;
  if (!f.jumps || !f.declarations || !f.checks) return false;
  const DeclarationRecords &declared = *f.declarations;
  if (!scan(f.body, f.bodyshapes, Fragment::Main, *f.jumps, declared, f.checks, body) ||
      !scan(f.ret, f.retshapes, Fragment::Return, *f.jumps, declared, nullptr, ret) ||
      !scan(f.data, f.datashapes, Fragment::Data, *f.jumps, declared, nullptr, data))
    return false;
  size_t bytes = 0;
  for (const Line &l : body) bytes += l.text.size() + 1;
  if (bytes < 2 * segmentbytes) return false;
  for (const Line &l : body)
    if (l.depth == 0 && l.declares) return false;

  Plan plan;
  Planner(body, segmentbytes).group(plan, 0, 0, body.size(), 0);
  size_t segments = plan.segments.size() - 1;
  if (segments < 2) return false;
  // The segment each line is in, and its chain of owners.
  std::vector<size_t> in(body.size(), 0);
  for (size_t s = 1; s <= segments; s++)
    for (size_t i = plan.segments[s].first; i < plan.segments[s].last; i++) in[i] = s;
  auto within = [&](size_t s, size_t ancestor) {
    for (; s; s = plan.segments[s].owner)
      if (s == ancestor) return true;
    return false;
  };
  // The member of a group owned by o whose segments hold s, or 0.
  auto memberfor = [&](size_t s, size_t o) -> size_t {
    for (; s; s = plan.segments[s].owner)
      if (plan.segments[s].owner == o) return s;
    return 0;
  };

  std::map<std::string, size_t> where;  // label -> segment
  for (size_t i = 0; i < body.size(); i++)
    if (!body[i].label.empty()) where[body[i].label] = in[i];
  const std::map<std::string, int> &framelabels = f.framelabels;
  for (const Line &l : ret)
    if (!l.label.empty() && !framelabels.count(l.label)) return false;

  // The labels reached from outside their segment, numbered within it.
  std::map<std::string, int64> entry;
  std::vector<std::vector<std::string>> entries(segments + 1);
  auto reach = [&](const std::string &label) {
    if (entry.count(label)) return;
    size_t s = where[label];
    entries[s].push_back(label);
    entry[label] = ((int64)s << SEGMENT_SHIFT) + (int64)entries[s].size();
  };
  // 1 for a jump to a label of the body, 0 for another (RETURN_DISPATCH, return
  // NULL), -1 for a label it cannot place.
  auto tobody = [&](const JumpSite &j) {
    if (j.target.empty()) return f.main ? 0 : -1;
    return framelabels.count(j.target) ? 0 : where.count(j.target) ? 1 : -1;
  };
  for (size_t i = 0; i < body.size(); i++)
    for (const JumpSite &j : body[i].jumps) {
      int k = tobody(j);
      if (k < 0) return false;
      if (k && where[j.target] != in[i]) reach(j.target);
    }
  for (const Line &l : ret)
    for (const JumpSite &j : l.jumps) {
      int k = tobody(j);
      if (k < 0) return false;
      if (k) reach(j.target);
    }
  std::vector<std::string> stubs;  // labels the frame's own jumps reach
  for (const FrameJumps &file : f.framejumps) {
    std::vector<Line> lines;
    if (!scan(file.lines, file.shapes, file.fragment, *f.jumps, declared, nullptr, lines)) return false;
    for (const Line &l : lines)
      for (const JumpSite &j : l.jumps) {
        int k = tobody(j);
        if (k < 0) return false;
        if (!k) continue;
        reach(j.target);
        if (std::find(stubs.begin(), stubs.end(), j.target) == stubs.end()) stubs.push_back(j.target);
      }
  }
  // The segments that run again and again: those with a line of their own inside
  // a loop (from the line that opens its block to the label after it, or from a
  // label to a jump back to it, a GOSUB's among them), those that the frame's own
  // jumps (an error or event handler, RUN) jump into, and those that follow such
  // a segment in its group (the code after the loop, which holds the targets of
  // the loop's jumps forward, and a handler's lines past its first segment).
  std::vector<char> looping(segments + 1, 0);
  if (f.loopexits) {
    std::vector<char> inloop(body.size() + 1, 0);
    std::map<std::string, size_t> labelat;
    for (size_t i = 0; i < body.size(); i++)
      if (!body[i].label.empty()) labelat[body[i].label] = i;
    auto mark = [&](size_t a, size_t b) {
      for (size_t i = a; i <= b; i++) inloop[i] = 1;
    };
    for (size_t i = 0; i < body.size(); i++) {
      if (f.loopexits->count(body[i].label)) {
        size_t j = i;
        while (j > 0 && body[j - 1].depth > body[i].lowest) j--;
        mark(j ? j - 1 : 0, i);
      }
      for (const JumpSite &j : body[i].jumps) {
        auto l = labelat.find(j.target);
        if (l != labelat.end() && l->second <= i) mark(l->second, i);
      }
    }
    std::vector<size_t> work;
    auto reached = [&](size_t s) {
      if (s && !looping[s]) looping[s] = 1, work.push_back(s);
    };
    for (size_t i = 0; i < body.size(); i++)
      if (inloop[i]) reached(in[i]);
    for (const std::string &label : stubs) reached(where[label]);
    while (!work.empty()) {
      size_t s = work.back();
      work.pop_back();
      const std::vector<size_t> &members = plan.groups[plan.segments[s].group].members;
      auto next = std::find(members.begin(), members.end(), s);
      if (next != members.end() && next + 1 != members.end()) reached(*(next + 1));
    }
  }
  // A segment whose groups hold a label reached from outside is entered too.
  std::vector<bool> entered(segments + 1, false);
  for (size_t s = 1; s <= segments; s++)
    if (!entries[s].empty())
      for (size_t o = s; o; o = plan.segments[o].owner) entered[o] = true;
  // The static declarations of the function's outer level become file-level
  // ones (one set up by a call is set up where it stood, once); its other locals
  // stay in the frame, which passes them to every segment.
  std::vector<std::string> &keptdata = r.data, &moved = r.globals;
  std::string parameters = "int32 vxseg_entry,uint32 vxs_tmp_base" + f.parameters,
              arguments = ",vxs_tmp_base" + f.arguments;
  for (const Line &l : data) {
    if (!l.jumps.empty()) return false;
    if (l.depth || !l.declares) {
      keptdata.push_back(l.text);
      continue;
    }
    const DeclarationLine &v = *l.declares;
    if (v.kind != DeclarationKind::Variable || !v.parts) return false;
    std::string init = v.initialiser.empty() ? "" : "=" + v.initialiser;
    if (!v.isstatic) {
      parameters += "," + v.type + " &" + v.name;
      arguments += "," + v.name;
      keptdata.push_back(l.text);
    } else if (v.constant) {
      std::string d = v.declarator + init + ";";
      moved.push_back(d);
      if (f.moved) f.moved->lines[d] = {GlobalKind::Variable, v.declarator};
    } else if (v.type.back() == '*') {
      moved.push_back(v.declarator + ";");
      if (f.moved) recordglobal(*f.moved, GlobalKind::Variable, v.declarator);
      keptdata.push_back("if(!" + v.name + ")" + v.name + init + ";");
    } else {
      return false;
    }
  }

  // The frame: the segments' calls, the stubs of the frame's own jumps, the
  // RETURN switch. A segment is passed the number of the place it goes on from
  // (its own start, a label of it or of the groups it holds).
  const std::string proto = "(" + parameters + ")";
  auto tosegment = [&](const std::string &label) {
    return "{vxseg_target=" + std::to_string(entry[label]) + ";goto VXSEG_RUN;}";
  };
  auto segname = [&](size_t s) { return f.name(s); };
  // The switch cases of a group's dispatch: each member with the segments it holds.
  auto dispatch = [&](size_t g, const std::string &var, const std::string &after) {
    std::vector<std::string> out;
    for (size_t m : plan.groups[g].members) {
      std::string cases;
      for (size_t s = 1; s <= segments; s++)
        if (memberfor(s, plan.groups[g].owner) == m) cases += "case " + std::to_string(s) + ":";
      out.push_back(cases + var + "=" + segname(m) + "(" + var + arguments + ");" + after);
    }
    return out;
  };
  std::vector<std::string> &out = r.frame;
  out = f.head;
  out.push_back("int32 vxseg_target;");
  out.push_back("vxseg_target=" + segmentid(1, 0) + ";");
  out.push_back("VXSEG_RUN:;");
  out.push_back("for(;;){");
  out.push_back("switch(vxseg_target>>" + std::to_string(SEGMENT_SHIFT) + "){");
  for (const std::string &l : dispatch(0, "vxseg_target", "break;")) out.push_back(l);
  out.push_back("}");
  if (f.main) out.push_back("if(vxseg_target==-1)return NULL;");
  for (const auto &l : framelabels)
    out.push_back(labelledline(f.positions, "if(vxseg_target==" + std::to_string(l.second) + ")goto ", l.first, ";"));
  out.push_back("}");
  for (const std::string &label : stubs) out.push_back(labelledline(f.positions, "", label, ":;" + tosegment(label)));
  for (const Line &l : ret)
    out.push_back(rewritejumps(l, f.positions, [&](const JumpSite &j) {
      return j.target.empty() || framelabels.count(j.target) ? std::string() : tosegment(j.target);
    }));
  out.insert(out.end(), f.tail.begin(), f.tail.end());
  std::vector<std::string> &functions = r.segments;
  for (size_t s = 1; s <= segments; s++) {
    const Segment &seg = plan.segments[s];
    std::vector<size_t> held;  // the groups cut from it
    for (size_t g = 1; g < plan.groups.size(); g++)
      if (plan.groups[g].owner == s) held.push_back(g);
    r.prototypes.push_back("int32 " + segname(s) + proto + ";");
    functions.push_back("int32 " + segname(s) + proto + "{");
    RoutineRecord record;
    record.name = segname(s), record.head = functions.back(), record.prototype = r.prototypes.back();
    record.segment = true;
    record.loops = looping[s];
    r.records.push_back(record);
    functions.push_back("ZELV_SEGMENT_LOCALS;");
    if (!held.empty()) {
      functions.push_back("int32 vxseg_t=vxseg_entry;");
      if (entered[s]) functions.push_back("if(vxseg_t!=" + segmentid(s, 0) + ")goto VXSEG_OUT;");
    } else if (!entries[s].empty()) {
      functions.push_back("switch(vxseg_entry){");
      for (const std::string &label : entries[s])
        functions.push_back(labelledline(f.positions, "case " + std::to_string(entry[label]) + ":goto ", label, ";"));
      functions.push_back("}");
    }
    for (size_t i = seg.first; i < seg.last; i++) {
      size_t g = 0;
      for (size_t h : held)
        if (plan.groups[h].first == i) g = h;
      if (g) {
        // The group's dispatch in place of its lines: its members run in turn,
        // the last one's end (-3) goes on after it, any other place is found
        // at VXSEG_OUT.
        std::string n = std::to_string(g);
        functions.push_back("vxseg_t=" + segmentid(plan.groups[g].members[0], 0) + ";");
        functions.push_back("VXSEG_G" + n + ":;");
        functions.push_back("for(;;){");
        functions.push_back("switch(vxseg_t>>" + std::to_string(SEGMENT_SHIFT) + "){");
        for (const std::string &l : dispatch(g, "vxseg_t", "continue;")) functions.push_back(l);
        functions.push_back("}");
        functions.push_back("if(vxseg_t==-3)break;");
        functions.push_back("goto VXSEG_OUT;");
        functions.push_back("}");
        i = plan.groups[g].last - 1;
        continue;
      }
      functions.push_back(rewritejumps(body[i], f.positions, [&](const JumpSite &j) -> std::string {
        if (j.target.empty()) return "return -1;";
        auto fl = framelabels.find(j.target);
        if (fl != framelabels.end()) return "return " + std::to_string(fl->second) + ";";
        size_t to = where[j.target];
        if (to == s) return "";
        if (!held.empty() && within(to, s)) return "{vxseg_t=" + std::to_string(entry[j.target]) + ";goto VXSEG_OUT;}";
        return "return " + std::to_string(entry[j.target]) + ";";
      }));
    }
    const Group &mine = plan.groups[seg.group];
    bool last = mine.members.back() == s;
    if (!last) {
      size_t next = *(std::find(mine.members.begin(), mine.members.end(), s) + 1);
      functions.push_back("return " + segmentid(next, 0) + ";");
    } else {
      functions.push_back(seg.group == 0 ? (f.main ? "return -1;" : "return -2;") : "return -3;");
    }
    if (!held.empty()) {
      // Any place it is handed: a label of its own, one of its groups, or its owner's.
      functions.push_back("VXSEG_OUT:;");
      if (!entries[s].empty()) {
        functions.push_back("switch(vxseg_t){");
        for (const std::string &label : entries[s])
          functions.push_back(labelledline(f.positions, "case " + std::to_string(entry[label]) + ":goto ", label, ";"));
        functions.push_back("}");
      }
      functions.push_back("switch(vxseg_t>>" + std::to_string(SEGMENT_SHIFT) + "){");
      for (size_t g : held) {
        std::string cases;
        for (size_t d = 1; d <= segments; d++)
          if (d != s && within(d, s) && memberfor(d, s) && plan.segments[memberfor(d, s)].group == g)
            cases += "case " + std::to_string(d) + ":";
        functions.push_back(cases + "goto VXSEG_G" + std::to_string(g) + ";");
      }
      functions.push_back("}");
      functions.push_back("return vxseg_t;");
    }
    functions.push_back("}");
  }
  // Its lines hold no source position but those on record: those it writes
  // itself, and those of the body and the RETURN switch, whose shapes are known.
  // (The frame's head and tail keep their shapes.)
  if (f.positions) {
    for (size_t i = f.head.size(); i + f.tail.size() < out.size(); i++) f.positions->recordnone(out[i]);
    for (const std::string &l : functions) f.positions->recordnone(l);
  }
  return true;
}

}  // namespace

bool mainsegments(MainModuleText &t, size_t segmentbytes) {
  // The main module: main.txt up to the line after the RETURN switch's include
  // (its end, as its emitter recorded it), after the test of an entry to the
  // switch that opens it.
  if (!t.jumps || !t.declarations || !t.checks || t.mainshapes.size() != t.main.size()) return false;
  size_t end = 0;
  for (; end < t.main.size(); end++) {
    const DeclarationLine *k = t.declarations->find(Fragment::Main, t.main[end]);
    if (k && k->kind == DeclarationKind::ReturnSwitch) break;
  }
  if (end + 1 >= t.main.size() || !closesfunction(t.mainshapes[end + 1])) return false;
  const JumpLine *entry = t.jumps->find(Fragment::Main, t.main[0]);
  if (!entry || entry->jumps.size() != 1 || entry->jumps[0].target != "RETURN_DISPATCH") return false;
  size_t head = 1;
  FunctionText f;
  f.head.assign(t.main.begin(), t.main.begin() + head);
  f.body.assign(t.main.begin() + head, t.main.begin() + end);
  f.bodyshapes.assign(t.mainshapes.begin() + head, t.mainshapes.begin() + end);
  f.ret = t.ret, f.retshapes = t.retshapes;
  f.tail = {"}"};
  f.data = t.data, f.datashapes = t.datashapes;
  f.framejumps = t.framejumps;
  f.jumps = t.jumps, f.declarations = t.declarations, f.checks = t.checks, f.moved = t.moved;
  f.positions = t.positions;
  f.framelabels = {{"RETURN_DISPATCH", -2}};
  f.name = [](size_t s) { return "vxmain_seg" + std::to_string(s); };
  f.main = true;
  f.loopexits = t.loopexits;
  CutFunction r;
  if (!cutfunction(f, segmentbytes, r)) return false;
  std::vector<std::string> out = r.frame;
  out.insert(out.end(), r.segments.begin(), r.segments.end());
  // (the lines it writes with no shape known, its head and those after the main
  // module with theirs)
  BlockShapes shapes(out.size());
  std::copy(t.mainshapes.begin(), t.mainshapes.begin() + head, shapes.begin());
  shapes.insert(shapes.end(), t.mainshapes.begin() + end + 2, t.mainshapes.end());
  out.insert(out.end(), t.main.begin() + end + 2, t.main.end());
  t.main = out, t.mainshapes = shapes;
  t.data = r.data, t.datashapes = BlockShapes(r.data.size());
  t.globals.insert(t.globals.end(), r.globals.begin(), r.globals.end());
  t.prototypes.insert(t.prototypes.end(), r.prototypes.begin(), r.prototypes.end());
  t.segments.insert(t.segments.end(), r.records.begin(), r.records.end());
  return true;
}

bool routinesegments(std::vector<std::string> &routine, BlockShapes &shapes, const RoutineRecord &record,
                     const JumpRecords &jumps, const DeclarationRecords &declarations, const CheckRecords &checks,
                     std::map<std::string, std::vector<std::string>> &included,
                     const std::map<std::string, BlockShapes> &includedshapes, std::vector<std::string> &globals,
                     std::vector<std::string> &prototypes, std::vector<RoutineRecord> &segments, size_t segmentbytes,
                     GlobalRecords *moved, PositionRecords *positions) {
  // As its record gives them: HEAD{, its locals' macro, the frame's own locals,
  // the data include and its check, the entry check; the body; the RETURN
  // switch's include; exit_subfunc and the frame's end.
  if (record.number <= 0 || routine.empty() || routine[0] != record.head || shapes.size() != routine.size() ||
      !closesfunction(shapes.back()))
    return false;
  std::string n = std::to_string(record.number), dataname = "data" + n + ".txt", retname = "ret" + n + ".txt";
  FunctionText f;
  f.jumps = &jumps, f.declarations = &declarations, f.checks = &checks, f.moved = moved;
  f.positions = positions;
  for (const std::vector<RoutineParameter> *list : {&record.parameters, &record.framelocals})
    for (const RoutineParameter &p : *list) {
      f.parameters += "," + p.ctype + (p.reference ? "*" : "") + " &" + p.name;
      f.arguments += "," + p.name;
    }
  size_t body = 2 + record.framelocals.size() + 2 + (record.dispatchentry ? 1 : 0);
  auto datashapes = includedshapes.find(dataname), retshapes = includedshapes.find(retname);
  if (!included.count(dataname) || !included.count(retname) || datashapes == includedshapes.end() ||
      retshapes == includedshapes.end() || body >= routine.size())
    return false;
  // The RETURN switch's include stands before the label of the frame's exit.
  size_t ret = body;
  for (; ret + 1 < routine.size(); ret++) {
    const JumpLine *l = jumps.find(Fragment::Main, routine[ret + 1]);
    if (l && l->label == "exit_subfunc") break;
  }
  if (ret + 1 >= routine.size()) return false;
  f.head.assign(routine.begin(), routine.begin() + body);
  f.body.assign(routine.begin() + body, routine.begin() + ret);
  f.bodyshapes.assign(shapes.begin() + body, shapes.begin() + ret);
  f.ret = included[retname], f.retshapes = retshapes->second;
  f.tail.assign(routine.begin() + ret + 1, routine.end());
  f.data = included[dataname], f.datashapes = datashapes->second;
  f.framelabels = {{"RETURN_DISPATCH", -2}, {"exit_subfunc", -4}};
  std::string name = record.name;
  f.name = [name](size_t s) { return "vxseg" + std::to_string(s) + "_" + name; };
  CutFunction r;
  if (!cutfunction(f, segmentbytes, r)) return false;
  // The data include stays, with the locals the frame keeps.
  included[dataname] = r.data;
  routine = r.frame;
  routine.insert(routine.end(), r.segments.begin(), r.segments.end());
  // (the lines it writes with no shape known, the frame's head and tail with theirs)
  BlockShapes cut(routine.size());
  std::copy(shapes.begin(), shapes.begin() + body, cut.begin());
  std::copy(shapes.begin() + ret + 1, shapes.end(), cut.begin() + (r.frame.size() - f.tail.size()));
  shapes = cut;
  globals.insert(globals.end(), r.globals.begin(), r.globals.end());
  prototypes.insert(prototypes.end(), r.prototypes.begin(), r.prototypes.end());
  for (RoutineRecord &made : r.records) made.of = name;
  segments.insert(segments.end(), r.records.begin(), r.records.end());
  return true;
}

int32 cutlongroutines(std::vector<std::string> &main, BlockShapes &mainshapes,
                      std::map<std::string, std::vector<std::string>> &included,
                      const std::map<std::string, BlockShapes> &includedshapes, std::vector<std::string> &globals,
                      std::vector<std::string> &prototypes, RoutineRecords &records, const JumpRecords &jumps,
                      const DeclarationRecords &declarations, const CheckRecords &checks,
                      std::set<std::string> &changed, size_t segmentbytes, GlobalRecords &moved,
                      PositionRecords *positions) {
  // The routines the main pass wrote (not twins, not segments), by their heads;
  // each runs from its head to the line before the next head of any function.
  std::map<std::string, const RoutineRecord *> heads;
  std::set<std::string> anyhead;
  for (const RoutineRecord &r : records.routines) {
    anyhead.insert(r.head);
    if (!r.segment && !r.twin && r.number > 0) heads[r.head] = &r;
  }
  std::vector<size_t> starts, bounds;
  for (size_t i = 0; i < main.size(); i++) {
    if (heads.count(main[i])) starts.push_back(i);
    if (anyhead.count(main[i])) bounds.push_back(i);
  }
  bounds.push_back(main.size());
  std::vector<RoutineRecord> made;
  // From the last, so that the places of the others hold.
  for (size_t k = starts.size(); k-- > 0;) {
    size_t from = starts[k], to = *std::upper_bound(bounds.begin(), bounds.end(), from) - 1;
    size_t bytes = 0;
    for (size_t i = from; i <= to; i++) bytes += main[i].size() + 1;
    if (bytes < 2 * segmentbytes) continue;
    std::vector<std::string> routine(main.begin() + from, main.begin() + to + 1);
    BlockShapes shapes;
    if (mainshapes.size() == main.size()) shapes.assign(mainshapes.begin() + from, mainshapes.begin() + to + 1);
    std::map<std::string, std::vector<std::string>> before = included;
    if (!routinesegments(routine, shapes, *heads.at(main[from]), jumps, declarations, checks, included, includedshapes,
                         globals, prototypes, made, segmentbytes, &moved, positions))
      continue;
    for (const auto &f : included)
      if (!before.count(f.first) || before[f.first] != f.second) changed.insert(f.first);
    main.erase(main.begin() + from, main.begin() + to + 1);
    main.insert(main.begin() + from, routine.begin(), routine.end());
    mainshapes.erase(mainshapes.begin() + from, mainshapes.begin() + to + 1);
    mainshapes.insert(mainshapes.begin() + from, shapes.begin(), shapes.end());
  }
  records.routines.insert(records.routines.end(), made.begin(), made.end());
  return int32(made.size());
}

int32 splitmainmodule(GeneratedFiles &files, RoutineRecords &records, const JumpRecords &jumps,
                      const DeclarationRecords &declarations, const CheckRecords &checks, GlobalRecords &globalrecords,
                      PositionRecords &positions, size_t segmentbytes) {
  MainModuleText t;
  t.jumps = &jumps, t.declarations = &declarations, t.checks = &checks, t.moved = &globalrecords;
  t.positions = &positions;
  t.loopexits = &records.loopexits;
  bool found = false;
  t.main = files.lines("main.txt", &found);
  if (!found || !largemainmodule(t.main)) return 0;
  t.mainshapes = files.shapes("main.txt");
  const char *names[] = {"maindata.txt", "ret0.txt", "global.txt", "regsf.txt"};
  std::vector<std::string> *into[] = {&t.data, &t.ret, &t.globals, &t.prototypes};
  for (int i = 0; i < 4; i++) {
    *into[i] = files.lines(names[i], &found);
    if (!found) return 0;
  }
  t.datashapes = files.shapes("maindata.txt"), t.retshapes = files.shapes("ret0.txt");
  for (Fragment f :
       {Fragment::Errors, Fragment::OnTimerJump, Fragment::OnKeyJump, Fragment::OnStrigJump, Fragment::RunLine}) {
    std::string name = fragmentname(f);
    t.framejumps.push_back({f, files.lines(name), files.shapes(name)});
  }
  size_t routines = t.prototypes.size();
  bool cutmain = mainsegments(t, segmentbytes);
  std::map<std::string, std::vector<std::string>> included = includedfiles(files, t.main, declarations);
  std::map<std::string, BlockShapes> includedshapes;
  for (const auto &i : included) includedshapes[i.first] = files.shapes(i.first);
  std::set<std::string> changed;
  std::vector<std::string> prototypes(t.prototypes.begin(), t.prototypes.begin() + routines);
  std::vector<std::string> added(t.prototypes.begin() + routines, t.prototypes.end());
  // The routines of the program (not the main module's segments) are cut alike.
  int32 cutroutines = cutlongroutines(t.main, t.mainshapes, included, includedshapes, t.globals, prototypes, records,
                                      jumps, declarations, checks, changed, segmentbytes, globalrecords, &positions);
  if (!cutmain && !cutroutines) return 0;
  prototypes.insert(prototypes.end(), added.begin(), added.end());
  t.prototypes = prototypes;
  for (const std::string &name : changed) files.setlines(name, included[name]);
  if (cutmain) files.setlines("maindata.txt", t.data);
  files.setlines("global.txt", t.globals);
  files.setlines("regsf.txt", t.prototypes);
  files.setlines("main.txt", t.main, t.mainshapes);
  records.routines.insert(records.routines.begin(), t.segments.begin(), t.segments.end());
  return cutroutines + int32(t.segments.size());
}
