' ON ERROR GOTO handlers, each taking the errors while it is the one switched on;
' RESUME 0 tries the statement again; RESUME with no error to handle is error 20;
' RESTORE with and without a label chooses where READ goes on.
ON ERROR GOTO first
ERROR 5
ON ERROR GOTO second
ERROR 6
retry = 1: t$ = ""
PRINT "asc"; ASC(t$)
retry = 0
ON ERROR GOTO first
ERROR 7
RESTORE later
READ a: PRINT "read"; a
RESTORE
READ a: PRINT "read"; a
ON ERROR GOTO outside
RESUME NEXT
PRINT "end"
SYSTEM
DATA 1
first:
PRINT "first"; ERR
RESUME NEXT
second:
PRINT "second"; ERR
IF retry THEN t$ = "A": RESUME 0
RESUME NEXT
outside:
PRINT "outside"; ERR
RESUME NEXT
later:
DATA 2
