// The USING part of PRINT, LPRINT and PRINT #: the format string is copied into a
// variable of the statement's own, every item is formatted into tvxs, and the
// collected text is printed once at the end, on the error path too.
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"

namespace {

// The runtime call that formats a number of type code typ.
std::string usingnumbercall(int32 typ) {
  int32 bits = typ & TYPESIZEMASK;
  if (typ & ISFLOAT) {
    if (bits == 32) return "print_using_single";
    if (bits == 64) return "print_using_double";
    return "print_using_float";
  }
  // Unsigned types narrower than 64 bits need no call of their own: 4294967295, the largest 32-bit
  // value, still fits in an int64.
  if ((typ & ISUNSIGNED) && bits == 64) return "print_using_uinteger64";
  return "print_using_integer64";
}

}  // namespace

// The callers return straight after this call, so it also writes the statement's end: the skip
// label, the cleanup line and the reset of the tab switches. It expects serial, letter and tofile
// to be set already; first is the element after USING.
void compileprintusing(PrintStatement &p, int32 first) {
  const std::string message =
      p.tofile ? "Expected PRINT USING #filenumber, formatstring ; ..." : "Expected PRINT USING formatstring ; ...";
  const std::string format = "print_using_format" + p.serial;
  p.layout.spaced("USING");

  // The format string runs to the first ";" at bracket depth 0.
  Elements collected;
  std::string formattext;
  int32 semicolon = 0, depth = 0;
  for (int32 i = first; i <= p.n; i++) {
    const std::string &e = p.s.casedword(i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    // PRINT USING "##", x is rejected here, while a comma inside brackets, as in MID$(f$, 2),
    // stays part of the format expression.
    if (depth == 0 && e == ",") compileerror(message);
    if (depth == 0 && e == ";") {
      semicolon = i;
      break;
    }
    collected.push_back(e);
  }
  if (!semicolon || semicolon == p.n) compileerror(message);
  {
    LayoutBuilder shown;
    Elements e = fixoperationorder(collected, shown);
    p.layout.spaced(shown).joined(";");
    int32 typ = 0;
    formattext = evaluate(e, typ);
    if (typ & ISVARREF) formattext = referencevalue(formattext, typ, 0);
    if (!(typ & ISSTRING)) compileerror(message);
  }

  // Both strings are made ahead of the first skip to skip_pu, because the code behind that label
  // frees both. tmp_long starts at 0; each formatting call takes it and returns the value for the
  // next item.
  emitplain(Fragment::Main, "tvxs=" + notecall("vxs_new") + "0,0);");
  emitplain(Fragment::Main, "tmp_long=0;");
  emitdeclaration(Fragment::Data, compiler.pass.currentsubname.empty(), "vxs *", format, "", true);
  std::string made = format + "=" + notecall("vxs_new") + "0,0); ";
  emitplain(Fragment::Main, made + notecall("vxs_set") + format + "," + formattext + ");");
  emitskip(p.serial, "skip_pu");

  const std::string call = "vxs_" + p.letter + "print";
  Elements item;
  std::string lastsep;
  depth = 0;
  // With a;b the last element b sets last and leaves sep empty; with a;b; the final ";" closes b,
  // and lastsep keeps it for the line end. A comma separates just as ";" does and emits no tab
  // call, unlike in the plain part.
  for (int32 i = semicolon + 1; i <= p.n; i++) {
    const std::string &e = p.s.casedword(i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    std::string sep;
    bool last = false;
    if (depth == 0 && (e == ";" || e == ",")) {
      sep = e;
    } else {
      item.push_back(e);
      if (i < p.n) continue;
      last = true;
    }
    lastsep = sep;
    if (item.empty()) compileerror("Expected expression");  // two separators in a row
    LayoutBuilder shown;
    Elements list = fixoperationorder(item, shown);
    p.layout.spaced(shown);
    if (!last) p.layout.joined(sep);
    int32 typ = 0;
    size_t mark = callmark();
    std::string text = evaluate(list, typ);
    CallFacts calls = callssince(mark);
    if (typ & ISVARREF) text = referencevalue(text, typ, 0);
    if (typ & ISSTRING) {
      if (calls.iswhole(text, "func_tab") || calls.iswhole(text, "func_spc")) {
        // TAB and SPC print what was collected, then themselves.
        if (p.tofile) {
          // The order matters: the text is evaluated after the collected output has gone out, so
          // TAB counts from the column really reached.
          emitplain(Fragment::Main, notecall("sub_file_print") + "tmp_fileno,tvxs,0,0,0);");
          emitplain(Fragment::Main, notecall("vxs_set") + "tvxs," + text + ");");
          emitskip(p.serial, "skip_pu");
          emitplain(Fragment::Main, notecall("sub_file_print") + "tmp_fileno,tvxs,0,0,0);");
        } else {
          emitplain(Fragment::Main, notecall(call) + "tvxs,0);");
          emitplain(Fragment::Main, notecall("vxs_set") + "tvxs," + text + ");");
          emitskip(p.serial, "skip_pu");
          emitplain(Fragment::Main, notecall(p.letter.empty() ? "makefit" : "lprint_makefit") + "tvxs);");
          emitplain(Fragment::Main, notecall(call) + "tvxs,0);");
        }
        // Empties the buffer, or the blanks just printed would come out again with the next items.
        // tmp_long is left alone, so the format carries on where it was.
        emitplain(Fragment::Main, "tvxs->len=0;");
      } else {
        emitplain(Fragment::Main, "tmp_long=" + notecall("print_using") + format + ",tmp_long,tvxs," + text + ");");
      }
    } else {
      emitplain(Fragment::Main,
                "tmp_long=" + notecall(usingnumbercall(typ)) + format + "," + text + ",tmp_long,tvxs);");
    }
    emitskip(p.serial, "skip_pu");
    item.clear();
  }

  std::string lineend = (lastsep == ";" || lastsep == ",") ? "0" : "1";
  const std::string printer = p.tofile ? "sub_file_print" : call, to = p.tofile ? "tmp_fileno," : "";
  std::string printcollected = notecall(printer) + to + "tvxs,0" + (p.tofile ? ",0,0" : "") + ");";
  emitlabel(Fragment::Main, "skip_pu" + p.serial, ":");
  emitblock(Fragment::Main, "if (new_error){", BlockShape::opens(BlockKind::Other));
  // The pending error is set aside while the collected text is printed and then put back for the
  // code that follows. This path writes no line end, whatever lastsep was.
  emitplain(Fragment::Main, "g_tmp_long=new_error; new_error=0; " + printcollected + " new_error=g_tmp_long;");
  emitblock(Fragment::Main, "}else{", BlockShape::elseline());
  emitplain(Fragment::Main, notecall(printer) + to + "tvxs," + (p.tofile ? "0,0," : "") + lineend + ");");
  emitblock(Fragment::Main, "}", BlockShape::closes());
  emitplain(Fragment::Main, notecall("vxs_free") + "tvxs);");
  emitplain(Fragment::Main, notecall("vxs_free") + format + ");");
  // Errors in plain items before USING jump here, past the two frees, since tvxs and the format
  // variable have not been made for this statement at that point.
  emitlabel(Fragment::Main, "skip" + p.serial, ":");
  emitplain(Fragment::Main, cleanupline());
  if (!p.letter.empty()) emitplain(Fragment::Main, "tab_LPRINT=0;");
  if (p.tofile) emitplain(Fragment::Main, "tab_spc_cr_size=1;");
}
