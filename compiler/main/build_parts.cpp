// A large program built in parts: its routines move from main.txt into part files
// that compile beside the shell at the same time, one job per part, and are
// linked with it. Each part starts with parts.h, the extern form of the file-level
// definitions of global.txt and the routines' prototypes; the shell keeps the
// definitions, the main module and everything else it includes. parts.txt lists
// the parts' sources for the runner (internal/c/program_build.sh), which builds a
// program without that list as one unit. Only generated text that is known to
// allow it is split: a line of global.txt or regsf.txt that its writer did not
// record as a declaration the parts can share (a library's header, a pointer to
// a library's function) keeps the program in one unit.
#include <algorithm>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_set>
#include "compiler/main/cpp_build.h"

namespace {

bool startswith(const std::string &s, const char *p) { return s.compare(0, std::char_traits<char>::length(p), p) == 0; }

// The number N of partN.txt, partN.cpp and the runner's partN.o and partN.o.log;
// 0 for any other name.
size_t partnumber(const std::string &name) {
  if (!startswith(name, "part")) return 0;
  size_t i = 4, n = 0;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && n < 100000000) n = n * 10 + (size_t)(name[i++] - '0');
  std::string rest = name.substr(i);
  return i > 4 && (rest == ".txt" || rest == ".cpp" || rest == ".o" || rest == ".o.log") ? n : 0;
}

// The files of the parts of a split build in tempfolder past the first `parts`:
// a split numbers its parts from 1 on, so they end at the first number of which
// no file is there.
void removepartsafter(const std::string &tempfolder, size_t parts) {
  for (size_t n = parts + 1;; n++) {
    bool any = false;
    for (const char *end : {".txt", ".cpp", ".o", ".o.log"})
      any = unlink((tempfolder + "part" + std::to_string(n) + end).c_str()) == 0 || any;
    if (!any) return;
  }
}

void removelinebases(const std::string &tempfolder) {
  for (const char *n : {"linebases.cpp", "linebases.o", "linebases.o.log"}) unlink((tempfolder + n).c_str());
}

}  // namespace

bool buildpartsfile(const std::string &name) {
  for (const char *n :
       {"parts.h", "parts.txt", "shell.o", "shell.o.log", "linebases.cpp", "linebases.o", "linebases.o.log"})
    if (name == n) return true;
  return partnumber(name) > 0;
}

std::vector<std::string> generatedlines(const std::string &path, bool *found) {
  std::ifstream in(path, std::ios::binary);
  if (found) *found = bool(in);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

namespace {

bool writetext(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return bool(out.flush());
}

// A part's file is written only when its text changed: the others keep theirs
// (emptying a file that was written a moment ago waits on the disk).
bool writechanged(const std::string &path, const std::string &text) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::stringstream old;
    old << in.rdbuf();
    if (old.str() == text) return true;
  }
  return writetext(path, text);
}

}  // namespace

bool largemainmodule(const std::vector<std::string> &main) {
  size_t bytes = 0;
  for (const std::string &l : main) bytes += l.size() + 1;
  return bytes > LARGE_MAIN_BYTES;
}

bool externdeclarations(const std::vector<std::string> &globals, const GlobalRecords &records, std::string &header) {
  header.clear();
  for (const std::string &line : globals) {
    if (line.empty()) continue;
    const GlobalLine *g = records.find(line);
    if (!g) return false;
    if (g->kind == GlobalKind::Repeated) header += line + "\n";
    else if (g->kind == GlobalKind::Variable) header += "extern " + g->declarator + ";\n";
    // (a Static is the shell's own)
  }
  return true;
}

bool prototypesallowparts(const std::vector<std::string> &prototypes, const RoutineRecords &records) {
  std::set<std::string> known(records.libraryprototypes);
  for (const RoutineRecord &r : records.routines) known.insert(r.prototype);
  for (const std::string &line : prototypes)
    if (!line.empty() && !known.count(line)) return false;
  return true;
}

std::vector<size_t> routinestarts(const std::vector<std::string> &main, const std::vector<std::string> &heads) {
  // Only a line as long as some head is looked up.
  std::unordered_set<std::string_view> known;
  std::vector<bool> lengths;
  for (const std::string &h : heads) {
    known.insert(h);
    if (h.size() >= lengths.size()) lengths.resize(h.size() + 1);
    lengths[h.size()] = true;
  }
  std::vector<size_t> starts;
  for (size_t i = 0; i < main.size(); i++)
    if (main[i].size() < lengths.size() && lengths[main[i].size()] && known.count(main[i])) starts.push_back(i);
  return starts;
}

std::vector<size_t> partbounds(const std::vector<size_t> &sizes, const std::vector<std::string> &heads) {
  // A part closes after a routine chosen by the hash of its head (its first line),
  // with odds of its size in PART_SPAN_BYTES, once the part holds PART_MIN_BYTES,
  // and after any routine once it holds PART_MAX_BYTES. Whether a routine closes
  // a part depends on that routine alone, so an edit inside one routine moves the
  // cut only until the next routine that closes a part either way.
  std::vector<size_t> bounds{0};
  size_t current = 0;
  for (size_t i = 0; i + 1 < sizes.size(); i++) {
    current += sizes[i];
    unsigned long long h = 1469598103934665603ull;
    for (char c : i < heads.size() ? heads[i] : std::string()) h = (h ^ (unsigned char)c) * 1099511628211ull;
    bool chosen = (h >> 32) * PART_SPAN_BYTES < (unsigned long long)std::min(sizes[i], PART_SPAN_BYTES) << 32;
    if (current >= PART_MAX_BYTES || (current >= PART_MIN_BYTES && chosen)) {
      bounds.push_back(i + 1);
      current = 0;
    }
  }
  if (!sizes.empty()) bounds.push_back(sizes.size());
  return bounds;
}

