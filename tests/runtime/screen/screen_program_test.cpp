// Whole programs built against the installation, run headless with ZELV_SCREEN
// (text lines, a SCREEN 13 bitmap, a snap of the script), and in a real window
// under Xvfb, where a screenshot must hold the printed glyph, and the message box
// of an unhandled error must show and take a key or a click.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <algorithm>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "runtime/screen/fonts.h"
#include "tests/support/subprocess.h"
#include "tests/support/x_server.h"

// Checks the runtime's screen output from outside: a small program, held here as source text, is
// built and started as a child process, and its exit code, output and files are compared with
// exact expectations. The ZELV_TEST_MODE variable picks the branch of VXMAIN that runs, so one
// source serves every case. screen_run sets that variable beside the test's own environment, and
// the tests read results back through file_text and lines_of or from an X screenshot. The tests
// under Xvfb each start their own server and skip when it cannot start.
static const char screen_program_source[] = R"CPP(
#include "runtime/runtime.h"
#include <cstdio>
#include <cstdlib>
#include <string>

static void say(const char *text, int32 newline = 1) { vxs_print(vxs_new_txt(text), newline); }

[[noreturn]] static void system_statement() {
  std::fflush(stdout);
  close_program = 1;
  end();
}

void *VXMAIN(void *) {
  const char *m = std::getenv("ZELV_TEST_MODE");
  std::string mode = m ? m : "";
  if (mode == "text") {
    say("Hello from ZELV");
    vxg_sub_locate(10, 5, 0, 0, 0, 3);
    say("row ten, column five  ");
    vxg_sub_locate(12, 1, 0, 0, 0, 1);
    say("\xC9\xCD\xBB \xE1");  // box drawing and sharp s through code_point_map
    system_statement();
  }
  if (mode == "end") {
    say("ending");
    sub_end();
  }
  if (mode == "screen13") {
    vxg_screen(13, 0, 0, 0, 0, 1);
    sub_pset(10, 20, 4, 2);
    sub_pset(319, 199, 14, 2);
    system_statement();
  }
  if (mode == "snap") {
    say("before the key");
    sub_sleep(10, 1);
    say("after the key");
    system_statement();
  }
  if (mode == "slow") {
    // Takes a key, works a while on it, shows the result and waits for the next.
    say("before the key");
    func_input(1, 0, 0);
    SDL_Delay(1500);
    say("after the key");
    func_input(1, 0, 0);
    system_statement();
  }
  if (mode == "late") {
    // Shows its line a while after the start, with no key before it.
    SDL_Delay(1500);
    say("ready");
    func_input(1, 0, 0);
    system_statement();
  }
  if (mode == "box") {
    say("before the box");
    error(5);
    handle_pending_error();
    std::printf("continued\n");
    std::fflush(stdout);
    system_statement();
  }
  if (mode == "window") {
    // COLOR 15, 1: PRINT "A", move the window, and let xwd take the screen.
    vxg_sub_color(15, 1, 0, 3);
    say("A");
    sub__screenmove(120, 70, 2);
    SDL_Delay(300);
    sub__display();
    sub__autodisplay();
    SDL_Delay(300);
    std::printf("window %d %d\n", func__screenx(), func__screeny());
    std::fflush(stdout);
    std::string shot = std::string("xwd -root -silent -out '") + std::getenv("ZELV_TEST_SHOT") + "'";
    std::printf("xwd %d\n", std::system(shot.c_str()));
    system_statement();
  }
  if (mode == "wide") {
    // 2,048 columns of the 8 x 8 font: 16,384 pixels, one more than a window holds.
    vxsub_width(0, 2048, 60, 3);
    say("wide");
    SDL_Delay(500);
    sub__display();
    std::printf("window %d %d\n", video_width, video_height);
    std::fflush(stdout);
    system_statement();
  }
  system_statement();
}
)CPP";

// A failed build prints its log and gives an empty path, which screen_run still hands to
// program_start.
static std::string screen_program() {
  std::string log;
  std::string exe = program_build("screen_program", screen_program_source, &log);
  if (exe.empty()) fprintf(stderr, "%s\n", log.c_str());
  return exe;
}

