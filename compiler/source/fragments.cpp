// The table of the generated fragments: file numbers and names.
#include "compiler/source/fragments.h"
#include <algorithm>
#include "compiler/source/files.h"
#include "compiler/source/number_text.h"
#include "compiler/state/state.h"

namespace {

// Indexed by the value of Fragment, so the entries stand in the order of its enumerators, not of
// their file numbers. Main and Clear share number 12: only one of them can be open at a time.
const FragmentFile fragmentfiles[] = {
    {12, "main.txt", ""},    {12, "clear.txt", ""},    {13, "maindata.txt", "data"}, {19, "mainfree.txt", "free"},
    {15, "ret0.txt", "ret"}, {18, "global.txt", ""},   {17, "regsf.txt", ""},        {14, "mainerr.txt", ""},
    {21, "runline.txt", ""}, {16, "data.bin", ""},     {22, "chain.txt", "chain"},   {23, "inpchain.txt", "inpchain"},
    {24, "ontimer.txt", ""}, {25, "ontimerj.txt", ""}, {27, "onkey.txt", ""},        {28, "onkeyj.txt", ""},
    {29, "onstrig.txt", ""}, {30, "onstrigj.txt", ""}, {9, "debug.txt", ""},
};
// Trace has to stay the last enumerator for this count to hold. It catches a missing or extra
// entry but not two entries swapped.
static_assert(sizeof fragmentfiles / sizeof fragmentfiles[0] == (size_t)Fragment::Trace + 1, "one entry per fragment");

}  // namespace

const FragmentFile &fragmentfile(Fragment f) { return fragmentfiles[(size_t)f]; }

int32 fragmentfileno(Fragment f) { return fragmentfile(f).fileno; }

std::string fragmentname(Fragment f) { return fragmentfile(f).name; }

// For a fragment that has a stem: Data with 3 gives "data3.txt". With an empty stem the name would
// be the number and ".txt" alone.
std::string fragmentname(Fragment f, int32 n) {
  return std::string(fragmentfile(f).numbered) + integertext(n) + ".txt";
}

// Besides opening the file, this remembers the bare name of the data or free file in hand, which
// noteemitted later uses as the key in poolfiles. The name is set before the open, whether or not
// that succeeds.
bool openfragment(Fragment f, const std::string &path, int32 mode) {
  if (f == Fragment::Data || f == Fragment::Free) {
    std::string &name = f == Fragment::Data ? compiler.datafile : compiler.freefile;
    // Either kind of slash ends the folder: "tmp/data3.txt" leaves "data3.txt".
    size_t slash = path.find_last_of("/\\");
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A file created anew holds no lines yet, so a mark left from its earlier text is dropped;
    // opening in another mode keeps the mark.
    if (mode == COMPILERFILE_OUTPUT) compiler.poolfiles.erase(name);
  }
  return compilerfileopen(fragmentfileno(f), path, mode);
}

void closefragment(Fragment f) { compilerfileclose(fragmentfileno(f)); }

bool fragmentisopen(Fragment f) { return compilerfileisopen(fragmentfileno(f)); }

