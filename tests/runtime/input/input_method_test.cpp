// The input-method layer: result codes and error texts, the event queue, a backend
// given by record, the dead-key table, and the window loop's input-method steps.
#include <gtest/gtest.h>
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <algorithm>
#include <string>
#include <vector>
#include "runtime/base/base.h"
#include "runtime/input/input.h"
#include "runtime/input/keyboard.h"
#include "runtime/screen/screen.h"
#include "tests/support/subprocess.h"

namespace {

// Drives the input-method layer through its public calls and checks the codes, error texts and
// globals they leave. Events are posted, read from the front of the queue through the getters, and
// dropped with InputMethod_MoveNextEvent; the window-pass tests let ime_window_pass consume them
// instead. The layer's state is global, so the fixture quits it around each of its tests, and
// tests that change other globals set them up themselves. The dead-key table is tested without the
// layer, and start-up and exported symbols are tested in a separately built program.
std::u16string u(const char *ascii) {
  std::u16string s;
  while (*ascii) s.push_back((char16_t)(unsigned char)*ascii++);
  return s;
}
// The pointer is into s. In a call such as w(u("kana")) the temporary lasts until the end of the
// full expression, so the pointer may be passed on but not stored for later.
const uint16 *w(const std::u16string &s) { return (const uint16 *)s.c_str(); }
std::u16string text(const uint16 *t) { return t ? std::u16string((const char16_t *)t) : u"<none>"; }

class InputMethod : public ::testing::Test {
 protected:
  // ime_enabled is cleared by hand because InputMethod_Quit leaves it as it was. The placeholder
  // error text keeps a message from an earlier test from satisfying a comparison.
  void SetUp() override {
    InputMethod_Quit();
    ime_enabled = 0;
    SDL_SetError("clear");
  }
  void TearDown() override { InputMethod_Quit(); }
  static std::string error() { return SDL_GetError(); }
};

// Init succeeds and enables the layer even with no backend, but Validate and Invalidate then
// answer 6. The event posted between the two Init calls shows that the refused second one leaves
// the queue alone.
TEST_F(InputMethod, WithoutBackend) {
  ASSERT_EQ(InputMethod_Init(), 0);
  EXPECT_EQ(ime_enabled, 1);
  EXPECT_EQ(InputMethod_PostEvent(0, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(InputMethod_Init(), 1);  // a second Init changes nothing
  EXPECT_EQ(InputMethod_GetEventNumber(), 1);
  EXPECT_EQ(InputMethod_Validate(), 6);
  EXPECT_EQ(error(), "Input method is no init");
  EXPECT_EQ(InputMethod_Invalidate(), 6);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
  EXPECT_EQ(InputMethod_Reset(), 0);  // only empties the queue
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
}

// With nothing at the front, the getters must fall back to null or 0, and asking for the message
// gives code 5 with an error text.
TEST_F(InputMethod, EmptyQueue) {
  InputMethod_MoveNextEvent();  // does nothing
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 5);
  EXPECT_EQ(error(), "Message is not found");
  EXPECT_EQ(InputMethod_GetCurrentEditingString(), nullptr);
  EXPECT_EQ(InputMethod_GetCurrentChar(), 0u);
  EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), 0);
  EXPECT_EQ(InputMethod_GetCurrentCompositionPosition(), 0);
  EXPECT_EQ(InputMethod_GetCurrentCompositionLength(), 0);
}