// The environment is taken by value so that the mode can be appended to it.
static program_run screen_run(const std::string &mode, std::vector<std::string> env = {}) {
  env.push_back("ZELV_TEST_MODE=" + mode);
  return program_start(screen_program(), {}, env);
}

// A file that cannot be opened gives "", so the size and line count assertions of the callers fail
// on it.
static std::string file_text(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A newline ends a line and does not start another: "a\n\n" gives "a" and "". A page of 25 ended
// lines therefore counts 25 even when the last ones are blank.
static std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

TEST(ScreenProgram, TextPageGoesToStandardOutputAtTheEnd) {
  program_run run = screen_run("text", {"ZELV_SCREEN=-"});
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 25u) << run.out;
  EXPECT_EQ(lines[0], "Hello from ZELV");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[9], "    row ten, column five");  // trailing blanks trimmed
  // The program printed the single bytes C9 CD BB, a space and E1; the text page must hold them as
  // UTF-8.
  EXPECT_EQ(lines[11], "\u2554\u2550\u2557 \u00DF");
  EXPECT_EQ(lines[24], "");

  program_run ended = screen_run("end", {"ZELV_SCREEN=-"});
  EXPECT_EQ(ended.code, 0);
  std::vector<std::string> end_lines = lines_of(ended.out);
  ASSERT_EQ(end_lines.size(), 25u);
  EXPECT_EQ(end_lines[0], "ending");
  // sub_end leaves a prompt on the last row, while the "text" mode sets close_program before end()
  // and its row 25 stays blank. The prompt must not hold up a run without a window, since no key
  // is sent here.
  EXPECT_EQ(end_lines[24], "Press any key to continue");
}

TEST(ScreenProgram, Screen13PageBecomesABitmap) {
  std::string bmp_file = test_file("screen13.bmp", "");
  program_run run = screen_run("screen13", {"ZELV_SCREEN=" + bmp_file});
  EXPECT_EQ(run.code, 0) << run.err;
  std::string bmp = file_text(bmp_file);
  // 54 bytes of headers and three bytes for each pixel: 54 + 192,000 = 192,054.
  ASSERT_EQ(bmp.size(), 54u + 320 * 200 * 3);
  ASSERT_EQ(bmp.substr(0, 2), "BM");
  auto pixel = [&](int x, int y) {
    // Bitmap rows are stored from the bottom up, and 320 * 3 = 960 is a multiple of 4, so rows
    // have no padding. Pixel (10, 20) is at 54 + 179 * 960 + 30 = 171,924.
    size_t at = 54 + (size_t)(199 - y) * 960 + x * 3;
    // The bytes lie in the order blue, green, red. Without the uint8_t casts a signed char such as
    // 0xAA would widen to a negative number and spoil the higher bits.
    return (uint32_t)(uint8_t)bmp[at + 2] << 16 | (uint32_t)(uint8_t)bmp[at + 1] << 8 | (uint8_t)bmp[at];
  };
  EXPECT_EQ(pixel(10, 20), 0xAA0000u);
  EXPECT_EQ(pixel(319, 199), 0xFFFF55u);
  EXPECT_EQ(pixel(11, 20), 0u);
}

TEST(ScreenProgram, SnapLinesWriteThePageWhileTheProgramRuns) {
  std::string snap = test_file("snap.txt", "");
  std::string end = test_file("snap_end.txt", "");
  // The snap comes before the key, so its page must lack the second line, while the page written
  // at the end has it.
  std::string script = test_file("snap.script", "wait 300\nsnap " + snap + "\nkey a\n");
  program_run run = screen_run("snap", {"ZELV_SCRIPT=" + script, "ZELV_SCREEN=" + end});
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> during = lines_of(file_text(snap)), after = lines_of(file_text(end));
  ASSERT_EQ(during.size(), 25u);
  EXPECT_EQ(during[0], "before the key");
  EXPECT_EQ(during[1], "");
  ASSERT_EQ(after.size(), 25u);
  EXPECT_EQ(after[1], "after the key");
}

