// Labels: the label table of a compile, the test of a line number or name label
// with its C++ form and display form, and the references that find or make a
// label's record under the scope rules.
#include "compiler/statements/statements_internal.h"

void createlabeltable() {
  compiler.labels.entries.assign(101, LabelEntry());
  compiler.labels.count = 0;
}

int32 newlabel() {
  LabelTable &t = compiler.labels;
  int32 i = t.count + 1;
  if ((size_t)i >= t.entries.size()) t.entries.resize((t.entries.size() - 1) * 2 + 1);
  t.entries[i] = LabelEntry();
  return t.count = i;
}

namespace {

// A SUB of the program that a statement may call without arguments.
bool callablewithoutarguments(const IdEntry &id) {
  if (bas::isblank(id.arglayout)) return id.argcount == 0;
  std::string layout = bas::rtrim(id.arglayout);
  if (layout[0] != '[') return false;
  int32 depth = 1;
  for (size_t i = 1; i < layout.size(); i++) {
    if (layout[i] == '[') depth++;
    if (layout[i] == ']') depth--;
    if (depth == 0 && i + 1 < layout.size()) return false;
  }
  return true;
}

// Clash check of a single-element name against reserved words, built-ins and
// SUBs; false when the name cannot be a label. Inside the SUB of that name, a line
// that is only "name:" is the label: a call there would recurse without end.
bool clashfree(const std::string &u, int32 maybecall, bool aloneonline) {
  int32 flags = 0, ref = 0;
  int32 r = HashLookup(u, HASHFLAG_FUNCTION + HASHFLAG_SUB + HASHFLAG_RESERVED, flags, ref);
  while (r) {
    if (!(flags & (HASHFLAG_SUB + HASHFLAG_FUNCTION))) return false;
    const IdEntry &id = compiler.tables.idtable[ref];
    if (id.builtinflag) return false;
    bool ownlabel = aloneonline && bas::rtrim(id.runtimename) == compiler.pass.currentsubname;
    if ((flags & HASHFLAG_SUB) && callablewithoutarguments(id) && maybecall && !ownlabel &&
        !compiler.tables.resolvedlabels.count(u)) {
      compiler.pass.ambiguouslabels.insert(u);
      return false;
    }
    if (r != 2) break;
    r = HashLookupNext(flags, ref);
  }
  return true;
}

int32 linenumberlabel(std::string &label, std::string &display) {
  std::string kept = label;
  size_t comma = kept.find(',');
  if (comma != std::string::npos) kept = kept.substr(comma + 1);
  std::string suffix;
  try {
    suffix = splitsymbol(kept);
  } catch (const CompileError &) {
    return 0;
  }
  if (suffix.find('$') != std::string::npos) return 0;
  if (suffix != "#" && suffix != "!") suffix.clear();
  // Every character is checked, so the C++ label is always valid.
  int32 dots = 0;
  for (char ch : kept) {
    if (ch == '.') {
      dots++;
    } else if (ch < '0' || ch > '9') {
      return 0;
    }
  }
  if (kept.empty() || dots > 1 || kept == ".") return 0;
  std::string form = kept;
  size_t dot = form.find('.');
  if (dot != std::string::npos) form[dot] = 'p';
  if (suffix == "#") form += "d";
  if (suffix == "!") form += "s";
  if (form.size() > 40) return 0;
  display = kept + suffix;
  label = form;
  return 1;
}

// A name label: names parted by "." words, each name a word of identifier
// characters or a dotted name. Its C++ form is the upper-case name's.
int32 namelabel(const std::vector<std::string> &parts, std::string &label, std::string &display) {
  if (parts.size() % 2 == 0) return 0;
  if (parts[0][0] >= '0' && parts[0][0] <= '9') return 0;
  std::string shown;
  for (size_t i = 1; i <= parts.size(); i++) {
    const std::string &part = parts[i - 1];
    if (i % 2 == 0) {
      if (part != ".") return 0;
      shown += ".";
      continue;
    }
    if (part.empty() || part[0] == '.' || part.back() == '.' || part.find("..") != std::string::npos) return 0;
    for (unsigned char ch : part) {
      if (ch != '.' && !compiler.identchartable[ch]) return 0;
    }
    shown += part;
  }
  display = shown;
  label = cppname(bas::ucase(shown));
  return 1;
}

}  // namespace

int32 checklabelname(const std::vector<std::string> &words, std::string &label, std::string &display,
                     bool atstatementstart, bool aloneonline) {
  int32 maybecall = atstatementstart;
  if (words.empty() || words[0].empty()) return 0;
  if (words.size() == 1) {
    std::string u = bas::ucase(words[0]);
    if (!clashfree(u, maybecall, aloneonline)) return 0;
    if ((u[0] >= '0' && u[0] <= '9') || u[0] == '.') {
      std::string form = words[0];
      if (!linenumberlabel(form, display)) return 0;
      label = form;
      return 1;
    }
  }
  return namelabel(words, label, display);
}

int32 checklabelname(std::string &label, std::string &display, bool atstatementstart, bool aloneonline) {
  return checklabelname(std::vector<std::string>{label}, label, display, atstatementstart, aloneonline);
}

int32 addlabel(const std::string &labelform, const std::string &text, int32 scope) {
  int32 i = newlabel();
  HashInsert(labelform, HASHFLAG_LABEL, i);
  LabelEntry &e = compiler.labels.entries[i];
  e.labelstate = 0;
  e.labeltext = text;
  e.labelscope = scope;
  return i;
}

int32 referencelabel(const std::string &labelform, std::string &display) {
  int32 sub = compiler.pass.currentsubnumber;
  int32 ref = findlabel(labelform, [&](LabelEntry &e) { return e.labelscope == sub || e.labelscope == -1; });
  if (ref) {
    LabelEntry &e = compiler.labels.entries[ref];
    e.labelscope = sub;
    display = bas::rtrim(e.labeltext);
    return ref;
  }
  int32 i = addlabel(labelform, display, sub);
  compiler.labels.entries[i].firstuseline = compiler.pass.sourceline;
  return i;
}

void notejump(int32 label) {
  if (compiler.labels.entries[(size_t)label].labelstate == 1)
    compiler.routines.inhand(compiler.pass.currentsubname).loops = true;
}

// The main module's and RESTORE's scope rules: whether an existing entry is taken.
namespace {

bool takeslabel(LabelEntry &l, int32 rule) {
  if (rule == LABELSCOPE_MAIN) {
    if (l.labelscope != 0 && l.labelscope != -1) return false;
    l.labelscope = 0;
    l.refsubnumber = compiler.pass.currentsubnumber;
    l.firstuseline = compiler.pass.sourceline;
  } else {
    l.restoreflag = 1;
    if (l.firstuseline == 0) l.firstuseline = compiler.pass.sourceline;
  }
  return true;
}

}  // namespace

std::string labelreference(std::string &label, int32 rule, const std::string &message) {
  std::string shown;
  if (!checklabelname(label, shown)) compileerror(message);
  if (rule == LABELSCOPE_ROUTINE) {
    referencelabel(label, shown);
    return shown;
  }
  int32 ref = findlabel(label, [&](LabelEntry &l) { return takeslabel(l, rule); });
  if (ref) return bas::rtrim(compiler.labels.entries[ref].labeltext);
  LabelEntry &l = compiler.labels.entries[addlabel(label, shown, rule == LABELSCOPE_MAIN ? 0 : -1)];
  l.firstuseline = compiler.pass.sourceline;
  l.refsubnumber = compiler.pass.currentsubnumber;
  l.restoreflag = rule == LABELSCOPE_ANY;
  return shown;
}
