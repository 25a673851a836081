// One call of editormain: the request, then the editor loop of pass ends and
// passes until a result is ready: a new check after a change, the next line of
// the check on a quiet pass, or a build and run.
#include "editor/dialogs/dialogs.h"

int32 editormain(Editor &ed) {
  ed.call = EditorCall();
  // From the first call on, a window close is a request the editor answers.
  closerequested(ed);
  int32 result = 0;
  if (handlerequest(ed, result)) return result;
  return editorloop(ed);
}

void redrawpass(Editor &ed) {
  EditorHost &h = *ed.host;
  // Every dialog opened from here on starts with an empty text pool.
  dialogtextreset();
  h.showcursor(false);
  drawtitlerow(ed);
  if (ed.keys.overwritemode) h.cursorshape(0, 31);
  else h.cursorshape(8, 8);
  if (ed.call.checkfailed) showcompileerror(ed);
  if (ed.program.textchanged) showstatustext(ed, "...");
  drawtextwindow(ed);
  h.showcursor(true);
  h.pcopy(3, 0);
}

namespace {

// The first letters of the menu titles, bright while Alt is held.
void showaltletters(Editor &ed) {
  EditorHost &h = *ed.host;
  h.showcursor(false);
  h.color(15, 7);
  int32 column = 4;
  for (int32 m = 1; m <= ed.menus.menucount; m++) {
    const std::string &title = ed.menus.menutable[m][0];
    printat(ed, 1, column, title.substr(0, 1));
    column += (int32)title.size() + 2;
  }
}

// The Alt handling of a pass; true when the pass ends here.
bool althandling(Editor &ed) {
  EditorCall &call = ed.call;
  EditorHost &h = *ed.host;
  if (ed.keys.keyflags & 8) {
    if (ed.keys.altlettersshown) return false;
    ed.keys.altlettersshown = 1;
    showaltletters(ed);
    ed.keys.altalone = 1;
    if (!call.inputseen) {
      call.skipredraw = 0;
      return true;
    }
    return false;
  }
  if (!ed.keys.altlettersshown) return false;
  ed.keys.altlettersshown = 0;
  h.showcursor(false);
  h.color(0, 7);
  printat(ed, 1, 1, ed.menus.menubarline);
  if (ed.keys.altalone && !call.inputseen && !(h.keyboardflags() & 12)) {
    h.cursorshape(8, 8);
    call.skipredraw = 0;
    ed.keys.altalone = 0;
    ed.services->openmenubar(ed);
    return true;
  } else {
    call.inputseen = 1;
  }
  return false;
}

// The run keys: true when the pass ends in the run step.
bool runkey(Editor &ed, int32 &result, bool &returns) {
  const std::string &k = ed.call.passkey;
  if (k.size() != 2 || k[0] != '\0') return false;
  switch ((uint8)k[1]) {
    case 63:
    case 88: ed.link.editorrunmode = 0; break;
    case 98: ed.link.editorrunmode = 1; break;
    case 133: ed.link.editorrunmode = 2; break;
    default: return false;
  }
  returns = runstep(ed, result);
  return true;
}

}  // namespace

EditorServices &standardservices() {
  static EditorServices services;
  return services;
}

void EditorServices::handlekeys(Editor &ed) {
  if (!mousestep(ed) && !shortcutkeys(ed)) editingkeys(ed);
}
void EditorServices::openmenubar(Editor &ed) { menubarmode(ed); }
void EditorServices::exitcommand(Editor &ed) { leaveeditor(ed); }

int32 editorloop(Editor &ed) {
  EditorCall &call = ed.call;
  EditorHost &h = *ed.host;
  for (;;) {
    // The pass end.
    dialogtextreset();
    if (!call.skipredraw) redrawpass(ed);
    if (ed.program.textchanged) return recordchange(ed);
    call.inputseen = 0;
    // Passes until one has input.
    bool passended = false;
    while (!passended) {
      if (applypendinglayout(ed)) call.inputseen = 1;
      if (closerequested(ed)) {
        // A close during Exit's own questions is their cancel, not another Exit.
        ed.closepending = 0;
        ed.services->exitcommand(ed);
        ed.closepending = 0;
        call.inputseen = 1;
      }
      if (updateslot && editorupdatepoll(ed)) call.inputseen = 1;
      call.mousewasdown = call.mousedown;
      pollmouse(ed);
      call.mousedown = ed.mouse.mousebutton;
      if (!call.mousedown) ed.mouse.mousedrag = 0;
      if (ed.mouse.mousebutton || ed.mouse.mousewheel) call.inputseen = 1;
      call.passkey = h.inkey();
      call.passkeyflags = call.passkey.empty() ? -1 : h.inkeyflags();
      if (!call.passkey.empty()) call.inputseen = 1;
      readrawkeys(ed);
      applykeymap(ed);
      ed.keys.keyflags = passflags(ed);
      fixaltgr(ed.keys.keyflags);
      if (althandling(ed)) {
        if (call.menureturns) return call.menuresult;
        break;
      }
      if (!call.inputseen) {
        if (ed.check.checkrunning && call.feedpending) return feednextline(ed);
        if (ed.check.checkstopped) return restartcheck(ed);
        h.limit(16);
        continue;
      }
      if (ed.undo.undorun > 0) ed.undo.undorun--;
      call.skipredraw = 0;
      int32 result = 0;
      bool returns = false;
      if (runkey(ed, result, returns)) {
        if (returns) return result;
        break;
      }
      ed.keys.altalone = 0;
      ed.services->handlekeys(ed);
      if (call.menureturns) return call.menuresult;
      passended = true;
    }
  }
}
