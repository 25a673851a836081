RUN 20
PRINT "not here"
20 PRINT "run to twenty"
CLEAR
GOSUB 30
IF 2 > 1 THEN 40
PRINT "not here either"
30 PRINT "sub"
RETURN
40 GOSUB 50
PRINT "not after return label"
50 PRINT "fifty"
RETURN 60
60 PRINT "sixty"
END
