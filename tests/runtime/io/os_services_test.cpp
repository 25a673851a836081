// Operating-system services: SHELL, KILL, NAME, folders, FILES lines, ENVIRON,
// the existence tests and the clipboard.
#include "io_fixture.h"
#include "runtime/io/files_list.h"
#include "tests/support/subprocess.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <pthread.h>
#include <signal.h>
#include <cstdio>
#include <functional>
#include <thread>

using OsServicesTest = IoTest;

TEST_F(OsServicesTest, ShellExitAndOutput) {
  EXPECT_EQ(shell_run("echo hello > out.txt; exit 3", SHELL_WAIT), 3);
  EXPECT_EQ(read_file("out.txt"), "hello\n");
  EXPECT_EQ(shell_running, 0);
  EXPECT_EQ(shell_run("read x; echo \"[$x]\" > hidden.txt", SHELL_HIDE), 0);  // no input to wait for
  EXPECT_EQ(read_file("hidden.txt"), "[]\n");
  sub_shell(temp("echo 'it''s' > q.txt"), 1);
  EXPECT_EQ(read_file("q.txt"), "its\n");
  sub_shell2(temp(""));
  EXPECT_EQ(take_error(), 5);
  sub_shell3(temp(""));
  EXPECT_EQ(take_error(), 5);
  sub_shell(nullptr, 0);  // no terminal under the tests: nothing happens
  EXPECT_EQ(take_error(), 0);
}

TEST_F(OsServicesTest, DontWaitLeavesNoChild) {
  sub_shell3(temp("echo done > late.txt"));
  for (int i = 0; i < 200 && read_file("late.txt") != "done\n"; i++) usleep(10000);
  EXPECT_EQ(read_file("late.txt"), "done\n");
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing left to reap
}

// A command started from a thread that blocks signals (the program thread)
// starts with none blocked, whichever way it runs, so that a signal ends it.
TEST_F(OsServicesTest, ACommandStartsWithNoSignalBlocked) {
  const int32 ways[] = {SHELL_WAIT, SHELL_HIDE, SHELL_DONTWAIT};
  for (int32 how : ways) {
    std::remove("mask.txt");
    std::thread([how] {
      sigset_t all;
      sigfillset(&all);
      pthread_sigmask(SIG_BLOCK, &all, nullptr);
      // exec: the shell would clear the mask of a command it forks.
      shell_run("exec grep SigBlk /proc/self/status > mask.txt", how);
    }).join();
    for (int i = 0; i < 200 && read_file("mask.txt").empty(); i++) usleep(10000);
    EXPECT_EQ(read_file("mask.txt"), "SigBlk:\t0000000000000000\n") << how;
  }
}

TEST_F(OsServicesTest, KillWithWildcards) {
  for (const char *f : {"a.tmp", "b.tmp", "c.txt", "README"}) write_file(f, "x");
  mkdir("d.tmp", 0777);
  file_kill_bytes("*.tmp");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(path_exists_bytes("a.tmp", false), 0);
  EXPECT_EQ(path_exists_bytes("c.txt", false), -1);
  EXPECT_EQ(path_exists_bytes("d.tmp", true), -1);
  file_kill_bytes("*.tmp");  // only a folder matches
  EXPECT_EQ(take_error(), 53);
  file_kill_bytes("nothing*");
  EXPECT_EQ(take_error(), 53);
  mkdir("sub", 0777);
  write_file("sub/x1", "x");
  file_kill_bytes("sub\\x?");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(path_exists_bytes("sub/x1", false), 0);
  // An open file is not deleted.
  ASSERT_EQ(open("c.txt", OPEN_INPUT, 1), 0);
  file_kill_bytes("c.txt");
  EXPECT_EQ(take_error(), 55);
  sub_close(1, 1);
  file_kill_bytes("*.*");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(path_exists_bytes("README", false), 0);
}

