' Loops of arithmetic alone with a step of 1 or -1 count their passes down in a
' loop of their own: every pass runs, the body sees each value, the variable ends
' one step past the limit, a body that moves the variable itself is not counted,
' and a timer's handler that moves the variable ends the loop at once.
FOR i& = 1 TO 1000
  s& = (s& * 31 + i&) AND 65535
NEXT
PRINT "up"; s&; i&
s& = 0
FOR i& = 5 TO -5 STEP -1
  s& = s& * 3 + i&
NEXT
PRINT "down"; s&; i&
n& = 0
FOR i& = 10 TO 1
  n& = n& + 1
NEXT
FOR j& = 7 TO 7
  n& = n& + 10
NEXT
PRINT "none and one"; n&; i&; j&
n& = 0
FOR i& = 1 TO 20
  i& = i& + 2
  n& = n& * 2 + i&
NEXT
PRINT "the body steps too"; n&; i&
n& = 0
FOR i% = 32760 TO 32767
  n& = n& + i%
NEXT
FOR k% = -32760 TO -32768 STEP -1
  n& = n& - k%
NEXT
PRINT "integer ends"; n&; i%; k%
n& = 0
FOR i& = 2147483640 TO 2147483647
  n& = n& + (i& AND 15)
NEXT
PRINT "long top"; n&; i&
n& = 0
FOR u~& = 4294967290 TO 4294967295
  n& = n& + (u~& AND 7)
NEXT
PRINT "unsigned top"; n&
' A timer's handler moves the variable of a long loop near its end.
ON TIMER(0.05) GOSUB tick
TIMER ON
FOR k& = 1 TO 2000000000
  m& = m& + 1
  m& = m& AND 1023
NEXT
TIMER OFF
PRINT "timer"; k&; seen& < 2000000000
SYSTEM
tick:
seen& = k&
k& = 1999999995
RETURN
