' The middle of chain_relay: does not know relay's dimensions.
COMMON relay() AS INTEGER, tail$
CHAIN "chain_relay_c " + tail$