TEST_F(InputMethod, PostedEvents) {
  struct {
    int32 message;
    const char16_t *text;
    int32 code;
    std::string error;
  } refused[] = {
      {7, u"x", 4, "post message: unknown message"},
      {-1, nullptr, 4, "post message: unknown message"},
      {1, nullptr, 3, "post INPUT_METHOD_MESSAGE_CHANGE: Editing string is NULL"},
      {2, nullptr, 3, "post INPUT_METHOD_MESSAGE_RESULT: Editing string is NULL"},
  };
  // An unknown message number gives 4, whether or not there is a text; a known message that needs
  // a text and has none gives 3. Neither may leave anything in the queue, which the count after
  // the loop confirms.
  for (auto &r : refused) {
    EXPECT_EQ(InputMethod_PostEvent(r.message, (const uint16 *)r.text, 1, 2, 3), r.code) << r.message;
    EXPECT_EQ(error(), r.error);
  }
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);

  // Events come out in the order they went in, each with the fields its message keeps.
  std::u16string buffer = u"\u65e5\u672c";
  ASSERT_EQ(InputMethod_PostEvent(2, w(buffer), 1, 2, 3), 0);
  buffer[0] = 'X';  // the event holds its own copy
  ASSERT_EQ(InputMethod_PostEvent(1, w(u("kana")), 4, 1, 2), 0);
  ASSERT_EQ(InputMethod_PostEvent(3, w(u("ignored")), 4, 1, 2), 0);
  ASSERT_EQ(ime_event_push_char('q'), 0);
  // What a message does not keep reads as zero or null: message 2 was posted with 1, 2, 3 but
  // keeps only its text, and message 3 loses even "ignored". The pushed character arrives as
  // message 4.
  struct {
    int32 message;
    std::u16string text;
    int32 cursor, position, length;
    uint32 character;
  } rows[] = {
      {2, u"\u65e5\u672c", 0, 0, 0, 0},
      {1, u("kana"), 4, 1, 2, 0},
      {3, u"<none>", 0, 0, 0, 0},
      {4, u"<none>", 0, 0, 0, 'q'},
  };
  EXPECT_EQ(InputMethod_GetEventNumber(), 4);
  for (auto &r : rows) {
    EXPECT_EQ(InputMethod_GetCurrentMessage(), r.message);
    EXPECT_EQ(text(InputMethod_GetCurrentEditingString()), r.text) << r.message;
    EXPECT_EQ(InputMethod_GetCurrentCursorPosition(), r.cursor) << r.message;
    EXPECT_EQ(InputMethod_GetCurrentCompositionPosition(), r.position) << r.message;
    EXPECT_EQ(InputMethod_GetCurrentCompositionLength(), r.length) << r.message;
    EXPECT_EQ(InputMethod_GetCurrentChar(), r.character) << r.message;
    // The getters read the front event without removing it, so this has to come after all the
    // checks of the row.
    InputMethod_MoveNextEvent();
  }
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
}

// A backend given by record, with counters for what the layer asks of it.
struct fake {
  // The members are static because the record takes plain function pointers, which have no object
  // to work on. A test can therefore change an answer after the record has been made, and the next
  // call sees it.
  static int32 available_answer, init_answer, reset_answer, validate_answer;
  static int32 inits, quits, resets, validates, invalidates;
  static int32 available() { return available_answer; }
  static int32 init() { return inits++, init_answer; }
  static void quit() { quits++; }
  static int32 reset() { return resets++, reset_answer; }
  static int32 validate() { return validates++, validate_answer; }
  static int32 invalidate() { return invalidates++, 0; }
  static const uint16 *name() { return (const uint16 *)u"fake"; }
  // Also puts the answers and counters back to their defaults, so a test must set its own answers
  // after this call. Without operations, quit, reset, validate, invalidate and name stay as the
  // empty braces leave them.
  static input_method_backend record(bool with_operations = true) {
    available_answer = 1, init_answer = reset_answer = validate_answer = 0;
    inits = quits = resets = validates = invalidates = 0;
    input_method_backend b{};
    b.available = available;
    b.init = init;
    if (with_operations) {
      b.quit = quit, b.reset = reset, b.validate = validate, b.invalidate = invalidate, b.name = name;
    }
    return b;
  }
};
int32 fake::available_answer, fake::init_answer, fake::reset_answer, fake::validate_answer;
int32 fake::inits, fake::quits, fake::resets, fake::validates, fake::invalidates;

