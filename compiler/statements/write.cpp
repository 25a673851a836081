// WRITE and WRITE #: every item is rewritten into a string expression (a number
// as LTRIM$(STR$(x)), a string between double quotes, a comma after all but the
// last) and printed by one runtime call.
#include "compiler/statements/statements_internal.h"
#include "compiler/expr/expr.h"

namespace {

// What the items of one statement share: serial names the skip label their error jumps go to,
// layout grows item by item, and tofile picks the runtime call. The statement is held by reference
// and must outlive this record.
struct WriteStatement {
  explicit WriteStatement(const Statement &statement) : s(statement), n(statement.count) {}
  const Statement &s;
  int32 n;
  std::string serial;
  LayoutBuilder layout;
  int32 tofile = 0;
};

// Evaluates the item twice. Pass 0 takes the words as written, to learn the type and add the
// layout, and then builds the wrapped list; pass 1 compiles that list into the text to print. A
// number x with another item after it becomes LTRIM$ ( STR$ ( x ) ) + a comma.
void compilewriteitem(WriteStatement &w, const Elements &raw, bool last) {
  // \042 is the double quote as an octal escape.
  const std::string quote = "\"\\042\",1", comma = "\",\",1";
  Elements list = raw;
  std::string text;
  for (int32 pass = 0; pass < 2; pass++) {
    LayoutBuilder shown;
    Elements e = fixoperationorder(list, shown);
    // The layout shows the item as the programmer wrote it, so the wrapped form of pass 1 must not
    // reach it.
    if (pass == 0) {
      w.layout.spaced(shown);
      if (!last) w.layout.joined(",");
    }
    int32 typ = 0;
    text = evaluate(e, typ);
    if (pass == 0) {
      // A string between quotes, a number as LTRIM$(STR$(x)).
      bool isstring = typ & ISSTRING;
      Elements after = isstring ? Elements{"+", quote} : Elements{")", ")"};
      list = isstring ? Elements{quote, "+"} : Elements{"LTRIM$", "(", "STR$", "("};
      list.insert(list.end(), raw.begin(), raw.end());
      list.insert(list.end(), after.begin(), after.end());
      if (!last) list.insert(list.end(), {"+", comma});
    } else if (typ & ISVARREF) {
      text = referencevalue(text, typ, 0);
    }
  }
  // Only the last item ends the output line. After a trailing comma no item counts as last, so the
  // line stays open.
  std::string lineend = last ? " 1 " : " 0 ";
  if (w.tofile) {
    emitplain(Fragment::Main, notecall("sub_file_print") + "tmp_fileno," + text + ",0,0," + lineend + ");");
  } else {
    emitplain(Fragment::Main, notecall("vxs_print") + text + "," + lineend + ");");
  }
  emitskip(w.serial);
}

// The items from element first to the last; a trailing comma leaves no last item.
void compilewriteitems(WriteStatement &w, int32 first) {
  Elements item;
  int32 depth = 0;
  for (int32 i = first; i <= w.n; i++) {
    const std::string &e = w.s.casedword(i);
    if (e == "(") depth++;
    if (e == ")") depth--;
    // A comma inside brackets, as in f(1, 2), stays part of its item.
    if (e == "," && depth == 0) {
      compilewriteitem(w, item, false);
      item.clear();
      continue;
    }
    item.push_back(e);
  }
  if (!item.empty()) compilewriteitem(w, item, true);
}

void compilescreenwrite(Statement &s) {
  WriteStatement w(s);
  int32 n = w.n;
  w.layout.assign("WRITE");
  w.serial = serialtext();
  // A bare WRITE prints an empty line.
  if (n == 1) {
    emitplain(Fragment::Main, notecall("vxs_print") + "nothingstring,1);");
  } else {
    compilewriteitems(w, 2);
  }
  // The label stands before the cleanup line, so the cleanup also runs when an item's error jumps
  // here.
  emitlabel(Fragment::Main, "skip" + w.serial, ":");
  emitplain(Fragment::Main, cleanupline());
  appendlayout(s, w.layout);
}

void compilefilewrite(Statement &s) {
  WriteStatement w(s);
  int32 n = w.n;
  w.tofile = 1;
  w.layout.assign("WRITE").spaced("#");
  w.serial = serialtext();
  // Holds 2 while the items are printed. It is set back to 1 after the skip label, so a failed
  // item restores it too.
  emitplain(Fragment::Main, "tab_spc_cr_size=2;");
  if (n == 2) compileerror("Expected # ...");
  int32 comma = filenumberend(s);
  if (!comma) compileerror("Expected # ... ,");
  // A comma in word 3 means that nothing stands between "#" and the comma.
  if (comma == 3) compileerror("Expected # ... , ...");
  // Must precede the items: it emits the code that sets tmp_fileno, which their print calls use,
  // and its error jump goes to the same skip label.
  w.layout.joined(compilefilenumber(s, comma - 1, w.serial)).joined(",");
  // Nothing after the comma, as in WRITE #1, writes an empty line to the file.
  if (comma == n) {
    emitplain(Fragment::Main, notecall("sub_file_print") + "tmp_fileno,nothingstring,0,0,1);");
  } else {
    compilewriteitems(w, comma + 1);
  }
  emitlabel(Fragment::Main, "skip" + w.serial, ":");
  emitplain(Fragment::Main, cleanupline());
  emitplain(Fragment::Main, "tab_spc_cr_size=1;");
  appendlayout(s, w.layout);
}

}  // namespace

bool compilewrite(Statement &s) {
  if (s.count >= 2 && s.word(2) == "#") compilefilewrite(s);
  else compilescreenwrite(s);
  return true;
}
