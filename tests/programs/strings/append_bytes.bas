' a$ = a$ + CHR$(n): every code, codes outside 0-255 (error 5, the string as it
' was), fixed-length, array and user-type targets, long strings built in turn,
' and appends after the string was shortened or appended to itself.
ON ERROR GOTO handler
FOR i = 0 TO 255: a$ = a$ + CHR$(i): NEXT
ok = -1
FOR i = 0 TO 255
  IF ASC(a$, i + 1) <> i THEN ok = 0
NEXT
PRINT LEN(a$); ok
b$ = "x": b$ = b$ + CHR$(256): b$ = b$ + CHR$(-1): b$ = b$ + CHR$(65)
PRINT b$; e
DIM f AS STRING * 3
f = "p": f = f + CHR$(113): f = f + CHR$(114) + CHR$(115): PRINT "["; f; "]"
TYPE rec
  t AS STRING * 4
END TYPE
DIM s$(1 TO 2), r AS rec
FOR i = 1 TO 3
  s$(2) = s$(2) + CHR$(96 + i): r.t = CHR$(64 + i) + r.t
NEXT
PRINT s$(2); " ["; r.t; "]"
FOR i& = 1 TO 100000
  c$ = c$ + CHR$(48 + i& MOD 10)
  IF i& MOD 1000 = 0 THEN d$ = d$ + CHR$(65 + (i& \ 1000) MOD 26)
NEXT
PRINT LEN(c$); MID$(c$, 99995, 6); LEN(d$); RIGHT$(d$, 5)
c$ = LEFT$(c$, 3): c$ = c$ + CHR$(33): PRINT c$
c$ = c$ + c$: c$ = c$ + CHR$(63): PRINT c$
g$ = "": g$ = g$ + CHR$(0) + CHR$(1): PRINT LEN(g$); ASC(g$, 2); e
END
handler:
e = e + 1
RESUME NEXT
