' ELSEIF branches: the first true condition's branch runs, then END IF's next
' statement; GOTO, EXIT and errors leave a branch as they leave any block.
DECLARE SUB pick (n)
FOR n = 0 TO 4
  IF n = 1 THEN
    PRINT "one";
  ELSEIF n = 2 THEN
    PRINT "two";
  ELSEIF n > 2 THEN
    IF n = 3 THEN PRINT "three"; ELSE PRINT "more";
  ELSE
    PRINT "none";
  END IF
  PRINT n
NEXT
FOR n = 1 TO 5
  IF n = 9 THEN
    PRINT "never"
  ELSEIF n = 3 THEN
    EXIT FOR
  ELSEIF n = 2 THEN
    GOTO skipped
  END IF
  PRINT "loop"; n
skipped:
NEXT
PRINT "after"; n
pick 1: pick 2: pick 3
ON ERROR GOTO handler
z = 0
IF z THEN
  PRINT "z"
ELSEIF 1 \ z THEN
  PRINT "entered"
ELSEIF -1 THEN
  PRINT "third"
END IF
PRINT "done"
SYSTEM
handler:
PRINT "error"; ERR
RESUME NEXT

SUB pick (n)
  IF n = 1 THEN
    PRINT "sub one"
  ELSEIF n = 2 THEN
    SELECT CASE n
      CASE 2: PRINT "sub two"
    END SELECT
  ELSEIF n = 3 THEN
    PRINT "sub three"
  END IF
END SUB
