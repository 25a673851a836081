FOR i = 1 TO 3
  FOR j = 3 TO 1 STEP -1
    PRINT i * 10 + j;
NEXT j, i
PRINT
PRINT i
n = 0
DO
  n = n + 1
  IF n = 2 THEN
    PRINT "two"
  ELSEIF n = 4 THEN
    PRINT "four"
  ELSE
    PRINT n;
  END IF
LOOP UNTIL n >= 5
PRINT
w = 0
WHILE w < 3
  w = w + 1
  PRINT "w"; w
WEND
DO WHILE 1
  k = k + 1
  IF k > 4 THEN EXIT DO
LOOP
PRINT "k"; k
FOR m = 1 TO 100
  FOR q = 1 TO 2
    IF m = 7 THEN EXIT FOR
  NEXT
  IF m = 7 THEN EXIT FOR
NEXT
PRINT "m"; m; "q"; q
FOR b% = 10 TO 1 STEP -3: PRINT b%;: NEXT: PRINT
SYSTEM
