// The records of global.txt's lines, as the compiler's writers leave them for a
// build in parts: a large program's every file-level line is recorded, so that it
// splits and its parts declare each variable extern; a line no writer recorded
// keeps it in one unit.
#include <algorithm>
#include "main_test.h"

namespace {

class GlobalRecordsTest : public ConsoleCompileTest {
 protected:
  // A program of 30 routines past the bound of a large main module, with a
  // TYPE, shared variables of several kinds, a STATIC one, DATA that a RESTORE
  // finds by label, and a main module long enough to be cut, whose statics
  // (the formats of PRINT USING) the cut moves to the file level.
  static std::string program() {
    std::string text = "TYPE point\n  x AS LONG\n  y AS LONG\nEND TYPE\n"
                       "DIM SHARED total AS LONG, p AS point, names(10) AS STRING, msg AS STRING\n"
                       "RESTORE more\nREAD total\n";
    for (int k = 1; k <= 30; k++) text += "work" + std::to_string(k) + "\n";
    for (int k = 1; k <= 300; k++) text += "PRINT USING \"###\"; total + " + std::to_string(k) + "\n";
    text += "PRINT total\nSYSTEM\nmore:\nDATA 5\n";
    for (int k = 1; k <= 30; k++) {
      text += "SUB work" + std::to_string(k) + "\n  SHARED late" + std::to_string(k) + " AS INTEGER\n";
      text += "  STATIC calls AS LONG\n  calls = calls + 1\n";
      for (int j = 1; j <= 24; j++)
        text += "  total = total + " + std::to_string(j) + ": p.x = total: names(" + std::to_string(j % 10) +
                ") = STR$(total): msg = msg + names(" + std::to_string(j % 10) + ")\n";
      text += "END SUB\n";
    }
    return text;
  }
};

TEST_F(GlobalRecordsTest, EveryGlobalLineIsRecordedAndAnUnrecordedOneKeepsOneUnit) {
  keepfilesinmemory(compiler.mainmodule.tempfolder);  // as a build keeps them
  ASSERT_EQ(compile(program()), "");
  endofcompile();
  generatedpasses();
  ASSERT_GT(buildunits(), 1) << generatedtext("global.txt");
  EXPECT_TRUE(std::any_of(compiler.routines.routines.begin(), compiler.routines.routines.end(),
                          [](const RoutineRecord &r) { return r.segment && r.of.empty(); }));
  std::string header = generatedtext("parts.h");
  for (const char *d :
       {"extern char *g_tmp_udt_POINT;|", "extern int32 *__LONG_TOTAL;|", "extern void *__UDT_P;|",
        "extern ptrszint *__ARRAY_STRING_NAMES;|", "extern vxs *__STRING_MSG;|", "extern int16 *__INTEGER_LATE7;|",
        "extern ptrszint data_at_LABEL_MORE;|", "extern ptrszint data_size;|", "extern uint8 *data;|"})
    EXPECT_NE(header.find(d), std::string::npos) << d << "\n" << header;
  // The formats of PRINT USING that the cut moved out of the main module.
  EXPECT_NE(generatedtext("global.txt").find("|vxs *print_using_format"), std::string::npos);
  EXPECT_NE(header.find("|extern vxs *print_using_format"), std::string::npos) << header;

  // A line that reaches global.txt without a record.
  ASSERT_EQ(compile(program()), "");
  endofcompile();
  int32 f = compilerfreefile();
  ASSERT_TRUE(compilerfileopen(f, "./internal/temp/global.txt", COMPILERFILE_APPEND));
  compilerfileprint(f, "int32 unrecorded;");
  compilerfileclose(f);
  generatedpasses();
  EXPECT_EQ(buildunits(), 0);
  EXPECT_FALSE(std::ifstream("internal/temp/parts.txt"));
  EXPECT_FALSE(std::ifstream("internal/temp/parts.h"));
  keepfilesinmemory("");
}

}  // namespace
