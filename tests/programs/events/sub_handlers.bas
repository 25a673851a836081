' SUB handlers: the argument of the ON statement reaches the SUB's parameter
DIM SHARED total AS LONG, calls AS INTEGER
ON TIMER(0.05) tock 7
TIMER ON
DO: _DELAY 0.01: LOOP UNTIL total >= 21
TIMER OFF
PRINT "total"; total
ON TIMER(0.05) bare
TIMER ON
DO: _DELAY 0.01: LOOP UNTIL calls >= 2
TIMER OFF
PRINT "calls"; calls
ON TIMER(0.05) small -1
TIMER ON
DO: _DELAY 0.01: LOOP UNTIL total = 255
TIMER OFF
PRINT "byte"; total
END

SUB tock (v AS LONG)
total = total + v
END SUB

SUB bare
calls = calls + 1
END SUB

SUB small (b AS _UNSIGNED _BYTE)
total = b
END SUB
