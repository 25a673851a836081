' Each ON TIMER and ON KEY statement reaches its own handler, also when the
' compile takes a further pass (VARPTR asks for one); SUB handlers receive the
' argument as their parameter's type (_INTEGER64, _OFFSET).
DIM SHARED big AS _INTEGER64, place AS _OFFSET
p = VARPTR(v)
t1 = _FREETIMER: t2 = _FREETIMER
ON TIMER(t1, 0.03) GOSUB first
ON TIMER(t2, 0.03) GOSUB second
ON KEY(1) GOSUB first
TIMER(t2) ON
DO: _DELAY 0.01: i = i + 1: LOOP UNTIL b >= 2 OR i > 500
TIMER(t2) OFF
PRINT "second only:"; a; SGN(b)
TIMER(t1) ON
DO: _DELAY 0.01: i = i + 1: LOOP UNTIL a >= 2 OR i > 1000
TIMER(t1) OFF
PRINT "first too:"; SGN(a); SGN(b)
ON TIMER(0.03) wide -5000000000
TIMER ON
DO: _DELAY 0.01: i = i + 1: LOOP UNTIL big <> 0 OR i > 1500
TIMER OFF
ON TIMER(0.03) at 123456
TIMER ON
DO: _DELAY 0.01: i = i + 1: LOOP UNTIL place <> 0 OR i > 2000
TIMER OFF
PRINT "arguments:"; big; place
END

first:
a = a + 1
RETURN

second:
b = b + 1
RETURN

SUB wide (n AS _INTEGER64)
big = n
END SUB

SUB at (o AS _OFFSET)
place = o
END SUB
