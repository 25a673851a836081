// The records of the lines of main.txt written inside FOR loops: each line's
// marks are placed where their texts stand in it.
#include <algorithm>
#include "compiler/state/subsystem_records.h"

namespace {

bool namechar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// Whether text holds the mark's text at at as a whole: a name is not part of a
// longer one, nor the name of a value "*NAME" where the mark is the pointer.
bool standsat(const std::string &text, size_t at, const std::string &mark) {
  size_t end = at + mark.size();
  if (end < text.size() && namechar(mark.back()) && namechar(text[end])) return false;
  return !namechar(mark[0]) || at == 0 || (!namechar(text[at - 1]) && text[at - 1] != '*');
}

}  // namespace

void LoopLines::written(const std::string &text, MainLine kind, bool calls) {
  LoopLine &l = lines[text];
  if (kind != MainLine::Other) l.kind = kind;
  l.calls = l.calls || calls;
  for (size_t k = 0; k < pending.size();) {
    const Pending &p = pending[k];
    bool found = false, placed = false;
    for (size_t at = text.find(p.text); at != std::string::npos && !placed; at = text.find(p.text, at + 1)) {
      if (p.text.empty() || !standsat(text, at, p.text)) continue;
      found = true;
      bool taken = false;
      for (const LineMark &m : l.marks) taken = taken || m.at == at;
      if (taken) continue;
      l.marks.push_back({p.how, at, p.text.size(), p.name});
      placed = true;
    }
    // (a line written again holds its marks already)
    if (found) pending.erase(pending.begin() + (std::ptrdiff_t)k);
    else k++;
  }
  std::sort(l.marks.begin(), l.marks.end(), [](const LineMark &a, const LineMark &b) { return a.at < b.at; });
}
