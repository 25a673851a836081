' KEY n, text: F3 types its text; KEY 15 with a shift mask and scan code makes a
' user key for ON KEY
KEY 3, "abc" + CHR$(13)
INPUT "Text"; a$
PRINT "["; a$; "]"
KEY 15, CHR$(0) + CHR$(44)
ON KEY(15) GOSUB zkey
KEY(15) ON
DO: _DELAY 0.01: i = i + 1: LOOP UNTIL z > 0 OR i > 1000
PRINT "z key"; z
KEY LIST
END

zkey:
z = z + 1
RETURN
