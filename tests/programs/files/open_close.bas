f$ = "lines.txt"
OPEN f$ FOR OUTPUT AS #1
PRINT #1, "first line"
PRINT #1, "second"; 2
CLOSE #1
OPEN "O", #2, "more.txt"
PRINT #2, "comma form"
CLOSE 2
OPEN f$ FOR INPUT AS 1
OPEN "I", 2, "more.txt"
LINE INPUT #1, a$
LINE INPUT #1, b$
LINE INPUT #2, c$
CLOSE 1, #2
PRINT a$
PRINT b$
PRINT c$
RESET
PRINT "done"
