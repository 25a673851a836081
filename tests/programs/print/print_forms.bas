PRINT "one"; "two"
PRINT "a", "b", "c"
PRINT 1; -2; 3.5
PRINT "x";
PRINT "y"
PRINT
PRINT 7 * 6, 10 / 4, 2 ^ 10
