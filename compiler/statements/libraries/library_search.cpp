// The DECLARE ... LIBRARY statement: its four forms, each quoted name taken apart
// into folder, name and version, the search for the library's link file or shared
// object and its header, and what the build must add for it.
#include <sys/stat.h>
#include <cstdlib>
#include <vector>
#include "compiler/statements/statements.h"

// Parses the opening line of a library block and resolves each name on it to files on disk.
// compiledeclarelibrary resets the block's marks and hands each quoted word to libraryname, which
// splits it, runs the platform's search and turns the find into linker text. All results travel
// through the shared state in compiler.libraries, so the marks must be set before a name is
// processed, and the two writers declared here run only after its search. The routine lines of the
// block later read the same state.
void writelibraryhandle();
void writelibraryheader();

namespace {

// stat follows symbolic links, so a link to a shared object counts as a file, while a folder of
// that name does not.
bool fileexists(const std::string &path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The position moves past the inserted text, so turning one backslash into two does not match its
// own result again and loop forever.
std::string replaceall(std::string s, const std::string &from, const std::string &to) {
  for (size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
  return s;
}

// A link-file candidate: the rows marked mac only on Mac, shared rows not for STATIC.
struct LinkRow {
  int32 mac, shared;
  std::string file, rpath;  // rpath: the folder for -Wl,-rpath, "" for none
};

// Takes the first existing candidate; false when none.
bool takelinkfile(const std::vector<LinkRow> &rows) {
  // The order of the rows is the order of preference, as the first hit ends the search. On a miss
  // the library state stays untouched.
  LibraryState &l = compiler.libraries;
  for (const LinkRow &r : rows) {
    if (r.mac && !compiler.mainmodule.macosx) continue;
    // For STATIC this leaves just the .a and .o rows.
    if (r.shared && l.staticlibrary) continue;
    if (!fileexists(r.file)) continue;
    l.libraryfile = r.file;
    // Marks a shared object found by a relative path; libraryname then links it by folder and file
    // name instead of by path.
    l.sharedbyname = r.shared && r.file[0] != '/';
    // Appended, not assigned, so several names in one statement each keep their run-time folder.
    if (!r.rpath.empty()) l.linkoptions += " -Wl,-rpath " + quotepath(r.rpath) + " ";
    return true;
  }
  return false;
}

// Folder, name and version are joined into fixed candidates: "libs/foo:1.2" tries
// libs/libfoo.so.1.2, then libs/libfoo.so, then the system folders, then the same names without
// "libs/". Without a version, the versioned rows end in a bare dot or hold two dots in a row.
void searchlnx() {
  LibraryState &l = compiler.libraries;
  const std::string &P = l.librarypath, &N = l.libraryname, &V = l.libraryversion;
  // An empty rpath means no option in a LinkRow, so the current folder has to be spelled out.
  std::string here = P.empty() ? "./" : P;
  std::string lib64 = "/usr/lib64/" + P, lib = "/usr/lib/" + P;
  std::string stem = P + "lib" + N;
  // CUSTOMTYPE sets dynamicblock too, but not loadedlibrary, so it goes on to the link-file search
  // below.
  if (compiler.declarations.dynamicblock && l.loadedlibrary) {
    // Shared objects loaded at run time; relative finds get "./" in front.
    struct Row {
      int32 mac;
      std::string file;
      // 0 leaves the path as it is, 1 adds "./" unless the given folder is absolute, 2 adds it
      // always. dlopen looks up a name without a slash in the system's library folders, so a bare
      // "libfoo.so" could miss the file found here.
      int32 dot;
    };
    std::vector<Row> rows = {{1, stem + "." + V + ".dylib", 1},
                             {1, stem + ".dylib", 1},
                             {0, stem + ".so." + V, 1},
                             {0, stem + ".so", 1},
                             {0, lib64 + "lib" + N + ".so." + V, 0},
                             {0, lib64 + "lib" + N + ".so", 0},
                             {1, lib + "lib" + N + "." + V + ".dylib", 0},
                             {1, lib + "lib" + N + ".dylib", 0},
                             {0, lib + "lib" + N + ".so." + V, 0},
                             {0, lib + "lib" + N + ".so", 0},
                             {1, "lib" + N + "." + V + ".dylib", 2},
                             {1, "lib" + N + ".dylib", 2},
                             {0, "lib" + N + ".so." + V, 2},
                             {0, "lib" + N + ".so", 2},
                             {0, "/usr/lib64/lib" + N + ".so." + V, 0},
                             {0, "/usr/lib64/lib" + N + ".so", 0},
                             {1, "/usr/lib/lib" + N + "." + V + ".dylib", 0},
                             {1, "/usr/lib/lib" + N + ".dylib", 0},
                             {0, "/usr/lib/lib" + N + ".so." + V, 0},
                             {0, "/usr/lib/lib" + N + ".so", 0}};
    for (const Row &r : rows) {
      if (r.mac && !compiler.mainmodule.macosx) continue;
      if (!fileexists(r.file)) continue;
      bool dot = r.dot == 2 || (r.dot == 1 && (P.empty() || P[0] != '/'));
      l.libraryfile = (dot ? "./" : "") + r.file;
      l.libraryfilec = l.libraryfile;  // no backslashes under "LNX"
      return;
    }
    // No header is searched for DYNAMIC: its routines are called through pointers whose types are
    // built from the declarations.
    return;
  }
  std::vector<LinkRow> rows = {{1, 1, stem + "." + V + ".dylib", here},
                               {1, 1, stem + ".dylib", here},
                               {0, 1, stem + ".so." + V, here},
                               {0, 1, stem + ".so", here},
                               {0, 0, stem + ".a", ""},
                               {0, 0, stem + ".o", ""},
                               {0, 1, lib64 + "lib" + N + ".so." + V, lib64},
                               {0, 1, lib64 + "lib" + N + ".so", lib64},
                               {0, 0, lib64 + "lib" + N + ".a", ""},
                               {1, 1, lib + "lib" + N + "." + V + ".dylib", lib},
                               {1, 1, lib + "lib" + N + ".dylib", lib},
                               {0, 1, lib + "lib" + N + ".so." + V, lib},
                               {0, 1, lib + "lib" + N + ".so", lib},
                               {0, 0, lib + "lib" + N + ".a", ""},
                               {1, 1, "lib" + N + "." + V + ".dylib", "./"},
                               {1, 1, "lib" + N + ".dylib", "./"},
                               {0, 1, "lib" + N + ".so." + V, "./"},
                               {0, 1, "lib" + N + ".so", "./"},
                               {0, 0, "lib" + N + ".a", ""},
                               {0, 0, "lib" + N + ".o", ""},
                               {0, 1, "/usr/lib64/lib" + N + ".so." + V, "/usr/lib64/"},
                               {0, 1, "/usr/lib64/lib" + N + ".so", "/usr/lib64/"},
                               {0, 0, "/usr/lib64/lib" + N + ".a", ""},
                               {1, 1, "/usr/lib/lib" + N + "." + V + ".dylib", ""},
                               {1, 1, "/usr/lib/lib" + N + ".dylib", "/usr/lib/"},
                               {0, 1, "/usr/lib/lib" + N + ".so." + V, ""},
                               {0, 1, "/usr/lib/lib" + N + ".so", "/usr/lib/"},
                               {0, 0, "/usr/lib/lib" + N + ".a", "/usr/lib/"}};
  if (takelinkfile(rows)) l.libraryfilec = l.libraryfile;
  // Runs whether or not a link file was found, since a header alone is enough for a block that is
  // not DYNAMIC.
  for (const std::string &h :
       {P + N + ".h", P + N + ".hpp", "/usr/include/" + P + N + ".h", "/usr/include/" + P + N + ".hpp", N + ".h",
        N + ".hpp", "/usr/include/" + N + ".h", "/usr/include/" + N + ".hpp"}) {
    if (!fileexists(h)) continue;
    l.libraryheader = h;
    return;
  }
}

// The version is not used here; the candidates are built from folder and name alone.
void searchwin() {
  LibraryState &l = compiler.libraries;
  const std::string &P = l.librarypath, &N = l.libraryname;
  if (compiler.declarations.dynamicblock && l.loadedlibrary) {
    const char *r = getenv("SYSTEMROOT");
    std::string root = r ? r : "";
    // Each pair holds the path to test and the name to load. The System32 rows leave that folder
    // out of the name, so LoadLibrary finds it through its own search order.
    std::vector<std::pair<std::string, std::string>> rows = {{P + N + ".dll", P + N + ".dll"},
                                                             {root + "\\System32\\" + P + N + ".dll", P + N + ".dll"},
                                                             {N + ".dll", N + ".dll"},
                                                             {root + "\\System32\\" + N + ".dll", N + ".dll"}};
    for (size_t i = 0; i < rows.size(); i++) {
      if (!fileexists(rows[i].first)) continue;
      l.libraryfile = rows[i].second;
      // This text lands inside a C++ string literal, so the folder part is swapped for its form
      // with doubled backslashes: "libs\" and "foo.dll" give "libs\\foo.dll". The last two rows
      // have no folder to swap.
      l.libraryfilec = (i < 2 ? l.librarypathc : "") + (i < 2 ? l.libraryfile.substr(P.size()) : l.libraryfile);
      return;
    }
    return;
  }
  for (const std::string &f : {P + N + ".lib", P + N + ".a", P + N + ".o", N + ".lib", N + ".a", N + ".o"}) {
    if (!fileexists(f)) continue;
    l.libraryfile = f;
    // Leaves the loop rather than the function, because the header search must still follow.
    break;
  }
  for (const std::string &h : {P + N + ".h", P + N + ".hpp", N + ".h", N + ".hpp"}) {
    if (!fileexists(h)) continue;
    // The header name is written into an #include line with doubled backslashes, so a hit in the
    // given folder takes the doubled folder as well.
    l.libraryheader = h.compare(0, P.size(), P) == 0 ? l.librarypathc + h.substr(P.size()) : h;
    break;
  }
}

void search() {
  if (compiler.mainmodule.ostag == "WIN") searchwin();
  else searchlnx();
}

// One quoted name: taken apart, searched, recorded; returns its layout text.
std::string libraryname(const std::string &element) {
  LibraryState &l = compiler.libraries;
  MainModule &m = compiler.mainmodule;
  const std::string expected = "Expected LIBRARY \"...\"";
  // Each name starts without the finds of the one before it. libraryheaderfound is not cleared
  // here: one header found marks the whole statement.
  l.libraryfile.clear();
  l.libraryheader.clear();
  l.libraryfilec.clear();
  l.sharedbyname = false;
  if (element.empty() || element[0] != '"') compileerror(expected);
  size_t q = element.find('"', 1);
  if (q == std::string::npos) compileerror(expected);
  // Only the text between the first two quotes counts. An empty name is an error for DYNAMIC and
  // CUSTOMTYPE; the other forms accept it and skip the search.
  std::string text = element.substr(1, q - 1);
  if (text.empty() && l.loadedlibrary) compileerror("Expected DECLARE DYNAMIC LIBRARY \"...\"");
  if (text.empty() && l.customtypeblock) compileerror("Expected DECLARE CUSTOMTYPE LIBRARY \"...\"");
  while (text.find("\\\\") != std::string::npos) text.erase(text.find("\\\\"), 1);
  // Kept before the version is cut off and the slashes are changed, as the layout text returned at
  // the end shows the name as written.
  l.libraryspec = text;
  std::string v;
  // Takes numeric parts off the end, the last one first. "foo:1.2" gives "2", then "1.2", and the
  // colon ends the loop with "foo" left; "foo.bar" stays whole because "bar" is no number.
  for (;;) {
    size_t p = text.find_last_of(".:/\\");
    if (p == std::string::npos || text[p] == '/' || text[p] == '\\') break;
    std::string s = text.substr(p + 1);
    if (!isunsignedtext(s)) break;
    v = v.empty() ? s : s + "." + v;
    char ch = text[p];
    text.erase(p);
    if (ch == ':') break;
  }
  l.libraryversion = v;
  for (char &ch : text) {
    if (m.ostag == "WIN" && ch == '/') ch = '\\';
    if (m.ostag == "LNX" && ch == '\\') ch = '/';
  }
  size_t slash = text.find_last_of("/\\");
  // The folder keeps its trailing slash, so the candidates can be plain joins: "libs/foo" splits
  // into "libs/" and "foo".
  l.librarypath = slash == std::string::npos ? "" : text.substr(0, slash + 1);
  l.libraryname = slash == std::string::npos ? text : text.substr(slash + 1);
  l.librarypathc = replaceall(l.librarypath, "\\", "\\\\");
  if (!l.libraryname.empty()) {
    search();
    // Not found from the installation folder: the program's own folder, as
    // $INCLUDE looks there too.
    std::string folder = programfolder();
    // A colon also counts as absolute, for paths with a drive letter.
    bool absolute = !l.librarypath.empty() && (l.librarypath[0] == '/' || l.librarypath[0] == '\\' ||
                                               l.librarypath.find(':') != std::string::npos);
    if (l.libraryfile.empty() && l.libraryheader.empty() && !folder.empty() && !absolute) {
      l.librarypath = folder + l.librarypath;
      // Must follow the change of folder, or the second search would pair the new folder with the
      // old doubled text.
      l.librarypathc = replaceall(l.librarypath, "\\", "\\\\");
      search();
    }
    if (!l.libraryheader.empty()) {
      l.libraryheaderfound = 1;
      // The header declares the symbols itself, so the routines of a CUSTOMTYPE block record no nm
      // lookup.
      if (l.customtypeblock) l.namedlibrary = 0;
    }
    if (l.loadedlibrary && l.libraryfile.empty()) compileerror("DYNAMIC LIBRARY not found");
    if (l.libraryfile.empty() && l.libraryheader.empty()) compileerror("LIBRARY not found");
    if (!l.loadedlibrary && !l.libraryfile.empty()) {
      // Relative finds go two folders up, matching the #include lines of writelibraryheader.
      std::string path = m.ostag == "WIN"          ? "..\\..\\" + l.libraryfile
                         : l.libraryfile[0] == '/' ? l.libraryfile
                                                   : "../../" + l.libraryfile;
      if (l.sharedbyname) {
        // A path would go into the program as the name to load (objects without a soname).
        size_t cut = path.find_last_of('/') + 1;
        // "../../libs/libfoo.so" becomes -L with "../../libs/" and "-l:libfoo.so"; the colon form
        // asks for that exact file name, so versioned names work too.
        l.linklibraries += " -L" + quotepath(path.substr(0, cut)) + " " + quotepath("-l:" + path.substr(cut)) + " ";
      } else {
        l.linklibraries += " " + quotepath(path) + " ";
      }
    }
    // Both read the state of the current name, so they run once per name, before the next one
    // clears it.
    writelibraryhandle();
    writelibraryheader();
  }
  return "\"" + l.libraryspec + "\"";
}

}  // namespace

bool compiledeclarelibrary(Statement &s) {
  LibraryState &l = compiler.libraries;
  std::string second = s.word(2);
  bool form = s.word(1) == "DECLARE" &&
              (second == "LIBRARY" || second == "DYNAMIC" || second == "CUSTOMTYPE" || second == "STATIC");
  if (!form) {
    // An empty statement leaves the mark as it is.
    if (s.count >= 1) l.loadedlibrary = 0;
    return false;
  }
  compiler.pass.libraryblockstate = 1;
  l.libraryblockline = compiler.pass.sourceline;
  // Marks of an earlier block would otherwise carry over into this one.
  l.loadedlibrary = l.customtypeblock = l.staticlibrary = 0;
  compiler.declarations.dynamicblock = 0;
  // Position of the first quoted name: 3 after DECLARE LIBRARY, 4 when a form word stands between.
  int32 first = 3;
  LayoutBuilder &layout = s.layout;
  layout.assign("DECLARE").spaced("LIBRARY");
  if (second != "LIBRARY") {
    if (s.word(3) != "LIBRARY") {
      if (second == "DYNAMIC") compileerror("Expected DYNAMIC LIBRARY \"...\"");
      compileerror("Expected " + second + " LIBRARY");
    }
    first = 4;
    layout.assign("DECLARE").spaced(second).spaced("LIBRARY");
    if (second == "DYNAMIC") {
      l.loadedlibrary = 1;
      if (s.count == 3) compileerror("Expected DECLARE DYNAMIC LIBRARY \"...\"");
      compiler.declarations.dynamicblock = 1;
    } else if (second == "CUSTOMTYPE") {
      l.customtypeblock = 1;
      // Without this mark, compilelibraryroutine would send the prototypes of a block with no
      // library name to the ignored file.
      compiler.declarations.dynamicblock = 1;
    } else {
      l.staticlibrary = 1;
    }
  }
  l.namedlibrary = 0;
  l.libraryheaderfound = 0;
  if (s.count >= first) {
    // Set before the names are processed, because libraryname may take it back for CUSTOMTYPE.
    l.namedlibrary = 1;
    // Names and commas alternate: in DECLARE LIBRARY "a", "b" the names are words 3 and 5, and 5
    // equals the count, which ends the loop. A comma as the last word is an error.
    for (int32 i = first;; i += 2) {
      layout.spaced(libraryname(s.casedword(i)));
      if (i == s.count) break;
      if (l.loadedlibrary) compileerror("Cannot specify multiple DYNAMIC LIBRARY names in a single DECLARE statement");
      if (s.word(i + 1) != ",") compileerror("Expected ,");
      layout.joined(",");
      if (i + 1 == s.count) compileerror("Expected , ...");
    }
  }
  return true;
}
