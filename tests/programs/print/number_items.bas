' Numbers as PRINT items, each of its own type (a literal, a variable, an
' expression, a FUNCTION's value) and its STR$ + " " written out, in zones and
' after a semicolon at the end of the line; an item whose value raises an error
' prints nothing, and the items after it are left out of the line.
ON ERROR GOTO handler
DIM b AS _BYTE, ub AS _UNSIGNED _BYTE, i AS INTEGER, ui AS _UNSIGNED INTEGER
DIM l AS LONG, ul AS _UNSIGNED LONG, q AS _INTEGER64, uq AS _UNSIGNED _INTEGER64
DIM s AS SINGLE, d AS DOUBLE, f AS _FLOAT, o AS _OFFSET
b = -128: ub = 255: i = -32768: ui = 65535: l = -2147483648: ul = 4294967295
q = -9223372036854775807 - 1: uq = 18446744073709551615: s = 1.5: d = -2.25: f = 1 / 3: o = 12
PRINT b; ub; i; ui; l; ul
PRINT q; uq
PRINT s; d; f; o
PRINT 1; -1; 2147483648; 1.5#; s * 2; twice(3), d, STR$(q) + " "
PRINT l;
PRINT ul
PRINT "a"; 1; SQR(-1); 2
PRINT "after"; twice(i)
END
handler:
PRINT "error"; ERR
RESUME NEXT
FUNCTION twice (x)
twice = x * 2
END FUNCTION
