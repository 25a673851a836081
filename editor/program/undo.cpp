// The undo ring "undo.bin": a 12-byte header (oldest, newest, wrapend) and
// records of the whole program with the view, cursor, selection and buffer
// cursor, framed by their length at both ends. The change handler, undo, redo,
// the merge rule of typing and the autosave marker with its recovery.
#include "editor/dialogs/dialogs.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr int32 FIELDS = 10;

// A ring that does not hold together as it is read.
struct DamagedRing {};

struct Ring {
  int32 oldest = 0, newest = 0, wrapend = 0;
  int64 length = 0;
};

Ring readheader() {
  Ring r;
  r.length = editorfilelength();
  r.oldest = editorfilegetlong(1);
  r.newest = editorfilegetlong(5);
  r.wrapend = editorfilegetlong(9);
  return r;
}

void writeheader(const Ring &r) {
  editorfileputlong(1, r.oldest);
  editorfileputlong(5, r.newest);
  editorfileputlong(9, r.wrapend);
}

// n of the record at p, checked against the file and its trailing copy.
int32 recordsize(const Ring &r, int32 p) {
  if (p < 13 || (int64)p + 52 - 1 > r.length) throw DamagedRing();
  int32 n = editorfilegetlong(p);
  if (n < 44 || (int64)p + n + 8 - 1 > r.length) throw DamagedRing();
  if (editorfilegetlong((int64)p + n + 4) != n || editorfilegetlong((int64)p + 44) != n - 44) throw DamagedRing();
  return n;
}

// The record before the one at p (its trailing n stands at p - 4).
int32 previousrecord(const Ring &r, int32 p) {
  if (p - 4 < 13) throw DamagedRing();
  int32 m = editorfilegetlong(p - 4);
  int32 q = p - m - 8;
  if (m < 44 || q < 13) throw DamagedRing();
  recordsize(r, q);
  return q;
}

int32 nextrecord(const Ring &r, int32 p) { return p + recordsize(r, p) + 8; }

// Walks the chain from one record to another; false when it never gets there.
bool chainreaches(const Ring &r, int32 from, int32 to) {
  int64 steps = r.length / 52 + 1;
  for (int32 p = from; steps-- > 0; p = nextrecord(r, p)) {
    if (p == to) {
      recordsize(r, p);
      return true;
    }
    if (p > to) return false;
  }
  return false;
}

// The whole chain, checked once per run before the ring is used.
void checkring(Editor &ed, const Ring &r) {
  if (ed.undo.undochecked) return;
  bool sound;
  if (r.oldest == 0) sound = r.newest == 0;
  else if (r.newest >= r.oldest) sound = chainreaches(r, r.oldest, r.newest);
  else sound = r.wrapend >= r.oldest && chainreaches(r, r.oldest, r.wrapend) && chainreaches(r, 13, r.newest);
  if (!sound) throw DamagedRing();
  ed.undo.undochecked = 1;
}

// Opens the ring; a damaged one is emptied and read again as a fresh ring.
Ring openring(Editor &ed) {
  std::string name = undofilename(ed);
  editorfileopen(name, EDITORFILE_BINARY);
  Ring r = readheader();
  try {
    checkring(ed, r);
  } catch (const DamagedRing &) {
    editorfileclose();
    editorfileopen(name, EDITORFILE_OUTPUT);
    editorfileclose();
    editorfileopen(name, EDITORFILE_BINARY);
    r = Ring();
    ed.undo.undocurrent = ed.undo.undofirst = 0;
    ed.undo.undochecked = 1;
  }
  return r;
}

void putlong(std::string &s, int32 v) {
  for (int i = 0; i < 4; i++) s += (char)(uint8)(v >> (8 * i));
}

int32 getlong(const std::string &s, size_t at) {
  uint32 v = 0;
  for (int i = 0; i < 4; i++) v |= (uint32)(uint8)s[at + i] << (8 * i);
  return (int32)v;
}

// A program text of sound line records, linecount of them, with bufferpos at
// the start of line bufferline.
bool soundtext(const std::string &text, int32 linecount, int32 bufferline, int32 bufferpos) {
  if (linecount < 1 || bufferline < 1 || bufferline > linecount + 1) return false;
  size_t at = 0;
  int32 line = 1;
  bool cursorfound = false;
  while (at < text.size()) {
    if (line == bufferline && (int64)at + 1 == bufferpos) cursorfound = true;
    if (at + 8 > text.size()) return false;
    uint32 l = (uint32)getlong(text, at);
    if (l > text.size() - at - 8 || (uint32)getlong(text, at + 4 + l) != l) return false;
    at += l + 8;
    line++;
  }
  if (line == bufferline && (int64)at + 1 == bufferpos) cursorfound = true;
  return line - 1 == linecount && cursorfound;
}

}  // namespace

BoxAnswer EditorServices::askrecover(Editor &ed) {
  BoxAnswer a = recoverbox(ed);
  restorescreen(ed);
  return a;
}

