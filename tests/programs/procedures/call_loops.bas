' FOR loops that call routines keep their variables in memory: the routines see
' and change them, an error in a routine is reported at its line and handled, and
' a timer's handler that moves the variable ends the loop at once.
ON ERROR GOTO handler
FOR i& = 1 TO 10
  t& = t& + twice&(i&)
NEXT
PRINT "calls"; t&; i&
FOR i& = 1 TO 20
  bump i&
  n& = n& + 1
NEXT
PRINT "moved by the routine"; n&; i&
FOR i& = 3 TO -1 STEP -1
  q& = q& + tenth&(i&)
NEXT
PRINT "after the error"; i&; e&
ON TIMER(0.05) GOSUB tick
TIMER ON
FOR k& = 1 TO 2000000000
  m& = m& + twice&(k&)
NEXT
TIMER OFF
PRINT "timer"; k&; seen& < 2000000000
SYSTEM
handler:
e& = e& + 1
PRINT "error"; ERR; "at"; ERL
RESUME NEXT
tick:
seen& = k&
k& = 1999999995
RETURN
FUNCTION twice& (x&)
  twice& = (x& * 2) AND 255
END FUNCTION
SUB bump (x&)
  x& = x& + 2
END SUB
FUNCTION tenth& (x&)
  tenth& = 1
50 tenth& = 10 \ (x& - 1)
END FUNCTION
