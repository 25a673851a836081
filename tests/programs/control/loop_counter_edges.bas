' FOR loops over integer variables counted near the ends of their types, with
' literal and negative steps, a step of 0, bodies and a timer that move the
' variable: each loop ends where it did when every pass tested the 64-bit sum.
FOR i& = 2147483640 TO 2147483647
  n& = n& + 1
NEXT
PRINT "long top"; n&; i&
n& = 0
FOR i& = -2147483643 TO -2147483648 STEP -2
  n& = n& + 1
NEXT
PRINT "long bottom"; n&; i&
n& = 0
FOR i% = 32760 TO 32767 STEP 3
  n& = n& + 1
NEXT
PRINT "integer top"; n&; i%
n& = 0
FOR i% = -32760 TO -32768 STEP -1
  n& = n& + 1
NEXT
PRINT "integer bottom"; n&; i%
n& = 0
FOR b%% = 120 TO 127
  n& = n& + 1
NEXT
PRINT "byte top"; n&; b%%
n& = 0
FOR u~% = 65530 TO 65535 STEP 2
  n& = n& + 1
NEXT
PRINT "unsigned top"; n&; u~%
n& = 0
FOR q&& = -9223372036854775800 TO -9223372036854775805 STEP -3
  n& = n& + 1
NEXT
PRINT "integer64 bottom"; n&; q&&
' A 64-bit variable whose next value passes what it holds ends there, wrapped.
n& = 0
FOR q&& = 9223372036854775800 TO 9223372036854775806 STEP 3
  n& = n& + 1
  IF n& > 5 THEN EXIT FOR
NEXT
PRINT "integer64 top"; n&; q&&
n& = 0
FOR q&& = -9223372036854775800 TO -9223372036854775807 STEP -9
  n& = n& + 1
  IF n& > 5 THEN EXIT FOR
NEXT
PRINT "integer64 past bottom"; n&; q&&
' An _UNSIGNED _INTEGER64 variable counts past 2^63 and ends wrapped past its top
' or below 0.
n& = 0
FOR x~&& = 1 TO 18446744073709551615 STEP 4611686018427387904
  n& = n& + 1
  IF n& > 5 THEN EXIT FOR
NEXT
PRINT "unsigned64 top"; n&; x~&&
n& = 0
FOR x~&& = 0 TO 10000000000000000000 STEP 5000000000000000000
  n& = n& + 1
NEXT
PRINT "unsigned64 past 2^63"; n&; x~&&
n& = 0
FOR x~&& = 18446744073709551615 TO 18446744073709551610 STEP -2
  n& = n& + 1
NEXT
PRINT "unsigned64 down"; n&; x~&&
n& = 0
FOR x~&& = 5 TO 0 STEP -2
  n& = n& + 1
  IF n& > 5 THEN EXIT FOR
NEXT
PRINT "unsigned64 past 0"; n&; x~&&
' The body moves the variable past the limit, back below it, and to the top.
n& = 0
FOR i& = 1 TO 10
  n& = n& + 1
  IF i& = 4 THEN i& = 2147483647
NEXT
PRINT "set to top"; n&; i&
n& = 0
FOR i& = 1 TO 10
  n& = n& + 1
  IF n& = 3 THEN i& = -5
NEXT
PRINT "set below"; n&; i&
n& = 0
FOR i& = 10 TO 1 STEP -3
  n& = n& + 1
  IF n& = 2 THEN i& = -2147483647
NEXT
PRINT "set to bottom"; n&; i&
' A step of 0 runs until the body leaves.
n& = 0
FOR i& = 5 TO 5 STEP 0
  n& = n& + 1
  IF n& = 7 THEN EXIT FOR
NEXT
PRINT "step 0"; n&; i&
n& = 0
FOR i& = 6 TO 5 STEP 0
  n& = n& + 1
NEXT
PRINT "step 0 past"; n&; i&
n& = 0
FOR i& = 1 TO 0
  n& = n& + 1
NEXT
PRINT "none"; n&; i&
' A timer's handler moves the variable of a running loop near its top.
ON TIMER(0.05) GOSUB tick
TIMER ON
n& = 0
FOR i& = 1 TO 2147483647
  IF i& > 2147483599 THEN n& = n& + 1
NEXT
TIMER OFF
PRINT "timer"; n&; i&; t&
SYSTEM
tick:
t& = t& + 1
IF t& = 1 THEN i& = 2147483600
RETURN
