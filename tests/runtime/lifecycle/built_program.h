// A program built against the installation like a compiled BASIC program, for the
// tests of start-up, errors, events and program end. ZELV_TEST_MODE picks what
// its VXMAIN does; each statement is followed by the event check, as compiled
// code does it.
#pragma once
#include <string>
#include "tests/support/subprocess.h"

// Carries the source of a small runtime program as text, and has it built and started once for
// each behaviour under test. core_run hands the mode to the child in its environment and takes the
// path from built_program. In the child, VXMAIN runs the branch whose name equals the mode, and a
// branch that has not ended the program falls through to system_statement, which flushes stdout
// before end() so that the printed lines reach the test. Modes that need a value read it from
// command_line_text. A mode that matches no branch prints nothing and ends like SYSTEM, so a new
// test needs its branch here first.
static const char built_program_source[] = R"CPP(
#include "runtime/runtime.h"
#include <string>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <sys/resource.h>

#define STATEMENT(line) do { if (vxevent) evnt(line); } while (0)
static int handler_runs = 0;

void event_trap_run(int32 kind, int32 handler, int64 argument) {
  handler_runs++;
  if (handler == 2) SDL_Delay(300);  // longer than its interval
}

[[noreturn]] static void system_statement() {
  std::fflush(stdout);
  close_program = 1;
  end();
}

// Runs statements for the given time, checking events after each.
static void run_for(double seconds) {
  double start = func_timer(0.001, 1);
  while (func_timer(0.001, 1) - start < seconds) {
    SDL_Delay(1);
    STATEMENT(10);
  }
}

