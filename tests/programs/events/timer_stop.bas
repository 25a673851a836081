' TIMER STOP holds a due tick back; TIMER ON delivers it at the next statement
ON TIMER(0.05) GOSUB tick
TIMER STOP
_DELAY 0.2
PRINT "stopped"; n
TIMER ON
PRINT "on"; n
_DELAY 0.2
PRINT "off"; n
END

tick:
n = n + 1
TIMER OFF
RETURN
