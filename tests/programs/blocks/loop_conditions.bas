' Loop conditions: DO WHILE and DO UNTIL are tried before the first pass, LOOP
' WHILE and LOOP UNTIL after it; string conditions; a condition that raises an
' error under ON ERROR goes on into the body, or ends a loop tested at its foot
' (the handler mends the condition).
n = 5: DO WHILE n < 5: n = n + 1: LOOP: PRINT "do while"; n
n = 5: DO UNTIL n >= 5: n = n + 1: LOOP: PRINT "do until"; n
n = 5: DO: n = n + 1: LOOP WHILE n < 5: PRINT "loop while"; n
n = 5: DO: n = n + 1: LOOP UNTIL n >= 5: PRINT "loop until"; n
n = 0: DO UNTIL n = 3: n = n + 1: LOOP: PRINT "until"; n
n = 0: DO: n = n + 1: LOOP WHILE n < 3: PRINT "while"; n
n = 0: WHILE n > 0: n = n + 1: WEND: PRINT "wend"; n
n = 0
DO
  n = n + 1
  IF n = 4 THEN EXIT DO
LOOP
PRINT "exit do"; n
a$ = "": WHILE a$ <> "xxx": a$ = a$ + "x": WEND: PRINT a$
a$ = "": DO WHILE LEN(a$) < 2: a$ = a$ + "y": LOOP: PRINT a$
a$ = "": DO: a$ = a$ + "z": LOOP UNTIL a$ = "zzzz": PRINT a$
ON ERROR GOTO handler
e$ = "": n = 0
WHILE ASC(e$) <> 5 AND n < 3
  n = n + 1
WEND
PRINT "while"; n
e$ = "": n = 0
DO WHILE ASC(e$) <> 5 AND n < 3
  n = n + 1
LOOP
PRINT "do while"; n
e$ = "": n = 0
DO UNTIL ASC(e$) = 5 OR n >= 3
  n = n + 1
LOOP
PRINT "do until"; n
e$ = "": n = 0
DO
  n = n + 1
LOOP WHILE ASC(e$) <> 5 AND n < 3
PRINT "loop while"; n
e$ = "": n = 0
DO
  n = n + 1
LOOP UNTIL ASC(e$) = 5 OR n >= 3
PRINT "loop until"; n
SYSTEM
handler:
PRINT "error"; ERR
e$ = "x"
RESUME NEXT
