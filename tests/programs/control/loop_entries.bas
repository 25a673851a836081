' Loops that the program enters elsewhere than at their FOR statement: a GOTO
' from before the loop (its limit and step never set, so NEXT ends it), the
' ON ERROR dispatch, a GOSUB's return point, RESUME to a label inside. Each
' sees and leaves its variables as written.
ON ERROR GOTO handler
i& = 2: GOTO inside
FOR i& = 1 TO 4
  inside:
  s& = s& + i&
NEXT
PRINT "goto"; s&; i&
FOR j& = 1 TO 3
  t& = t& + j&
  IF j& = 2 THEN ERROR 5
  afterror:
  t& = t& * 2
NEXT
PRINT "error"; t&; j&; e&
FOR k& = 1 TO 3
  u& = u& + k&
  GOSUB twice
NEXT
PRINT "gosub"; u&; k&
FOR m& = 1 TO 3
  IF m& = 2 THEN ERROR 6
  resumed:
  v& = v& + m&
NEXT
PRINT "resume"; v&; m&; e&
SYSTEM
handler:
e& = e& + 1
IF ERR = 6 THEN RESUME resumed
RESUME afterror
twice:
u& = u& * 2
RETURN
