' RUN with a line number, in the main module and from inside a SUB: the
' variables are cleared and execution goes on at that line.
DECLARE SUB again ()
DIM SHARED stage
OPEN "stage.txt" FOR BINARY AS #1
GET #1, 1, stage
stage = stage + 1
PUT #1, 1, stage
CLOSE #1
x = 5
IF stage = 1 THEN RUN 100
IF stage = 2 THEN again
PRINT "not reached"; stage
END
100 PRINT "line 100, stage"; stage; "x"; x
x = 7
RUN
200 PRINT "line 200, stage"; stage; "x"; x
END
SUB again
PRINT "in SUB, stage"; stage
RUN 200
END SUB
