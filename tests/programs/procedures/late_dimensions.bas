' An array whose dimensions are not known yet where it is passed (a COMMON
' SHARED array whose REDIM comes later in the source) goes to a routine that
' takes whole arrays, after another call has taught the routine its dimensions.
DECLARE FUNCTION joined$ (m$())
COMMON SHARED lst$()
DIM words$(1)
words$(0) = "x": words$(1) = "y"
PRINT joined$(words$())
GOSUB fill
PRINT joined$(lst$())
SYSTEM

fill:
REDIM lst$(1 TO 3)
lst$(1) = "a": lst$(2) = "b": lst$(3) = "c"
RETURN

FUNCTION joined$ (m$())
  FOR i = LBOUND(m$) TO UBOUND(m$): r$ = r$ + m$(i): NEXT
  joined$ = r$
END FUNCTION
