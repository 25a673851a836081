// COMMON across CHAIN: the C++ text that writes the COMMON variables into the
// hand-over file (chain.txt) and reads them back in the chained program
// (inpchain.txt). A scalar's code is written with its COMMON statement; an
// array's goes into its own pair of files at the end of the last main pass,
// when its dimension count is known. The reading side checks every record
// against the live variable and the bytes left in the file, and stops at the
// first that does not fit.
#include "compiler/expr/expr.h"
#include "compiler/statements/declarations/declarations.h"
#include "compiler/decl/decl.h"
#include <vector>

namespace {

void trace(const std::string &text) {
  if (compiler.debugmode) emit(Fragment::Trace, text);
}

// A line without a brace; a line of the shape given.
void out(const std::string &line) { emitplain(Fragment::Main, line); }
void out(const std::string &line, const BlockShape &shape) { emitblock(Fragment::Main, line, shape); }
const BlockShape opens = BlockShape::opens(BlockKind::Other), loop = BlockShape::opens(BlockKind::Loop),
                 orelse = BlockShape::elseline(), closes = BlockShape::closes();

// Points the statement file (the Main fragment) at another file, and back at main.txt.
void writeto(const std::string &name, int32 mode) {
  closefragment(Fragment::Main);
  openfragment(Fragment::Main, compiler.mainmodule.tempfolder + name, mode);
}

std::string be() { return newbyteelement(); }

std::string put(const std::string &address, int32 size) {
  return "sub_put(FF,NULL,byte_element((uint64)" + address + "," + integertext(size) + "," + be() + "),0);";
}

// The record's size in bits for a type code: 0 for a variable-length string.
int32 typebits(int32 t, int32 bytesize) {
  if (t & ISSTRING) return (t & ISFIXEDLENGTH) ? bytesize * 8 : 0;
  if (t & ISUDTTYPE) return compiler.tables.udtbits[t & 511];
  return t & 511;
}

std::string bytereference(const Elements &expression) {
  LayoutBuilder layout;
  return evaluatetotyp(fixoperationorder(expression, layout), MEMORY_BLOCK);
}

// The suffix that names a variable of type t in an element list: none for a user
// type, "$" and the length for a fixed-length string.
std::string variablesuffix(int32 t, int32 bytesize) {
  if (t & ISUDTTYPE) return "";
  if ((t & ISSTRING) && (t & ISFIXEDLENGTH)) return "$" + integertext(bytesize);
  return typecodesymbol(t);
}

const char *const returnfail = ")) return;";

}  // namespace

void commonscalarcode() {
  const IdEntry e = compiler.tables.currentrecord;
  compiler.pass.chaincodeflag = 1;
  int32 t = e.vartype;
  int32 bits = typebits(t, e.bytesize);
  bool vlstring = (t & ISSTRING) && !(t & ISFIXEDLENGTH);
  std::string name = bas::rtrim(e.lookupname);
  std::string text = name + variablesuffix(t, e.bytesize);

  writeto(fragmentname(Fragment::Chain), COMPILERFILE_APPEND);
  out("int32val=1;");
  out(put("&int32val", 4));
  if (vlstring) out("int64val=__STRING_" + cppname(name) + "->len*8;");
  if (bits) out("int64val=" + integertext(bits) + ";");
  out(put("&int64val", 8));
  out("sub_put(FF,NULL," + bytereference({text}) + ",0);");

  writeto(fragmentname(Fragment::InputChain), COMPILERFILE_APPEND);
  out("if (int32val==1){", opens);
  out("if (!chain_get(FF,&int64val,8)) return;");
  if (vlstring) {
    out("if (!chain_check_size(FF,int64val,-1)) return;");
    out("tvxs=vxs_new(int64val>>3,1);");
    out("vxs_set(__STRING_" + cppname(name) + ",tvxs);");
  } else {
    out("if (!chain_check_size(FF,int64val," + integertext(bits) + returnfail);
  }
  out("if (!chain_get_element(FF," + bytereference({text}) + returnfail);
  out("if (!chain_get_tag(FF,&int32val)) return;");
  out("}", closes);
  writeto(fragmentname(Fragment::Main), COMPILERFILE_APPEND);
  compiler.pass.chaincodeflag = 0;
}

