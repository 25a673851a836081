// The source positions in a part's text: the line number of each event check
// (evnt(N)) and the statement labels (S_N) count from the start of the program,
// so a line added to one routine would change the text of every later part and
// each of them would miss the cache. A part's text holds them relative to its own
// first ones instead: its labels are local to its functions, and its event checks
// add the part's first line, a constant defined in linebases.cpp, a unit of its
// own that costs next to nothing to build.
#include <algorithm>
#include "compiler/main/cpp_build.h"

namespace {

bool startsat(const std::string &l, size_t i, const char *p) {
  return l.compare(i, std::char_traits<char>::length(p), p) == 0;
}

// Calls f(kind, first digit, end of digits, value) for each "evnt(N)" (kind 'e'),
// each label name "S_N" (kind 's') and each other call of evnt (kind 'x', which the
// macro of a part would change) of the line, outside literals and comments.
template <typename F> void eachposition(const std::string &l, F f) {
  // The characters the walk stops at outside literals (a large program's
  // routines run to a megabyte).
  static const struct Stops {
    bool at[256] = {};
    Stops() {
      for (unsigned char c : std::string("\"'/eS")) at[c] = true;
    }
  } stops;
  char quote = 0;
  for (size_t i = 0; i < l.size(); i++) {
    if (!quote)
      while (i < l.size() && !stops.at[(unsigned char)l[i]]) i++;
    if (i == l.size()) return;
    char c = l[i];
    if (quote) {
      if (c == '\\') i++;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      continue;
    }
    if (c == '/' && i + 1 < l.size() && l[i + 1] == '/') return;
    if ((c != 'e' && c != 'S') || (i > 0 && namechar(l[i - 1]))) continue;
    size_t from = i;
    char kind = 0;
    if (startsat(l, i, "evnt") && !(i + 4 < l.size() && namechar(l[i + 4]))) {
      from = l.find_first_not_of(' ', i + 4);
      if (from == std::string::npos || l[from] != '(') continue;
      kind = 'e', from++;
    } else if (startsat(l, i, "S_")) {
      kind = 's', from = i + 2;
    } else {
      continue;
    }
    size_t to = from;
    int64 value = 0;
    while (to < l.size() && l[to] >= '0' && l[to] <= '9' && to - from < 12) value = value * 10 + (l[to++] - '0');
    bool digits = to > from && (kind == 'e' ? to < l.size() && l[to] == ')' : to == l.size() || !namechar(l[to]));
    if (digits) f(kind, from, to, value);
    else if (kind == 'e') f('x', from, from, 0);
    i = std::max(to, i + 1) - 1;
  }
}

}  // namespace

size_t positionfreesize(const std::string &line) {
  size_t n = line.size() + 1;
  eachposition(line, [&](char, size_t from, size_t to, int64) { n -= to - from; });
  return n;
}

bool relativepositions(std::vector<std::string> &lines, int64 &linebase) {
  int64 first[2] = {-1, -1};  // evnt, S_
  bool other = false;
  for (const std::string &l : lines)
    eachposition(l, [&](char kind, size_t, size_t, int64 value) {
      other = other || kind == 'x';
      int64 &b = first[kind == 's'];
      if (b < 0 || value < b) b = value;
    });
  if (other || first[0] < 0) return false;
  for (std::string &l : lines) {
    std::string out;
    size_t at = 0;
    eachposition(l, [&](char kind, size_t from, size_t to, int64 value) {
      out += l.substr(at, from - at) + std::to_string(value - first[kind == 's']);
      at = to;
    });
    if (at) l = out + l.substr(at);
  }
  linebase = first[0];
  return first[0] >= 0;
}

std::string routinename(const std::string &head) {
  size_t open = head.find('('), start = open;
  if (open == std::string::npos) return "";
  while (start > 0 && namechar(head[start - 1])) start--;
  return head.substr(start, open - start);
}
