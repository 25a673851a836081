' The window thread hands over an LPRINT page 10 s after the last LPRINT, and
' the program thread makes and frees images meanwhile.
ENVIRON "ZELV_PRINT_SPOOL=idle_pages"
ENVIRON "ZELV_PRINT_PAGE=320x480"
LPRINT CHR$(219)
PRINT "at once: "; _FILEEXISTS("idle_pages/page0001.bmp")
t# = TIMER
DO
  i& = _NEWIMAGE(64, 64, 32)
  _FREEIMAGE i&
  _LIMIT 1000
LOOP UNTIL TIMER - t# > 11
PRINT "after 11 s: "; _FILEEXISTS("idle_pages/page0001.bmp")
p& = _LOADIMAGE("idle_pages/page0001.bmp", 32)
_SOURCE p&
PRINT _WIDTH(p&); _HEIGHT(p&); " "; HEX$(POINT(0, 0)); " "; HEX$(POINT(3, 7)); " "; HEX$(POINT(4, 0))
_SOURCE 0
SYSTEM
