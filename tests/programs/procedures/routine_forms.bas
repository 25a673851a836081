' Dotted names, GOSUB inside a SUB, CALL with a bracketed argument, built-in statements in a SUB.
DEFINT A-Z
my.total = 5
dots my.total
PRINT my.total
PRINT half(9)
PRINT area!(2, 3)
gsub
x = 1
CALL twoargs(x, (x))
PRINT x
PRINT noparen
PRINT nested(3)
place 20, 5, "placed"
PRINT early; "after"
SYSTEM

SUB dots (my.arg)
    my.local = my.arg * 2
    my.arg = my.local + 1
END SUB

FUNCTION half (n)
    half = n / 2
END FUNCTION

FUNCTION area! (w!, h!)
    area! = w! * h! / 4
END FUNCTION

SUB gsub
    GOSUB inner
    PRINT "back"
    EXIT SUB
inner:
    PRINT "inner"
    RETURN
END SUB

SUB twoargs (a, b)
    a = a + 10
    b = b + 100
    PRINT a; b
END SUB

FUNCTION noparen
    noparen = 42
END FUNCTION

FUNCTION nested (n)
    nested = n + half(n * 2)
END FUNCTION

SUB place (row, col, text$)
    LOCATE row, col
    PRINT text$;
    LOCATE 13, 1
END SUB

FUNCTION early
    early = 5
    IF LEN("x") = 1 THEN EXIT FUNCTION
    early = 99
END FUNCTION
