' A handler reached by a jump past the main module's record and fixed-string temporaries
TYPE pair
  a AS INTEGER
  b AS STRING * 3
END TYPE
DIM s AS STRING * 5, p AS pair
ON ERROR GOTO handler
s = "ab"
p.b = "xyz"
PRINT LEN(s); LEN(p); LEN(p.b)
OPEN "data.bin" FOR BINARY AS #1
PUT #1, , p
GET #1, 1, s
CLOSE #1
PRINT ASC(s); "["; MID$(s, 3); "]"
ERROR 5
PRINT "after"
GOSUB again
END
again:
ERROR 6
RETURN
handler:
PRINT "error"; ERR
RESUME NEXT
