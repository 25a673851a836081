PRINT "before"
STOP
PRINT "after"