TEST(ScreenProgram, SnapAfterAKeyShowsWhatTheProgramMadeOfIt) {
  std::string snap = test_file("slow_snap.txt", "");
  // No wait stands between the key and the snap, although the program works for 1.5 seconds before
  // it prints. The snap must hold off until the result is on the page; one taken at once would
  // show the first line only. The second key answers the last func_input and lets the program end.
  std::string script = test_file("slow_snap.script", "key a\nsnap " + snap + "\nkey b\n");
  program_run run = screen_run("slow", {"ZELV_SCRIPT=" + script});
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> page = lines_of(file_text(snap));
  ASSERT_EQ(page.size(), 25u);
  EXPECT_EQ(page[0], "before the key");
  EXPECT_EQ(page[1], "after the key");
}

TEST(ScreenProgram, UntilHoldsTheScriptUntilThePageShowsTheText) {
  std::string snap = test_file("until_snap.txt", "");
  // The program prints 1.5 seconds after its start and reads no key before that, so only the text
  // on the page can tell the script when to go on.
  std::string script = test_file("until.script", "until ready\nsnap " + snap + "\nkey a\n");
  program_run run = screen_run("late", {"ZELV_SCRIPT=" + script});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err.find("ZELV_SCRIPT"), std::string::npos) << run.err;
  std::vector<std::string> page = lines_of(file_text(snap));
  ASSERT_EQ(page.size(), 25u);
  EXPECT_EQ(page[0], "ready");
}

// --- a real window under Xvfb ---

TEST(ScreenProgram, WindowUnderXvfbShowsTheGlyphWhereTheRefreshPutIt) {
  xvfb_server x;
  if (!x.start()) GTEST_SKIP() << "Xvfb cannot start here";
  std::string shot = test_file("window_shot.xwd", "");
  // With the old file gone, image.load can only succeed on a screenshot that xwd wrote in this
  // test.
  unlink(shot.c_str());
  // libX11 keeps a few strings to the end, which a sanitizer build would report.
  // A busy machine may refuse the first connection: exit code 100, try again.
  program_run run;
  // The body is entered only when run.code is not 0, so this relies on a fresh program_run holding
  // another value.
  for (int attempt = 0; attempt < 3 && run.code != 0; attempt++) {
    if (attempt) usleep(300000);
    run = screen_run("window", {"SDL_VIDEODRIVER=x11", "DISPLAY=:" + std::to_string(x.display),
                                "ZELV_TEST_SHOT=" + shot, "ASAN_OPTIONS=detect_leaks=0"});
    // Only code 100 is worth another attempt; a different failure goes straight to the assertion
    // below.
    if (run.code != 100) break;
  }
  ASSERT_EQ(run.code, 0) << run.out << run.err << " display " << x.display;
  int wx = -1, wy = -1;
  ASSERT_EQ(sscanf(run.out.c_str(), "window %d %d", &wx, &wy), 2) << run.out;
  EXPECT_EQ(wx, 120);  // no window manager: the outer corner is the window's own
  EXPECT_EQ(wy, 70);
  xwd_image image;
  ASSERT_TRUE(image.load(shot)) << run.out;
  // Colours 15 and 1 of the text palette, as the program's COLOR statement chose them.
  const uint32_t white = 0xFFFFFF, blue = 0x0000AA;
  int ink = 0;
  for (int gy = 0; gy < 16; gy++)
    for (int gx = 0; gx < 8; gx++) {
      // Each character has 16 bytes in the font, one for each row, with the leftmost pixel in bit
      // 7. The rows of 'A' start at 65 * 16 = 1040, and gx = 0 tests bit 7.
      bool on = font16_rows['A' * 16 + gy] >> (7 - gx) & 1;
      ink += on;
      ASSERT_EQ(image.rgb(wx + gx, wy + gy), on ? white : blue) << gx << "," << gy;
    }
  // An empty glyph would match a plain blue cell in the loop above, so some pixels must really be
  // set.
  EXPECT_GT(ink, 10);
  EXPECT_EQ(image.rgb(wx + 8, wy), 0u);  // the next cell is blank: black
}

