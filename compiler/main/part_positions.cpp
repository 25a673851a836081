// The source positions in a part's text: the line number of each event check
// (evnt(N)) and the statement labels (S_N) count from the start of the program,
// so a line added to one routine would change the text of every later part and
// each of them would miss the cache. A part's text holds them relative to its own
// first ones instead: its labels are local to its functions, and its event checks
// add the part's first line, a constant defined in linebases.cpp, a unit of its
// own that costs next to nothing to build. Where each number stands in its line
// is what the emitters recorded as they wrote it (compiler.positions); a part
// with a line the records do not know that could hold one keeps every number as
// it is, since the part's evnt adds its first line to every check.
#include "compiler/main/cpp_build.h"

namespace {

// Whether the word at l[at] starts there (no name goes on before it).
bool wordstart(const std::string &l, size_t at) { return at == 0 || !namechar(l[at - 1]); }

// Whether a line that is not on record may hold a check or a label: the word
// evnt, or a word of S_ and a digit, anywhere in it (in a literal too).
bool mayholdposition(const std::string &l) {
  for (size_t at = l.find("evnt"); at != std::string::npos; at = l.find("evnt", at + 1))
    if (wordstart(l, at) && (at + 4 == l.size() || !namechar(l[at + 4]))) return true;
  for (size_t at = l.find("S_"); at != std::string::npos; at = l.find("S_", at + 1))
    if (wordstart(l, at) && at + 2 < l.size() && l[at + 2] >= '0' && l[at + 2] <= '9') return true;
  return false;
}

}  // namespace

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
    if (!found[k]) {
      if (mayholdposition(lines[k])) return false;
      continue;
    }
    for (const PositionSite &s : *found[k]) {
      int64 &b = first[s.label];
      if (b < 0 || s.value < b) b = s.value;
    }
  }
  if (first[0] < 0) return false;
  for (size_t k = 0; k < lines.size(); k++) {
    if (!found[k] || found[k]->empty()) continue;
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

bool relativepositions(std::vector<std::string> &lines, const PositionRecords &records, int64 &linebase) {
  std::vector<const std::vector<PositionSite> *> found(lines.size(), nullptr);
  for (size_t k = 0; k < lines.size(); k++) found[k] = records.find(lines[k]);
  return relativepositions(lines, found, linebase);
}
