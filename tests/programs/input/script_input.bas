' INPUT, LINE INPUT and INKEY$ fed by the run's input script
INPUT "Name"; n$
INPUT a, b
PRINT "Hello "; n$; a + b
LINE INPUT "Line: "; l$
PRINT "["; l$; "]"
DO: k$ = INKEY$: LOOP UNTIL k$ <> ""
PRINT ASC(k$)
