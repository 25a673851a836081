' Built-in arguments past what their parameter holds are error 5, never cut to
' 32 or 16 bits; values the parameter holds, signed or unsigned, still pass.
ON ERROR GOTO trapped
n# = 2 ^ 32
big&& = 2 ^ 32 + 65
a$ = "abc"
PRINT "chr ["; CHR$(n# + 65); "]"
PRINT "chr of an _INTEGER64 ["; CHR$(big&&); "]"
PRINT "string$ ["; STRING$(5, n# + 65); "]"
PRINT "instr"; INSTR(n# + 2, a$, "b")
PRINT "asc"; ASC(a$, n# + 2)
c$ = "old": c$ = MKI$(n#): PRINT "mki "; c$
LOCATE n# + 2: PRINT "locate"; CSRLIN
COLOR n# + 2: PRINT "color"
WIDTH n# + 80: PRINT "width"
SCREEN n#: PRINT "screen"
PRINT "in range ["; CHR$(65); STRING$(2, 66); "]"; INSTR(2, a$, "c"); ASC(a$, 3); LEN(MKI$(-1)); LEN(MKI$(65535))
SYSTEM
trapped:
PRINT "error"; ERR
RESUME NEXT