void *VXMAIN(void *) {
  const char *m = std::getenv("ZELV_TEST_MODE");
  std::string mode = m ? m : "";
  if (mode == "command") {
    vxs *c = func_command();
    std::printf("[%.*s]\n", (int)c->len, (const char *)c->chr);
  } else if (mode == "fatal") {
    error(std::atoi(command_line_text.c_str()));
    std::printf("not reached\n");
  } else if (mode == "fatalheld") {
    // A line held for the file named by the argument, then a fatal error.
    sub_open(vxs_new_txt(command_line_text.c_str()), 4, 0, 0, 1, 0, 0);
    sub_file_print(1, vxs_new_txt("held line"), 0, 0, 1);
    error(257);
  } else if (mode == "unhandled") {
    error(53);
    STATEMENT(120);
    std::printf("continued, error %d\n", (int)new_error);
  } else if (mode == "timer" || mode == "slowtimer") {
    ontimer_setup(0, 0.05, mode == "timer" ? 1 : 2, 0);
    sub_timer(0, TRAP_ACTION_ON, 1);
    run_for(1.0);
    std::printf("runs %d\n", handler_runs);
  } else if (mode == "exit") {
    std::printf("first %d\n", func__exit());
    std::fflush(stdout);
    for (;;) {
      int32 requests = func__exit();
      if (requests) {
        std::printf("requests %d, then %d\n", requests, func__exit());
        break;
      }
      SDL_Delay(5);
      STATEMENT(20);
    }
  } else if (mode == "loop") {
    std::printf("looping\n");
    std::fflush(stdout);
    for (;;) {
      SDL_Delay(5);
      STATEMENT(30);
    }
  } else if (mode == "libraries") {
    // Which on-demand libraries are mapped and whether audio started: before any
    // use, after a TrueType font, after a sound.
    auto mapped = [](const char *name) {
      std::FILE *f = std::fopen("/proc/self/maps", "r");
      char line[4096];
      bool found = false;
      while (f && !found && std::fgets(line, sizeof line, f)) found = std::strstr(line, name) != nullptr;
      if (f) std::fclose(f);
      return found ? 1 : 0;
    };
    auto report = [&](const char *when) {
      std::printf("%s: audio %d mixer %d ttf %d net %d image %d xtest %d\n", when, SDL_WasInit(SDL_INIT_AUDIO) ? 1 : 0,
                  mapped("libSDL_mixer"), mapped("libSDL_ttf"), mapped("libSDL_net"), mapped("libSDL_image"),
                  mapped("libXtst"));
    };
    report("start");
    vxs *font = vxs_new_txt("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");
    std::printf("font %s\n", func__loadfont(font, 16, nullptr, 0) > 0 ? "loaded" : "missing");
    report("font");
    vxs *sound = vxs_new_txt("no_such_sound.wav");
    func__sndopen(sound, nullptr, 0);
    new_error = 0;
    report("sound");
  } else if (mode == "deaf") {
    // A program thread that never looks at the stop.
    std::printf("deaf\n");
    std::fflush(stdout);
    for (;;) SDL_Delay(5);
  } else if (mode == "sleep") {
    sub_sleep(0, 0);
    if (stop_program) end();
    std::printf("woke\n");
  } else if (mode == "keys") {
    // INKEY$ codes until the script's keys have come, then what the mouse did.
    std::string codes;
    uint32 bytes = 0;
    for (int i = 0; i < 3000 && bytes < 6; i++) {
      vxs *k = vxs_inkey();
      for (uint32 j = 0; j < k->len; j++, bytes++) codes += std::to_string(k->chr[j]) + " ";
      vxs_free(k);
      SDL_Delay(1);
      STATEMENT(40);
    }
    std::printf("keys %s\n", codes.c_str());
    int pressed = 0;
    for (int i = 0; i < 2000 && !pressed; i++) {
      while (func__mouseinput())
        if (func__mousebutton(1)) pressed = 1;
      SDL_Delay(1);
    }
    std::printf("mouse %s\n", pressed ? "pressed" : "not pressed");
  } else if (mode == "freetimer") {
    // The table grows while the timer thread runs and marks timer 0.
    ontimer_setup(0, 0.01, 1, 0);
    sub_timer(0, TRAP_ACTION_ON, 1);
    int32 last = 0;
    for (int i = 0; i < 100; i++) {
      last = func__freetimer();
      STATEMENT(50);
    }
    ontimer_setup(last, 0.02, 3, 0);
    sub_timer(last, TRAP_ACTION_ON, 1);
    run_for(0.3);
    std::printf("last %d, count %d, runs %s\n", last, (int)timer_count, handler_runs > 10 ? "many" : "few");
  } else if (mode == "bios") {
    // The BIOS tick count at 0:046C is current from the program's start, and the
    // window loop keeps it so.
    for (int32 pass = 0; pass < 2; pass++) {
      if (pass) SDL_Delay(200);
      uint32 bios = cmem[0x46C] | cmem[0x46D] << 8 | cmem[0x46E] << 16;
      uint32 now = (uint32)(time_of_day_ms() * 0.0182) & 0xFFFFFF;
      std::printf("bios ticks %s\n", now - bios <= 2 ? "current" : "stale");
    }
  } else if (mode == "x86" || mode == "x86end") {
    // The arguments are the routine's bytes in hexadecimal, run at 2000:0000, or
    // placed to end at the last byte of the emulated memory.
    int32 at = 0;
    uint16 start = 0;
    if (mode == "x86end") {
      sub_defseg(0xFFFF, 1);
      at = start = (uint16)(cmem + cmem_size - defseg_pointer - (command_line_text.size() + 1) / 3);
    } else {
      sub_defseg(0x2000, 1);
    }
    for (const char *p = command_line_text.c_str(); *p;) {
      char *next;
      long byte = std::strtol(p, &next, 16);
      if (next == p) break;
      defseg_pointer[at++] = (uint8)byte;
      p = next;
    }
    call_absolute(0, start);
    std::printf("returned\n");
  } else if (mode == "fullend" || mode == "fullsystem") {
    // The file named by the argument is written past the size limit with writes
    // held for the file, so the failure comes at the last close.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    vxs *name = vxs_new_txt(command_line_text.c_str());
    sub_open(name, 4, 0, 0, 1, 0, 0);
    for (int i = 0; i < 50 && !new_error; i++)
      sub_file_print(1, vxs_new_txt("0123456789012345678901234567890123456789"), 0, 0, 1);
    std::printf("written, error %d\n", (int)new_error);
    std::fflush(stdout);
    if (mode == "fullend") sub_end();
  } else if (mode == "lateread" || mode == "keyhitread") {
    // Twenty typed keys reach a program that comes to the key ring after 2.5 s
    // busy elsewhere, and one that takes them through _KEYHIT only.
    std::string got;
    if (mode == "lateread") {
      SDL_Delay(2500);
      uint8 b[2];
      for (int i = 0; i < 10000 && got.size() < 20; i++)
        if (inkey_text(b) == 1) got += (char)b[0];
        else SDL_Delay(1);
    } else {
      for (int i = 0; i < 8000 && got.size() < 20; i++)
        if (int32 k = func__keyhit()) {
          if (k > 0) got += (char)k;
        } else SDL_Delay(1);
    }
    std::printf("got %s\n", got.c_str());
  } else if (mode == "sleepfull") {
    // SLEEP begun with the key ring full wakes on a key typed after it.
    SDL_Delay(500);
    sub_sleep(0, 0);
    if (stop_program) end();
    std::printf("woke\n");
  } else if (mode == "shellend") {
    // The window thread is held where it has seen the SHELL start until the SHELL
    // has ended. The SHELL waits for the file named by the argument, which the hold
    // makes, so the hold comes before its end however the threads run.
    static std::string seen_file;
    seen_file = command_line_text;
    shell_seen_hook = [] {
      std::fclose(std::fopen(seen_file.c_str(), "w"));
      for (int i = 0; i < 10000 && shell_running != 0; i++) SDL_Delay(1);
    };
    std::string wait = "for i in $(seq 1000); do [ -e '" + seen_file + "' ] && exit 0; sleep 0.01; done; exit 1";
    sub_shell(vxs_new_txt(wait.c_str()), 1);
    shell_seen_hook = nullptr;
    std::printf("shell ended\n");
  } else if (mode == "end") {
    std::printf("before END\n");
    std::fflush(stdout);
    sub_end();
  }
  system_statement();
}
)CPP";

