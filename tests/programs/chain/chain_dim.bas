' COMMON arrays that both programs of the chain DIM: a static one (DIM before
' COMMON SHARED) and dynamic ones (COMMON SHARED before DIM), each given the same
' bounds in the chained program, which keeps what arrived; and one that the chained
' program DIMs with other bounds (error 10 there).
DIM c(1 TO 3) AS LONG
COMMON SHARED c() AS LONG, n AS INTEGER, g%(), s$(), k%()
DIM g%(2 TO 5), s$(1 TO 2), k%(1 TO 4)
c(1) = 5: n = 9
c(3) = -1: g%(3) = 7: g%(5) = 8: s$(2) = "hi": k%(4) = 44
CHAIN "chain_dim_b"
