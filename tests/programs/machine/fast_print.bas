' A fast-print routine that copies its string's bytes from SADD into the text
' screen at B800, called with variables, literals, expressions and fixed-length
' strings; a second routine changes its argument in place through POKE.
DEFINT A-Z
DECLARE SUB FastPrint (row, col, text$, attr)
DECLARE SUB UpperFirst (s$)
TYPE Label
  id AS INTEGER
  text AS STRING * 8
END TYPE
CLS
DIM lab AS Label
lab.text = "fixed"
DIM fx AS STRING * 6
fx = "thing"
v$ = "variable"
FastPrint 1, 1, v$, 7
FastPrint 2, 1, "literal", 7
FastPrint 3, 1, "expr" + STR$(42) + LCASE$("ESSION"), 7
FastPrint 4, 1, lab.text, 7
FastPrint 5, 1, fx, 7
FastPrint 6, 1, MID$(v$, 3, 4), 7
UpperFirst lab.text
UpperFirst fx
UpperFirst v$
LOCATE 8, 1: PRINT lab.text; "|"; fx; "|"; v$
PRINT SCREEN(3, 1, 1)

SUB FastPrint (row, col, text$, attr)
  DIM c(LEN(text$))
  DEF SEG = VARSEG(text$)
  a = SADD(text$)
  FOR i = 0 TO LEN(text$) - 1
    c(i) = PEEK(a + i)
  NEXT
  DEF SEG = &HB800
  o = (row - 1) * 160 + (col - 1) * 2
  FOR i = 0 TO LEN(text$) - 1
    POKE o + i * 2, c(i): POKE o + i * 2 + 1, attr
  NEXT
  DEF SEG
END SUB

SUB UpperFirst (s$)
  DEF SEG = VARSEG(s$)
  ch = PEEK(SADD(s$))
  IF ch >= 97 AND ch <= 122 THEN POKE SADD(s$), ch - 32
  DEF SEG
END SUB
