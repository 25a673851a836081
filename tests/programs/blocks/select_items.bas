' CASE items compared with selectors of each type: relations with and without IS,
' and items converted to the selector's type (rounded for whole-number types); an
' expression selector keeps the width of its value.
FOR i& = 4 TO 6
  SELECT CASE i&
    CASE > 5: PRINT i&; "above"
    CASE IS = 5: PRINT i&; "equal"
  END SELECT
  SELECT CASE i&
    CASE IS <> 5: PRINT i&; "not five"
  END SELECT
NEXT
FOR j% = 1 TO 3
  SELECT CASE j%
    CASE 1.5: PRINT "integer"; j%; "is 1.5"
  END SELECT
NEXT
FOR q&& = 2 TO 3
  SELECT CASE q&&
    CASE 2.5: PRINT "integer64"; q&&; "is 2.5"
  END SELECT
NEXT
x! = 1.1
SELECT CASE x!
  CASE 1.1#: PRINT "single is 1.1#"
  CASE ELSE: PRINT "wrong"
END SELECT
d# = 1
SELECT CASE d#
  CASE 1: PRINT "double is 1"
END SELECT
d# = 1.000001
SELECT CASE d#
  CASE 1: PRINT "wrong"
  CASE ELSE: PRINT "double is not 1"
END SELECT
i& = 1073741824
SELECT CASE i& * 2
  CASE IS > 2147483647: PRINT "long times two is wide"
  CASE ELSE: PRINT "wrong"
END SELECT
SYSTEM
