' A name with a zero byte inside names no file: each call that takes a file name
' raises "Bad file name" as OPEN does, and never uses the part before the zero.
ON ERROR GOTO trap
OPEN "there.txt" FOR OUTPUT AS #1: PRINT #1, "x": CLOSE #1
z$ = CHR$(0) + "tail"
e = 0: OPEN "there.txt" + z$ FOR INPUT AS #1: PRINT "OPEN"; e
e = 0: x = _FILEEXISTS("there.txt" + z$): PRINT "_FILEEXISTS"; e
e = 0: RUN "missing" + z$: PRINT "RUN"; e
e = 0: CHAIN "missing" + z$: PRINT "CHAIN"; e
e = 0: h& = _LOADIMAGE("missing" + z$, 32): PRINT "_LOADIMAGE"; e; h&
e = 0: f& = _LOADFONT("missing" + z$, 12): PRINT "_LOADFONT"; e; f&
e = 0: RUN "missing": PRINT "RUN without the zero"; e
END
trap:
e = ERR
RESUME NEXT
