' ON KEY: F1 runs its GOSUB handler, F2 a SUB, each press once; a timer handler
' between them runs its own handler
DIM SHARED f2 AS INTEGER
ON KEY(1) GOSUB pressed
ON KEY(2) second
ON TIMER(0.05) GOSUB tick
KEY(1) ON
KEY(2) ON
TIMER ON
PRINT "ready"
DO: _DELAY 0.01: i = i + 1: LOOP UNTIL (f1 >= 2 AND f2 >= 1 AND ticks >= 1) OR i > 1000
TIMER OFF
PRINT "F1"; f1; "F2"; f2
IF ticks > 0 THEN PRINT "timer ran"
END

pressed:
f1 = f1 + 1
RETURN

tick:
ticks = ticks + 1
RETURN

SUB second
f2 = f2 + 1
END SUB
