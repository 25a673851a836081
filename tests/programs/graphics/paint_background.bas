' PAINT with a fourth argument builds: a background of the colour form, or a
' number where the tile form wants a string, is error 5 when the statement runs,
' and the image is unchanged.
SCREEN 13
OPEN "paint.txt" FOR OUTPUT AS #1
ON ERROR GOTO trap
LINE (0, 0)-(20, 20), 2, B
PAINT (10, 10), 1, 2, 3
PRINT #1, "colour form"; POINT(10, 10)
PAINT (10, 10), CHR$(255), 2, 3
PRINT #1, "tile form"; POINT(10, 10)
PAINT (10, 10), 1, 2
PRINT #1, "painted"; POINT(10, 10); POINT(30, 30)
CLOSE #1
SYSTEM
trap:
PRINT #1, "error"; ERR
RESUME NEXT
