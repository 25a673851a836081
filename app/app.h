// The application: the program zelv on top of the compiler, the editor and the
// updater. VXMAIN runs the compiler's start-up, the update check of the start-up,
// then the road that the command line chose; the editor road's request loop, the
// editor's link to the compiler and the console road's update wait live here, so
// that no layer below knows the ones beside it. The public face of app/.
#pragma once
#include <string>
#include "runtime/base/types.h"
#include "update/update.h"

struct Editor;

// The editor road: the editor is called with one request at a time, and each of
// its results goes to the compiler's check; a result 0 leaves for the console road.
void editorroad();

// The editor road's message: the request in hand (a code character and its data,
// compiler/source/editor_requests.h), the editor's reply, the phase of a failure
// inside the editor (an EditorErrorPhase) and the editor's main function, which
// installeditor sets.
struct EditorMessage {
  std::string request;
  std::string reply;
  int32 errorcode = 0;
  int32 (*editormain)() = nullptr;
};
extern EditorMessage editormessage;

// The editor inside zelv: the state of the system's own editor (its host is the
// runtime unless one was set before the first call), the function that the
// editor road calls, and its installation into the editor road's message.
Editor &systemeditor();
int32 editorentry();
void installeditor();

// The update switches of the shared settings file as the start-up read them.
struct UpdateSwitches {
  int32 updatecheck = 0, updateoncedaily = 0, updateautoapply = 0;
  int32 updatelastday = 0;  // day + 32 x month + 416 x year of the last check
};
extern UpdateSwitches updateswitches;
// The start-up's update check: the switches, then the update list's download when
// a check is due. A settings file that cannot be opened is an internal error,
// reported as the console road reports one.
void startupupdatecheck();
void readupdateswitches();
void runupdatecheck();
// dd + mm * 32 + yyyy * 416 of a DATE$ text "mm-dd-yyyy".
int32 daynumber(const std::string &datetext);
// The console road's hand-over of the update list fetched at start-up, after the
// build or after a compile error; nothing when no fetch was started.
void consoleupdate(UpdateMode mode);
// The console road's wait, while updateslot is not 0: polls at most ten times a
// second, runs the updater with console lines and keys once the list has
// arrived, gives the download up 3 seconds after the wait began.
void consoleupdatewait(UpdateMode mode, const UpdateCaller &caller);
