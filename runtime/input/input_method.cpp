// The input-method interface: a queue of events that a backend posts and the
// window loop takes, the current backend, and the sixteen exported functions.
// Failures return a code and leave a text as SDL's error string.
#include <SDL/SDL.h>
#include <deque>
#include <memory>
#include <new>
#include <vector>
#include "runtime/input/input_method.h"

namespace {

// One queued message with a copy of everything the getters can ask about it. has_text separates a
// message that carries no text from one whose text is empty, since an empty text still holds its 0
// unit. Fields that a message does not use stay 0.
struct ime_event {
  int32 message = 0;
  bool has_text = false;
  std::vector<uint16> text;  // with its 0 unit
  int32 cursor = 0, composition_position = 0, composition_length = 0;
  uint16 character = 0;
};

// No backend is listed: start-up's InputMethod_Init finds none, and the platform's
// backend is started directly.
const input_method_backend *const ime_backends[] = {nullptr};

const input_method_backend *ime_current_backend = nullptr;
// Holds the record that InputMethod_InitFromOther received by value. ime_current_backend then
// points into it, so it has to outlive each call made through that pointer.
std::unique_ptr<input_method_backend> ime_owned_copy;
std::deque<ime_event> ime_event_queue;
int32 ime_backend_owned = 0;
int32 ime_saved_unicode = 0;

// SDL fills the unicode field of key events only while this setting is on, and ime_event_filter
// reads that field. There is one saved value, so a second enable before the restore would
// overwrite the caller's setting with 1.
void ime_unicode_enable() { ime_saved_unicode = SDL_EnableUNICODE(1); }
void ime_unicode_restore() { SDL_EnableUNICODE(ime_saved_unicode); }

int32 fail(const char *text, int32 code) {
  SDL_SetError("%s", text);
  return code;
}

// The pointer is good only until the front event is popped or the queue is cleared; events added
// at the back leave it valid.
const ime_event *head() { return ime_event_queue.empty() ? nullptr : &ime_event_queue.front(); }

int32 push(ime_event &&e) {
  try {
    ime_event_queue.push_back(std::move(e));
  } catch (const std::bad_alloc &) {
    return fail("Allocate memory failed", IME_NO_MEMORY);
  }
  return IME_OK;
}

// Swapping with an empty queue also gives its storage back, which clear() need not do.
void queue_clear() { std::deque<ime_event>().swap(ime_event_queue); }

}  // namespace

int32 ime_enabled = 0;
int32 ime_initialised = 0;

// Counts UTF-16 units before the 0, so a surrogate pair counts as 2. Null gives 0, the same as an
// empty text.
int32 wide_length(const uint16 *text) {
  int32 n = 0;
  if (text)
    while (text[n]) n++;
  return n;
}

extern "C" int32 InputMethod_Init() {
  if (ime_initialised) return IME_ALREADY_INITED;
  ime_current_backend = nullptr;
  for (const input_method_backend *const *b = ime_backends; *b; b++)
    if ((*b)->available()) {
      ime_current_backend = *b;
      break;
    }
  ime_unicode_enable();
  // Having no backend is not a failure: the layer still starts, accepts posted events and returns
  // IME_OK. Validate and Invalidate then answer IME_NOT_INITED, because they need a current
  // backend.
  if (ime_current_backend) {
    int32 code = ime_current_backend->init();
    if (code) {
      if (ime_current_backend->quit) ime_current_backend->quit();
      ime_current_backend = nullptr;
      ime_unicode_restore();
      return code;
    }
  }
  // Runs after the backend's init, so events posted during that call are discarded and the program
  // starts with an empty queue.
  queue_clear();
  ime_backend_owned = 0;
  ime_enabled = 1;
  ime_initialised = 1;
  return IME_OK;
}

extern "C" int32 InputMethod_InitFromOther(input_method_backend backend) {
  if (ime_initialised) return fail("Input method is already inited", IME_ALREADY_INITED);
  // available and init are the two operations a backend must have.
  if (!backend.available || !backend.init || !backend.available())
    return fail("Bootstrap is invalid", IME_INVALID_BACKEND);
  ime_unicode_enable();
  int32 code = backend.init();
  if (code) {
    ime_unicode_restore();
    return code;
  }
  input_method_backend *copy = new (std::nothrow) input_method_backend(backend);
  if (!copy) {
    if (backend.quit) backend.quit();
    return fail("Allocate memory failed", IME_NO_MEMORY);
  }
  ime_owned_copy.reset(copy);
  ime_current_backend = copy;
  queue_clear();
  ime_backend_owned = 1;
  ime_enabled = 1;
  ime_initialised = 1;
  return IME_OK;
}

extern "C" void InputMethod_Quit() {
  // The backend's quit has to run before the reset below, because the pointer may lead into the
  // owned copy.
  if (ime_current_backend && ime_current_backend->quit) ime_current_backend->quit();
  ime_owned_copy.reset();
  ime_current_backend = nullptr;
  queue_clear();
  ime_backend_owned = 0;
  ime_initialised = 0;
  ime_unicode_restore();
}

extern "C" int32 InputMethod_Reset() {
  queue_clear();
  if (ime_current_backend && ime_current_backend->reset) return ime_current_backend->reset();
  return IME_OK;
}

