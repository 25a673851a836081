' A SELECT CASE selector is worked out once, before its CASE items are tried,
' whatever the number of items and branches.
FOR n% = 1 TO 4
  SELECT CASE nextvalue%
    CASE 1, 3 TO 5: PRINT "low";
    CASE IS > 9: PRINT "high";
    CASE 7: PRINT "seven";
    CASE ELSE: PRINT "other";
  END SELECT
  PRINT calls%
NEXT
SELECT CASE LEFT$(word$(calls%), 2)
  CASE "ab", "cd": PRINT "pair"
  CASE ELSE: PRINT "none"
END SELECT
PRINT calls%
SYSTEM

FUNCTION nextvalue%
SHARED calls%
calls% = calls% + 1
nextvalue% = calls% * 3
END FUNCTION

FUNCTION word$ (n%)
SHARED calls%
calls% = calls% + 1
word$ = "cdef"
END FUNCTION
