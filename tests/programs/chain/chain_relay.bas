' A COMMON array that the middle program of a chain never uses is handed on
' unread, byte for byte, to the last one.
COMMON relay() AS INTEGER, tail$
DIM relay(1 TO 2, 3) AS INTEGER
relay(1, 0) = 10: relay(2, 3) = 23
tail$ = "last"
CHAIN "chain_relay_b"
