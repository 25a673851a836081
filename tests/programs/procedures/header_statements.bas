' SUB and FUNCTION headers with statements after a colon on the same line: the
' routines are known to every call, and the statements belong to their bodies.
DECLARE SUB V1 ()
V1
V2
CALL V2
PRINT twice(4)
x = 1
PRINT "x is still"; x
SYSTEM
SUB V1: PRINT "in v1"
END SUB
SUB V2: x = 5: PRINT "in v2, local x"; x
END SUB
FUNCTION twice (n): twice = n * 2: END FUNCTION
