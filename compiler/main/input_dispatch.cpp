// Statements that read data, and the routing of the printing statements: READ,
// INPUT and LINE INPUT from the keyboard, INPUT # and LINE INPUT # from a file,
// PRINT, LPRINT, PRINT #, WRITE and WRITE # (their compilers are the statement
// compilers').
#include "compiler/expr/expr.h"
#include "compiler/main/m2neighbours.h"
#include "compiler/main/mainpass.h"
#include "compiler/main/mainstate.h"
#include "compiler/source/source.h"

namespace {

void out(const std::string &text) { emit(Fragment::Main, text); }

// Gives the bracket depth after element e; anything but a bracket leaves it as it was.
int32 level(const std::string &e, int32 l) { return e == "(" ? l + 1 : e == ")" ? l - 1 : l; }

// The position of the next "," at bracket level 0 from i on; 0 when none.
int32 nextcomma(const std::string &upper, int32 i, int32 n) {
  // Depth is counted from i, so i must lie outside all brackets. In the elements A ( 1 , 2 ) , B,
  // a search from 1 passes the comma at 4, which is at depth 1, and returns 7.
  int32 l = 0;
  for (; i <= n; i++) {
    std::string e = elementat(upper, i);
    if (e == "," && l == 0) return i;
    l = level(e, l);
  }
  return 0;
}

// The variable reference of an element list; "message" when it is none. The
// layout is the one fixoperationorder leaves (a declaration would replace it).
std::string variableref(const std::string &list, int32 &typ, const char *message, std::string &layout) {
  std::string fixed = fixoperationorder(list);
  layout = compiler.layoutpart;
  std::string ref = evaluate(fixed, typ);
  // Input needs a place to store into; a constant or a computed value comes back without ISVARREF.
  if (!(typ & ISVARREF)) compileerror(message);
  return ref;
}

// Emits code that sets tmp_fileno once and then reads the variables one by one, each read followed
// by a jump to a common label if an error occurred. Elements 1 and 2 are INPUT and #, so the file
// number starts at 3.
void fileinput(MainPass &mp, bool lineflag) {
  CompilerState &c = compiler;
  MainModule &m = mainmodule;
  const std::string &sep = c.elementseparator;
  std::string layout = std::string(lineflag ? "LINE" + sep : "") + "INPUT" + sep + "#";
  // A fresh serial keeps the skip label unique among the statements of the generated program.
  std::string u = integer64text(nextserial());
  int32 n = mp.count;
  if (n == 2) compileerror("Expected # ... , ...");
  int32 comma = nextcomma(mp.upper, 3, n);
  if (comma == 3) compileerror("Expected # ... , ...");
  // In INPUT # 1 , A$ , B the first comma is element 4, so the file number is elements 3 to 3. A
  // comma at 3 would mean an empty number and was refused above.
  int32 last = comma ? comma - 1 : n;
  std::string number = fixoperationorder(elementrange(mp.cased, 3, last));
  layout += c.joinseparator + c.layoutpart;
  out("tmp_fileno=" + evaluatetotyp(number, 64) + ";");
  out("if (new_error) goto skip" + u + ";");
  // A number without any variable after it.
  if (!comma) compileerror("Expected # ... , ...");
  if (comma == n) compileerror("Expected , ...");
  int32 i = comma + 1;
  bool first = true;
  while (i <= n) {
    // LINE INPUT # takes a single variable, so a second round of the loop is already an error.
    if (!first && lineflag) compileerror("Too many variables");
    int32 next = nextcomma(mp.upper, i, n);
    int32 end = next ? next - 1 : n;
    // Two commas in a row put next at i and end at i - 1, an empty entry.
    if (end < i) compileerror("Expected , ...");
    int32 t = 0;
    std::string variablelayout;
    std::string ref = variableref(elementrange(mp.cased, i, end), t, "Expected variable-name", variablelayout);
    layout += c.joinseparator + "," + sep + variablelayout;
    if (t & ISSTRING) {
      int32 vt = t;
      std::string v = referencevalue(ref, vt, 0);
      out(std::string(lineflag ? "sub_file_line_input_string" : "sub_file_input_string") + "(tmp_fileno," + v + ");");
      out("if (new_error) goto skip" + u + ";");
      // Makes the string cleanup call at the end of the statement appear.
      c.stringtempflag = 1;
    } else {
      if (lineflag) compileerror("Expected string-variable");
      int32 vt = t & ~(ISPOINTER | ISVARREF);
      std::string value;
      std::string ts = integertext(vt);
      // Integers whose low nine type bits are 64 have readers of their own, signed and unsigned.
      // Every other numeric type goes through the float reader, which is told the type, and a bit
      // type is cast back to an integer.
      if ((vt & ISFLOAT) || (vt & 511) != 64) {
        value = "func_file_input_float(tmp_fileno," + ts + ")";
        if (vt & ISBITALIGNED) value = "((int64)" + value + ")";
      } else if (vt & ISUNSIGNED) {
        value = "func_file_input_uint64(tmp_fileno)";
      } else {
        value = "func_file_input_int64(tmp_fileno)";
      }
      storereference(ref, t, value, 1);
      out("if (new_error) goto skip" + u + ";");
    }
    first = false;
    if (!next) break;
    i = next + 1;
    // A comma was found but nothing follows it.
    if (i > n) compileerror("Expected , ...");
  }
  // The label stands before revert_input_check and the cleanup, so both run whether the reads
  // succeeded or an error jumped here.
  out("skip" + u + ":");
  out("revert_input_check();");
  if (c.stringtempflag) out(m.cleanupcalltext + "0);");
  appendlayout(layout);
}

// Unlike the file form, this reads nothing variable by variable: the emitted code fills two
// tables, counted from 1, with each variable's type and address, and a single vxs_input call then
// handles them all.
void keyboardinput(MainPass &mp, bool lineflag) {
  CompilerState &c = compiler;
  MainModule &m = mainmodule;
  const std::string &sep = c.elementseparator;
  const std::string q = "\"";
  std::string layout = std::string(lineflag ? "LINE" + sep : "") + "INPUT";
  int32 n = mp.count, i = 2, newline = 1, k = 0, commastate = 0;
  // A semicolon directly after INPUT clears the newline argument of vxs_input and moves the start
  // of the prompt or variables to element 3.
  if (elementat(mp.upper, 2) == ";") {
    newline = 0;
    i = 3;
    layout += sep + ";";
  }
  std::string e = elementat(mp.cased, i);
  if (!e.empty() && e[0] == '"') {
    // Called for the layout it leaves in layoutpart; its result is not needed, as the literal is
    // emitted from e itself.
    fixoperationorder(e);
    layout += sep + c.layoutpart;
    out("vxs_print(vxs_new_txt_len(" + e + "),0);");
    std::string after = elementat(mp.upper, ++i);
    layout += c.joinseparator + after;
    // After a prompt, a semicolon adds the question mark and a comma leaves it out. LINE INPUT
    // prints none in either case.
    if (after == ";") {
      if (!lineflag) out("vxs_print(vxs_new_txt(" + q + "? " + q + "),0);");
    } else if (after != ",") {
      compileerror("INPUT STATEMENT: SYNTAX ERROR!");
    }
    i++;
  } else if (!lineflag) {
    out("vxs_print(vxs_new_txt(" + q + "? " + q + "),0);");
  }
  while (i <= n) {
    // commastate alternates between 0, a variable is due, and 1, a comma is due; it flips at the
    // end of each round.
    if (commastate == 1) {
      if (elementat(mp.upper, i) != ",") compileerror("INPUT STATEMENT: SYNTAX ERROR! (COMMA EXPECTED)");
      i++;
    } else {
      int32 next = nextcomma(mp.upper, i, n);
      int32 end = next ? next - 1 : n;
      if (end < i) compileerror("Expected variable");
      int32 t = 0;
      std::string variablelayout;
      std::string ref = variableref(elementrange(mp.cased, i, end), t, "Expected variable", variablelayout);
      layout += sep + variablelayout;
      if (end < n) layout += c.joinseparator + ",";
      if (t & ISSTRING) {
        int32 vt = t;
        std::string v = referencevalue(ref, vt, 0);
        k++;
        // ISSTRING is written as a name for the C++ side to resolve; LINE INPUT is told apart by
        // the 512 added to the type. The string's reference value goes into the table as it is,
        // while a number below needs its address taken.
        out("vxs_input_variabletypes[" + integertext(k) + "]=ISSTRING" + (lineflag ? "+512" : "") + ";");
        out("vxs_input_variableoffsets[" + integertext(k) + "]=" + v + ";");
      } else {
        if (lineflag) compileerror("Expected string variable");
        if ((t & ISARRAYREF) && (t & ISBITALIGNED)) compileerror("INPUT cannot handle BIT array elements yet");
        int32 vt = t;
        std::string address = "&(" + referencevalue(ref, vt, 0) + ")";
        // The reference flags are dropped so that the table holds the plain value type; the
        // address was built from the copy vt before this.
        t &= ~(ISPOINTER | ISINCONVENTIONALMEMORY | ISVARREF);
        k++;
        out("vxs_input_variabletypes[" + integertext(k) + "]=" + integertext(t) + ";");
        out("vxs_input_variableoffsets[" + integertext(k) + "]=" + address + ";");
      }
      i = end + 1;
    }
    commastate ^= 1;
  }
  // Reached by INPUT alone or with nothing but a prompt.
  if (k == 0) compileerror("INPUT STATEMENT: SYNTAX ERROR! (NO VARIABLES LISTED FOR INPUT)");
  if (lineflag && k > 1) compileerror("Too many variables");
  // INPUT ; "Name" ; A$ , B ends in vxs_input(2,0): two variables, and newline cleared by the
  // first semicolon.
  out("vxs_input(" + integertext(k) + "," + integertext(newline) + ");");
  // The program may have been told to stop while it waited for the keyboard, so this is tested as
  // soon as the call returns.
  out("if (stop_program) end();");
  out(m.cleanupcalltext + "0);");
  appendlayout(layout);
}

} // namespace

