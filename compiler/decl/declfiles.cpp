// The declaration layer's state, the routing of files 13 and 19 for STATIC
// declarations, and the context that a nested declaration must not disturb.
#include "compiler/decl/declinternal.h"

DeclState declstate;
const std::string crlf = "\r\n";

void decltrace(const std::string &line) {
  if (compiler.debugmode) compilerfileprint(9, line);
}

namespace {

void reopen(int32 fileno, const std::string &name) {
  compilerfileclose(fileno);
  compilerfileopen(fileno, compiler.tempfolder + name, COMPILERFILE_APPEND);
}

} // namespace

void routetomainfiles() {
  compiler.declarefile = 18;
  reopen(13, "maindata.txt");
  reopen(19, "mainfree.txt");
  declstate.routedtomain = 1;
}

void routetoroutinefiles() {
  std::string n = integertext(compiler.currentsubnumber);
  compiler.declarefile = 13;
  reopen(13, "data" + n + ".txt");
  reopen(19, "free" + n + ".txt");
  declstate.routedtomain = 0;
}

DeclContext savedeclcontext() {
  CompilerState &c = compiler;
  return DeclContext{declstate.existingarray, c.currentrecord, c.currentrecordindex,
                     c.layoutpart, c.declarefile, declstate.routedtomain};
}

void restoredeclcontext(const DeclContext &saved) {
  CompilerState &c = compiler;
  if (saved.routedtomain != declstate.routedtomain) {
    if (saved.routedtomain) routetomainfiles();
    else routetoroutinefiles();
  }
  declstate.existingarray = saved.existingarray;
  c.currentrecord = saved.record;
  c.currentrecordindex = saved.recordindex;
  c.layoutpart = saved.layoutpart;
  c.declarefile = saved.declarefile;
}
