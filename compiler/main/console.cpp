// The main module's console: text to the runtime's screen, INPUT, END, and the
// runtime texts that the start-up reads.
#include "compiler/main/console.h"
#include "compiler/decl/decl.h"
#include "compiler/statements/statements.h"
#include "runtime/runtime.h"

void vxs_print(vxs *s, int32 newline);  // the screen's PRINT

namespace {

// The compiler never keeps a runtime error pending: it would stop every later call.
void clearerror() { new_error = 0; }

std::string textof(vxs *s) { return s ? std::string((const char *)s->chr, s->len) : std::string(); }

void print(const std::string &text, int32 newline) {
  vxs *s = vxs_new_txt_len(text.data(), (uint32)text.size());
  vxs_print(s, newline);
  vxs_free(s);
  clearerror();
}

}  // namespace

void consoleprint(const std::string &text) { print(text, 1); }
void consoleprintinline(const std::string &text) { print(text, 0); }

std::string consoleinput() {
  vxs *answer = vxs_new(0, 0);
  vxs_input_variabletypes[1] = input_type_string;
  vxs_input_variableoffsets[1] = answer;
  vxs_input(1, 1);
  std::string text = textof(answer);
  vxs_free(answer);
  clearerror();
  return text;
}

void consoleend() { sub_end(); }

std::string ostext() {
  vxs *s = func__os();
  std::string t = textof(s);
  vxs_free(s);
  return t;
}

std::string commandtext() { return command_line_text; }

std::string datetext() {
  vxs *s = func_date();
  std::string t = textof(s);
  if (s) vxs_free(s);
  return t;
}

double timernow() { return func_timer(0, 0); }

void settitle(const std::string &title) {
  vxs *s = vxs_new_txt_len(title.data(), (uint32)title.size());
  sub__title(s);
  vxs_free(s);
  clearerror();
}
