' What a routine's frame keeps: its FUNCTION result in the frame (one per level
' of a recursion), its GOSUB return dispatcher, and the pool it takes its
' variables from, given back where it ends.
DIM SHARED where AS _OFFSET, first AS _OFFSET
PRINT "sum"; sumdown&(10)
PRINT "kept"; keeps&(5)
PRINT "gosub"; gosubbed&(3)
takes
first = where
FOR i = 1 TO 1000
  takes
NEXT i
PRINT "pool given back"; first = where
PRINT "calls"; calls&(100000)
SYSTEM

FUNCTION keeps& (n AS LONG)
  keeps& = n
  IF n > 0 THEN inner& = keeps&(n - 1)
END FUNCTION

FUNCTION sumdown& (n AS LONG)
  IF n > 0 THEN sumdown& = n + sumdown&(n - 1)
END FUNCTION

FUNCTION gosubbed& (n AS LONG)
  GOSUB twice
  gosubbed& = n
  EXIT FUNCTION
twice:
  n = n * 2
  RETURN
END FUNCTION

SUB takes
  DIM x AS LONG, y AS DOUBLE
  x = 1
  where = _OFFSET(y)
END SUB

FUNCTION calls& (n AS LONG)
  FOR i& = 1 TO n
    t& = t& + one&(i&)
  NEXT i&
  calls& = t&
END FUNCTION

FUNCTION one& (x AS LONG)
  one& = x AND 1
END FUNCTION
