// Labels and line numbers: the definitions at the start of a main-pass line with
// the C++ labels they write, and the label check at the end of the pass, which
// rejects labels never defined, settles names that were read as SUB calls by a
// further pass, and writes the DATA offsets that RESTORE needs.
#include <string_view>
#include "compiler/main/passes.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"

// A word written in the code is a string_view ("..."sv), compared by length first.
using namespace std::string_view_literals;

namespace {

void trace(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

// The label's C++ form from its display text (as checklabelname makes it; a
// name's display text is one dotted name).
std::string cform(const LabelEntry &e) {
  std::string text = bas::rtrim(e.labeltext), layout;
  checklabelname(text, layout);
  return text;
}

// A label between or after the routines is outside every C++ function: only
// RESTORE can use it, so it gets a scope of its own that no jump takes.
bool betweenroutines() { return compiler.pass.mainmoduleclosed && bas::rtrim(compiler.pass.currentsubname).empty(); }

}  // namespace

int32 definelabel(const std::string &c, std::string &display) {
  int32 sub = betweenroutines() ? LABELSCOPE_DATAONLY : compiler.pass.currentsubnumber;
  int32 taken = findlabel(c, [&](LabelEntry &e) { return e.labelscope == sub || e.labelscope == -1; });
  if (taken) {
    LabelEntry &e = compiler.labels.entries[taken];
    e.labelscope = sub;
    if (e.labelstate == 1) compileerror("Duplicate label");
    display = bas::rtrim(e.labeltext);
  } else {
    taken = addlabel(c, display, sub);
  }
  LabelEntry &e = compiler.labels.entries[taken];
  e.labelstate = 1;
  e.dataoffset = compiler.line.linedataoffset;
  return taken;
}

void writelabel(const std::string &c, bool linenumber) {
  if (betweenroutines()) return;
  emitlabel(Fragment::Main, "LABEL_" + c);
  if (linenumber) {
    std::string number = c;
    size_t p = number.find('p');
    if (p != std::string::npos) number[p] = '.';
    if (!number.empty() && (number.back() == 'd' || number.back() == 's')) number.pop_back();
    emitblock(Fragment::Main, "last_line=" + number + ";", BlockShape::none());
  }
  if (!compiler.line.checkingoff) {
    notemark(UseKind::Event, "", "evnt(" + integertext(compiler.pass.sourceline) + ");");
    std::string check = compiler.positions.record(labelcheckline(compiler.pass.sourceline));
    nextmainline(MainLine::Check);
    emitblock(Fragment::Main, check, BlockShape::balanced());
    CheckRecord &r = compiler.checks[check];
    r.kind = CheckKind::Label, r.line = compiler.pass.sourceline, r.statement = 0;
  }
}

bool definelabels() {
  CompilerState &c = compiler;
  std::vector<Token> &line = compiler.line.source.tokens;
  int first = line.empty() ? 0 : bas::asc(line[0].text);
  if ((first >= '0' && first <= '9') || first == '.') {
    std::string label = line[0].text;
    std::string shown;
    if (checklabelname(label, shown)) {
      definelabel(label, shown);
      c.line.layout.assign(shown);
      writelabel(label, true);
      if (line.size() == 1) return false;
      line.erase(line.begin());
    }
  }
  size_t colon = 0;  // 1-based
  for (size_t i = 1; line.size() >= 2 && i <= line.size() && !colon; i++) {
    if (line[i - 1].upper == ":"sv) colon = i;
  }
  if (colon > 1) {
    std::vector<std::string> words;
    for (size_t i = 0; i + 1 < colon; i++) words.push_back(line[i].text);
    std::string label, shown;
    // Nothing but the empty comment that a line ending in ":" gets follows it.
    bool alone = colon == line.size() || (colon + 1 == line.size() && line[colon].upper == "'"sv);
    if (checklabelname(words, label, shown, true, alone)) {
      if (!isvalidname(label)) compileerror("Invalid name");
      definelabel(label, shown);
      c.line.layout.element(shown + ":");
      writelabel(label, false);
      if (colon == line.size()) return false;
      line.erase(line.begin(), line.begin() + (std::ptrdiff_t)colon);
    }
  }
  return true;
}

bool labelcheck() {
  trace("Beginning label check...");
  for (int32 j = 1; j <= compiler.labels.count; j++) {
    LabelEntry &e = compiler.labels.entries[j];
    if (e.refsubnumber != 0) {
      std::string form = cform(e);
      int32 flags = 0, ref = 0;
      for (int32 r = HashLookup(form, HASHFLAG_LABEL, flags, ref); r; r = HashLookupNext(flags, ref)) {
        if (compiler.labels.entries[ref].labelscope == e.refsubnumber) {
          reportatline(e.firstuseline);
          compileerror("Common label within a SUB/FUNCTION");
        }
        if (r != 2) break;
      }
    }
    if (e.labelstate == 0) {
      std::string u = bas::ucase(bas::rtrim(e.labeltext));
      if (compiler.pass.ambiguouslabels.count(u) && !compiler.tables.resolvedlabels.count(u)) {
        compiler.tables.resolvedlabels.insert(u);
        trace("Recompiling to resolve label:" + u);
        return false;
      }
      reportatline(e.firstuseline);
      compileerror("Label not defined");
    }
    if (e.restoreflag == 1) {
      std::string form = cform(e);
      int32 flags = 0, ref = 0, found = 0;
      for (int32 r = HashLookup(form, HASHFLAG_LABEL, flags, ref); r; r = HashLookupNext(flags, ref)) {
        found++;
        if (r != 2) break;
      }
      if (found != 1) {
        reportatline(e.firstuseline);
        compileerror("Ambiguous DATA label");
      }
      emitglobal(GlobalKind::Variable, "ptrszint data_at_LABEL_" + form, integer64text(e.dataoffset));
    }
  }
  trace("Finished check!");
  return true;
}
