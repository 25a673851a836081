' Started by chain_dim: DIMs the COMMON arrays again and writes what they hold.
DIM c(1 TO 3) AS LONG
COMMON SHARED c() AS LONG, n AS INTEGER, g%(), s$(), k%()
ON ERROR GOTO failed
OPEN "result.txt" FOR OUTPUT AS #1
DIM g%(2 TO 5), s$(1 TO 2)
PRINT #1, c(1); n
PRINT #1, c(3); LBOUND(g%); UBOUND(g%); g%(3); g%(5); "["; s$(2); "]"
DIM k%(1 TO 5)
PRINT #1, UBOUND(k%); k%(4)
DIM g%(2 TO 5)
PRINT #1, g%(3)
CLOSE #1
END
failed:
PRINT #1, "error"; ERR; "at"; ERL
RESUME NEXT
