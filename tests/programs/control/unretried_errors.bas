' Errors in a program without a RESUME that runs a statement again: RESUME NEXT
' goes on after the failed statement (its neighbours once each), RESUME label
' goes to the label, ERR and ERL tell the error and its numbered line, and an
' ON TIMER handler runs between statements of a loop whose statements can fail.
ON ERROR GOTO handler
d& = 0
10 n = n + 1: r& = 100 \ d&: n = n + 10
PRINT "next"; n; r&; e; l
FOR i% = 1 TO 3
20  n = n + 1: r& = r& + 60 \ d&: k& = k& + i%
NEXT i%
PRINT "loop"; n; r&; k&; e; l
tolabel = 1
30 r& = 5 \ d&: PRINT "not reached"
PRINT "not reached either"
40 PRINT "at label"; e; l
tolabel = 0
ON ERROR GOTO 0
ON TIMER(0.01) GOSUB tick
TIMER ON
DO
  a$ = STR$(ticks): w& = w& + LEN(a$) \ 1
LOOP UNTIL ticks >= 3
TIMER OFF
PRINT "ticks"; ticks; w& > 0
SYSTEM
handler:
e = ERR: l = ERL
IF tolabel THEN RESUME 40
RESUME NEXT
tick:
ticks = ticks + 1
RETURN
