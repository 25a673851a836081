' The last statement on a routine's path that calls routines and can fail in no
' other way has its event check before it: an error in a routine that it calls is
' handled at that routine's line, RESUME NEXT and RESUME go on in it, and a timer
' still ends a recursion whose only checks are theirs.
DIM SHARED hits&, z&, retry&
ON ERROR GOTO handler
PRINT "next"; total&(5)
retry& = 1
PRINT "again"; total&(5)
ON TIMER(0.02) GOSUB tick
TIMER ON
PRINT "spread"; spread&(60);
TIMER OFF
PRINT hits& > 0
SYSTEM
handler:
PRINT "error"; ERR; "line"; _ERRORLINE
IF retry& THEN z& = 1: RESUME
RESUME NEXT
tick:
hits& = hits& + 1
RETURN

FUNCTION total& (n&)
  IF n& = 0 THEN total& = 0 ELSE total& = total&(n& - 1) + risky&(n&)
END FUNCTION

FUNCTION risky& (n&)
  IF n& = 3 THEN d& = 1 \ z&
  risky& = n& + d&
END FUNCTION

FUNCTION spread& (n&)
  IF n& > 0 AND hits& = 0 THEN spread& = spread&(n& - 1) + spread&(n& - 1)
END FUNCTION
