' A file number, handle or mode past 32 bits is no other name for a smaller one:
' each is refused with the error of a number that names nothing, and the file or
' image it would alias stays as it is
ON ERROR GOTO trap
OPEN "aliased_handles.txt" FOR OUTPUT AS #1
CLOSE 4294967297#
PRINT #1, "still open"
PRINT "close"; e: e = 0
h& = _NEWIMAGE(20, 10, 32)
_FREEIMAGE h& + 2 ^ 32
PRINT "freeimage"; e; _WIDTH(h&): e = 0
u~& = h&
_FREEIMAGE u~&
PRINT "unsigned"; e; _WIDTH(h&): e = 0
w = _WIDTH(h& + 2 ^ 32)
PRINT "width"; e; w: e = 0
_DEST h& + 2 ^ 32
PRINT "dest"; e; _DEST = h&: e = 0
_SOURCE h& - 2 ^ 32
PRINT "source"; e; _SOURCE = h&: e = 0
SCREEN h& + 2 ^ 32
PRINT "screen"; e; _DEST = h&: e = 0
SCREEN 13 + 2 ^ 32
PRINT "mode"; e; _WIDTH: e = 0
CLOSE #1
PRINT "closed"; e
END
trap:
e = ERR
RESUME NEXT
