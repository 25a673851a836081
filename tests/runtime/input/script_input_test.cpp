// Keys, typed text and the mouse from a ZELV_SCRIPT reach a built program through
// the window's real events: a small program on the installed runtime library
// reports what _KEYHIT, INKEY$, INPUT and the mouse functions gave it.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "tests/support/scratch_folder.h"

namespace {

// Built and started by run(). It works in three stages that match the script: key codes up to q
// and then the INKEY$ texts of the same keys, INPUT and a line input, and last the mouse. Before
// the second wait_for_q it empties the key-hit ring, because the typed word "quotes" left a q
// there that would end the wait at once. wait_for_q gives up after 5000 turns, so a lost key
// cannot hang it.
const char *program_source = R"(
#include "runtime/runtime.h"
#include <cstdio>
#include <unistd.h>

static void wait_for_q() {
  for (int i = 0; i < 5000 && !stop_program; i++) {
    int32 k = func__keyhit();
    if (k == 'q') return;
    if (k) std::printf("hit %d\n", k);
    else usleep(1000);
  }
}

static void input(int32 n, uint32 *types, void **vars) {
  for (int32 i = 0; i < n; i++) {
    vxs_input_variabletypes[i + 1] = types[i];
    vxs_input_variableoffsets[i + 1] = vars[i];
  }
  vxs_input(n, 1);
  if (stop_program) end();
}

void *VXMAIN(void *) {
  wait_for_q();
  uint8 b[2];
  while (int32 n = inkey_text(b)) std::printf("inkey %d %d\n", b[0], n == 2 ? b[1] : -1);
  while (func__keyhit()) {
  }

  int16 a = 0;
  vxs *s = vxs_new(0, 0);
  float f = 0;
  uint32 types[3] = {16, input_type_string, input_type_float + 32};
  void *vars[3] = {&a, s, &f};
  input(3, types, vars);
  std::printf("input %d [%.*s] %g\n", a, (int)s->len, (char *)s->chr, f);
  uint32 line_type[1] = {input_type_string | input_line_mode};
  void *line_var[1] = {s};
  input(1, line_type, line_var);
  std::printf("line [%.*s]\n", (int)s->len, (char *)s->chr);

  while (func__keyhit()) {
  }
  wait_for_q();
  while (func__mouseinput()) {
    if (func__mousebutton(1)) std::printf("button 1 at %g %g\n", func__mousex(), func__mousey());
  }
  std::printf("mouse %g %g\n", func__mousex(), func__mousey());
  std::fflush(stdout);
  close_program = 1;
  end();
}
)";

// Each "wait 300" gives the program time to finish a stage, which includes throwing away leftover
// key hits, before input for the next one arrives.
const char *script = R"(key ctrl+a
key shift+a
key f1
key f11
key escape
key q
wait 300
type 12x3,"a, b"junk,1.5E39
key backspace
key return
type line, with "quotes"
key return
wait 300
mouse 100 40
mouse 100 40 1
mouse 110 48
key q
)";

// A program that reads its keys slowly, as a busy one does: the modifiers of a
// "key" line are still held when it takes the key.
const char *slow_reader_source = R"(
#include "runtime/runtime.h"
#include <cstdio>
#include <unistd.h>

void *VXMAIN(void *) {
  uint8 b[2];
  for (int i = 0; i < 100 && !stop_program; i++) {
    usleep(100000);
    if (!inkey_text(b)) continue;
    std::printf("key %d ctrl %d shift %d\n", b[0], func__keydown(100306), func__keydown(100304));
    if (b[0] == 'q') break;
  }
  std::fflush(stdout);
  close_program = 1;
  end();
}
)";

// Writes both texts into the folder, compiles the program against the installed library, runs it
// and returns its standard output. A failed compile gives "build failed" and a failed start an
// empty string, so either shows up as a mismatch in the caller.
std::string run(const std::string &folder, const char *source = program_source, const char *input = script) {
  std::string c = std::string(ZELV_DIST_DIR) + "/internal/c";
  std::ofstream(folder + "/prog.cpp") << source;
  std::ofstream(folder + "/script.txt") << input;
  std::string libs;
  // The link flags are taken from the first line of this file alone.
  std::getline(std::ifstream(c + "/link_libs.txt"), libs);
#ifdef __SANITIZE_ADDRESS__
  const std::string sanitize = " -fsanitize=address,undefined";  // as the library was built
#else
  const std::string sanitize;
#endif
  std::string build = "g++ -std=c++17 -O0" + sanitize + " -I" + c + " " + folder + "/prog.cpp " + c + "/libzelvrt.a " +
                      libs + " -o " + folder + "/prog 2>&1";
  if (std::system(build.c_str()) != 0) return "build failed";
  // SDL's dummy drivers let the program run without a screen or a sound device, and timeout stops
  // it after 60 seconds if it hangs.
  std::string cmd = "cd " + folder + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZELV_SCRIPT=" + folder +
                    "/script.txt timeout 60 ./prog";
  FILE *p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[256];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) pclose(p);
  return out;
}

TEST(ScriptInput, KeysTextAndMouseThroughWindowEvents) {
  std::string folder = make_scratch_folder("script_input");
  ASSERT_FALSE(folder.empty());
  std::string out = run(folder);
  // The click at 100, 40 hits the middle of column 13 (96 + 4) and row 3 (32 + 8). For 110, 48,
  // column 14 has its middle at 108, so x reads 14 + 2/8 = 14.25, and 48 is the top edge of row 4,
  // half a cell above its middle: 3.5.
  const char *expected[] = {
      "hit 100306\n",
      "hit 97\n",
      "hit -97\n",
      "hit -100306\n",  // Ctrl+A
      "hit 100304\n",
      "hit 65\n",
      "hit -65\n",
      "hit -100304\n",  // Shift+A
      "hit 15104\n",
      "hit -15104\n",
      "hit 34048\n",
      "hit -34048\n",  // F1, F11
      "hit 27\n",
      "hit -27\n",
      "inkey 1 -1\n",
      "inkey 65 -1\n",
      "inkey 0 59\n",
      "inkey 0 133\n",
      "inkey 27 -1\n",
      "inkey 113 -1\n",
      "input 123 [a, b] 1.5\n",  // x, junk and the 9 refused; backspace took the E3
      "line [line, with \"quotes\"]\n",
      "button 1 at 13 3\n",  // SCREEN 0: columns and rows of 8 x 16 cells
      "mouse 14.25 3.5\n",
  };
  std::string want;
  for (const char *e : expected) want += e;
  // EXPECT and not ASSERT, so the folder is removed even when the output differs.
  EXPECT_EQ(out, want);
  remove_folder(folder);
}

// The reader sleeps 100 ms before each look, yet the modifier must still read -1 when its key is
// taken. The 0 for the other modifier on the next line shows that it was let go afterwards. Ctrl+C
// arrives as byte 3.
TEST(ScriptInput, ModifiersStayDownUntilTheKeyIsRead) {
  std::string folder = make_scratch_folder("script_modifiers");
  ASSERT_FALSE(folder.empty());
  std::string out = run(folder, slow_reader_source, "key ctrl+c\nkey shift+a\nkey q\n");
  EXPECT_EQ(out, "key 3 ctrl -1 shift 0\nkey 65 ctrl 0 shift -1\nkey 113 ctrl 0 shift 0\n");
  remove_folder(folder);
}

}  // namespace
