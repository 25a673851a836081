// The event-trap statements ON TIMER, ON KEY and ON STRIG, and the soft-key
// statements KEY ON, KEY OFF, KEY LIST and KEY n, text.
//
// A trap statement registers its handler number with the runtime (the Main fragment) and
// writes the handler's case block to its kind's case file, the body of a switch in
// the program's trap dispatcher. A GOSUB handler's block marks one entry of the
// main module for its number and enters it; the kind's jump file holds the line
// that sends that entry to the handler's label. A SUB handler's block calls the SUB
// with the trap's 64-bit argument. Handler numbers run 1, 2, 3 ... per kind in
// source order and start again at every compile, so each pass gives the same ones.
// TIMER, KEY(n) and STRIG(n) ON/OFF/STOP are built-in statements, left to the call.
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"

namespace {

enum TrapForm { TRAP_TIMER, TRAP_KEY, TRAP_STRIG };

struct TrapKind {
  TrapForm form;
  const char *word;    // the second element of the statement
  const char *setup;   // the runtime's registration call
  const char *prefix;  // of the generated event variables
  Fragment casefile, jumpfile;
  bool twoarguments;  // the bracket may hold "first, second"
  int32 EventTrapCounters::*counter;
};

const TrapKind trapkinds[] = {
    {TRAP_TIMER, "TIMER", "ontimer_setup(", "timer_", Fragment::OnTimer, Fragment::OnTimerJump, true,
     &EventTrapCounters::timerhandlercount},
    {TRAP_KEY, "KEY", "onkey_setup(", "key_", Fragment::OnKey, Fragment::OnKeyJump, false,
     &EventTrapCounters::keyhandlercount},
    {TRAP_STRIG, "STRIG", "onstrig_setup(", "strig_", Fragment::OnStrig, Fragment::OnStrigJump, true,
     &EventTrapCounters::strighandlercount},
};

constexpr int32 DOUBLETYPE = ISFLOAT + 64;

// A line without braces.
void out(const std::string &text) { emitplain(Fragment::Main, text); }

// The expression in words first to last: bracketed (its layout appended to layout)
// and converted to the type code wanted.
std::string argument(const Statement &s, int32 first, int32 last, int32 type, LayoutBuilder &layout) {
  LayoutBuilder shown;
  Elements e = fixoperationorder(s.tokens, first, last, shown);
  layout.append(shown);
  return evaluatetotyp(e, type);
}

// The SUB that a name means, or false (currentrecord then holds it).
bool findsub(const std::string &name) {
  for (int32 i : IdMatches(name)) {
    (void)i;
    if (compiler.tables.currentrecord.routinekind == 2) return true;
  }
  return false;
}

void compiletrap(Statement &s, const TrapKind &k) {
  int32 n = s.count;
  if (n < 3 || s.word(3) != "(") compileerror("Expected (");
  LayoutBuilder layout;
  layout.append("ON").spaced(k.word).joined("(").join();
  if (n == 3) compileerror("Expected ...");

  // The bracket's contents, up to the ")" that closes it: words from to close - 1,
  // after the words firstfrom to firstto and a comma when there are two.
  int32 from = 4, firstfrom = 0, firstto = 0;
  bool comma = false;
  int32 close = 0;
  for (int32 i = 4, depth = 0; i <= n; i++) {
    const std::string &e = s.word(i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    if (depth == -1) {
      close = i;
      break;
    }
    if (k.twoarguments && e == "," && depth == 0) {
      if (comma) compileerror("Expected )");
      if (i == from) compileerror("Expected ... ,");
      firstfrom = from, firstto = i - 1;
      from = i + 1;
      comma = true;
    }
  }
  if (!close) compileerror("Expected )");
  if (close == from) compileerror("Expected ... )");
  int32 last = close - 1;

  std::string text = k.setup;
  if (k.form == TRAP_TIMER) {
    if (comma) {
      text += argument(s, firstfrom, firstto, 32, layout) + ",";
      layout.joined(",").blank();
    } else {
      text += "0,";
    }
    text += argument(s, from, last, DOUBLETYPE, layout) + ",";
  } else if (k.form == TRAP_KEY) {
    text += argument(s, from, last, DOUBLETYPE, layout) + ",";
  } else {
    text += (comma ? argument(s, firstfrom, firstto, 32, layout) : argument(s, from, last, 32, layout)) + ",";
    if (comma) {
      layout.joined(",").blank();
      text += argument(s, from, last, 32, layout) + ",1,";
    } else {
      text += "0,0,";
    }
  }
  layout.joined(")").blank();

  int32 i = close + 1;
  if (i > n) compileerror("Expected GOSUB/sub-name");
  std::string word = s.word(i++);
  std::string number = integertext(++(compiler.eventtraps.*k.counter));
  text += number + ",";

  if (word == "GOSUB") {
    if (i > n) compileerror("Expected linenumber/label");
    std::string label = s.casedword(i);
    out(text + "0);");
    std::string shown = labelreference(label, LABELSCOPE_MAIN, "Invalid label");
    layout.append("GOSUB").spaced(shown);
    std::string prefix = k.prefix;
    emitjumps(k.jumpfile, "if(" + prefix + "event_id==" + number + ")goto LABEL_" + label + ";", {"LABEL_" + label}, "",
              BlockShape::none());
    emitblock(k.casefile, "case " + number + ":", BlockShape::none().label());
    for (const std::string &line : {prefix + "event_occurred++;", prefix + "event_id=" + number + ";",
                                    std::string("VXMAIN(NULL);"), std::string("event_return--;")})
      emitplain(k.casefile, line);
    emitblock(k.casefile, "break;", BlockShape::none().leave(BlockStep::Break));
    appendlayout(s, layout);
    return;
  }

  if (!findsub(word)) compileerror("Expected GOSUB/sub");
  IdEntry sub = compiler.tables.currentrecord;
  layout.append(bas::rtrim(sub.displayname));
  std::string call = bas::rtrim(sub.runtimename) + "(";
  if (sub.argcount > 1) compileerror("SUB requires more than one argument");
  if (i > n) {
    if (sub.argcount == 1) compileerror("Expected argument after SUB");
    out(text + "0);");
    call += ");";
  } else {
    if (sub.argcount == 0) compileerror("SUB has no arguments");
    int32 t = sub.argtypes[0];
    if ((t & 511) == 0 || (t & (ISARRAYREF | ISFLOAT | ISSTRING | ISBITALIGNED | ISUDTTYPE)))
      compileerror("Only SUB arguments of integer-type allowed");
    call += "(" + ctypename(t, "") + "*)&i64);";
    layout.blank();
    out(text + argument(s, i, n, 64, layout) + ");");
  }
  emitblock(k.casefile, "case " + number + ":", BlockShape::none().label());
  emitplain(k.casefile, call);
  emitblock(k.casefile, "break;", BlockShape::none().leave(BlockStep::Break));
  appendlayout(s, layout);
}

}  // namespace

// KEY ON, KEY OFF, KEY LIST and KEY n, text; false for another KEY statement.
bool compilesoftkey(Statement &s) {
  int32 n = s.count;
  if (n == 1) compileerror("Expected KEY ...");
  static const struct {
    const char *word, *call;
  } bar[] = {{"OFF", "key_off();"}, {"ON", "key_on();"}, {"LIST", "key_list();"}};
  for (const auto &b : bar) {
    if (s.word(2) != b.word) continue;
    if (n > 2) compileerror(std::string("Expected KEY ") + b.word + " only");
    out(b.call);
    appendlayout(s, LayoutBuilder("KEY").spaced(b.word));
    return true;
  }
  int32 comma = 0;
  for (int32 i = 2, depth = 0; i <= n; i++) {
    std::string e = s.casedword(i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    if (e == "," && depth == 0) {
      comma = i;
      break;
    }
  }
  if (!comma) return false;
  LayoutBuilder layout;
  layout.append("KEY").blank();
  std::string key = argument(s, 2, comma - 1, 32, layout);
  layout.joined(",").blank();
  std::string text = argument(s, comma + 1, n, ISSTRING, layout);
  out(notecall("key_assign") + key + "," + text + ");");
  appendlayout(s, layout);
  return true;
}

bool compileontrap(Statement &s) {
  for (const TrapKind &k : trapkinds) {
    if (s.word(2) != k.word) continue;
    compiletrap(s, k);
    return true;
  }
  return false;
}
