' CIRCLE takes an end angle of 2 pi worked out in SINGLE (6.2831855, a little above
' 2 pi in DOUBLE) as 2 pi: a quarter arc from the bottom to the right, and one with
' radius lines to both ends.
SCREEN 12
p = .5 * 3.1415926535#
CIRCLE (100, 100), 40, 14, 3 * p, 4 * p
CIRCLE (300, 100), 40, 10, -(3 * p), -(4 * p)
