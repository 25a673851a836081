DIM SHARED total AS LONG
DIM SHARED items(1 TO 3) AS INTEGER
items(1) = 5: items(2) = 6: items(3) = 7
addall
PRINT total
counter: counter: counter
PRINT
scaled
PRINT factor
SUB addall
    FOR i = 1 TO 3
        total = total + items(i)
    NEXT
END SUB
SUB counter
    STATIC n AS INTEGER
    n = n + 1
    PRINT n;
END SUB
SUB scaled
    SHARED factor
    factor = 2.5
END SUB
