// Filling a dialog's records: a text box with its label and text and the
// cursor after the text, a list, a check box with its label and state, and a
// button row whose first button is the default.
#include "editor/toolkit/toolkit.h"

void settextbox(DialogControl &c, int32 cx, int32 cy, const std::string &label, const std::string &text) {
  c.kind = CONTROL_TEXT;
  c.cx = cx, c.cy = cy;
  c.label = dialogtextadd(label);
  c.text = dialogtextadd(text);
  c.scroll = (int32)text.size();
}

void setlistbox(DialogControl &c, int32 cx, int32 cy, int32 cw, int32 ch, const std::string &label,
                const std::string &items) {
  c.kind = CONTROL_LIST;
  c.cx = cx, c.cy = cy, c.cw = cw, c.ch = ch;
  c.label = dialogtextadd(label);
  c.text = dialogtextadd(items);
}

void setcheckbox(DialogControl &c, int32 cx, int32 cy, const std::string &label, int32 selected) {
  c.kind = CONTROL_CHECK;
  c.cx = cx, c.cy = cy;
  c.label = dialogtextadd(label);
  c.selected = selected;
}

void setbuttonrow(DialogControl &c, int32 cy, const std::string &buttons) {
  c.kind = CONTROL_BUTTONS;
  c.cy = cy;
  c.text = dialogtextadd(buttons);
  c.defaultbutton = 1;
}
