' Started by chain_common: shows the COMMON variables and writes them to result.txt.
TYPE pair
  x AS INTEGER
  y AS LONG
END TYPE
COMMON SHARED n%, big&, d#, text$, empty$, fixed AS STRING * 6, p AS pair
COMMON SHARED never%(), c() AS LONG, names$(), grid%(), tags() AS STRING * 4
OPEN "result.txt" FOR OUTPUT AS #1
PRINT #1, n%; big&; d#
PRINT #1, "["; text$; "] ["; empty$; "] ["; fixed; "]"
PRINT #1, p.x; p.y
PRINT #1, LBOUND(c); UBOUND(c); c(2); c(3); c(4)
PRINT #1, LBOUND(names$); UBOUND(names$); names$(1); "|"; names$(2); "|"; names$(3)
PRINT #1, UBOUND(grid%, 1); UBOUND(grid%, 2); grid%(1, 2); grid%(0, 1); grid%(1, 1)
PRINT #1, UBOUND(tags); "["; tags(0); "]["; tags(1); "]["; tags(2); "]"
PRINT #1, "screen "; CHR$(SCREEN(1, 1)); SCREEN(1, 1, 1); CSRLIN; POS(0)
PRINT #1, "command ["; COMMAND$; "]"
CLOSE #1
PRINT n%; big&; d#; text$; fixed; p.x; p.y; c(3); names$(3)
