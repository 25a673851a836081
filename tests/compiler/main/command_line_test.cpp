// The command line's switch test and the console road's source and output names.
#include "main_test.h"

// Table-driven checks of how the compiler reads its command line, names console files and takes on
// an operating system's settings. Two of the tests call a function that writes to the shared
// compiler object and then read its fields back, while the file names are plain return values.
// That object lives on from row to row, so a row also shows that the values of the row before it
// are replaced.
class CommandLineTest : public MainTest {};

TEST_F(CommandLineTest, SwitchChoosesTheRoad) {
  struct Case {
    std::string args;
    int32 road;
    std::string file;
  } cases[] = {
      {"", ROAD_EDITOR, ""},
      {"prog.bas", ROAD_EDITOR, "prog.bas"},
      {"  prog.bas  ", ROAD_EDITOR, "  prog.bas  "},  // unchanged, blanks included
      {"-c prog.bas", ROAD_CONSOLE, "prog.bas"},
      {"-C prog.bas", ROAD_CONSOLE, "prog.bas"},
      {"-cprog.bas", ROAD_CONSOLE, "prog.bas"},
      {"   -c   prog.bas  ", ROAD_CONSOLE, "prog.bas"},
      {"-c", ROAD_CONSOLE, ""},
      {"-config x", ROAD_CONSOLE, "onfig x"},
      {"x -c", ROAD_EDITOR, "x -c"},
      {"-", ROAD_EDITOR, "-"},
  };
  for (const Case &c : cases) {
    // The brackets make leading and trailing blanks visible in a failure message.
    SCOPED_TRACE("[" + c.args + "]");
    readcommandline(c.args);
    EXPECT_EQ(compiler.mainmodule.road, c.road);
    // The bare "-c" row follows rows that set "prog.bas", so its empty name must overwrite the old
    // one.
    EXPECT_EQ(compiler.mainmodule.commandlinefile, c.file);
  }
}

TEST_F(CommandLineTest, ConsoleSourceAndOutputNames) {
  struct Case {
    std::string given, source, output;
  } cases[] = {
      {"test", "test.bas", "test"},
      {" test.bas ", "test.bas", "test"},
      {"dir/sub/test.BAS", "dir/sub/test.BAS", "test"},
      {"dir\\sub\\test.Bas", "dir\\sub\\test.Bas", "test"},
      {"x.b", "x.b.bas", "x.b"},
      {".bas", ".bas.bas", ".bas"},  // 4 characters or fewer always get ".bas"
      {"", ".bas", ""},
      {"prog.txt", "prog.txt.bas", "prog.txt"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.given);
    std::string source = consolesourcename(c.given);
    EXPECT_EQ(source, c.source);
    // Takes the completed source name, not the given one: "x.b" becomes "x.b.bas", then "x.b"
    // again.
    EXPECT_EQ(consoleoutputname(source), c.output);
  }
}

TEST_F(CommandLineTest, OperatingSystemWords) {
  struct Case {
    std::string os;
    int32 bits;
    std::string tag;
    int32 mac;
    std::string ext, sep;
  } cases[] = {
      {"[LINUX][64BIT]", 64, "LNX", 0, "", "/"},
      {"[WINDOWS][32BIT]", 32, "WIN", 0, ".exe", "\\"},
      {"[LINUX][MACOSX][64BIT]", 64, "LNX", 1, "", "/"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.os);
    setosglobals(c.os);
    EXPECT_EQ(compiler.targetbits, c.bits);
    // Masked, because only the size bits of the type are compared here.
    EXPECT_EQ(compiler.typeoffset & TYPESIZEMASK, c.bits);
    EXPECT_EQ(compiler.mainmodule.ostag, c.tag);
    EXPECT_EQ(compiler.mainmodule.macosx, c.mac);
    EXPECT_EQ(compiler.mainmodule.datainline, c.mac);
    EXPECT_EQ(compiler.mainmodule.bytetext.size(), c.mac ? 256u : 0u);
    EXPECT_EQ(compiler.mainmodule.exeextension, c.ext);
    EXPECT_EQ(compiler.pathseparator, c.sep);
    EXPECT_EQ(compiler.mainmodule.versiontext, "0.942");
  }
  // Reads what the last row left behind, so the MACOSX row must stay last.
  EXPECT_EQ(compiler.mainmodule.bytetext[0], "0,");
  EXPECT_EQ(compiler.mainmodule.bytetext[255], "255,");
}
