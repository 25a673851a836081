// The statement code of a dynamic array's DIM, REDIM or REDIM _PRESERVE: the guards
// (error 10), the release or the keeping of the old data, the new bounds, the checks
// of the counts and of the size, the allocation and the filling of the data block.
//
// The code reads the counts from the descriptor: what comes before the bounds sees the
// old element count, what comes after it the new one.
#include <algorithm>
#include "compiler/decl/decl_internal.h"

namespace {

// The lines of the code (after a first empty one) and their shapes: a piece of
// lines without a brace, a block's head that opens it, "}else{" and "}".
struct Pieces {
  std::string text;
  BlockShapes shapes{BlockShape::none()};
  void add(const std::string &piece, const BlockShape &shape = BlockShape::none()) {
    text += crlf + piece;
    shapes.insert(shapes.end(), (size_t)std::count(piece.begin(), piece.end(), '\n') + 1, shape);
  }
  void open(const std::string &head, BlockKind kind = BlockKind::Other) { add(head, BlockShape::opens(kind)); }
  void orelse() { add("}else{", BlockShape::elseline()); }
  void close() { add("}", BlockShape::closes()); }
};

std::string data(const ArrayCode &a) { return "((uint8*)(" + arraydata(a.cname) + "))"; }

// Frees the data block of the old allocation of count elements (their strings first).
void freedata(Pieces &p, const ArrayCode &a, const std::string &count) {
  const std::string &n = a.cname;
  if (a.stringarray) {
    p.add("tmp_long=" + count + ";");
    p.add("while(tmp_long--) " + notecall("vxs_free") + "(vxs*)((uint64*)(" + arraydata(n) + "))[tmp_long]);");
    p.add(notecall("free") + "(void*)(" + arraydata(n) + "));");
  } else {
    p.open("if (" + arrayflagtest(n, ad::CMEM) + "){");
    p.add(notecall("cmem_dynamic_free") + "(uint8*)(" + arraydata(n) + "));");
    p.orelse();
    p.add(notecall("free") + "(void*)(" + arraydata(n) + "));");
    p.close();
  }
}

// Zeroes what the new element count adds beyond the preserved elements. For packed
// bits the tail starts at the first unused bit, so bits that a shrink left behind
// never reappear.
void zerotail(Pieces &p, const ArrayCode &a) {
  const std::string &s = a.sizetext;
  if (!a.packedbits) {
    p.add("if (preserved_elements<tmp_long) " + notecall("memset") + data(a) + "+preserved_elements*" + s +
          ",0,(tmp_long*" + s + ")-(preserved_elements*" + s + "));");
    return;
  }
  std::string b = integertext(a.packedbits);
  p.open("if (preserved_elements<tmp_long){");
  p.add(data(a) + "[preserved_elements*" + b + "/8]&=(uint8)((1<<((preserved_elements*" + b + ")&7))-1);");
  p.add(notecall("memset") + data(a) + "+(preserved_elements*" + s + "),0,(tmp_long*" + s + ")-(preserved_elements*" +
        s + "));");
  p.close();
}

void stringallocation(Pieces &p, const ArrayCode &a, int32 redimmode) {
  const std::string &n = a.cname;
  std::string slots = "((uint64*)(" + arraydata(n) + "))";
  if (redimmode == 2) {
    compiler.routines.inhand(compiler.pass.currentsubname).statics = true;
    p.open("if (preserved_elements){");
    p.add("static ptrszint tmp_long2;");
    p.add("tmp_long=" + a.counttext + ";");
    p.open("if (tmp_long<preserved_elements){");
    p.add("for(tmp_long2=tmp_long;tmp_long2<preserved_elements;tmp_long2++) " + notecall("vxs_free") + "(vxs*)" +
          slots + "[tmp_long2]);");
    p.close();
    p.add(arraydata(n) + "=(ptrszint)" + notecall("realloc") + "(void*)(" + arraydata(n) + "),tmp_long*" + a.sizetext +
          ");");
    p.add("if (!" + arraydata(n) + ") " + notecall("error") + "257);");
    p.open("if (preserved_elements<tmp_long){");
    p.open("for(tmp_long2=preserved_elements;tmp_long2<tmp_long;tmp_long2++){", BlockKind::Loop);
    p.open("if (" + arrayflagtest(n, ad::CMEM) + "){");
    p.add(slots + "[tmp_long2]=(uint64)" + notecall("vxs_new_cmem") + "0,0);");
    p.orelse();
    p.add(slots + "[tmp_long2]=(uint64)" + notecall("vxs_new") + "0,0);");
    p.close();
    p.close();
    p.close();
    p.orelse();
  }
  p.add(arraydata(n) + "=(ptrszint)" + notecall("malloc") + a.totaltext + ");");
  p.add("if (!" + arraydata(n) + ") " + notecall("error") + "257);");
  p.add(arrayflags(n) + "|=" + arrayflag(ad::ALLOCATED) + ";");
  p.add("tmp_long=" + a.counttext + ";");
  p.open("if (" + arrayflagtest(n, ad::CMEM) + "){");
  p.add("while(tmp_long--) " + slots + "[tmp_long]=(uint64)" + notecall("vxs_new_cmem") + "0,0);");
  p.orelse();
  p.add("while(tmp_long--) " + slots + "[tmp_long]=(uint64)" + notecall("vxs_new") + "0,0);");
  p.close();
  if (redimmode == 2) p.close();
}

void dataallocation(Pieces &p, const ArrayCode &a, int32 redimmode) {
  const std::string &n = a.cname, &s = a.sizetext;
  p.open("if (" + arrayflagtest(n, ad::CMEM) + "){");
  if (redimmode == 2) {
    p.open("if (preserved_elements){");
    p.add(notecall("memcpy") + "redim_preserve_cmem_buffer,(void*)(" + arraydata(n) + "),preserved_elements*" + s +
          ");");
    p.add(notecall("cmem_dynamic_free") + "(uint8*)(" + arraydata(n) + "));");
    p.add("tmp_long=" + a.counttext + ";");
    p.add(arraydata(n) + "=(ptrszint)" + notecall("cmem_dynamic_malloc") + "tmp_long*" + s + ");");
    p.add(notecall("memcpy") + "(void*)(" + arraydata(n) +
          "),redim_preserve_cmem_buffer,preserved_elements<=tmp_long?preserved_elements*" + s + ":tmp_long*" + s +
          ");");
    zerotail(p, a);
    p.orelse();
  }
  p.add(arraydata(n) + "=(ptrszint)" + notecall("cmem_dynamic_malloc") + a.totaltext + ");");
  p.add(notecall("memset") + "(void*)(" + arraydata(n) + "),0," + a.totaltext + ");");
  if (redimmode == 2) p.close();
  p.orelse();
  if (redimmode == 2) {
    p.open("if (preserved_elements){");
    p.add("tmp_long=" + a.counttext + ";");
    p.add(arraydata(n) + "=(ptrszint)" + notecall("realloc") + "(void*)(" + arraydata(n) + "),tmp_long*" + s + ");");
    p.add("if (!" + arraydata(n) + ") " + notecall("error") + "257);");
    zerotail(p, a);
    p.orelse();
  }
  p.add(arraydata(n) + "=(ptrszint)" + notecall("calloc") + a.totaltext + ",1);");
  p.add("if (!" + arraydata(n) + ") " + notecall("error") + "257);");
  if (redimmode == 2) p.close();
  p.close();
  p.add(arrayflags(n) + "|=" + arrayflag(ad::ALLOCATED) + ";");
}

}  // namespace

