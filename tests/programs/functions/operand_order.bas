' The operands of operators that stay operators of C++ (arithmetic, comparisons,
' logic), where two or more can have an effect (each prints its name), are
' taken left to right, as the line reads: C++ leaves their order open
x# = a(1) * b(2) - a(3) / b(4): PRINT x#
x& = a(5) < b(6) AND a(7) <> b(8): PRINT x&
IF a(9) + b(10) > a(11) THEN PRINT "yes"
x& = g&(12) - g&(13) * g&(14): PRINT x&
x& = -g&(15) + NOT g&(16): PRINT x&
x& = g&(17) < g&(18) < g&(19) OR g&(20): PRINT x&
PRINT fib&(4)
SYSTEM

FUNCTION fib& (n&)
  PRINT "fib"; n&;
  IF n& < 2 THEN fib& = n& ELSE fib& = fib&(n& - 1) + fib&(n& - 2)
END FUNCTION

FUNCTION g& (n&)
  PRINT "g"; n&;
  g& = n&
END FUNCTION

FUNCTION a (n)
  PRINT "a"; n;
  a = n
END FUNCTION

FUNCTION b (n)
  PRINT "b"; n;
  b = n
END FUNCTION
