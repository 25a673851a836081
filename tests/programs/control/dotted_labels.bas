' Labels whose names hold periods, reached by RESTORE, GOTO, GOSUB, ON ... GOTO,
' ON ... GOSUB, RESUME and RUN.
pic.x:
DATA "picture"
Pic.BMPdata:
DATA 7
RESTORE Pic.BMPdata
READ n
RESTORE pic.x
READ a$
PRINT "READ "; a$; n
GOTO jump.here
PRINT "not reached"
jump.here:
PRINT "GOTO"
GOSUB the.routine
ON 2 GOTO jump.here, on.jump
PRINT "not reached"
on.jump:
PRINT "ON GOTO"
ON 1 GOSUB on.call
ON ERROR GOTO handler.x
ERROR 5
resumed.at:
PRINT "RESUME"
RUN run.line
PRINT "not reached"

the.routine:
PRINT "GOSUB"
RETURN
on.call:
PRINT "ON GOSUB"
RETURN
handler.x:
RESUME resumed.at
run.line:
PRINT "RUN, cleared:"; n; LEN(a$)
RESTORE later.data
READ a$
PRINT "RESTORE before the label: "; a$
SYSTEM
later.data:
DATA "later"
