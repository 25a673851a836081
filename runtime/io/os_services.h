// Operating-system services: COMMAND$, SHELL, files and folders by name, the
// environment, the clipboard, FILES and _OS$.
#pragma once
#include <iosfwd>  // std::string declared only (runtime/program.h)
#include "runtime/base/types.h"

struct vxs;

extern std::string command_line_text;  // COMMAND$: the arguments after the program name
// Arguments 1 to argc-1 joined by single spaces.
void command_line_build(int32 argc, char **argv);
vxs *func_command();
void sub_shell(vxs *command, int32 passed);
void sub_shell2(vxs *command);
void sub_shell3(vxs *command);
void sub_kill(vxs *filespec);
void sub_name(vxs *old_name, vxs *new_name);
void sub_chdir(vxs *path);
void sub_mkdir(vxs *path);
void sub_rmdir(vxs *path);
vxs *func_environ(vxs *name);
vxs *func_environ(int32 n);
void sub_environ(vxs *text);
vxs *func__clipboard();
void sub__clipboard(vxs *text);
void sub_files(vxs *filespec, int32 passed);
vxs *func__os();
int32 func__fileexists(vxs *path);
int32 func__direxists(vxs *path);

// Byte forms, for the system's own callers and the tests.
enum { SHELL_WAIT = 0, SHELL_HIDE = 1, SHELL_DONTWAIT = 2 };
// shell_run's answer for a command longer than the system takes as one argument.
const int32 SHELL_TOO_LONG = -2;
// Runs the command with /bin/sh -c; returns its exit status, or -1 when it could
// not be started (and for SHELL_DONTWAIT, 0 once started).
int32 shell_run(const std::string &command, int32 how);
// Runs one command of the system's own toolchain, hidden, as shell_run's SHELL_HIDE
// does, such that it never outlives this process: a process of its group reads a
// pipe whose only writer is this process and ends the whole group when the pipe
// closes, however this process ends (SIGKILL included). The command inherits the
// descriptor of the open file held_file (0 none) with its locks, so that the
// folder they guard stays taken while any of the command runs. Nothing starts
// once a stop is asked (a signal, the program's end): -1 then, as for a command
// that could not start; else its exit status.
int32 toolchain_run(const std::string &command, int32 held_file);
// The process group of the SHELL_HIDE command running now, 0 none.
int32 shell_hidden_group_now();
// Ends that group: SIGTERM, and SIGKILL to what is left after 2 seconds; returns
// once no process of it is left (or a second later).
void shell_group_end(int32 group);
// The shell of the SHELL_WAIT or SHELL_HIDE command running now, 0 none.
int32 shell_waited_now();
void file_kill_bytes(const std::string &filespec);
void file_name_bytes(const std::string &old_name, const std::string &new_name);
void folder_change_bytes(const std::string &path);
void folder_make_bytes(const std::string &path);
void folder_remove_bytes(const std::string &path);
std::string environ_by_name(const std::string &name);
std::string environ_by_number(int32 n);
void environ_set_bytes(const std::string &text);
int32 path_exists_bytes(const std::string &path, bool folder);
// DOS wildcard match: "*" any run, "?" one character; "*.*" matches every name.
bool wildcard_match(const std::string &pattern, const std::string &name);
