' Values passed to by-reference parameters go through temporaries that the
' statements of a routine share: each call still sees its own values, nested
' calls in one statement, a recursive SUB, and an event handler that runs while
' a SUB holds the main module's temporaries.
DIM SHARED inslow, done
x = 1
show x + 1, x * 2 - 3, (x + 1) \ 2
show f(x + 1), f(x + 2) + f(x + 3), x + 4
show x + 5, f(f(x + 6) + 1), g(x + 7)
IF f(x + 1) > 0 THEN show x + 8, f(x + 9), x + 10 ELSE show 0, 0, 0
FOR i = 1 TO 3: show i + 10, i * 20, f(i + 30): NEXT
countdown x + 2
PRINT
ON TIMER(0.01) GOSUB tick
TIMER ON
slow x + 41, x + 42
TIMER OFF
END

tick:
IF inslow THEN show x + 100, x + 200, x + 300: done = 1
RETURN

SUB show (a, b, c)
PRINT a; b; c
END SUB

FUNCTION f (n)
f = n * 10
END FUNCTION

' Calls of its own with temporaries, then reads its parameter.
FUNCTION g (n)
show n + 1, n + 2, n + 3
g = n
END FUNCTION

SUB countdown (n)
IF n > 0 THEN countdown n - 1: PRINT n;
END SUB

SUB slow (a, b)
inslow = 1
t# = TIMER
DO: LOOP UNTIL done OR TIMER - t# > 30
PRINT "slow:"; a; b; done
END SUB
