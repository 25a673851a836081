// The menu command dispatch: every menu item, known by its whole text, runs
// its dialog, box or action; the Display command's rebuild of the screen, the
// update check and the fallback for a text no command knows.
#include "editor/dialogs/dialogs.h"
#include <cmath>

namespace {

// The opening step: the screen without the drop-down, before a dialog is drawn.
void openingstep(Editor &ed) { ed.host->pcopy(2, 0); }

// The run request of a run key, from the menu: a result 9 ends the call.
void runrequest(Editor &ed, int32 mode) {
  restorescreen(ed);
  ed.link.editorrunmode = mode;
  int32 result = 0;
  if (runstep(ed, result)) {
    ed.call.menureturns = 1;
    ed.call.menuresult = result;
  }
}

void displaycommand(Editor &ed) {
  openingstep(ed);
  if (displaydialog(ed) != SETTINGS_CHANGED) {
    restorescreen(ed);
    return;
  }
  // The new size and font, then the whole screen again. The pass end follows:
  // this call's request was handled already and is not handled twice.
  applywindowsize(ed);
  ed.host->font(ed.settings.customfont == 1 ? ed.settings.fonthandle : 16);
  ed.call.skipredraw = 0;
  setupscreen(ed);
  showcheckstate(ed);
}

void codelayoutcommand(Editor &ed) {
  openingstep(ed);
  if (codelayoutdialog(ed) == SETTINGS_CHANGED) {
    ed.program.textchanged = 1;
    ed.program.pendingguard = 2;
  }
  restorescreen(ed);
}

// Opening step, a dialog, closing steps.
template <class F> void dialogcommand(Editor &ed, F dialog) {
  openingstep(ed);
  dialog(ed);
  restorescreen(ed);
}

// The closing steps, then the path of the key that does the same.
template <void (*keypath)(Editor &)> void afterclosing(Editor &ed) {
  restorescreen(ed);
  keypath(ed);
}

void updatecheck(Editor &ed) {
  openingstep(ed);
  int32 outcome = ed.services->downloadupdatelist(ed);
  // selfupdate has shown its boxes and put the editor's page back itself.
  if (outcome == 1) return;
  // The slot still taken by the background check is reported; the editor goes on.
  messagebox(ed, "Update", outcome < 0 ? "Too many active downloads!" : "Could not connect to server.");
  restorescreen(ed);
}

void newsubcommand(Editor &ed, const char *kind) {
  openingstep(ed);
  newsubdialog(ed, kind);
  ed.view.selecting = 0;
  restorescreen(ed);
}

void changecommand(Editor &ed) {
  openingstep(ed);
  DialogEnd end = changedialog(ed);
  restorescreen(ed);
  if (end == DIALOG_VERIFY) changeverify(ed);
}

struct MenuCommand {
  const char *text;
  void (*run)(Editor &ed);
};

// Compared in this order, byte for byte.
const MenuCommand menucommands[] = {
    {"#Language...", [](Editor &ed) { dialogcommand(ed, languagedialog); }},
    {"#Display...", displaycommand},
    {"#Code layout...", codelayoutcommand},
    {"#Go to line...", [](Editor &ed) { dialogcommand(ed, gotolinedialog); }},
    {"#Backup/Undo...", [](Editor &ed) { dialogcommand(ed, backupundodialog); }},
    {"#Update...", [](Editor &ed) { dialogcommand(ed, updatedialog); }},
    {"#About...",
     [](Editor &ed) {
       dialogcommand(ed, [](Editor &e) { messagebox(e, "About", "ZELV Version " + e.link.versiontext); });
     }},
    {"#Update", updatecheck},
    {"New #SUB...", [](Editor &ed) { newsubcommand(ed, "SUB"); }},
    {"New #FUNCTION...", [](Editor &ed) { newsubcommand(ed, "FUNCTION"); }},
    {"#SUBs...  F2",
     [](Editor &ed) {
       openingstep(ed);
       ed.services->opensubs(ed);
     }},
    {"#Find...",
     [](Editor &ed) {
       openingstep(ed);
       ed.services->openfind(ed);
     }},
    {"#Change...", changecommand},
    {"#Repeat Last Find  F3", afterclosing<repeatfind>},
    {"Cl#ear  Del",
     [](Editor &ed) {
       restorescreen(ed);
       if (ed.view.selecting != 1) return;
       ed.program.textchanged = 1;
       deleteselection(ed);
     }},
    {"#Paste  Shift+Ins or CTRL+V", afterclosing<pasteclipboard>},
    {"#Copy  Ctrl+Ins or CTRL+C",
     [](Editor &ed) {
       restorescreen(ed);
       if (ed.view.selecting == 1) copyselection(ed);
     }},
    {"Cu#t  Shift+Del or CTRL+X",
     [](Editor &ed) {
       restorescreen(ed);
       if (ed.view.selecting != 1) return;
       ed.call.passkey = std::string(1, '\0') + (char)83;
       cutselection(ed);
     }},
    {"#Undo  CTRL+Z", afterclosing<editorundo>},
    {"#Redo  CTRL+Y", afterclosing<editorredo>},
    {"Select #All  CTRL+A", afterclosing<selectall>},
    {"#Start  F5", [](Editor &ed) { runrequest(ed, 0); }},
    {"Start (#Detached)  Ctrl+F5", [](Editor &ed) { runrequest(ed, 1); }},
    {"Make E#XE Only  F11", [](Editor &ed) { runrequest(ed, 2); }},
    {"Make E#xecutable Only  F11", [](Editor &ed) { runrequest(ed, 2); }},
    {"E#xit",
     [](Editor &ed) {
       openingstep(ed);
       leaveeditor(ed);
     }},
    {"#New", newcommand},
    {"#Open...", opencommand},
    {"#Save", savecommand},
    {"Save #As...", saveascommand},
};

}  // namespace

// The update list's download, waited for at most 5 seconds, ten polls a second.
int32 EditorServices::downloadupdatelist(Editor &ed) {
  // A second download would end the program; the background check's is still in use.
  if (updateslot || downloadslots[1].state != 0) return -1;
  readupdatesettings();  // the start-up check may not have run
  updateslot = startdownload(updatelistaddress());
  if (!updateslot) return 0;
  updatestarttime = (float)ed.host->timer();
  while (std::fabs((float)ed.host->timer() - updatestarttime) < 5) {
    polldownloads();
    if (downloadslots[updateslot].state == 2) {
      ed.services->selfupdate(ed, UPDATE_COMMAND);
      updateslot = 0;
      return 1;
    }
    ed.host->limit(10);
  }
  giveupdownload(updateslot);
  return 0;
}

void findcommand(Editor &ed) {
  finddialog(ed);
  restorescreen(ed);
}

void subscommand(Editor &ed) {
  subsdialog(ed);
  restorescreen(ed);
}

void dispatchmenucommand(Editor &ed, const std::string &item) {
  for (const MenuCommand &c : menucommands)
    if (item == c.text) return c.run(ed);
  EditorHost &h = *ed.host;
  h.pages(0, 0);
  h.cls();
  h.print("MENU ITEM [" + item + "] NOT IMPLEMENTED!", true);
  h.endwithkey();
}

void EditorServices::openfind(Editor &ed) { findcommand(ed); }
void EditorServices::opensubs(Editor &ed) { subscommand(ed); }
