' Bounds made of literals, CONSTs and operators make static arrays: ERASE clears
' them and keeps their bounds, and a STATIC SUB dimensions them once. A bound with
' a variable in it makes a dynamic array, which ERASE frees.
CONST n = 3
DIM a(n - 1), b(-n TO n), c(2 * n), d(n \ 2 + 1, n MOD 2), e(-(n + 1) TO n ^ 2)
m = 2
DIM v(m + 1)
a(2) = 5: b(-3) = 6: c(6) = 7: d(2, 1) = 8: e(9) = 9: v(3) = 1
PRINT UBOUND(a); LBOUND(b); UBOUND(b); UBOUND(c); UBOUND(d, 1); UBOUND(d, 2); LBOUND(e); UBOUND(e)
ERASE a, b, c, d, e, v
PRINT a(2); b(-3); c(6); d(2, 1); e(9); UBOUND(a); UBOUND(e)
ON ERROR GOTO freed
PRINT UBOUND(v)
Count
Count
END
freed:
PRINT "v freed, error"; ERR
RESUME NEXT
SUB Count STATIC
DIM t(n - 1), u(-n TO n)
t(1) = t(1) + 1
PRINT t(1); UBOUND(u)
END SUB
