' Arrays named without a suffix take their type from DEFINT, in every statement
' that looks an array up by name, in the main module and in SUBs alike.
DEFINT A-Z
DIM p(15)
DIM q(15)
COMMON SHARED c()
DIM c(3)
REDIM d(3)
REDIM d(7)
FOR i = 0 TO 15: p(i) = 15 - i: q(i) = i: NEXT
PALETTE USING p(0)
PALETTE USING p
PRINT LBOUND(p); UBOUND(p); UBOUND(c); UBOUND(d, 1)
SWAP p(1), q(1)
PRINT p(1); q(1)
c(2) = 42
CALL show(p())
CALL useshared
PRINT total(q())
ERASE p, d
PRINT p(0); p(15)
SUB show (a())
  PALETTE USING a
  PRINT "show"; LBOUND(a); UBOUND(a); a(0)
  STATIC w()
  DIM w(4)
  PRINT "static"; UBOUND(w)
  ERASE w
END SUB
SUB useshared
  SHARED q(), p()
  PALETTE USING p(0)
  PRINT "shared"; q(15); c(2)
END SUB
FUNCTION total (a())
  t = 0
  FOR i = LBOUND(a) TO UBOUND(a): t = t + a(i): NEXT
  total = t
END FUNCTION
