' A box answer that no box takes is dropped, and a bad box word is refused:
' the lines after them still arrive
INPUT a$
PRINT "got "; a$
OPEN "got.txt" FOR OUTPUT AS #1: PRINT #1, a$: CLOSE #1