// False means the statement is none of these and is left for the caller to route. Note that a
// refers to mp.first, so it changes with it.
bool compileinputoutput() {
  CompilerState &c = compiler;
  MainPass &mp = mainpass;
  const std::string &a = mp.first;
  if (a == "READ") {
    compileread(mp.cased, mp.count);
    return true;
  }
  bool lineflag = false;
  if (mp.count >= 2 && a == "LINE" && mp.second == "INPUT") {
    lineflag = true;
    // LINE is removed so that the element positions are those of a plain INPUT. The upper-case
    // list, the count and both leading words must follow, since the input compilers index by them;
    // lineflag alone remembers the LINE.
    removeelements(mp.cased, 1, 1, 0);
    mp.upper = ucaseunquoted(mp.cased);
    mp.count--;
    mp.first = "INPUT";
    mp.second = elementat(mp.upper, 2);
  }
  if (mp.first == "INPUT") {
    if (mp.count >= 2 && mp.second == "#") fileinput(mp, lineflag);
    else keyboardinput(mp, lineflag);
    return true;
  }
  if (a == "WRITE") {
    if (mp.count >= 2 && mp.second == "#") compilefilewrite(mp.cased, mp.count);
    else compilewrite(mp.cased, mp.count);
    return true;
  }
  // "?" is PRINT written short.
  bool print = a == "PRINT" || a == "?";
  // This test has to precede the general one below, which would accept PRINT # as well.
  if (print && mp.count >= 2 && mp.second == "#") {
    compilefileprint(mp.upper, mp.cased, mp.count);
    appendlayout(c.layoutpart);
    return true;
  }
  if (print || a == "LPRINT") {
    compileprint(mp.upper, mp.cased, mp.count);
    appendlayout(c.layoutpart);
    return true;
  }
  return false;
}