namespace {

struct CommonArray {
  std::string name, typetext, lookup, vartext, cname;
  int32 index = 0, dims = 0, type = 0, kind = 3, bits = 0;
};

std::string bound(const char *which, const CommonArray &a, int32 d) {
  LayoutBuilder layout;
  return evaluatetotyp(fixoperationorder(Elements{which, "(", a.vartext, ",", integertext(d), ")"}, layout), 64);
}

std::string wholearray(const CommonArray &a) { return bytereference({a.vartext, "(", ")"}); }

// boundpairs: the bound variable pairs that this end-of-pass step declared so far.
void knownrestore(CommonArray &a, int32 &boundpairs) {
  const std::string k = integertext(a.kind);
  out("if (int32val==2){", opens);
  out("if (!chain_get_kind(FF,&int32val," + k + returnfail);
  out("if (int32val==" + k + "){", opens);
  if (a.kind == 3) {
    out("if (!chain_get(FF,&int64val,8)) return;");
    out("if (!chain_check_size(FF,int64val," + integertext(a.bits) + returnfail);
  }
  out("if (!chain_get(FF,&int32val,4)) return;");
  out("if (!chain_check_dims(FF,int32val," + integertext(a.dims) + returnfail);
  out("bytes=1;");
  std::string elementbytes = a.kind == 4 ? "8" : integertext(a.bits % 8 ? 0 : a.bits / 8);
  Elements bounds;
  for (int32 d = 1; d <= a.dims; d++) {
    if (boundpairs < d) {
      boundpairs++;
      for (const char *side : {"LBOUND", "UBOUND"}) {
        std::string var = "___RESERVED_COMMON_" + std::string(side) + integertext(boundpairs);
        std::string type = "_INTEGER64";
        Elements none;
        LayoutBuilder layout;
        trace("Calling declarevariable(" + var + "," + type + ",0,)...");
        declarevariable(var, type, 0, none, layout);
        trace("Finished calling declarevariable(" + var + "," + type + ",0,)!");
      }
    }
    std::string n = integertext(d);
    out("if (!chain_get(FF,&int64val,8)) return;");
    out("if (!chain_get(FF,&int64val2,8)) return;");
    out("if (!chain_check_bounds(FF,int64val,int64val2,&bytes," + elementbytes + returnfail);
    out("*__INTEGER64____RESERVED_COMMON_LBOUND" + n + "=int64val;");
    out("*__INTEGER64____RESERVED_COMMON_UBOUND" + n + "=int64val2;");
    if (d > 1) bounds.push_back(",");
    bounds.insert(bounds.end(), {"___RESERVED_COMMON_LBOUND" + n, "TO", "___RESERVED_COMMON_UBOUND" + n});
  }
  // A static array (the program's DIM stands before its COMMON) is already
  // allocated: it takes the data when the bounds are the same. A dynamic one is
  // re-dimensioned and marked, so that the program's own DIM of the same bounds
  // keeps it.
  std::string same;
  for (int32 d = 1; d <= a.dims; d++) {
    std::string n = integertext(d);
    std::string lbound = arraygroupword(a.cname, ad::groupof(d, a.dims), ad::LBOUND);
    std::string count = arraygroupword(a.cname, ad::groupof(d, a.dims), ad::COUNT);
    same += (d > 1 ? "||" : "") + lbound + "!=*__INTEGER64____RESERVED_COMMON_LBOUND" + n + "||" + count + "+" +
            lbound + "-1!=*__INTEGER64____RESERVED_COMMON_UBOUND" + n;
  }
  out("if (" + arrayflagtest(a.cname, ad::STATIC) + "){", opens);
  out("if (" + same + ") error(10);");
  out("}else{", orelse);
  std::string framed = a.name + "," + a.typetext + ",0," + elementlist(bounds);
  trace("Calling declarevariable(" + framed + ")...");
  compiler.line.statement.redimmode = 1;
  std::string name = a.name;
  LayoutBuilder layout;
  declarevariable(name, a.typetext, 0, bounds, layout);
  compiler.line.statement.redimmode = 0;
  trace("Finished calling declarevariable(" + framed + ")!");
  out(arrayflags(a.cname) + "|=" + arrayflag(ad::CHAINED) + ";");
  out("}", closes);
  out("if (new_error) return;");
  if (a.kind == 3) {
    out("if (!chain_get_element(FF," + wholearray(a) + returnfail);
  } else {
    out("bytei=0;");
    out("while(bytei<bytes){", loop);
    out("if (!chain_get(FF,&int64val,8)) return;");
    out("if (!chain_check_size(FF,int64val,-1)) return;");
    out("tvxs=((vxs*)(((uint64*)(" + arraydata(a.cname) + "))[bytei]));");
    out("vxs_set(tvxs,vxs_new(int64val>>3,1));");
    out("if (!chain_get(FF,(void*)tvxs->chr,int64val>>3)) return;");
    out("bytei++;");
    out("}", closes);
  }
  out("if (!chain_get_tag(FF,&int32val)) return;");
  out("}", closes);
  out("}", closes);
}

void knownsave(const CommonArray &a) {
  out("int32val=2;");
  out(put("&int32val", 4));
  out("if (" + arrayflagtest(a.cname, ad::ALLOCATED) + "){", opens);
  out("int32val=" + integertext(a.kind) + ";");
  out(put("&int32val", 4));
  if (a.kind == 3) {
    out("int64val=" + integertext(a.bits) + ";");
    out(put("&int64val", 8));
  }
  out("int32val=" + integertext(a.dims) + ";");
  out(put("&int32val", 4));
  if (a.kind == 3) {
    for (int32 d = 1; d <= a.dims; d++) {
      out("int64val=" + bound("LBOUND", a, d) + ";");
      out(put("&int64val", 8));
      out("int64val=" + bound("UBOUND", a, d) + ";");
      out(put("&int64val", 8));
    }
    out("sub_put(FF,NULL," + wholearray(a) + ",0);");
  } else {
    out("bytes=1;");
    for (int32 d = 1; d <= a.dims; d++) {
      out("int64val=" + bound("LBOUND", a, d) + ";");
      out(put("&int64val", 8));
      out("int64val2=" + bound("UBOUND", a, d) + ";");
      out(put("&int64val2", 8));
      out("bytes*=(int64val2-int64val+1);");
    }
    out("bytei=0;");
    out("while(bytei<bytes){", loop);
    out("tvxs=((vxs*)(((uint64*)(" + arraydata(a.cname) + "))[bytei]));");
    out("int64val=tvxs->len; int64val<<=3;");
    out("sub_put(FF,NULL,byte_element((uint64)&int64val,8," + be() + "),0);");
    out("sub_put(FF,NULL,byte_element((uint64)tvxs->chr,tvxs->len," + be() + "),0);");
    out("bytei++;");
    out("}", closes);
  }
  out("}", closes);
}

// An array whose dimension count is not known: its record is kept as it came
// and handed on to the next program unread.
void passthrough(const CommonArray &a, std::vector<std::string> &save) {
  std::string u = integer64text(nextserial());
  std::string buf = "chainarraybuf" + u, siz = "chainarraybufsiz" + u;
  std::string keep = "&" + buf + ",&" + siz;
  emitglobal(GlobalKind::Static, "uint8 *" + buf, "(uint8*)malloc(1)");
  emitglobal(GlobalKind::Static, "int64 " + siz, "0");
  const std::string k = integertext(a.kind);
  out("if (int32val==2){", opens);
  out("if (!chain_get_kind(FF,&int32val," + k + returnfail);
  out("if (int32val==" + k + "){", opens);
  out("if (!chain_append(" + keep + ",&int32val,4)) return;");
  if (a.kind == 3) {
    out("if (!chain_get(FF,&int64val,8)) return;");
    out("if (!chain_check_size(FF,int64val,-2)) return;");
    out("if (!chain_append(" + keep + ",&int64val,8)) return;");
    out("bytes=int64val>>3;");
  } else {
    out("bytes=1;");
  }
  out("if (!chain_get(FF,&int32val,4)) return;");
  out("if (!chain_check_dims(FF,int32val,-1)) return;");
  out("if (!chain_append(" + keep + ",&int32val,4)) return;");
  out("while(int32val--){", loop);
  out("if (!chain_get(FF,&int64val,8)) return;");
  out("if (!chain_get(FF,&int64val2,8)) return;");
  out("if (!chain_check_bounds(FF,int64val,int64val2,&bytes," + std::string(a.kind == 4 ? "8" : "1") + returnfail);
  out("if (!chain_append(" + keep + ",&int64val,8)) return;");
  out("if (!chain_append(" + keep + ",&int64val2,8)) return;");
  out("}", closes);
  if (a.kind == 3) {
    out("if (!chain_pass(FF," + keep + ",bytes)) return;");
  } else {
    out("bytei=0;");
    out("while(bytei<bytes){", loop);
    out("if (!chain_get(FF,&int64val,8)) return;");
    out("if (!chain_check_size(FF,int64val,-1)) return;");
    out("if (!chain_append(" + keep + ",&int64val,8)) return;");
    out("if (!chain_pass(FF," + keep + ",int64val>>3)) return;");
    out("bytei++;");
    out("}", closes);
  }
  out("if (!chain_get_tag(FF,&int32val)) return;");
  out("}", closes);
  out("}", closes);
  save = {"int32val=2;", put("&int32val", 4),
          "sub_put(FF,NULL,byte_element((uint64)" + buf + "," + siz + "," + be() + "),0);"};
}

}  // namespace

