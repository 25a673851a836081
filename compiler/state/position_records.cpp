// The lines that the build's passes make of lines on record, with the source
// positions they hold where the edits moved them.
#include "compiler/state/subsystem_records.h"

std::string PositionRecords::edited(const std::string &line, const std::vector<LineEdit> &edits) {
  std::string out;
  size_t at = 0;
  for (const LineEdit &e : edits) {
    out.append(line, at, e.from - at).append(e.text);
    at = e.to;
  }
  out.append(line, at, std::string::npos);
  auto known = lines.find(line);
  if (known == lines.end()) return out;
  std::vector<PositionSite> sites;
  size_t k = 0;
  long long shift = 0;  // what the edits before a number added
  for (const PositionSite &s : known->second) {
    for (; k < edits.size() && edits[k].to <= s.from; k++)
      shift += (long long)edits[k].text.size() - (long long)(edits[k].to - edits[k].from);
    if (k < edits.size() && edits[k].from < s.to && s.from < edits[k].to) continue;  // replaced
    sites.push_back({(size_t)((long long)s.from + shift), (size_t)((long long)s.to + shift), s.label, s.value});
  }
  lines[out] = std::move(sites);
  return out;
}
