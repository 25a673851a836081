// The editor's host over the real runtime. The runtime reports a failure by
// recording an error; every call here checks for one and unwinds the editor
// call with EditorRuntimeError (the checked wrapper).
#include "editor/editor.h"
#include "runtime/runtime.h"

void vxs_print(vxs *s, int32 newline);

[[noreturn]] void editorerror(int32 err) { throw EditorRuntimeError(err); }

namespace {

// A pending runtime error becomes the editor's own; the runtime never keeps one.
void checked() {
  int32 err = new_error;
  if (!err) return;
  new_error = 0;
  editorerror(err);
}

// Once the runtime's shutdown has begun (a signal, or a window close before
// the editor took closes as requests), every wait of the editor ends the
// program thread, as the runtime's own waits do.
void stopcheck() {
  if (stop_program) end();
}

// A read-only view of s's bytes, valid only while s lives.
vxs *text(const std::string &s) { return vxs_new_txt_len(s.data(), (uint32)s.size()); }

}  // namespace

void RuntimeHost::print(const std::string &t, bool newline) {
  vxs *s = text(t);
  makefit(s);
  vxs_print(s, newline ? 1 : 0);
  vxs_free(s);
  checked();
}
void RuntimeHost::locate(int32 row, int32 column) {
  vxg_sub_locate(row, column, 0, 0, 0, 3);
  checked();
}
void RuntimeHost::showcursor(bool shown) {
  vxg_sub_locate(0, 0, shown ? 1 : 0, 0, 0, 4);
  checked();
}
void RuntimeHost::cursorshape(int32 start, int32 stop) {
  vxg_sub_locate(0, 0, 0, start, stop, 8);
  checked();
}
void RuntimeHost::color(int32 foreground, int32 background) {
  vxg_sub_color((uint32)foreground, (uint32)background, 0, 3);
  checked();
}
void RuntimeHost::pages(int32 active, int32 visual) {
  vxg_screen(0, 0, active, visual, 0, 4 | 8);
  checked();
}
int32 RuntimeHost::screenchar(int32 row, int32 column) {
  int32 c = func_screen(row, column, 0, 0);
  checked();
  return c;
}
int32 RuntimeHost::screenattr(int32 row, int32 column) {
  int32 a = func_screen(row, column, 1, 1);
  checked();
  return a;
}
void RuntimeHost::linedrawing(bool on) { print_line_drawing = on ? 1 : 0; }
int32 RuntimeHost::screenlinedrawing(int32 row, int32 column) { return cell_mark_at(row, column); }
void RuntimeHost::pcopy(int32 source, int32 destination) {
  sub_pcopy(source, destination);
  checked();
}
void RuntimeHost::cls() {
  sub_cls(0, 0, 0);
  checked();
}
void RuntimeHost::width(int32 columns, int32 rows) {
  vxsub_width(0, columns, rows, 3);
  checked();
}
void RuntimeHost::viewprint(int32 top, int32 bottom) {
  vxg_sub_view_print(top, bottom, 3);
  checked();
}
void RuntimeHost::mouseshow() {
  sub__mouseshow();
  checked();
}
void RuntimeHost::title(const std::string &t) {
  vxs *s = text(t);
  sub__title(s);
  vxs_free(s);
  checked();
}
// The next key from the ring, without the yield of the processor that INKEY$
// makes: the editor asks at every line it feeds a check, where a yield on a
// busy machine lost the processor to other work, and it paces its idle passes
// itself.
std::string RuntimeHost::inkey() {
  stopcheck();
  checked();
  uint8 key[2];
  int32 n = inkey_text(key);
  return std::string((const char *)key, (size_t)n);
}
int32 RuntimeHost::inp60() {
  int32 v = func_inp(0x60);
  checked();
  return v;
}
int32 RuntimeHost::keyboardflags() {
  stopcheck();
  sub_defseg(0, 1);
  int32 v = func_peek(0x417);
  checked();
  return v;
}
int32 RuntimeHost::inkeyflags() { return bios_taken_key_flags(); }
int32 RuntimeHost::keydown(int32 code) {
  int32 v = func__keydown(code);
  checked();
  return v;
}
int32 RuntimeHost::mouseinput() {
  stopcheck();
  int32 v = func__mouseinput();
  checked();
  return v;
}
float RuntimeHost::mousex() {
  float v = func__mousex();
  checked();
  return v;
}
float RuntimeHost::mousey() {
  float v = func__mousey();
  checked();
  return v;
}
int32 RuntimeHost::mousebutton(int32 n) {
  int32 v = func__mousebutton(n);
  checked();
  return v;
}
int32 RuntimeHost::mousewheel() {
  int32 v = func__mousewheel();
  checked();
  return v;
}
double RuntimeHost::timer() { return func_timer(0, 0); }
// The editor waits for input here, so a headless run gets its window close.
void RuntimeHost::limit(double fps) {
  key_wait_begin();
  sub__limit(fps);
  key_wait_end();
  stopcheck();
  checked();
}
bool RuntimeHost::unattended() { return input_unattended(); }
int32 RuntimeHost::exitrequests() {
  int32 v = func__exit();
  checked();
  return v;
}
void RuntimeHost::closefile(int32 number) {
  sub_close(number, 1);
  checked();
}
void RuntimeHost::endprogram() {
  close_program = 1;
  end();
}
void RuntimeHost::endwithkey() { sub_end(); }
int32 RuntimeHost::loadfont(const std::string &file, int32 rowheight) {
  // text() views its argument's bytes: the options come from a literal, which lives on.
  vxs *f = text(file), *o = vxs_new_txt("MONOSPACE");
  int32 handle = func__loadfont(f, rowheight, o, 1);
  vxs_free(f);
  vxs_free(o);
  checked();
  return handle;
}
void RuntimeHost::font(int32 handle) {
  sub__font(handle, 0, 0);
  checked();
}
void RuntimeHost::freefont(int32 handle) {
  sub__freefont(handle);
  checked();
}
void RuntimeHost::fontcell(int32 handle, int32 &width, int32 &height) {
  width = func__fontwidth(handle, 1);
  height = func__fontheight(handle, 1);
  checked();
}
// Without a display (the dummy driver) the bound holds 999 x 999 cells of the
// built-in font, no more.
void RuntimeHost::windowlimit(int32 &width, int32 &height) {
  if (window_desktop_size(&width, &height) && width > 0 && height > 0) return;
  width = 8000;
  height = 16000;
}
void RuntimeHost::mapunicode(int32 code, int32 codepoint) {
  sub__mapunicode(codepoint, code);
  checked();
}