// A text screen wider than the largest window: the window shows its left part,
// where the program ended with a crash in the window system before.
TEST(ScreenProgram, ATextScreenWiderThanTheLargestWindowShowsItsLeftPart) {
  xvfb_server x;
  if (!x.start()) GTEST_SKIP() << "Xvfb cannot start here";
  program_run run;
  for (int attempt = 0; attempt < 3; attempt++) {
    if (attempt) usleep(300000);
    run = screen_run("wide",
                     {"SDL_VIDEODRIVER=x11", "DISPLAY=:" + std::to_string(x.display), "ASAN_OPTIONS=detect_leaks=0"});
    if (run.code != 100) break;
  }
  ASSERT_EQ(run.code, 0) << run.out << run.err << " display " << x.display;
  // 2,048 * 8 = 16,384 pixels are cut to 16,383, and 60 rows of 8 give a height of 480.
  EXPECT_EQ(run.out, "window 16383 480\n");
}

// --- the message box in the window, answered through the X server ---
#if __has_include(<X11/extensions/XTest.h>)
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace {

// Where a screenshot shows the box: its caption bar and its unselected button.
struct box_seen {
  // A position of -1 means that the colour was not found; the sizes count only when find_box
  // returns true.
  int bar_x = -1, bar_y = -1, other_x = -1, other_y = -1, other_w = 0, other_h = 0;
};

// Scans row by row, so the first dark blue pixel is the top left of the caption bar and the first
// grey one gives the button's top. The left edge needs the minimum over all rows, since a lower
// row may begin further left.
bool find_box(const xwd_image &image, box_seen &seen) {
  seen = box_seen();
  int ox1 = -1, oy1 = -1;
  for (uint32_t y = 0; y < image.height && y < 480; y++)
    for (uint32_t x = 0; x < image.width && x < 700; x++) {
      uint32_t c = image.rgb(x, y);
      if (c == 0x000080 && seen.bar_x < 0) seen.bar_x = (int)x, seen.bar_y = (int)y;
      if (c == 0x808080) {
        if (seen.other_x < 0 || (int)x < seen.other_x) seen.other_x = (int)x;
        if (seen.other_y < 0) seen.other_y = (int)y;
        ox1 = std::max(ox1, (int)x), oy1 = std::max(oy1, (int)y);
      }
    }
  // Both edges are included, hence the + 1: columns 100 to 171 make a width of 72. Without any
  // grey pixel the sums still give 1, so the result has to be judged by the return value.
  seen.other_w = ox1 - seen.other_x + 1, seen.other_h = oy1 - seen.other_y + 1;
  return seen.bar_x >= 0 && seen.other_x >= 0;
}

// The caption's first letter, white on the bar, one pixel in from the bar's corner.
void expect_caption_letter(const xwd_image &image, const box_seen &seen, unsigned char letter) {
  // Subtracting 1 goes back to the bar's corner, and the letter starts 6 right of it and 4 below.
  // A bar_x of 101 gives x0 = 106.
  int x0 = seen.bar_x - 1 + 6, y0 = seen.bar_y - 1 + 4;
  for (int gy = 0; gy < 16; gy++)
    for (int gx = 0; gx < 8; gx++) {
      bool on = font16_rows[letter * 16 + gy] >> (7 - gx) & 1;
      // A failed ASSERT leaves only this helper; the calling test goes on with its remaining
      // checks.
      ASSERT_EQ(image.rgb(x0 + gx, y0 + gy), on ? 0xFFFFFFu : 0x000080u) << gx << "," << gy;
    }
}

}  // namespace

