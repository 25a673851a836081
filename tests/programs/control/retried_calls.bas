' Assignments whose calls cannot fail (INT, SGN, SIN, COS, ATN) beside statements
' that fail and are run again by RESUME or left by RESUME NEXT: only the failing
' statement runs again, each neighbour once, in a line of several statements, in
' a loop, in a single-line IF and in a SUB; the error's line is the failing
' statement's.
ON ERROR GOTO handler
h = 1.5: g = -3: z = 0: d& = 0
20 n = n + INT(h): r& = 100 \ d&: n = n + SGN(g) * -10
PRINT "line"; n; r&
d& = 0
FOR i% = 1 TO 3
30 n = n + INT(SIN(z) + 1): r& = r& + 60 \ d&: k = k + COS(z)
NEXT i%
PRINT "loop"; n; r&; k
d& = 0
40 IF n < 100 THEN t = t + INT(ATN(h - .5) * 4): r& = 7 \ d&: t = t + 1
PRINT "if"; n; r&; t
d& = 0
work n
PRINT "sub"; n
skip = 1: d& = 0: n = 0
50 n = n + SGN(h): r& = 5 \ d&: n = n + INT(h)
PRINT "next"; n; r&; ERL
skip = 0
SYSTEM
10 handler:
PRINT "error"; ERR; "at"; ERL;
IF skip THEN RESUME NEXT
d& = 2
RESUME
SUB work (m)
  SHARED d&, h
  m = m + INT(h): q& = 9 \ d&: m = m + 100 * SGN(h)
END SUB
