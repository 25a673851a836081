' Recursion 10,000 levels deep, by value, by reference and with strings.
PRINT "depth"; depth&(10000)
PRINT "sum"; sumto#(10000)
count& = 0
descend 10000, count&
PRINT "descended"; count&
PRINT "length"; LEN(build$(10000))
SYSTEM

FUNCTION depth& (n AS LONG)
    IF n = 0 THEN depth& = 0 ELSE depth& = depth&(n - 1) + 1
END FUNCTION

FUNCTION sumto# (n AS LONG)
    DIM here AS DOUBLE
    here = n
    IF n = 0 THEN sumto# = 0 ELSE sumto# = here + sumto#(n - 1)
END FUNCTION

SUB descend (n AS LONG, visits AS LONG)
    visits = visits + 1
    IF n > 1 THEN descend n - 1, visits
END SUB

FUNCTION build$ (n AS LONG)
    IF n = 0 THEN build$ = "" ELSE build$ = build$(n - 1) + "x"
END FUNCTION