BoxAnswer EditorServices::askyesno(Editor &ed, const std::string &title, const std::string &text) {
  ed.host->pcopy(3, 0);
  BoxAnswer a = yesnobox(ed, title, text);
  restorescreen(ed);
  return a;
}

BoxAnswer EditorServices::asksavenow(Editor &ed) {
  ed.host->pcopy(3, 0);
  BoxAnswer a = savenowbox(ed);
  restorescreen(ed);
  return a;
}

void EditorServices::saveprogram(Editor &ed, const std::string &path) { saveprogramfile(ed, path); }

std::string undofilename(const Editor &ed) { return ed.link.tempfolder + "undo.bin"; }
std::string autosavefilename(const Editor &ed) { return ed.link.tempfolder + "autosave.bin"; }
std::string damagedundofilename(const Editor &ed) { return ed.link.tempfolder + "undo-damaged.bin"; }

void writeautosavemarker(Editor &ed) {
  editorfileopen(autosavefilename(ed), EDITORFILE_BINARY);
  editorfileput(1, "\x01", 1);
  editorfileclose();
}

bool emptyautosavewhensaved(Editor &ed) {
  if (ed.program.editorunsaved == 1) return false;
  editorfileopen(autosavefilename(ed), EDITORFILE_OUTPUT);
  editorfileclose();
  return true;
}

void writeundorecord(Editor &ed) {
  std::string record;
  int32 L = (int32)ed.text.lines.size();
  putlong(record, L + 44);
  for (int32 v : {ed.view.viewx, ed.view.viewy, ed.view.cursorx, ed.view.cursory, ed.view.selecting, ed.view.selectx,
                  ed.view.selecty, ed.text.linecount, ed.text.bufferline, ed.text.bufferpos})
    putlong(record, v);
  putlong(record, L);
  record += ed.text.lines;
  putlong(record, L + 44);
  const int32 S = (int32)record.size();

  Ring r = openring(ed);
  try {
    if (ed.undo.undomerge) {
      ed.undo.undomerge = 0;
      if (r.newest != r.oldest) r.newest = r.newest == 13 ? r.wrapend : previousrecord(r, r.newest);
    }
    const int32 limit = ed.settings.undolimit * 1000000;
    // Drops the records that the new one overlaps, from oldest on.
    auto droploop = [&](bool wrapped) {
      while ((uint32)(r.newest + S - 1) >= (uint32)r.oldest) {
        if (r.oldest == ed.undo.undofirst) ed.undo.undofirst = -1;
        if (r.oldest == r.wrapend) {
          // The oldest segment is used up: the chain goes on at byte 13, or,
          // when the new record covers everything, holds only the new record.
          r.oldest = 13;
          if (!wrapped) r.wrapend = 0;
          break;
        }
        r.oldest = nextrecord(r, r.oldest);
      }
    };
    if (r.oldest == 0) {
      r.oldest = r.newest = 13;
    } else if (r.newest >= r.oldest) {
      if (r.newest >= limit) {
        r.wrapend = r.newest;
        r.newest = 13;
        droploop(false);
      } else {
        r.newest = nextrecord(r, r.newest);
      }
    } else {
      int32 t = r.newest;
      r.newest = nextrecord(r, r.newest);
      droploop(true);
      if (r.newest >= limit) {
        // Still wrapped with the oldest records beyond the old newest: they
        // would fall out of the chain, so they go now.
        if (r.oldest > t) {
          if (ed.undo.undofirst >= r.oldest) ed.undo.undofirst = -1;
          r.oldest = 13;
        }
        r.wrapend = t;
        r.newest = 13;
        droploop(false);
      }
    }
  } catch (const DamagedRing &) {
    // Our own chain no longer holds together: start over with this record.
    r.oldest = r.newest = 13;
    r.wrapend = 0;
    ed.undo.undofirst = 0;
  }
  writeheader(r);
  editorfileput(r.newest, record.data(), S);
  editorfileclose();
  ed.undo.undocurrent = r.newest;
  if (ed.undo.undofirst == 0) ed.undo.undofirst = ed.undo.undocurrent;
}

bool restoreundorecord(Editor &ed, int32 p) {
  int64 length = editorfilelength();
  if (p < 13 || (int64)p + 52 - 1 > length) return false;
  std::string head(48, '\0');
  editorfileget(p, &head[0], 48);
  int32 n = getlong(head, 0), L = getlong(head, 44);
  if (n != L + 44 || L < 0 || (int64)p + n + 8 - 1 > length) return false;
  std::string text((size_t)L, '\0');
  if (L) editorfileget((int64)p + 48, &text[0], L);
  int32 f[FIELDS];
  for (int i = 0; i < FIELDS; i++) f[i] = getlong(head, 4 + 4 * (size_t)i);
  if (!soundtext(text, f[7], f[8], f[9])) return false;
  ed.view.viewx = f[0], ed.view.viewy = f[1], ed.view.cursorx = f[2], ed.view.cursory = f[3], ed.view.selecting = f[4];
  ed.view.selectx = f[5], ed.view.selecty = f[6], ed.text.linecount = f[7], ed.text.bufferline = f[8],
  ed.text.bufferpos = f[9];
  ed.text.lines = text;
  return true;
}

