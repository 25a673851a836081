' DATA placed after the SUBs and FUNCTIONs, found through its labels and
' line numbers by RESTORE from the main module and from a routine.
DECLARE SUB ShowLevel (n AS INTEGER)
DECLARE FUNCTION Total% ()
RESTORE names
FOR i = 1 TO 3: READ n$: PRINT n$; " ";: NEXT: PRINT
ShowLevel 2
ShowLevel 1
PRINT "total"; Total%
RESTORE 9010
READ a, b: PRINT "line 9010:"; a; b
SYSTEM

SUB ShowLevel (n AS INTEGER)
  IF n = 1 THEN RESTORE level1 ELSE RESTORE level2
  READ w, h: PRINT "level"; n; w; "x"; h
END SUB

FUNCTION Total%
  RESTORE 9000
  FOR k = 1 TO 4: READ v: t = t + v: NEXT
  Total% = t
END FUNCTION

names:
DATA ann, bob, cy
level1:
DATA 10, 20
level2: DATA 30, 40
9000 DATA 1, 2
9010 DATA 3, 4
