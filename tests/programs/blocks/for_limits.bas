' FOR loops that run up to the largest or down to the smallest value of their
' variable's type stop after the last pass instead of wrapping round.
FOR k% = 32764 TO 32767: c% = c% + 1: NEXT
PRINT "integer up"; c%
FOR k% = -32765 TO -32768 STEP -1: d% = d% + 1: NEXT
PRINT "integer down"; d%
FOR b~%% = 250 TO 255: e% = e% + 1: NEXT
PRINT "byte up"; e%
FOR l& = 2147483645 TO 2147483647: f% = f% + 1: NEXT
PRINT "long up"; f%
FOR s% = 1 TO 32767 STEP 16384: g% = g% + 1: NEXT
PRINT "big step"; g%
FOR x! = 0 TO 1 STEP .25: h% = h% + 1: NEXT
PRINT "single"; h%
SYSTEM
