' BINARY files: GET and PUT at positions and at the current one, SEEK, LOC, LOF,
' strings read by their length, INPUT$ and the end of the file.
OPEN "bin.dat" FOR BINARY AS #1
x& = &H41424344: PUT #1, 5, x&
PRINT LOF(1); LOC(1); SEEK(1)
t$ = "tail": PUT #1, , t$
i% = -2: PUT #1, 1, i%
SEEK #1, 1
GET #1, , y&: PRINT HEX$(y&); LOC(1); SEEK(1)
GET #1, 5, y&: PRINT HEX$(y&); LOF(1)
s$ = SPACE$(3): GET #1, 8, s$: PRINT "["; s$; "]"; SEEK(1)
SEEK #1, 9: PRINT INPUT$(4, 1); EOF(1)
d# = 1 / 3: PUT #1, 21, d#
PRINT LOF(1)
GET #1, 13, z&: PRINT z&; SEEK(1)
GET #1, 21, e#: PRINT e# = d#; EOF(1)
GET #1, , z&: PRINT z&; EOF(1); LOC(1)
CLOSE #1
' Each byte of the file, read back one at a time.
OPEN "bin.dat" FOR BINARY AS #2
DIM b AS _UNSIGNED _BYTE
h$ = ""
FOR p = 1 TO 12: GET #2, p, b: h$ = h$ + RIGHT$("0" + HEX$(b), 2): NEXT
PRINT h$
CLOSE
' Record numbers below 1 are refused with error 63.
ON ERROR GOTO bad
OPEN "bin.dat" FOR BINARY AS #3
SEEK #3, 0
GET #3, 0, b
PUT #3, -1, b
PRINT LOF(3); SEEK(3)
CLOSE 3
PRINT "done"
END
bad:
PRINT "error"; ERR
RESUME NEXT
