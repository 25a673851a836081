' A close at the end of the script comes after the keys typed before it are read
INPUT "Name"; n$
PRINT "Hello "; n$
OPEN "seen.txt" FOR OUTPUT AS #1: PRINT #1, n$: CLOSE #1
INPUT "More"; m$
PRINT "not reached"
