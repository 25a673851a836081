' Stores into every kind of target: a signed _BIT field takes the sign of its top
' bit and an unsigned one keeps its low bits (scalars and arrays), fixed-length
' strings are padded or cut, a whole user-type value copies all its bytes, and a
' second "=" compares, storing -1 or 0; READ reads each type in full.
DIM b AS _BIT * 5, ub AS _UNSIGNED _BIT * 40, one AS _BIT, w AS _BIT * 40, h AS _BIT * 56
b = 15: PRINT b;: b = 16: PRINT b;: b = 31: PRINT b;: b = 33: PRINT b;: b = -17: PRINT b
ub = 1099511627781&&: PRINT ub;: ub = -1: PRINT ub
one = 1: PRINT one;: one = 2: PRINT one;: one = 3: PRINT one
w = 549755813888&&: PRINT w;: w = 549755813887&&: PRINT w
h = 36028797018963968&&: PRINT h;: h = 72057594037927937&&: PRINT h
DIM ab(9) AS _BIT * 3, uab(9) AS _UNSIGNED _BIT * 3
ab(2) = 5: ab(3) = 3: ab(4) = 8: uab(1) = 13: uab(2) = -1
PRINT ab(2); ab(3); ab(4); uab(1); uab(2); ab(1)
DIM f AS STRING * 8, af(3) AS STRING * 3
f = "abc": PRINT "["; f; "]";: f = "abcdefghij": PRINT "["; f; "]"
af(1) = "abcd": af(2) = "x": PRINT "["; af(1); "]["; af(2); "]"
TYPE rec
  n AS LONG
  t AS STRING * 6
END TYPE
DIM r AS rec, q AS rec, ar(3) AS rec
q.n = -5: q.t = "abcdefgh": r = q: PRINT r.n; "["; r.t; "]"
ar(2).n = 70000: ar(2).t = "xy": ar(1) = ar(2): PRINT ar(1).n; "["; ar(1).t; "]"; ar(3).n
x& = 2: x& = x& = 2: PRINT x&;: x& = x& = 2: PRINT x&
DIM o AS _OFFSET: o = x& + 8: PRINT o
cm! = 2.5: p = VARPTR(cm!): cm! = cm! * 3: PRINT cm!
DIM al(9) AS LONG, ao(3) AS _OFFSET: al(3) = 70000: ao(1) = 9: nv = 2.5: PRINT al(3); al(2); ao(1); nv
READ q&&, uq~&&, d#, i%, x!, bt`
PRINT q&&; uq~&&; d#; i%; x!; bt`
DATA 9223372036854775807, 18446744073709551615, 0.1, 3.6, 1.5, -1
SYSTEM
