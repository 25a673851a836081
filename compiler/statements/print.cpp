// PRINT, LPRINT and PRINT # in their plain forms: the item scan, each item's value
// as a string, and the frame of labels and switches that every printing statement
// shares. The USING part is in print_using.cpp.
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"
#include <cctype>

namespace {

// One item, compiled once: a string's value as C++ text, or a number as the
// print calls take it, the value in the type it has (number set). The compile
// extends the layout.
struct PrintItem {
  std::string text;
  bool number = false;
  bool integer = false;  // a number of a type that an int64 holds whole
  CallFacts calls;
};
PrintItem printitemvalue(PrintStatement &p, const Elements &item, const std::string &sep, bool last) {
  LayoutBuilder shown;
  Elements e = fixoperationorder(item, shown);
  p.layout.spaced(shown);
  if (!last && sep != "USING") p.layout.joined(sep);
  PrintItem v;
  int32 typ = 0;
  size_t mark = callmark();
  v.text = evaluate(e, typ);
  v.calls = callssince(mark);
  v.number = !(typ & ISSTRING);
  if (typ & ISVARREF) v.text = referencevalue(v.text, typ, 0);
  if (v.number && (typ & ISUDTTYPE)) compileerror("Number required for function");
  if (v.number) v.text = anycast(typ) + v.text + ")";
  int32 bits = typ & 511;
  v.integer = v.number && !(typ & ISFLOAT) &&
              ((typ & ISBITALIGNED) || !(typ & ISUNSIGNED) || bits == 8 || bits == 16 || bits == 32);
  return v;
}

// The call that prints one item's value to the file, up to its first switch. A
// string literal's bytes and an integer's text go out as they are, without the
// temporary string that PRINT # of any other value makes and frees.
std::string fileprintcall(const PrintItem &v) {
  if (v.number) {
    if (v.integer) return notecall("sub_file_print_integer") + "tmp_fileno," + v.text;
    std::string str = notecall("vxs_str", CallKind::Builtin, {v.text}) + v.text + ")";
    return notecall("sub_file_print") + "tmp_fileno," + str;
  }
  std::string literal = v.calls.iswhole(v.text, "vxs_new_txt_len") ? v.calls.outer()->arguments[0] : "";
  if (!literal.empty() && literal[0] == '"') {  // "bytes",length
    size_t i = 1;
    while (i < literal.size() && literal[i] != '"') i += literal[i] == '\\' ? 2 : 1;
    size_t digits = i + 2, end = digits;
    while (end < literal.size() && std::isdigit((unsigned char)literal[end])) end++;
    if (i < literal.size() && literal[i + 1] == ',' && end > digits && end == literal.size())
      return notecall("sub_file_print_text") + "tmp_fileno," + literal;
  }
  return notecall("sub_file_print") + "tmp_fileno," + v.text;
}

// A separator that follows no item: shown after a blank at the start of the item
// list, joined to the separator before it otherwise.
void layoutloneseparator(PrintStatement &p, const std::string &sep, bool atstart) {
  if (sep == "USING") return;
  if (atstart) p.layout.spaced(sep);
  else p.layout.joined(sep);
}

// Walks the items from element first. Returns the element after a USING that
// ends the plain part, or 0 when the statement ended.
int32 walkprintitems(PrintStatement &p, int32 first) {
  Elements item;
  int32 depth = 0;
  bool atstart = true;
  for (int32 i = first; i <= p.n; i++) {
    const std::string &e = p.s.casedword(i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    std::string sep;
    bool last = false;
    if (depth == 0 && (e == ";" || e == "," || bas::ucase(e) == "USING")) {
      sep = bas::ucase(e);
    } else {
      item.push_back(e);
      if (i < p.n) continue;
      last = true;
    }
    if (p.tofile) {
      int32 tabflag = sep == "," ? 1 : 0, newline = last ? 1 : 0;
      if (!item.empty()) {
        // A number's blank after it is the runtime's to write.
        PrintItem v = printitemvalue(p, item, sep, last);
        emitplain(Fragment::Main, fileprintcall(v) + ", " + (v.number ? "1" : "0") + " , " + std::to_string(tabflag) +
                                      " , " + std::to_string(newline) + " );");
      } else {
        layoutloneseparator(p, sep, atstart);
        if (sep == ",") emitplain(Fragment::Main, notecall("sub_file_print") + "tmp_fileno,nothingstring,0,1,0);");
      }
      emitskip(p.serial);
    } else {
      if (!item.empty()) {
        PrintItem v = printitemvalue(p, item, sep, last);
        std::string call = notecall("vxs_" + p.letter + (v.number ? "print_number" : "print_item")) + v.text;
        emitjumps(Fragment::Main, "if (" + call + ")) goto skip" + p.serial + ";", {"skip" + p.serial}, "",
                  BlockShape::none());
      } else {
        layoutloneseparator(p, sep, atstart);
      }
      if (sep == ",") emitplain(Fragment::Main, notecall("tab") + ");");
      if (last) emitplain(Fragment::Main, notecall("vxs_" + p.letter + "print") + "nothingstring,1);");
    }
    item.clear();
    atstart = false;
    if (sep == "USING") return i + 1;
  }
  return 0;
}

// The statement's layout is left in p.layout.
void compileprintitems(PrintStatement &p) {
  int32 n = p.n;
  p.serial = serialtext();
  p.layout.assign("PRINT");
  if (!p.s.upper.empty() && p.s.upper[0] == 'L') {
    p.letter = "l";
    p.layout.assign("LPRINT");
    emitplain(Fragment::Main, "tab_LPRINT=1;");
  }
  if (n >= 2 && p.s.word(2) == "USING") return compileprintusing(p, 3);
  if (n >= 2) {
    int32 usingat = walkprintitems(p, 2);
    if (usingat) return compileprintusing(p, usingat);
  } else {
    emitplain(Fragment::Main, notecall("vxs_" + p.letter + "print") + "nothingstring,1);");
  }
  emitlabel(Fragment::Main, "skip" + p.serial, ":");
  emitplain(Fragment::Main, cleanupline());
  if (!p.letter.empty()) emitplain(Fragment::Main, "tab_LPRINT=0;");
}

void compilefileprint(PrintStatement &p) {
  int32 n = p.n;
  p.tofile = 1;
  p.serial = serialtext();
  emitplain(Fragment::Main, "tab_spc_cr_size=2;");
  if (n == 2) compileerror("Expected # ... , ...");
  int32 comma = filenumberend(p.s);
  if (comma == 3) compileerror("Expected # ... , ...");
  if (!comma) compileerror("Expected # ... ,");
  p.layout.assign("PRINT").spaced("#").joined(compilefilenumber(p.s, comma - 1, p.serial)).joined(",");
  if (comma == n) {
    emitplain(Fragment::Main, notecall("sub_file_print") + "tmp_fileno,nothingstring,0,0,1);");
  } else {
    if (p.s.word(comma + 1) == "USING") return compileprintusing(p, comma + 2);
    int32 usingat = walkprintitems(p, comma + 1);
    if (usingat) return compileprintusing(p, usingat);
  }
  emitlabel(Fragment::Main, "skip" + p.serial, ":");
  emitplain(Fragment::Main, cleanupline());
  emitplain(Fragment::Main, "tab_spc_cr_size=1;");
}

}  // namespace

bool compileprint(Statement &s) {
  PrintStatement p(s);
  if (s.word(1) != "LPRINT" && s.count >= 2 && s.word(2) == "#") compilefileprint(p);
  else compileprintitems(p);
  appendlayout(s, p.layout);
  return true;
}