namespace {

void writeline(Fragment f, const std::string &line, const BlockShape &shape = BlockShape(),
               const BlockShapes *pieces = nullptr) {
  std::vector<ValueCall> &pending = compiler.line.statement.valuecalls;
  // A value call waits in the statement until a line holding its text reaches main.txt, and then
  // moves to the records of the routine in hand. Calls the line does not hold stay pending for a
  // later one.
  if (f == Fragment::Main && !pending.empty()) {
    std::vector<ValueCall> &written = compiler.routines.inhand(compiler.pass.currentsubname).valuecalls;
    for (size_t i = 0; i < pending.size();)
      if (line.find(pending[i].text) != std::string::npos) {
        written.push_back(std::move(pending[i]));
        // The next call slides into position i, so i advances only when nothing was removed.
        pending.erase(pending.begin() + (std::ptrdiff_t)i);
      } else {
        i++;
      }
  }
  compilerfileprint(fragmentfileno(f), line, shape, pieces);
  if (f == Fragment::Main && compiler.looplines.open > 0)
    compiler.looplines.written(line, compiler.paths.next, !compiler.line.statement.calls.empty());
  // The count of jumps is taken before emitjumps adds those of this line, since it writes the line
  // first.
  if (f == Fragment::Main) compiler.paths.written(compiler.checks, compiler.jumps.written.size());
}

// A line of a data or free file may take from the pools (a variable's memory, a
// string, conventional memory), unless it is a declaration; so may a line of
// main.txt whose writer does not record its calls.
void noteemitted(Fragment f) {
  if (f == Fragment::Main) {
    if (!compiler.line.statement.recorded) compiler.routines.inhand(compiler.pass.currentsubname).takes = true;
  } else if (f == Fragment::Data) {
    compiler.poolfiles.insert(compiler.datafile);
  } else if (f == Fragment::Free) {
    compiler.poolfiles.insert(compiler.freefile);
  }
}

}  // namespace

void emitblocks(Fragment f, const std::string &text, const BlockShapes &pieces) {
  writeline(f, text, BlockShape(), &pieces);
  noteemitted(f);
}

void emitblock(Fragment f, const std::string &line, const BlockShape &shape) {
  writeline(f, line, shape);
  noteemitted(f);
}

void emit(Fragment f, const std::string &line) { emitblock(f, line, BlockShape()); }

void emitplain(Fragment f, const std::string &text) {
  // (a text of several lines: each of them holds no brace)
  size_t ends = (size_t)std::count(text.begin(), text.end(), '\n');
  // A text with two line ends has three lines and so needs three shapes.
  if (ends == 0) emitblock(f, text, BlockShape::none());
  else emitblocks(f, text, BlockShapes(ends + 1, BlockShape::none()));
}

// Finds where each jump stands in the line, as offsets from (first character) and to (one past the
// semicolon). In "if (x) goto L1; goto L2;" with targets L1 and L2, the search from the right
// gives L2 16 to 24, then L1 7 to 15.
void recordjumps(JumpRecords &records, Fragment f, const std::string &line, const std::vector<std::string> &targets,
                 const std::string &label) {
  JumpLine l;
  l.label = label;
  // The emitter's jumps stand after any literal it wrote before them: each is
  // taken from the right.
  size_t end = line.size();
  l.jumps.resize(targets.size());
  // Runs from the last target to the first, while index k keeps the records in left-to-right
  // order.
  for (size_t k = targets.size(); k-- > 0;) {
    JumpSite &j = l.jumps[k];
    j.target = targets[k];
    j.kind = j.target.empty() ? JumpKind::Return : JumpKind::Goto;
    std::string written = j.target.empty() ? "return NULL;" : "goto " + j.target + ";";
    // The match must end at or before the jump found previously, hence the start at end less the
    // length. The size test comes first because that unsigned subtraction would otherwise wrap
    // round.
    size_t at = end < written.size() ? std::string::npos : line.rfind(written, end - written.size());
    if (at == std::string::npos) {
      // A jump not found is marked by npos in both offsets; end stays as it was, so the targets to
      // its left are still searched for.
      j.from = j.to = std::string::npos;
      continue;
    }
    j.from = at, j.to = at + written.size();
    end = at;
  }
  // The key is the fragment and the line's text, so writing the same text again replaces its
  // record.
  records.lines[{f, line}] = l;
}

void emitjumps(Fragment f, const std::string &line, const std::vector<std::string> &targets, const std::string &label,
               const BlockShape &shape) {
  emitblock(f, line, shape);
  recordjumps(compiler.jumps, f, line, targets, label);
  // The label goes in before the targets, as it starts the line. True marks a label, false a jump;
  // a "return NULL;" is entered with an empty target.
  if (!label.empty()) compiler.jumps.written.push_back({f, label, true});
  for (const std::string &t : targets) compiler.jumps.written.push_back({f, t, false});
}

void emitjumps(Fragment f, const std::string &line, const std::vector<std::string> &targets, const std::string &label) {
  emitjumps(f, line, targets, label, BlockShape());
}

