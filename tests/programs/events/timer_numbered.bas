' A timer of _FREETIMER with its own ON TIMER(n, seconds), switched on and freed by number
t = _FREETIMER
ON TIMER(t, 0.05) GOSUB tick
TIMER(t) ON
DO: _DELAY 0.01: LOOP UNTIL n >= 2
TIMER(t) FREE
PRINT "timer"; t; "ticks"; n
END
tick:
n = n + 1
RETURN
