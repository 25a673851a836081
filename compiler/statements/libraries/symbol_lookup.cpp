// The symbol lookup after the last pass: nm lists each recorded library's symbols
// (run with an argument list, its output in internal/temp), and the listing tells
// whether a routine is a C++ function (one overload only) or a C symbol, which
// completes global.txt and the externtype file in front of a prototype.
#include <cctype>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "compiler/statements/libraries/libraries.h"
#include "compiler/source/source.h"

namespace {

const std::string listing = "./internal/temp/nm_output.txt";
const std::string dynamiclisting = "./internal/temp/nm_output_dynamic.txt";
const std::string errorlisting = "./internal/temp/nm_error.txt";

// Runs nm with args, standard output to out and errors to nm_error.txt. A failed
// run leaves an empty listing.
void runnm(const std::vector<std::string> &args, const std::string &out) {
  std::vector<char *> argv;
  std::vector<std::string> words = {"nm"};
  words.insert(words.end(), args.begin(), args.end());
  for (std::string &w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errorlisting.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  if (posix_spawnp(&pid, "nm", &actions, nullptr, argv.data(), environ) == 0) {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  } else {
    int f = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (f >= 0) close(f);
  }
  posix_spawn_file_actions_destroy(&actions);
}

std::vector<std::string> readlisting(const std::string &name) {
  std::vector<std::string> lines;
  int32 f = compilerfreefile();
  if (!compilerfileopen(f, name, COMPILERFILE_INPUT)) return lines;
  while (!compilerfileeof(f)) {
    std::string l = compilerfilelineinput(f);
    if (!l.empty()) lines.push_back(l);
  }
  compilerfileclose(f);
  return lines;
}

void writelines(const std::string &name, int32 mode, const std::vector<std::string> &lines) {
  int32 f = compilerfreefile();
  compilerfileopen(f, compiler.mainmodule.tempfolder + name, mode);
  for (const std::string &l : lines) compilerfileprint(f, l);
  compilerfileclose(f);
}

// Lines that global.txt ends with, each recorded as one that the parts repeat.
void appendglobals(const std::vector<std::string> &lines) {
  writelines("global.txt", COMPILERFILE_APPEND, lines);
  for (const std::string &l : lines) recordglobal(compiler.globals, GlobalKind::Repeated, l);
}

struct Entry {
  int32 index;
  std::string library, symbol;
  int32 kind;
  int32 matches = 0;
};

// C++ functions of the symbol's name: each counts; a CUSTOMTYPE entry declares it.
void functionsearch(Entry &e, const std::vector<std::string> &lines) {
  std::string f = " " + e.symbol + "(";
  for (const std::string &l : lines) {
    size_t p = l.find(f);
    if (p == std::string::npos) continue;
    e.matches++;
    if (e.kind != 1) continue;
    size_t close = l.find(')', p + 1);
    std::string d = l.substr(p + 1, close == std::string::npos ? std::string::npos : close - p);
    appendglobals({"extern void " + d + ";"});
  }
  if (e.matches > 1)
    compileerror("Unable to resolve multiple instances of sub/function '" + e.symbol + "' in '" + e.library + "'");
}

// A C symbol: the first line ending with a blank and the name.
void csymbolsearch(Entry &e, const std::vector<std::string> &lines) {
  std::string f = (compiler.mainmodule.macosx ? " _" : " ") + e.symbol;
  for (const std::string &l : lines) {
    if (l.size() < f.size() || l.compare(l.size() - f.size(), f.size(), f) != 0) continue;
    e.matches = 1;
    if (e.kind == 1) appendglobals({"extern \"C\"{", "extern void  " + e.symbol + "(void);", "}"});
    else writelines("externtype" + integertext(e.index) + ".txt", COMPILERFILE_OUTPUT, {"extern \"C\" "});
    return;
  }
}

}  // namespace

void librarysymbollookup() {
  MainModule &m = compiler.mainmodule;
  for (int32 i = 1; i <= compiler.tables.symbollookupcount; i++) {
    Entry e{i, compiler.tables.symbollookuplibrary[i], compiler.tables.symbollookupname[i],
            compiler.tables.symbollookupkind[i]};
    if (e.library.empty()) continue;
    if (m.macosx) {
      runnm({"--", e.library}, listing);
      csymbolsearch(e, readlisting(listing));
    } else {
      runnm({"--demangle", "-g", "--", e.library}, listing);
      std::vector<std::string> all = readlisting(listing);
      functionsearch(e, all);
      if (e.matches == 0) csymbolsearch(e, all);
      if (e.matches == 0) {
        runnm({"-D", "--demangle", "-g", "--", e.library}, dynamiclisting);
        std::vector<std::string> dynamic = readlisting(dynamiclisting);
        functionsearch(e, dynamic);
        if (e.matches == 0) csymbolsearch(e, dynamic);
      }
    }
    if (e.matches == 0) compileerror("Could not find sub/function '" + e.symbol + "' in '" + e.library + "'");
  }
}

void libraryheadercheck(const std::string &buildlog) {
  const std::map<std::string, int32> &routines = compiler.libraries.headerroutines;
  if (routines.empty()) return;
  // g++ quotes the name with ' or, in a UTF-8 locale, with the sign U+2018.
  const std::string lquote = "\xE2\x80\x98";
  for (const std::string &l : readlisting(buildlog)) {
    size_t at = l.find("error: ");
    if (at == std::string::npos) continue;
    at += 7;
    if (l.compare(at, lquote.size(), lquote) == 0) at += lquote.size();
    else if (at < l.size() && l[at] == '\'') at++;
    else continue;
    if (l.compare(at, 2, "::") == 0) at += 2;
    size_t end = at;
    while (end < l.size() && (std::isalnum((unsigned char)l[end]) || l[end] == '_')) end++;
    std::string name = l.substr(at, end - at), rest = l.substr(end);
    if (rest.find("was not declared") == std::string::npos && rest.find("has not been declared") == std::string::npos)
      continue;
    auto r = routines.find(name);
    if (r == routines.end()) continue;
    reportatline(r->second);
    compileerror("No header declares '" + name + "': name its library in DECLARE LIBRARY");
  }
}
