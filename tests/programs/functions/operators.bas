' Operators by the types of their operands: whole numbers add and multiply in 64
' bits, / divides as a float (of the width the operands ask), \ and MOD round a
' float operand first, comparisons give -1 or 0 (a SINGLE against a DOUBLE compares
' as SINGLE, an unsigned 64-bit value against a signed one compares its bits; one
' unsigned 64-bit operand makes the operation unsigned), ^ and
' NOT, the logical operators, _OFFSET arithmetic and the order of operations.
DIM a AS INTEGER, b AS INTEGER, l AS LONG, q AS _INTEGER64, u AS _UNSIGNED _INTEGER64
DIM s AS SINGLE, d AS DOUBLE, f AS _FLOAT, t AS STRING, o AS _OFFSET, uo AS _UNSIGNED _OFFSET
a = 32767: b = 2: l = 2000000000: q = 9223372036854775806
PRINT "wide"; a + b; l * l; q + 1; a * b * l
DIM u2 AS _UNSIGNED _INTEGER64
u = 18446744073709551615: u2 = 2: PRINT "unsigned"; u + u; u \ u2; u > u2; u = u
a = 2: PRINT "unsigned mixed"; u \ a; u MOD 10; u > 5; u \ (10 * 10)
a = -1: PRINT "bits compare"; u = a; -1 = a
a = 2: b = 3: s = 1
PRINT "divide"; a / b; s / b; 7 / 2
s = 2.5
PRINT "integer divide"; 7 \ b; -7 \ b; 7 MOD b; -7 MOD b; s \ 1; 3.5 \ 1; 5.5 MOD 2
s = .1: d = .1: f = .1
PRINT "compare"; s < d; d < s; s = d; d >= f; f = f; a < b; a > b
t = "b"
PRINT "strings"; t = "b"; t <= "a"; t < "c"; t + t + "!"; t > "B"
a = 2: b = 10: l = 3: q = 3
PRINT "power"; a ^ b; l ^ a; 2 ^ -1
a = 3: b = -1
PRINT "power"; a ^ b; l ^ b; q ^ b
s = 2.5: a = 2
PRINT "not"; NOT s; NOT a; -a; -s; NOT -1
a = 12: b = 10
PRINT "logic"; a IMP b; a EQV b; a XOR b; a AND b; a OR b; s AND 7; a IMP b IMP a
o = 100: uo = 100: l = -1
PRINT "offset"; o + l; o / 3; o = 100; uo + 5
a = 2: b = 3: l = 4: s = 1.5
PRINT "order"; a + b * l; (s + 1) * 2; -a ^ 2; 2 ^ 3 ^ 2; 10 - 4 - 3; NOT 0 AND 5; 1 + 2 = 3
SYSTEM
