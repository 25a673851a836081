' Maps a two-colour texture onto triangles of a 32-bit screen: a copy, a
' stretched _SEAMLESS copy, and one from the screen itself (the default source).
SCREEN _NEWIMAGE(64, 64, 32)
tex& = _NEWIMAGE(4, 4, 32)
_DEST tex&
LINE (0, 0)-(1, 3), _RGB32(255, 0, 0), BF
LINE (2, 0)-(3, 3), _RGB32(0, 0, 255), BF
_DEST 0
_MAPTRIANGLE (0, 0)-(3, 0)-(0, 3), tex& TO (10, 10)-(13, 10)-(10, 13)
_MAPTRIANGLE _SEAMLESS (0, 0)-(3, 0)-(0, 3), tex& TO (20, 10)-(26, 10)-(20, 16), 0
_MAPTRIANGLE (10, 10)-(13, 10)-(10, 13) TO (0, 20)-(3, 20)-(0, 23)
