' FIELD without # and into array elements, with a width whose text holds "AS";
' OPEN in the classic form with its mode in a variable and a record length, and
' with a file name from an array element; CLOSE with a trailing comma or #, and
' CLOSE # alone, which closes nothing.
ON ERROR GOTO handler
m$ = "R": f$ = "rec.dat"
OPEN m$, #1, f$, 8
FIELD 1, 3 AS a$, LEN("ab AS") AS b$
DIM z$(5)
FIELD #1, 3 AS z$(3), 5 AS z$(4)
LSET a$ = "xyz": LSET b$ = "12345"
PUT #1, 1
LSET a$ = "": LSET b$ = ""
GET #1, 1
PRINT a$; "|"; b$; "|"; z$(3); "|"; z$(4)
CLOSE 1,
OPEN "r", 2, f$, 8
FIELD #2, 8 AS w$
GET #2, 1
PRINT w$; LOF(2)
CLOSE #
GET #2, 1
PRINT "still open"; LOF(2)
DIM g$(3, 3): g$(1, 2) = f$
OPEN g$(1, 2) FOR INPUT AS #3
LINE INPUT #3, l$
PRINT l$
CLOSE 2, #
PRINT "closed";: GET #2, 1
PRINT "open"; LOF(3)
CLOSE 3,
PRINT "closed";: x = LOF(3)
SYSTEM
handler:
PRINT " error"; ERR
RESUME NEXT