TEST_F(InputMethod, BackendFromRecord) {
  // Key translation to Unicode starts switched off, so that the later queries show who changed it:
  // SDL_EnableUNICODE(-1) only reports the state. It must stay 0 after a failed init, be 1 after a
  // good one, and return to 0 after Quit.
  SDL_EnableUNICODE(0);
  input_method_backend b = fake::record();
  fake::available_answer = 0;
  EXPECT_EQ(InputMethod_InitFromOther(b), 11);
  EXPECT_EQ(error(), "Bootstrap is invalid");
  fake::available_answer = 1;
  fake::init_answer = 42;  // a failed init is returned; its quit does not run
  EXPECT_EQ(InputMethod_InitFromOther(b), 42);
  EXPECT_EQ(fake::quits, 0);
  EXPECT_EQ(SDL_EnableUNICODE(-1), 0);
  EXPECT_EQ(ime_initialised, 0);

  fake::init_answer = 0;
  ASSERT_EQ(InputMethod_InitFromOther(b), 0);
  EXPECT_EQ(SDL_EnableUNICODE(-1), 1);
  EXPECT_EQ(InputMethod_InitFromOther(b), 1);
  EXPECT_EQ(error(), "Input method is already inited");
  EXPECT_EQ(text(InputMethod_GetInputMethodName()), u"fake");
  // Validate and Invalidate refuse to repeat themselves: 8 when the layer is already enabled, 9
  // when it is already disabled.
  EXPECT_EQ(InputMethod_Validate(), 8);  // already enabled
  EXPECT_EQ(InputMethod_Invalidate(), 0);
  EXPECT_EQ(ime_enabled, 0);
  EXPECT_EQ(InputMethod_Invalidate(), 9);
  fake::validate_answer = 3;
  EXPECT_EQ(InputMethod_Validate(), 3);  // the backend's refusal leaves the layer disabled
  EXPECT_EQ(ime_enabled, 0);
  fake::validate_answer = 0;
  EXPECT_EQ(InputMethod_Validate(), 0);
  EXPECT_EQ(ime_enabled, 1);
  // The queued event shows that Reset empties the queue even when the backend answers with an
  // error, here 7.
  InputMethod_PostEvent(0, nullptr, 0, 0, 0);
  fake::reset_answer = 7;
  EXPECT_EQ(InputMethod_Reset(), 7);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  InputMethod_Invalidate();
  InputMethod_Quit();
  EXPECT_EQ(fake::quits, 1);
  EXPECT_EQ(ime_enabled, 0);  // Quit keeps it
  EXPECT_EQ(SDL_EnableUNICODE(-1), 0);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);

  // Without the optional operations.
  ASSERT_EQ(InputMethod_InitFromOther(fake::record(false)), 0);
  // A missing operation is reported as 6, the same as having no backend at all, while Reset still
  // succeeds because emptying the queue needs no backend.
  EXPECT_EQ(InputMethod_Invalidate(), 6);
  EXPECT_EQ(error(), "Input method is no init");
  EXPECT_EQ(InputMethod_Reset(), 0);
  EXPECT_EQ(InputMethod_GetInputMethodName(), nullptr);
}

// Feeds each row through a fresh state and collects what comes out. A dead key is held until the
// next message: '^' then 'e' gives the single 234, while '^' then 'q' has no composition and gives
// both characters. Rows with further keys also check that the held key is gone after it has been
// used.
TEST(DeadKeys, Composition) {
  // Each row: the messages in order ('d' dead character, 'c' character), then what they type.
  struct {
    std::vector<std::pair<char, uint16>> keys;
    std::vector<uint16> typed;
  } rows[] = {
      {{{'d', '^'}, {'c', 'e'}}, {234}},
      {{{'d', '^'}, {'c', ' '}}, {'^'}},
      {{{'d', '^'}, {'c', 'q'}}, {'^', 'q'}},
      {{{'d', '^'}, {'d', 180}}, {'^', 180}},  // two dead keys in a row
      {{{'d', 180}, {'c', 'A'}, {'d', 180}, {'c', 'Y'}}, {193, 221}},
      {{{'d', 180}, {'c', 'C'}}, {180, 'C'}},  // no row for capital C
      {{{'d', 730}, {'c', 'y'}, {'c', 'y'}}, {7833, 'y'}},
      {{{'d', 168}, {'c', 'Y'}}, {376}},
      {{{'d', 96}, {'c', 'n'}}, {505}},
      {{{'d', 126}, {'c', 'N'}}, {209}},
  };
  for (auto &r : rows) {
    dead_key_state state;
    std::vector<uint16> typed;
    for (auto &k : r.keys) {
      uint16 out[2];
      // The return value says how many entries of out are filled, up to two, and is 0 while a dead
      // key is being held. Only that many may be read.
      int32 n = k.first == 'd' ? dead_key_dead(state, k.second, out) : dead_key_char(state, k.second, out);
      typed.insert(typed.end(), out, out + n);
    }
    EXPECT_EQ(typed, r.typed) << r.keys[0].second << " " << r.keys[1].second;
  }
  EXPECT_EQ(dead_key_compose(94, 'z'), 7825);
  // The dead key comes first; with the arguments swapped there is no entry, and 0 means no
  // composition.
  EXPECT_EQ(dead_key_compose('z', 94), 0);
}

