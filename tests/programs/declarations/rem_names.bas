' Variables named by REM with a string suffix or as a part of a dotted name,
' beside REM comments in their usual forms: the assignments keep their values,
' the comments stay comments and REM$DYNAMIC still makes arrays dynamic.
REM$DYNAMIC
DIM a(3)
REM a comment
rem$ = "x"
my.rem = 1: rem.count = 2
IF my.rem THEN rem$ = rem$ + "y"
PRINT rem$; my.rem; rem.count: REM after a colon
REM====== a divider: rem$ = ""
rem$ = rem$ + "z" ' a quote comment
IF my.rem THEN REM my.rem = 5
PRINT LEN(rem$); rem$; my.rem
later.rem: my.rem = my.rem + 1: IF my.rem < 3 THEN GOTO later.rem
PRINT my.rem
ON ERROR GOTO erased
ERASE a
PRINT a(1)
SYSTEM
erased:
PRINT "a() was erased"
SYSTEM
