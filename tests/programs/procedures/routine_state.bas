' SHARED and STATIC: main-level variables in routines, locals that last and locals that do not.
DECLARE SUB tally ()
DECLARE SUB remember (v AS INTEGER)
DIM SHARED hits AS INTEGER
DIM SHARED names(1 TO 3) AS STRING
total = 100
tally: tally: tally
PRINT "hits"; hits
remember 5: remember 7: remember 9
PRINT "counter"; counter%
names(1) = "ann": names(2) = "bob": names(3) = "cy"
listnames
usetotal
PRINT "total"; total
fresh: fresh
keeper: keeper: keeper
PRINT "sum"; runsum(1); runsum(2); runsum(3)
SYSTEM

SUB tally
    hits = hits + 1
END SUB

SUB remember (v AS INTEGER)
    STATIC last AS INTEGER, calls
    calls = calls + 1
    PRINT "last"; last; "calls"; calls
    last = v
END SUB

SUB listnames
    FOR i = LBOUND(names) TO UBOUND(names)
        PRINT names(i); " ";
    NEXT
    PRINT
END SUB

SUB usetotal
    SHARED total
    total = total + 1
    counter% = 99
END SUB

SUB fresh
    DIM t AS INTEGER
    t = t + 1
    u$ = u$ + "x"
    PRINT "fresh"; t; u$
END SUB

SUB keeper STATIC
    k = k + 1
    s$ = s$ + "k"
    PRINT "keeper"; k; s$
END SUB

FUNCTION runsum (n)
    STATIC acc
    acc = acc + n
    runsum = acc
END FUNCTION
