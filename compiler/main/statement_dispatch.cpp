// The statement table: which compiler takes a statement, by its first word(s) and
// element count, in the order the rows are tried. A statement none takes is an
// assignment. The families say where a statement stands: declarations are never
// framed, block statements write their own statement labels, and the rest are
// compiled inside the frame of the event check.
#include <climits>
#include <string>
#include "compiler/statements/statements.h"
#include "compiler/main/passes.h"
#include "compiler/decl/decl.h"

namespace {

constexpr StatementFamily Block = StatementFamily::Block;
constexpr StatementFamily Call = StatementFamily::Call;
constexpr StatementFamily Declaration = StatementFamily::Declaration;
constexpr StatementFamily DeclarationCode = StatementFamily::DeclarationCode;
constexpr StatementFamily EventTrap = StatementFamily::EventTrap;
constexpr StatementFamily File = StatementFamily::File;
constexpr StatementFamily Flow = StatementFamily::Flow;
constexpr StatementFamily InputOutput = StatementFamily::InputOutput;
constexpr StatementFamily ProgramControl = StatementFamily::ProgramControl;
constexpr StatementFamily String = StatementFamily::String;

// A word of a row with its length, so that a statement's words are told from it
// by their lengths first; nullptr for any word.
struct RowWord {
  const char *text;
  size_t size;
  constexpr RowWord(const char *t) : text(t), size(t ? std::char_traits<char>::length(t) : 0) {}
  bool admits(const std::string &word) const {
    return !text || (word.size() == size && std::char_traits<char>::compare(word.data(), text, size) == 0);
  }
};

struct StatementForm {
  StatementFamily family;
  RowWord first;   // the first word
  RowWord second;  // the second word
  int32 mincount, maxcount;
  StatementCompiler compile;
  // Its compiler records every call it writes (compiler.line.statement.calls):
  // where not, a routine that the statement writes code into keeps its frame.
  bool records = false;
};

const int32 ANY = INT_MAX;

// A compiler that takes every statement its row admits.
template <void (*F)(Statement &)> bool always(Statement &s) {
  F(s);
  return true;
}

// A flow statement: framed, so it ends with an event check.
template <void (*F)(Statement &)> bool framed(Statement &s) {
  F(s);
  s.eventcheck = 1;
  return true;
}

bool onerrorgoto(Statement &s) {
  if (s.word(3) != "GOTO") return false;
  return framed<compileonerror>(s);
}

const StatementForm statementtable[] = {
    // Not framed: inside DECLARE LIBRARY or TYPE every line is theirs.
    {Declaration, nullptr, nullptr, 1, ANY, compilelibraryline, true},
    {Declaration, nullptr, nullptr, 1, ANY, compiletypeblock, true},
    {Declaration, nullptr, nullptr, 1, ANY, compiledeclarelibrary, true},
    {Declaration, nullptr, nullptr, 1, ANY, compileroutineheader, true},
    {Declaration, nullptr, nullptr, 1, ANY, compileroutineend, true},
    {Declaration, nullptr, nullptr, 1, ANY, compileconst, true},
    {Declaration, nullptr, nullptr, 1, ANY, compiledeftype, true},

    {Block, "IF", nullptr, 3, ANY, always<compileif>, true},
    {Block, "ELSEIF", nullptr, 3, ANY, always<compileelseif>, true},
    {Block, "ELSE", nullptr, 1, 1, always<compileelse>, true},
    {Block, "END", "IF", 2, 2, always<compileendif>, true},
    {Block, "FOR", nullptr, 1, ANY, always<compilefor>, true},
    {Block, "NEXT", nullptr, 1, ANY, always<compilenext>, true},
    {Block, "DO", nullptr, 1, ANY, always<compiledo>, true},
    {Block, "LOOP", nullptr, 1, ANY, always<compileloop>, true},
    {Block, "WHILE", nullptr, 1, ANY, always<compilewhile>, true},
    {Block, "WEND", nullptr, 1, 1, always<compilewend>, true},
    {Block, "SELECT", nullptr, 1, ANY, always<compileselectcase>, true},
    {Block, "CASE", nullptr, 1, ANY, always<compilecase>, true},
    {Block, "END", "SELECT", 2, 2, always<compileendselect>, true},

    {DeclarationCode, nullptr, nullptr, 1, ANY, compiledim},
    {DeclarationCode, nullptr, nullptr, 1, ANY, compileshared},
    {DeclarationCode, nullptr, nullptr, 1, ANY, compileerase},
    {DeclarationCode, nullptr, nullptr, 1, ANY, compileoptionbase},

    {Flow, "EXIT", "DO", 2, 2, framed<compileexit>, true},
    {Flow, "EXIT", "FOR", 2, 2, framed<compileexit>, true},
    {Flow, "EXIT", "WHILE", 2, 2, framed<compileexit>, true},
    {Flow, "EXIT", "SUB", 2, 2, framed<compileexit>, true},
    {Flow, "EXIT", "FUNCTION", 2, 2, framed<compileexit>, true},
    {Flow, "ON", "ERROR", 4, 4, onerrorgoto},
    {Flow, "RESUME", nullptr, 1, ANY, framed<compileresume>},
    {Flow, "RESTORE", nullptr, 1, ANY, framed<compilerestore>},

    {File, "FIELD", nullptr, 1, ANY, compilefieldstatement},
    {File, "OPEN", nullptr, 1, ANY, compileopenstatement},
    {File, "CLOSE", nullptr, 1, ANY, compileclosestatement},
    {File, "RESET", nullptr, 1, ANY, compileclosestatement},

    {String, "ASC", nullptr, 1, ANY, always<compileasc>},
    {String, "MID$", nullptr, 1, ANY, always<compilemid>},
    {String, "LSET", nullptr, 1, ANY, always<compilelsetrset>},
    {String, "RSET", nullptr, 1, ANY, always<compilelsetrset>},
    {String, "SWAP", nullptr, 1, ANY, always<compileswap>, true},
    {String, "PALETTE", "USING", 2, ANY, always<compilepaletteusing>},

    {ProgramControl, "GOTO", nullptr, 2, 2, compilegoto, true},
    {ProgramControl, nullptr, nullptr, 1, 1, compilelinenumberjump, true},
    {ProgramControl, "GOSUB", nullptr, 2, 2, compilegosub, true},
    {ProgramControl, "RETURN", nullptr, 1, ANY, compilereturn, true},
    {ProgramControl, "ON", nullptr, 1, ANY, compileongoto},
    {ProgramControl, "RUN", nullptr, 1, ANY, compilerun},
    {ProgramControl, "END", nullptr, 1, 1, compileend},
    {ProgramControl, "SYSTEM", nullptr, 1, 1, compilesystem},
    {ProgramControl, "STOP", nullptr, 1, ANY, compilestop},
    {ProgramControl, "CLEAR", nullptr, 1, ANY, compileclear},

    {EventTrap, "ON", nullptr, 2, ANY, compileontrap},
    {EventTrap, "KEY", nullptr, 1, ANY, compilesoftkey},

    {InputOutput, "READ", nullptr, 1, ANY, compileread},
    {InputOutput, "LINE", "INPUT", 2, ANY, compilelineinput},
    {InputOutput, "INPUT", nullptr, 1, ANY, compileinput},
    {InputOutput, "WRITE", nullptr, 1, ANY, compilewrite},
    {InputOutput, "PRINT", nullptr, 1, ANY, compileprint},
    {InputOutput, "?", nullptr, 1, ANY, compileprint},
    {InputOutput, "LPRINT", nullptr, 1, ANY, compileprint},

    {Call, nullptr, nullptr, 0, ANY, compileprocedurecall},
};

bool admits(const StatementForm &f, const Statement &s, const std::string &first, const std::string &second) {
  return f.first.admits(first) && f.second.admits(second) && s.count >= f.mincount && s.count <= f.maxcount;
}

void applyblockresults(LineContext &mp, Statement &s) {
  if (!s.layout.empty()) compiler.line.layout.element(s.layout);
  s.layoutset = 1;
  if (s.indentdown) mp.lineindentlevel--;
  mp.statementlabelset = s.labelwritten;
}

}  // namespace

