' ASC and MID$ as statements, LSET and RSET, with the run-time errors of ASC.
a$ = "hello"
ASC(a$) = 72: PRINT a$
ASC(a$, 5) = 33: PRINT a$
p = 2: ASC(a$, p) = ASC("E"): PRINT a$
ASC(a$, 1) = 104: PRINT a$
MID$(a$, 2) = "ipp": PRINT a$
MID$(a$, 1, 2) = "XYZ": PRINT a$
MID$(a$, 4) = "long tail": PRINT a$; LEN(a$)
MID$(a$, 9) = "beyond": PRINT a$
DIM s(3) AS STRING
s(1) = "abcdef"
MID$(s(1), 3, 1) = "-" + "+": PRINT s(1)
DIM f AS STRING * 6
f = "fixed"
MID$(f, 6) = "!": ASC(f, 1) = 70: PRINT f
b$ = "left"
LSET b$ = "ab": PRINT "["; b$; "]"
RSET b$ = "cd": PRINT "["; b$; "]"
LSET b$ = "toolong": PRINT "["; b$; "]"
RSET f = "r": PRINT "["; f; "]"
LSET s(2) = "x": PRINT "["; s(2); "]"
e$ = ""
ON ERROR GOTO handler
ASC(e$) = 65
ASC(a$, 99) = 65
ASC(a$, 0) = 65
PRINT "end"
END
handler:
PRINT "error"; ERR
RESUME NEXT