TEST_F(OsServicesTest, WildcardTable) {
  struct Case {
    const char *pattern, *name;
    bool match;
  } cases[] = {
      {"*", "abc", true},       {"*.*", "abc", true},      {"a?c", "abc", true}, {"a?c", "ac", false},
      {"*.bas", "x.bas", true}, {"*.bas", "x.BAS", false}, {"x.*", "x", true},   {"*c", "abc", true},
      {"a*b*c", "aXbYc", true}, {"a*b*c", "aXbY", false},
  };
  for (auto &c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(OsServicesTest, NameAndFolders) {
  write_file("old", "1");
  write_file("taken", "2");
  file_name_bytes("missing", "x");
  EXPECT_EQ(take_error(), 53);
  file_name_bytes("old", "taken");  // never replaces a file
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(read_file("taken"), "2");
  file_name_bytes("old", "new");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(read_file("new"), "1");
  folder_make_bytes("f");
  EXPECT_EQ(take_error(), 0);
  folder_make_bytes("f");
  EXPECT_EQ(take_error(), 75);
  folder_make_bytes("no/f");
  EXPECT_EQ(take_error(), 76);
  write_file("f/x", "");
  folder_remove_bytes("f");
  EXPECT_EQ(take_error(), 75);
  folder_remove_bytes("nofolder");
  EXPECT_EQ(take_error(), 76);
  folder_change_bytes("nofolder");
  EXPECT_EQ(take_error(), 76);
  folder_change_bytes("f");
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(path_exists_bytes("x", false), -1);
  folder_change_bytes("..");
  EXPECT_EQ(path_exists_bytes("f", false), 0);
  EXPECT_EQ(path_exists_bytes("f", true), -1);
  EXPECT_EQ(path_exists_bytes("f\\x", false), -1);
  EXPECT_EQ(path_exists_bytes("f/missing", false), 0);
  EXPECT_EQ(func__fileexists(temp("new")), -1);
  EXPECT_EQ(func__direxists(temp("new")), 0);
}

TEST_F(OsServicesTest, FilesLines) {
  struct Case {
    const char *name;
    bool dir;
    const char *item;
  } items[] = {
      {"AB.TXT", false, "AB      .TXT      "},
      {"PROGRAM.BAS", false, "PROGRAM .BAS      "},
      {"SUB", true, "SUB         <DIR> "},
      {"a_long_file_name.txt", false, "a_long_file_name.txt      "},
  };
  for (auto &c : items) EXPECT_EQ(files_item(c.name, c.dir), c.item) << c.name;
  write_file("AB.TXT", "");
  mkdir("SUB", 0777);
  files_listing l = files_list_bytes("", false);
  EXPECT_EQ(l.error, 0);
  EXPECT_EQ(l.folder, dir);
  std::vector<std::string> got = l.items;
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got.size(), 4u);  // ".", "..", AB.TXT and SUB
  EXPECT_EQ(got[2], "AB      .TXT      ");
  EXPECT_EQ(got[3], "SUB         <DIR> ");
  EXPECT_GT(l.bytes_free, 0);
  EXPECT_EQ(files_list_bytes("*.TXT", true).items.size(), 1u);
  EXPECT_EQ(files_list_bytes("SUB\\", true).items.size(), 2u);
  EXPECT_EQ(files_list_bytes("*.none", true).error, 53);
  sub_files(temp("*.none"), 1);
  EXPECT_EQ(take_error(), 53);
}

TEST_F(OsServicesTest, EnvironmentRoundTrip) {
  sub_environ(temp("ZELV_TEST_VAR=1"));
  EXPECT_EQ(environ_by_name("ZELV_TEST_VAR"), "1");
  bool listed = false;
  for (int32 n = 1;; n++) {
    std::string e = environ_by_number(n);
    if (e.empty()) break;
    listed |= e == "ZELV_TEST_VAR=1";
  }
  EXPECT_TRUE(listed);
  environ_by_number(0);
  EXPECT_EQ(take_error(), 5);
  EXPECT_EQ(environ_by_number(1000000), "");
  environ_set_bytes("ZELV_TEST_VAR=");
  EXPECT_EQ(environ_by_name("ZELV_TEST_VAR"), "");
  environ_set_bytes("no equals sign");
  EXPECT_EQ(text(func_environ(temp("ZELV_MISSING"))), "");
}

TEST_F(OsServicesTest, ClipboardAndTexts) {
  sub__clipboard(temp("line1\r\nline2"));
  EXPECT_EQ(text(func__clipboard()), "line1\r\nline2");
  EXPECT_EQ(text(func__os()), "[LINUX][64BIT]");
  command_line_text = "a b";
  EXPECT_EQ(text(func_command()), "a b");
}

// What other programs see of the clipboard: the code page's characters, not
// its raw bytes, and back.
TEST_F(OsServicesTest, ClipboardTextForOtherPrograms) {
  uint16 map[256];
  for (int i = 0; i < 256; i++) map[i] = i < 128 ? i : 0x2500 + i;
  map[0x82] = 0xE9;  // e acute
  map[0xE1] = 0xDF;  // sharp s
  clipboard_code_points(map);
  const std::string bytes = "a\r\n\x82\xE1\xC4";
  EXPECT_EQ(clipboard_to_utf8(bytes), "a\r\n\xC3\xA9\xC3\x9F\xE2\x97\x84");
  EXPECT_EQ(clipboard_from_utf8(clipboard_to_utf8(bytes)), bytes);
  EXPECT_EQ(clipboard_to_latin1(bytes), "a\r\n\xE9\xDF?");
  EXPECT_EQ(clipboard_from_latin1("\xE9\xDFx"), "\x82\xE1x");
  const struct {
    const char *utf8, *bytes;
  } cases[] = {
      {"caf\xC3\xA9", "caf\x82"},   // a two-byte character of the table
      {"\xE2\x82\xAC", "?"},        // a character the table lacks
      {"\xF0\x9F\x98\x80x", "?x"},  // four bytes, outside the table
      {"\xC3", "?"},                // cut short
      {"\xC3x", "?x"},              // a broken sequence
      {"\xFFok", "?ok"},            // not UTF-8 at all
  };
  for (const auto &c : cases) EXPECT_EQ(clipboard_from_utf8(c.utf8), c.bytes) << c.utf8;
  clipboard_code_points(nullptr);
  EXPECT_EQ(clipboard_to_utf8(bytes), bytes);
}

// A name or command holding a NUL byte names nothing the system can be given
// whole: it is refused, and nothing named by the text before the NUL changes.
TEST_F(OsServicesTest, NulInNamesAndCommandsTouchesNothing) {
  const std::string keepfile("keep.txt\0.bak", 13), keepfolder("keep\0.d", 7);
  auto openname = [](const std::string &name, int32 mode) {
    file_open_bytes((const uint8 *)name.data(), (int64)name.size(), mode, 0, 0, 1, 0, 0);
  };
  auto fs_current = [] {
    char here[4096];
    return std::string(getcwd(here, sizeof here) ? here : "");
  };
  struct Case {
    const char *what;
    std::function<void()> run;
    int32 error;
  } cases[] = {
      {"KILL", [&] { sub_kill(temp(keepfile)); }, 64},
      {"NAME from", [&] { sub_name(temp(keepfile), temp("moved.txt")); }, 64},
      {"NAME to", [&] { sub_name(temp("other.txt"), temp(keepfile)); }, 64},
      {"MKDIR", [&] { sub_mkdir(temp(std::string("made\0.d", 7))); }, 64},
      {"RMDIR", [&] { sub_rmdir(temp(keepfolder)); }, 64},
      {"CHDIR", [&] { sub_chdir(temp(keepfolder)); }, 64},
      {"_FILEEXISTS", [&] { EXPECT_EQ(func__fileexists(temp(keepfile)), 0); }, 64},
      {"_DIREXISTS", [&] { EXPECT_EQ(func__direxists(temp(keepfolder)), 0); }, 64},
      {"FILES", [&] { sub_files(temp(keepfile), 1); }, 64},
      {"OPEN FOR OUTPUT", [&] { openname(keepfile, OPEN_OUTPUT); }, 64},
      {"OPEN FOR APPEND", [&] { openname(keepfile, OPEN_APPEND); }, 64},
      {"OPEN FOR BINARY", [&] { openname(keepfile, OPEN_BINARY); }, 64},
      {"BSAVE", [&] { sub_bsave(temp(keepfile), 0, 16); }, 64},
      {"SHELL", [&] { sub_shell(temp(std::string("rm keep.txt\0 x", 14)), 1); }, 5},
      {"SHELL _HIDE", [&] { sub_shell2(temp(std::string("rm keep.txt\0 x", 14))); }, 5},
      {"SHELL _DONTWAIT", [&] { sub_shell3(temp(std::string("rm keep.txt\0 x", 14))); }, 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    write_file("keep.txt", "kept");
    write_file("other.txt", "other");
    mkdir("keep", 0777);
    std::string before = fs_current();
    c.run();
    EXPECT_EQ(take_error(), c.error);
    usleep(c.error == 5 ? 20000 : 0);  // a command started in the background would have run
    EXPECT_EQ(read_file("keep.txt"), "kept");
    EXPECT_EQ(read_file("other.txt"), "other");
    EXPECT_EQ(path_exists_bytes("keep", true), -1);
    EXPECT_EQ(path_exists_bytes("made", true), 0);
    EXPECT_EQ(path_exists_bytes("moved.txt", false), 0);
    EXPECT_EQ(fs_current(), before);
    EXPECT_EQ(file_number_used(1), 0);
  }
}

// A command longer than the system takes as one argument is refused, not dropped.
TEST_F(OsServicesTest, OverlongShellCommandIsAnError) {
  std::string command = "echo ran > ran.txt #" + std::string(200000, 'x');
  for (int how = 0; how < 3; how++) {
    SCOPED_TRACE(how);
    if (how == 0) sub_shell(temp(command), 1);
    if (how == 1) sub_shell2(temp(command));
    if (how == 2) sub_shell3(temp(command));
    EXPECT_EQ(take_error(), 5);
  }
  usleep(20000);
  EXPECT_EQ(path_exists_bytes("ran.txt", false), 0);
  sub_shell2(temp("echo ran > ran.txt #" + std::string(100000, 'x')));  // within the limit
  EXPECT_EQ(take_error(), 0);
  EXPECT_EQ(read_file("ran.txt"), "ran\n");
}

namespace {

pid_t pidin(const std::string &file) {
  std::string text;
  for (int i = 0; i < 500 && (text = read_file(file)).find('\n') == std::string::npos; i++) usleep(10000);
  return text.empty() ? 0 : (pid_t)std::atol(text.c_str());
}

}  // namespace

// A toolchain command never outlives the process that runs it: a SIGKILL of that
// process ends the command's shell and what it started.
TEST_F(OsServicesTest, AToolchainCommandEndsWithItsProcess) {
  pid_t runner = fork();
  if (runner == 0) {
    toolchain_run("echo $$ > shell.pid; sleep 60 & echo $! > child.pid; wait", 0);
    _exit(0);
  }
  pid_t shell = pidin("shell.pid"), child = pidin("child.pid");
  ASSERT_GT(shell, 0);
  ASSERT_GT(child, 0);
  kill(runner, SIGKILL);
  waitpid(runner, nullptr, 0);
  EXPECT_TRUE(process_ended(shell));
  EXPECT_TRUE(process_ended(child));
  kill(child, SIGKILL);  // whatever happened, nothing is left behind
  kill(shell, SIGKILL);
}

// The command holds the open file it is given (its description, and so its
// locks); it ends normally with its status, and once a stop is asked nothing starts.
TEST_F(OsServicesTest, AToolchainCommandHoldsItsFileAndStartsNoMoreAfterAStop) {
  ASSERT_EQ(open("held.bin", OPEN_OUTPUT, 3, 0, 2), 0);
  EXPECT_EQ(toolchain_run("readlink /proc/self/fd/8 > held.txt; exit 4", 3), 4);
  EXPECT_NE(read_file("held.txt").find("/held.bin\n"), std::string::npos) << read_file("held.txt");
  sub_close(3, 1);
  stop_program = 1;
  EXPECT_EQ(toolchain_run("echo started > started.txt", 0), -1);
  stop_program = 0;
  EXPECT_EQ(read_file("started.txt"), "");
}
