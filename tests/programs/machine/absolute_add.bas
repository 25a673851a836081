' A machine-code routine in a string, run with CALL ABSOLUTE: it adds its first
' two arguments into the third through a table of byte values at segment &H3000.
DEFINT A-Z
DEF SEG = &H3000
FOR k& = 0 TO 65535: POKE k&, k& AND 255: NEXT
DEF SEG
DIM SHARED code AS STRING * 40, total
h$ = "8BEC8B5E088B1F8B76068B34B800308EC0B400268A008B7E048905CB"
FOR i = 1 TO LEN(h$) \ 2
  MID$(code, i, 1) = CHR$(VAL("&H" + MID$(h$, i * 2 - 1, 2)))
NEXT
a = 200: b = 55: c = -1
DEF SEG = VARSEG(code)
CALL ABSOLUTE(a, b, c, VARPTR(code))
PRINT a; "+"; b; "="; c
' A value goes through a temporary; running twice reuses it.
FOR n = 1 TO 2
  CALL ABSOLUTE(a, n * 10, c, VARPTR(code))
  PRINT a; "+"; n * 10; "="; c
NEXT
DEF SEG
' A routine of one far return changes nothing.
ret$ = CHR$(&HCB)
DEF SEG = VARSEG(ret$)
CALL ABSOLUTE(SADD(ret$))
DEF SEG
' A value's temporary inside a SUB is given back when the SUB returns.
FOR n& = 1 TO 20000: bump: NEXT
PRINT "bumped"; total
' Array elements are held in the data segment for the call and copied back.
TYPE Sums
  a AS INTEGER
  b AS INTEGER
  total AS INTEGER
END TYPE
DIM v(300), sums(2) AS Sums
REDIM dv(5)
v(1) = 30: v(299) = 12: dv(2) = 8
sums(1).a = 90: sums(1).b = 9
DEF SEG = VARSEG(code)
CALL ABSOLUTE(v(1), v(299), v(2), VARPTR(code))
CALL ABSOLUTE(v(2), dv(2), dv(5), VARPTR(code))
CALL ABSOLUTE(sums(1).a, sums(1).b, sums(1).total, VARPTR(code))
DEF SEG
PRINT v(1); "+"; v(299); "="; v(2); "then"; dv(5); "and"; sums(1).total
' A routine's parameters name the caller's variables, array elements included.
v(5) = 14: v(6) = 3
addinto v(5), v(6), v(7)
addinto v(7), 100, dv(1)
PRINT "through a SUB"; v(7); dv(1)
PRINT "done"

SUB bump
  DEF SEG = VARSEG(code)
  CALL ABSOLUTE(total, 1, total, VARPTR(code))
  DEF SEG
END SUB

SUB addinto (x, y, z)
  DEF SEG = VARSEG(code)
  CALL ABSOLUTE(x, y, z, VARPTR(code))
  DEF SEG
END SUB
