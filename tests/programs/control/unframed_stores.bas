' Statements that cannot fail and have no frame of their own (stores to a user
' type's numbers and to an _OFFSET, a whole record copied, SWAP of numbers and of
' records) beside statements that fail and are run again by RESUME or left by
' RESUME NEXT: each neighbour runs once, the error's line is the failing
' statement's; a timer's event waits for the next check and its handler sees the
' stores made before it.
TYPE pair
  a AS LONG
  b AS DOUBLE
END TYPE
DIM u AS pair, v AS pair, o AS _OFFSET
ON ERROR GOTO handler
d& = 0
20 u.a = u.a + 1: r& = 100 \ d&: u.b = u.b + 2: o = o + 1
PRINT "line"; u.a; u.b; r&; o
d& = 0
FOR i% = 1 TO 3
  30 u.a = u.a + 10: SWAP x&, y&: r& = r& + 60 \ d&: x& = x& + 1: v = u
NEXT i%
PRINT "loop"; u.a; x&; y&; r&; v.a
skip = 1: d& = 0
40 SWAP u, v: r& = 5 \ d&: u.b = u.b * 2
PRINT "next"; u.a; u.b; v.a; v.b; r&; ERL
skip = 0
ON TIMER(0.02) GOSUB tick
TIMER ON
DO
  u.b = u.b + 1: o = o + 1
LOOP UNTIL seen#
TIMER OFF
PRINT "timer"; seen# > 0; u.b - seen# <= 1; o - u.b
SYSTEM
10 handler:
PRINT "error"; ERR; "at"; ERL;
IF skip THEN RESUME NEXT
d& = 2
RESUME
tick:
seen# = u.b
RETURN
