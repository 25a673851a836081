' INPUT into _BIT variables: signed and unsigned, one bit to 40 bits, a typed value
' out of range is taken back, and a hexadecimal value fills the bits as for INTEGER
DIM a AS _BIT, b AS _BIT * 5, c AS _UNSIGNED _BIT * 3, d AS _BIT * 40
INPUT a, b, c, d
PRINT a; b; c; d
INPUT a, b, c
PRINT a; b; c
INPUT b, d
PRINT b; d
SYSTEM
