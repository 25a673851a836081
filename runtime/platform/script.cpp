// The ZELV_SCRIPT reader: a headless run's input, served on the window thread as
// real SDL events, so that the window loop's normal intake handles them.
//
// Lines: "type TEXT", "key [ctrl+][shift+][alt+]NAME" (SDL key names), "wait MS",
// "until TEXT", "mouse X Y [BUTTON]", "box yes|no", "snap FILE", "close"; blank
// lines and lines starting with "#" are skipped. Each event pass turns lines into
// actions and pushes at most a queue's worth of events; "wait" holds the following
// lines for its time, "until" until the text page shows TEXT (at most
// until_limit_ms), "box" until a message box has taken the answer (or drops the
// answer after a few seconds with no box), "close" holds the window close until
// the keys before it have been read, "snap" waits until they have been read and
// the program has come back to wait for the next key (the screen they lead to is
// drawn), and the modifiers of a "key" line stay down until its key has been read
// (at most half a second).
//
// When the script is used up (or, without a script, when the video driver is
// "dummy") and the program waits for a key, a window close is delivered once per
// wait, so that a headless run never hangs.
#include <SDL/SDL.h>
#include <time.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <thread>
#include <vector>
#include "runtime/platform/platform.h"
#include "runtime/base/thread_flags.h"

void (*script_type_hook)(const char *text) = nullptr;
void (*script_snap_hook)(const char *file) = nullptr;
int32 (*script_key_room)() = nullptr;
int32 (*script_keyhit_waiting)() = nullptr;

static int32 key_ring_room() { return script_key_room ? script_key_room() : 15; }

static bool keys_unread(uint64 quiet_ms);
static bool input_unread();

namespace {

struct script_action {
  enum kind_t { EVENT, WAIT, HOLD, UNTIL, BOX, SNAP, TYPE, CLOSE } kind;
  SDL_Event event;
  uint32 ms;
  int32 answer;
  std::string text;
};

std::vector<std::string> script_lines;
size_t next_line = 0;
bool script_given = false;
std::atomic<bool> script_done{false};
std::deque<script_action> actions;  // window thread only
bool wait_started = false;
uint64 wait_until = 0;
bool box_posted = false;
uint64 box_posted_at = 0;
const uint32 modifier_hold_ms = 500;    // longest hold of a modifier for an unread key
const uint64 box_wait_limit_ms = 3000;  // a "box" answer no box takes in this time is dropped
const uint32 until_limit_ms = 30000;    // the longest hold of an "until" line
std::atomic<int32> box_offer{-1};       // answer of the box line reached, -1 none
int32 mouse_x = 0, mouse_y = 0, mouse_buttons = 0;
std::atomic<int32> key_wait_depth{0};
std::atomic<int32> key_wait_generation{0};
std::atomic<bool> snap_writing{false};  // a key wait's end holds while a snap is written
bool input_since_settled = false;       // input pushed since the last snap found it all read
bool snap_started = false;
uint64 snap_since = 0;
int32 snap_generation = -1;               // the wait count when the input was seen read
const uint64 snap_wait_limit_ms = 30000;  // a snap waits at most this long for the program
int32 close_delivered_generation = 0;
std::atomic<int32> headless{-1};  // 1 dummy video driver, 0 not, -1 not known yet
std::thread::id window_thread;

uint64 now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64)ts.tv_sec * 1000 + (uint64)ts.tv_nsec / 1000000;
}

