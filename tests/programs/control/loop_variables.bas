' FOR loops whose variables the built program keeps in registers: error
' handlers, exits, GOSUB, SUBs, SHARED and by-reference aliases see and change
' the same variables as without.
DIM SHARED g&
ON ERROR GOTO handler
FOR i& = 1 TO 200
  FOR j& = 1 TO 300
    s& = (s& + i& * j&) AND 1023
  NEXT j&
  f# = f# + i& / 4
NEXT i&
PRINT "sums"; s&; f#; i&; j&
FOR i& = 1 TO 5
  t& = t& + i&
  IF i& = 3 THEN ERROR 5
NEXT
PRINT "resume"; t&; i&
FOR k& = 1 TO 10
  IF k& = 2 THEN ERROR 6
  n& = n& + 1
NEXT
PRINT "counter"; k&; n&
FOR k& = 1 TO 4
  d& = d& + 12 \ (k& - 2)
NEXT
PRINT "divide"; d&; z&
FOR a& = 1 TO 100
  IF a& * a& > 50 THEN EXIT FOR
NEXT
FOR b& = 1 TO 100
  IF b& = 7 THEN GOTO out1
NEXT
out1:
PRINT "exits"; a&; b&
FOR x! = 1 TO 0 STEP -.25
  y! = y! + x!
NEXT
PRINT "step"; x!; y!
FOR c& = 1 TO 3
  GOSUB addone
NEXT
FOR c& = 1 TO 4
  bump
NEXT
PRINT "calls"; e&; g&
addto g&
PRINT "alias"; g&
tally 4
PRINT "tri"; tri&(100)
' A GOTO into a loop's body counts from zero limits, in a SUB as in the main module.
r& = 5
GOTO inside
FOR r& = 1 TO 3
inside:
  p& = p& + 1
NEXT
PRINT "jump"; r&; p&
jumpin
SYSTEM
addone:
e& = e& + c&
RETURN
handler:
IF ERR = 5 THEN t& = t& + 100
IF ERR = 6 THEN k& = 8
IF ERR = 11 THEN z& = z& + 1
IF ERR = 7 THEN PRINT "seven"
RESUME NEXT

SUB bump
g& = g& + 1
END SUB

SUB addto (x&)
FOR q% = 1 TO 3
  x& = x& + 1
  g& = g& + 10
NEXT
END SUB

SUB tally (n&)
FOR w& = 1 TO n&
  u& = u& + w&
  IF w& = 2 THEN ERROR 7
NEXT
PRINT "tally"; u&; w&
END SUB

SUB jumpin
r& = 5
GOTO inside
FOR r& = 1 TO 3
inside:
  p& = p& + 1
NEXT
PRINT "jump"; r&; p&
END SUB

FUNCTION tri& (n&)
FOR v& = 1 TO n&
  t& = t& + v&
NEXT
tri& = t&
END FUNCTION