// Validate and Invalidate: the backend's operation sets the layer's state when it succeeds.
static int32 enabled_switch(int32 (*input_method_backend::*operation)(), int32 enabled, int32 already) {
  if (!ime_current_backend) return fail("Input method is no init", IME_NOT_INITED);
  // Tested before the operation is looked up, so asking for the state already in force returns 8
  // or 9 without calling the backend or changing SDL's error string.
  if (ime_enabled == enabled) return already;
  if (!(ime_current_backend->*operation)) return fail("Input method is no init", IME_NOT_INITED);
  int32 code = (ime_current_backend->*operation)();
  if (code == 0) ime_enabled = enabled;
  return code;
}

extern "C" int32 InputMethod_Validate() {
  return enabled_switch(&input_method_backend::validate, 1, IME_ALREADY_ENABLED);
}

extern "C" int32 InputMethod_Invalidate() {
  return enabled_switch(&input_method_backend::invalidate, 0, IME_ALREADY_DISABLED);
}

// The count includes the current event, the one the getters describe, until
// InputMethod_MoveNextEvent removes it.
extern "C" int32 InputMethod_GetEventNumber() { return (int32)ime_event_queue.size(); }

extern "C" void InputMethod_MoveNextEvent() {
  if (!ime_event_queue.empty()) ime_event_queue.pop_front();
}

extern "C" int32 InputMethod_GetCurrentMessage() {
  const ime_event *e = head();
  // IME_NO_EVENT is 5, just past the message numbers 0 to 4, so one return value can carry either
  // a message or the empty-queue code.
  return e ? e->message : fail("Message is not found", IME_NO_EVENT);
}

// The text belongs to the front event. A caller that needs it after InputMethod_MoveNextEvent,
// InputMethod_Reset or InputMethod_Quit must copy it first. Null means no event or an event
// without text.
extern "C" const uint16 *InputMethod_GetCurrentEditingString() {
  const ime_event *e = head();
  return e && e->has_text ? e->text.data() : nullptr;
}

extern "C" uint32 InputMethod_GetCurrentChar() {
  const ime_event *e = head();
  return e ? e->character : 0;
}

extern "C" int32 InputMethod_GetCurrentCursorPosition() {
  const ime_event *e = head();
  return e ? e->cursor : 0;
}

extern "C" int32 InputMethod_GetCurrentCompositionPosition() {
  const ime_event *e = head();
  return e ? e->composition_position : 0;
}

extern "C" int32 InputMethod_GetCurrentCompositionLength() {
  const ime_event *e = head();
  return e ? e->composition_length : 0;
}

extern "C" const uint16 *InputMethod_GetInputMethodName() {
  if (!ime_current_backend || !ime_current_backend->name) return nullptr;
  return ime_current_backend->name();
}

// Builds the event completely before queueing it, so a refused message leaves the queue unchanged.
// The three position arguments are kept for a CHANGE only; a RESULT reads 0 for them.
extern "C" int32 InputMethod_PostEvent(int32 message, const uint16 *text, int32 cursor, int32 composition_position,
                                       int32 composition_length) {
  ime_event e;
  e.message = message;
  switch (message) {
    case INPUT_METHOD_MESSAGE_OPEN:
    case INPUT_METHOD_MESSAGE_CLOSE: break;
    case INPUT_METHOD_MESSAGE_CHANGE:
    case INPUT_METHOD_MESSAGE_RESULT: {
      bool change = message == INPUT_METHOD_MESSAGE_CHANGE;
      if (!text)
        return fail(change ? "post INPUT_METHOD_MESSAGE_CHANGE: Editing string is NULL"
                           : "post INPUT_METHOD_MESSAGE_RESULT: Editing string is NULL",
                    IME_NO_TEXT);
      try {
        // The added 1 copies the terminator too: "ab" has length 2 and stores 3 units. The
        // caller's buffer is not needed after this call.
        e.text.assign(text, text + wide_length(text) + 1);
      } catch (const std::bad_alloc &) {
        if (change) return IME_NO_MEMORY;
        return fail("Allocate memory failed", IME_NO_MEMORY);
      }
      e.has_text = true;
      if (change) {
        e.cursor = cursor;
        e.composition_position = composition_position;
        e.composition_length = composition_length;
      }
      break;
    }
    // INPUT_METHOD_MESSAGE_CHAR also ends here, as its character has no parameter in this
    // function; such events are queued through ime_event_push_char.
    default: return fail("post message: unknown message", IME_UNKNOWN_MESSAGE);
  }
  return push(std::move(e));
}

int32 ime_event_push_char(uint16 character) {
  ime_event e;
  e.message = INPUT_METHOD_MESSAGE_CHAR;
  e.character = character;
  return push(std::move(e));
}

// The filter in front of SDL's queue: printable key-downs become plain-character
// events while the layer is enabled; everything else stays in the queue.
int ime_event_filter(const SDL_Event *event) {
  if (ime_enabled != 1) return 1;
  // SDL returns its own key-state array, not a copy, so the writes below change what later readers
  // of the key state see.
  Uint8 *keys = SDL_GetKeyState(nullptr);
  keys[0] = 0;
  if (event->type == SDL_KEYDOWN) {
    uint16 u = event->key.keysym.unicode;
    // Accepts 32 to 126. Control characters, 127 and keys without a character (0) stay ordinary
    // SDL events. For example, a key-down with unicode 65 is queued as a message 4 with character
    // 65.
    if (u >= 32 && u < 127) {
      ime_event_push_char(u);
      keys[event->key.keysym.sym] = 0;
      // In SDL 1.2 a filter result of 0 drops the event, so the key does not arrive a second time
      // as a key-down; 1 keeps it.
      return 0;
    }
  }
  return 1;
}