void removebuildparts(const std::string &tempfolder) {
  for (const char *n : {"parts.h", "parts.txt", "shell.o", "shell.o.log"}) unlink((tempfolder + n).c_str());
  removelinebases(tempfolder);
  removepartsafter(tempfolder, 0);
}

void dropbuildpartslist(const std::string &tempfolder) { unlink((tempfolder + "parts.txt").c_str()); }

namespace {

bool startsapart(const RoutineRecord &r) { return r.segment || (r.pool && !r.twin); }

}  // namespace

std::vector<std::string> partheads(const RoutineRecords &records) {
  std::vector<std::string> heads;
  for (const RoutineRecord &r : records.routines)
    if (startsapart(r)) heads.push_back(r.head);
  return heads;
}

int32 writebuildparts(GeneratedFiles &files, const RoutineRecords &routines, const GlobalRecords &globals,
                      const UnitLevels &levels, const PositionRecords &positions) {
  const std::string &tempfolder = files.folder();
  dropbuildpartslist(tempfolder);
  bool found = false;
  std::vector<std::string> main = files.lines("main.txt", &found);
  std::vector<std::string> prototypes = files.lines("regsf.txt");
  std::string header;
  std::vector<size_t> starts;
  if (largemainmodule(main) && prototypesallowparts(prototypes, routines) &&
      externdeclarations(files.lines("global.txt"), globals, header))
    starts = routinestarts(main, partheads(routines));
  if (starts.empty()) {
    removebuildparts(tempfolder);  // one unit: an earlier split's files go
    // (A small program keeps the line's level: its build is the fixed cost; a
    // large one that loops the level of its size, as nothing bounds it.)
    if (found && largemainmodule(main) && linelevel(main, 0, main.size(), levels, levels.main) == UnitLevel::Quick) {
      main.insert(main.begin(), levelmark(UnitLevel::Quick));
      files.setlines("main.txt", main);
    }
    return 0;
  }
  // Each line of the routines looked up once, for the sizes and the parts' positions.
  BlockShapes shapes = files.shapes("main.txt");
  std::vector<const std::vector<PositionSite> *> sites(main.size(), nullptr);
  for (size_t i = starts[0]; i < main.size(); i++)
    sites[i] = positionsof(main[i], i < shapes.size() ? shapes[i] : BlockShape(), positions);
  std::vector<size_t> sizes;
  std::vector<std::string> firstlines;
  for (size_t k = 0; k < starts.size(); k++) {
    size_t end = k + 1 < starts.size() ? starts[k + 1] : main.size(), n = 0;
    for (size_t i = starts[k]; i < end; i++) n += positionfreesize(main[i], sites[i]);
    sizes.push_back(n);
    firstlines.push_back(main[starts[k]]);
  }
  std::vector<size_t> bounds = partbounds(sizes, firstlines);
  // The C name of the routine each part starts with, by its head.
  std::unordered_map<std::string_view, std::string_view> names;
  for (const RoutineRecord &r : routines.routines)
    if (startsapart(r)) names.emplace(r.head, r.name);
  std::string list;
  // (the shell holds the main module, and the routines of no part)
  std::string shell = levelmark(linelevel(main, 0, starts[0], levels, levels.main)) + "\n";
  for (size_t i = 0; i < starts[0]; i++) shell += main[i] + "\n";
  bool ok = writechanged(tempfolder + "parts.h",
                         "// The extern form of the program's file-level definitions, and its routines.\n"
                         "#include \"runtime/program_shell.h\"\n" +
                             header + "#include \"regsf.txt\"\n");
  std::string bases;  // linebases.cpp: each part's first line
  for (size_t p = 0; ok && p + 1 < bounds.size(); p++) {
    std::string n = "part" + std::to_string(p + 1), text;
    size_t from = starts[bounds[p]], to = bounds[p + 1] < starts.size() ? starts[bounds[p + 1]] : main.size();
    std::string cpp =
        levelmark(linelevel(main, from, to, levels)) + "\n#include \"runtime/program.h\"\n#include \"parts.h\"\n";
    std::vector<std::string> lines(main.begin() + from, main.begin() + to);
    // (a part whose first routine has no name on record keeps its numbers)
    auto name = names.find(main[from]);
    std::string first = "vxline_" + std::string(name == names.end() ? "" : name->second);
    int64 base = 0;
    std::vector<const std::vector<PositionSite> *> found(sites.begin() + from, sites.begin() + to);
    if (first.size() > 7 && relativepositions(lines, found, base)) {
      cpp += "extern const int32 " + first + ";\n#define evnt(n) evnt(" + first + "+(n))\n";
      bases += "extern const int32_t " + first + "=" + std::to_string(base) + ";\n";
    }
    for (const std::string &l : lines) text += l + "\n";
    ok = writechanged(tempfolder + n + ".txt", text) &&
         writechanged(tempfolder + n + ".cpp", cpp + "#include \"" + n + ".txt\"\n");
    list += n + ".cpp\n";
  }
  if (ok && !bases.empty()) {
    ok = writechanged(tempfolder + "linebases.cpp", "#include <cstdint>\n" + bases);
    list += "linebases.cpp\n";
  }
  // The files of parts that an earlier, longer split left.
  size_t parts = bounds.size() - 1;
  removepartsafter(tempfolder, parts);
  if (bases.empty()) removelinebases(tempfolder);
  // The list once the parts are complete; main.txt, now the shell, goes out with
  // the other generated files.
  ok = ok && writetext(tempfolder + "parts.txt", list);
  if (ok) files.settext("main.txt", shell);
  if (!ok) {
    removebuildparts(tempfolder);
    return -1;
  }
  return (int32)parts;
}
