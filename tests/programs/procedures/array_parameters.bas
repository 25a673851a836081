' Whole arrays as parameters with their bounds; fill learns its dimension count from a later SUB.
DECLARE SUB show (a() AS INTEGER)
DECLARE FUNCTION sum& (a() AS INTEGER)
TYPE Cell
    v AS INTEGER
    tag AS STRING * 3
END TYPE
DIM one(5) AS INTEGER
DIM two(-2 TO 2) AS INTEGER
FOR i = 0 TO 5: one(i) = i * i: NEXT
FOR i = -2 TO 2: two(i) = i: NEXT
show one()
show two()
PRINT "sums"; sum&(one()); sum&(two())
DIM words$(1 TO 3)
words$(1) = "red": words$(2) = "green": words$(3) = "blue"
PRINT joined$(words$())
DIM cells(1 TO 2) AS Cell
cells(1).v = 4: cells(1).tag = "ab"
cells(2).v = 6: cells(2).tag = "cd"
total = cellsum(cells())
PRINT "cells"; total
REDIM dyn(1 TO 2) AS INTEGER
grow dyn()
PRINT "grown"; LBOUND(dyn); UBOUND(dyn); dyn(UBOUND(dyn))
DIM grid(1 TO 3, 0 TO 4) AS DOUBLE
PRINT "grid"; area(grid())
DIM fixedw(1 TO 2) AS STRING * 4
fixedw(1) = "ab": fixedw(2) = "cdef"
PRINT "["; fjoin$(fixedw()); "]"
table
SYSTEM

SUB fill (g() AS LONG)
    FOR i = LBOUND(g, 1) TO UBOUND(g, 1)
        FOR j = LBOUND(g, 2) TO UBOUND(g, 2)
            g(i, j) = i * 10 + j
        NEXT
    NEXT
END SUB

SUB table
    DIM m(1 TO 2, 1 TO 3) AS LONG
    fill m()
    PRINT "table"; m(1, 1); m(1, 3); m(2, 1); m(2, 3)
END SUB

SUB show (a() AS INTEGER)
    PRINT LBOUND(a); UBOUND(a); ":";
    FOR i = LBOUND(a) TO UBOUND(a): PRINT a(i);: NEXT
    PRINT
END SUB

FUNCTION sum& (a() AS INTEGER)
    DIM s AS LONG
    FOR i = LBOUND(a) TO UBOUND(a): s = s + a(i): NEXT
    sum& = s
END FUNCTION

FUNCTION joined$ (w$())
    FOR i = LBOUND(w$) TO UBOUND(w$)
        r$ = r$ + w$(i)
        IF i < UBOUND(w$) THEN r$ = r$ + ","
    NEXT
    joined$ = r$
END FUNCTION

FUNCTION cellsum (c() AS Cell)
    FOR i = LBOUND(c) TO UBOUND(c)
        t = t + c(i).v
        PRINT c(i).tag;
    NEXT
    cellsum = t
END FUNCTION

SUB grow (d() AS INTEGER)
    REDIM _PRESERVE d(1 TO 5) AS INTEGER
    d(5) = 55
END SUB

FUNCTION area (g() AS DOUBLE)
    area = (UBOUND(g, 1) - LBOUND(g, 1) + 1) * (UBOUND(g, 2) - LBOUND(g, 2) + 1)
END FUNCTION

FUNCTION fjoin$ (f() AS STRING * 4)
    fjoin$ = f(1) + "|" + f(2)
END FUNCTION
