ON ERROR GOTO handler
PRINT "start"
10 PRINT ASC("")
PRINT "after next"
20 PRINT ASC(t$)
PRINT "retried"
30 PRINT ASC("")
PRINT "not reached"
again:
PRINT "at label"; ERR; ERL
phase = 1
loop1:
count = count + 1
IF count < 100000 THEN x = ASC("")
PRINT "done"; count
phase = 2
FOR code = 256 TO 257: ERROR code: NEXT
ERROR 502
ON ERROR GOTO 0
SYSTEM
handler:
IF phase = 1 THEN RESUME loop1
IF phase = 2 THEN PRINT "user code"; ERR: RESUME NEXT
PRINT "error"; ERR; "at"; ERL
IF ERL = 10 THEN RESUME NEXT
IF ERL = 20 THEN t$ = "A": RESUME
RESUME again
