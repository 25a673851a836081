' _SCREENIMAGE in a real window: a new image of the desktop's size, every pixel
' opaque, the program's own window in it showing what it drew, the destination
' left as it was.
SCREEN _NEWIMAGE(320, 200, 32)
_SCREENMOVE 100, 50
CLS , _RGB32(0, 128, 255)
LINE (10, 10)-(19, 19), _RGB32(255, 0, 0), BF
' The window may take a while to move and show on a busy machine.
t# = TIMER
DO
  _LIMIT 20
  x = _SCREENX: y = _SCREENY
  d& = _DEST
  img& = _SCREENIMAGE
  _SOURCE img&
  shown = POINT(x + 10, y + 10) = _RGB32(255, 0, 0)
  _SOURCE 0
  IF NOT shown THEN _FREEIMAGE img&
LOOP UNTIL shown OR TIMER - t# > 10
r1$ = "at" + STR$(x) + STR$(y) + ", size" + STR$(_WIDTH(img&)) + STR$(_HEIGHT(img&))
r1$ = r1$ + ", 32-bit" + STR$(_PIXELSIZE(img&) = 4) + ", same destination" + STR$(_DEST = d&)
_SOURCE img&
r2$ = HEX$(POINT(x + 10, y + 10)) + " " + HEX$(POINT(x + 19, y + 19)) + " " + HEX$(POINT(x + 20, y + 10))
r2$ = r2$ + " " + HEX$(POINT(x + 319, y + 199))
opaque& = 255
FOR py = 0 TO _HEIGHT(img&) - 1 STEP 7
  FOR px = 0 TO _WIDTH(img&) - 1 STEP 3
    opaque& = opaque& AND _ALPHA32(POINT(px, py))
  NEXT
NEXT
_SOURCE 0
_FREEIMAGE img&
SCREEN 0
PRINT r1$
PRINT r2$
PRINT "alpha"; opaque&
SYSTEM
