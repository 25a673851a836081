' Graphics GET and PUT find an array named without a suffix through DEFINT,
' in the main module and as a SUB's parameter.
DEFINT A-Z
SCREEN 13
DIM a(100)
LINE (0, 0)-(9, 9), 4, BF
GET (0, 0)-(9, 9), a
PUT (20, 20), a
GET (0, 0)-(9, 9), a(0)
PUT (40, 40), a(0), PSET
OPEN "points.txt" FOR OUTPUT AS #1
PRINT #1, POINT(25, 25); POINT(45, 45); POINT(35, 35); UBOUND(a)
CALL again(a())
CLOSE #1
SUB again (b())
  PUT (60, 60), b
  PRINT #1, POINT(65, 65)
END SUB
