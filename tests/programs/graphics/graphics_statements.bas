' Draws with CIRCLE, PAINT, DRAW, GET, PUT and _PUTIMAGE on SCREEN 13, reads the
' pixels back with POINT and shows them on the text screen.
DEFINT A-Z
DIM res(14) AS STRING
SCREEN 13

' CIRCLE: the extreme pixels of a circle with the mode's aspect.
CIRCLE (160, 100), 50, 4
res(1) = "circle" + STR$(POINT(110, 100)) + STR$(POINT(210, 100)) + STR$(POINT(160, 58)) + STR$(POINT(160, 142)) + STR$(POINT(160, 57))

' PAINT inside the border, then through a one-pixel gap to the edges.
PAINT (160, 100), 2, 4
res(2) = "paint" + STR$(POINT(160, 100)) + STR$(POINT(0, 0)) + STR$(POINT(110, 100))
PSET (210, 100), 0
PAINT (160, 100), 9, 4
res(3) = "leak" + STR$(POINT(160, 100)) + STR$(POINT(0, 0)) + STR$(POINT(319, 199))

' PAINT with a tile of two rows inside a box.
CLS
LINE (0, 0)-(20, 20), 4, B
PAINT (5, 5), CHR$(3) + CHR$(5), 4
res(4) = "tile" + STR$(POINT(5, 5)) + STR$(POINT(5, 6)) + STR$(POINT(25, 25))

' DRAW from the centre, with a number from a variable and an executed string.
CLS
DRAW "C14R10"
res(5) = "draw" + STR$(POINT(0)) + STR$(POINT(1)) + STR$(POINT(170, 100))
x = 5
DRAW "BM=" + VARPTR$(x) + ",20"
sub$ = "D5"
DRAW "X" + VARPTR$(sub$) + "R3"
res(6) = "draw x" + STR$(POINT(0)) + STR$(POINT(1)) + STR$(POINT(8, 25))

' GET a filled box into an array; PUT it with PSET, then XOR twice.
CLS
DIM b(100)
LINE (0, 0)-(9, 9), 7, BF
GET (0, 0)-(9, 9), b()
res(7) = "get" + STR$(b(0)) + STR$(b(1))
PUT (50, 50), b(), PSET
res(8) = "put" + STR$(POINT(55, 55)) + STR$(POINT(60, 60))
PUT (50, 50), b()
PUT (50, 50), b()
res(9) = "xor" + STR$(POINT(55, 55))
PUT (50, 50), b(), XOR
res(10) = "xor again" + STR$(POINT(55, 55))

' _PUTIMAGE: a 2 x 2 image stretched onto 4 x 4, and mirrored.
img& = _NEWIMAGE(2, 2, 13)
_DEST img&
PSET (0, 0), 1: PSET (1, 0), 2: PSET (0, 1), 3: PSET (1, 1), 4
_DEST 0
_PUTIMAGE (100, 100)-(103, 103), img&
res(11) = "stretch" + STR$(POINT(100, 100)) + STR$(POINT(101, 100)) + STR$(POINT(102, 100)) + STR$(POINT(103, 103))
_PUTIMAGE (201, 100)-(200, 101), img&
res(12) = "mirror" + STR$(POINT(200, 100)) + STR$(POINT(201, 100)) + STR$(POINT(200, 101))
' STEP: a second point counts from the first, a first point from the pen.
_PUTIMAGE (100, 150)-STEP(3, 3), img&
_PUTIMAGE (120, 150), img&, 0, (1, 0)-STEP(0, 1)
PSET (200, 150), 0
_PUTIMAGE STEP(5, 0), img&
res(13) = "step" + STR$(POINT(103, 153)) + STR$(POINT(120, 150)) + STR$(POINT(120, 151)) + STR$(POINT(121, 150)) + STR$(POINT(206, 151))

' A huge radius: the curve far outside the screen costs no time.
CLS
CIRCLE (160, 100), 1E+20, 4
CIRCLE (160, 1000050), 1000000, 4, , , 1
res(14) = "giant" + STR$(POINT(160, 50)) + STR$(POINT(160, 49)) + STR$(POINT(160, 100))

SCREEN 0
FOR i = 1 TO 14
    PRINT res(i)
NEXT
