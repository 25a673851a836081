' PRINT, PRINT # and WRITE # in their forms: commas to the next zone (also with
' nothing before them), a trailing ; or , that keeps the line open, numbers with
' their blank, TAB as an item, commas inside brackets; WRITE quotes strings and
' writes numbers bare; PRINT USING formats numbers by their type, to the screen and
' to a file, and prints what it collected before an item that raises an error. TAB
' on the screen after PRINT # counts screen columns again.
a$ = "ab": b$ = "cd"
PRINT a$, b$
PRINT , a$
PRINT , , b$
PRINT ; b$
PRINT a$;
PRINT b$
PRINT a$,
PRINT "|"
PRINT 5; -5; a$; 1.5
PRINT TAB(10); a$
DIM s$(2, 2): s$(1, 2) = "x": PRINT s$(1, 2); a$, s$(1, 2)
OPEN "items.txt" FOR OUTPUT AS #1
PRINT #1,
PRINT #1, a$; b$
PRINT #1, , a$
PRINT #1, a$, ;
PRINT #1, "|"
PRINT #1, a$; 5; -2
PRINT a$; TAB(2); "t"
WRITE #1,
WRITE #1, a$, b$
WRITE #1, a$, 5, -1.5, "x" + CHR$(34) + "y"
WRITE #1, a$,
WRITE #1, b$
PRINT #1, USING "##.## "; 1.25; 2
PRINT #1, a$; USING "[&]"; b$
CLOSE #1
WRITE a$, 7
x! = 1 / 3: d# = 1 / 3
PRINT USING "#.############ "; x!; d#
q&& = 9223372036854775807: ul~& = 4000000000: i% = -7: uq~&& = 18446744073709551615
PRINT USING "#################### "; q&&; uq~&&: PRINT USING "########### "; ul~&; i%
PRINT USING "##.#"; 2.25;
PRINT USING "[&]"; a$,
PRINT "|"
PRINT USING "&"; a$; TAB(10); b$
ON ERROR GOTO handler
PRINT USING "## "; 5; 6; ASC("")
PRINT "after"
SYSTEM
handler:
PRINT "error"; ERR
RESUME NEXT
