' Appends to strings in conventional memory: SADD and the VARPTR record follow the
' bytes as they grow, and a string built in turn with another keeps both intact.
x$ = "abc": w$ = "w"
p& = SADD(x$)
DEF SEG = VARSEG(x$)
PRINT PEEK(p&); PEEK(p& + 2)
FOR i = 1 TO 40
  x$ = x$ + CHR$(64 + i MOD 26): w$ = w$ + x$
NEXT
q& = SADD(x$): v& = VARPTR(x$)
s$ = ""
FOR k = 0 TO LEN(x$) - 1: s$ = s$ + CHR$(PEEK(q& + k)): NEXT
PRINT s$ = x$; LEN(x$); LEFT$(s$, 8)
PRINT PEEK(v&) + 256 * PEEK(v& + 1); (PEEK(v& + 2) + 256& * PEEK(v& + 3)) = q&
PRINT LEN(w$); MID$(w$, 2, 4); RIGHT$(w$, 3)
DEF SEG
END