// The window loop's steps: committed text is typed key by key, and keys around a
// composition's end are held back from the translation.
TEST_F(InputMethod, WindowPassTypesResults) {
  // Empties the key stores so that func__keyhit returns only what the pass below types.
  keyboard_stores_reset();
  ime_overlay_state = 0;
  ASSERT_EQ(InputMethod_PostEvent(2, w(u("hi")), 0, 0, 0), 0);
  ASSERT_EQ(InputMethod_PostEvent(0, nullptr, 0, 0, 0), 0);
  ime_window_pass();
  EXPECT_EQ(InputMethod_GetEventNumber(), 1);  // one event per pass
  // func__keyhit gives a press as the code and a release as its negative, and 0 once nothing is
  // left, which ends the loop.
  std::vector<int32> hits;
  while (int32 c = func__keyhit()) hits.push_back(c);
  EXPECT_EQ(hits, (std::vector<int32>{'h', -'h', 'i', -'i'}));
  ime_window_pass();
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);
  EXPECT_EQ(func__keyhit(), 0);

  // The table walks the way out of a composition: in state 2 a key press is held back and moves to
  // 3, and the release in state 3 is held back and moves to 0, after which keys translate again. A
  // release in state 2 is held back too but leaves the state alone, so a key still down from
  // before does not end the wait.
  struct {
    int32 state;
    bool down;
    bool translated;
    int32 after;
  } rows[] = {
      {0, true, true, 0},  {0, false, true, 0},  {1, true, false, 1}, {1, false, false, 1},
      {2, true, false, 3}, {2, false, false, 2}, {3, true, false, 3}, {3, false, false, 0},
  };
  for (auto &r : rows) {
    ime_overlay_state = r.state;
    EXPECT_EQ(r.down ? ime_key_down_translates() : ime_key_up_translates(), r.translated) << r.state;
    EXPECT_EQ(ime_overlay_state.load(), r.after) << r.state << r.down;
  }
  ime_overlay_state = 0;
}

