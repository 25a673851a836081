' _SCREENCLICK and _SCREENPRINT reach the program's own window: the click as
' _MOUSEBUTTON at the spot, the keys as INKEY$ codes (Up, Shift for "A!",
' Ctrl+A, Enter, Delete; a trailing CHR$(0) sends nothing).
SCREEN _NEWIMAGE(320, 200, 32)
_SCREENMOVE 100, 50
t# = TIMER
DO: _LIMIT 20: LOOP UNTIL _SCREENX = 100 OR TIMER - t# > 10
_DELAY 0.3
x = _SCREENX: y = _SCREENY
_SCREENCLICK x + 30, y + 40
t# = TIMER
DO
  WHILE _MOUSEINPUT
    IF _MOUSEBUTTON(1) AND click$ = "" THEN click$ = "button 1 at" + STR$(_MOUSEX) + STR$(_MOUSEY)
  WEND
  _LIMIT 100
LOOP UNTIL click$ <> "" OR TIMER - t# > 5
_SCREENPRINT "abc" + CHR$(0) + CHR$(72) + "A!" + CHR$(1) + CHR$(13) + CHR$(0) + CHR$(83) + CHR$(0)
t# = TIMER
DO
  k$ = INKEY$
  IF k$ <> "" THEN
    FOR i = 1 TO LEN(k$): keys$ = keys$ + STR$(ASC(k$, i)): NEXT
    n = n + 1
  END IF
  _LIMIT 100
LOOP UNTIL n = 9 OR TIMER - t# > 5
SCREEN 0
PRINT click$
PRINT "keys"; keys$
SYSTEM
