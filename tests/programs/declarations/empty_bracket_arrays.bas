' Arrays declared with empty brackets are dynamic arrays that a later DIM or REDIM
' dimensions: shared at main level with SHARED or COMMON SHARED, kept between calls
' by STATIC inside a SUB, even where the DIM stands after a use in the source.
TYPE pt
  x AS INTEGER
END TYPE
DIM SHARED B()
COMMON SHARED C()
DIM D(), E$()
REDIM B(1 TO 3): B(1) = 4
REDIM C(2 TO 4): C(4) = 8
REDIM D(-1 TO 1, 2): D(0, 2) = 6
REDIM E$(1): E$(1) = "e"
PRINT B(1); UBOUND(B); C(4); LBOUND(C); D(0, 2); LBOUND(D); UBOUND(D, 2); E$(1)
ReadShared
Kept
Kept
Locals
Locals
SUB ReadShared
PRINT B(1); UBOUND(B); C(4); UBOUND(C)
END SUB
SUB Kept
STATIC P() AS pt, Q(), made
IF NOT made THEN GOSUB setup
P(2).x = P(2).x + 1
Q(1, 2) = Q(1, 2) + 2
PRINT P(2).x; UBOUND(P); Q(1, 2); UBOUND(Q, 1); UBOUND(Q, 2)
EXIT SUB
setup:
DIM P(1 TO 3) AS pt
REDIM Q(1, 1 TO 2)
made = -1
RETURN
END SUB
SUB Locals
DIM z(), w%()
REDIM z(4): z(4) = z(4) + 1.5
REDIM w%(1 TO 2, 3): w%(2, 3) = w%(2, 3) + 9
PRINT z(4); UBOUND(z); w%(2, 3); UBOUND(w%, 1); UBOUND(w%, 2)
END SUB
