' The bytes that PRINT # sends to a connection, read raw with GET on the other
' side: one message per statement, each item a frame that more frames follow and
' the statement's end an empty last frame. Then messages in both layouts that a
' peer may send (one frame, or item frames and an empty end), read by INPUT #.
p = 42100 + INT(RND * 500)
DO
  h = _OPENHOST("TCP/IP:" + LTRIM$(STR$(p)))
  IF h = 0 THEN p = p + 7
LOOP UNTIL h <> 0 OR p > 43000
c = _OPENCLIENT("TCP/IP:" + LTRIM$(STR$(p)) + ":127.0.0.1")
t! = TIMER
DO: a = _OPENCONNECTION(h): LOOP UNTIL a <> 0 OR TIMER - t! > 2

PRINT #c, "hello"
shown 8
PRINT #c, 3.5, "two"
shown 12
PRINT #c, "a";
PRINT #c, "b",
PRINT #c,
shown 5
PRINT #c, STRING$(300, "z")
shown 304

f$ = CHR$(5) + CHR$(5) + "hello"
f$ = f$ + CHR$(&H85) + CHR$(5) + "hello" + CHR$(0)
f$ = f$ + CHR$(&H85) + CHR$(5) + " 3.5 " + CHR$(&H83) + "two" + CHR$(0)
f$ = f$ + CHR$(&H87) + MKL$(2) + "-7" + CHR$(0)
PUT #a, , f$
t! = TIMER
DO
  INPUT #c, m1$, m2$, v, w%
LOOP WHILE EOF(c) AND TIMER - t! < 3
PRINT "["; m1$; "]["; m2$; "]"; v; w%; EOF(c)
CLOSE a, c, h
SYSTEM

' The next n bytes that arrive, in hex; a long run of one byte is counted.
SUB shown (n)
  SHARED a
  t! = TIMER
  DO
    GET #a, , s$
    got$ = got$ + s$
  LOOP WHILE LEN(got$) < n AND TIMER - t! < 3
  FOR i = 1 TO LEN(got$)
    b = ASC(MID$(got$, i, 1))
    IF i > 1 AND MID$(got$, i, 4) = STRING$(4, b) THEN
      j = i
      DO WHILE MID$(got$, j, 1) = CHR$(b): j = j + 1: LOOP
      PRINT RIGHT$("0" + HEX$(b), 2); "*"; LTRIM$(STR$(j - i)); " ";
      i = j - 1
    ELSE
      PRINT RIGHT$("0" + HEX$(b), 2); " ";
    END IF
  NEXT
  PRINT
END SUB
