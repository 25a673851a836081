' Integer literals beside operands of every integer width: each operation is
' computed in 64 bits (or unsigned 64 bits) whatever the C++ type of either side,
' so none of these wraps at 32 bits. Literals on either side, through brackets,
' after a built-in whose value is an int, and in logical operators and compares.
DIM a(10) AS INTEGER
l& = 10: i% = 3: ul~& = 4000000000: u~&& = 0: b~%% = 200
PRINT "long"; l& + 2147483647; 2147483647 + l&; l& * 2147483647; 2147483647 * l& - 1
PRINT "groups"; (l& * 2147483647) * 4; (l& + 1) * 2147483647; 3 * (2147483647 + l&); -(l&) * 2147483647
PRINT "integer"; i% * 32767 * 65536; 65536 * i% * 32767; (i% + 32767) * 100000
PRINT "unsigned"; ul~& + 2147483647; ul~& * 3; u~&& - 1; u~&& + 1 - 2
PRINT "byte"; b~%% * 16777216 * 200; 200 * b~%% * 16777216
PRINT "built-in"; UBOUND(a) + 2147483647; LEN("abc") * 2147483647; 2147483647 * UBOUND(a)
PRINT "logic"; l& AND 2147483647; (l& * 1073741824) OR 1; l& XOR 2147483647 + 1; 5 IMP l&; l& EQV 5; NOT 5 IMP l&
PRINT "compare"; l& * 2147483647 > 2147483647; (l& + 2147483647) = 2147483657; 0 < l& * 1073741824 * 4
SYSTEM
