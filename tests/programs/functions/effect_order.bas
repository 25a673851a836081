' The operands and arguments of one expression that can have an effect (each
' prints its name) are taken left to right, as the line reads
DECLARE FUNCTION g& (n&)
PRINT f&(g&(1), g&(2))
PRINT a(1) + b(2)
x& = f&(g&(4), 7) + g&(5)
PRINT x&
s$ = t$("x") + t$("y") + t$("z")
PRINT s$
PRINT f&(g&(6), f&(g&(7), g&(8)))
SYSTEM

FUNCTION g& (n&)
  PRINT "g"; n&
  g& = n&
END FUNCTION

FUNCTION f& (x&, y&)
  f& = x& * 10 + y&
END FUNCTION

FUNCTION a (n)
  PRINT "a"; n
  a = n
END FUNCTION

FUNCTION b (n)
  PRINT "b"; n
  b = n
END FUNCTION

FUNCTION t$ (s$)
  PRINT "t "; s$
  t$ = s$
END FUNCTION
