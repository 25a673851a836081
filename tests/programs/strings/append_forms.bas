' Appends of every form: a variable onto itself, a value put before a variable,
' fixed-length targets, array elements, user-type members, SUB parameters and
' SHARED strings, strings built in turn or with an assignment between the appends,
' and a string cleared and rebuilt.
DECLARE SUB addto (s AS STRING, t AS STRING)
DECLARE SUB addshared (t AS STRING)
TYPE rec
  nm AS STRING * 6
  n AS INTEGER
END TYPE
DIM SHARED g$
a$ = "ab": b$ = "cd"
a$ = a$ + b$: a$ = a$ + a$: PRINT a$; LEN(a$)
a$ = b$ + a$: PRINT a$; LEN(a$); b$
c$ = a$: a$ = a$ + "!": a$ = a$ + "" + "": PRINT c$; " "; a$
e$ = "": e$ = e$ + "x": e$ = e$ + e$ + e$: e$ = "" + e$ + "y": PRINT e$; LEN(e$)
e$ = e$ + LEFT$(e$, 2) + MID$(e$, 3, 1) + UCASE$(e$ + "z"): PRINT e$
DIM f AS STRING * 5
f = "ab": f = f + "xyz": PRINT "["; f; "]"; LEN(f)
DIM s$(2)
FOR i = 1 TO 3: s$(1) = s$(1) + CHR$(48 + i): s$(2) = s$(2) + s$(1): NEXT
PRINT s$(1); " "; s$(2)
DIM r AS rec
r.nm = "q": r.nm = r.nm + "w": r.n = 7: PRINT "["; r.nm; "]"; r.n
p$ = "p": addto p$, "+": addto p$, p$: PRINT p$
addto f, "zz": PRINT "["; f; "]"
addto s$(1), "-": PRINT s$(1); " "; s$(2)
g$ = "g": addshared "h": addshared g$: PRINT g$
x$ = "": y$ = ""
FOR i = 1 TO 3000
  x$ = x$ + CHR$(65 + i MOD 26): y$ = y$ + LTRIM$(STR$(i MOD 10))
NEXT
PRINT LEN(x$); LEN(y$); MID$(x$, 2990, 11); " "; RIGHT$(y$, 12)
u$ = ""
FOR i = 1 TO 2000: t$ = LTRIM$(STR$(i MOD 7)): u$ = u$ + t$: x$ = x$ + t$ + t$: NEXT
PRINT LEN(u$); LEFT$(u$, 9); RIGHT$(u$, 3); LEN(x$); RIGHT$(x$, 4); t$
n& = 0: z$ = ""
FOR i& = 1 TO 30500
  z$ = z$ + CHR$(65 + i& MOD 26)
  IF LEN(z$) >= 1000 THEN n& = n& + ASC(z$, 500): z$ = ""
NEXT
PRINT n&; LEN(z$); RIGHT$(z$, 4)
END

SUB addto (s AS STRING, t AS STRING)
s = s + t
END SUB

SUB addshared (t AS STRING)
g$ = g$ + t
END SUB
