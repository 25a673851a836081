// The editor inside zelv: its state and host, and editorentry, which the editor
// road calls. The road's message and the compiler's state are copied in before
// each call and the editor's answers out after it.
#include "app/app.h"
#include "editor/editor.h"
#include "compiler/main/main.h"
#include <cstring>

EditorMessage editormessage;

namespace {

void linkin(Editor &ed) {
  EditorLink &l = ed.link;
  const MainModule &m = compiler.mainmodule;
  l.editorrequest = editormessage.request;
  l.editorerrorcode = editormessage.errorcode;
  l.linelayout = compilelinelayout();
  l.editorbuilt = compiler.editorexchange.editorbuilt;
  l.editorrunmode = compiler.editorexchange.editorrunmode;
  l.ostag = m.ostag;
  l.macosx = m.macosx;
  l.exeextension = m.exeextension;
  l.versiontext = m.versiontext;
  l.tempfolder = m.tempfolder;
  l.instancesuffix = m.instancesuffix;
  if (!ed.editorsetupdone) l.updatelastday = updateswitches.updatelastday;
  std::memcpy(l.strippedchar, m.strippedchar, sizeof l.strippedchar);
  std::memcpy(l.unprintablechar, m.unprintablechar, sizeof l.unprintablechar);
  // The code pages never change once made.
  if (l.codepagename[1].empty())
    for (int i = 1; i <= 27; i++) {
      l.codepagename[i] = m.codepagename[i];
      l.codepagetable[i] = m.codepagedata[i];
    }
}

void linkout(const Editor &ed) {
  editormessage.reply = ed.link.editorreply;
  editormessage.errorcode = ed.link.editorerrorcode;
  compiler.editorexchange.editorrunmode = ed.link.editorrunmode;
  compiler.editorexchange.editorwidth = ed.settings.editorwidth;
  compiler.editorexchange.editorheight = ed.settings.editorheight;
  compiler.mainmodule.programpath = ed.program.programpath;
}

}  // namespace

Editor &systemeditor() {
  static RuntimeHost host;
  static Editor editor;
  if (!editor.host) {
    editor.host = &host;
    // Every key typed into the editor reaches it, however fast.
    bios_ring_keep_all(1);
  }
  return editor;
}

int32 editorentry() {
  Editor &ed = systemeditor();
  new_error = 0;
  linkin(ed);
  int32 result;
  try {
    result = editormain(ed);
  } catch (const EditorRuntimeError &e) {
    // The call is abandoned; the code stays set for the box of the next call.
    linkout(ed);
    throw InternalCompilerError(e.err, 0);
  }
  linkout(ed);
  return result;
}

void installeditor() { editormessage.editormain = editorentry; }
