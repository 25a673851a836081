// FIELD, OPEN (both forms), CLOSE and RESET compiled by the main pass: their
// layouts and compile errors.
#include "tests/compiler/main/main_test.h"

// What FIELD, OPEN in both forms, CLOSE and RESET do is shown by the programs
// files/field_open_forms, open_close, random_records and sequential.
TEST_F(MainPassTest, FieldOpenAndClose) {
  const char *field = "Expected FIELD #filenumber, characters AS variable$, ...";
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

TEST_F(MainPassTest, LayoutOfFileStatements) {
  expectlayouts({
      {"field 1,10 as a$,20 as b$", "FIELD 1, 10 AS a$, 20 AS b$"},
      {"field #1,10 as c$", "FIELD #1, 10 AS c$"},
      {"close 1,#2", "CLOSE 1, #2"},
      {"close 3,", "CLOSE 3,"},
      {"close #", "CLOSE #"},
      {"close #1,#2,", "CLOSE #1, #2,"},
      {"close (1)+2,# 3", "CLOSE (1) + 2, #3"},
      {"reset", "RESET"},
      {"input #1,x%,y$", "INPUT #1, x%, y$"},
      {"line input #1,l$", "LINE INPUT #1, l$"},
      {"input \"n\";k%", "INPUT \"n\"; k%"},
  });
}
