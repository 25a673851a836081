// The self-updater's run: its state, its trapped file operations and its talk
// with the user, shared by the files that hold its steps. Private to update/.
#pragma once
#include <string>
#include <vector>
#include "update/update.h"

// One run of selfupdate. Every runtime error of a step sets updateerror and the
// run goes on with the next step (the updater's error trap).
struct Updater {
  UpdateUser &user;
  UpdateMode mode;
  UpdateCaller caller;
  int32 updateerror = 0;
  std::string published;                 // the published version
  std::vector<std::string> names, sums;  // the working list
  ReleaseStatement statement;            // of the accepted server list
  std::vector<ChecksumLine> serverlist;
  std::vector<std::string> downloaded;  // the entries this run wrote to the downloads folder
  bool scripting = false;               // setup.bat is this run's
  bool handedover = false;              // the setup script started: its files are its own

  Updater(UpdateUser &u, UpdateMode m, const UpdateCaller &c) : user(u), mode(m), caller(c) {}
  void run();

  // Steps (self_update.cpp).
  bool newversion();  // the first instance alone, and a version not installed
  bool consent();     // the user's yes, unless updates apply by themselves
  bool fetchlist();   // the signed checksum list of the version
  bool acceptlist(const std::string &packed, const std::string &signature, std::string &text);
  void pass();  // every listed file compared, fetched and scripted
  bool fetchentry(const std::string &name, const std::string &sum, int32 entry);
  void scriptlines(int32 entry, const std::string &name);
  void finish(bool fetched, bool listchanged);

  // Files through the runtime, trapped (update_files.cpp).
  void trap();
  void openfile(int32 n, const std::string &name, int32 mode, int32 lock = 0);
  void closefile(int32 n);
  int64 filelength(int32 n);
  std::string readwhole(const std::string &name);                      // opened for binary as file 3
  bool writewhole(const std::string &name, const std::string &bytes);  // false when it failed
  void putline(int32 n, const std::string &text);                      // with CR LF
  void killfile(const std::string &name);
  void makefolder(const std::string &name);
  std::string checksumtext(const std::string &name);
  bool writelist(const std::string &name);
  void removetemporaries();  // every file the run made for the setup

  // Talk (update_dialogue.cpp).
  bool editormode() const { return mode == UPDATE_BACKGROUND || mode == UPDATE_COMMAND; }
  // A call of the user under the updater's trap: false (and updateerror set) when it failed.
  template <class F> bool guarded(F call) {
    try {
      call();
      return true;
    } catch (const UpdateUserFailed &) {
      updateerror = 1;
      return false;
    }
  }
  void print(const std::string &text);  // a line
  std::string waitkey(bool yesno);      // "Y"/"N", or any key
  void afterbox();
  void updatepage();
  void message(const std::string &title, const std::string &text);
  std::string question(const std::string &title, const std::string &text);
  bool failuredialogue();  // true: retry
  void modifiedwarning(const std::string &name);
  void compilationfailed();  // the line when buildfailed is set
  [[noreturn]] void endprogram();
};

// Paths of the updater's files, in the form the Parts write them.
constexpr const char *UPDATEFOLDER = ".\\internal\\update\\";
constexpr const char *DOWNLOADSFOLDER = ".\\internal\\update\\downloads";
