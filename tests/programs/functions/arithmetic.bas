PRINT 1 + 2 * 3, (1 + 2) * 3
PRINT 7 \ 2, 7 MOD 3, -7 \ 2
PRINT 2 ^ 0.5
PRINT INT(-2.5); FIX(-2.5); ABS(-4); SGN(-9)
PRINT 1E+20; 10 / 4
PRINT 5 > 3, 5 = 3, NOT 0
