' The only RESUME that runs a failed statement again is in the included handler:
' each failed statement runs again once the handler has mended its divisor, in a
' line of several statements, in a FOR loop, in a single-line IF and in a SUB;
' the neighbours of each run once.
ON ERROR GOTO handler
d& = 0
n = n + 1: r& = 100 \ d&: n = n + 10
PRINT "line"; n; r&; d&
d& = 0
FOR i% = 1 TO 3
  n = n + 1: r& = r& + 60 \ d&
NEXT i%
PRINT "loop"; n; r&
d& = 0
IF n > 0 THEN r& = 7 \ d&: n = n + 1
PRINT "if"; n; r&
d& = 0
work n
PRINT "sub"; n; fixes
SYSTEM
'$INCLUDE: 'retry_from_include.bi'
SUB work (m)
  SHARED d&
  m = m + 1: q& = 9 \ d&: m = m + 100 + q&
END SUB
