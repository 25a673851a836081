// The declaration layer's state, the routing of the Data and Free fragments for STATIC
// declarations, and the context that a nested declaration must not disturb.
#include "compiler/decl/decl_internal.h"

// Moves the Data and Free fragments between the main-level files and the current routine's own,
// and saves and restores the state that a nested declaration changes. Both routing functions close
// and reopen the two fragments, set declarefile to match and note the side in routedtomain.
// restoredeclcontext compares that note with the saved one and reopens files only on a difference.
const std::string crlf = "\r\n";

void decltrace(const std::string &line) {
  if (compiler.debugmode) emit(Fragment::Trace, line);
}

namespace {

void reopen(Fragment f, const std::string &name) {
  closefragment(f);
  openfragment(f, compiler.mainmodule.tempfolder + name, COMPILERFILE_APPEND);
}

}  // namespace

void routetomainfiles() {
  compiler.pass.declarefile = Fragment::Global;
  reopen(Fragment::Data, fragmentname(Fragment::Data));
  reopen(Fragment::Free, fragmentname(Fragment::Free));
  compiler.decl.routedtomain = 1;
}

void routetoroutinefiles() {
  compiler.pass.declarefile = Fragment::Data;
  reopen(Fragment::Data, fragmentname(Fragment::Data, compiler.pass.currentsubnumber));
  reopen(Fragment::Free, fragmentname(Fragment::Free, compiler.pass.currentsubnumber));
  compiler.decl.routedtomain = 0;
}

DeclContext savedeclcontext() {
  return DeclContext{compiler.decl.existingarray, compiler.tables.currentrecord, compiler.tables.currentrecordindex,
                     compiler.pass.declarefile, compiler.decl.routedtomain};
}

void restoredeclcontext(const DeclContext &saved) {
  if (saved.routedtomain != compiler.decl.routedtomain) {
    if (saved.routedtomain) routetomainfiles();
    else routetoroutinefiles();
  }
  compiler.decl.existingarray = saved.existingarray;
  compiler.tables.currentrecord = saved.record;
  compiler.tables.currentrecordindex = saved.recordindex;
  // Assigned after the routing, which sets declarefile itself to Global or Data and would
  // overwrite a value restored earlier.
  compiler.pass.declarefile = saved.declarefile;
}