std::string lower(std::string s) {
  for (char &c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

std::string trim(const std::string &s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

SDLKey key_by_name(const std::string &name) {
  static std::map<std::string, SDLKey> names;
  if (names.empty()) {
    for (int32 k = SDLK_FIRST + 1; k < SDLK_LAST; k++) {
      const char *n = SDL_GetKeyName((SDLKey)k);
      if (n && std::strcmp(n, "unknown key") != 0) names.emplace(lower(n), (SDLKey)k);
    }
    names["enter"] = SDLK_RETURN;
    names["esc"] = SDLK_ESCAPE;
    names["del"] = SDLK_DELETE;
    names["ctrl"] = SDLK_LCTRL;
    names["shift"] = SDLK_LSHIFT;
    names["alt"] = SDLK_LALT;
    names["capslock"] = SDLK_CAPSLOCK;
    names["numlock"] = SDLK_NUMLOCK;
    names["scrolllock"] = SDLK_SCROLLOCK;
  }
  auto it = names.find(lower(name));
  return it == names.end() ? SDLK_UNKNOWN : it->second;
}

// The character a US keyboard gives for a key and its modifiers, 0 for none.
uint16 key_unicode(SDLKey sym, int32 mods) {
  static const char plain[] = "`1234567890-=[]\\;',./";
  static const char shifted[] = "~!@#$%^&*()_+{}|:\"<>?";
  bool shift = mods & KMOD_SHIFT, ctrl = mods & KMOD_CTRL;
  if (sym >= 32 && sym <= 126) {
    int32 c = sym;
    if (c >= 'a' && c <= 'z') {
      if (ctrl) return (uint16)(c & 0x1F);
      bool upper = shift != ((SDL_GetModState() & KMOD_CAPS) != 0);
      return (uint16)(upper ? c - 32 : c);
    }
    if (shift) {
      const char *p = std::strchr(plain, c);
      if (p) return (uint16)(unsigned char)shifted[p - plain];
    }
    return (uint16)c;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_DELETE: return 127;
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_PLUS: return '+';
    default: break;
  }
  if (sym >= SDLK_KP0 && sym <= SDLK_KP_PERIOD && (SDL_GetModState() & KMOD_NUM))
    return (uint16)(sym == SDLK_KP_PERIOD ? '.' : '0' + (sym - SDLK_KP0));
  return 0;
}

bool is_lock_key(SDLKey sym) { return sym == SDLK_CAPSLOCK || sym == SDLK_NUMLOCK; }

// A lock key pressed by the script toggles the system's state, as a real one does.
void lock_key_toggle(SDLKey sym) {
  int32 mods = SDL_GetModState();
  if (sym == SDLK_CAPSLOCK) SDL_SetModState((SDLMod)(mods ^ KMOD_CAPS));
  if (sym == SDLK_NUMLOCK) SDL_SetModState((SDLMod)(mods ^ KMOD_NUM));
}

void add_event(const SDL_Event &e) {
  script_action a{script_action::EVENT, e, 0, 0, std::string()};
  actions.push_back(a);
}

void add_key(bool down, SDLKey sym, int32 mods, uint16 unicode) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = (SDLMod)mods;
  e.key.keysym.unicode = down ? unicode : 0;
  add_event(e);
}

void add_key_stroke(const std::string &keyname) {
  static const struct {
    const char *name;
    SDLKey sym;
    int32 mod;
  } modifiers[] = {
      {"ctrl", SDLK_LCTRL, KMOD_LCTRL}, {"shift", SDLK_LSHIFT, KMOD_LSHIFT}, {"alt", SDLK_LALT, KMOD_LALT}};
  std::string rest = keyname;
  std::vector<int32> held;
  int32 mods = 0;
  for (;;) {
    size_t plus = rest.find('+');
    if (plus == std::string::npos || plus == 0 || plus + 1 >= rest.size()) break;
    std::string m = lower(rest.substr(0, plus));
    int32 found = -1;
    for (int32 i = 0; i < 3; i++)
      if (m == modifiers[i].name) found = i;
    if (found < 0) break;
    held.push_back(found);
    mods |= modifiers[found].mod;
    rest = rest.substr(plus + 1);
  }
  SDLKey sym = key_by_name(rest);
  if (sym == SDLK_UNKNOWN) {
    std::fprintf(stderr, "ZELV_SCRIPT: unknown key \"%s\"\n", rest.c_str());
    return;
  }
  int32 down_mods = 0;
  for (int32 i : held) {
    down_mods |= modifiers[i].mod;
    add_key(true, modifiers[i].sym, down_mods, 0);
  }
  add_key(true, sym, mods, key_unicode(sym, mods));
  add_key(false, sym, mods, 0);
  // A person holds the modifiers until the program has taken the key, so
  // that it reads them with it; their releases wait for that.
  if (!held.empty()) {
    actions.push_back({script_action::HOLD, SDL_Event(), modifier_hold_ms, 0, ""});
    actions.push_back({script_action::WAIT, SDL_Event(), 50, 0, ""});
  }
  for (auto i = held.rbegin(); i != held.rend(); ++i) {
    down_mods &= ~modifiers[*i].mod;
    add_key(false, modifiers[*i].sym, down_mods, 0);
  }
}

// "type": one press and release per character (UTF-8 decoded).
void add_typed_text(const std::string &text) {
  for (size_t i = 0; i < text.size();) {
    uint32 u = (unsigned char)text[i++];
    int32 more = u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : u >= 0xC0 ? 1 : 0;
    if (more) u &= 0x3F >> more;
    while (more-- > 0 && i < text.size()) u = (u << 6) | ((unsigned char)text[i++] & 0x3F);
    SDLKey sym = SDLK_UNKNOWN;
    if (u == '\n' || u == '\r') sym = SDLK_RETURN, u = 13;
    else if (u == '\t') sym = SDLK_TAB;
    else if (u >= 'A' && u <= 'Z') sym = (SDLKey)(u + 32);
    else if (u >= 32 && u <= 126) sym = (SDLKey)u;
    add_key(true, sym, 0, (uint16)(u > 0xFFFF ? '?' : u));
    add_key(false, sym, 0, 0);
  }
}

void add_mouse(const std::string &args) {
  int32 x = 0, y = 0;
  char button_text[32] = "";
  int32 n = std::sscanf(args.c_str(), "%d %d %31s", &x, &y, button_text);
  if (n < 2) {
    std::fprintf(stderr, "ZELV_SCRIPT: bad mouse line \"%s\"\n", args.c_str());
    return;
  }
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.state = (Uint8)mouse_buttons;
  e.motion.x = (Uint16)x;
  e.motion.y = (Uint16)y;
  e.motion.xrel = (Sint16)(x - mouse_x);
  e.motion.yrel = (Sint16)(y - mouse_y);
  add_event(e);
  mouse_x = x, mouse_y = y;
  if (n < 3) return;
  std::string b = lower(button_text);
  int32 button = b == "left"        ? 1
                 : b == "middle"    ? 2
                 : b == "right"     ? 3
                 : b == "wheelup"   ? 4
                 : b == "wheeldown" ? 5
                                    : std::atoi(b.c_str());
  if (button < 1 || button > 5) return;
  for (int32 down = 1; down >= 0; down--) {
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = (Uint8)button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = (Uint16)x;
    e.button.y = (Uint16)y;
    add_event(e);
  }
}

void parse_line(const std::string &raw) {
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return;
  size_t space = line.find(' ');
  std::string word = lower(line.substr(0, space));
  std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
  if (word == "type") {
    if (script_type_hook) actions.push_back({script_action::TYPE, SDL_Event(), 0, 0, rest});
    else add_typed_text(rest);
  } else if (word == "key") {
    add_key_stroke(trim(rest));
  } else if (word == "wait") {
    actions.push_back({script_action::WAIT, SDL_Event(), (uint32)std::max(0, std::atoi(rest.c_str())), 0, ""});
  } else if (word == "until" && !trim(rest).empty()) {
    actions.push_back({script_action::UNTIL, SDL_Event(), until_limit_ms, 0, trim(rest)});
  } else if (word == "mouse") {
    add_mouse(rest);
  } else if (word == "box") {
    std::string answer = lower(trim(rest));
    if (answer != "yes" && answer != "no") {
      std::fprintf(stderr, "ZELV_SCRIPT: a box answer is yes or no, not \"%s\"\n", trim(rest).c_str());
      return;
    }
    actions.push_back({script_action::BOX, SDL_Event(), 0, answer == "yes" ? 1 : 0, ""});
  } else if (word == "snap") {
    actions.push_back({script_action::SNAP, SDL_Event(), 0, 0, trim(rest)});
  } else if (word == "close") {
    actions.push_back({script_action::CLOSE, SDL_Event(), 0, 0, ""});
  } else {
    std::fprintf(stderr, "ZELV_SCRIPT: unknown line \"%s\"\n", line.c_str());
  }
}

// Key presses wait while the BIOS keyboard ring has no room for them, as a
// person's typing would, so that a program that comes to read them late (busy
// elsewhere, or on a loaded machine) loses none. They go on into the full ring
// once the program plainly reads its keys some other way: it has taken every
// key through _KEYHIT, or it has waited for a key for ring_wait_ms without
// taking one from the ring (SLEEP); at the latest after ring_hold_limit_ms.
// Then they keep going until the program takes a key from the ring.
const uint64 ring_wait_ms = 1000;
const uint64 ring_hold_limit_ms = 30000;
uint64 ring_full_since = 0, ring_key_wait_since = 0;
bool ring_passed = false;
bool key_must_wait(int32 keys_pushed) {
  if (keys_pushed < key_ring_room()) {
    ring_full_since = ring_key_wait_since = 0;
    ring_passed = false;
    return false;
  }
  if (ring_passed) return false;
  uint64 now = now_ms();
  if (!ring_full_since) ring_full_since = now;
  if (key_wait_depth == 0) ring_key_wait_since = 0;
  else if (!ring_key_wait_since) ring_key_wait_since = now;
  bool waited = ring_key_wait_since && now - ring_key_wait_since >= ring_wait_ms;
  // Keys pushed in this pass are not in the program's stores yet.
  bool taken_elsewhere = keys_pushed == 0 && script_keyhit_waiting && script_keyhit_waiting() == 0;
  if (!waited && !taken_elsewhere && now - ring_full_since < ring_hold_limit_ms) return true;
  ring_passed = true;
  return false;
}

bool page_shows(const std::string &text) {
  return screen_text_hook && screen_text_hook().find(text) != std::string::npos;
}

// A snap comes once the input before it has been read and, when the program
// waits for keys at all, once it has begun a new key wait after that (it has
// drawn what the input leads to), or after snap_wait_limit_ms. When true, the
// program is held in its key wait until snap_writing is cleared.
bool snap_ready() {
  uint64 now = now_ms();
  if (!snap_started) snap_started = true, snap_since = now, snap_generation = -1;
  bool late = now - snap_since >= snap_wait_limit_ms;
  if (!late && snap_generation < 0) {
    if (input_unread()) return false;
    snap_generation = key_wait_generation;
  }
  bool waits = key_wait_generation > 0 && input_since_settled;
  if (!late && waits) {
    snap_writing = true;
    if (key_wait_depth == 0 || key_wait_generation == snap_generation) {
      snap_writing = false;
      return false;
    }
  }
  snap_started = false;
  input_since_settled = false;
  return true;
}

// Serves actions until one must wait; at most 64 events per pass, so SDL's
// event queue (128 entries) never overflows.
void serve_actions() {
  int32 pushed = 0, keys_pushed = 0;
  while (pushed < 64) {
    if (actions.empty()) {
      if (next_line >= script_lines.size()) {
        script_done = true;
        return;
      }
      parse_line(script_lines[next_line++]);
      continue;
    }
    script_action &a = actions.front();
    switch (a.kind) {
      case script_action::EVENT:
        if (a.event.type == SDL_KEYDOWN && key_must_wait(keys_pushed)) return;
        if (SDL_PushEvent(&a.event) != 0) return;
        if (a.event.type == SDL_KEYDOWN) keys_pushed++;
        pushed++;
        input_since_settled = true;
        if (a.event.type == SDL_KEYDOWN) lock_key_toggle(a.event.key.keysym.sym);
        if (a.event.type == SDL_KEYUP && is_lock_key(a.event.key.keysym.sym)) {
          actions.pop_front();
          return;  // the next pass's lock-key check sees the new state first
        }
        break;
      case script_action::WAIT:
        if (!wait_started) wait_started = true, wait_until = now_ms() + a.ms;
        if (now_ms() < wait_until) return;
        wait_started = false;
        break;
      case script_action::HOLD:
        if (!wait_started) wait_started = true, wait_until = now_ms() + a.ms;
        if (now_ms() < wait_until && keys_unread(a.ms)) return;
        wait_started = false;
        break;
      case script_action::UNTIL:
        if (!wait_started) wait_started = true, wait_until = now_ms() + a.ms;
        if (page_shows(a.text)) {
          wait_started = false;
          break;
        }
        if (now_ms() < wait_until) return;
        std::fprintf(stderr, "ZELV_SCRIPT: the page never showed \"%s\"\n", a.text.c_str());
        wait_started = false;
        break;
      case script_action::BOX:
        if (!box_posted) box_posted = true, box_posted_at = now_ms(), box_offer = a.answer;
        if (box_offer != -1) {  // not taken yet
          if (now_ms() - box_posted_at < box_wait_limit_ms) return;
          int32 offered = a.answer;
          if (box_offer.compare_exchange_strong(offered, -1))
            std::fprintf(stderr, "ZELV_SCRIPT: no message box took \"box %s\"; dropped\n", a.answer ? "yes" : "no");
        }
        box_posted = false;
        break;
      case script_action::CLOSE: {
        // Keys typed before the close are read first, as a person's would be.
        if (keys_unread(2000)) return;
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_QUIT;
        if (SDL_PushEvent(&e) != 0) return;
        pushed++;
        break;
      }
      case script_action::SNAP:
        if (!snap_ready()) return;
        if (script_snap_hook) script_snap_hook(a.text.c_str());
        else screen_write(a.text.c_str());
        snap_writing = false;
        break;
      case script_action::TYPE:
        if (script_type_hook) script_type_hook(a.text.c_str());
        break;
    }
    actions.pop_front();
  }
}

}  // namespace

bool on_window_thread() { return std::this_thread::get_id() == window_thread; }

void script_open() {
  window_thread = std::this_thread::get_id();
  const char *name = std::getenv("ZELV_SCRIPT");
  if (!name || !*name) return;
  std::ifstream in(name);
  if (!in) {
    std::fprintf(stderr, "ZELV_SCRIPT: cannot read \"%s\"\n", name);
    return;
  }
  script_given = true;
  for (std::string line; std::getline(in, line);) script_lines.push_back(line);
}

bool script_active() { return script_given; }
bool script_exhausted() { return !script_given || script_done; }
bool input_unattended() { return headless == 1 && script_exhausted(); }

// Keys the program has not read yet: still in SDL's queue or in the BIOS ring.
// A ring left untouched for quiet_ms counts as read (SLEEP waits for a new key).
static uint64 ring_changed_at = 0;
static int32 ring_room_seen = -1;
static bool keys_unread(uint64 quiet_ms) {
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_KEYDOWNMASK | SDL_KEYUPMASK) > 0) return true;
  int32 room = key_ring_room();
  if (room != ring_room_seen) ring_room_seen = room, ring_changed_at = now_ms();
  return room < 15 && now_ms() - ring_changed_at < quiet_ms;
}

