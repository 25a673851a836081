// The header-only library of dotted_kinds.bas: a dotted routine name without an
// alias is linked by its C++ form.
static inline int lib__ASCII_CHR_046__twice(int v) { return v * 2; }
static inline int dottedsum(int a, int b) { return a + b; }
