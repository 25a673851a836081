// drawcontrol and updatecontrol: each kind to its own file, with the focus
// stops that the kind owns.
#include "editor/toolkit/toolkit.h"

// Both functions choose by kind and advance focusnumber by the stops the control owns: one, or one
// for each button of a row. The two must advance alike, or the focus number used in drawing would
// mean another control in updating.
void drawcontrol(Editor &ed, DialogControl &c, int32 &focusnumber) {
  switch (c.kind) {
    case CONTROL_TEXT:
      drawtextbox(ed, c);
      focusnumber++;
      break;
    case CONTROL_LIST:
      drawlistbox(ed, c);
      focusnumber++;
      break;
    case CONTROL_BUTTONS: focusnumber += drawbuttonrow(ed, c); break;
    case CONTROL_CHECK:
      drawcheckbox(ed, c);
      focusnumber++;
      break;
    // An unknown kind is ignored and takes no focus stop.
    default: break;
  }
}

void updatecontrol(Editor &ed, DialogControl &c, int32 &focusnumber, int32 focusoffset, DialogInput &in) {
  switch (c.kind) {
    case CONTROL_TEXT:
      updatetextbox(ed, c, focusnumber, focusoffset, in);
      focusnumber++;
      break;
    case CONTROL_LIST:
      updatelistbox(ed, c, focusnumber, focusoffset, in);
      focusnumber++;
      break;
    case CONTROL_BUTTONS: focusnumber += updatebuttonrow(ed, c, focusnumber, focusoffset, in); break;
    case CONTROL_CHECK:
      updatecheckbox(ed, c, focusnumber, focusoffset, in);
      focusnumber++;
      break;
    default: break;
  }
}
