// Declarations and stores: declarevariable (declaring every variable and array with its
// allocation and release code), the array descriptor's allocation code for DIM,
// REDIM and REDIM _PRESERVE, storing into a reference, the assignment statement and
// the closing of the main module. The public face of compiler/decl.
//
// Generated text goes to the fragments of the scope being compiled: declarations
// to compiler.pass.declarefile (Global at main level, Data in a routine), allocation
// code to Data, release code to Free, statements to Main, the GOSUB return
// dispatch to Return. Compile errors leave through compileerror's exception.
#pragma once
#include <string>
#include "runtime/base/base.h"
#include "compiler/expr/expr.h"
#include "compiler/source/source.h"
#include "compiler/source/tokens.h"

// Declares one variable or array: declname (upper-cased in place), the type name or
// suffix, suffixmode 0 after AS and 1 for a suffix or an implicit type, the bounds
// (none for a scalar, {"?"} when the dimension count is open, to which a remembered
// count may be appended, {"?N"} for N dimensions, a parameter's count {"N"}, else
// the words of the bounds). layout receives the declaration's layout; returns 1.
int32 declarevariable(std::string &declname, const std::string &typetext, int32 suffixmode, Elements &bounds,
                      LayoutBuilder &layout);
// The scalar variable that a bare name means (findscalarid), declared through declarevariable
// when missing; 0 when the name cannot be a variable.
int32 findvariable(const std::string &name);
// Gives the expressions findvariable and declarevariable for the names they meet
// undeclared (ImplicitDeclarations); the compiler's start-up calls it.
void installimplicitdeclarations();

// The C++ text of words of the array descriptor cname (its layout is the runtime's
// arraydescriptor): the elements' address, the flag word, a field of group g
// (arraydescriptor::groupword), and the test of a flag bit ("cname[2]&4").
namespace ad = arraydescriptor;
std::string arraydata(const std::string &cname);
std::string arrayflags(const std::string &cname);
std::string arraygroupword(const std::string &cname, int32 g, int32 field);
std::string arrayflagtest(const std::string &cname, int32 flag);
std::string arrayflag(int32 flag);  // decimal text
// The element count of an array with the given dimension count: the product of
// its groups' counts.
std::string arrayelementcount(const std::string &cname, int32 dimensions);
// The lines (CR LF between them) that mark every group unallocated: the lower
// bound 2147483647, count and multiplier 0.
std::string unallocatedbounds(const std::string &cname, int32 dimensions);

// Descriptor declaration, set-up, release and statement code of the array cname with
// the bounds (as declarevariable takes them) and elementsize bytes per element (-b for b packed bits,
// -2147483647 for variable-length strings). Returns the dimension count (+65536 for
// a static array, -1 while the count is open); layout receives the bounds' layout.
int32 arrayalloccode(const std::string &cname, const Elements &bounds, int32 elementsize, LayoutBuilder &layout);

// Writes the store of a value into the reference ref of type reftype: an
// expression's elements, converted to the type (layout receives the expression's
// layout), or finished C++ text of the type, which may raise an error where
// textcanfail says so (layout is emptied). A store whose value or index raised an
// error leaves its target as it was.
void storereference(const std::string &ref, int32 reftype, const Elements &expression, LayoutBuilder &layout);
void storereference(const std::string &ref, int32 reftype, const std::string &text, bool textcanfail,
                    LayoutBuilder &layout);

// target = expression: the statement's words; layout receives the statement's layout.
void compileassignment(const std::vector<Token> &words, LayoutBuilder &layout);

// The closing lines of the main module's function and of its return dispatcher.
void closemainmodule();
