' Runs of comparisons: each step compares the -1 or 0 before it with the next
' operand, in its own type, wherever an expression stands.
DECLARE FUNCTION within (x)
DIM a AS INTEGER, l AS LONG, s AS SINGLE, d AS DOUBLE, u AS _UNSIGNED _INTEGER64, t AS STRING
DIM arr(-1 TO 1) AS INTEGER
a = 1: l = 2: s = .5: d = -3: u = 5: t = "b"
PRINT "run"; a < l < s; a < l < s < d; d < a = 0 >= a; 3 > 2 > 1
PRINT "types"; d < s < d; s < d < s; a < l < u; a <> l <> 0 <= -1
PRINT "strings"; t < "c" < a; t = "b" = -1 = -1
PRINT "brackets"; (a < l < s) + (d < a < l); a < (l < s < a) < l
PRINT "logic"; a < l < s AND d > a > -1; NOT a < l < s
PRINT "long"; a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a < a
IF a < l < s < 1 THEN PRINT "if yes" ELSE PRINT "if no"
n = 0
WHILE n < 3 = -1: n = n + 1: WEND
PRINT "while"; n
SELECT CASE a < l < s
  CASE -1: PRINT "case -1"
  CASE ELSE: PRINT "case else"
END SELECT
PRINT "arguments"; ABS(a < l < s < d); STR$(d < a < l); within(1); within(5)
arr(a < l < s) = 7: PRINT "index"; arr(-1)
SYSTEM

FUNCTION within (x)
  within = x < 2 < 0
END FUNCTION
