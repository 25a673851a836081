' Counts a LONG cannot hold, and negative ones where none may be, are error 5.
ON ERROR GOTO trapped
n# = 2 ^ 32
a$ = "abcdef"
PRINT "["; LEFT$(a$, n# + 2); "]"
PRINT "["; RIGHT$(a$, n# + 2); "]"
PRINT "["; MID$(a$, 2, n# + 1); "]"
PRINT LEN(SPACE$(n# + 1))
PRINT LEN(SPACE$(-1))
PRINT LEN(STRING$(3E9, 65))
PRINT LEN(STRING$(-5, "x"))
PRINT "["; LEFT$(a$, 2 ^ 32 + 2); "]"
OPEN "r.dat" FOR RANDOM AS #1 LEN = -1
PRINT "["; LEFT$(a$, 99); "]"; LEN(SPACE$(3))
SYSTEM
trapped:
PRINT "error"; ERR
RESUME NEXT
