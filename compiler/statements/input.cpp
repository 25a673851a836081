// INPUT and LINE INPUT from the keyboard, INPUT # and LINE INPUT # from a file.
#include "compiler/statements/statements_internal.h"
#include "compiler/decl/decl.h"
#include "compiler/expr/expr.h"

namespace {

// A line of the statement: none holds a brace.
void out(const std::string &text) { emitplain(Fragment::Main, text); }

// The "? " that INPUT prints before it reads.
void questionmark() {
  std::string mark = notecall("vxs_new_txt") + "\"? \")";
  out(notecall("vxs_print") + mark + ",0);");
}

// Any other word leaves the depth as it is, so a comma inside an index or an argument list is seen
// at level 1 or deeper.
int32 level(const std::string &e, int32 l) { return e == "(" ? l + 1 : e == ")" ? l - 1 : l; }

// The position of the next "," at bracket level 0 from i on; 0 when none.
int32 nextcomma(const Statement &s, int32 i, int32 n) {
  int32 l = 0;
  // For the words a ( 1 , 2 ) , b scanned from the first, the comma at 4 is at level 1 and is
  // passed over, and 7 is returned.
  for (; i <= n; i++) {
    const std::string &e = s.word(i);
    if (e == "," && l == 0) return i;
    l = level(e, l);
  }
  return 0;
}

// The variable reference of words first to last; "message" when it is none. Its
// layout is appended to layout.
std::string variableref(const Statement &s, int32 first, int32 last, int32 &typ, const char *message,
                        LayoutBuilder &layout) {
  LayoutBuilder shown;
  Elements fixed = fixoperationorder(s.tokens, first, last, shown);
  layout.append(shown);
  std::string ref = evaluate(fixed, typ);
  // An input target must be something that can be stored into, so an expression that gives only a
  // value stops the compile here.
  if (!(typ & ISVARREF)) compileerror(message);
  return ref;
}

void fileinput(Statement &s, bool lineflag) {
  LayoutBuilder layout;
  if (lineflag) layout.append("LINE").blank();
  layout.append("INPUT").spaced("#");
  // One serial number serves the whole statement: the emitskip calls and the skip label at the end
  // must use the same one.
  std::string u = integer64text(nextserial());
  int32 n = s.count;
  if (n == 2) compileerror("Expected # ... , ...");
  int32 comma = nextcomma(s, 3, n);
  if (comma == 3) compileerror("Expected # ... , ...");
  // Without a comma the number still runs to the last word and is evaluated, so a mistake inside
  // it is reported before the missing variable is.
  int32 last = comma ? comma - 1 : n;
  LayoutBuilder numberlayout;
  Elements number = fixoperationorder(s.tokens, 3, last, numberlayout);
  layout.joined(numberlayout);
  // The number is worked out once and kept in tmp_fileno, which the read calls below use however
  // many variables follow.
  out("tmp_fileno=" + evaluatetotyp(number, 64) + ";");
  emitskip(u);
  // A number without any variable after it.
  if (!comma) compileerror("Expected # ... , ...");
  if (comma == n) compileerror("Expected , ...");
  int32 i = comma + 1;
  bool first = true;
  while (i <= n) {
    if (!first && lineflag) compileerror("Too many variables");
    int32 next = nextcomma(s, i, n);
    int32 end = next ? next - 1 : n;
    // Two commas in a row leave end one below i, which is an empty variable.
    if (end < i) compileerror("Expected , ...");
    int32 t = 0;
    layout.joined(",").blank();
    std::string ref = variableref(s, i, end, t, "Expected variable-name", layout);
    if (t & ISSTRING) {
      int32 vt = t;
      std::string v = referencevalue(ref, vt, 0);
      out(notecall(lineflag ? "sub_file_line_input_string" : "sub_file_input_string") + "tmp_fileno," + v + ");");
      emitskip(u);
      compiler.line.statement.stringtempflag = 1;
    } else {
      if (lineflag) compileerror("Expected string-variable");
      // The reference flags are cleared only in this copy, which becomes the type code in the
      // call; storereference still needs them in t.
      int32 vt = t & ~(ISPOINTER | ISVARREF);
      std::string value;
      std::string ts = integertext(vt);
      // Only a non-float type whose low nine bits are 64 gets an integer call, chosen by
      // ISUNSIGNED. A type with 32 there takes the float call, which is told the type code.
      if ((vt & ISFLOAT) || (vt & 511) != 64) {
        value = notecall("func_file_input_float") + "tmp_fileno," + ts + ")";
        if (vt & ISBITALIGNED) value = "((int64)" + value + ")";
      } else if (vt & ISUNSIGNED) {
        value = notecall("func_file_input_uint64") + "tmp_fileno)";
      } else {
        value = notecall("func_file_input_int64") + "tmp_fileno)";
      }
      // This layout is dropped, because variableref has already added the variable to the
      // statement's layout.
      LayoutBuilder storelayout;
      storereference(ref, t, value, true, storelayout);
      emitskip(u);
    }
    first = false;
    if (!next) break;
    i = next + 1;
    if (i > n) compileerror("Expected , ...");
  }
  // The label stands before the two closing steps, so a jump to it passes over the remaining reads
  // but still runs them.
  emitlabel(Fragment::Main, "skip" + u, ":");
  out(notecall("revert_input_check") + ");");
  if (compiler.line.statement.stringtempflag) out(cleanupline());
  appendlayout(s, layout);
}

// The lines emitted for each variable only fill a numbered slot with its type and address; the
// single vxs_input call after them gets the number of slots.
void keyboardinput(Statement &s, bool lineflag) {
  LayoutBuilder layout;
  if (lineflag) layout.append("LINE").blank();
  layout.append("INPUT");
  int32 n = s.count, i = 2, newline = 1, k = 0, commastate = 0;
  if (s.word(2) == ";") {
    newline = 0;
    i = 3;
    layout.spaced(";");
  }
  const std::string &e = s.casedword(i);
  if (!e.empty() && e[0] == '"') {
    LayoutBuilder promptlayout;
    // Called for the prompt's layout alone; the text itself is emitted from the word as written.
    fixoperationorder(s.tokens, i, i, promptlayout);
    layout.spaced(promptlayout);
    std::string prompt = notecall("vxs_new_txt_len") + e + ")";
    out(notecall("vxs_print") + prompt + ",0);");
    std::string after = s.word(++i);
    layout.joined(after);
    // After a prompt, ";" adds the question mark for INPUT but not for LINE INPUT, and "," leaves
    // it out for both.
    if (after == ";") {
      if (!lineflag) questionmark();
    } else if (after != ",") {
      compileerror("INPUT STATEMENT: SYNTAX ERROR!");
    }
    i++;
  } else if (!lineflag) {
    questionmark();
  }
  // commastate alternates between 0, where a variable is due, and 1, where a comma is due.
  while (i <= n) {
    if (commastate == 1) {
      if (s.word(i) != ",") compileerror("INPUT STATEMENT: SYNTAX ERROR! (COMMA EXPECTED)");
      i++;
    } else {
      int32 next = nextcomma(s, i, n);
      int32 end = next ? next - 1 : n;
      if (end < i) compileerror("Expected variable");
      int32 t = 0;
      layout.blank();
      std::string ref = variableref(s, i, end, t, "Expected variable", layout);
      if (end < n) layout.joined(",");
      if (t & ISSTRING) {
        int32 vt = t;
        std::string v = referencevalue(ref, vt, 0);
        k++;
        out("vxs_input_variabletypes[" + integertext(k) + "]=ISSTRING" + (lineflag ? "+512" : "") + ";");
        out("vxs_input_variableoffsets[" + integertext(k) + "]=" + v + ";");
      } else {
        if (lineflag) compileerror("Expected string variable");
        if ((t & ISARRAYREF) && (t & ISBITALIGNED)) compileerror("INPUT cannot handle BIT array elements yet");
        int32 vt = t;
        std::string address = addressofvalue(referencevalue(ref, vt, 0));
        t &= ~(ISPOINTER | ISINCONVENTIONALMEMORY | ISVARREF);
        // Raised before use, so the slots start at 1 and k ends as their count.
        k++;
        out("vxs_input_variabletypes[" + integertext(k) + "]=" + integertext(t) + ";");
        out("vxs_input_variableoffsets[" + integertext(k) + "]=" + address + ";");
      }
      i = end + 1;
    }
    commastate ^= 1;
  }
  // Reached when nothing follows INPUT, its ";" or its prompt.
  if (k == 0) compileerror("INPUT STATEMENT: SYNTAX ERROR! (NO VARIABLES LISTED FOR INPUT)");
  if (lineflag && k > 1) compileerror("Too many variables");
  out(notecall("vxs_input") + integertext(k) + "," + integertext(newline) + ");");
  out("if (stop_program) " + notecall("end") + ");");
  out(cleanupline());
  appendlayout(s, layout);
}

bool input(Statement &s, bool lineflag) {
  if (s.count >= 2 && s.word(2) == "#") fileinput(s, lineflag);
  else keyboardinput(s, lineflag);
  return true;
}

}  // namespace

bool compileinput(Statement &s) { return input(s, false); }

// LINE INPUT compiles as INPUT with the line flag.
bool compilelineinput(Statement &s) {
  // With LINE gone, the words of both statements stand at the same positions, so "#" is looked for
  // at word 2 in either case.
  s.dropwords(1);
  return input(s, true);
}