namespace {

// The identifier of a COMMON array list entry into currentrecord; its type code in
// *type, false when there is none.
bool findcommonarray(const std::string &name, const std::string &typetext, int32 *type, std::string *lookup) {
  int32 t = typenamecode(typetext);
  *type = t;
  *lookup = name + ((t & ISUDTTYPE) ? "" : typenamesymbol(typetext));
  for (int32 i : IdMatches(*lookup)) {
    (void)i;
    if (compiler.tables.currentrecord.arrayelementtype) return true;
  }
  return false;
}

}  // namespace

void commonarraycode() {
  DeclarationState &d = compiler.declarations;
  trace("Beginning generation of code for saving/sharing common array data...");
  compiler.pass.chaincodeflag = 1;
  int32 boundpairs = 0;
  for (const CommonArrayEntry &listed : d.commonarrays) {
    CommonArray a;
    a.name = listed.name;
    a.typetext = listed.listed;
    int32 t = 0;
    if (!findcommonarray(a.name, a.typetext, &t, &a.lookup)) compileerror("COMMON array unlocatable");
    trace("Found common array '" + a.lookup + "'!");
    const IdEntry &e = compiler.tables.currentrecord;
    a.index = compiler.tables.currentrecordindex;
    a.dims = e.arraydims;
    a.type = e.arrayelementtype;
    a.vartext = bas::rtrim(e.lookupname) + variablesuffix(t, e.bytesize);
    a.cname = bas::rtrim(e.runtimename);
    a.kind = (t & ISSTRING) && !(t & ISFIXEDLENGTH) ? 4 : 3;
    a.bits = typebits(t, e.bytesize);
    if (a.dims == -1) {
      std::vector<std::string> save;
      writeto(fragmentname(Fragment::InputChain, a.index), COMPILERFILE_OUTPUT);
      passthrough(a, save);
      writeto(fragmentname(Fragment::Chain, a.index), COMPILERFILE_OUTPUT);
      for (const std::string &line : save) out(line);
    } else {
      writeto(fragmentname(Fragment::InputChain, a.index), COMPILERFILE_OUTPUT);
      knownrestore(a, boundpairs);
      writeto(fragmentname(Fragment::Chain, a.index), COMPILERFILE_OUTPUT);
      knownsave(a);
    }
    closefragment(Fragment::Main);
  }
  compiler.pass.chaincodeflag = 0;
  trace("Finished generation of code for saving/sharing common array data!");
}