// Runs the same error box three times and answers it by shortcut key, by keyboard selection and by
// mouse. Yes must let the program go on and exit with 0, No must end it with 1.
TEST(ScreenProgram, UnhandledErrorBoxInTheWindowTakesAKeyOrAClick) {
  xvfb_server x;
  if (!x.start()) GTEST_SKIP() << "Xvfb cannot start here";
  std::string name = ":" + std::to_string(x.display);
  // The test has its own connection to the server, separate from the program's, to send input
  // through XTest.
  Display *dpy = XOpenDisplay(name.c_str());
  ASSERT_NE(dpy, nullptr);
  enum { KEY_Y, TAB_RETURN, CLICK_OTHER };
  struct Case {
    const char *label;
    int action;
    int code;
    bool continued;
    const char *answer;
  } cases[] = {
      {"key y", KEY_Y, 0, true, "[Yes]"},
      {"tab, return", TAB_RETURN, 1, false, "[No]"},
      {"click on No", CLICK_OTHER, 1, false, "[No]"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    std::string shot = test_file(std::string("box_shot_") + std::to_string(c.action) + ".xwd", "");
    bool shown = false;
    xwd_image image;
    box_seen seen;
    // The box holds the program until it is answered, so the screenshots and the input must happen
    // while program_start is running the program.
    auto drive = [&] {
      // Shoot until the box shows (the window opens and draws it first).
      for (int i = 0; i < 50 && !shown; i++) {
        usleep(100000);
        std::string cmd = "xwd -root -silent -display " + name + " -out '" + shot + "'";
        // The order matters: the file is loaded only after xwd succeeded, and searched only after
        // it loaded. A screen without the box leads to another try, up to 50 with 100 ms before
        // each.
        shown = std::system(cmd.c_str()) == 0 && image.load(shot) && find_box(image, seen);
      }
      // Nothing is sent to a box that was not seen; the assertion on shown reports it after the
      // run.
      if (!shown) return;
      auto key = [&](KeySym k) {
        KeyCode code = XKeysymToKeycode(dpy, k);
        XTestFakeKeyEvent(dpy, code, True, 0);
        XTestFakeKeyEvent(dpy, code, False, 30);
        // Xlib may keep requests in its own buffer, so without the flush the key might not reach
        // the server before the pause.
        XFlush(dpy);
        usleep(100000);
      };
      // The screenshot is of the root window, so its coordinates serve unchanged as pointer
      // coordinates. A button at x 200 with width 72 is hit at 236.
      int cx = seen.other_x + seen.other_w / 2, cy = seen.other_y + seen.other_h / 2;
      XTestFakeMotionEvent(dpy, -1, cx, cy, 0);
      XFlush(dpy);
      usleep(100000);
      if (c.action == KEY_Y) key(XK_y);
      // Tab moves the selection from Yes to No, and Return then takes it.
      if (c.action == TAB_RETURN) key(XK_Tab), key(XK_Return);
      if (c.action == CLICK_OTHER) {
        XTestFakeButtonEvent(dpy, 1, True, 0);
        XTestFakeButtonEvent(dpy, 1, False, 30);
        XFlush(dpy);
      }
    };
    program_run run = program_start(
        screen_program(), {},
        {"ZELV_TEST_MODE=box", "SDL_VIDEODRIVER=x11", "DISPLAY=" + name, "ASAN_OPTIONS=detect_leaks=0"}, 20, drive);
    ASSERT_TRUE(shown) << run.out << run.err;
    // The screenshot stays beside the test's files as a PNG where netpbm is installed.
    xwd_to_png(shot, shot + ".png");
    expect_caption_letter(image, seen, 'U');
    EXPECT_EQ(seen.other_w, 72);  // the No button's frame
    EXPECT_EQ(seen.other_h, 24);
    EXPECT_EQ(run.code, c.code) << run.err;
    // The program prints this word only after handle_pending_error returns, so it tells whether
    // the error was really passed over.
    EXPECT_EQ(run.out.find("continued") != std::string::npos, c.continued) << run.out;
    // The box's text and the chosen answer are also written to standard error, where they can be
    // compared exactly.
    EXPECT_NE(run.err.find("Unhandled Error #5\nLine:0\nIllegal function call\nContinue?\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(c.answer), std::string::npos) << run.err;
  }
  XCloseDisplay(dpy);
}
#endif
