// The main pass's walk along the paths of main.txt as it writes the lines: what
// the passes over the event checks (compiler/main/condition_checks.cpp) need to
// know of the lines around each check, kept in the check's record, so that no
// pass walks the braces of the text.
//
// Each line written to main.txt is noted with the kind its writer gave it (most
// are Other). A condition is after a check when its statement label alone stands
// between it and a check or a routine's start (the edge to the GOSUB dispatcher
// is passed over: it is taken only by a RETURN). A statement of a routine is a
// tail candidate when it stands after such a line, or after the ELSE of an IF
// block whose condition is quiet and after a check, and its facts allow; it stays
// one while only the ends of IF blocks follow (an ELSE closes its branch, whose
// candidates wait for the block's end), and is a tail when the routine's end
// comes next. Any other line ends the candidates before it. A statement written
// straight after a condition's check that runs on to its own check (no jump of
// it leaves it) is noted in the condition's record, with its length in lines.
#include <set>
#include "compiler/state/subsystem_records.h"

namespace {

bool afterstart(const MainLine *recent) {
  return recent[0] == MainLine::Check || recent[0] == MainLine::RoutineStart ||
         (recent[0] == MainLine::DispatchEntry && recent[1] == MainLine::RoutineStart);
}

// Whether each jump of main.txt written from the first on goes to a label of it
// written from the first on: the code those jumps and labels lie in runs on to
// its end ("return NULL;", a jump with no target, leaves it).
bool jumpswithin(const std::vector<WrittenJump> &jumps, size_t first) {
  std::set<std::string> labels;
  for (size_t k = first; k < jumps.size(); k++)
    if (jumps[k].fragment == Fragment::Main && jumps[k].label) labels.insert(jumps[k].target);
  for (size_t k = first; k < jumps.size(); k++) {
    const WrittenJump &j = jumps[k];
    if (j.fragment == Fragment::Main && !j.label && (j.target.empty() || !labels.count(j.target))) return false;
  }
  return true;
}

}  // namespace

void CheckPaths::written(CheckRecords &checks, size_t jumps) {
  MainLine kind = next;
  bool quiet = nextquiet;
  next = MainLine::Other;
  nextquiet = false;
  std::string condition;
  condition.swap(lastcondition);  // only the line straight after it follows it
  if (statementopen) statementsize++;
  switch (kind) {
    case MainLine::RoutineStart:
      ifs.clear();
      current.clear();
      inroutine = true;
      break;
    case MainLine::RoutineEnd:
      for (const auto &c : current) checks[c.first].tails[c.second]++;
      ifs.clear();
      current.clear();
      inroutine = false;
      break;
    case MainLine::StatementStart:
      statementcondition = std::move(condition);
      statementjumps = jumps;
      statementsize = 1;
      statementopen = true;
      statementclean = afterstart(recent) || (recent[0] == MainLine::Else && !ifs.empty() && ifs.back().quiet);
      statementafterelse = recent[0] == MainLine::Else;
      statementlines = 0;
      current.clear();
      break;
    case MainLine::Check:  // its writer says what follows
      endsstatement = statementopen;
      statementopen = false;
      break;
    case MainLine::IfCondition:
    case MainLine::Condition:
      conditionquiet = quiet;
      conditionafter = recent[0] == MainLine::StatementLabel && afterstart(recent + 1);
      if (kind == MainLine::IfCondition) ifs.push_back({quiet && conditionafter, {}});
      current.clear();
      statementlines++;
      break;
    case MainLine::Else:
      if (!ifs.empty()) ifs.back().ends.insert(ifs.back().ends.end(), current.begin(), current.end());
      current.clear();
      break;
    case MainLine::EndIf:
      if (!ifs.empty()) {
        current.insert(current.end(), ifs.back().ends.begin(), ifs.back().ends.end());
        ifs.pop_back();
      } else {
        current.clear();
      }
      break;
    default:
      current.clear();
      statementlines++;
      break;
  }
  recent[2] = recent[1];
  recent[1] = recent[0];
  recent[0] = kind;
}

void CheckPaths::statementchecked(const std::string &check, CheckRecord &r, bool tailform,
                                  const std::vector<CallFact> &calls, const std::string &routine,
                                  const std::vector<WrittenJump> &jumps, CheckRecords &checks) {
  if (endsstatement && !statementcondition.empty() && jumpswithin(jumps, statementjumps)) {
    CheckRecord &c = checks[statementcondition];
    c.next = check;
    c.nextlines = statementsize;
  }
  statementcondition.clear();
  // One that no "do{" opened counts against both kinds.
  if (endsstatement) r.occurrences[statementafterelse]++;
  else r.occurrences[0]++, r.occurrences[1]++;
  bool candidate = endsstatement && inroutine && statementclean && statementlines == 1 && tailform && !calls.empty() &&
                   (r.routine.empty() || r.routine == routine);
  for (const CallFact &c : calls) candidate = candidate && c.kind == CallKind::Routine && c.values;
  current.clear();
  if (!candidate) return;
  r.routine = routine;
  for (const CallFact &c : calls) r.callees.insert(c.name);
  current.push_back({check, statementafterelse});
}
