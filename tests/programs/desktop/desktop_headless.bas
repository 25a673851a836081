' Without a display there is no desktop: _SCREENIMAGE gives -1, and _SCREENCLICK
' and _SCREENPRINT do nothing, without an error.
ON ERROR GOTO failed
ENVIRON "DISPLAY="
PRINT _SCREENIMAGE
_SCREENCLICK 10, 10
_SCREENPRINT "abc" + CHR$(0) + CHR$(72) + CHR$(0)
PRINT "no error"; LEN(INKEY$)
SYSTEM
failed:
PRINT "error"; ERR
RESUME NEXT
