// The declaration layer's state, the routing of the Data and Free fragments for STATIC
// declarations, and the context that a nested declaration must not disturb.
#include "compiler/decl/declinternal.h"

// Keeps which array a declaration found and where its Data and Free text goes, and can put both
// back after a nested declaration. routetomainfiles and routetoroutinefiles swap the open files
// and record the side in declstate.routedtomain; savedeclcontext copies that together with the
// current record and declarefile.
DeclState declstate;
const std::string crlf = "\r\n";

void decltrace(const std::string &line) {
  if (compiler.debugmode) emit(Fragment::Trace, line);
}

namespace {

void reopen(Fragment f, const std::string &name) {
  closefragment(f);
  openfragment(f, compiler.tempfolder + name, COMPILERFILE_APPEND);
}

}  // namespace

void routetomainfiles() {
  compiler.declarefile = Fragment::Global;
  reopen(Fragment::Data, fragmentname(Fragment::Data));
  reopen(Fragment::Free, fragmentname(Fragment::Free));
  declstate.routedtomain = 1;
}

void routetoroutinefiles() {
  compiler.declarefile = Fragment::Data;
  reopen(Fragment::Data, fragmentname(Fragment::Data, compiler.currentsubnumber));
  reopen(Fragment::Free, fragmentname(Fragment::Free, compiler.currentsubnumber));
  declstate.routedtomain = 0;
}

DeclContext savedeclcontext() {
  CompilerState &c = compiler;
  return DeclContext{declstate.existingarray, c.currentrecord, c.currentrecordindex, c.declarefile,
                     declstate.routedtomain};
}

void restoredeclcontext(const DeclContext &saved) {
  CompilerState &c = compiler;
  // With equal sides the right files are open already, so nothing is closed or reopened. The
  // routing must come before declarefile is restored, as it sets declarefile too.
  if (saved.routedtomain != declstate.routedtomain) {
    if (saved.routedtomain) routetomainfiles();
    else
      routetoroutinefiles();
  }
  declstate.existingarray = saved.existingarray;
  c.currentrecord = saved.record;
  c.currentrecordindex = saved.recordindex;
  c.declarefile = saved.declarefile;
}
