' A handler that ends in a SUB or a FUNCTION it calls: RESUME and RESUME 0 run
' the failed statement again, RESUME NEXT goes on after it, and nothing after the
' RESUME runs, in the routine or in the handler. Outside a handler the same
' routine raises "RESUME without error". A failed statement inside a routine with
' strings of its own resumes there with them intact.
DECLARE SUB settle (how%)
DECLARE FUNCTION settled% (how%)
DECLARE SUB inner (n%)
ON ERROR GOTO handler
FOR viafunction% = 0 TO 1
  FOR how% = 0 TO 2
    d& = 0: r& = -1
    r& = 600 \ d&: PRINT "after"; viafunction%; how%; r&; d&
  NEXT how%
NEXT viafunction%
how% = 2: viafunction% = 0
CALL settle(2)
PRINT "outside"; e%
FOR k% = 1 TO 3
  CALL inner(k%)
NEXT k%
PRINT "errors"; count%
END
handler:
e% = ERR: count% = count% + 1
IF e% = 20 THEN RESUME NEXT
d& = 3
IF viafunction% THEN x% = settled%(how%) ELSE CALL settle(how%)
PRINT "handler went on"
END
SUB settle (how%)
  t$ = "local" + STR$(how%)
  SELECT CASE how%
    CASE 0: RESUME
    CASE 1: RESUME 0
    CASE 2: RESUME NEXT
  END SELECT
  PRINT "sub went on"; t$
END SUB
FUNCTION settled% (how%)
  settled% = 7
  SELECT CASE how%
    CASE 0: RESUME
    CASE 1: RESUME 0
    CASE 2: RESUME NEXT
  END SELECT
  PRINT "function went on"
END FUNCTION
SUB inner (n%)
  SHARED how%, viafunction%, d&
  a$ = "kept" + STR$(n%)
  how% = n% - 1: viafunction% = n% MOD 2: d& = 0
  q& = 60 \ d&
  PRINT a$; q&; LEN(a$)
END SUB
