// The device histories' intake: window events of the keyboard, the mouse and
// controllers become history entries; _DEVICES finds controllers through here.
// ON STRIG binds a handler here, since it builds the device table.
#include "runtime/io/device_history.h"
#include "runtime/base/events.h"
#include "runtime/base/errors.h"
#include "runtime/input/mouse.h"
#include "runtime/screen/display.h"
#include <cstring>

// Turns window events, and the polled state of a controller that comes back, into entries of the
// device histories. device_event takes device_lock and hands the event to the keyboard, mouse or
// controller part, which adds a copy of the newest entry and changes only the values that moved.
// Records must exist first: the scan in func__devices makes them and calls device_controller_take
// with the lock already held. Adding an entry may move the whole history, so entry pointers are
// fetched anew after each add.
static void set_float(float *at, float v) { std::memcpy(at, &v, 4); }

static std::string controller_description(const device_record &d) {
  std::string s = "[CONTROLLER][[NAME][" + std::string(d.name) + "]]";
  if (d.buttons) s += "[BUTTON]";
  if (d.axes) s += "[AXIS]";
  if (d.wheels) s += "[WHEEL]";
  return s;
}

// A centred hat gives 0 on both axes; left and up are -1, right and down 1, the same ends as a
// real axis.
static float hat_x(uint8 hat) { return (hat & SDL_HAT_LEFT) ? -1.f : (hat & SDL_HAT_RIGHT) ? 1.f : 0.f; }
static float hat_y(uint8 hat) { return (hat & SDL_HAT_UP) ? -1.f : (hat & SDL_HAT_DOWN) ? 1.f : 0.f; }

