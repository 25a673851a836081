' INPUT prompts: "? " follows a prompt and ";" but not a prompt and ",", LINE INPUT
' adds none, and INPUT ; leaves the cursor after the answer; INPUT # takes its file
' number from an array element; a window close while INPUT waits ends the program.
OPEN "n.txt" FOR OUTPUT AS #2: PRINT #2, "7,8": CLOSE #2
INPUT a$
INPUT ; "Name"; b$
PRINT "|"
INPUT "Count", c, d$
LINE INPUT "Line"; e$
DIM f(3, 3): f(1, 2) = 2
OPEN "n.txt" FOR INPUT AS #2
INPUT #f(1, 2), g, h
CLOSE #2
PRINT a$; "|"; b$; "|"; c; d$; "|"; e$; "|"; g; h
INPUT z$
PRINT "not reached"
SYSTEM
