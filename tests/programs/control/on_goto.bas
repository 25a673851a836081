ON 2 GOTO 10, 20, 30
PRINT "none"
10 PRINT "ten"
GOTO 40
20 PRINT "twenty"
GOTO 40
30 PRINT "thirty"
40 ON 1 GOSUB 50, 60
ON 2 GOSUB 50, 60
ON 3 GOSUB 50, 60
' A line number after a one-line ELSE jumps, also with the line typed in lower case.
if 0 then print "not after THEN" else 41
42 PRINT "not after ELSE"
41 IF 1 THEN GOTO 44 ELSE 42
PRINT "not after THEN"
44 IF 0 THEN 42 ELSE 43
43 PRINT "end"
END
50 PRINT "fifty"
RETURN
60 PRINT "sixty"
RETURN
