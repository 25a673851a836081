// The state of one function call under way in evaluatefunc, shared by the call frame,
// the inline built-ins, the argument conversion, MK$/CV and the memory functions.
#pragma once
#include <string>
#include <string_view>
#include "compiler/expr/expr_internal.h"

struct CallFrame {
  IdEntry func;             // copy of the function's record
  int32 funcindex = 0;      // its entry in idtable
  std::string name;         // lookupname without trailing blanks
  bool dollar = false;      // requiredsuffix "$"
  std::string call;         // the call text being built
  int32 omitted = 0;        // the parameter that is left out, 0 for none
  bool passedflag = false;  // the call ends with the mask of passed arguments
  int32 &resulttype;
  int32 lastargtype = 0;  // value type of the last argument seen
  // UBOUND and LBOUND: the whole-array reference of the first argument.
  std::string arraytext;
  int32 arraytype = 0;
  // MK$ and CV: the type's suffix (set by the name or the type-name argument).
  std::string mkcvsuffix;
  // A statement-style call of a SUB: its messages say "sub", and only a built-in
  // refuses an _OFFSET value for another type.
  bool subcall = false;
  // Locals that the arguments whose calls can have an effect go to first, in the
  // order written, where two or more such arguments would be taken in an order
  // C++ leaves open: "auto vxarg1=...;" for each; the call then names them.
  std::string sequence;
  // The values of the arguments that went to temporaries of the caller's, in
  // order, while every argument so far did.
  std::vector<std::string> stored;
  bool onlystored = true;

  explicit CallFrame(int32 &result) : resulttype(result) {}
  bool is(std::string_view n) const { return name == n; }
};

struct CallArgument {
  Span elements;     // as written
  std::string text;  // C++ text, or a reference text while type has ISVARREF
  int32 type = 0;
  bool bracketed = false;  // written in brackets: never passed by reference
  int32 param = 0;         // parameter number, from 1
  int32 paramtype = 0;     // the parameter's type code (-1 any numeric type)
  int32 nelereq = 0;       // dimension count an array parameter requires
  // A number that the call stores in a temporary of the caller's, whose address
  // text then is: the value stored.
  bool stored = false;
  std::string storedvalue;
};

// What a special case did with an argument.
enum class ArgStep {
  Next,      // nothing final yet: later cases and the conversion see the argument
  Finished,  // the argument's text is final
  Complete   // the whole call text is built
};

// Special cases before the argument is evaluated (type names, UBOUND's array,
// INPUT$'s "#", ASC's position) and after it (inline_funcs.cpp).
ArgStep inlinebefore(CallFrame &f, CallArgument &a);
ArgStep inlineafter(CallFrame &f, CallArgument &a);
// UBOUND and LBOUND after the last argument.
void completebounds(CallFrame &f);
// Result types of ABS, SIN, COS, TAN, ATN, SQR and LOG.
void adjustresulttype(CallFrame &f);

// MK$ and CV (mk_cv.cpp).
ArgStep mkcvtypename(CallFrame &f, CallArgument &a);
ArgStep mkvalue(CallFrame &f, CallArgument &a);
ArgStep cvstring(CallFrame &f, CallArgument &a);
bool ismkfunction(const CallFrame &f);
bool iscvfunction(const CallFrame &f);

// SADD, VARPTR, VARPTR$ and VARSEG (mem_addr.cpp).
bool ismemoryfunction(const CallFrame &f);
ArgStep memoryaddress(CallFrame &f, CallArgument &a);

// The general path of an argument: checks, by-reference passing, conversion to the
// parameter's type and temporaries (arg_convert.cpp).
void convertargument(CallFrame &f, CallArgument &a);

// A DECLARE LIBRARY routine's argument: C strings, bare call names, NULL pointers.
void libraryargument(CallArgument &a);

// The value of a reference argument (its text and type become the value's).
void argumentvalue(CallArgument &a);
// The identifier index that begins a reference text.
int32 referenceid(const std::string &ref);
// Part n (from 0) of a reference text.
std::string referencepart(const std::string &ref, int32 n);
