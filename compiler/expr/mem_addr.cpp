// SADD, VARPTR, VARPTR$ and VARSEG: the emulated real-mode address of a variable in
// the data segment dblock, which lies at cmem offset 1280 (segment 80).
//
// Only variables in conventional memory have such an address. For any other the
// variable is marked in idneedscmem and the compile is asked to run again; the
// placeholder text emitted meanwhile belongs to a pass whose output is discarded.
#include "compiler/expr/call_internal.h"

namespace {

constexpr int32 INTEGER64VALUE = TYPEINTEGER64 - ISPOINTER;
const char *const CMEMPLACEHOLDER = "[CONVENTIONAL_MEMORY_REQUIRED]";

bool isvarptrstring(const CallFrame &f) { return f.is("VARPTR") && f.dollar; }

// True (with the placeholder as the call) when the variable is not yet in
// conventional memory.
bool conventionalrequest(CallFrame &f, const CallArgument &a) {
  if (a.type & ISINCONVENTIONALMEMORY) return false;
  compiler.tables.recompile = 1;
  compiler.tables.idneedscmem[referenceid(a.text)] = 1;
  f.call = CMEMPLACEHOLDER;
  f.resulttype = isvarptrstring(f) ? ISSTRING : INTEGER64VALUE;
  return true;
}

void expectreference(const CallArgument &a) {
  if (!(a.type & ISVARREF)) compileerror("Expected reference to a variable/array");
}

std::string valueof(const CallArgument &a) {
  int32 t = a.type;
  return referencevalue(a.text, t, 0);
}

std::string storageof(const CallArgument &a) {
  int32 t = a.type;
  return referencevalue(a.text, t, 1);
}

void lookup(const CallArgument &a) { getid(referenceid(a.text)); }

bool isparameter() { return compiler.tables.currentrecord.parampos != 0; }

// An offset into conventional memory, which its routine reaches: it keeps its frame.
std::string inconventional(std::string text) {
  notepoolmemory();
  return text;
}

std::string dblockoffset(const std::string &address) {
  return inconventional("((unsigned short)(((uint8*)" + address + ")-&cmem[1280]))");
}

std::string sadd(CallFrame &f, CallArgument &a) {
  if (!(a.type & ISVARREF) || (a.type & ISFIXEDLENGTH) || !(a.type & ISSTRING))
    compileerror("SADD only accepts variable-length string variables");
  if (conventionalrequest(f, a)) return f.call;
  f.resulttype = INTEGER64VALUE;
  return inconventional("((unsigned short)(" + valueof(a) + "->chr-&cmem[1280]))");
}

int32 varptrtypebyte(int32 t) {
  if (t & ISSTRING) return 3;
  int32 b = t & 511, k = (t & ISUNSIGNED) ? 128 : 0;
  if (t & ISBITALIGNED) return k + 64 + (t & 63);
  if (t & ISFLOAT) return k + (b == 32 ? 4 : b == 64 ? 8 : b == 256 ? 6 : 0);
  return k + (b == 8 ? 1 : b == 16 ? 2 : b == 32 ? 20 : b == 64 ? 5 : 0);
}

std::string varptrstring(CallFrame &f, CallArgument &a) {
  expectreference(a);
  if (conventionalrequest(f, a)) return f.call;
  bool element = (a.type & ISARRAYREF) != 0;
  if (element && (!(a.type & ISSTRING) || (a.type & ISFIXEDLENGTH)))
    compileerror("VARPTR$ only accepts variable-length string arrays");
  f.resulttype = ISSTRING;
  std::string storage = storageof(a), text;
  int32 typebyte;
  if ((a.type & ISSTRING) && !(a.type & ISUDTTYPE)) {
    text = inconventional((element ? valueof(a) : storage) + "->cmem_descriptor_offset");
    typebyte = 3;
  } else {
    // User-type data: the element's own offset is added to the variable's base.
    std::string address = storage;
    if (a.type & ISUDTTYPE) address = "(" + storage + ")+(" + referencepart(a.text, 3) + ")";
    text = dblockoffset(address);
    typebyte = varptrtypebyte(a.type);
  }
  return notecall("func_varptr_helper") + integertext(typebyte) + "," + text + ")";
}

std::string varptr(CallFrame &f, CallArgument &a) {
  expectreference(a);
  if (conventionalrequest(f, a)) return f.call;
  f.resulttype = INTEGER64VALUE;
  int32 t = a.type;
  std::string index = referencepart(a.text, 1);
  if ((t & ISARRAYREF) && !(t & ISUDTTYPE)) {  // the element's offset in the array's data
    if (t & ISBITALIGNED) compileerror("VARPTR cannot reference _BIT type arrays");
    if ((t & ISSTRING) && (t & ISFIXEDLENGTH)) {
      lookup(a);
      return "((" + index + ")*" + integertext(compiler.tables.currentrecord.bytesize) + ")";
    }
    if (t & ISSTRING) return inconventional(valueof(a) + "->cmem_descriptor_offset");
    return "((" + index + ")*" + integertext((t & 511) / 8) + ")";
  }
  if (t & ISARRAYREF) return "(" + referencepart(a.text, 3) + ")";
  std::string storage = storageof(a);
  if (t & ISUDTTYPE) {
    std::string offset = referencepart(a.text, 3);
    lookup(a);
    if (isparameter()) return notecall("varptr_dblock_check") + "((uint8*)" + storage + ")+(" + offset + "))";
    return inconventional("((unsigned short)(((uint8*)" + storage + ") - &cmem[1280] + (" + offset + ") ))");
  }
  if ((t & ISSTRING) && (t & ISFIXEDLENGTH)) {
    lookup(a);
    if (isparameter()) return notecall("varptr_dblock_check") + storage + "->chr)";
    return inconventional("((unsigned short)(" + storage + "->chr-&cmem[1280]))");
  }
  if (t & ISSTRING) return inconventional(storage + "->cmem_descriptor_offset");
  lookup(a);
  if (isparameter()) return notecall("varptr_dblock_check") + "(uint8*)" + storage + ")";
  return dblockoffset(storage);
}

std::string varseg(CallFrame &f, CallArgument &a) {
  expectreference(a);
  if (conventionalrequest(f, a)) return f.call;
  f.resulttype = INTEGER64VALUE;
  int32 t = a.type;
  std::string storage = storageof(a);
  if (t & ISARRAYREF) {
    if ((t & ISSTRING) && !(t & ISFIXEDLENGTH) && !(t & ISUDTTYPE)) return "80";
    return inconventional("( ( ((ptrszint)(" + arraydata(storage) + ")) - ((ptrszint)(&cmem[0])) ) /16)");
  }
  lookup(a);
  if (isparameter() && !(t & ISSTRING)) {
    if (t & ISUDTTYPE)
      return notecall("varseg_dblock_check") + "((uint8*)" + storage + ")+(" + referencepart(a.text, 3) + "))";
    return notecall("varseg_dblock_check") + "(uint8*)" + storage + ")";
  }
  return "80";
}

}  // namespace

bool ismemoryfunction(const CallFrame &f) { return f.is("SADD") || f.is("VARPTR") || f.is("VARSEG"); }

ArgStep memoryaddress(CallFrame &f, CallArgument &a) {
  if (f.is("SADD")) f.call = sadd(f, a);
  else if (isvarptrstring(f)) f.call = varptrstring(f, a);
  else if (f.is("VARPTR")) f.call = varptr(f, a);
  else f.call = varseg(f, a);
  return ArgStep::Complete;
}
