' Three dimensions with their own lower bounds: every element keeps its value,
' the bounds read back per dimension, and an index past a bound is error 9.
DIM a(2 TO 4, -1 TO 1, 3) AS INTEGER
FOR i = 2 TO 4: FOR j = -1 TO 1: FOR k = 0 TO 3
  a(i, j, k) = i * 100 + (j + 1) * 10 + k
NEXT k, j, i
ok = -1
FOR i = 2 TO 4: FOR j = -1 TO 1: FOR k = 0 TO 3
  IF a(i, j, k) <> i * 100 + (j + 1) * 10 + k THEN ok = 0
NEXT k, j, i
PRINT ok; a(2, -1, 0); a(4, 1, 3); a(3, 0, 2)
PRINT LBOUND(a, 1); UBOUND(a, 1); LBOUND(a, 2); UBOUND(a, 2); LBOUND(a, 3); UBOUND(a, 3)
ON ERROR GOTO caught
x = a(5, 0, 0)
x = a(2, 2, 0)
x = a(2, 0, 4)
' A dynamic array takes new bounds; a count below 1 is refused.
REDIM d(-2 TO 2, 5 TO 6) AS LONG
d(-2, 5) = 7: d(2, 6) = 8
PRINT d(-2, 5); d(2, 6); LBOUND(d, 1); UBOUND(d, 2)
ERASE d
x = UBOUND(d, 1)
END
caught:
PRINT "error"; ERR
RESUME NEXT