// Keys, or mouse input, not taken by the program yet.
static bool input_unread() {
  SDL_Event e;
  const Uint32 mouse = SDL_MOUSEMOTIONMASK | SDL_MOUSEBUTTONDOWNMASK | SDL_MOUSEBUTTONUPMASK;
  return keys_unread(2000) || SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, mouse) > 0;
}

void script_pump() {
  if (script_given && !script_done) serve_actions();
  if (headless < 0) {
    char driver[32] = "";
    headless = SDL_VideoDriverName(driver, sizeof driver) && std::strcmp(driver, "dummy") == 0;
  }
  int32 generation = key_wait_generation;
  bool close_now = script_given ? script_done && !keys_unread(250) : headless == 1;
  if (key_wait_depth > 0 && generation != close_delivered_generation && close_now) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    if (SDL_PushEvent(&e) == 0) close_delivered_generation = generation;
  }
}

void key_wait_begin() {
  key_wait_generation++;
  key_wait_depth++;
}

void key_wait_end() {
  key_wait_depth--;
  while (snap_writing) SDL_Delay(1);
}

int32 script_box_answer() {
  if (!script_given) return -1;
  bool can_wait = std::this_thread::get_id() != window_thread;
  for (;;) {
    int32 offered = box_offer.exchange(-1);
    if (offered != -1) return offered;
    if (!can_wait || script_done || stop_program) return -1;
    SDL_Delay(1);
  }
}
