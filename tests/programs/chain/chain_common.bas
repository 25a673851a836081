' COMMON SHARED scalars of every kind, a record, an array left unallocated and
' arrays (one of fixed-length strings) cross CHAIN; the chained program writes what arrived.
TYPE pair
  x AS INTEGER
  y AS LONG
END TYPE
COMMON SHARED n%, big&, d#, text$, empty$, fixed AS STRING * 6, p AS pair
COMMON SHARED never%(), c() AS LONG, names$(), grid%(), tags() AS STRING * 4
REDIM never%(3)
ERASE never%
DIM c(2 TO 4) AS LONG
DIM names$(1 TO 3)
DIM grid%(1, 2)
DIM tags(2) AS STRING * 4
tags(0) = "ab": tags(1) = "c": tags(2) = "wxyz"
grid%(1, 2) = 12: grid%(0, 1) = 1
n% = -7: big& = 123456789: d# = 1.25
text$ = "hand-over": fixed = "abc"
p.x = 3: p.y = -40000
FOR i = 2 TO 4: c(i) = i * 100: NEXT
names$(1) = "one": names$(3) = "three"
COLOR 14, 1
PRINT "chaining"
CHAIN "chain_common_b arg1"
PRINT "CHAIN returned"
