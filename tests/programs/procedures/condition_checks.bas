' A condition that cannot fail leaves its event check to the statement after it:
' errors are still handed on at their line, a failing condition's before the
' statement after it runs, an ELSEIF's that failed at the next condition's check,
' and a timer still ends a recursion of such conditions and loops whose only
' checks are theirs and their statements'.
DIM SHARED hits&
ON ERROR GOTO handler
PRINT "then"; depth&(5)
IF 1 \ z& = 0 THEN PRINT "ran"
PRINT "after"
IF z& THEN
  PRINT "z"
ELSEIF 1 \ z& THEN
  PRINT "entered"
END IF
IF -1 THEN PRINT "printed"
ON TIMER(0.02) GOSUB tick
TIMER ON
PRINT "walk"; walk&(60) > 0
hits& = 0
DO WHILE hits& = 0
  spins& = spins& + 1
LOOP
PRINT "while"; hits& > 0
hits& = 0
FOR k& = 1 TO 1
  DO WHILE hits& = 0
    spins& = spins& + 1
  LOOP
NEXT
TIMER OFF
PRINT "inner while"; hits& > 0
SYSTEM
handler:
PRINT "error"; ERR; "line"; _ERRORLINE
RESUME NEXT
tick:
hits& = hits& + 1
RETURN
FUNCTION depth& (n&)
IF n& < 2 THEN depth& = 1 \ z& ELSE depth& = depth&(n& - 1) + 1
END FUNCTION
FUNCTION walk& (n&)
IF n& < 2 OR hits& > 0 THEN walk& = hits& ELSE walk& = walk&(n& - 1) + walk&(n& - 2)
END FUNCTION