int32 recordchange(Editor &ed) {
  // startcheck lowers pendingguard and drops a held-back layout.
  ed.program.textchanged = 0;
  ed.program.editorunsaved = ed.program.editorunsaved == -1 ? 0 : 1;
  if (ed.undo.undostep == 1) {
    ed.undo.undostep = 0;
  } else {
    writeundorecord(ed);
    if (!ed.undo.autosaved) {
      ed.undo.autosaved = 1;
      writeautosavemarker(ed);
    }
  }
  return startcheck(ed);
}

void editorundo(Editor &ed) {
  if (ed.undo.undocurrent == 0) return;
  Ring r = openring(ed);
  int32 p = 0;
  int32 c = ed.undo.undocurrent;
  try {
    if (c > r.oldest) p = previousrecord(r, c);
    else if (r.newest < r.oldest && c <= r.newest) p = c == 13 ? r.wrapend : previousrecord(r, c);
  } catch (const DamagedRing &) {
    p = 0;
  }
  editorfileclose();
  if (p == 0 || ed.undo.undocurrent == 0) return;
  if (ed.undo.undocurrent == ed.undo.undofirst) {
    if (ed.services->askyesno(ed, "Undo", "Undo through previous program content?") == ANSWER_NO) return;
    if (ed.program.editorunsaved == 1 && !ed.program.programname.empty()) {
      BoxAnswer a = ed.services->asksavenow(ed);
      if (a == ANSWER_CANCEL) return;
      if (a == ANSWER_YES)
        ed.services->saveprogram(ed, ed.program.programpath + ed.program.editorpathseparator + ed.program.programname);
    }
    ed.program.editorunsaved = 1;
    ed.program.programname.clear();
    ed.host->title("ZELV");
    ed.undo.undofirst = -1;
  }
  editorfileopen(undofilename(ed), EDITORFILE_BINARY);
  bool restored = restoreundorecord(ed, p);
  editorfileclose();
  if (!restored) return;
  ed.undo.undocurrent = p;
  ed.program.textchanged = 1;
  ed.undo.undostep = 1;
}

void editorredo(Editor &ed) {
  if (ed.undo.undocurrent == 0) return;
  Ring r = openring(ed);
  int32 p = 0;
  int32 c = ed.undo.undocurrent;
  try {
    if (r.newest >= r.oldest) {
      if (c < r.newest) p = nextrecord(r, c);
    } else if (c >= r.oldest) {
      p = c == r.wrapend ? 13 : nextrecord(r, c);
    } else if (c < r.newest) {
      p = nextrecord(r, c);
    }
  } catch (const DamagedRing &) {
    p = 0;
  }
  if (p != 0 && restoreundorecord(ed, p)) {
    ed.undo.undocurrent = p;
    ed.program.textchanged = 1;
    ed.undo.undostep = 1;
  }
  editorfileclose();
}

void undomergekey(Editor &ed, int32 key) {
  auto run = [&] {
    if (ed.undo.undorun == 0) {
      ed.undo.undorun = 2;
    } else if (++ed.undo.undorun == 2) {
      ed.undo.undomerge = 1;
    }
  };
  if (key == 8) {
    if (ed.undo.undolastkey != 8) ed.undo.undorun = 2;
    else if (++ed.undo.undorun == 2) ed.undo.undomerge = 1;
    ed.undo.undolastkey = 8;
    return;
  }
  if (ed.link.isnamechar[key & 255] || key == ed.undo.undolastkey) {
    if (ed.undo.undolastkey == 8) ed.undo.undorun = 0;
    run();
  }
  ed.undo.undolastkey = key;
}

void recoverautosave(Editor &ed) {
  editorfileopen(autosavefilename(ed), EDITORFILE_BINARY);
  int64 length = editorfilelength();
  editorfileclose();
  if (length != 1) return;
  BoxAnswer answer = ed.services->askrecover(ed);
  // A window close at the question ends the editor before anything is
  // recorded, so that the next start offers the backup again.
  if (ed.closepending) ed.host->endprogram();
  if (answer != ANSWER_YES) return;
  // Only the newest record is read; the ring is left as it is, damaged or not,
  // until the next record is written.
  editorfileopen(undofilename(ed), EDITORFILE_BINARY);
  Ring ring = readheader();
  bool restored = ring.newest != 0 && restoreundorecord(ed, ring.newest);
  editorfileclose();
  if (restored) {
    ed.program.editorunsaved = 1;
    return;
  }
  // The named program loads as usual; a copy of the ring it cannot read is
  // kept under another name, since the program's first record starts a fresh one.
  std::error_code failed;
  if (ring.length > 0)
    std::filesystem::copy_file(undofilename(ed), damagedundofilename(ed),
                               std::filesystem::copy_options::overwrite_existing, failed);
  ed.services->showerror(ed, "The auto-saved backup could not be read");
}
