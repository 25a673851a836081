// The identifier table: registration, growth, the clash rules, and findid's scopes,
// suffixes and following words.
#include <gtest/gtest.h>
#include "compile_start.h"

namespace {

// Declares as declarevariable would: a scalar (or array) with a required or optional suffix.
int32 declare(const std::string &name, int32 type, const std::string &required, const std::string &optional = "",
              bool array = false, int32 bytesize = 0) {
  // resetid comes first so that fields not set here do not carry over from the previous
  // declaration. The fields are then written through a reference to the global current record,
  // which registerid reads.
  resetid();
  IdEntry &e = compiler.tables.currentrecord;
  e.lookupname = name;
  if (array) e.arrayelementtype = type;
  else e.vartype = type;
  e.requiredsuffix = required;
  e.optionalsuffix = optional;
  e.bytesize = bytesize;
  registerid();
  // registerid leaves the index of the new table entry here, and the tests compare later lookups
  // with it.
  return compiler.tables.currentrecordindex;
}

// Registers a built-in routine of kind 1 (function) or 2 (statement). A follow word must come next
// in the source for the record to match; a notfollow word must not.
int32 builtin(const std::string &name, int16 kind, const std::string &required = "", const std::string &follow = "",
              const std::string &notfollow = "") {
  compiler.builtinregistration = 1;
  resetid();
  IdEntry &e = compiler.tables.currentrecord;
  e.lookupname = name;
  e.routinekind = kind;
  e.requiredsuffix = required;
  e.followword = follow;
  e.notfollowword = notfollow;
  registerid();
  // Cleared again at once, since any later declaration would otherwise count as built-in and skip
  // the name and clash checks.
  compiler.builtinregistration = 0;
  return compiler.tables.currentrecordindex;
}

// Registers a user routine, kind 1 for a FUNCTION and 2 for a SUB. Unlike builtin(), it passes
// through the name and clash checks and so may throw CompileError.
int32 routine(const std::string &name, int16 kind, const std::string &optional = "") {
  resetid();
  compiler.tables.currentrecord.lookupname = name;
  compiler.tables.currentrecord.routinekind = kind;
  compiler.tables.currentrecord.optionalsuffix = optional;
  registerid();
  return compiler.tables.currentrecordindex;
}

// Sets the scope for later declarations and lookups. Number and name belong together; 0 with an
// empty name is the main level. Nothing restores the old scope, so a test that needs the main
// level again must ask for it.
void entersub(int32 number, const std::string &name) {
  compiler.pass.currentsubnumber = number;
  compiler.pass.currentsubname = name;
}

TEST(IdTable, RegistrationFillsRecordAndHash) {
  startcompile();
  resetid();
  compiler.tables.currentrecord.lookupname = "myVar";
  compiler.tables.currentrecord.vartype = TYPELONG;
  // registerid copies this flag into the record, so it is set only around the call; left on, it
  // would make later declarations shared too.
  compiler.line.statement.shareddeclaration = 1;
  registerid();
  compiler.line.statement.shareddeclaration = 0;
  const IdEntry &e = compiler.tables.idtable[1];
  EXPECT_EQ(compiler.tables.currentrecordindex, 1);
  EXPECT_EQ(compiler.tables.idcount, 1);
  // Lookups use the upper-case name, while the spelling of the declaration is kept for display.
  EXPECT_EQ(e.lookupname, "MYVAR");
  EXPECT_EQ(e.displayname, "myVar");
  EXPECT_EQ(e.sharedflag, 1);
  EXPECT_EQ(e.staticflag, 0);
  int32 f = 0, r = 0;
  EXPECT_EQ(HashLookup("MYVAR", 1, f, r), 1);
  // The returned flags are a sum: 2048 for a scalar variable plus 1, which every entry here
  // carries. In the same way a SUB gives 64 + 1, a FUNCTION 128 + 1 and an array 4096 + 1. The
  // reference r is the table index.
  EXPECT_EQ(f, 2049);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(HashLookup("SUBX", 64, f, r), 0);
  routine("SUBX", 2);
  EXPECT_EQ(HashLookup("SUBX", 64, f, r), 1);
  EXPECT_EQ(f, 65);
  routine("FUNX", 1);
  EXPECT_EQ(HashLookup("FUNX", 128, f, r), 1);
  EXPECT_EQ(f, 129);
  compiler.line.statement.staticdeclaration = 1;
  declare("ARR", TYPEINTEGER, "", "%", true);
  compiler.line.statement.staticdeclaration = 0;
  // ARR is the fourth registration, after MYVAR, SUBX and FUNX.
  EXPECT_EQ(compiler.tables.idtable[4].staticflag, 1);
  EXPECT_EQ(HashLookup("ARR", 4096, f, r), 1);
  EXPECT_EQ(f, 4097);
}

TEST(IdTable, BuiltinRecords) {
  startcompile();
  // No name test and no clash check: several records of one keyword coexist.
  int32 a = builtin("PRINT", 2, "", "USING");
  int32 b = builtin("PRINT", 2, "", "", "USING");
  // A user name with a single leading underscore or a trailing one would be refused; a built-in
  // one is accepted.
  int32 c = builtin("_hidden_", 1);
  EXPECT_EQ(compiler.tables.idtable[a].builtinflag, 1);
  EXPECT_EQ(compiler.tables.idtable[b].builtinflag, 1);
  EXPECT_EQ(compiler.tables.idtable[c].builtinflag, 1);
  EXPECT_EQ(compiler.tables.currentrecord.builtinflag, 0);  // only the table copy is marked
  EXPECT_EQ(compiler.tables.idcount, 3);
}

TEST(IdTable, GrowthKeepsRecords) {
  startcompile();
  // 1025 records go one past 1024, which forces the table to grow to 2048.
  for (int32 i = 1; i <= 1025; i++) declare("V" + std::to_string(i), TYPELONG, "&");
  EXPECT_EQ(compiler.tables.idcapacity, 2048);
  // Records are numbered from 1, so the table needs one slot more than its capacity. The side
  // tables below keep two more and must grow along with it.
  EXPECT_EQ(compiler.tables.idtable.size(), 2049u);
  EXPECT_EQ(compiler.tables.idneedscmem.size(), 2050u);
  EXPECT_EQ(compiler.tables.idcmemargs.size(), 2050u);
  EXPECT_EQ(compiler.tables.iduseddimensions.size(), 2050u);
  EXPECT_EQ(compiler.tables.idtable[1].lookupname, "V1");
  // The records on both sides of the growth step are checked.
  EXPECT_EQ(compiler.tables.idtable[1024].lookupname, "V1024");
  EXPECT_EQ(compiler.tables.idtable[1025].lookupname, "V1025");
}

TEST(IdTable, GetId) {
  startcompile();
  declare("A", TYPELONG, "&");
  declare("B", TYPEINTEGER, "%");
  getid(1);
  EXPECT_EQ(compiler.tables.currentrecord.lookupname, "A");
  EXPECT_EQ(compiler.tables.currentrecordindex, 1);
  // An index below the table raises an error before anything is loaded, so the current record
  // stays the one fetched before.
  EXPECT_EQ(compileerrorof([] { getid(-1); }), "-1 passed to getid!");
  EXPECT_EQ(compiler.tables.currentrecordindex, 1);
}

// Clash rules: each row declares "first" and then "second" in the given scopes.
TEST(IdTable, ClashTable) {
  struct Decl {
    std::string name;
    int32 type = 0;
    std::string required = "", optional = "";
    bool array = false;
    int32 bytesize = 0;
    int32 sub = 0;  // 0 main level, else the SUB's number
  };
  // One pair of declarations and whether the second is refused; the first must succeed in every
  // row.
  struct Row {
    const char *what;
    Decl first, second;
    bool refused;
  };
  // A fixed-length string also needs its length in bytesize, next to the suffix "$10".
  const int32 FIXED = TYPESTRING + ISFIXEDLENGTH;
  // Two names clash when one spelling could mean both. A type given with AS leaves the suffix
  // optional, so two such variables both answer to plain "a" and the second is refused. "a%" and
  // "a&" both require their suffix and can live together. Scalars and arrays are kept apart, and
  // so are the main level and a SUB.
  Row rows[] = {
      {"DIM a AS INTEGER, DIM a AS LONG", {"A", TYPEINTEGER, "", "%"}, {"A", TYPELONG, "", "&"}, true},
      {"DIM a%, DIM a&", {"A", TYPEINTEGER, "%"}, {"A", TYPELONG, "&"}, false},
      {"DIM a%, DIM a%", {"A", TYPEINTEGER, "%"}, {"A", TYPEINTEGER, "%"}, true},
      {"DIM a AS INTEGER, DIM a%", {"A", TYPEINTEGER, "", "%"}, {"A", TYPEINTEGER, "%"}, true},
      {"main a, SUB a", {"A", TYPEINTEGER, "", "%"}, {"A", TYPEINTEGER, "", "%", false, 0, 1}, false},
      {"s$, DIM s AS STRING * 10", {"S", TYPESTRING, "$"}, {"S", FIXED, "", "$10", false, 10}, true},
      {"s$, DIM s$10", {"S", TYPESTRING, "$"}, {"S", FIXED, "$10", "", false, 10}, false},
      {"scalar and array", {"A", TYPEINTEGER, "", "%"}, {"A", TYPEINTEGER, "", "%", true}, false},
      {"DIM a(), DIM a() AS LONG", {"A", TYPEINTEGER, "", "%", true}, {"A", TYPELONG, "", "&", true}, true},
      {"DIM a%(), DIM a&()", {"A", TYPEINTEGER, "%", "", true}, {"A", TYPELONG, "&", "", true}, false},
      {"DIM a%(), DIM a%()", {"A", TYPEINTEGER, "%", "", true}, {"A", TYPEINTEGER, "%", "", true}, true},
  };
  for (const Row &row : rows) {
    // A new compiler for each row, so that names from earlier rows cannot cause a clash.
    startcompile();
    auto run = [](const Decl &d) {
      // The scope is set before declaring because registration works in the scope current at that
      // moment.
      entersub(d.sub, d.sub ? "SUB_X" : "");
      declare(d.name, d.type, d.required, d.optional, d.array, d.bytesize);
    };
    run(row.first);
    // Only the second declaration is wrapped; an error in the first would escape and fail the
    // test.
    EXPECT_EQ(compileerrorof([&] { run(row.second); }), row.refused ? "Name already in use" : "") << row.what;
  }
}

TEST(IdTable, ClashWithBuiltinsAndReservedWords) {
  struct Row {
    const char *what;
    std::string name, required, optional;
    bool refused;
  };
  // A function clashes only with names of its own kind: LEFT$ blocks string names and ABS blocks
  // numeric ones. A statement such as BEEP blocks the plain name, but WIDTH is an exception. PRINT
  // is not among the four built-ins registered below, so its refusal comes from the reserved
  // words, and a "$" suffix avoids it.
  Row rows[] = {
      {"plain numeric vs LEFT$", "LEFT", "", "!", false},
      {"LEFT$ variable vs LEFT$", "LEFT", "$", "", true},
      {"LEFT! variable vs LEFT$", "LEFT", "!", "", false},
      {"plain numeric vs ABS", "ABS", "", "!", true},
      {"ABS$ vs ABS", "ABS", "$", "", false},
      {"plain vs statement BEEP", "BEEP", "", "!", true},
      {"WIDTH vs statement WIDTH", "WIDTH", "", "!", false},
      {"plain vs reserved word", "PRINT", "", "!", true},
      {"string suffix vs reserved word", "PRINT", "$", "", false},
      {"plain string optional $ vs LEFT$", "LEFT", "", "$", true},
  };
  for (const Row &row : rows) {
    startcompile();
    builtin("LEFT", 1, "$");
    builtin("ABS", 1);
    builtin("BEEP", 2);
    builtin("WIDTH", 2);
    EXPECT_EQ(compileerrorof([&] { declare(row.name, TYPESINGLE, row.required, row.optional); }),
              row.refused ? "Name already in use" : "")
        << row.what;
  }
}

TEST(IdTable, ClashWithConstants) {
  startcompile();
  compiler.tables.constantscope.push_back(0);
  compiler.tables.constantset.push_back(1);
  // The constant is entered by hand, with hash flag 1024 marking the name as a CONST.
  HashInsert("LIMIT", 1024, 1);
  // A constant of the main level is also seen inside a SUB, so an ordinary variable there still
  // clashes with it.
  entersub(2, "SUB_DRAW");
  EXPECT_EQ(compileerrorof([] { declare("LIMIT", TYPESINGLE, "!"); }), "Name already in use");
  compiler.line.statement.localdeclaration = 1;  // a parameter or a STATIC variable
  EXPECT_EQ(compileerrorof([] { declare("LIMIT", TYPESINGLE, "!"); }), "");
  // Reset so that the array below passes because it is an array and not because it is local.
  compiler.line.statement.localdeclaration = 0;
  // Arrays and constants may share a name.
  EXPECT_EQ(compileerrorof([] { declare("LIMIT", TYPESINGLE, "!", "", true); }), "");
  // A user SUB may not take a CONST's name.
  EXPECT_EQ(compileerrorof([] { routine("LIMIT", 2); }), "Name already in use");
}

TEST(IdTable, RoutineClashes) {
  startcompile();
  EXPECT_EQ(compileerrorof([] { routine("PRINT", 2); }), "Name already in use");
  EXPECT_EQ(compileerrorof([] { routine("DRAWIT", 2); }), "");
  EXPECT_EQ(compileerrorof([] { routine("DRAWIT", 1); }), "");  // SUB and FUNCTION of one name
  EXPECT_EQ(compileerrorof([] { routine("DRAWIT", 2); }), "Name already in use");
  builtin("MID", 1, "$");
  // The built-in returns a string, so a FUNCTION MID without "$" is a different name. With "$" as
  // its optional suffix it collides.
  EXPECT_EQ(compileerrorof([] { routine("MID", 1); }), "");
  EXPECT_EQ(compileerrorof([] { routine("MID", 1, "$"); }), "Name already in use");
  EXPECT_EQ(compileerrorof([] { routine("2BAD", 2); }), "Invalid name");
  // idcount has already been raised when the name test fails, so it points at the slot meant for
  // 2BAD, which is still empty.
  EXPECT_EQ(compiler.tables.idtable[compiler.tables.idcount].lookupname, "");  // not stored
}

TEST(IdTable, FailedCheckLeavesRecordUnhashed) {
  startcompile();
  declare("A", TYPEINTEGER, "%");
  int32 before = compiler.tables.idcount;
  EXPECT_EQ(compileerrorof([] { declare("A", TYPEINTEGER, "%"); }), "Name already in use");
  // A clash is found later than a bad name: by then the record is counted and stored, but it has
  // not been entered in the hash table. Lookups therefore still lead to record 1 only.
  EXPECT_EQ(compiler.tables.idcount, before + 1);
  EXPECT_EQ(compiler.tables.idtable[before + 1].lookupname, "A");
  int32 f = 0, r = 0;
  EXPECT_EQ(HashLookup("A", 1, f, r), 1);
  EXPECT_EQ(r, 1);
}

// M is visible at the main level only, the shared S everywhere, and the second S only inside
// DRAWIT.
TEST(FindId, ScopesAndMatches) {
  startcompile();
  int32 mainonly = declare("M", TYPESINGLE, "!");
  compiler.line.statement.shareddeclaration = 1;
  int32 shared = declare("S", TYPESINGLE, "!");
  compiler.line.statement.shareddeclaration = 0;
  int32 sub = routine("DRAWIT", 2);
  // The table index of the SUB serves as the current SUB number.
  entersub(sub, "SUB_DRAWIT");
  int32 local = declare("S", TYPESINGLE, "!");
  EXPECT_EQ(findid("m!"), 0);
  // A failed lookup sets the index to -1, so callers must not go on using the record of an earlier
  // search.
  EXPECT_EQ(compiler.tables.currentrecordindex, -1);
  EXPECT_EQ(findid("drawit"), 1);
  EXPECT_EQ(compiler.tables.currentrecordindex, sub);
  // The result 2 says that a further match exists behind this one, here the shared S behind the
  // local S; 1 means there is no other.
  EXPECT_EQ(findid("s!"), 2);
  EXPECT_EQ(compiler.tables.currentrecordindex, local);
  // Every match, newest first; the last one stays in currentrecord.
  std::vector<int32> matches;
  // Each step of the iteration loads its match into the current record, so code in the loop body
  // must not rely on a record loaded before.
  for (int32 i : IdMatches("s!")) {
    EXPECT_EQ(compiler.tables.currentrecordindex, i);
    matches.push_back(i);
  }
  EXPECT_EQ(matches, (std::vector<int32>{local, shared}));
  EXPECT_EQ(compiler.tables.currentrecordindex, shared);
  // With no visible match the range is empty and a loop over it does not run.
  EXPECT_FALSE(IdMatches("m!").begin() != IdMatches("m!").end());
  // A pending error makes findid return at once.
  compiler.compileerrorflag = 1;
  EXPECT_EQ(findid("drawit"), 0);
  compiler.compileerrorflag = 0;
  // Back at the main level M is found again, which shows that the scope alone had hidden it.
  entersub(0, "");
  EXPECT_EQ(findid("M!"), 1);
  EXPECT_EQ(compiler.tables.currentrecordindex, mainonly);
}

TEST(FindId, SuffixRules) {
  startcompile();
  int32 req = declare("A", TYPEINTEGER, "%");
  int32 opt = declare("B", TYPEINTEGER, "", "%");
  int32 fixed = declare("S", TYPESTRING + ISFIXEDLENGTH, "", "$10", false, 10);
  int32 bit = declare("C", TYPEBIT, "`1");
  int32 ubit = declare("D", TYPEUBIT, "~`1");
  int32 longfixed = declare("L", TYPESTRING + ISFIXEDLENGTH, "$123456789", "", false, 123456789);
  // An index of -1 means no match. A required suffix must be written, so "a" misses a%, while an
  // optional one may be left out but not replaced: "b" and "b%" match, "b&" does not. "s$" reaches
  // a fixed-length string without its length, but a wrong length such as "s$5" fails. Long lengths
  // are compared in full, so dropping the last digit of 123456789 misses.
  struct {
    std::string name;
    int32 index;
  } rows[] = {
      {"a%", req},        {"a", -1},
      {"a&", -1},         {"b", opt},
      {"b%", opt},        {"b&", -1},
      {"s", fixed},       {"s$", fixed},
      {"s$10", fixed},    {"s$5", -1},
      {"c`", bit},        {"c`1", bit},
      {"d~`", ubit},      {"l$123456789", longfixed},
      {"l$12345678", -1}, {"\"x\",1", -1},
  };
  for (auto &r : rows) {
    int32 result = findid(r.name);
    EXPECT_EQ(compiler.tables.currentrecordindex, r.index) << r.name;
    // The return value and the index must agree: nonzero exactly when a record was found.
    EXPECT_EQ(result != 0, r.index != -1) << r.name;
  }
}

TEST(FindId, FollowingWord) {
  startcompile();
  // The trailing underscore is needed because using is a C++ keyword.
  int32 using_ = builtin("PRINT", 2, "", "USING");
  int32 plain = builtin("PRINT", 2, "", "", "USING");
  // The next word is handed to findid through this global. It serves one call only: findid empties
  // it, so the second search runs without a next word and picks the plain record.
  compiler.tables.findidnextword = "USING";
  findid("PRINT");
  EXPECT_EQ(compiler.tables.currentrecordindex, using_);
  EXPECT_EQ(compiler.tables.findidnextword, "");
  findid("PRINT");
  EXPECT_EQ(compiler.tables.currentrecordindex, plain);
  // A next word that neither record mentions leaves the plain one as the match, since it excludes
  // only USING.
  compiler.tables.findidnextword = "X";
  findid("print");
  EXPECT_EQ(compiler.tables.currentrecordindex, plain);
  // The matches of a name with its next word: the USING record first, then the plain one.
  std::vector<int32> matches;
  for (int32 i : IdMatches("PRINT", "USING")) matches.push_back(i);
  // The plain record is left out because USING is the word that must not follow it.
  EXPECT_EQ(matches, (std::vector<int32>{using_}));
  matches.clear();
  for (int32 i : IdMatches("PRINT")) matches.push_back(i);
  EXPECT_EQ(matches, (std::vector<int32>{plain}));
  // A string literal matches nothing.
  EXPECT_EQ(findid("\"abc\",3"), 0);
}

TEST(FindId, MakeIdReference) {
  startcompile();
  // Index and type are planted without registering anything, since makeidreference works from the
  // current record alone. It writes the index as decimal text and adds ISVARREF to the type.
  compiler.tables.currentrecordindex = 57;
  compiler.tables.currentrecord.vartype = TYPELONG;
  std::string ref;
  int32 type = 0;
  makeidreference(ref, type);
  EXPECT_EQ(ref, "57");
  EXPECT_EQ(type, TYPELONG + ISVARREF);
}

}  // namespace
