' RUN starts the program again with its variables cleared, its files closed and
' the colours reset; a file counts the starts.
DIM tally(5)
OPEN "starts.txt" FOR BINARY AS #1
n = LOF(1)
PUT #1, n + 1, n
v = v + 10: tally(2) = tally(2) + 1
PRINT "start"; n \ 4; v; tally(2); "["; s$; "]"
s$ = "set"
PRINT "colour"; SCREEN(CSRLIN - 1, 1, 1)
COLOR 14, 1
IF n < 8 THEN RUN
PRINT "done"; LOF(1)
