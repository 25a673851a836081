// The editor's side of the exchange with the compiler's main module: the work
// at the start of each call, the reformatted lines put back into the text, the
// feed of the background check, the status texts that report it and the run
// step that asks for a build.
#include "editor/dialogs/dialogs.h"

namespace {

// The program's name for a build: without its ".bas", or "untitled" and the
// instance's suffix.
std::string buildname(const Editor &ed) {
  if (ed.program.programname.empty()) return "untitled" + ed.link.instancesuffix;
  return ed.program.programname.size() > 4 ? ed.program.programname.substr(0, ed.program.programname.size() - 4)
                                           : std::string();
}

int32 code(const std::string &request) { return request.empty() ? -1 : (unsigned char)request[0]; }

// A CHR$(12) request: the executable takes a new name.
int32 announcenewname(Editor &ed) {
  std::string name = ed.call.request.substr(1);
  ed.host->showcursor(false);
  clearstatusrows(ed);
  ed.host->locate(ed.settings.editorheight - 3, 2);
  ed.host->print("Creating " + executabletext(ed) + " named \"" + name + ed.link.exeextension + "\"...", true);
  ed.host->pcopy(3, 0);
  ed.link.editorreply = name;
  return RESULT_BUILD;
}

// A CHR$(100) request: the line after the last one sent, at once.
int32 continuationline(Editor &ed) {
  ed.check.checkline++;
  ed.check.checktext = ed.check.checkline <= ed.text.linecount ? buffergetline(ed, ed.check.checkline) : std::string();
  ed.link.editorreply = ed.check.checktext;
  return RESULT_CONTINUATION;
}

// Leading spaces as the layout rule counts them: all of them, or the length
// less 1 when the text is nothing but spaces.
int32 leadingspaces(const std::string &text) {
  size_t p = text.find_first_not_of(' ');
  if (p != std::string::npos) return (int32)p;
  return text.empty() ? 0 : (int32)text.size() - 1;
}

// STR$ of a whole number: a blank in front of one that is not negative.
std::string strtext(int32 n) { return (n >= 0 ? " " : "") + std::to_string(n); }

}  // namespace

void EditorServices::showerror(Editor &ed, const std::string &message) { editorerrorbox(ed, message); }