std::string arraystatementcode(const ArrayCode &a, int32 redimmode, BlockShapes *shapes) {
  const std::string &n = a.cname;
  Pieces p;
  p.open("if (" + arrayflagtest(n, ad::STATIC) + "){");
  p.add(notecall("error") + "10);");
  p.orelse();
  if (redimmode == 0) {
    // What CHAIN handed over stays when the program's DIM gives the same bounds.
    p.open("if (" + arrayflagtest(n, ad::ALLOCATED) + "){");
    p.add("if ((" + arrayflagtest(n, ad::CHAINED) + ")&&" + a.boundstest + ") " + arrayflags(n) +
          "^=" + arrayflag(ad::CHAINED) + "; else " + notecall("error") + "10);");
    p.orelse();
  }
  if (redimmode != 0) {
    if (redimmode == 2) {
      compiler.routines.inhand(compiler.pass.currentsubname).statics = true;
      p.add("static ptrszint preserved_elements;");
    }
    p.open("if (" + arrayflagtest(n, ad::ALLOCATED) + "){");
    p.add(arrayflags(n) + "&=~" + arrayflag(ad::CHAINED) + ";");
    if (redimmode == 2) p.add("preserved_elements=" + a.counttext + ";");
    else freedata(p, a, a.counttext);
    p.close();
    if (redimmode == 2) p.add("else preserved_elements=0;", BlockShape::none().elsebranch());
  }
  p.add(a.boundscode);
  // A count below 1 allocates nothing: the old data is gone and the array is left
  // unallocated. A size that cannot be allocated ends the program.
  p.open("if (" + countfailtest(a) + "){");
  if (redimmode == 2) {
    p.open("if (preserved_elements){");
    freedata(p, a, "preserved_elements");
    p.close();
  }
  p.add(unallocatedstate(a, "&=" + arrayflag(ad::CMEM)));
  p.add(notecall("error") + "9);");
  p.orelse();
  p.add("if (" + sizeoverflowtest(a, a.stringarray ? SIZELIMIT_NONE : SIZELIMIT_CMEM) + ") " + notecall("error") +
        "257);");
  if (a.stringarray) stringallocation(p, a, redimmode);
  else dataallocation(p, a, redimmode);
  p.close();
  if (redimmode == 0) p.close();
  p.close();
  if (shapes) *shapes = p.shapes;
  return p.text;
}
