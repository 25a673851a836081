' An unhandled error asks whether to go on: the script answers Yes, then No,
' which ends the program.
PRINT "start"
ERROR 5
PRINT "went on after Yes"
ERROR 11
PRINT "not reached"
