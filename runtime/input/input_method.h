// The input-method layer: the sixteen exported InputMethod_* functions with their
// event queue, result codes and error texts; the backend record; the dead-key
// composition; and the overlay on which a composition is drawn.
#pragma once
#include <atomic>
#include "runtime/base/types.h"

struct SDL_Surface;
union SDL_Event;
typedef struct _TTF_Font TTF_Font;

// A backend: seven operations (slots 2 to 6 may be null), then reserved bytes.
struct input_method_backend {
  int32 (*available)();
  int32 (*init)();
  void (*quit)();
  int32 (*reset)();
  int32 (*validate)();
  int32 (*invalidate)();
  const uint16 *(*name)();
  uint8 reserved[512];
};

enum : int32 {
  INPUT_METHOD_MESSAGE_OPEN = 0,
  INPUT_METHOD_MESSAGE_CHANGE = 1,  // the composition changed
  INPUT_METHOD_MESSAGE_RESULT = 2,  // text was committed
  INPUT_METHOD_MESSAGE_CLOSE = 3,
  INPUT_METHOD_MESSAGE_CHAR = 4  // a plain character
};

// Result codes.
enum : int32 {
  IME_OK = 0,
  IME_ALREADY_INITED = 1,
  IME_NO_MEMORY = 2,
  IME_NO_TEXT = 3,
  IME_UNKNOWN_MESSAGE = 4,
  IME_NO_EVENT = 5,
  IME_NOT_INITED = 6,
  IME_ALREADY_ENABLED = 8,
  IME_ALREADY_DISABLED = 9,
  IME_NOT_AVAILABLE = 10,
  IME_INVALID_BACKEND = 11
};

// Exported from every built program under these names. Texts are 0-terminated
// UTF-16; positions and lengths count its units.
extern "C" {
int32 InputMethod_Init();
int32 InputMethod_InitFromOther(input_method_backend backend);
void InputMethod_Quit();
int32 InputMethod_Reset();
int32 InputMethod_Validate();
int32 InputMethod_Invalidate();
int32 InputMethod_GetEventNumber();
void InputMethod_MoveNextEvent();
int32 InputMethod_GetCurrentMessage();
const uint16 *InputMethod_GetCurrentEditingString();
uint32 InputMethod_GetCurrentChar();
int32 InputMethod_GetCurrentCursorPosition();
int32 InputMethod_GetCurrentCompositionPosition();
int32 InputMethod_GetCurrentCompositionLength();
const uint16 *InputMethod_GetInputMethodName();
int32 InputMethod_PostEvent(int32 message, const uint16 *text, int32 cursor, int32 composition_position,
                            int32 composition_length);
}

extern int32 ime_enabled;
extern int32 ime_initialised;
// Appends a plain-character event (message 4).
int32 ime_event_push_char(uint16 character);
// An SDL event filter that turns printable key-downs below 128 into message-4
// events while the layer is enabled; nothing installs it by default.
int ime_event_filter(const SDL_Event *event);
int32 wide_length(const uint16 *text);

// The platform's backend (runtime/platform): on Linux it is never available and
// installs nothing; start-up calls its init directly after InputMethod_Init.
extern const input_method_backend platform_input_method;

// Dead keys: a dead key waits for the next character, which it may combine with.
struct dead_key_state {
  int32 pending = 0;
  uint16 dead_char = 0;
};
// The characters a character message types (0 to 2, into out), given the state.
int32 dead_key_char(dead_key_state &state, uint16 character, uint16 out[2]);
// The same for a dead-key message.
int32 dead_key_dead(dead_key_state &state, uint16 dead, uint16 out[2]);
// The composed character of a dead and a base character, 0 for none.
uint16 dead_key_compose(uint16 dead, uint16 base);

extern TTF_Font *ime_font;
extern int32 ime_font_failed;
constexpr int32 ime_font_path_count = 3;
extern const char *ime_font_paths[ime_font_path_count];

// Start-up: the overlay surface; false when it cannot be made.
bool ime_overlay_create();
int32 ime_draw_composition(SDL_Surface *surface, TTF_Font *font, int32 x);
int32 ime_draw_text(SDL_Surface *surface, TTF_Font *font, const uint16 *text, int32 x, uint32 foreground,
                    uint32 background, int32 caret);
int32 ime_draw_caret(SDL_Surface *surface, TTF_Font *font, int32 x);
// The window loop's input-method steps: loads the overlay font when a composition
// needs it, then handles at most one queued event.
void ime_window_pass();
// Key events while a composition ends: true when the key goes to the translation.
bool ime_key_down_translates();
bool ime_key_up_translates();
