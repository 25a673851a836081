' Runs of logical operators: each step combines the value before it with the
' next operand in 64 bits, the run's value typed as its last step, wherever an
' expression stands.
DIM a AS INTEGER, l AS LONG, u AS _UNSIGNED _INTEGER64, s AS SINGLE
a = 12: l = 10: u = 6: s = 3.4
PRINT "and"; a AND l AND 14; a AND l AND u
PRINT "or"; a OR l OR 1; 1 OR 2 OR 4 OR 8 OR 16
PRINT "xor"; a XOR l XOR 3; -1 XOR 0 XOR -1
PRINT "eqv"; a EQV l EQV 0; 0 EQV 0 EQV 0
PRINT "imp"; 0 IMP 0 IMP 0; -1 IMP 0 IMP 5
PRINT "unsigned"; u AND a AND -1; u OR a OR l; a OR l OR u - 7
PRINT "float"; s AND 7 AND 3
PRINT "mixed"; a AND l OR u AND 3 OR 1; (a AND l AND 8) < (u OR 1 OR 8) < 1
IF a AND l AND 8 THEN PRINT "if yes" ELSE PRINT "if no"
PRINT "arguments"; ABS(a AND l AND -1); STR$(a OR l OR 1)
SYSTEM
