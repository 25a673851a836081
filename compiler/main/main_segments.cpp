// A large main module as several functions. g++ spends more per line on a larger
// function, and one function cannot be built in parts, so a main module of a
// program past the bound of the build in parts is cut, between statements of its
// outer level, into segments (vxmain_segN) that the main module's frame calls in
// turn. A jump to a label of another segment returns that label's number to the
// frame, which calls the segment that holds it; a segment starts with the jumps
// to its labels that are reached from outside it. The frame keeps the RETURN
// switch and the jumps of ON ERROR, the event traps and RUN, and reaches the
// segments the same way. The main module's static declarations move to
// global.txt and the segments' prototypes to regsf.txt, so that segments go into
// parts as routines do. Only text known to allow it is cut: an unknown jump,
// return, declaration or include at the outer level leaves the main module as it
// is.
#include <algorithm>
#include <map>
#include <set>
#include "compiler/main/cpp_build.h"

namespace {

std::string trimmed(const std::string &s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The line with its literals blanked (same length); false for a literal or
// comment that does not end on the line.
bool codeonly(const std::string &l, std::string &c) {
  c = l;
  char quote = 0;
  for (size_t i = 0; i < l.size(); i++) {
    char ch = l[i];
    if (quote) {
      if (ch == '\\' && i + 1 < l.size()) {
        c[i] = c[i + 1] = ' ';
        i++;
      } else if (ch == quote) {
        quote = 0;
      } else {
        c[i] = ' ';
      }
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '/' && i + 1 < l.size() && l[i + 1] == '/') {
      c.resize(i);
      return true;
    } else if (ch == '/' && i + 1 < l.size() && l[i + 1] == '*') {
      return false;
    }
  }
  if (quote) return false;
  // A lambda's body is its own: its returns are not the frame's.
  for (size_t p = c.find("[]("); p != std::string::npos; p = c.find("[](", p + 1)) {
    size_t i = c.find(')', p);
    int depth = 0;
    if (i == std::string::npos || i + 1 >= c.size() || c[i + 1] != '{') return false;
    for (size_t j = i + 1; j < c.size(); j++) {
      depth += c[j] == '{' ? 1 : c[j] == '}' ? -1 : 0;
      c[j] = ' ';
      if (!depth) break;
    }
    if (depth) return false;
  }
  return true;
}

// Where the word w stands in code as a whole word, from position at on.
size_t findword(const std::string &code, const char *w, size_t at) {
  size_t n = std::char_traits<char>::length(w);
  for (size_t p = code.find(w, at); p != std::string::npos; p = code.find(w, p + 1))
    if ((p == 0 || !namechar(code[p - 1])) && (p + n >= code.size() || !namechar(code[p + n]))) return p;
  return std::string::npos;
}

size_t skipblanks(const std::string &s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
  return i;
}

size_t nameend(const std::string &s, size_t i) {
  if (i >= s.size() || !namestart(s[i])) return i;
  while (i < s.size() && namechar(s[i])) i++;
  return i;
}

// A "goto NAME;" or "return NULL;" of a line: where it starts and ends in the line.
struct Jump {
  size_t from, to;
  std::string target;  // empty: return NULL
};

// The jumps of a line's code; false for a goto or return of another form.
bool jumpsof(const std::string &code, std::vector<Jump> &jumps) {
  jumps.clear();
  for (const char *w : {"goto", "return"}) {
    bool isgoto = w[0] == 'g';
    for (size_t p = findword(code, w, 0); p != std::string::npos; p = findword(code, w, p + 1)) {
      size_t i = skipblanks(code, p + (isgoto ? 4 : 6)), e = nameend(code, i);
      if (e == i) return false;
      std::string name = code.substr(i, e - i);
      size_t semi = skipblanks(code, e);
      if (semi >= code.size() || code[semi] != ';') return false;
      if (!isgoto && name != "NULL") return false;
      jumps.push_back({p, semi + 1, isgoto ? name : std::string()});
    }
  }
  std::sort(jumps.begin(), jumps.end(), [](const Jump &a, const Jump &b) { return a.from < b.from; });
  return true;
}

// The label a line starts with ("NAME:" not "NAME::"), or "".
std::string labelof(const std::string &code) {
  size_t i = skipblanks(code, 0), e = nameend(code, i);
  if (e == i) return "";
  size_t c = skipblanks(code, e);
  if (c >= code.size() || code[c] != ':' || (c + 1 < code.size() && code[c + 1] == ':')) return "";
  std::string name = code.substr(i, e - i);
  for (const char *k : {"case", "default", "public", "private", "protected"})
    if (name == k) return "";
  return name;
}

enum class LineKind { Statement, Declaration, Unknown };

// What a line of the outer level is: a statement, a declaration, or text of a
// form not known here.
LineKind linekind(const std::string &code) {
  std::string t = trimmed(code);
  if (t.empty() || t[0] == '{' || t[0] == '}' || t[0] == '*' || t[0] == '(' || t[0] == ';') return LineKind::Statement;
  // The register copies of a FOR loop (loop_registers.cpp) name their macros so;
  // they are used only in the loop's own block.
  if (t.compare(0, 11, "#define VR_") == 0) return LineKind::Statement;
  size_t e = nameend(t, 0);
  if (e == 0) return LineKind::Unknown;
  std::string word = t.substr(0, e);
  for (const char *k : {"if", "else", "while", "for", "do", "switch", "return", "goto", "break", "continue", "delete"})
    if (word == k) return LineKind::Statement;
  if (word == "static") return LineKind::Declaration;
  if (!labelof(t).empty()) return LineKind::Statement;
  size_t n = skipblanks(t, e);
  if (n >= t.size()) return LineKind::Unknown;
  char c = t[n];
  if (c == '<' || c == ':' || (c == '*' && n == e)) return LineKind::Unknown;  // a template, a scope, "a*b"
  if (c == '*') return n + 1 < t.size() && t[n + 1] == '=' ? LineKind::Statement : LineKind::Declaration;
  if (n > e && namestart(c)) return LineKind::Declaration;
  return LineKind::Statement;
}

// A constant initialiser: a number or NULL.
bool constantvalue(const std::string &v) {
  std::string t = trimmed(v);
  if (t == "NULL" || t == "nullptr") return true;
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
  for (; i < t.size(); i++)
    if (!namechar(t[i]) && t[i] != '.') return false;
  return true;
}

struct Line {
  std::string text, code;
  int depth = 0;  // braces open before it
  std::string label;
  std::vector<Jump> jumps;
};

// Reads the lines' code, labels and jumps and the depth before each; false for
// text of a form not known here.
bool scan(const std::vector<std::string> &text, std::vector<Line> &lines) {
  lines.clear();
  int depth = 0;
  for (const std::string &t : text) {
    Line l;
    l.text = t;
    if (!codeonly(t, l.code) || !jumpsof(l.code, l.jumps)) return false;
    l.depth = depth;
    l.label = labelof(l.code);
    for (char c : l.code) depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    if (depth < 0) return false;
    lines.push_back(l);
  }
  return depth == 0;
}

const int32 SEGMENT_SHIFT = 20;
std::string segmentid(size_t segment, size_t entry) {
  return std::to_string(((int64)segment << SEGMENT_SHIFT) + (int64)entry);
}

// A line with each jump to a label of another place replaced.
template <class F> std::string rewritejumps(const Line &l, F replacement) {
  std::string out = l.text;
  for (size_t k = l.jumps.size(); k-- > 0;) {
    std::string r = replacement(l.jumps[k]);
    if (!r.empty()) out.replace(l.jumps[k].from, l.jumps[k].to - l.jumps[k].from, r);
  }
  return out;
}

}  // namespace

bool mainsegments(MainModuleText &t, size_t segmentbytes) {
  // The main module: main.txt up to the line after the RETURN switch's include.
  const std::string retinclude = "#include \"ret0.txt\"";
  size_t end = 0;
  while (end < t.main.size() && t.main[end] != retinclude) end++;
  if (end + 1 >= t.main.size() || t.main[end + 1] != "}") return false;
  const std::string entrycheck = "if (__builtin_expect(return_dispatch_entry";
  size_t head = 0;
  while (head < end && t.main[head].compare(0, entrycheck.size(), entrycheck) == 0) head++;
  std::vector<Line> body, ret, data;
  if (!scan(std::vector<std::string>(t.main.begin() + head, t.main.begin() + end), body) || !scan(t.ret, ret) ||
      !scan(t.data, data))
    return false;
  size_t bytes = 0;
  for (const Line &l : body) bytes += l.text.size() + 1;
  if (bytes < 2 * segmentbytes) return false;

  // Cuts: before a line of the outer level that follows a statement's frame or
  // the end of a block (an IF's branch, a CASE) that no else continues.
  std::vector<size_t> starts{0};
  size_t current = 0;
  auto endsstatement = [&](size_t i) {
    std::string prev = i ? trimmed(body[i - 1].code) : "";
    if (prev.size() >= 10 && prev.compare(prev.size() - 10, 10, "}while(r);") == 0) return true;
    std::string next = trimmed(body[i].code);
    return !prev.empty() && prev.back() == '}' && next.compare(0, 4, "else") != 0 && next.compare(0, 5, "}else") != 0;
  };
  for (size_t i = 0; i < body.size(); i++) {
    const Line &l = body[i];
    if (l.depth == 0) {
      if (linekind(l.code) != LineKind::Statement) return false;
      if (current >= segmentbytes && endsstatement(i)) {
        starts.push_back(i);
        current = 0;
      }
    }
    current += l.text.size() + 1;
  }
  if (starts.size() < 2) return false;
  // A last segment too small to be worth its own function joins the one before.
  if (current < segmentbytes / 2) starts.pop_back();
  if (starts.size() < 2) return false;
  size_t segments = starts.size();
  starts.push_back(body.size());

  std::map<std::string, size_t> where;  // label -> segment (1-based)
  for (size_t s = 0; s < segments; s++)
    for (size_t i = starts[s]; i < starts[s + 1]; i++)
      if (!body[i].label.empty()) where[body[i].label] = s + 1;
  std::set<std::string> framelabels;
  for (const Line &l : ret)
    if (!l.label.empty()) framelabels.insert(l.label);
  if (framelabels.size() != 1 || !framelabels.count("RETURN_DISPATCH")) return false;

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
  auto tobody = [&](const Jump &j) {
    return j.target.empty() || framelabels.count(j.target) ? 0 : where.count(j.target) ? 1 : -1;
  };
  for (size_t s = 0; s < segments; s++)
    for (size_t i = starts[s]; i < starts[s + 1]; i++)
      for (const Jump &j : body[i].jumps) {
        int k = tobody(j);
        if (k < 0) return false;
        if (k && where[j.target] != s + 1) reach(j.target);
      }
  for (const Line &l : ret)
    for (const Jump &j : l.jumps) {
      int k = tobody(j);
      if (k < 0) return false;
      if (k) reach(j.target);
    }
  std::vector<std::string> stubs;  // labels the frame's own jumps reach
  for (const std::vector<std::string> &file : t.framejumps) {
    std::vector<Line> lines;
    if (!scan(file, lines)) return false;
    for (const Line &l : lines)
      for (const Jump &j : l.jumps) {
        int k = tobody(j);
        if (k < 0) return false;
        if (!k) continue;
        reach(j.target);
        if (std::find(stubs.begin(), stubs.end(), j.target) == stubs.end()) stubs.push_back(j.target);
      }
  }

  // The main module's static declarations of its outer level become file-level
  // ones (one set up by a call is set up where it stood, once); its other locals
  // stay in the frame, which passes them to every segment.
  std::vector<std::string> keptdata, moved;
  std::string parameters = "int32 vxseg_entry,uint32 vxs_tmp_base", arguments = ",vxs_tmp_base";
  for (const Line &l : data) {
    if (!l.jumps.empty()) return false;
    LineKind k = l.depth ? LineKind::Statement : linekind(l.code);
    if (k == LineKind::Unknown) return false;
    if (k == LineKind::Statement) {
      keptdata.push_back(l.text);
      continue;
    }
    std::string d = trimmed(l.text);
    bool isstatic = d.compare(0, 7, "static ") == 0;
    if (isstatic) d = d.substr(7);
    size_t eq = d.find('=');
    std::string declarator = trimmed(d.substr(0, eq == std::string::npos ? d.size() - 1 : eq));
    if (d.back() != ';' || declarator.find_first_of(",[(") != std::string::npos) return false;
    size_t n = declarator.size();
    while (n > 0 && namechar(declarator[n - 1])) n--;
    std::string name = declarator.substr(n), type = trimmed(declarator.substr(0, n));
    if (name.empty() || !namestart(name[0]) || type.empty()) return false;
    if (!isstatic) {
      parameters += "," + type + " &" + name;
      arguments += "," + name;
      keptdata.push_back(l.text);
    } else if (eq == std::string::npos || constantvalue(d.substr(eq + 1, d.size() - eq - 2))) {
      moved.push_back(d);
    } else if (type.back() == '*') {
      moved.push_back(declarator + ";");
      keptdata.push_back("if(!" + name + ")" + name + "=" + trimmed(d.substr(eq + 1)));
    } else {
      return false;
    }
  }

  // The frame: the segments' calls, the stubs of the frame's own jumps, the
  // RETURN switch.
  const std::string proto = "(" + parameters + ")";
  auto tosegment = [&](const std::string &label) {
    return "{vxseg_target=" + std::to_string(entry[label]) + ";goto VXSEG_RUN;}";
  };
  std::vector<std::string> out(t.main.begin(), t.main.begin() + head);
  out.push_back("int32 vxseg_target;");
  out.push_back("vxseg_target=" + segmentid(1, 0) + ";");
  out.push_back("VXSEG_RUN:;");
  out.push_back("for(;;){");
  out.push_back("switch(vxseg_target>>" + std::to_string(SEGMENT_SHIFT) + "){");
  for (size_t s = 1; s <= segments; s++)
    out.push_back("case " + std::to_string(s) + ":vxseg_target=vxmain_seg" + std::to_string(s) + "(vxseg_target&" +
                  std::to_string((1 << SEGMENT_SHIFT) - 1) + arguments + ");break;");
  out.push_back("}");
  out.push_back("if(vxseg_target==-1)return NULL;");
  out.push_back("if(vxseg_target==-2)goto RETURN_DISPATCH;");
  out.push_back("}");
  for (const std::string &label : stubs) out.push_back(label + ":;" + tosegment(label));
  for (const Line &l : ret)
    out.push_back(rewritejumps(l, [&](const Jump &j) {
      return j.target.empty() || framelabels.count(j.target) ? std::string() : tosegment(j.target);
    }));
  out.push_back("}");
  for (size_t s = 1; s <= segments; s++) {
    std::string name = "vxmain_seg" + std::to_string(s);
    t.prototypes.push_back("int32 " + name + proto + ";");
    out.push_back("int32 " + name + proto + "{");
    RoutineRecord r;
    r.name = name, r.head = out.back(), r.prototype = t.prototypes.back(), r.segment = true;
    t.segments.push_back(r);
    out.push_back("ZELV_SEGMENT_LOCALS;");
    if (!entries[s].empty()) {
      out.push_back("switch(vxseg_entry){");
      for (const std::string &label : entries[s])
        out.push_back("case " + std::to_string(entry[label] & ((1 << SEGMENT_SHIFT) - 1)) + ":goto " + label + ";");
      out.push_back("}");
    }
    for (size_t i = starts[s - 1]; i < starts[s]; i++)
      out.push_back(rewritejumps(body[i], [&](const Jump &j) -> std::string {
        if (j.target.empty()) return "return -1;";
        if (framelabels.count(j.target)) return "return -2;";
        if (where[j.target] == s) return "";
        return "return " + std::to_string(entry[j.target]) + ";";
      }));
    out.push_back(s < segments ? "return " + segmentid(s + 1, 0) + ";" : "return -1;");
    out.push_back("}");
  }
  out.insert(out.end(), t.main.begin() + end + 2, t.main.end());
  t.main = out;
  t.data = keptdata;
  t.globals.insert(t.globals.end(), moved.begin(), moved.end());
  return true;
}

int32 splitmainmodule(const std::string &tempfolder, RoutineRecords &records, size_t segmentbytes) {
  MainModuleText t;
  bool found = false;
  t.main = generatedlines(tempfolder + "main.txt", &found);
  if (!found || !largemainmodule(t.main)) return 0;
  const char *files[] = {"maindata.txt", "ret0.txt", "global.txt", "regsf.txt"};
  std::vector<std::string> *into[] = {&t.data, &t.ret, &t.globals, &t.prototypes};
  for (int i = 0; i < 4; i++) {
    *into[i] = generatedlines(tempfolder + files[i], &found);
    if (!found) return 0;
  }
  for (const char *f : {"mainerr.txt", "ontimerj.txt", "onkeyj.txt", "onstrigj.txt", "runline.txt"}) {
    t.framejumps.push_back(generatedlines(tempfolder + f, &found));
  }
  if (!mainsegments(t, segmentbytes)) return 0;
  // main.txt last: a failed write leaves the others unread by a one-unit build.
  if (!writegeneratedlines(tempfolder + "maindata.txt", t.data) ||
      !writegeneratedlines(tempfolder + "global.txt", t.globals) ||
      !writegeneratedlines(tempfolder + "regsf.txt", t.prototypes) ||
      !writegeneratedlines(tempfolder + "main.txt", t.main))
    return -1;
  records.routines.insert(records.routines.begin(), t.segments.begin(), t.segments.end());
  return int32(t.segments.size());
}