static float float_of(const float *p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

// Records every difference between the controller's state now and its newest entry.
static void controller_catch_up(device_record &d) {
  // Polls by hand, because the scan that leads here has switched joystick events off.
  SDL_JoystickUpdate();
  for (int32 b = 0; b < d.joystick_buttons; b++) {
    uint8 v = SDL_JoystickGetButton(d.joystick, b) ? 1 : 0;
    // The newest entry is looked up on every round, since the round before may have added one.
    // Each changed button gets an entry of its own.
    if (device_entry(d, d.history_count - 1)[b] != v) device_entry_add(d)[b] = v;
  }
  for (int32 a = 0; a < d.joystick_axes; a++) {
    float v = device_axis_scale(SDL_JoystickGetAxis(d.joystick, a));
    uint8 *e = device_entry(d, d.history_count - 1);
    if (float_of(device_axes_of(d, e) + a) != v) set_float(device_axes_of(d, device_entry_add(d)) + a, v);
  }
  for (int32 h = 0; h < d.joystick_hats; h++) {
    uint8 hat = SDL_JoystickGetHat(d.joystick, h);
    // Hats lie behind the real axes, two values each: with 2 axes, hat 0 uses axes 2 and 3 counted
    // from 0.
    int32 a = d.joystick_axes + 2 * h;
    float *now = device_axes_of(d, device_entry(d, d.history_count - 1));
    if (float_of(now + a) != hat_x(hat) || float_of(now + a + 1) != hat_y(hat)) {
      // Both directions of a hat go into one entry, so a diagonal never shows up as two steps.
      float *e = device_axes_of(d, device_entry_add(d));
      set_float(e + a, hat_x(hat));
      set_float(e + a + 1, hat_y(hat));
    }
  }
  for (int32 t = 0; t < d.joystick_balls; t++) {
    int dx = 0, dy = 0;
    SDL_JoystickGetBall(d.joystick, t, &dx, &dy);
    float motion[2] = {(float)dx, (float)dy};
    for (int32 c = 0; c < 2; c++) {
      float *now = device_wheels_of(d, device_entry(d, d.history_count - 1));
      if (float_of(now + 2 * t + c) != motion[c])
        set_float(device_wheels_of(d, device_entry_add(d)) + 2 * t + c, motion[c]);
    }
  }
}

// A controller is recognised by its name and its four raw counts, compared with the records now
// marked absent. A match keeps its device number and history. Of two identical controllers the
// first takes the earlier record and marks it present, so the second moves on to the next.
void device_controller_take(int32 j) {
  SDL_Joystick *js = SDL_JoystickOpen(j);
  if (!js) return;
  const char *given = SDL_JoystickName(j);
  char name[1024] = {};
  // At most 1023 bytes are copied into a zeroed buffer, so the name always ends in a 0 for strcmp.
  std::strncpy(name, given ? given : "", 1023);
  int32 nb = SDL_JoystickNumButtons(js), na = SDL_JoystickNumAxes(js);
  int32 nballs = SDL_JoystickNumBalls(js), nh = SDL_JoystickNumHats(js);
  for (int32 i = 3; i <= device_records; i++) {
    device_record &d = device_table[i];
    if (d.kind != DEVICE_CONTROLLER || d.present || std::strcmp(d.name, name) != 0 || d.joystick_buttons != nb ||
        d.joystick_axes != na || d.joystick_balls != nballs || d.joystick_hats != nh)
      continue;
    d.joystick = js;
    d.joystick_index = j;
    d.present = 1;
    if (d.description_clean == 0) {
      // Cuts off "[DISCONNECTED]", 14 characters, which func__devices appended when it marked the
      // record absent.
      d.description.resize(d.description.size() - 14);
      d.description_clean = 1;
    }
    // Whatever changed while the controller was away becomes history now, as no event will report
    // it.
    controller_catch_up(d);
    return;
  }
  // A controller beyond the table's last record is not taken up.
  if (device_records + 1 >= device_table_size) {
    // No record will hold this handle, so it must be closed here.
    SDL_JoystickClose(js);
    return;
  }
  device_record &d = device_table[device_records + 1];
  // A hat counts as two axes and a ball as two wheels: 2 axes and 1 hat make 4 axes. The raw
  // counts are stored separately below, for matching a returning controller and for placing the
  // hats.
  device_record_make(d, DEVICE_CONTROLLER, nb, na + 2 * nh, 2 * nballs);
  std::memcpy(d.name, name, sizeof name);
  d.joystick = js;
  d.joystick_index = j;
  d.joystick_buttons = nb;
  d.joystick_axes = na;
  d.joystick_balls = nballs;
  d.joystick_hats = nh;
  d.description = controller_description(d);
  // The count goes up last, once the record is complete.
  device_records = device_records + 1;
}

static void controller_event(const SDL_Event *e) {
  int32 which = e->type == SDL_JOYAXISMOTION   ? e->jaxis.which
                : e->type == SDL_JOYHATMOTION  ? e->jhat.which
                : e->type == SDL_JOYBALLMOTION ? e->jball.which
                                               : e->jbutton.which;
  int32 c = 0;
  for (int32 i = 3; i <= device_records; i++) {
    device_record &d = device_table[i];
    if (d.kind != DEVICE_CONTROLLER || !d.present) continue;
    c++;
    if (d.joystick_index != which) continue;
    switch (e->type) {
      case SDL_JOYAXISMOTION:
        if (e->jaxis.axis < d.joystick_axes)
          set_float(device_axes_of(d, device_entry_add(d)) + e->jaxis.axis, device_axis_scale(e->jaxis.value));
        break;
      case SDL_JOYHATMOTION:
        // Events that name a hat, axis, ball or button beyond the record's counts are dropped, as
        // writing them would land in another field of the entry or past its end.
        if (e->jhat.hat < d.joystick_hats) {
          float *a = device_axes_of(d, device_entry_add(d)) + d.joystick_axes + 2 * e->jhat.hat;
          set_float(a, hat_x(e->jhat.value));
          set_float(a + 1, hat_y(e->jhat.value));
        }
        break;
      case SDL_JOYBALLMOTION:
        if (e->jball.ball < d.joystick_balls) {
          float *w = device_wheels_of(d, device_entry_add(d)) + 2 * e->jball.ball;
          set_float(w, (float)e->jball.xrel);
          set_float(w + 1, (float)e->jball.yrel);
          // A second entry puts the wheels back to 0. Without it every later entry, being a copy,
          // would repeat the same motion.
          w = device_wheels_of(d, device_entry_add(d)) + 2 * e->jball.ball;
          set_float(w, 0);
          set_float(w + 1, 0);
        }
        break;
      default: {
        int32 b = e->jbutton.button;
        if (b >= d.buttons) break;
        bool down = e->type == SDL_JOYBUTTONDOWN;
        device_entry_add(d)[b] = down ? 1 : 0;
        if (down) {
          // The latch stays set after the release, so a short press between two calls of STRIG is
          // still reported; func_strig clears it.
          if (b < 256) d.strig_latch[b] = 1;
          if (c <= 256) strig_trap_mark(c - 1, b);
        }
      }
    }
  }
}

static void key_event(const SDL_Event *e) {
  int32 s = e->key.keysym.sym;
  // Within 1 to 512 device_key_button yields a button from 1 to 512, so b stays inside the
  // keyboard's 512 button bytes.
  if (s < 1 || s > 512) return;
  device_record &d = device_table[1];
  int32 b = device_key_button(s) - 1;
  if (s == 300 || s == 301) {  // Num Lock, Caps Lock: a press and a release each time
    device_entry_add(d)[b] = 1;
    device_entry_add(d)[b] = 0;
    return;
  }
  uint8 down = e->type == SDL_KEYDOWN ? 1 : 0;
  // Auto-repeat sends further key-down events for a held key; an unchanged state adds no entry.
  if (device_entry(d, d.history_count - 1)[b] == down) return;
  device_entry_add(d)[b] = down;
}

static void mouse_event(const SDL_Event *e) {
  device_record &d = device_table[2];
  if (e->type == SDL_MOUSEMOTION) {
    // In relative mode a motion is a pulse on the first two wheels, followed by an entry of zeros.
    // Otherwise the pointer's place in the picture sets the two axes.
    if (mouse_relative_mode) {
      float *w = device_wheels_of(d, device_entry_add(d));
      set_float(w, (float)e->motion.xrel);
      set_float(w + 1, (float)e->motion.yrel);
      w = device_wheels_of(d, device_entry_add(d));
      set_float(w, 0);
      set_float(w + 1, 0);
    } else {
      float *a = device_axes_of(d, device_entry_add(d));
      // The picture is centred with the same margin on both sides, so twice the offset comes off
      // the window's extent.
      set_float(a, device_pointer_axis(e->motion.x, picture_offset_x, video_width - 2 * picture_offset_x));
      set_float(a + 1, device_pointer_axis(e->motion.y, picture_offset_y, video_height - 2 * picture_offset_y));
    }
    return;
  }
  int32 button = e->button.button;
  bool down = e->type == SDL_MOUSEBUTTONDOWN;
  if (button >= 1 && button <= 3) {
    device_entry_add(d)[button - 1] = down ? 1 : 0;
  } else if ((button == 4 || button == 5) && down) {
    // Buttons 4 and 5 are wheel notches: a press gives a pulse of -1 or 1 on the third wheel, then
    // 0. Their releases add nothing.
    set_float(device_wheels_of(d, device_entry_add(d)) + 2, button == 4 ? -1.f : 1.f);
    set_float(device_wheels_of(d, device_entry_add(d)) + 2, 0);
  }
}

void device_event(const SDL_Event *e) {
  // Until the table is built there is nothing to record into; the count is atomic, so this test
  // needs no lock.
  if (device_records == 0) return;
  std::lock_guard<std::mutex> guard(device_lock);
  switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: key_event(e); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: mouse_event(e); break;
    // Everything else is read as a joystick event, so callers must pass no other types.
    default: controller_event(e); break;
  }
}

// ON STRIG: the record takes the handler, and the device table is built if it
// was not yet, so that the controllers' buttons can mark it.
void onstrig_setup(int32 n, int32 device, int32 device_passed, int32 handler, int64 argument) {
  if (new_error) return;
  int32 i = strig_trap_index(n, device, device_passed);
  if (i < 0) return;
  strig_trap_record &t = strig_traps[i];
  // A press noted before this call must not set off the new handler.
  t.pending = 0;
  t.argument = argument;
  t.handler = handler;
  // device_lock must not be held here: func__devices takes it itself, and the mutex is not
  // recursive.
  if (device_count() == 0) func__devices();
}