void emitlabel(Fragment f, const std::string &label, const char *after) {
  emitjumps(f, label + after, {}, label, BlockShape::none());
}

void recorddeclaration(DeclarationRecords &records, Fragment f, const std::string &line, DeclarationKind kind) {
  DeclarationLine d;
  d.kind = kind;
  records.lines[{f, line}] = d;
}

// Builds the line and its record together, so that the key matches the text written: static,
// "int32 ", "x" and "0" give "static int32 x=0;".
std::string recorddeclaration(DeclarationRecords &records, Fragment f, bool isstatic, const std::string &type,
                              const std::string &name, const std::string &initialiser, bool constant) {
  DeclarationLine d;
  d.parts = true, d.isstatic = isstatic, d.constant = constant || initialiser.empty();
  d.declarator = type + name;
  // Only trailing blanks go: "int32 " becomes "int32", while "vxs *" stays whole. The declarator
  // above keeps the spacing.
  d.type = type.substr(0, type.find_last_not_of(' ') + 1);
  d.name = name, d.initialiser = initialiser;
  std::string line = (isstatic ? "static " : "") + globalline(GlobalKind::Variable, d.declarator, initialiser);
  records.lines[{f, line}] = d;
  return line;
}

void emitdeclaration(Fragment f, bool isstatic, const std::string &type, const std::string &name,
                     const std::string &initialiser, bool constant, const BlockShape &shape) {
  // Calls writeline rather than emitblock, so a declaration does not mark its data or free file as
  // taking from the pools.
  writeline(f, recorddeclaration(compiler.declarationlines, f, isstatic, type, name, initialiser, constant), shape);
}

void emitdeclaration(Fragment f, bool isstatic, const std::string &type, const std::string &name,
                     const std::string &initialiser, bool constant) {
  // (a declaration ends with its semicolon, any initialiser's braces closed)
  emitdeclaration(f, isstatic, type, name, initialiser, constant, BlockShape::none());
}

void emitinclude(Fragment f, const std::string &name, DeclarationKind kind) {
  std::string line = "#include \"" + name + "\"";
  writeline(f, line, BlockShape::none());
  DeclarationLine &d = compiler.declarationlines.lines[{f, line}];
  // The same include may already be on record, so the entry is reset before its new kind and name
  // are set.
  d = DeclarationLine();
  d.kind = kind, d.name = name;  // the file it includes
}

void emitinclude(Fragment f, const std::string &name) { emitinclude(f, name, DeclarationKind::Include); }

std::string globalline(GlobalKind kind, const std::string &text, const std::string &initialiser) {
  if (kind == GlobalKind::Repeated) return text;
  return (kind == GlobalKind::Static ? "static " : "") + text + (initialiser.empty() ? "" : "=" + initialiser) + ";";
}

void recordglobal(GlobalRecords &records, GlobalKind kind, const std::string &text, const std::string &initialiser) {
  // Only a Variable keeps its declarator on record; a Static or Repeated line is recorded with an
  // empty one.
  records.lines[globalline(kind, text, initialiser)] = {kind, kind == GlobalKind::Variable ? text : ""};
}

void emitglobal(GlobalKind kind, const std::string &text, const std::string &initialiser) {
  // (a declaration, as emitdeclaration writes one; a repeated text may hold any brace)
  std::string line = globalline(kind, text, initialiser);
  if (kind == GlobalKind::Repeated) emit(Fragment::Global, line);
  else emitplain(Fragment::Global, line);
  recordglobal(compiler.globals, kind, text, initialiser);
}

void emitvariable(Fragment f, const std::string &type, const std::string &name, const std::string &initialiser,
                  bool constant) {
  emitdeclaration(f, false, type, name, initialiser, constant);
  // The key that recordglobal builds equals the line just written, because both come from
  // globalline with the same declarator and initialiser.
  if (f == Fragment::Global) recordglobal(compiler.globals, GlobalKind::Variable, type + name, initialiser);
}
