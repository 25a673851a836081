' A host and a client in one program over 127.0.0.1: text with PRINT # and
' INPUT # (one message per PRINT #, commas included), records with PUT and GET,
' the addresses of the three handles, a peer whose frame is too large, a lost
' peer and a client to a closed port.
TYPE rec
  n AS LONG
  s AS STRING * 5
END TYPE
DIM r AS rec, q AS rec
ON ERROR GOTO trouble
p = 41000 + INT(RND * 500)
DO
  h = _OPENHOST("TCP/IP:" + LTRIM$(STR$(p)))
  IF h = 0 THEN p = p + 7
LOOP UNTIL h <> 0 OR p > 42000
port$ = LTRIM$(STR$(p))
c = _OPENCLIENT("TCP/IP:" + port$ + ":127.0.0.1")
t! = TIMER
DO: a = _OPENCONNECTION(h): LOOP UNTIL a <> 0 OR TIMER - t! > 2
PRINT "handles"; h; c; a; _CONNECTED(h); _CONNECTED(c); _CONNECTED(a)
PRINT "client "; shown$(_CONNECTIONADDRESS(c))
PRINT "accepted "; shown$(_CONNECTIONADDRESS(a))
PRINT "host "; shown$(_CONNECTIONADDRESS$(h))

PRINT #c, "hello"; 42
PRINT #c, "second, line"
PRINT #c, "zone", 5, "end"
t! = TIMER
DO
  INPUT #a, x$, y$, z$
LOOP WHILE EOF(a) AND TIMER - t! < 2
PRINT "["; x$; "]["; y$; "]["; z$; "]"; EOF(a)
PRINT #a, 3.25: PRINT #a, -7
t! = TIMER
DO
  INPUT #c, v#, w%
LOOP WHILE EOF(c) AND TIMER - t! < 2
PRINT v#; w%

r.n = 1234: r.s = "abcde"
PUT #a, , r
t! = TIMER
DO: GET #c, , q: LOOP WHILE EOF(c) AND TIMER - t! < 2
PRINT q.n; q.s

LINE INPUT #a, x$
' A frame that announces 4 GB is refused; the program goes on.
big$ = CHR$(7) + STRING$(4, 255)
PUT #c, , big$
t! = TIMER
DO
  INPUT #a, x$
LOOP WHILE EOF(a) AND TIMER - t! < 2 AND _CONNECTED(a)
PRINT "refused"; _CONNECTED(a)

CLOSE a
t! = TIMER
DO: LOOP WHILE _CONNECTED(c) AND TIMER - t! < 2
PRINT "lost"; _CONNECTED(c)
CLOSE c, h
PRINT "closed port"; _OPENCLIENT("TCP/IP:" + port$ + ":127.0.0.1")
END

trouble:
PRINT "error"; ERR
RESUME NEXT

FUNCTION shown$ (a$)
  SHARED port$
  i = INSTR(a$, ":" + port$ + ":")
  IF i = 0 THEN shown$ = a$ ELSE shown$ = LEFT$(a$, i) + "PORT" + MID$(a$, i + LEN(port$) + 1)
END FUNCTION
