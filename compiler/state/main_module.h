// The main module's process record, `compiler.mainmodule`: the start-up globals, the
// command line, the start-up tables and the code pages.
#pragma once
#include <string>
#include <vector>
#include "runtime/base/types.h"

// The two roads that the command line chooses.
enum : int32 { ROAD_EDITOR = 0, ROAD_CONSOLE = 1 };

// Set at start-up and kept for the process.
struct MainModule {
  int32 started = 0;  // the start-up has run in this process

  // Start-up globals.
  std::string versiontext;
  std::string quotechar;
  std::string ostag;  // "WIN" or "LNX"
  int32 macosx = 0;
  int32 datainline = 0;
  std::vector<std::string> bytetext;  // 0 to 255, only when datainline
  std::string exeextension;
  std::string tempfolder;          // the claimed folder, ending in a separator
  std::string buildtempfolder;     // the same folder as the build names it
  int32 tempfolderindex = 0;       // instance number 1 to 999
  std::string instancesuffix;      // "" or "(N)"
  std::string instancenumbertext;  // "" or "N"
  int32 trappederrorflag = 0;

  // Command line and the road it chose.
  std::string commandlinefile;
  int32 road = ROAD_EDITOR;
  std::string consolesource;  // the console road's source file
  std::string outputname;     // the executable's name without extension
  std::string programpath;    // the editor's program folder

  // Start-up tables.
  int16 unprintablechar[256] = {};
  int16 strippedchar[256] = {};
  std::string crlf, tabchar;
  int64 bitmask[57] = {};  // 1 to 56
  int64 bitmaskinverse[57] = {};
  std::string cleanupcalltext;

  // Code-page tables 1 to 27.
  std::string codepagename[28];
  std::string codepagedata[28];

  // Scratch tables of one routine call's arguments (0 to 100): each argument's
  // words and the layout pieces before it (ArgumentMatch).
  std::vector<std::vector<std::string>> separgs;
  std::vector<std::string> separgslayout;
};
