' The keyboard and mouse as devices 1 and 2: their descriptions, no controller,
' and the histories that scripted keys and clicks leave.
PRINT _DEVICES; _DEVICE$(1); " "; _DEVICE$(2)
PRINT STICK(0); STICK(1); STRIG(0); STRIG(1); STRIG(2)
PRINT _LASTBUTTON(1); _LASTAXIS(2); _LASTWHEEL(2)
DO: k$ = INKEY$: LOOP UNTIL k$ = "b"
_DELAY .3
DO
  d = _DEVICEINPUT
  IF d = 0 THEN EXIT DO
  s$ = "dev" + STR$(d) + ":"
  FOR b = 1 TO _LASTBUTTON
    IF _BUTTONCHANGE(b) THEN s$ = s$ + STR$(b) + STR$(_BUTTON(b)) + STR$(_BUTTONCHANGE(b))
  NEXT
  IF d = 2 THEN IF _WHEEL(3) THEN s$ = s$ + " wheel" + STR$(_WHEEL(3))
  PRINT s$
LOOP
ON ERROR GOTO failed
x = _BUTTON(1)
PRINT "after:"; _DEVICEINPUT(1); _DEVICEINPUT(2)
END
failed:
PRINT "error"; ERR
RESUME NEXT
