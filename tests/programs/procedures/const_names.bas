' A parameter and a STATIC variable may take the name of a main-level CONST; inside
' the routine the name means the local, elsewhere the constant.
CONST MAXN = 5, TITLE$ = "Demo"
PRINT Area(3); MAXN
Tally: Tally
PRINT Label$("x"); TITLE$
Show
SYSTEM

FUNCTION Area (maxn)
  Area = maxn * maxn
END FUNCTION

SUB Tally
  STATIC maxn
  maxn = maxn + 1
  PRINT "tally"; maxn
END SUB

FUNCTION Label$ (title$)
  Label$ = "[" + title$ + "]"
END FUNCTION

SUB Show
  PRINT TITLE$; MAXN
END SUB
