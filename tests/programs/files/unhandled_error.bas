' A program ended by an unhandled error (its box answered No) still closes its
' files: what PRINT # and WRITE # wrote before the error is in them.
OPEN "more.txt" FOR APPEND AS #2
PRINT #2, "appended";
OPEN "log.txt" FOR OUTPUT AS #1
PRINT #1, "started"
WRITE #1, "step", 1
PRINT #2, " again"
PRINT "before the error"
PRINT #3, "file 3 is not open"
PRINT "not reached"
