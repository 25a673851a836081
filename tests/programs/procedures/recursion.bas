' Recursive FUNCTIONs and SUBs; fib&, iseven and the rest are used before they are defined.
DECLARE FUNCTION fact# (n AS INTEGER)
DECLARE SUB qsort (a() AS LONG, lo AS INTEGER, hi AS INTEGER)
FOR i% = 0 TO 12 STEP 4
    PRINT i%; fact#(i%)
NEXT
PRINT fib&(20); fib&(1); fib&(0)
PRINT iseven(10); iseven(7)
DIM v(1 TO 12) AS LONG
seed& = 7
FOR i% = 1 TO 12
    seed& = (seed& * 31 + 11) MOD 97
    v(i%) = seed&
NEXT
qsort v(), 1, 12
FOR i% = 1 TO 12: PRINT v(i%);: NEXT
PRINT
PRINT reversed$("recursion")
PRINT gcd(1071, 462)
SYSTEM

FUNCTION fact# (n AS INTEGER)
    IF n <= 1 THEN
        fact# = 1
    ELSE
        fact# = n * fact#(n - 1)
    END IF
END FUNCTION

FUNCTION fib& (n AS INTEGER)
    IF n < 2 THEN fib& = n: EXIT FUNCTION
    fib& = fib&(n - 1) + fib&(n - 2)
END FUNCTION

FUNCTION iseven (n)
    IF n = 0 THEN iseven = -1 ELSE iseven = isodd(n - 1)
END FUNCTION

FUNCTION isodd (n)
    IF n = 0 THEN isodd = 0 ELSE isodd = iseven(n - 1)
END FUNCTION

SUB qsort (a() AS LONG, lo AS INTEGER, hi AS INTEGER)
    DIM i AS INTEGER, j AS INTEGER, pivot AS LONG, t AS LONG
    IF lo >= hi THEN EXIT SUB
    pivot = a((lo + hi) \ 2)
    i = lo: j = hi
    DO WHILE i <= j
        DO WHILE a(i) < pivot: i = i + 1: LOOP
        DO WHILE a(j) > pivot: j = j - 1: LOOP
        IF i <= j THEN t = a(i): a(i) = a(j): a(j) = t: i = i + 1: j = j - 1
    LOOP
    qsort a(), lo, j
    qsort a(), i, hi
END SUB

FUNCTION reversed$ (s$)
    IF LEN(s$) <= 1 THEN reversed$ = s$ ELSE reversed$ = reversed$(MID$(s$, 2)) + LEFT$(s$, 1)
END FUNCTION

FUNCTION gcd (a, b)
    IF b = 0 THEN gcd = a ELSE gcd = gcd(b, a MOD b)
END FUNCTION
