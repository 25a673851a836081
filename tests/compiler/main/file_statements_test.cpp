// FIELD, OPEN (both forms), CLOSE and RESET compiled by the main pass: their
// generated calls, layouts and compile errors.
#include "maintest.h"

// Each row pairs a program line with pieces of the C++ it must produce; the array rows stop
// partway through a call, so only its start is pinned. The final argument of sub_open_gwbasic,
// sub_open and sub_close tells whether the optional value before it was given: a record length of
// 64 yields "64 ,1", while leaving it out yields "NULL,0".
TEST_F(MainPassTest, FieldOpenAndClose) {
  expectgenerated({
      {"FIELD 1, 10 AS a$, 20 AS b$",
       {"field_new( 1 );", "field_add(__STRING_A, 10 );", "field_add(__STRING_B, 20 );"}},
      {"FIELD #1, 10 AS a$, 20 AS b$",
       {"field_new( 1 );", "field_add(__STRING_A, 10 );", "field_add(__STRING_B, 20 );"}},
      {"DIM z$(5): FIELD #1, 10 AS z$(3)", {"field_new( 1 );", "field_add(((vxs*)(((uint64*)(__ARRAY_STRING_Z[0]))"}},
      // An AS inside brackets of the width does not end it.
      {"FIELD #1, LEN(\"ab AS\") AS c$", {"field_new( 1 );", "field_add(__STRING_C,"}},
      {"OPEN m$, #1, f$", {"sub_open_gwbasic(__STRING_M, 1 ,__STRING_F,NULL,0);"}},
      {"OPEN \"r\", 2, f$, 64", {"sub_open_gwbasic(vxs_new_txt_len(\"r\",1), 2 ,__STRING_F, 64 ,1);"}},
      // Commas inside brackets leave the classic form.
      {"DIM g$(3, 3): OPEN g$(1, 2) FOR INPUT AS #1", {"sub_open(((vxs*)(((uint64*)(__ARRAY_STRING_G[0]))"}},
      {"OPEN \"x\" FOR RANDOM AS #2 LEN = 20", {"sub_open(vxs_new_txt_len(\"x\",1), 1 ,NULL,NULL, 2 , 20 ,1);"}},
      {"CLOSE", {"sub_close(NULL,0);"}},
      {"RESET", {"sub_close(NULL,0);"}},
      {"CLOSE 1, #2", {"sub_close( 1 ,1);", "sub_close( 2 ,1);"}},
      {"CLOSE 1,", {"sub_close( 1 ,1);"}},
      {"CLOSE 1, #", {"sub_close( 1 ,1);"}},
  });
  // CLOSE # alone closes nothing.
  ASSERT_EQ(compile("CLOSE #\r\n"), "");
  // A clean compile alone would not show that the call is absent, so the generated text is
  // searched for it.
  EXPECT_EQ(read_file("internal/temp/main.txt").find("sub_close"), std::string::npos);
  fresh();
  // One message covers a missing number, width, AS or variable, and also a target that is not a
  // string variable; a fixed length string has its own.
  const char *field = "Expected FIELD #filenumber, characters AS variable$, ...";
  // For CLOSE, an empty item is an error only when a comma follows it: "CLOSE #, 1" fails here,
  // while "CLOSE 1, #" compiles above.
  expecterrors({
      {"FIELD 1", field},
      {"FIELD #, 10 AS a$", field},
      {"FIELD , 10 AS a$", field},
      {"FIELD #1,", field},
      {"FIELD #1, 10 a$", field},
      {"FIELD #1, AS a$", field},
      {"FIELD #1, 10 AS", field},
      {"FIELD #1, 10 AS n%", field},
      {"FIELD #1, 10 AS \"x\"", field},
      {"DIM f AS STRING * 10: FIELD #1, 10 AS f", "Fixed length strings cannot be used in a FIELD statement"},
      {"RESET 1", "Syntax error"},
      {"CLOSE 1 #2", "Unexpected #"},
      {"CLOSE # #1", "Unexpected #"},
      {"CLOSE , 1", "Expected expression before ,"},
      {"CLOSE #, 1", "Expected expression before ,"},
  });
}

// Layout capitalises keywords and spaces out separators but keeps what was typed: the optional #
// is neither added nor dropped, and the trailing comma of "close 3," stays.
TEST_F(MainPassTest, LayoutOfFileStatements) {
  expectlayouts({
      {"field 1,10 as a$,20 as b$", "FIELD 1, 10 AS a$, 20 AS b$"},
      {"field #1,10 as c$", "FIELD #1, 10 AS c$"},
      {"close 1,#2", "CLOSE 1, #2"},
      {"close 3,", "CLOSE 3,"},
      {"reset", "RESET"},
      {"input #1,x%,y$", "INPUT #1, x%, y$"},
      {"line input #1,l$", "LINE INPUT #1, l$"},
      {"input \"n\";k%", "INPUT \"n\"; k%"},
  });
}
