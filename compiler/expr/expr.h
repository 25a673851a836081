// Expression compiler: operator table, bracketing (fixoperationorder), evaluate,
// reference values, conversion to a requested type, variable sizes, CONST values,
// array and user-type element references and function calls (evaluatefunc with its
// inline built-ins, argument conversion, MK$/CV and the memory address functions).
//
// An expression travels as its elements (Elements, one string each, as a statement's
// words give them): fixoperationorder brackets it by priority and hands back its
// layout in a LayoutBuilder, in one pass
// over the list whatever its nesting; evaluate turns it into C++ text and a type
// code, each bracket level reached in place; evaluatetotyp shapes that text for a
// wanted type or memory request; evaluateconst computes CONST values inside the
// compiler.
//
// Layout text (a statement as the editor shows it) is a result, never shared state:
// fixoperationorder and the declarations that an expression makes fill a
// LayoutBuilder. A statement compiler joins its statement's layout to the line's
// with appendlayout(s, text).
//
// Shared flags (in the compiler's state record): compiler.line.statement.stringtempflag is set when
// the statement's code makes string temporaries (the name also stands for
// "stringtempsflag"); compiler.line.statement.autoarrayflag is set before an array used undeclared
// inside a SUB or FUNCTION is declared (also called "implicitsubarray").
// Compile errors leave through compileerror's exception.
#pragma once
#include <string>
#include <vector>
#include "compiler/source/source.h"
#include "compiler/source/tokens.h"
#include "compiler/state/call_facts.h"
#include "compiler/state/compiler_hooks.h"
#include "compiler/state/layout_builder.h"

// An expression's elements, in order.
using Elements = std::vector<std::string>;

// The one-character element that stands for a unary minus.
extern const std::string negationtoken;

// Operator table. The forms of an operator's C++ text: left op right, op(left,right),
// a comparison -(left op right) (BASIC's true is -1), ~(left) op right (IMP), and a
// prefix op(right). Operand masks and result classes are sums of the classes.
enum : int32 {
  OPERATOR_INFIX = 1,
  OPERATOR_CALL = 2,
  OPERATOR_COMPARISON = 3,
  OPERATOR_IMPLICATION = 4,
  OPERATOR_PREFIX = 5,
};
enum : int32 { OPCLASS_INTEGER = 1, OPCLASS_FLOAT = 2, OPCLASS_STRING = 4, OPCLASS_TRUTH = 8 };
constexpr int32 OPCLASS_NUMBER = OPCLASS_INTEGER + OPCLASS_FLOAT;
constexpr int32 OPCLASS_ANY = OPCLASS_NUMBER + OPCLASS_STRING;
// The priorities of NOT and of the relational operators.
constexpr int32 PRIORITY_NOT = 6, PRIORITY_COMPARISON = 7;
int32 operatorpriority(const std::string &token);
int32 operatorcode(const std::string &token, int32 lefttype, std::string &optext, int32 &leftmask, int32 &rightmask,
                   int32 &resultclass);

// Bracketing, literal typing and name respelling; layout receives the expression's
// layout (it is replaced). The bracketed elements go on to evaluate, evaluatetotyp
// or evaluateconst.
Elements fixoperationorder(const Elements &list, LayoutBuilder &layout);
// The same for words first to last (from 1, as a statement counts them) of words,
// as written: fixoperationorder(s.tokens, 2, s.count, layout).
Elements fixoperationorder(const std::vector<Token> &words, int32 first, int32 last, LayoutBuilder &layout);

// The calls of the code written, as the expression compiler writes them: each
// site that writes a call notes it once its arguments are written (notecall
// returns the call's text up to its bracket, name + "("), with its argument
// texts where a statement reads them back. The calls of an expression are those
// noted while it was written:
//   size_t mark = callmark();
//   std::string text = evaluate(e, typ);
//   CallFacts calls = callssince(mark);  // calls.effect(), calls.canfail() ...
// The statement's record starts empty at each statement.
size_t callmark();
CallFacts callssince(size_t mark);
std::string notecall(const std::string &name, CallKind kind = CallKind::Runtime,
                     std::vector<std::string> arguments = {});
