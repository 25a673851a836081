' File statements written with the "#" straight after the keyword.
OPEN "t.txt" FOR OUTPUT AS#1
PRINT#1, 5; "five"
WRITE#1, "a", 2
?#1, "q"
CLOSE#1
OPEN "t.txt" FOR INPUT AS #1
INPUT#1, a, b$
LINE INPUT#1, c$
INPUT#1, d$
CLOSE#1
PRINT a; b$; "|"; c$; "|"; d$
TYPE rec
  n AS INTEGER
END TYPE
DIM r AS rec
OPEN "r.dat" FOR RANDOM AS#2 LEN = 2
r.n = 77
PUT#2, 1, r
r.n = 0
GET#2, 1, r
PRINT r.n
OPEN "f.dat" FOR RANDOM AS#3 LEN = 4
FIELD#3, 4 AS x$
LSET x$ = "abcd"
PUT#3, 1
LOCK#3, 1
UNLOCK#3, 1
SEEK#3, 1
GET#3
PRINT x$
CLOSE#2, #3
