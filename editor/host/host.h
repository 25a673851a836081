// The editor's host seam over the runtime and the editor's own files:
// everything the editor reads of input, time and the screen, and every file it
// opens, goes through here.
#pragma once
#include <exception>
#include <string>
#include "runtime/base/types.h"

// Host seam. Everything the editor reads of input, time and the screen goes
// through one of these calls. RuntimeHost is the real runtime; unit tests use a
// scripted host with a fake clock. A call that fails raises EditorRuntimeError
// (the checked wrapper), which abandons the current editor call.
struct EditorHost {
  virtual ~EditorHost() = default;

  // Text screen: PRINT text (newline: end the line; else PRINT text;).
  virtual void print(const std::string &text, bool newline) = 0;
  virtual void locate(int32 row, int32 column) = 0;
  virtual void showcursor(bool shown) = 0;                // LOCATE , , 0 or 1
  virtual void cursorshape(int32 start, int32 stop) = 0;  // LOCATE , , , start, stop
  virtual void color(int32 foreground, int32 background) = 0;
  virtual void pages(int32 active, int32 visual) = 0;     // SCREEN , , active, visual
  virtual int32 screenchar(int32 row, int32 column) = 0;  // SCREEN(row, column)
  virtual int32 screenattr(int32 row, int32 column) = 0;  // SCREEN(row, column, 1)
  // While on, the cells that print writes are drawn through code page 437
  // whatever mapunicode mapped (frames, scroll bars); screenlinedrawing reads
  // that mark of a cell back.
  virtual void linedrawing(bool on) = 0;
  virtual int32 screenlinedrawing(int32 row, int32 column) = 0;
  virtual void pcopy(int32 source, int32 destination) = 0;
  virtual void cls() = 0;
  virtual void width(int32 columns, int32 rows) = 0;
  virtual void viewprint(int32 top, int32 bottom) = 0;
  virtual void mouseshow() = 0;
  virtual void title(const std::string &text) = 0;
  virtual int32 loadfont(const std::string &file, int32 rowheight) = 0;  // _LOADFONT(..., "MONOSPACE")
  virtual void font(int32 handle) = 0;                                   // _FONT handle
  virtual void freefont(int32 handle) = 0;                               // _FREEFONT handle
  virtual void mapunicode(int32 code, int32 codepoint) = 0;              // _MAPUNICODE codepoint TO code
  // The cell of a font (_FONTWIDTH, _FONTHEIGHT), and the largest window in
  // pixels: the display's size, or a bound of our own where none is known.
  virtual void fontcell(int32 handle, int32 &width, int32 &height) = 0;
  virtual void windowlimit(int32 &width, int32 &height) = 0;

  // Input, time and the window.
  virtual std::string inkey() = 0;        // INKEY$
  virtual int32 inp60() = 0;              // INP(&H60)
  virtual int32 keyboardflags() = 0;      // PEEK(&H417) at segment 0
  virtual int32 inkeyflags() = 0;         // the same as it was at the press of the key INKEY$ gave last
  virtual int32 keydown(int32 code) = 0;  // _KEYDOWN
  virtual int32 mouseinput() = 0;         // _MOUSEINPUT
  virtual float mousex() = 0;
  virtual float mousey() = 0;
  virtual int32 mousebutton(int32 n) = 0;
  virtual int32 mousewheel() = 0;
  virtual double timer() = 0;          // TIMER
  virtual void limit(double fps) = 0;  // _LIMIT: the wait for input
  virtual int32 exitrequests() = 0;    // _EXIT
  // Nobody can answer any more: a headless run whose script is used up (or
  // that has none), where every wait for a key gets a window close.
  virtual bool unattended() = 0;

  // Files and the program.
  virtual void closefile(int32 number) = 0;    // CLOSE #number
  [[noreturn]] virtual void endprogram() = 0;  // SYSTEM
  [[noreturn]] virtual void endwithkey() = 0;  // END: "Press any key to continue", then the end
};

// A run-time error inside the editor: the editor call in which it arose ends;
// the compiler's main module answers with CHR$(255).
struct EditorRuntimeError : std::exception {
  int32 err;
  explicit EditorRuntimeError(int32 e) : err(e) {}
  const char *what() const noexcept override { return "editor run-time error"; }
};
[[noreturn]] void editorerror(int32 err);

// The host over the real runtime.
class RuntimeHost : public EditorHost {
 public:
  void print(const std::string &text, bool newline) override;
  void locate(int32 row, int32 column) override;
  void showcursor(bool shown) override;
  void cursorshape(int32 start, int32 stop) override;
  void color(int32 foreground, int32 background) override;
  void pages(int32 active, int32 visual) override;
  int32 screenchar(int32 row, int32 column) override;
  int32 screenattr(int32 row, int32 column) override;
  void linedrawing(bool on) override;
  int32 screenlinedrawing(int32 row, int32 column) override;
  void pcopy(int32 source, int32 destination) override;
  void cls() override;
  void width(int32 columns, int32 rows) override;
  void viewprint(int32 top, int32 bottom) override;
  void mouseshow() override;
  void title(const std::string &text) override;
  int32 loadfont(const std::string &file, int32 rowheight) override;
  void font(int32 handle) override;
  void freefont(int32 handle) override;
  void mapunicode(int32 code, int32 codepoint) override;
  void fontcell(int32 handle, int32 &width, int32 &height) override;
  void windowlimit(int32 &width, int32 &height) override;
  std::string inkey() override;
  int32 inp60() override;
  int32 keyboardflags() override;
  int32 inkeyflags() override;
  int32 keydown(int32 code) override;
  int32 mouseinput() override;
  float mousex() override;
  float mousey() override;
  int32 mousebutton(int32 n) override;
  int32 mousewheel() override;
  double timer() override;
  void limit(double fps) override;
  int32 exitrequests() override;
  bool unattended() override;
  void closefile(int32 number) override;
  [[noreturn]] void endprogram() override;
  [[noreturn]] void endwithkey() override;
};

// The editor's own files, always as file number 150, one operation at a time.
// A failure raises EditorRuntimeError with the runtime's error code.
enum EditorFileMode : int32 { EDITORFILE_BINARY = 2, EDITORFILE_INPUT = 3, EDITORFILE_OUTPUT = 4 };
constexpr int32 EDITORFILE = 150;
void editorfileopen(const std::string &name, int32 mode);
void editorfileclose();
int64 editorfilelength();
bool editorfileeof();
std::string editorfilelineinput();
void editorfileget(int64 position, void *buffer, int32 count);  // past the end reads zeros
void editorfileput(int64 position, const void *buffer, int32 count);
int32 editorfilegetlong(int64 position);  // 32-bit little-endian
void editorfileputlong(int64 position, int32 value);
void editorfilekill(const std::string &name);