// The line that frees the statement's string temporaries, its call noted.
std::string cleanupline();
// A numeric variable's use as the code writes it (compiler.uses), and its text:
// "*NAME" for a Value or a Store, NAME for a Reference ("" for Memory, whose
// writer gives the text).
std::string noteuse(UseKind how, const std::string &name);
// A mark of the line of main.txt that holds text, for the loop pass (LoopLines):
// noted while a FOR loop is open.
void notemark(UseKind how, const std::string &name, const std::string &text);
// "&(VALUE)", the address of a value just written: where the value is a
// variable's ("*NAME", its use the last noted), the use becomes a Reference.
std::string addressofvalue(const std::string &value);
// The same value, its address about to be taken by the code that writes it.
std::string addressed(const std::string &value);

// The code in hand reaches the pools' memory itself (an address in conventional
// memory), beside its calls: the routine in hand takes from the pools.
void notepoolmemory();

// C++ text of an expression; typ receives its type code.
std::string evaluate(const Elements &list, int32 &typ);
// Value form (method 0) or name form (method 1) of a reference.
std::string referencevalue(const std::string &ref, int32 &typ, int32 method);
// The cast that opens the value of type t given to a built-in's parameter of any
// numeric type (STR$ and the print calls' numbers): "(int16)(" and so on.
std::string anycast(int32 t);
// The memory requests of evaluatetotyp, beside the type codes: a variable's
// memory block (a byte element), its size in bytes, its address, and the block
// from an item to the end of its variable or array.
enum : int32 {
  MEMORY_TOEND = -2,
  MEMORY_BLOCK = -4,
  MEMORY_SIZE = -5,
  MEMORY_ADDRESS = -6,
};
// The expression shaped for a type code or for a memory request.
std::string evaluatetotyp(const Elements &list, int32 request);
// A temporary of the C type in conventional memory, declared once as a NULL
// pointer and taken from cmem_sp on first use (given back when a routine returns).
void cmemtemporary(const std::string &name, const std::string &ctype, int32 bytes);
// The statement that takes bytes from the top of dblock, the start rounded down
// to align bytes (a power of two): variables there are read through typed pointers.
std::string cmemtake(const std::string &bytes, int32 align);
// The natural alignment of a scalar of bytes: the largest power of two dividing it, at most 16.
int32 cmemalignment(int32 bytes);
// The installed declarations; an internal error before they are installed.
const ImplicitDeclarations &implicitdeclaration();
// C++ text of the byte size of a whole variable or array (-1: currentrecord).
std::string variablesizecode(int32 index);
// Value text and type code of a CONST expression.
std::string evaluateconst(const Elements &list, int32 &typ);

// Reference into the user-type variable or array element in currentrecord: offset is
// the array element's byte offset text ("" for a variable), chain the ". name" elements.
std::string udtelementref(std::string &offset, const Elements &chain, int32 &typ);

// C++ text of argument param (from 1) of a statement-style call of the SUB record
// routine (idtable index routineindex): e is the argument's list after
// fixoperationorder, bracketed tells that it was written in brackets (never by
// reference), paramtype is the type the call passes it as. An array parameter's
// dimension count learnt here is kept in routine and written to idtable; typ
// receives the type of the text. A DECLARE LIBRARY routine gets its C forms.
// stored, when given, receives the number when the argument is one that the
// caller stores in a temporary of its own for the callee to point at.
struct StoredArgument {
  bool stored = false;
  std::string value;
};
std::string convertsubargument(IdEntry &routine, int32 routineindex, int32 param, int32 paramtype, const Elements &e,
                               bool bracketed, int32 &typ, StoredArgument *stored = nullptr);
