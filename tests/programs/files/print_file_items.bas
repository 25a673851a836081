' PRINT # of literals and integers of every width, beside other values: the same
' bytes, zones and line ends as through their strings.
OPEN "items.txt" FOR OUTPUT AS #1
DIM b AS _BYTE, i AS INTEGER, l AS LONG, q AS _INTEGER64, u AS _UNSIGNED INTEGER, w AS _UNSIGNED LONG
b = -128: i = -32768: l = -2147483648: q = -9223372036854775807 - 1: u = 65535: w = 4294967295
PRINT #1, b; i; l; q; u; w
PRINT #1, "a"; "say \q"; ""; "tab"; CHR$(9); "end\\"
PRINT #1, "zone", 5, -7&, "x";
PRINT #1, l + 1; i \ 2; 2.5; 1 / 3; 0
PRINT #1, "one"; 1, "two"; 2&, "three"; 3%;
PRINT #1,
PRINT #1, "é"; 255; -0; "ends"
CLOSE #1
ON ERROR GOTO closed
PRINT #1, "gone"; 1
PRINT "error"; e&
SYSTEM
closed:
e& = ERR
RESUME NEXT
