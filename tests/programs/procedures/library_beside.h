// The header-only library of library_beside.bas.
static inline int besidesum(int a, int b) { return a + b; }
