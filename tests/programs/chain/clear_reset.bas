' CLEAR resets every variable of the main module, closes the files and turns
' ON ERROR off; the screen stays.
DIM s AS STRING * 4, st(3), big(1 TO 2) AS LONG
REDIM dyn(5)
a% = 3: b$ = "text": s = "abcd": st(2) = 9: dyn(1) = 4: big(2) = 8
OPEN "clear.txt" FOR OUTPUT AS #1
PRINT #1, "before"
CLEAR
PRINT a%; "["; b$; "]"; ASC(s, 1); ASC(s, 4); st(2); big(2)
ON ERROR GOTO trap
PRINT #1, "after"
PRINT "LBOUND"; LBOUND(dyn)
PRINT "end"
END
trap:
PRINT "error"; ERR
RESUME NEXT
