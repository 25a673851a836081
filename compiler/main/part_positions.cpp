// The source positions in a part's text: the line number of each event check
// (evnt(N)) and the statement labels (S_N) count from the start of the program,
// so a line added to one routine would change the text of every later part and
// each of them would miss the cache. A part's text holds them relative to its own
// first ones instead: its labels are local to its functions, and its event checks
// add the part's first line, a constant defined in linebases.cpp, a unit of its
// own that costs next to nothing to build. Where each number stands in its line
// is what the emitters recorded as they wrote it (compiler.positions); a line
// not on record holds none when its emitter gave it a shape (an emitter that
// writes a number records it), and a part with a line known neither way keeps
// every number as it is, since the part's evnt adds its first line to every
// check.
#include "compiler/main/cpp_build.h"

const std::vector<PositionSite> *positionsof(const std::string &line, const BlockShape &shape,
                                             const PositionRecords &records) {
  static const std::vector<PositionSite> none;
  const std::vector<PositionSite> *sites = records.find(line);
  return sites ? sites : shape.known ? &none : nullptr;
}

size_t positionfreesize(const std::string &line, const std::vector<PositionSite> *sites) {
  size_t n = line.size() + 1;
  if (sites)
    for (const PositionSite &s : *sites) n -= s.to - s.from;
  return n;
}

size_t positionfreesize(const std::string &line, const PositionRecords &records) {
  return positionfreesize(line, records.find(line));
}

bool relativepositions(std::vector<std::string> &lines, const std::vector<const std::vector<PositionSite> *> &found,
                       int64 &linebase) {
  int64 first[2] = {-1, -1};  // evnt, S_
  for (size_t k = 0; k < lines.size(); k++) {
    if (!found[k]) return false;
    for (const PositionSite &s : *found[k]) {
      int64 &b = first[s.label];
      if (b < 0 || s.value < b) b = s.value;
    }
  }
  if (first[0] < 0) return false;
  for (size_t k = 0; k < lines.size(); k++) {
    if (found[k]->empty()) continue;
    const std::string &l = lines[k];
    std::string out;
    size_t at = 0;
    for (const PositionSite &s : *found[k]) {
      out.append(l, at, s.from - at).append(std::to_string(s.value - first[s.label]));
      at = s.to;
    }
    lines[k] = out.append(l, at, std::string::npos);
  }
  linebase = first[0];
  return true;
}

bool relativepositions(std::vector<std::string> &lines, const BlockShapes &shapes, const PositionRecords &records,
                       int64 &linebase) {
  std::vector<const std::vector<PositionSite> *> found(lines.size(), nullptr);
  for (size_t k = 0; k < lines.size(); k++)
    found[k] = positionsof(lines[k], k < shapes.size() ? shapes[k] : BlockShape(), records);
  return relativepositions(lines, found, linebase);
}
