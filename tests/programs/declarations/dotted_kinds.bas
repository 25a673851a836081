' Dotted names of every kind side by side: variables, arrays, CONSTs, a SUB and
' a FUNCTION with their parameters and STATIC, labels for GOSUB, GOTO, ON ERROR
' and RESTORE, a TYPE variable with a dotted name, library routines, and the
' dot's code written out, which names the same variable.
DECLARE LIBRARY "dotted_kinds"
  FUNCTION lib.twice& (BYVAL v&)
  FUNCTION lib.sum& ALIAS dottedsum (BYVAL a&, BYVAL b&)
END DECLARE
TYPE pair
  lo AS INTEGER
  hi AS INTEGER
END TYPE
CONST max.count = 3, half.way# = 1.5
DIM SHARED all.pairs(max.count) AS pair
DIM SHARED one.pair AS pair, plain AS pair
DIM lst.items(1 TO max.count) AS LONG
my.count% = 2
a.b$ = "ab"
x.y.z& = 70000
ratio.v = half.way# * 2
one.pair.lo = 4: one.pair.hi = 5
plain.lo = 6
all.pairs(2).hi = 8
FOR i.x = 1 TO max.count: lst.items(i.x) = i.x * 10: NEXT
PRINT my.count%; a.b$; x.y.z&; ratio.v; one.pair.lo; one.pair.hi; plain.lo; all.pairs(2).hi
PRINT lst.items(1); lst.items(max.count); UBOUND(lst.items)
a__ASCII_CHR_046__b$ = a.b$ + "!"
PRINT a.b$; " "; "__ASCII_CHR_046__"; LEN("a.b")
show.value my.count%
show.value 5
PRINT twice.of%(4); twice.of%(my.count%)
PRINT lib.twice&(21); lib.sum&(40, 2)
GOSUB print.it
ON ERROR GOTO err.h
RESTORE dat.b
READ v.1
PRINT v.1
ERROR 5
IF v.1 > 0 THEN GOTO the.end
PRINT "not here"
the.end:
a.very.long.dotted.name.of.forty.chars.x = 40
PRINT a.very.long.dotted.name.of.forty.chars.x
SYSTEM
print.it:
PRINT "in print.it"
RETURN
err.h:
PRINT "error"; ERR
RESUME NEXT
dat.a:
DATA 1
dat.b:
DATA 42
SUB show.value (v.in AS INTEGER)
  STATIC calls.n
  calls.n = calls.n + 1
  PRINT "show"; v.in; one.pair.hi; calls.n
END SUB
FUNCTION twice.of% (n.in%)
  twice.of% = n.in% * 2
END FUNCTION
