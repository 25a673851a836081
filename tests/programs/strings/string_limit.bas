' A string longer than LEN can describe is error 14, never a negative length;
' the assignment that fails keeps its target (t$ stays empty)
ON ERROR GOTO trap
s$ = SPACE$(2 ^ 30)
t$ = s$ + s$ + "abcdef"
PRINT "after:"; LEN(t$)
s$ = s$ + s$
PRINT "self:"; LEN(s$)
PRINT LEN(s$); LEN(s$ + "ab")
s$ = ""
END
trap:
PRINT "error"; ERR
RESUME NEXT
