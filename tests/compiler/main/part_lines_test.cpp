// The source positions of a program built in parts: each part's event checks and
// statement labels count from its own first ones, so that lines added to or
// removed from one routine leave the text of the later parts alone, while an
// error still reports the line of the whole program.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "compiler/main/main.h"
#include "tests/support/file_text.h"
#include "tests/compiler/main/main_test.h"
#include "tests/support/install_test.h"
#include "tests/support/kept_folder.h"

namespace {

TEST(PartPositions, RelativeToThePartsFirst) {
  // The lines as the emitters write and record them.
  auto statement = [](int64 line) { return PositionedLine().add("if(!vxevent)break;").check(line).add(";}while(r);"); };
  auto condition = [](int64 line, int64 label) {
    return PositionedLine().add("if(vxevent){").check(line).add(";if(r)goto ").label(label).add(";}");
  };
  auto label = [](int64 n) { return PositionedLine().label(n).add(":;"); };  // as recordlabel writes it
  PositionRecords records;
  for (const PositionedLine &l : {statement(120), condition(118, 41), labelcheckline(125), statement(9), statement(12)})
    records.record(l);
  for (int64 n : {41, 40, 7}) records.recordlabel(n);
  // Lines that the build's passes make of them: a check the loop pass wraps, a
  // jump the cut replaces, a dispatch's entry to a label.
  records.record(statement(130));
  std::string wrapped = records.edited(statement(130).text, {{18, 18, "{VR_SPILL5 "}, {28, 28, "VR_RELOAD5}"}});
  records.record(condition(131, 41));
  std::string cut = records.edited(condition(131, 41).text, {{27, 37, "return 9;"}});
  PositionedLine entry;
  records.labelname(entry.add("case 5:goto "), "S_41");
  std::string dispatch = records.record(entry.add(";"));
  // A line not on record holds no number where its emitter gave it a shape.
  struct Case {
    const char *what;
    std::vector<std::string> lines, relative;
    int64 base;            // -1: left as it was
    size_t unshaped = 99;  // a line of no shape known
  } cases[] = {
      {"checks and labels",
       {"do{", "if(!vxevent)break;evnt(120);}while(r);", "S_41:;", "if(vxevent){evnt(118);if(r)goto S_41;}", "S_40:;",
        "if(vxevent){evnt(125);r=0;}"},
       {"do{", "if(!vxevent)break;evnt(2);}while(r);", "S_1:;", "if(vxevent){evnt(0);if(r)goto S_1;}", "S_0:;",
        "if(vxevent){evnt(7);r=0;}"},
       118},
      {"lines not on record that hold no check or label",
       {"x='S';_SUB_S_4=XS_4+S_x+evnt_2(3)+levnt;", "if(!vxevent)break;evnt(12);}while(r);",
        "if(!vxevent)break;evnt(9);}while(r);"},
       {"x='S';_SUB_S_4=XS_4+S_x+evnt_2(3)+levnt;", "if(!vxevent)break;evnt(3);}while(r);",
        "if(!vxevent)break;evnt(0);}while(r);"},
       9},
      {"lines the passes made",
       {wrapped, cut, dispatch, "S_41:;"},
       {"if(!vxevent)break;{VR_SPILL5 evnt(0);VR_RELOAD5}}while(r);", "if(vxevent){evnt(1);if(r)return 9;}",
        "case 5:goto S_0;", "S_0:;"},
       130},
      {"a check in a line of no shape",
       {"if(!vxevent)break;evnt(12);}while(r);", "{VR_SPILL5 evnt(9);VR_RELOAD5}"},
       {"if(!vxevent)break;evnt(12);}while(r);", "{VR_SPILL5 evnt(9);VR_RELOAD5}"},
       -1,
       1},
      {"a jump to a label in a line of no shape",
       {"S_7:;", "if(!vxevent)break;evnt(12);}while(r);", "if(r)goto S_7;"},
       {"S_7:;", "if(!vxevent)break;evnt(12);}while(r);", "if(r)goto S_7;"},
       -1,
       2},
      {"a line of no shape that holds no number",
       {"if(!vxevent)break;evnt(12);}while(r);", "x=1;"},
       {"if(!vxevent)break;evnt(12);}while(r);", "x=1;"},
       -1,
       1},
      {"a literal in a line of a known shape",
       {"if(!vxevent)break;evnt(12);}while(r);", "vxs_print(vxs_new_txt(\"evnt(5) S_7\"),1);"},
       {"if(!vxevent)break;evnt(0);}while(r);", "vxs_print(vxs_new_txt(\"evnt(5) S_7\"),1);"},
       12},
      {"no check", {"S_7:;", "x=1;"}, {"S_7:;", "x=1;"}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = c.lines;
    int64 base = -1;
    BlockShapes shapes(lines.size(), BlockShape::none());
    if (c.unshaped < shapes.size()) shapes[c.unshaped] = BlockShape();
    EXPECT_EQ(relativepositions(lines, shapes, records, base), c.base >= 0);
    EXPECT_EQ(lines, c.relative);
    if (c.base >= 0) {
      EXPECT_EQ(base, c.base);
    }
  }
  // The size the cut sees leaves the numbers out.
  records.record(label(1234).check(98765).add(";"));
  records.record(label(1).check(9).add(";"));
  EXPECT_EQ(positionfreesize("S_1234:;evnt(98765);", records), positionfreesize("S_1:;evnt(9);", records));
  EXPECT_EQ(positionfreesize("\"evnt(98765)\"", records), 14u);
}

// Each part's first line is named for the routine it starts with, by that
// routine's record: here a name its head's text would not give.
TEST_F(MainTest, APartsFirstLineIsNamedByItsRoutinesRecord) {
  RoutineRecords records;
  PositionRecords positions;
  std::string prototypes, main = "S_0:;\nreturn NULL;\n}\n";
  const char *names[] = {"SUB_ONE", "SUB_TWO"};
  for (int r = 1; r <= 2; r++) {
    records.routines.push_back(routinerecord("void", "SUB_" + std::to_string(r)));
    records.routines.back().name = names[r - 1];
    prototypes += records.routines.back().prototype + "\n";
    main += records.routines.back().head + "\nZELV_STATEMENT_LOCALS;\n";
    main += positions.record(labelcheckline(100 * r)) + "\n";
    for (int i = 0; i < 260; i++) main += "// " + std::string(200, 'x') + "\n";  // past PART_MAX_BYTES
    main += positions.record(labelcheckline(100 * r + 7)) + "\n}\n";
  }
  write_file("internal/temp/global.txt", "");
  write_file("internal/temp/regsf.txt", prototypes);
  write_file("internal/temp/main.txt", main);
  KeptFolder parts("./internal/temp/");
  std::vector<std::string> lines = parts.files.lines("main.txt");
  parts.files.setlines("main.txt", lines, BlockShapes(lines.size(), BlockShape::none()));
  ASSERT_EQ(writebuildparts(parts.files, records, compiler.globals, unitlevels(records), positions), 2);
  parts.write();
  EXPECT_EQ(read_file("internal/temp/linebases.cpp"),
            "#include <cstdint>\nextern const int32_t vxline_SUB_ONE=100;\nextern const int32_t vxline_SUB_TWO=200;\n");
  for (const char *name : names) {
    std::string part = read_file("internal/temp/part" + std::string(name == names[0] ? "1" : "2") + ".cpp");
    EXPECT_NE(part.find("#define evnt(n) evnt(vxline_" + std::string(name) + "+(n))"), std::string::npos) << part;
  }
  EXPECT_NE(read_file("internal/temp/part2.txt").find("if(vxevent){evnt(7);r=0;}"), std::string::npos);
}

// A program of 40 SUBs, each with a loop and ending in a division by zero on a
// numbered line, under an ON ERROR handler that prints each error's line.
class PartLines : public InstallTest {
 protected:
  PartLines() : InstallTest("part_lines", true) {}
  // The program with `extra` lines (negative: fewer) in the second SUB; the
  // expected output in expected.
  std::string program(int extra, std::string &expected) {
    std::vector<std::string> lines = {"ON ERROR GOTO trap"};
    for (int k : {1, 3, 20, 40}) lines.push_back("work" + std::to_string(k));
    for (const char *l :
         {"PRINT \"end\"", "SYSTEM", "trap:",
          "PRINT \"E\"; LTRIM$(STR$(ERR)); \",\"; LTRIM$(STR$(_ERRORLINE)); \",\"; LTRIM$(STR$(ERL))", "RESUME NEXT"})
      lines.push_back(l);
    expected.clear();
    for (int k = 1; k <= 40; k++) {
      lines.push_back("SUB work" + std::to_string(k));
      lines.push_back("  DIM a AS LONG, b AS LONG, i AS LONG, t AS STRING");
      int filler = 20 + (k == 2 ? extra : 0);
      for (int j = 1; j <= filler; j++)
        lines.push_back(j % 2 ? "  a = a + " + std::to_string(k * j) : "  t = LEFT$(t + STR$(a), 30)");
      // A loop whose variables the loop pass keeps in registers, around its checks.
      for (const char *l : {"  FOR i = 1 TO 3", "    IF a > 100000 THEN a = a - i", "  NEXT"}) lines.push_back(l);
      lines.push_back(std::to_string(9000 + k) + " b = a \\ 0");
      if (k == 1 || k == 3 || k == 20 || k == 40)
        expected += "E11," + std::to_string(lines.size()) + "," + std::to_string(9000 + k) + "\n";
      lines.push_back("END SUB");
    }
    expected += "end\n";
    std::string text;
    for (const std::string &l : lines) text += l + "\n";
    return text;
  }
  // Builds and runs the program: its output (the screen's rows without their
  // blanks), and in compiled the units that were compiled, of units.
  std::string build(const std::string &text, int &compiled, int &units) {
    std::ofstream(install + "/prog.bas") << text;
    std::string cd = "cd '" + install + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    if (system((cd + "ZELV_SCREEN=/dev/null ./zelv -c prog.bas >/dev/null 2>&1").c_str()) != 0) return "not built";
    std::string list = read_file(install + "/internal/temp/parts.txt");
    compiled = units = 0;
    for (size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1) {
      std::string name = list.substr(at, end - at);
      units++;
      compiled += name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0;
    }
    if (list.find("shell.o\n") == std::string::npos) compiled++, units++;
    if (system((cd + "ZELV_SCREEN=prog.screen ./prog >/dev/null 2>&1").c_str()) != 0) return "failed";
    std::string screen = read_file(install + "/prog.screen"), out, row;
    for (char c : screen + "\n") {
      if (c != '\n') {
        if (c != ' ') row += c;
        continue;
      }
      if (!row.empty()) out += row + "\n";
      row.clear();
    }
    return out;
  }
};

TEST_F(PartLines, LinesAddedToOneRoutineBuildItsPartAlone) {
  struct {
    const char *what;
    int extra;     // lines added to the second SUB
    int compiled;  // at most this many units compiled; -1: all of them
  } cases[] = {
      {"first build", 0, -1},
      {"three lines added", 3, 2},
      {"five lines removed", -2, 2},
      {"back as it was", 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string expected, text = program(c.extra, expected);
    int compiled = 0, units = 0;
    EXPECT_EQ(build(text, compiled, units), expected);
    EXPECT_GE(units, 4);
    if (c.compiled < 0) EXPECT_EQ(compiled, units);
    else EXPECT_LE(compiled, c.compiled);
  }
}

}  // namespace
