// ERASE and OPTION BASE. ERASE has no runtime call: for each array it writes
// code that works on the descriptor itself. A static array keeps its memory and
// has its elements cleared; a dynamic one is released and its descriptor made
// unallocated. The CLEAR routine of the end of the pass uses the same text.
// OPTION BASE sets the lower bound of the declarations after it.
#include "compiler/statements/declarations/declarations.h"
#include "compiler/decl/decl.h"

namespace {

// A line (or lines) without a brace; a line of the shape given.
void out(const std::string &text) { emitplain(Fragment::Main, text); }
void out(const std::string &line, const BlockShape &shape) { emitblock(Fragment::Main, line, shape); }
const BlockShape opens = BlockShape::opens(BlockKind::Other), loop = BlockShape::opens(BlockKind::Loop),
                 orelse = BlockShape::elseline(), closes = BlockShape::closes();

std::string num(int64 n) { return integertext((int32)n); }

}  // namespace

void writeerasecode() {
  const IdEntry &e = compiler.tables.currentrecord;
  const std::string a = bas::rtrim(e.runtimename);
  int32 t = e.arrayelementtype;
  int32 d = e.arraydims < 0 ? -(int32)e.arraydims : e.arraydims;
  if (e.arraydims == -1) d = 1;
  std::string bytes = num((t & TYPESIZEMASK) / 8);
  if (t & ISSTRING) bytes = num(e.bytesize);
  if (t & ISBITALIGNED) bytes = num(t & TYPESIZEMASK) + "/8+1";
  // Whole bytes: a type that ends in bit elements keeps them inside the block.
  if (t & ISUDTTYPE) bytes = num(((int64)compiler.tables.udtbits[t & TYPESIZEMASK] + 7) / 8);
  std::string count = arrayelementcount(a, d);
  bool strings = (t & ISSTRING) && !(t & ISFIXEDLENGTH);

  out("if (" + arrayflagtest(a, ad::ALLOCATED) + "){", opens);
  out("if (" + arrayflagtest(a, ad::STATIC) + "){", opens);
  if (strings) {
    out("tmp_long=" + count + ";");
    out("while(tmp_long--){", loop);
    out("((vxs*)(((uint64*)(" + arraydata(a) + "))[tmp_long]))->len=0;");
    out("}", closes);
  } else {
    out(notecall("memset") + "(void*)(" + arraydata(a) + "),0," + count + "*" + bytes + ");");
  }
  out("}else{", orelse);
  if (strings) {
    out("tmp_long=" + count + ";");
    out("while(tmp_long--){", loop);
    out(notecall("vxs_free") + "(vxs*)(((uint64*)(" + arraydata(a) + "))[tmp_long]));");
    out("}", closes);
    out(notecall("free") + "(void*)(" + arraydata(a) + "));");
  } else {
    out("if (" + arrayflagtest(a, ad::CMEM) + "){", opens);
    out(notecall("cmem_dynamic_free") + "(uint8*)(" + arraydata(a) + "));");
    out("}else{", orelse);
    out(notecall("free") + "(void*)(" + arraydata(a) + "));");
    out("}", closes);
  }
  out(arrayflags(a) + "&=~" + arrayflag(ad::ALLOCATED + ad::CHAINED) + ";");
  if (d > 0) out(unallocatedbounds(a, d));
  out(arraydata(a) + (strings ? "=(ptrszint)&nothingstring;" : "=(ptrszint)nothingvalue;"));
  out("}", closes);
  out("}", closes);
}

bool compileerase(Statement &st) {
  LayoutBuilder &layout = st.layout;
  int32 n = st.count;
  if (n < 2 || st.word(1) != "ERASE") return false;
  layout.assign("ERASE");
  for (int32 i = 2; i <= n; i++) {
    std::string written = st.casedword(i);
    std::string plain = written;
    std::string suffix = splitsymbol(plain);
    if (!findarrayid(written)) compileerror("Undefined array passed to ERASE");
    layout.spaced(bas::rtrim(compiler.tables.currentrecord.displayname) + suffix);
    writeerasecode();
    if (i == n) break;
    i++;
    if (st.word(i) != ",") compileerror("Expected ,");
    layout.joined(",");
    if (i == n) compileerror("Expected , ...");
  }
  return true;
}

bool compileoptionbase(Statement &st) {
  if (st.word(1) != "OPTION") return false;
  std::string digit = st.word(3);
  if (st.count != 3 || st.word(2) != "BASE" || (digit != "0" && digit != "1"))
    compileerror("Expected OPTION BASE 0 or 1");
  compiler.pass.lowerbounddefault = digit == "1";
  st.layout.assign("OPTION").spaced("BASE").spaced(digit);
  return true;
}
