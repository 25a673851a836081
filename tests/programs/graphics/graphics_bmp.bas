' Draws with every graphics statement and ends on the graphics screen, which the
' run saves as a BMP file; chosen pixels of it are compared.
SCREEN 13
CIRCLE (160, 100), 50, 4
PAINT (160, 100), 1, 4
DRAW "BM10,10 C14 R20 D10"
DIM b%(40)
LINE (40, 10)-(47, 17), 2, BF
GET (40, 10)-(47, 17), b%()
PUT (60, 10), b%(), PSET
img& = _NEWIMAGE(2, 1, 13)
_DEST img&
PSET (0, 0), 15: PSET (1, 0), 5
_DEST 0
_PUTIMAGE (250, 20)-(253, 23), img&
