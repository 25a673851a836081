' An array passed with empty brackets inside brackets of its own.
DIM a(2), menu$(3)
a(1) = 5
menu$(1) = "File"
y = (F(a()))
PRINT y
PRINT ((F(a())) * 2)
IF (PullDown(menu$(), 1) - 1) THEN PRINT "menu"; PullDown(menu$(), 1)
PRINT (Twice(F(a()), a()))
FUNCTION F (b())
F = b(1) + 1
END FUNCTION
FUNCTION PullDown (m$(), k)
PullDown = LEN(m$(k)) + k
END FUNCTION
FUNCTION Twice (v, b())
Twice = v + b(1)
END FUNCTION
