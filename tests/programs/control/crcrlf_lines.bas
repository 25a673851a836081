' Lines that end in CR CR LF count one line each, as CR LF and LF do: the error
' is reported at its own line.
ON ERROR GOTO trap
PRINT "start"
x = 5 \ 0
PRINT "after"
y = LOG(-1)
END
trap:
PRINT "error"; ERR; "at line"; _ERRORLINE
RESUME NEXT
