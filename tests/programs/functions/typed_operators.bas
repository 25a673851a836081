' Operands whose C++ types differ from the types the operators compute in: an
' integer division by a 64-bit literal of a LONG built-in, an _OFFSET meeting
' floating-point operands (each rounded to a whole number first, as arithmetic on
' an _OFFSET stays integer) and going on to a logical operator, and _FLOAT literals
' beyond the range of DOUBLE.
DIM ia(10) AS INTEGER, t AS STRING, o AS _OFFSET, x AS SINGLE, uo AS _UNSIGNED _OFFSET
PRINT "division"; LBOUND(ia) \ 9223372036854775807; UBOUND(ia) \ -(9223372036854775807); LEN("abc") MOD 9223372036854775807
PRINT "offset logic"; o + 1 / 2 AND 3; o + x / 2 AND LEN(t)
PRINT "chain"; 5~% + -(1#) - -1 IMP 2 OR 1.5F - 3~& * NOT (o); (--128%% ^ 2); 1 - --2 ^ 2
o = 10: x = 2.5: uo = 7
PRINT "offset float"; o + 1.5; o - 0.5; o * 2.5; o / 2.5; 3.5 - o; x * o; uo + 0.5
PRINT "offset compare"; o < 10.5; o = 10.25; o + 1.5 AND 15; uo * 1.5 OR 1
PRINT "float literals"; 1.5F+4000 / 1F+3999; 1F+4000 * 0 = 0; 1.00000000000000001F+0 > 1; 1.1F+0 = 1.1#
SYSTEM
