' LPRINT without a printer: a full page of 60 lines and a form feed each hand a
' page over; at the page's own size the BMP shows the text's pixels (ink colour
' 0 on colour 15, 8 x 16 cells).
ENVIRON "ZELV_PRINT_SPOOL=lp_pages"
ENVIRON "ZELV_PRINT_PAGE=640x960"
FOR n = 1 TO 60
  LPRINT CHR$(219); n
NEXT
PRINT "after 60 lines: "; _FILEEXISTS("lp_pages/page0001.bmp"); _FILEEXISTS("lp_pages/page0002.bmp")
LPRINT "  "; CHR$(219)
LPRINT CHR$(12);
PRINT "after the form feed: "; _FILEEXISTS("lp_pages/page0002.bmp")
FOR n = 1 TO 2
  p& = _LOADIMAGE("lp_pages/page000" + LTRIM$(STR$(n)) + ".bmp", 32)
  _SOURCE p&
  PRINT _WIDTH(p&); _HEIGHT(p&); " ";
  PRINT HEX$(POINT(0, 0)); " "; HEX$(POINT(7, 15)); " "; HEX$(POINT(8, 0)); " "; HEX$(POINT(0, 944));
  PRINT " "; HEX$(POINT(16, 0)); " "; HEX$(POINT(23, 15)); " "; HEX$(POINT(639, 959))
  _SOURCE 0
  _FREEIMAGE p&
NEXT
SYSTEM
