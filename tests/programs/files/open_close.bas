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
' A name held in a fixed-length string names the file without its padding.
DIM padded AS STRING * 14, scratch AS STRING * 12
padded = "padded.txt": scratch = "scratch.txt"
OPEN padded FOR OUTPUT AS #1: PRINT #1, "from a padded name": CLOSE #1
OPEN "padded.txt" FOR INPUT AS #1: LINE INPUT #1, a$: CLOSE #1
PRINT a$
OPEN scratch FOR OUTPUT AS #1: CLOSE #1
PRINT _FILEEXISTS("scratch.txt"); _FILEEXISTS(scratch);
KILL scratch
PRINT _FILEEXISTS("scratch.txt")
PRINT "done"
