// CLEAR's fixed tail, RUN's reset of the screen and key traps, and RUN of another
// program. The per-variable part of CLEAR is generated for each program.
#include "runtime/lifecycle/program_run.h"
#include "runtime/lifecycle/program_start.h"
#include "runtime/base/errors.h"
#include "runtime/base/events.h"
#include "runtime/base/dos_memory.h"
#include "runtime/base/string_store.h"
#include "runtime/base/thread_flags.h"
#include "runtime/screen/screen.h"
#include "runtime/io/io.h"

// After the program's variables: files, images, sound, GOSUB and ON ERROR.
void clear_tail() {
  sub_close(0, 0);
  image_free_all();
  sound_close_all();
  next_return_point = 0;
  error_goto_line = 0;
  error_handling = 0;
}

void sub_run_init() {
  for (int32 k = 1; k <= 31; k++) {
    key_traps[k].handler = 0;
    key_traps[k].state = TRAP_OFF;
    key_traps[k].pending = 0;
  }
  key_trap_busy = 0;
  vxg_screen(0, 0, 0, 0, 0, 1 | 4 | 8);
  vxsub_width(0, 80, 25, 3);
  image_restore_palette(dest_image.rec);
  dest_image->back_color = 0;
  dest_image->fore_color = 7;
}

void sub_run(vxs *name) {
  if (new_error || path_refused(name->chr, name->len)) return;
  std::string text((const char *)name->chr, name->len);
  program_command command = program_command_split(text, "");
  if (program_start_detached(command)) {
    close_program = 1;
    end();
  }
  error(53);
}
