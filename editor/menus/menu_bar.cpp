// The menu mode: the menu bar on row 1 with one title highlighted, and a
// menu's list dropped down under its title, worked by keys, Alt and the mouse.
// A chosen item goes to the command dispatch; anything else ends at the pass end.
#include "editor/dialogs/dialogs.h"

namespace {

std::string ext(int32 scan) { return std::string(1, '\0') + (char)scan; }
const std::string ESC = "\x1b", ENTER = "\r";
const std::string UP = ext(72), LEFT = ext(75), RIGHT = ext(77), DOWN = ext(80);

// The key as the menus compare it: a to z upper-cased, every other byte kept.
std::string uppercased(std::string k) {
  for (char &c : k)
    if (c >= 'a' && c <= 'z') c = (char)(c - 32);
  return k;
}

// Alt held, AltGr not counted.
int32 altheld(Editor &ed) {
  int32 flags = ed.host->keyboardflags();
  fixaltgr(flags);
  return (flags & 8) ? 1 : 0;
}

// How an item is shown: the text without its "#", and a shortcut after two
// spaces moved right so that it ends at width; letter is the access letter's
// place in it, or -1.
std::string shownitem(const std::string &item, int32 width, int32 &letter) {
  std::string shown = item;
  size_t hash = shown.find('#');
  letter = -1;
  if (hash != std::string::npos) {
    shown.erase(hash, 1);
    letter = (int32)hash;
  }
  size_t gap = shown.find("  ");
  if (gap != std::string::npos) {
    std::string label = shown.substr(0, gap), shortcut = shown.substr(gap + 2);
    int32 spaces = width - (int32)label.size() - (int32)shortcut.size();
    shown = label + std::string((size_t)std::max(spaces, 0), ' ') + shortcut;
  }
  return shown;
}

int32 itemdisplaywidth(const std::string &item) {
  int32 w = (int32)item.size();
  if (item.find('#') != std::string::npos) w--;
  if (item.find("  ") != std::string::npos) w += 2;
  return w;
}

enum ListEnd { LIST_CLOSED, LIST_TOBAR, LIST_CHOSEN };

struct MenuMode {
  Editor &ed;
  EditorHost &h;
  int32 currentmenu = 1, currentitem = 1, chosenitem = 0;
  int32 titlecolumn = 0, itemwidth = 0;
  int32 altdown = 1;

  explicit MenuMode(Editor &editor, int32 menu) : ed(editor), h(*editor.host), currentmenu(menu) {}

  int32 count() const { return ed.menus.menuitemcount[currentmenu]; }
  const std::string &item(int32 i) const { return ed.menus.menutable[currentmenu][i]; }

  void wrap() {
    if (currentmenu < 1) currentmenu = ed.menus.menucount;
    if (currentmenu > ed.menus.menucount) currentmenu = 1;
  }

  // The normal bar back on row 1.
  void plainbar() {
    h.color(0, 7);
    printat(ed, 1, 1, ed.menus.menubarline);
  }

  // Every title's first letter bright, the current title on a black block.
  void drawbar() {
    int32 column = 3;
    for (int32 m = 1; m <= ed.menus.menucount; m++) {
      const std::string &title = ed.menus.menutable[m][0];
      bool current = m == currentmenu;
      h.color(15, current ? 0 : 7);
      printat(ed, 1, column, " " + title.substr(0, 1));
      h.color(current ? 7 : 0, current ? 0 : 7);
      h.print(title.substr(1) + " ", false);
      column += (int32)title.size() + 2;
    }
    h.pcopy(3, 0);
  }

  // A bar-mode key; with a press on a title the menu is set and opentitle is
  // true instead.
  std::string barkey(bool &opentitle) {
    for (;;) {
      std::string k = waitkey(ed);
      int32 before = altdown;
      altdown = altheld(ed);
      if (altdown && !before) {
        waitaltrelease(ed);
        k = ESC;
      }
      pollmouse(ed);
      if (ed.mouse.mousebutton) {
        int32 m = ed.mouse.mousey == 1 ? menutitleat(ed, ed.mouse.mousex) : 0;
        if (m) {
          currentmenu = m;
          plainbar();
          h.pcopy(3, 0);
          waitmouserelease(ed);
          opentitle = true;
          return "";
        }
        waitmouserelease(ed);
        k = ESC;
      }
      idlewait(ed);
      if (!k.empty()) return k;
    }
  }

  // True when the list of currentmenu opens, false back to the editor loop.
  bool barmode() {
    for (;;) {
      drawbar();
      bool opentitle = false;
      std::string k = uppercased(barkey(opentitle));
      if (opentitle) return true;
      if (int32 m = menutitlekey(ed, k, true)) {
        currentmenu = m;
        plainbar();
        h.pcopy(3, 0);
        return true;
      }
      if (k == LEFT) currentmenu--;
      else if (k == RIGHT) currentmenu++;
      else if (k == ESC) {
        plainbar();
        return false;
      }
      wrap();
      if (k == DOWN || k == UP || k == ENTER) {
        plainbar();
        h.pcopy(3, 0);
        return true;
      }
    }
  }

