' Numbers passed as values to small routines, which work on copies of them: a
' recursion, a routine that changes its copy, a variable beside a value, values
' within values, each kind of number, a SUB, and text that only looks like a call.
PRINT "fib"; fib&(20)
x& = 5
PRINT "copy"; bump&(x& + 0); x&
PRINT "variable"; bump&(x&); x&
PRINT "mixed"; mixed&(x&, 3); x&
PRINT "nested"; fib&(fib&(6) + 1)
PRINT "text "; "FIB&(&(pass1=2))"
PRINT "kinds"; kinds#(2.6, -3, 1.5, 2.25, 7, 40000, -5, 2 ^ 40)
n% = 7
twice n% * 1
PRINT n%
twice n%
PRINT n%
PRINT "deep"; depth&(200000)
SYSTEM

FUNCTION fib& (n&)
  IF n& < 2 THEN fib& = n& ELSE fib& = fib&(n& - 1) + fib&(n& - 2)
END FUNCTION

FUNCTION bump& (v&)
  v& = v& + 1
  bump& = v& * 10
END FUNCTION

FUNCTION mixed& (a&, b&)
  a& = a& + b&
  b& = 0
  mixed& = a&
END FUNCTION

FUNCTION kinds# (a%, b&, c!, d#, e~%, f~&, g%%, h&&)
  kinds# = a% * b& + c! * d# + e~% + f~& + g%% + h&& / 1024
END FUNCTION

SUB twice (m%)
  m% = m% * 2
  PRINT "sub"; m%;
END SUB

FUNCTION depth& (n&)
  IF n& = 0 THEN depth& = 0 ELSE depth& = depth&(n& - 1) + 1
END FUNCTION
