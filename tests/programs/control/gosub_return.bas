PRINT "start"
GOSUB 100
GOSUB 100
PRINT "back"
GOTO 200
PRINT "skipped"
100 PRINT "in sub"
RETURN
200 PRINT "done"
' A RETURN in a SUB without a GOSUB of its own is error 3 and leaves the
' main program's GOSUB pending.
ON ERROR GOTO trapped
GOSUB 300
PRINT "main return"
SYSTEM
300 stray
RETURN
trapped:
PRINT "error"; ERR
RESUME NEXT

SUB stray
RETURN
END SUB
