' Assignments that cannot fail beside statements that fail and are run again by
' RESUME or left by RESUME NEXT: only the failing statement runs again, each
' neighbour once, in a line of several statements, in a loop, after a label, in a
' SUB and in a single-line IF; the error's line is the failing statement's.
ON ERROR GOTO handler
n = 0: d& = 0: r& = 0
20 n = n + 1: r& = 100 \ d&: n = n + 10
PRINT "line"; n; r&; d&
d& = 0
FOR i% = 1 TO 3
30 n = n + 1: r& = r& + 60 \ d&: k& = (k& + i%) AND 255
NEXT i%
PRINT "loop"; n; r&; k&
d& = 0
again:
n = n + 1
40 IF n < 100 THEN t = n * 2: r& = 7 \ d&: t = t + 1
PRINT "if"; n; r&; t
d& = 0
work n
PRINT "sub"; n
skip = 1: d& = 0: n = 0
50 n = n + 1: r& = 5 \ d&: n = n + 1
PRINT "next"; n; r&; ERL
skip = 0
SYSTEM
10 handler:
PRINT "error"; ERR; "at"; ERL;
IF skip THEN RESUME NEXT
d& = 2
RESUME
SUB work (m)
  SHARED d&
  m = m + 1: q& = 9 \ d&: m = m + 100
END SUB
