// Texts of the C++ build: the build-line edits of both templates, the
// DATA object command, the rebuild scripts and the Windows retry. Pure text, so
// the "WIN" and Mac forms are tested here although they never run.
#include "compiler/main/cpp_build.h"
#include "compiler/source/source.h"

namespace {

const std::string q = "\"";

// Inserts text directly behind the first occurrence of marker; false when absent.
bool insertbehind(std::string &line, const std::string &marker, const std::string &text) {
  // Only the first occurrence counts, and a line without the marker stays as it was. The
  // build-line functions ignore the result, so a template lacking a marker simply goes without
  // that insertion.
  size_t p = line.find(marker);
  if (p == std::string::npos) return false;
  line.insert(p + marker.size(), text);
  return true;
}

// The instance's own shell source: "vxx.cpp" becomes "vxx" + N + ".cpp" for N >= 2.
std::string shellsourcename(int32 instance) {
  // Instance 1 keeps the plain name, while instance 3 gives "vxx3.cpp".
  return instance == 1 ? "vxx.cpp" : "vxx" + integertext(instance) + ".cpp";
}

void renameshell(std::string &line, int32 instance) {
  size_t p = line.find("vxx.cpp");
  if (p != std::string::npos && instance != 1) line.replace(p, 7, shellsourcename(instance));
}

// A separate object is linked only when the data is not inline and there is some.
bool dataobject(const BuildLineFacts &f) { return f.datainline == 0 && f.datasize != 0; }

}  // namespace

// The shell must be renamed before the libraries go in, because their marker is the renamed
// source: for instance 2 the search is for "vxx2.cpp".
std::string lnxbuildline(const std::string &templateline, const BuildLineFacts &f) {
  std::string b = templateline;
  renameshell(b, f.instance);
  if (dataobject(f)) insertbehind(b, "-lSDL_image", " " + quotepath(f.buildtempfolder + "data.o", "LNX"));
  if (!f.linklibraries.empty())
    insertbehind(b, shellsourcename(f.instance), " " + f.linkoptions + " " + f.linklibraries);
  return b;
}

std::string winbuildline(const std::string &templateline, const BuildLineFacts &f) {
  std::string b = templateline;
  // The ending tested is seven characters long but six are cut, so the blank before the path
  // remains at the end of the line.
  if (bas::right(b, 7) == " ..\\..\\") b = bas::left(b, bas::len(b) - 6);
  renameshell(b, f.instance);
  if (dataobject(f)) insertbehind(b, "-L.\\l", " " + quotepath(f.buildtempfolder + "data.o", "WIN"));
  if (!f.linklibraries.empty()) insertbehind(b, "-mwindows", " " + f.linklibraries);
  return b;
}

// The input data.bin comes before the output data.o, the same object that the build lines link.
std::string makedatcommand(const std::string &templateline, const BuildLineFacts &f, const std::string &ostag) {
  return templateline + " " + quotepath(f.buildtempfolder + "data.bin", ostag) + " " +
         quotepath(f.buildtempfolder + "data.o", ostag);
}

std::vector<std::string> recompilebatlines(const std::string &buildline) {
  return {"@echo off", "cd ..", "echo Recompiling...", "cd c", buildline, "pause"};
}

// The script's Pause saves the terminal settings, turns off line mode and echo so that dd returns
// after one byte, then restores them. It has to be defined above its call in the last line.
std::vector<std::string> recompileshlines(const std::string &buildline) {
  return {"#!/bin/sh",
          "Pause()",
          "{",
          "OLDCONFIG=`stty -g`",
          "stty -icanon -echo min 1 time 0",
          "dd count=1 2>/dev/null",
          "stty $OLDCONFIG",
          "}",
          "echo " + q + "Recompiling..." + q,
          "cd ../c",
          buildline,
          "echo " + q + "Press ENTER to exit..." + q,
          "Pause"};
}

// Changing to the script's own folder first makes the relative "../c" work from wherever it is
// started.
std::vector<std::string> recompilecommandlines(const std::string &buildline) {
  return {"cd " + q + "$(dirname " + q + "$0" + q + ")" + q, "echo " + q + "Recompiling..." + q, "cd ../c", buildline,
          "read -p " + q + "Press ENTER to exit..." + q};
}

std::vector<std::string> startcommandlines(const std::string &exename) {
  return {"cd " + q + "$(dirname " + q + "$0" + q + ")" + q, "./" + exename};
}

// The copy is the last step, so done_run appears only after the build line has ended. The same t
// must go to all three retry functions, or their file names no longer match.
std::vector<std::string> winretrybatchlines(const std::string &buildline, const std::string &t) {
  return {"cd .\\internal\\c", buildline, "copy ..\\..\\run" + t + ".bat ..\\..\\done_run" + t + ".bin"};
}

std::string winretrycopycommand(const std::string &t) {
  return "copy .\\internal\\c\\zelv_run.exe zelv_run" + t + ".exe";
}

std::string winretryruncommand(const std::string &t) { return "zelv_run" + t + ".exe run" + t + ".bat"; }

// Both sides are rounded to single precision before comparing. With a start of 100, a now of 103
// is due and 104 is not.
bool winretrydue(double now, double buildstarttime) { return (float)now < (float)(buildstarttime + 4); }