EditorLink::EditorLink() {
  for (int c = 0; c < 256; c++)
    isnamechar[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ? -1 : 0;
}

std::string executabletext(const Editor &ed) { return ed.link.ostag == "LNX" ? "executable file" : ".EXE file"; }

std::string editorerrortext(int32 errorcode) {
  switch (errorcode) {
    case PHASE_FINDFILE: return "File not found";
    case PHASE_ACCESSFILE: return "File access error";
    case PHASE_FINDPATH: return "Path not found";
    default: return "IDE module error";
  }
}

void clearstatusrows(Editor &ed) {
  ed.host->color(7, 1);
  for (int32 row = ed.settings.editorheight - 3; row <= ed.settings.editorheight - 1; row++)
    printat(ed, row, 2, std::string((size_t)(ed.settings.editorwidth - 2), ' '));
}

void showstatustext(Editor &ed, const std::string &text) {
  clearstatusrows(ed);
  printat(ed, ed.settings.editorheight - 3, 2, text);
}

void showcompileerror(Editor &ed) {
  const std::string &r = ed.check.checkfailure;
  std::string message = r.size() >= 5 ? r.substr(1, r.size() - 5) : std::string();
  int32 line = 0;
  if (r.size() >= 5) {
    uint32 v = 0;
    for (int i = 0; i < 4; i++) v |= (uint32)(unsigned char)r[r.size() - 4 + i] << (8 * i);
    line = (int32)v;
  }
  if (line != 0) {
    ed.program.shownerrorline = line;
    // A message that names the line itself ("Unexpected character on line")
    // gets the position words once.
    const std::string online = " on line";
    if (message.size() >= online.size() && message.compare(message.size() - online.size(), online.size(), online) == 0)
      message.resize(message.size() - online.size());
    message += ed.view.cursory == line ? " on current line" : online + strtext(line);
  }
  clearstatusrows(ed);
  int32 columns = ed.settings.editorwidth - 2;
  for (int32 k = 0; k < 3; k++) {
    size_t from = (size_t)k * (size_t)columns;
    if (from >= message.size()) break;
    printat(ed, ed.settings.editorheight - 3 + k, 2, message.substr(from, (size_t)columns));
  }
}

void showcheckstate(Editor &ed) {
  if (ed.check.checkoutcome == 2) {
    showcompileerror(ed);
    return;
  }
  clearstatusrows(ed);
  if (ed.check.checkoutcome == 1) printat(ed, ed.settings.editorheight - 3, 2, "OK");
}

bool handlerequest(Editor &ed, int32 &result) {
  EditorCall &call = ed.call;
  call.request = ed.link.editorrequest;
  int32 c = code(call.request);
  if (ed.link.editorerrorcode != PHASE_COMPILER) {
    call.errorboxshown = 1;
    std::string text = ed.link.errorboxtext.empty() ? editorerrortext(ed.link.editorerrorcode) : ed.link.errorboxtext;
    ed.link.errorboxtext.clear();
    ed.services->showerror(ed, text);
    // A failed operation may have left the editor's own file open.
    ed.host->closefile(150);
  }
  ed.link.editorerrorcode = PHASE_EDITOR;
  if (c == REQUEST_NEWNAME) {
    result = announcenewname(ed);
    return true;
  }
  if (c == REQUEST_CONTINUATION) {
    result = continuationline(ed);
    return true;
  }
  if (!ed.editorsetupdone) ed.services->firstcall(ed);
  switch (c) {
    case REQUEST_LINEDONE:
      applylinelayout(ed);
      call.skipredraw = 1;
      call.feedpending = 1;
      break;
    case REQUEST_CHECKPASSED:
      ed.check.checkrunning = 0;
      ed.check.checkoutcome = 1;
      call.checkpassed = 1;
      if (ed.check.runrequested) {
        // Straight to the run step; when it builds nothing the loop follows.
        ed.check.runrequested = 0;
        if (runstep(ed, result)) return true;
        ed.program.shownerrorline = 0;
        return false;
      }
      break;
    case REQUEST_BUILT:
      ed.check.checkrunning = 0;
      ed.check.checkoutcome = 1;
      call.checkpassed = 1;
      ed.check.runrequested = 0;
      call.builtnotice = 1;
      break;
    case REQUEST_FEEDAGAIN:
      call.skipredraw = 1;
      ed.check.checkline = 0;
      call.feedpending = 1;
      break;
    case REQUEST_COMPILEERROR:
      ed.check.checkrunning = 0;
      ed.check.checkoutcome = 2;
      ed.check.checkfailure = call.request;
      call.checkfailed = 1;
      ed.check.runrequested = 0;
      break;
    case REQUEST_CHECKSTOPPED:
      ed.check.checkrunning = 0;
      ed.check.checkstopped = 1;
      call.skipredraw = 1;
      break;
    case REQUEST_GIVENLINE:
      call.skipredraw = 1;
      call.feedpending = 1;
      ed.check.checkline--;
      call.feedgiven = 1;
      call.giventext = call.request.substr(1);
      break;
  }
  if (call.errorboxshown) call.skipredraw = 0;
  // Cleared in every call: only a failed check's report below marks the line.
  ed.program.shownerrorline = 0;
  if (!call.skipredraw) {
    ed.host->showcursor(false);
    if (c != REQUEST_LINEDONE) {
      clearstatusrows(ed);
      if (call.checkpassed) printat(ed, ed.settings.editorheight - 3, 2, "OK");
      // After an error box the rows (and the error line) say again what the
      // last check found.
      else if (call.errorboxshown && !call.checkfailed) showcheckstate(ed);
      if (call.builtnotice) {
        call.builtnotice = 0;
        printat(ed, ed.settings.editorheight - 3, 2,
                ed.link.ostag == "LNX" ? "Executable file created" : ".EXE file created");
      }
    }
  }
  return false;
}

void applylinelayout(Editor &ed) {
  std::string &laidout = ed.link.linelayout;  // plain text, its indentation first
  if (!ed.settings.autospacing && !ed.settings.autoindent) {
    laidout.clear();
    ed.program.pendingguard = 0;
    return;
  }
  if (laidout.empty()) return;
  int32 level = leadingspaces(laidout);
  laidout = laidout.substr((size_t)level);
  std::string body = ed.settings.autospacing ? laidout : std::string();
  const std::string &own = ed.check.checklinetext;
  std::string indent = ed.settings.autoindent ? std::string((size_t)(level * ed.settings.indentsize), ' ')
                                              : std::string((size_t)leadingspaces(own), ' ');
  if (!ed.settings.autospacing) body = own.substr((size_t)std::min<int32>(leadingspaces(own), (int32)own.size()));
  std::string text = indent + body;
  if (ed.view.cursory != ed.check.checkline || ed.program.pendingguard != 0) {
    ed.program.pendingguard = 0;
    if (text != own) {
      buffersetline(ed, ed.check.checkline, text);
      if (ed.view.viewy <= ed.check.checkline && ed.check.checkline <= ed.view.viewy + ed.settings.editorheight - 9)
        ed.call.skipredraw = 0;
    }
  } else if (text != own) {
    ed.check.pendinglayout = text;
    ed.check.pendinglayoutline = ed.view.cursory;
  }
}

bool applypendinglayout(Editor &ed) {
  if (ed.check.pendinglayoutline == 0 || ed.view.cursory == ed.check.pendinglayoutline) return false;
  buffersetline(ed, ed.check.pendinglayoutline, ed.check.pendinglayout);
  ed.check.pendinglayoutline = 0;
  return true;
}

int32 feednextline(Editor &ed) {
  if (ed.check.checkline >= ed.text.linecount) return RESULT_ALLSENT;
  ed.check.checkline++;
  if (ed.call.feedgiven) {
    ed.link.editorreply = ed.call.giventext;
  } else {
    ed.link.editorreply = buffergetline(ed, ed.check.checkline);
    ed.check.checklinetext = ed.link.editorreply;
  }
  ed.check.checktext = ed.link.editorreply;
  return RESULT_NEXTLINE;
}

int32 startcheck(Editor &ed) {
  if (ed.program.pendingguard) ed.program.pendingguard--;
  ed.check.runrequested = 0;
  return restartcheck(ed);
}

int32 restartcheck(Editor &ed) {
  ed.check.checkstopped = 0;
  ed.check.checkoutcome = 0;
  ed.check.pendinglayoutline = 0;
  ed.check.checkrunning = 1;
  ed.check.checktext = buffergetline(ed, 1);
  ed.check.checklinetext = ed.check.checktext;
  ed.link.editorreply = ed.check.checktext;
  ed.check.checkline = 1;
  return RESULT_NEWCHECK;
}

bool runstep(Editor &ed, int32 &result) {
  // The outcome outlasts the call that brought it (a call after an error box).
  if (ed.call.checkfailed || ed.check.checkoutcome == 2) return false;
  if (!ed.call.checkpassed && ed.check.checkoutcome != 1) {
    ed.check.runrequested = 1;
    ed.host->showcursor(false);
    showstatustext(ed, "Checking program... (editing program will cancel request)");
    drawtextwindow(ed);
    ed.host->showcursor(true);
    ed.host->pcopy(3, 0);
    return false;
  }
  ed.host->showcursor(false);
  if (ed.link.editorbuilt && ed.link.editorrunmode == 2) {
    showstatustext(ed, "Already created " + executabletext(ed) + "!");
    return false;
  }
  if (ed.link.editorbuilt) showstatustext(ed, "Starting program...");
  else showstatustext(ed, "Creating " + executabletext(ed) + "...");
  ed.host->pcopy(3, 0);
  ed.link.editorreply = buildname(ed);
  result = RESULT_BUILD;
  return true;
}
