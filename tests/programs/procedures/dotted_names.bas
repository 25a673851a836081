' Names with dots: variables, arrays, parameters and a SUB, where no TYPE variable has the name.
DIM my.arr(3) AS INTEGER
my.arr(2) = 7
my.s$ = "str"
PRINT my.arr(2); my.s$
my.sub my.arr(), my.s$
PRINT my.arr(1); my.s$
CALL my.sub(my.arr(), my.s$)
PRINT my.arr(1); my.s$
a.b.c = 3
PRINT a.b.c * 2
PRINT my.value
FOR my.i = 1 TO 2: PRINT my.i;: NEXT
PRINT
IF my.flag = 0 THEN PRINT "zero"
x = my.value + 1
PRINT x; LEN(my.name$)
SYSTEM
SUB my.sub (the.arr() AS INTEGER, the.s$)
    the.arr(1) = the.arr(2) + 1
    the.s$ = the.s$ + "!"
    SHARED a.b.c
    a.b.c = a.b.c + 1
END SUB
