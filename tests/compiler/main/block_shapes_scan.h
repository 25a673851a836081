// A scan of a line of generated C++ for its braces, which the tests compare
// with the shapes the emitters record (BlockShape): each brace with the kind of
// block it opens, the breaks, continues and case labels among them.
#pragma once
#include <cctype>
#include <string>
#include <vector>
#include "compiler/state/state.h"

struct ScannedShape {
  std::vector<BlockStep> steps;
  char end = 0;  // the brace that ends the line, or 0
  bool bare = false, continues = false;
  bool whole = true;  // false for a literal or comment that runs on past the line
};

inline ScannedShape scanshape(const std::string &line) {
  ScannedShape s;
  std::string c = line;  // literals blanked
  char quote = 0;
  for (size_t i = 0; i < c.size(); i++) {
    char ch = line[i];
    if (quote) {
      if (ch == '\\' && i + 1 < c.size()) c[i] = c[i + 1] = ' ', i++;
      else if (ch == quote) quote = 0;
      else c[i] = ' ';
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '/' && i + 1 < c.size() && (line[i + 1] == '/' || line[i + 1] == '*')) {
      s.whole = line[i + 1] == '/';
      c.resize(i);
    }
  }
  if (quote) s.whole = false;
  auto word = [](char ch) { return std::isalnum((unsigned char)ch) || ch == '_'; };
  for (size_t p = 0; p < c.size(); p++) {
    if (c[p] == '}') {
      s.steps.push_back(BlockStep::Close);
    } else if (c[p] == '{') {
      // The word that heads the block, before a bracketed condition or right
      // before the brace; a lambda's ")" follows its "[...](".
      size_t e = p;
      while (e > 0 && c[e - 1] == ' ') e--;
      bool lambda = false;
      if (e > 0 && c[e - 1] == ')') {
        int depth = 0;
        while (e > 0) {
          char ch = c[--e];
          depth += ch == ')' ? 1 : ch == '(' ? -1 : 0;
          if (!depth) break;
        }
        lambda = e > 0 && c[e - 1] == ']';
        while (e > 0 && c[e - 1] == ' ') e--;
      }
      size_t w = e;
      while (w > 0 && word(c[w - 1])) w--;
      std::string head = c.substr(w, e - w);
      s.steps.push_back(lambda                                             ? BlockStep::OpenLambda
                        : head == "do" || head == "while" || head == "for" ? BlockStep::OpenLoop
                        : head == "switch"                                 ? BlockStep::OpenSwitch
                                                                           : BlockStep::OpenOther);
    } else if (word(c[p]) && (p == 0 || !word(c[p - 1]))) {
      size_t e = p;
      while (e < c.size() && word(c[e])) e++;
      std::string w = c.substr(p, e - p);
      if (w == "break") s.steps.push_back(BlockStep::Break);
      if (w == "continue") s.steps.push_back(BlockStep::Continue);
      if (w == "case" || w == "default") s.steps.push_back(BlockStep::Case);
      p = e - 1;
    }
  }
  size_t a = c.find_first_not_of(" \t"), b = c.find_last_not_of(" \t\r");
  std::string t = a == std::string::npos ? "" : c.substr(a, b - a + 1);
  if (!t.empty() && (t.back() == '{' || t.back() == '}')) s.end = t.back();
  s.bare = t == "{" || t == "}";
  s.continues = t.compare(0, 4, "else") == 0 || t.compare(0, 5, "}else") == 0;
  return s;
}

// The steps with each pair opened and closed among them left out where a shape
// may leave it out: a block of another kind around no break, continue or case
// label, and a lambda's body whole.
inline std::vector<BlockStep> reducedsteps(std::vector<BlockStep> steps) {
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < steps.size(); i++) {
      if (steps[i] != BlockStep::OpenOther && steps[i] != BlockStep::OpenLambda) continue;
      size_t j = i + 1;
      bool lambda = steps[i] == BlockStep::OpenLambda, inner = false;
      int depth = 1;
      for (; j < steps.size(); j++) {
        if (steps[j] <= BlockStep::OpenLambda) depth++, inner = true;
        else if (steps[j] == BlockStep::Close && !--depth) break;
        else if (steps[j] != BlockStep::Close) inner = true;
      }
      if (j == steps.size() || (inner && !lambda)) continue;
      steps.erase(steps.begin() + (std::ptrdiff_t)i, steps.begin() + (std::ptrdiff_t)j + 1);
      again = true;
      break;
    }
  }
  return steps;
}

inline std::vector<BlockStep> stepsof(const BlockShape &shape) {
  return std::vector<BlockStep>(shape.steps, shape.steps + shape.size);
}

// Whether a recorded shape is that of the line: its steps (pairs that may be
// left out left out of both) and what it ends with.
inline bool sameshape(const BlockShape &recorded, const std::string &line) {
  ScannedShape s = scanshape(line);
  return s.whole && reducedsteps(stepsof(recorded)) == reducedsteps(s.steps) && recorded.end == s.end &&
         recorded.bare == s.bare && recorded.continues == s.continues;
}

// Whether the line holds anything a shape records: a brace, a break, a continue
// or a case label, or a literal that runs on past it.
inline bool holdsblocks(const std::string &line) {
  ScannedShape s = scanshape(line);
  return !s.whole || !s.steps.empty();
}

inline std::string shapetext(const std::vector<BlockStep> &steps) {
  std::string t;
  for (BlockStep s : steps) t += "lsoL}cbn"[(int)s];
  return t;
}

// The shape an emitter would record of the line, from the scan (pairs that may
// be left out left out); not known for a line the scan cannot read whole.
inline BlockShape scannedrecord(const std::string &line) {
  ScannedShape s = scanshape(line);
  if (!s.whole) return BlockShape();
  BlockShape r = BlockShape::none();
  for (BlockStep step : reducedsteps(s.steps)) {
    if (step <= BlockStep::OpenLambda) r.open(BlockKind(uint8(step) - uint8(BlockStep::OpenLoop)));
    else if (step == BlockStep::Close) r.close();
    else if (step == BlockStep::Case) r.label();
    else r.leave(step);
  }
  r.ending(s.end);
  if (s.bare) r.alone();
  if (s.continues) r.elsebranch();
  return r;
}
inline BlockShapes scannedrecords(const std::vector<std::string> &lines) {
  BlockShapes out;
  for (const std::string &l : lines) out.push_back(scannedrecord(l));
  return out;
}
