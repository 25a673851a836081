' &H, &O and &B literals written right after a keyword: the keyword ends before the
' "&", as "TO &HA" reads. A name with the & suffix keeps it.
FOR I=1TO&HA STEP&H3
PRINT I;
NEXT
PRINT
b = 3 AND&H1
c = 8 OR&O7
d = 6 XOR&B11
e = 17 MOD&H5
PRINT b; c; d; e
IF NOT&H0 = -1 THEN PRINT "not"
PRINT&HFF
total& = &H10
PRINT total&
