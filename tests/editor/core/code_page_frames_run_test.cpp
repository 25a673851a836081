// A Windows code page chosen in Options > Language changes how the program's
// text shows, and never the editor's own frames, scroll bars and menu boxes.
#include <gtest/gtest.h>
#include <sstream>
#include "editor/harness/headless_editor.h"
#include "support/file_text.h"

namespace {

std::vector<std::string> lines(const std::string &page) {
  std::vector<std::string> v;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) v.push_back(line);
  return v;
}

bool has(const std::string &line, const std::string &part) { return line.find(part) != std::string::npos; }

TEST(CodePageFramesRun, WindowsCodePageKeepsTheFramesAndShowsTheText) {
  HeadlessEditor e("code_page_frames");
  ASSERT_TRUE(e.ready());
  write_file(e.startfolder() + "/lines.bas", "PRINT \"\xc4\xb3\xb0\"\r\n");
  std::string script = "wait 1000\nkey alt+o\nkey l\nwait 500\n";
  for (int i = 1; i < 19; i++) script += "key down\n";  // Windows-1252
  const std::string chosen = e.path("chosen.txt"), menu = e.path("menu.txt");
  script += "key return\nwait 800\nsnap " + chosen + "\nkey alt+o\nwait 500\nsnap " + menu +
            "\nkey escape\nwait 300\nkey alt+f\nkey x\nwait 500\n";
  program_run r = e.run(script, {"lines.bas"});
  EXPECT_EQ(r.code, 0) << r.err.substr(0, 2000);
  std::vector<std::string> page = lines(read_file(chosen));
  ASSERT_GE(page.size(), 25u) << read_file(chosen);
  EXPECT_EQ(page[1].substr(0, 6), "\u250c\u2500") << page[1];
  EXPECT_TRUE(has(page[1], "\u2510")) << page[1];
  // The text shows through the code page, between the frame's sides; the
  // scroll bar's end and track keep theirs.
  EXPECT_EQ(page[2].substr(0, 17), "\u2502PRINT \"\u00c4\u00b3\u00b0\"") << page[2];
  EXPECT_TRUE(has(page[2], "\u2191")) << page[2];
  EXPECT_TRUE(has(page[3], "\u2502")) << page[3];
  EXPECT_TRUE(has(page[4], "\u2591")) << page[4];
  EXPECT_EQ(page[20].substr(0, 3), "\u251c") << page[20];
  for (size_t i = 1; i < page.size(); i++) {
    if (i == 2) continue;
    EXPECT_FALSE(has(page[i], "\u00c4") || has(page[i], "\u00b3") || has(page[i], "\u00b0")) << page[i];
  }
  // The Options menu's box and its separator line.
  std::vector<std::string> open = lines(read_file(menu));
  std::string boxes;
  for (size_t i = 0; i < open.size(); i++)
    if (i != 2) boxes += open[i] + "\n";
  EXPECT_TRUE(has(boxes, "\u251c\u2500\u2500")) << boxes;
  EXPECT_TRUE(has(boxes, "\u2514\u2500")) << boxes;
  EXPECT_FALSE(has(boxes, "\u00c4")) << boxes;
  EXPECT_EQ(read_file(e.startfolder() + "/lines.bas"), "PRINT \"\xc4\xb3\xb0\"\r\n");
  std::string stored = read_file(e.path("internal/temp/options.bin"));
  ASSERT_GE(stored.size(), 1050u);
  EXPECT_EQ(stored.substr(1048, 2), std::string("\x13\x00", 2)) << "the choice is kept";
}

}  // namespace