  // The whole list again on page 1 over the saved screen, then shown.
  void drawlist() {
    h.pcopy(2, 1);
    titlecolumn = 4;
    for (int32 m = 1; m < currentmenu; m++) titlecolumn += (int32)ed.menus.menutable[m][0].size() + 2;
    h.color(7, 0);
    printat(ed, 1, titlecolumn - 1, " " + item(0) + " ");
    itemwidth = 0;
    for (int32 i = 1; i <= count(); i++) itemwidth = std::max(itemwidth, itemdisplaywidth(item(i)));
    h.color(0, 7);
    drawshadowframe(ed, titlecolumn - 2, 2, itemwidth + 4, count() + 2);
    for (int32 i = 1; i <= count(); i++) {
      int32 row = i + 2;
      if (item(i) == "-") {
        h.color(0, 7);
        printframeat(ed, row, titlecolumn - 2,
                     std::string(1, (char)195) + std::string((size_t)itemwidth + 2, (char)196) +
                         std::string(1, (char)180));
        continue;
      }
      bool lit = i == currentitem;
      if (lit) {
        h.color(7, 0);
        printat(ed, row, titlecolumn - 1, std::string((size_t)itemwidth + 2, ' '));
      }
      int32 letter;
      std::string shown = shownitem(item(i), itemwidth, letter);
      h.locate(row, titlecolumn);
      for (int32 j = 0; j < (int32)shown.size(); j++) {
        h.color(j == letter ? 15 : lit ? 7 : 0, lit ? 0 : 7);
        h.print(shown.substr((size_t)j, 1), false);
      }
    }
    h.pcopy(1, 0);
  }

  // Page 3 shown and active again.
  ListEnd close() {
    h.pcopy(3, 0);
    h.pages(3, 0);
    return LIST_CLOSED;
  }

  ListEnd listmode() {
    EditorCall &call = ed.call;
    altdown = 1;
    h.pcopy(0, 2);
    h.pages(1, 0);
    currentitem = 1;
    for (;;) {
      drawlist();
      call.inputseen = 0;
      call.mousewasdown = call.mousedown;
      bool pressed = false, released = false;
      std::string k;
      for (;;) {
        k = waitkey(ed);
        if (!k.empty()) call.inputseen = 1;
        int32 before = altdown;
        altdown = altheld(ed);
        if (altdown && !before) {
          waitaltrelease(ed);
          h.pcopy(3, 0);
          h.pages(3, 0);
          return LIST_TOBAR;
        }
        pressed = released = false;
        pollmouse(ed);
        call.mousedown = ed.mouse.mousebutton;
        if (call.mousedown) call.inputseen = 1;
        if (!call.mousewasdown && call.mousedown) pressed = true;
        if (call.mousewasdown && !call.mousedown) released = true, call.inputseen = 1;
        call.mousewasdown = call.mousedown;
        if (call.inputseen) break;
        idlewait(ed);
      }
      k = uppercased(k);
      chosenitem = 0;
      int32 x = ed.mouse.mousex, y = ed.mouse.mousey;
      bool inbox = x >= titlecolumn - 2 && x <= titlecolumn + itemwidth + 1;
      bool onitem = inbox && y >= 3 && y <= count() + 2 && item(y - 2) != "-";
      if (released) {
        if (onitem) chosenitem = currentitem;
        if (!inbox || y > count() + 3) return close();
      }
      if (call.mousedown) {
        int32 m = y == 1 ? menutitleat(ed, x) : 0;
        if (m) {
          bool same = m == currentmenu;
          currentmenu = m;
          currentitem = 1;
          if (same && pressed) {
            h.pcopy(3, 0);
            h.pages(3, 0);
            waitmouserelease(ed);
            return LIST_CLOSED;
          }
        } else if (onitem) {
          currentitem = y - 2;
        }
      }
      if (k == LEFT || k == RIGHT) {
        currentmenu += k == LEFT ? -1 : 1;
        currentitem = 1;
        wrap();
      } else if (k == ESC) {
        return close();
      } else if (k == DOWN) {
        if (item(++currentitem) == "-") currentitem++;
        if (currentitem > count()) currentitem = 1;
      } else if (k == UP) {
        if (--currentitem >= 1 && item(currentitem) == "-") currentitem--;
        if (currentitem < 1) currentitem = count();
      } else if (k == ENTER) {
        chosenitem = currentitem;
      } else {
        for (int32 i = 1; i <= count() && !chosenitem; i++) {
          char letter = accessletter(item(i));
          if (!letter) continue;
          if ((k.size() == 1 && k[0] == letter) ||
              (k.size() == 2 && ed.keys.altletterscan[(uint8)letter] == (uint8)k[1]))
            chosenitem = i;
        }
      }
      if (!chosenitem) continue;
      ed.menus.showaccessletters = altheld(ed);
      return LIST_CHOSEN;
    }
  }

  // From the list of currentmenu until the menus close or an item is chosen.
  void run(bool open) {
    while (open) {
      ListEnd end = listmode();
      if (end == LIST_CHOSEN) {
        ed.services->runmenuitem(ed, item(chosenitem));
        return;
      }
      if (end == LIST_CLOSED) return;
      altdown = 1;
      open = barmode();
    }
  }
};

}  // namespace

void EditorServices::runmenuitem(Editor &ed, const std::string &item) { dispatchmenucommand(ed, item); }

void menubarmode(Editor &ed) {
  MenuMode mode(ed, 1);
  mode.run(mode.barmode());
}

void menulistmode(Editor &ed, int32 menu) {
  MenuMode mode(ed, menu);
  mode.run(true);
}

void EditorServices::openmenu(Editor &ed, int32 menu) { menulistmode(ed, menu); }
