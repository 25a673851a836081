' Loops of string operations, and loops of statements that cannot fail, keep
' their numbers in registers: an error handler, a timer and the results see the
' same values as in memory.
ON ERROR GOTO handler
FOR i& = 250 TO 260
  a$ = a$ + CHR$(i&)
NEXT
PRINT "chr"; LEN(a$); e&; last&; ASC(a$, 6)
FOR i& = 1 TO 10 STEP 3
  b$ = b$ + STR$(i&)
  IF LEN(b$) > 6 THEN n& = n& + 1
NEXT
PRINT b$; n&; i&
FOR i& = 10 TO 1 STEP -4
  c$ = LTRIM$(STR$(i&)) + c$
  IF c$ = "26" THEN c$ = c$ + "!"
NEXT
PRINT c$; i&
FOR i% = 32765 TO 32767
  d$ = d$ + CHR$(48 + i% MOD 10)
NEXT
PRINT d$; e&; last&; i%
' A timer ends a loop of statements that cannot fail.
ON TIMER(0.05) GOSUB tick
TIMER ON
FOR k& = 1 TO 2000000000
  m& = m& + 1
  m& = m& AND 1023
  IF done& THEN EXIT FOR
NEXT
TIMER OFF
PRINT "timer"; done&; k& < 2000000000
SYSTEM
handler:
e& = e& + 1: last& = i&
RESUME NEXT
tick:
done& = 1
RETURN
