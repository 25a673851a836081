// The registered built-in records: their number and order, the counts of their
// kinds, the shape of their layouts, a few records field by field, and the record
// that a statement or an expression finds.
#include <map>
#include <set>
#include "builtins_test.h"

namespace {

// Each comparison adds 0 or 1, so "?{TO}?" gives 2. The layout test adds this number to
// countchoices to predict argcount.
int32 countquestionmarks(const std::string &s) {
  int32 n = 0;
  for (char c : s) n += c == '?';
  return n;
}

// Choices of two or more alternatives in a layout.
int32 countchoices(const std::string &s) {
  int32 n = 0;
  for (size_t i = s.find('{'); i != std::string::npos; i = s.find('{', i + 1)) {
    size_t close = s.find('}', i);
    // A group counts once however many bars it holds. A plain word group such as {AS} counts
    // nothing, because a choice fills one argument with a number while a fixed word fills none.
    if (s.substr(i, close - i).find('|') != std::string::npos) n++;
  }
  return n;
}

TEST(RegisterBuiltins, FillsEntriesOneToLast) {
  startwithbuiltins();
  // An ASSERT, because the lines below index the table up to 282 and would otherwise read entries
  // that were not filled.
  ASSERT_EQ(compiler.tables.idcount, 282);
  const IdEntry &first = compiler.tables.idtable[1];
  EXPECT_EQ(first.lookupname, "ASC");
  EXPECT_EQ(first.routinekind, 2);
  EXPECT_EQ(first.runtimename, "sub_stub");
  const IdEntry &last = compiler.tables.idtable[282];
  EXPECT_EQ(last.lookupname, "LPOS");
  EXPECT_EQ(last.routinekind, 1);
  EXPECT_EQ(last.runtimename, "func_lpos");
  for (int32 i = 1; i <= 282; i++) {
    const IdEntry &e = compiler.tables.idtable[i];
    EXPECT_EQ(e.builtinflag, 1) << i;
    EXPECT_EQ(e.ownernumber, 0) << i;
    EXPECT_TRUE(e.ownername.empty()) << i;
    EXPECT_EQ(e.displayname, e.lookupname) << i;
    // The row behind an entry has to carry the entry's own index, so a row inserted or moved
    // without renumbering shows up here.
    EXPECT_EQ(builtinrow(i)->number, i);
  }
  EXPECT_EQ(compiler.builtinregistration, 0);
}

TEST(RegisterBuiltins, ProgramIdentifiersStartAfterTheTableInEveryPass) {
  // The second round repeats the start on a used compiler: an X left over from the first round
  // would push the new index past 283.
  for (int pass = 0; pass < 2; pass++) {
    startwithbuiltins();
    resetid();
    // currentrecord is the staging record: its fields are filled first, and registerid then enters
    // it at 282 + 1 = 283.
    compiler.tables.currentrecord.lookupname = "X";
    compiler.tables.currentrecord.vartype = TYPESINGLE;
    registerid();
    EXPECT_EQ(compiler.tables.currentrecordindex, 283);
  }
}

TEST(RegisterBuiltins, CountsOfTheTable) {
  startwithbuiltins();
  int32 functions = 0, subs = 0, layouts = 0, functionlayouts = 0, sublayouts = 0, required = 0, optional = 0,
        followrules = 0, substubs = 0, funcstubs = 0, blank = 0, blanksubs = 0, argumenttype = 0;
  std::map<std::string, int32> perkeyword;
  for (int32 i = 1; i <= 282; i++) {
    // Kind 1 counts as a function and anything else as a sub, so the two totals must add up to the
    // whole table: 162 + 120 = 282.
    const IdEntry &e = compiler.tables.idtable[i];
    (e.routinekind == 1 ? functions : subs)++;
    if (!e.arglayout.empty()) {
      layouts++;
      (e.routinekind == 1 ? functionlayouts : sublayouts)++;
    }
    required += e.requiredsuffix == "$";
    optional += e.optionalsuffix == "$";
    followrules += !e.followword.empty() || !e.notfollowword.empty();
    substubs += e.runtimename == "sub_stub";
    funcstubs += e.runtimename == "func_stub";
    if (e.runtimename.empty()) {
      blank++;
      blanksubs += e.routinekind == 2;
    }
    argumenttype += e.routinekind == 1 && e.returntype == -1;
    // A function and a statement, or several forms of a statement, can share a lookup name: ASC
    // stands at 1 as a statement and at 270 as a function.
    perkeyword[e.lookupname]++;
  }
  int32 shared = 0;
  for (auto &k : perkeyword) shared += k.second >= 2;
  EXPECT_EQ(functions, 162);
  EXPECT_EQ(subs, 120);
  // 282 records under 248 names leave 34 surplus records, spread over the 31 names that occur
  // twice or more.
  EXPECT_EQ(perkeyword.size(), 248u);
  EXPECT_EQ(shared, 31);
  EXPECT_EQ(layouts, 108);
  EXPECT_EQ(functionlayouts, 44);
  EXPECT_EQ(sublayouts, 64);
  EXPECT_EQ(required, 35);
  EXPECT_EQ(optional, 1);
  EXPECT_EQ(followrules, 10);
  EXPECT_EQ(substubs, 19);
  EXPECT_EQ(funcstubs, 4);
  EXPECT_EQ(blank, 28);
  // Zero here means that the 28 records without a runtime name are all functions.
  EXPECT_EQ(blanksubs, 0);
  EXPECT_EQ(argumenttype, 4);
}

TEST(RegisterBuiltins, LayoutsOfferExactlyTheArgumentPositions) {
  startwithbuiltins();
  for (int32 i = 1; i <= 282; i++) {
    const IdEntry &e = compiler.tables.idtable[i];
    // The types are checked before the skip below, so records without a layout are covered too.
    // argtypes counts from 0, unlike the entries.
    for (int32 a = 0; a < e.argcount; a++) EXPECT_NE(e.argtypes[a], 0) << i;
    if (e.arglayout.empty()) continue;
    // For OPEN, three question marks and three groups with bars make 6, while {AS} and {LEN =} add
    // nothing.
    EXPECT_EQ(e.argcount, countquestionmarks(e.arglayout) + countchoices(e.arglayout)) << i;
    EXPECT_EQ(e.arglayout.find('\\'), std::string::npos) << i;
    if (e.routinekind == 1) {
      // A function layout marks one argument that may be left out: the first "?]".
      EXPECT_NE(e.arglayout.find("?]"), std::string::npos) << i;
    }
  }
}

TEST(RegisterBuiltins, RecordsFieldByField) {
  startwithbuiltins();
  const IdEntry &putimage = compiler.tables.idtable[90];
  EXPECT_EQ(putimage.lookupname, "_PUTIMAGE");
  EXPECT_EQ(putimage.argcount, 10);
  const int32 d = 0x20000040, l = 32;
  const int32 want[10] = {d, d, d, d, l, l, d, d, d, d};
  for (int a = 0; a < 10; a++) EXPECT_EQ(putimage.argtypes[a], want[a]) << a;

  const IdEntry &open = compiler.tables.idtable[212];
  EXPECT_EQ(open.runtimename, "sub_open");
  EXPECT_EQ(open.arglayout, "?[{FOR RANDOM|FOR BINARY|FOR INPUT|FOR OUTPUT|FOR APPEND}]"
                            "[{ACCESS READ WRITE|ACCESS READ|ACCESS WRITE}]"
                            "[{SHARED|LOCK READ WRITE|LOCK READ|LOCK WRITE}]{AS}[#]?[{LEN =}?]");
  EXPECT_EQ(open.argcount, 6);
  EXPECT_EQ(open.argtypes[0], 0x40000000);

  const IdEntry &get = compiler.tables.idtable[205];
  EXPECT_EQ(get.argtypes[2], -4);
  const IdEntry &graphicsget = compiler.tables.idtable[208];
  EXPECT_EQ(graphicsget.runtimename, "sub_graphics_get");
  // The bracket is what parts this record from the file form: GET followed by "(" finds 208, while
  // GET # 1 finds 205.
  EXPECT_EQ(graphicsget.followword, "(");
  EXPECT_EQ(graphicsget.argtypes[4], -3);
  EXPECT_EQ(graphicsget.argtypes[5], 0x10000020);
  EXPECT_EQ(graphicsget.argtypes[0], 0x20000100);

  const IdEntry &clipboard = compiler.tables.idtable[60];
  EXPECT_EQ(clipboard.lookupname, "_CLIPBOARD");
  EXPECT_EQ(clipboard.requiredsuffix, "$");
  EXPECT_EQ(clipboard.arglayout, "=?");

  const IdEntry &sgn = compiler.tables.idtable[182];
  EXPECT_EQ(sgn.argtypes[0], -1);
  EXPECT_EQ(sgn.returntype, 32);
  EXPECT_EQ(compiler.tables.idtable[188].returntype, -1);           // EXP
  EXPECT_EQ(compiler.tables.idtable[218].argtypes[0], 0x20000020);  // MKS$
  EXPECT_EQ(compiler.tables.idtable[193].returntype, 64);           // _ROUND
  EXPECT_EQ(compiler.tables.idtable[65].optionalsuffix, "$");
  // A word that must not follow: DEF FNA finds 18, but DEF SEG has to pass it over and reach 242.
  // VIEW and VIEW PRINT part the same way, at 260 and 261.
  EXPECT_EQ(compiler.tables.idtable[18].notfollowword, "SEG");
  EXPECT_EQ(compiler.tables.idtable[260].notfollowword, "PRINT");
  EXPECT_EQ(compiler.tables.idtable[243].runtimename, "sin");
  EXPECT_EQ(compiler.tables.idtable[246].runtimename, "atan");
  EXPECT_EQ(compiler.tables.idtable[254].argcount, 0);  // BEEP
  EXPECT_EQ(compiler.tables.idtable[254].returntype, 0);
}

TEST(RegisterBuiltins, OffsetResultFollowsTheTargetWordSize) {
  startwithbuiltins(64);
  EXPECT_EQ(compiler.tables.idtable[238].lookupname, "_OFFSET");
  // The low part of the type follows the word size: 0x40 is 64 and the 0x20 below is 32, while the
  // upper bits stay the same.
  EXPECT_EQ(compiler.tables.idtable[238].returntype, 0x10100040);
  startwithbuiltins(32);
  EXPECT_EQ(compiler.tables.idtable[238].returntype, 0x10100020);
}

TEST(RegisterBuiltins, EntersEachRecordIntoTheNameHash) {
  startwithbuiltins();
  // reference is the table index. A name with several records gives the lowest of them: OPEN gives
  // 211 although 212 exists, and ASC gives 1 although 270 exists. The flags tell the kinds apart,
  // 65 for the statements and 129 for the functions.
  struct Case {
    const char *name;
    int32 reference, flags;
  } cases[] = {{"ASC", 1, 65}, {"LPOS", 282, 129}, {"_NEWIMAGE", 78, 129}, {"OPEN", 211, 65}};
  for (const Case &c : cases) {
    int32 flags = 0, reference = 0;
    ASSERT_NE(HashLookup(c.name, HASHFLAG_SUB | HASHFLAG_FUNCTION, flags, reference), 0) << c.name;
    EXPECT_EQ(reference, c.reference) << c.name;
    EXPECT_EQ(flags, c.flags) << c.name;
  }
}

TEST(RegisterBuiltins, StatementsFindTheirRecord) {
  startwithbuiltins();
  // Entry 0 means that no record fits: COMMAND exists as the function COMMAND$ but not as a
  // statement. Between records of one name the next word can decide, as in SHELL _HIDE, or a comma
  // outside brackets: OPEN m$ , # 1 takes 211, but the comma inside f$ ( 1 , 2 ) leaves 212.
  struct Case {
    const char *statement;
    int32 entry;
  } cases[] = {
      {"SHELL _DONTWAIT c$", 146},
      {"SHELL _HIDE c$", 145},
      {"SHELL c$", 144},
      {"SHELL", 144},
      {"GET ( 0 , 0 ) - ( 9 , 9 ) , a", 208},
      {"GET STEP ( 0 , 0 ) - ( 9 , 9 ) , a", 207},
      {"get step ( 0 , 0 ) - ( 9 , 9 ) , a", 207},
      {"GET # 1 , 5 , v", 205},
      {"GET 1 , , x", 205},
      {"PUT ( 10 , 10 ) , a , PSET", 210},
      {"PUT STEP ( 0 , 0 ) , a", 209},
      {"PUT # 1 , , x", 206},
      {"DEF SEG = 0", 242},
      {"DEF FNA ( x ) = x", 18},
      {"VIEW PRINT 5 TO 20", 261},
      {"VIEW", 260},
      {"TIMER ON", 57},
      {"SCREEN 12", 267},
      {"_SOURCE 1", 82},
      {"_PALETTECOLOR 1 , 2", 101},
      {"ENVIRON x$", 69},
      {"PRINT x", 280},
      {"LPRINT x", 281},
      {"KEY ( 1 ) ON", 39},
      {"OPEN f$ FOR OUTPUT AS # 1", 212},
      {"OPEN m$ , # 1 , f$", 211},
      {"OPEN f$ ( 1 , 2 ) FOR INPUT AS 1", 212},
      {"_CLIPBOARD$ = t$", 60},
      {"TIME$ = t$", 196},
      {"COMMAND", 0},
      {"TRON", 15},
  };
  for (const Case &c : cases) EXPECT_EQ(statementrecord(c.statement), c.entry) << c.statement;
}

TEST(RegisterBuiltins, ExpressionsFindTheirRecord) {
  startwithbuiltins();
  // A required suffix is part of the match: MKI gives 0 and MKI$ gives 216. The same word can lead
  // elsewhere than in a statement: TIMER gives 255 here and 57 there.
  struct Case {
    const char *name;
    int32 entry;
  } cases[] = {
      {"ENVIRON$", 68},
      {"ENVIRON", 0},
      {"_CONNECTIONADDRESS", 65},
      {"_CONNECTIONADDRESS$", 65},
      {"COMMAND$", 147},
      {"COMMAND", 0},
      {"MKI", 0},
      {"MKI$", 216},
      {"VARPTR$", 236},
      {"VARPTR", 237},
      {"_SOURCE", 84},
      {"_PALETTECOLOR", 100},
      {"TIMER", 255},
      {"SCREEN", 174},
      {"ASC", 270},
      {"MID$", 231},
      {"_DEVICE$", 30},
      {"_DEVICE", 0},
      {"INPUT$", 168},
      {"_FULLSCREEN", 59},
  };
  for (const Case &c : cases) EXPECT_EQ(functionrecord(c.name), c.entry) << c.name;
}

}  // namespace
