' Operators on literals and CONST names, each beside the same operator on
' variables holding the same values: every row prints the same number twice.
' Integer edges of each width, the 64-bit edges, division by a zero constant
' (an error at run time), comparisons, logical operators, floating operators,
' and constants in a statement's other places (stores, IF, FOR, arguments).
CONST K = 5, BIG& = 2147483647
DIM i AS INTEGER, l AS LONG, q AS _INTEGER64, u AS _UNSIGNED INTEGER
ON ERROR GOTO failed
i = 32767: l = 2147483647: u = 65535: q = 3: z = 0: n = -7: f = 5: s! = 7
h = -32768: m& = -2147483648: edge&& = 576460752303423488: huge&& = 999999999999999999
PRINT "arithmetic"; 3 * 4 + 2; q * 4 + 2; K * K - 1; f * f - 1; -(2 * 3); -(q * 2)
PRINT "integer"; 32767 + 1; i + 1; -32768 - 1; h - 1; &H7FFF + &H7FFF; i + i
PRINT "long"; 2147483647 + 1; l + 1; BIG& * 2; l * 2; -2147483648 - 1; m& - 1
PRINT "64-bit"; (0 - 576460752303423488) * 16; (0 - edge&&) * 16; 999999999999999999 * 10; huge&& * 10
PRINT "unsigned"; 65535~% * 65535~%; u * u
PRINT "wider"; (32767 + 1) * 65536; (i + 1) * 65536; (2 + 3) * LEN("abc") * 2147483647; (q + 2) * LEN("abc") * 2147483647
PRINT "divide"; -7 \ 2; n \ 2; -7 MOD 2; n MOD 2; 7 \ -1; 7 \ (z - 1)
PRINT "by zero";: PRINT 7 \ 0;: PRINT 7 \ z;: PRINT 7 MOD 0;: PRINT 7 MOD z;: PRINT K \ (K - 5): PRINT
PRINT "compare"; 3 < 4; q < 4; 3 >= 4; q >= 4; (1 < 2) + (2 < 1); (z < 2) + (2 < z)
PRINT "logic"; NOT 0; NOT z; 5 AND 3 OR 8; f AND 3 OR 8; 5 IMP 3; f IMP 3; 5 EQV 3; f EQV 3; 5 XOR 3; f XOR 3
PRINT "floating"; 7 / 2; s! / 2; 2 ^ 8; (q - 1) ^ 8; 1 / 3; 1 / (q - 2) / 3
i2% = 32767 + 1: i3% = i + 1: l2& = 2147483647 + 1: l3& = l + 1
PRINT "stored"; i2%; i3%; l2&; l3&
PRINT "text"; STR$(3 * 4); STR$(q * 4); HEX$(-1 * 255); HEX$(-1 * (q + 252))
IF 1 < 2 AND 3 THEN PRINT "if"; 1 < 2 AND 3; z < 2 AND 3
FOR j = 1 TO 2 * 3 STEP 1 + 1: PRINT j;: NEXT: PRINT
SYSTEM
failed:
PRINT "error"; ERR;
RESUME NEXT
