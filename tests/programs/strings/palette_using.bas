' PALETTE USING with a LONG array in SCREEN 13 (the whole table from element 0, or
' from a later element; -1 leaves a colour as it is), an array named past a scalar of
' its name, and an INTEGER array in SCREEN 0.
SCREEN 13
DIM p&(300), q%(15)
FOR i = 0 TO 300: p&(i) = i MOD 64 + 256& * ((i * 2) MOD 64) + 65536 * ((i * 3) MOD 64): NEXT
PALETTE USING p&
OUT &H3C7, 5: r1 = INP(&H3C9): g1 = INP(&H3C9): b1 = INP(&H3C9)
p&(20) = -1
PALETTE USING p&(10)
OUT &H3C7, 5: r2 = INP(&H3C9): g2 = INP(&H3C9): b2 = INP(&H3C9)
OUT &H3C7, 10: r3 = INP(&H3C9): g3 = INP(&H3C9): b3 = INP(&H3C9)
p& = 7: p&(0) = 1 + 256& * 2 + 65536 * 3
PALETTE USING p&
OUT &H3C7, 0: r4 = INP(&H3C9): g4 = INP(&H3C9): b4 = INP(&H3C9)
SCREEN 0
FOR i = 0 TO 15: q%(i) = 15 - i: NEXT
PALETTE USING q%
PALETTE
PRINT r1; g1; b1
PRINT r2; g2; b2
PRINT r3; g3; b3
PRINT r4; g4; b4
