// The declaration layer's state, the routing of the Data and Free fragments for STATIC
// declarations, and the context that a nested declaration must not disturb.
#include "compiler/decl/decl_internal.h"

DeclState declstate;
const std::string crlf = "\r\n";

void decltrace(const std::string &line) {
  if (compiler.debugmode) emit(Fragment::Trace, line);
}

namespace {

void reopen(Fragment f, const std::string &name) {
  closefragment(f);
  openfragment(f, mainmodule.tempfolder + name, COMPILERFILE_APPEND);
}

}  // namespace

void routetomainfiles() {
  pass.declarefile = Fragment::Global;
  reopen(Fragment::Data, fragmentname(Fragment::Data));
  reopen(Fragment::Free, fragmentname(Fragment::Free));
  declstate.routedtomain = 1;
}

void routetoroutinefiles() {
  pass.declarefile = Fragment::Data;
  reopen(Fragment::Data, fragmentname(Fragment::Data, pass.currentsubnumber));
  reopen(Fragment::Free, fragmentname(Fragment::Free, pass.currentsubnumber));
  declstate.routedtomain = 0;
}

DeclContext savedeclcontext() {
  return DeclContext{declstate.existingarray, tables.currentrecord, tables.currentrecordindex, pass.declarefile,
                     declstate.routedtomain};
}

void restoredeclcontext(const DeclContext &saved) {
  if (saved.routedtomain != declstate.routedtomain) {
    if (saved.routedtomain) routetomainfiles();
    else routetoroutinefiles();
  }
  declstate.existingarray = saved.existingarray;
  tables.currentrecord = saved.record;
  tables.currentrecordindex = saved.recordindex;
  pass.declarefile = saved.declarefile;
}
