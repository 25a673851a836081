' The end of chain_relay.
COMMON relay() AS INTEGER, tail$
OPEN "relay.txt" FOR OUTPUT AS #1
PRINT #1, LBOUND(relay, 1); UBOUND(relay, 1); UBOUND(relay, 2); relay(1, 0); relay(2, 3); relay(1, 1)
PRINT #1, tail$; " "; COMMAND$
CLOSE #1