// Builds the program above under the fixed name "built_program" and returns the path of the
// executable, or an empty string when the build failed. Nothing is kept between calls: each
// core_run comes through here and asks program_build again. It is inline because a header's
// function may be defined in several test files, while the source text is static and so has its
// own copy in each of them. A test that needs more than a mode and a wait takes the path from here
// itself, as the signal test does with program_spawn.
inline std::string built_program() {
  std::string log;
  // The log is filled through the pointer and is looked at only when the path comes back empty.
  // Errors in the raw string show up here, when the test runs, and not when the test file itself
  // is compiled.
  std::string exe = program_build("built_program", built_program_source, &log);
  // A gtest ASSERT cannot stand in a function that returns a value, so a failed build is reported
  // by printing its log, and the empty path still goes back to the caller. The log is passed as an
  // argument of "%s" because compiler messages may contain percent signs, which would be read as
  // conversions if the log were the format.
  if (exe.empty()) fprintf(stderr, "%s\n", log.c_str());
  return exe;
}

// Runs one mode to its end and returns what the process left: output, error text, exit code and
// seconds taken. The mode travels in the environment and not as an argument, so command_line_text
// holds the test's own arguments alone; the "command" mode depends on this when it expects "[]"
// for none. For example, core_run("fatal", {"257"}, {"ZELV_SCRIPT=..."}) starts the child with the
// script and ZELV_TEST_MODE=fatal set, and the child turns the text "257" into error(257).
inline program_run core_run(const std::string &mode, const std::vector<std::string> &args = {},
                            std::vector<std::string> env = {}) {
  // env is taken by value so that this entry can be added without changing the caller's list, and
  // so that the default empty list works too. The caller's own entries, such as ZELV_SCRIPT or
  // SDL_VIDEODRIVER, stay in front of it.
  env.push_back("ZELV_TEST_MODE=" + mode);
  // The result already holds the exit code, so the child is over by the time this returns. A test
  // that must act on a running child, for instance send it a signal, has to use program_spawn and
  // program_finish instead.
  return program_start(built_program(), args, env);
}