const StatementFamily *takestatement(Statement &s, StatementFamily from, StatementFamily to) {
  std::string first = s.word(1), second = s.word(2);
  for (const StatementForm &f : statementtable) {
    if (f.family < from || f.family > to || !admits(f, s, first, second)) continue;
    s.layout.clear();  // a row that declines leaves no layout to the next
    compiler.line.statement.recorded = f.records;
    bool took = f.compile(s);
    compiler.line.statement.recorded = true;
    s.callsonrecord = took && f.records;
    if (took) return &f.family;
  }
  return nullptr;
}

bool compilefamily(StatementFamily family, Statement &s) { return takestatement(s, family, family) != nullptr; }

bool compiledeclarationstatement(Statement &s) {
  if (takestatement(s, Declaration, Declaration)) {
    appendlayout(s);
    return true;
  }
  checkstatementposition(compiler.pass.mainmoduleclosed);
  return false;
}

bool compileblockstatement(Statement &s) {
  LineContext &mp = compiler.line;
  if (!takestatement(s, Block, Block)) return false;
  if (s.word(1) == "END" && mp.implicitendif) mp.implicitendif--;
  applyblockresults(mp, s);
  if (s.eventcheck) statementending();
  if (s.ifthen) mp.ifthenopened = 1;
  return true;
}

bool compileframedstatement(Statement &s) {
  const StatementFamily *family = takestatement(s, DeclarationCode, Call);
  if (!family) return false;
  if (*family == DeclarationCode) appendlayout(s);
  if (*family == Flow) applyblockresults(compiler.line, s);
  return true;
}
