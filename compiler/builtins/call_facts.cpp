// What the runtime's functions that generated code calls may do: the one table
// of them, which the expression compiler's records and the build's passes read.
// A name the table does not hold may do anything.
#include <algorithm>
#include <cstring>
#include "compiler/builtins/builtins.h"

namespace {

struct CallRow {
  const char *name;
  bool canfail, temporary, address, effect;
};

// By name, for the search; F false, T true.
constexpr bool F = false, T = true;
const CallRow rows[] = {
    {"__builtin_add_overflow", F, F, F, T},  // stores through its last argument
    {"__builtin_expect", F, F, F, F},
    {"__builtin_mul_overflow", F, F, F, F},  // stores into a temporary of the runtime
    {"array_check", T, T, T, F},
    {"atan", F, T, T, F},
    {"ceil", F, T, T, F},
    {"cos", F, T, T, F},
    {"error", T, F, F, F},
    {"evnt", T, F, F, T},
    {"exp", T, T, T, F},
    {"fabs", F, T, T, F},
    {"floor", F, T, T, F},
    {"func_abs", T, T, T, F},
    {"func_arg_fit", T, F, F, F},
    {"func_arg_handle", T, F, F, F},
    {"func_chr", T, T, T, F},
    {"func_idiv", T, F, F, F},
    {"func_instr", T, T, T, F},
    {"func_mid", T, T, T, F},
    {"func_mod", T, F, F, F},
    {"func_mod32", T, F, F, F},
    {"func_sgn", F, T, T, F},
    {"func_space", T, T, T, F},
    {"func_string", T, T, T, F},
    {"log", T, T, T, F},
    {"memmove", F, F, T, T},
    {"pow", T, T, T, F},
    {"sin", F, T, T, F},
    {"sqrt", T, T, T, F},
    {"sub_error", T, T, T, F},
    {"swap_16", F, F, T, T},
    {"swap_32", F, F, T, T},
    {"swap_64", F, F, T, T},
    {"swap_8", F, F, T, T},
    {"swap_block", F, F, T, T},
    {"swap_longdouble", F, F, T, T},
    {"tan", F, T, T, F},
    {"vxr_double_to_long", T, T, T, F},
    {"vxr_float_to_long", T, T, T, F},
    {"vxs_add", T, T, T, F},
    {"vxs_append", T, T, T, F},
    {"vxs_append_chr", T, T, T, F},
    {"vxs_asc", T, T, T, F},
    {"vxs_cleanup", F, T, T, F},
    {"vxs_equal", F, T, T, F},
    {"vxs_greaterorequal", F, T, T, F},
    {"vxs_greaterthan", F, T, T, F},
    {"vxs_lcase", T, T, T, F},
    {"vxs_left", T, T, T, F},
    {"vxs_lessorequal", F, T, T, F},
    {"vxs_lessthan", F, T, T, F},
    {"vxs_ltrim", T, T, T, F},
    {"vxs_new_txt", T, T, T, F},
    {"vxs_new_txt_len", T, T, T, F},
    {"vxs_notequal", F, T, T, F},
    {"vxs_right", T, T, T, F},
    {"vxs_rtrim", T, T, T, F},
    {"vxs_set", T, T, T, F},
    {"vxs_str", T, T, T, F},
    {"vxs_ucase", T, T, T, F},
};

bool before(const CallRow &r, const std::string &name) { return std::strcmp(r.name, name.c_str()) < 0; }

}  // namespace

CallFact callfact(const std::string &name, CallKind kind) {
  CallFact f;
  f.kind = kind;
  f.name = name;
  if (kind == CallKind::Routine) return f;
  const CallRow *end = rows + sizeof rows / sizeof rows[0];
  const CallRow *r = std::lower_bound(rows, end, name, before);
  if (r == end || name != r->name) return f;
  f.canfail = r->canfail;
  f.temporary = r->temporary;
  f.address = r->address;
  f.effect = r->effect;
  return f;
}
