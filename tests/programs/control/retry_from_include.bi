handler:
fixes = fixes + 1
PRINT "error"; ERR; "at line"; _ERRORLINE
d& = d& + 2
RESUME