// The overlay font is loaded once, when a composition first needs it; without one
// compositions are taken from the queue but not drawn.
TEST_F(InputMethod, WindowPassDrawsCompositions) {
  // The overlay surface is shared by the whole process, so it is created only if nothing has made
  // it yet.
  if (!ime_overlay) {
    ASSERT_TRUE(ime_overlay_create());
  }
  const char *saved[ime_font_path_count];
  std::copy(ime_font_paths, ime_font_paths + ime_font_path_count, saved);
  // Every path has to fail, since one usable entry would let the font load.
  for (const char *&p : ime_font_paths) p = "/nonexistent/font.ttf";
  // Forgetting the font and the failure flag makes the next pass try to load again.
  ime_font = nullptr, ime_font_failed = 0;
  ime_overlay_width = 0;
  ime_overlay_state = 1;
  InputMethod_PostEvent(1, w(u("ka")), 2, 0, 0);
  ime_window_pass();
  EXPECT_EQ(ime_font_failed, 1);
  EXPECT_EQ(ime_overlay_width.load(), 0);
  EXPECT_EQ(InputMethod_GetEventNumber(), 0);

  std::copy(saved, saved + ime_font_path_count, ime_font_paths);
  ime_font_paths[0] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // The failed attempt is remembered, so without clearing the flag the good path would not be
  // tried.
  ime_font_failed = 0;
  InputMethod_PostEvent(1, w(u("ka")), 2, 0, 0);
  ime_window_pass();
  // The paths go back before the assertion below, which would leave the function on failure and
  // keep the changed table for later tests.
  std::copy(saved, saved + ime_font_path_count, ime_font_paths);
  ASSERT_TRUE(ime_font);
  EXPECT_GT(ime_overlay_width.load(), 0);
  Uint8 r, g, b;
  // Pixel 2047 is the last of the first row on a surface 2048 pixels wide, far beyond where "ka"
  // reaches.
  SDL_GetRGB(((Uint32 *)ime_overlay->pixels)[2047], ime_overlay->format, &r, &g, &b);
  EXPECT_EQ(r + g + b, 3 * 255);  // cleared to white before drawing
  ime_overlay_state = 0;
}

// A return of 0 means the filter took the key for the queue, and 1 lets it pass. Of the four calls
// only the press of 'a' with the layer enabled is taken, so exactly one event is expected at the
// end. The unprintable code 13 and the release of a key both pass through.
TEST_F(InputMethod, EventFilter) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_a;
  key.key.keysym.unicode = 'a';
  EXPECT_EQ(ime_event_filter(&key), 1);  // the layer is not enabled
  ime_enabled = 1;
  EXPECT_EQ(ime_event_filter(&key), 0);
  key.key.keysym.unicode = 13;
  EXPECT_EQ(ime_event_filter(&key), 1);  // not printable
  key.type = SDL_KEYUP;
  key.key.keysym.unicode = 'b';
  EXPECT_EQ(ime_event_filter(&key), 1);
  ASSERT_EQ(InputMethod_GetEventNumber(), 1);
  EXPECT_EQ(InputMethod_GetCurrentMessage(), 4);
  EXPECT_EQ(InputMethod_GetCurrentChar(), (uint32)'a');
}

// Counts which of the listed functions dlsym can find by name in the running program, which needs
// them in its dynamic symbol table and not merely linked in. It has to be a program of its own so
// that the runtime's real start-up has run before VXMAIN.
const char exported_program_source[] = R"CPP(
#include "runtime/runtime.h"
#include <string>
#include <SDL/SDL.h>
#include <dlfcn.h>
#include <cstdio>
void *VXMAIN(void *) {
  const char *names[] = {"Init", "InitFromOther", "Quit", "Reset", "Validate", "Invalidate", "GetEventNumber",
                         "MoveNextEvent", "GetCurrentMessage", "GetCurrentEditingString", "GetCurrentChar",
                         "GetCurrentCursorPosition", "GetCurrentCompositionPosition",
                         "GetCurrentCompositionLength", "GetInputMethodName", "PostEvent"};
  int found = 0;
  for (const char *n : names) {
    std::string full = std::string("InputMethod_") + n;
    if (dlsym(RTLD_DEFAULT, full.c_str())) found++;
  }
  std::printf("exported %d, init again %d, unicode %d, overlay %d\n", found, (int)InputMethod_Init(),
              SDL_EnableUNICODE(-1), ime_overlay ? ime_overlay->w : 0);
  std::fflush(stdout);
  close_program = 1;
  end();
}
)CPP";

TEST(InputMethodProgram, StartUpAndExports) {
  std::string log;
  std::string exe = program_build("input_method_program", exported_program_source, &log);
  ASSERT_FALSE(exe.empty()) << log;
  program_run r = program_start(exe, {});
  EXPECT_EQ(r.code, 0) << r.err;
  // All 16 names must be found. The 1 from Init means start-up had already initialised the layer,
  // with Unicode translation on and the overlay surface made.
  EXPECT_EQ(r.out, "exported 16, init again 1, unicode 1, overlay 2048\n");
}

}  // namespace
