' ON TIMER GOSUB: the handler runs once per interval, also while the program
' itself is inside a GOSUB, and its RETURN goes back to the interrupted code
ON TIMER(0.05) GOSUB tick
TIMER ON
DO: LOOP UNTIL n >= 5
TIMER OFF
PRINT "ticks"; n
GOSUB waitticks
TIMER OFF
PRINT "ticks"; n; "inside"; inside
END

tick:
n = n + 1
RETURN

waitticks:
TIMER ON
DO: LOOP UNTIL n >= 8
inside = 1
RETURN
