// The checksum lists' lines and the check of the names that they give.
#include "update/update.h"

std::vector<ChecksumLine> checksumlines(const std::string &text) {
  std::vector<ChecksumLine> lines;
  size_t p = 0;
  while (p < text.size()) {
    size_t end = text.find_first_of("\r\n", p);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(p, end - p);
    // CR, LF or CR LF ends the line.
    p = end;
    if (p < text.size() && text[p] == '\r') p++;
    if (p < text.size() && text[p] == '\n' && (p == end || text[end] == '\r')) p++;
    if (line.empty()) continue;
    size_t comma = line.find(',');
    if (comma == std::string::npos) lines.push_back({line, line});
    else lines.push_back({line.substr(0, comma), line.substr(comma + 1)});
  }
  return lines;
}

bool updatenameok(const std::string &name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c < 32 || c == '/' || c == ':' || c == '"' || c == '%' || c == '*' || c == '?' || c == '<' || c == '>' ||
        c == '|')
      return false;
  size_t p = 0;
  for (;;) {
    size_t end = name.find('\\', p);
    std::string part = name.substr(p, end == std::string::npos ? std::string::npos : end - p);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    p = end + 1;
  }
}
