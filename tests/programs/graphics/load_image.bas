' Writes a 2 x 2 24-bit BMP file byte by byte, loads it with _LOADIMAGE under
' another case of its name and puts it on the screen stretched to 4 x 4.
SCREEN _NEWIMAGE(64, 48, 32)
row0$ = CHR$(255) + CHR$(0) + CHR$(0) + CHR$(255) + CHR$(255) + CHR$(255) + CHR$(0) + CHR$(0)
row1$ = CHR$(0) + CHR$(0) + CHR$(255) + CHR$(0) + CHR$(255) + CHR$(0) + CHR$(0) + CHR$(0)
pic$ = "BM" + MKL$(70) + MKL$(0) + MKL$(54) + MKL$(40) + MKL$(2) + MKL$(2) + MKI$(1) + MKI$(24)
pic$ = pic$ + MKL$(0) + MKL$(16) + MKL$(0) + MKL$(0) + MKL$(0) + MKL$(0) + row0$ + row1$
OPEN "Pic.bmp" FOR BINARY AS #1
PUT #1, , pic$
CLOSE #1
img& = _LOADIMAGE("PIC.BMP")
IF img& < -1 AND _WIDTH(img&) = 2 AND _HEIGHT(img&) = 2 THEN
  _PUTIMAGE (10, 10)-(13, 13), img&
END IF
IF _LOADIMAGE("missing.bmp") = -1 THEN PSET (0, 0), _RGB32(255, 255, 0)
