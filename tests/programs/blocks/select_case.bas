FOR i = 0 TO 12
  SELECT CASE i
    CASE 0
      PRINT "zero";
    CASE 1, 2
      PRINT "small";
    CASE 3 TO 5
      PRINT "mid";
    CASE IS > 10
      PRINT "big";
    CASE ELSE
      PRINT "other";
  END SELECT
NEXT
PRINT
a$ = "apple": GOSUB 100
a$ = "kiwi": GOSUB 100
a$ = "zebra": GOSUB 100
a$ = "m": GOSUB 100
a$ = "b": GOSUB 100
SELECT CASE i * 2 + 0.5
  CASE 26.5
    PRINT "expression"
END SELECT
x! = 1.5
SELECT CASE x!
  CASE 1.5#
    PRINT "single"
END SELECT
u~& = 4000000000
SELECT CASE u~&
  CASE -1
    PRINT "wrong"
  CASE 4000000000.0
    PRINT "unsigned"
END SELECT
SYSTEM
100 SELECT CASE a$
  CASE "apple", "pear"
    PRINT "fruit"
  CASE "c" TO "m"
    PRINT "early"
  CASE IS >= "x"
    PRINT "late"
  CASE ELSE
    PRINT "else"
END SELECT
RETURN
