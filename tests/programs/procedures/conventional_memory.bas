' A parameter whose address is taken lives in conventional memory, and so do the
' variables passed to it; the compile takes further passes to learn both.
x% = 258
showbytes x%
PRINT "after"; x%
y% = 4
showbytes (y%)
PRINT "bracketed"; y%
z& = 65536 + 3
PRINT "low byte"; lowbyte(z&); "of"; z&
' Whatever lies below it, each lies on a boundary of its size.
b%% = 1: w% = 2: d# = 2.5: q&& = 7
PRINT PEEK(VARPTR(b%%)); VARPTR(w%) MOD 2; VARPTR(d#) MOD 8; VARPTR(q&&) MOD 8; w%; d#; q&&
SYSTEM

SUB showbytes (v AS INTEGER)
    a = VARPTR(v)
    PRINT PEEK(a); PEEK(a + 1)
    POKE a, 7
    PRINT v
END SUB

FUNCTION lowbyte (n AS LONG)
    lowbyte = PEEK(VARPTR(n))
    POKE VARPTR(n) + 2, 2
END FUNCTION
