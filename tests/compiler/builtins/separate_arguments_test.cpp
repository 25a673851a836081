// separatearguments: statements of the built-in layouts and of user SUBs taken
// apart into argument slots, layout slots and the passed mask.
#include <cstdio>
#include <fstream>
#include <sstream>
#include "builtins_test.h"

namespace {

// A layout slot written back as its pieces separated by blanks, CHR$(0) as "^";
// a piece whose length character does not fit the slot shows as "<bad>".
std::string pieces(const std::string &slot) {
  std::string out;
  size_t i = 0;
  while (i < slot.size()) {
    if (!out.empty()) out += " ";
    // Unsigned, since a plain char may be signed and a length above 127 would then turn negative.
    unsigned char len = (unsigned char)slot[i];
    // A zero length is a marker of its own. In the expected slots it follows the words of a choice
    // that is passed as a number, as in ", BF ^".
    if (len == 0) {
      out += "^";
      i++;
      continue;
    }
    // The piece must end inside the slot: with size 3, i = 0 and len = 2 the sum is 3 and fits,
    // while a length of 3 is reported as bad.
    if (i + 1 + len > slot.size()) return out + "<bad>";
    out += slot.substr(i + 1, len);
    i += 1 + len;
  }
  return out;
}

// separatearguments reports in three ways: by its return value, by the mask it writes through a
// reference, and by the error flag in argumentmatch. match gathers them so that a test can compare
// them together.
struct Outcome {
  int32 result = 0, mask = 0, error = 0;
};

// Matches the arguments of a statement against the record in currentrecord.
Outcome match(const std::string &arguments) {
  std::vector<Token> words = wordsof(arguments);
  Outcome o;
  // Cleared here so that an error seen below belongs to this call and not to an earlier failing
  // case.
  compiler.argumentmatch.layouterrorflag = 0;
  // The mask starts at -1 so that a call which does not write it shows up: even a rejected
  // statement must leave 0.
  o.mask = -1;
  // The words are given as an inclusive range counted from 1, so a statement without arguments
  // passes the range 1 to 0.
  o.result = separatearguments(words, 1, (int32)words.size(), o.mask);
  o.error = compiler.argumentmatch.layouterrorflag;
  if (o.error) {
    EXPECT_EQ(compiler.argumentmatch.layouterrormessage, "Syntax error");
  }
  return o;
}

std::vector<std::string> argumentslots(int32 count) {
  std::vector<std::string> v;
  for (int32 k = 1; k <= count; k++) v.push_back(shownwords(compiler.argumentmatch.matchedargs[k]));
  return v;
}

std::vector<std::string> layoutslots(int32 count) {
  std::vector<std::string> v;
  // There is one slot more than there are arguments: slot k holds the layout words in front of
  // argument k, and the extra one those behind the final argument. COLOR has three arguments and
  // so four slots.
  for (int32 k = 1; k <= count + 1; k++) v.push_back(pieces(compiler.argumentmatch.matchedlayout[k]));
  return v;
}

// A mark for the tables alone: the tests turn it into error 1 with result 0, while the results
// expected of a successful match are 0 or 1.
constexpr int32 FAILS = -1;

// A trace line "n, text": the number as PRINT # writes it, then the next 14-column zone.
std::string zone(int n, const std::string &text) {
  // " 2 " is three characters, so eleven blanks follow. Even the longest 32-bit int takes 13
  // characters with its two blanks, so the subtraction below stays positive.
  std::string s = " " + std::to_string(n) + " ";
  return s + std::string(14 - s.size(), ' ') + text;
}

// A result of 0 goes with mask 0 throughout the table, but mask 0 also occurs with result 1, as
// for COLOR alone. Neither value can be worked out from the other, so both are listed.
struct StatementCase {
  const char *statement;    // elements separated by blanks
  const char *runtimename;  // the record that the statement finds
  int32 result;             // FAILS: "Syntax error"
  int32 mask;
  std::vector<std::string> args;     // per argument position
  std::vector<std::string> layouts;  // per position and one more; empty: not checked
};

// Optional parts set bits in the mask: LOCK # 1 , 5 gives 1, LOCK # 1 , TO 9 gives 2, and both
// together give 1 + 2 = 3. A choice passes the number of its alternative: FOR OUTPUT is the fourth
// in the OPEN layout, so the argument is 4. The B in LINE adds no bit, and the mask there stays 1
// for the first point. Parts match in layout order, which is why LOCK READ in front of FOR INPUT
// ends up in the file name argument.
const StatementCase statementcases[] = {
    // Empty positions and optional parts.
    {"COLOR 1 , , 3", "vxg_sub_color", 1, 5, {"1", "NULL", "3"}, {"", ",", ",", ""}},
    {"COLOR", "vxg_sub_color", 1, 0, {"NULL", "NULL", "NULL"}, {"", "", "", ""}},
    {"COLOR 1 , 2 , 3 , 4", "vxg_sub_color", FAILS, 0, {}, {}},
    {"COLOR null , 2", "vxg_sub_color", 1, 3, {"null", "2", "NULL"}, {}},
    {"LOCATE , , , 1 , 2", "vxg_sub_locate", 1, 8, {"NULL", "NULL", "NULL", "1", "2"}, {}},
    {"LOCATE 5 , , 0 , 7", "vxg_sub_locate", FAILS, 0, {}, {}},
    {"CLEAR", "sub_clear", 1, 0, {"NULL"}, {}},
    {"CLEAR , , 4096", "sub_clear", 1, 1, {"4096"}, {", ,", ""}},
    {"CLEAR 5", "sub_clear", FAILS, 0, {}, {}},
    {"_SNDPLAYFILE f$ , , v", "sub__sndplayfile", 1, 2, {"f$", "NULL", "v"}, {}},
    {"_SETALPHA 0 , 1 TO 5 , img", "sub__setalpha", 1, 7, {"0", "1", "5", "img"}, {}},
    {"_SETALPHA 0 , , img", "sub__setalpha", 1, 2, {"0", "NULL", "NULL", "img"}, {}},
    {"_SETALPHA 0 , 1", "sub__setalpha", 1, 1, {"0", "1", "NULL", "NULL"}, {}},
    {"SCREEN 12", "vxg_screen", 1, 1, {"12", "NULL", "NULL", "NULL", "NULL"}, {}},
    {"SCREEN , , 1 , , _MANUALDISPLAY 2",
     "vxg_screen",
     1,
     20,
     {"NULL", "NULL", "1", "NULL", "2"},
     {"", ",", ",", ",", ", _MANUALDISPLAY", ""}},

    // Points, STEP and keyword choices.
    {"LINE ( 1 , 2 ) - STEP ( 3 , 4 ) , 5 , BF",
     "sub_line",
     1,
     11,
     {"1", "2", "3", "4", "5", "2", "NULL"},
     {"(", ",", ") - STEP (", ",", ") ,", ", BF ^", "", ""}},
    {"LINE - ( 3 , 4 )",
     "sub_line",
     1,
     0,
     {"NULL", "NULL", "3", "4", "NULL", "NULL", "NULL"},
     {"", "", "- (", ",", ")", "", "", ""}},
    {"LINE ( 1 , 2 ) - ( 3 , 4 ) , , , 7", "sub_line", 1, 17, {"1", "2", "3", "4", "NULL", "NULL", "7"}, {}},
    {"LINE ( 1 , 2 ) - ( 3 , 4 ) , , 7", "sub_line", FAILS, 0, {}, {}},
    {"LINE STEP 1 , 2 ) - ( 3 , 4 )", "sub_line", FAILS, 0, {}, {}},
    {"LINE STEP ( 1 , 1 ) - STEP ( 2 , 2 ) , 4 , BF , &HFF00",
     "sub_line",
     1,
     31,
     {"1", "1", "2", "2", "4", "2", "&HFF00"},
     {}},
    {"LINE ( 0 , 0 ) - ( 9 , 9 ) , , B", "sub_line", 1, 1, {"0", "0", "9", "9", "NULL", "1", "NULL"}, {}},
    {"line ( 1 , 2 ) - step ( 3 , 4 ) , c , bf", "sub_line", 1, 11, {"1", "2", "3", "4", "c", "2", "NULL"}, {}},
    {"PSET STEP ( 1 , 1 ) , 4", "sub_pset", 1, 3, {"1", "1", "4"}, {}},
    {"PSET ( 1 , 1 )", "sub_pset", 1, 0, {"1", "1", "NULL"}, {}},
    {"CIRCLE ( 5 , 5 ) , 3 , , , , 2", "sub_circle", 1, 16, {"5", "5", "3", "NULL", "NULL", "NULL", "2"}, {}},
    {"PAINT ( 5 , 5 ) , t$ , 1", "sub_paint", 1, 6, {"5", "5", "t$", "1", "NULL"}, {}},
    {"_PUTIMAGE ( 0 , 0 ) - ( 9 , 9 ) , s , d , ( 1 , 1 ) - ( 5 , 5 )",
     "sub__putimage",
     1,
     365,
     {"0", "0", "9", "9", "s", "d", "1", "1", "5", "5"},
     {}},
    {"_PUTIMAGE STEP ( 0 , 0 )",
     "sub__putimage",
     1,
     3,
     {"0", "0", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"},
     {}},
    {"_PUTIMAGE , s",
     "sub__putimage",
     1,
     8,
     {"NULL", "NULL", "NULL", "NULL", "s", "NULL", "NULL", "NULL", "NULL", "NULL"},
     {}},
    {"VIEW", "vxg_sub_view", 1, 0, {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL"}, {}},
    {"VIEW SCREEN ( 0 , 0 ) - ( 99 , 99 ) , 1 , 2", "vxg_sub_view", 1, 15, {"0", "0", "99", "99", "1", "2"}, {}},
    {"VIEW PRINT 5 TO 20", "vxg_sub_view_print", 1, 1, {"5", "20"}, {"PRINT", "TO", ""}},
    {"VIEW PRINT 5", "vxg_sub_view_print", FAILS, 0, {}, {}},
    {"VIEW PRINT", "vxg_sub_view_print", 1, 0, {"NULL", "NULL"}, {"PRINT", "", ""}},
    {"WIDTH LPRINT 80", "vxsub_width", 1, 1, {"2", "80", "NULL"}, {"LPRINT ^", "", "", ""}},
    {"_SCREENMOVE _MIDDLE", "sub__screenmove", 1, 1, {"NULL", "NULL"}, {}},
    {"_SCREENMOVE 10 , 20", "sub__screenmove", 1, 2, {"10", "20"}, {}},
    {"_CLEARCOLOR", "sub__clearcolor", 1, 0, {"NULL", "NULL"}, {}},
    {"_CLEARCOLOR _NONE , img", "sub__clearcolor", 1, 5, {"NULL", "img"}, {"_NONE", ",", ""}},
    {"_PRINTMODE _KEEPBACKGROUND", "sub__printmode", 1, 0, {"2", "NULL"}, {}},
    {"_PRINTMODE _KEEPBACKGROUND , 3", "sub__printmode", 1, 1, {"2", "3"}, {}},
    {"_FULLSCREEN _STRETCH", "sub__fullscreen", 0, 0, {"2"}, {"_STRETCH ^", ""}},
    {"_FULLSCREEN _SQUAREPIXELS", "sub__fullscreen", 0, 0, {"3"}, {}},
    {"_FULLSCREEN", "sub__fullscreen", 0, 0, {"NULL"}, {"", ""}},
    {"KEY ( 1 ) ON", "sub_key", 0, 0, {"1", "1"}, {"(", ") ON ^", ""}},
    {"STRIG ( 1 ) OFF", "sub_strig", 1, 1, {"1", "NULL", "2"}, {}},
    {"STRIG ON", "sub_strig", 1, 0, {"NULL", "NULL", "1"}, {}},
    {"TIMER ( 1 ) FREE", "sub_timer", 1, 1, {"1", "4"}, {}},
    {"TIMER ON", "sub_timer", 1, 0, {"NULL", "1"}, {}},
    {"RANDOMIZE TIMER", "sub_randomize", 1, 1, {"TIMER"}, {}},
    {"RANDOMIZE USING 5", "sub_randomize", 1, 3, {"5"}, {"USING", ""}},
    {"RANDOMIZE 5", "sub_randomize", 1, 1, {"5"}, {}},
    {"RANDOMIZE", "sub_randomize", 1, 0, {"NULL"}, {}},
    {"DEF SEG", "sub_defseg", 1, 0, {"NULL"}, {"SEG", ""}},
    {"DEF SEG = 0", "sub_defseg", 1, 1, {"0"}, {"SEG =", ""}},

    // Required words between the arguments.
    {"_MAPUNICODE 65 TO 1", "sub__mapunicode", 0, 0, {"65", "1"}, {"", "TO", ""}},
    {"NAME a$ AS b$", "sub_name", 0, 0, {"a$", "b$"}, {}},
    {"SHELL _HIDE x$", "sub_shell2", 0, 0, {"x$"}, {"_HIDE", ""}},
    {"SHELL _DONTWAIT c$", "sub_shell3", 0, 0, {"c$"}, {}},
    {"SHELL c$", "sub_shell", 1, 1, {"c$"}, {}},
    {"SHELL", "sub_shell", 1, 0, {"NULL"}, {}},

    // Files: "#", positions and the two OPEN forms.
    {"LOCK # 1", "sub_lock", 1, 0, {"1", "NULL", "NULL"}, {}},
    {"LOCK # 1 , 5", "sub_lock", 1, 1, {"1", "5", "NULL"}, {}},
    {"LOCK # 1 , 5 TO 9", "sub_lock", 1, 3, {"1", "5", "9"}, {"#", ",", "TO", ""}},
    {"LOCK # 1 , TO 9", "sub_lock", 1, 2, {"1", "NULL", "9"}, {"#", ",", "TO", ""}},
    {"UNLOCK 1 , TO 9", "sub_unlock", 1, 2, {"1", "NULL", "9"}, {}},
    {"SEEK # 1 , 10", "sub_seek", 0, 0, {"1", "10"}, {}},
    {"GET # 1 , 5 , v", "sub_get", 1, 3, {"1", "5", "v"}, {}},
    {"GET 1 , , x", "sub_get", 1, 2, {"1", "NULL", "x"}, {}},
    {"GET # 1 , 3", "sub_get", 1, 1, {"1", "3", "NULL"}, {}},
    {"PUT # 1 , , x", "sub_put", 1, 2, {"1", "NULL", "x"}, {}},
    {"GET ( 0 , 0 ) - ( 9 , 9 ) , a", "sub_graphics_get", 1, 0, {"0", "0", "9", "9", "a", "NULL"}, {}},
    {"GET STEP ( 1 , 1 ) - STEP ( 5 , 5 ) , a", "sub_graphics_get", 1, 3, {"1", "1", "5", "5", "a", "NULL"}, {}},
    {"PUT ( 10 , 10 ) , a , PSET", "sub_graphics_put", 1, 0, {"10", "10", "a", "1", "NULL"}, {}},
    {"PUT STEP ( 1 , 1 ) , a , _CLIP PSET", "sub_graphics_put", 1, 3, {"1", "1", "a", "1", "NULL"}, {}},
    {"PUT ( 1 , 1 ) , a , , 7", "sub_graphics_put", 1, 4, {"1", "1", "a", "NULL", "7"}, {}},
    {"OPEN f$ ACCESS READ WRITE AS 1",
     "sub_open",
     1,
     0,
     {"f$", "NULL", "1", "NULL", "1", "NULL"},
     {"", "", "ACCESS READ WRITE ^", "", "AS", "", ""}},
    {"OPEN f$ LOCK READ FOR INPUT AS 1", "sub_open", 1, 0, {"f$ LOCK READ", "3", "NULL", "NULL", "1", "NULL"}, {}},
    {"OPEN f$ FOR OUTPUT AS # 1", "sub_open", 1, 0, {"f$", "4", "NULL", "NULL", "1", "NULL"}, {}},
    {"open f$ for output as # 1",
     "sub_open",
     1,
     0,
     {"f$", "4", "NULL", "NULL", "1", "NULL"},
     {"", "FOR OUTPUT ^", "", "", "AS #", "", ""}},
    {"OPEN f$ ( 1 , 2 ) FOR INPUT AS 1", "sub_open", 1, 0, {"f$ ( 1 , 2 )", "3", "NULL", "NULL", "1", "NULL"}, {}},
    {"OPEN f$ FOR RANDOM ACCESS READ WRITE LOCK READ AS # 2 LEN = 64",
     "sub_open",
     1,
     1,
     {"f$", "1", "1", "3", "2", "64"},
     {}},
    {"OPEN m$ , # 1 , f$", "sub_open_gwbasic", 1, 0, {"m$", "1", "f$", "NULL"}, {}},
};

TEST(SeparateArguments, BuiltinStatements) {
  startwithbuiltins();
  for (const StatementCase &c : statementcases) {
    SCOPED_TRACE(c.statement);
    // This call also loads the record it finds into currentrecord, where the check below and
    // separatearguments read it, so it must come before match.
    ASSERT_NE(statementrecord(c.statement), 0);
    EXPECT_EQ(compiler.tables.currentrecord.runtimename, c.runtimename);
    std::string statement = c.statement;
    // The first word is cut off and nothing more: DEF SEG = 0 is matched as SEG = 0, so SEG
    // appears in a layout slot. A statement of one word becomes an empty string.
    size_t blank = statement.find(' ');
    Outcome o = match(blank == std::string::npos ? "" : statement.substr(blank + 1));
    if (c.result == FAILS) {
      EXPECT_EQ(o.error, 1);
      EXPECT_EQ(o.result, 0);
      EXPECT_EQ(o.mask, 0);
      continue;
    }
    ASSERT_EQ(o.error, 0);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.mask, c.mask);
    int32 count = compiler.tables.currentrecord.argcount;
    // The args list needs one entry per argument position of the record, since the loop below
    // reads c.args[k - 1] up to argcount.
    EXPECT_EQ(argumentslots(count), c.args);
    // The flag has to agree with the placeholder, and case matters: the variable null in COLOR
    // null , 2 is a written argument, with flag 0 and its own bit in mask 3.
    for (int32 k = 1; k <= count; k++)
      EXPECT_EQ(compiler.argumentmatch.matchedleftout[k], c.args[k - 1] == "NULL" ? 1 : 0) << k;
    // A list to be checked has at least one entry, for the slot behind the last argument, so an
    // empty list is free to mean no check.
    if (!c.layouts.empty()) {
      EXPECT_EQ(layoutslots(count), c.layouts);
    }
  }
}

// These cases bypass the built-in table: layout and argcount go straight into currentrecord.
// Failing rows leave args empty because the test moves on before reading it.
struct LayoutCase {
  const char *layout;  // "" for the default layout
  int16 argcount;
  const char *arguments;
  int32 result;
  std::vector<std::string> args;
};

// A required word splits at its first place outside brackets: "a AS b AS c" becomes a and b AS c,
// and "x ( AS ) AS y" passes over the AS inside the brackets.
const LayoutCase layoutcases[] = {
    // A user SUB's default layout: plain commas, every argument required.
    {"", 3, "1 , a ( 2 , 3 ) , b$", 0, {"1", "a ( 2 , 3 )", "b$"}},
    {"", 3, "1 , , 3", FAILS, {}},
    {"", 3, "1 , 2", FAILS, {}},
    {"", 1, "x ( 1 , 2 ) ( 3 )", 0, {"x ( 1 , 2 ) ( 3 )"}},
    {"", 1, "x )", FAILS, {}},
    // Required words: no empty argument, no word behind a comma or unbalanced brackets.
    {"?{TO}?", 2, "TO 5", FAILS, {}},
    {"?{TO}?", 2, "1 TO", FAILS, {}},
    {"?{AS}?", 2, "a$ , b$ AS c$", FAILS, {}},
    {"?{AS}?", 2, "a$ AS c ( 1 , 2 ) )", FAILS, {}},
    {"?{AS}?", 2, "a$ AS c ( 1 , 2 )", 0, {"a$", "c ( 1 , 2 )"}},
    {"?{AS}?", 2, "x ( AS ) AS y", 0, {"x ( AS )", "y"}},
    {"?{AS}?", 2, "a AS b AS c", 0, {"a", "b AS c"}},
    // A routine without arguments.
    {"", 0, "", 0, {}},
};

TEST(SeparateArguments, LayoutsAndDefaultLayout) {
  startwithbuiltins();
  for (const LayoutCase &c : layoutcases) {
    SCOPED_TRACE(std::string(c.layout) + " / " + c.arguments);
    // Starts a fresh record so that fields of the previous case do not leak into this one. No
    // registerid is needed, because separatearguments works from currentrecord.
    resetid();
    compiler.tables.currentrecord.routinekind = 2;
    compiler.tables.currentrecord.arglayout = c.layout;
    compiler.tables.currentrecord.argcount = c.argcount;
    Outcome o = match(c.arguments);
    if (c.result == FAILS) {
      EXPECT_EQ(o.error, 1);
      EXPECT_EQ(o.result, 0);
      continue;
    }
    ASSERT_EQ(o.error, 0);
    EXPECT_EQ(o.result, c.result);
    // None of these layouts has an optional part, so there is no bit to set.
    EXPECT_EQ(o.mask, 0);
    EXPECT_EQ(argumentslots(c.argcount), c.args);
    // Nothing in these layouts stands behind the last argument, so the slot after it stays empty.
    // For the routine without arguments that is slot 1.
    EXPECT_EQ(compiler.argumentmatch.matchedlayout[c.argcount + 1], "");
  }
}

TEST(SeparateArguments, HundredParametersAndClearedSlots) {
  startwithbuiltins();
  resetid();
  compiler.tables.currentrecord.routinekind = 2;
  compiler.tables.currentrecord.argcount = 100;
  std::string arguments;
  // The separator goes in front of each number but the first, so that argument k is the number k.
  for (int i = 1; i <= 100; i++) arguments += (i > 1 ? " , " : "") + std::to_string(i);
  Outcome o = match(arguments);
  ASSERT_EQ(o.error, 0);
  EXPECT_EQ(o.result, 0);
  for (int k = 1; k <= 100; k++) EXPECT_EQ(shownwords(compiler.argumentmatch.matchedargs[k]), std::to_string(k));
  // Slot 100 holds the comma in front of the last argument, and slot 101 what would stand behind
  // it.
  EXPECT_EQ(pieces(compiler.argumentmatch.matchedlayout[100]), ",");
  EXPECT_EQ(compiler.argumentmatch.matchedlayout[101], "");

  // A later, shorter call leaves nothing of the long one behind.
  ASSERT_EQ(statementrecord("COLOR 1"), 264);
  match("1");
  // After the long call, slots 4 to 100 held "4" to "100". Starting at 4 suits both arrays: the
  // arguments of COLOR end at 3, and its fourth layout slot, behind them, is empty too.
  for (size_t k = 4; k < compiler.argumentmatch.matchedargs.size(); k++) {
    EXPECT_TRUE(compiler.argumentmatch.matchedargs[k].empty()) << k;
    EXPECT_EQ(compiler.argumentmatch.matchedlayout[k], "") << k;
  }
}

TEST(SeparateArguments, MaskBitsBeyondThirtyOneAreAnInternalError) {
  startwithbuiltins();
  // An optional part takes one bit of the int32 mask. Bits 0 to 30 serve 31 parts; a thirty-second
  // would need the sign bit and must stop the compiler instead.
  for (int parts : {31, 32}) {
    resetid();
    compiler.tables.currentrecord.routinekind = 2;
    compiler.tables.currentrecord.argcount = (int16)parts;
    std::string layout;
    for (int i = 0; i < parts; i++) layout += "[?]";
    compiler.tables.currentrecord.arglayout = layout;
    int32 mask = 0;
    // Called directly and with no words: the limit depends on the layout and not on what the
    // statement contains, and the error is raised instead of being left in layouterrorflag.
    std::string message = compileerrorof([&] { separatearguments({}, 1, 0, mask); });
    // rfind with position 0 tests for a prefix, so the reference after the colon is not compared.
    if (parts == 31) EXPECT_EQ(message, "");
    else EXPECT_EQ(message.rfind("Compiler error (check for syntax errors) (Reference:", 0), 0u) << message;
  }
}

TEST(SeparateArguments, DebugReport) {
  startwithbuiltins();
  std::string path = std::string(ZELV_BUILD_DIR) + "/separatearguments_debug.txt";
  compiler.debugmode = 1;
  ASSERT_TRUE(openfragment(Fragment::Trace, path, COMPILERFILE_OUTPUT));
  resetid();
  compiler.tables.currentrecord.arglayout = "?{TO}?";
  compiler.tables.currentrecord.argcount = 2;
  match("1 TO 2");
  // Closed before reading, so that buffered text reaches the file. debugmode is reset because
  // later tests use the same compiler object.
  closefragment(Fragment::Trace);
  compiler.debugmode = 0;
  // Binary mode keeps the "\r\n" pairs at which the loop below splits.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::string all = text.str();
  for (size_t p = 0, q; (q = all.find("\r\n", p)) != std::string::npos; p = q + 2)
    lines.push_back(all.substr(p, q - p));
  // Removed before the checks, so that a failing ASSERT leaves no file behind.
  std::remove(path.c_str());
  // Three reports have a title and 3 * 7 lines, seven for each of the layout's pieces ?, {TO} and
  // ?. The last has a title and one line per piece: 66 + 4 = 70.
  ASSERT_EQ(lines.size(), 3u * (1 + 3 * 7) + 1 + 3);
  EXPECT_EQ(lines[0], "--------SEPERATE ARGUMENTS REPORT #1:1--------");
  EXPECT_EQ(lines[8], zone(2, "OPT=\"TO\""));
  EXPECT_EQ(lines[9], zone(2, "OPTWORDS= 1 "));
  EXPECT_EQ(lines[10], zone(2, "T= 1 "));
  EXPECT_EQ(lines[22], "--------SEPERATE ARGUMENTS REPORT #1:2--------");
  EXPECT_EQ(lines[33], zone(2, "DONTPASS= 1 "));
  EXPECT_EQ(lines[44], "--------SEPERATE ARGUMENTS REPORT #1:3--------");
  EXPECT_EQ(lines[66], "--------SEPERATE ARGUMENTS REPORT #2--------");
  EXPECT_EQ(lines[67], zone(1, "1"));
  EXPECT_EQ(lines[69], zone(3, "2"));
}

}  // namespace
